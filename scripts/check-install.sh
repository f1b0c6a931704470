#!/usr/bin/env bash
# Checks the install rule of a built tree in a scratch home: `cmake --install` with a prefix
# inside the home puts every plug-in in ~/.vst, any other prefix in <prefix>/lib/vst.
#   scripts/check-install.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

shopt -s nullglob
plugins=("$build"/plugins/*.so)
if ((${#plugins[@]} == 0)); then
    echo "check-install: no plug-ins in $build/plugins; build first" >&2
    exit 1
fi
HOME=$scratch/home cmake --install "$build" --prefix "$scratch/home/.local" >/dev/null
HOME=$scratch/home cmake --install "$build" --prefix "$scratch/usr" >/dev/null
failures=0
for plugin in "${plugins[@]}"; do
    name=$(basename "$plugin")
    for dir in "$scratch/home/.vst" "$scratch/usr/lib/vst"; do
        if ! cmp -s "$plugin" "$dir/$name"; then
            echo "check-install: $name was not installed in ${dir#"$scratch"/}" >&2
            failures=$((failures + 1))
        fi
    done
done
((failures == 0)) || exit 1
echo "check-install: ${#plugins[@]} plug-in(s) go to ~/.vst (user) and <prefix>/lib/vst (system)"
