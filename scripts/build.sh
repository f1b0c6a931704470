#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh [BUILD_DIR] [extra cmake options...]
# Says in one line which tree it builds; the compiler's output goes to BUILD_DIR/build.log and
# is shown only when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$root/build"}
shift || true
mkdir -p "$build_dir"
echo "build: configuring and building $build_dir${*:+ ($*)}"
if ! { cmake -S "$root" -B "$build_dir" "$@" && cmake --build "$build_dir" -j "$(nproc)"; } \
    >"$build_dir/build.log" 2>&1; then
  tail -n 60 "$build_dir/build.log" >&2
  echo "build failed in $build_dir (whole log: $build_dir/build.log)" >&2
  exit 1
fi
