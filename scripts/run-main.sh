#!/usr/bin/env bash
# Installs what is missing, builds every plug-in, checks the install rule (installing nothing,
# it says where `cmake --install build` would put the plug-ins), and renders the demo signal
# through each of them at a few settings, with a picture of each; fails if a render fails or
# clips. Each long step says in a line what it is doing.
#   scripts/run-main.sh [OUTDIR]   (default out/demo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh build -DQUELVAR_TESTS=OFF -DQUELVAR_BENCH=OFF
echo "run-main: checking the install rule"
scripts/check-install.sh build
echo "run-main: rendering the demo signal through every plug-in into ${1:-out/demo}"
QUELVAR_BUILD="$root/build" scripts/demo.sh "${1:-out/demo}"
