#!/usr/bin/env bash
# Installs what is missing, checks the tree's formatting, builds, and runs every test: the unit
# and effect tests, the host conformance suite and the real-host checks in a normal build,
# everything again under AddressSanitizer and UndefinedBehaviorSanitizer, and the threaded cases
# under ThreadSanitizer.
#   scripts/run-tests.sh [--with-qtractor]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

scripts/install-deps.sh "$@"

echo "== formatting"
scripts/check-format.sh

echo "== normal build"
scripts/build.sh build -DQUELVAR_TESTS=ON -DQUELVAR_BENCH=ON
echo "running the tests in build"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-asan -DQUELVAR_SANITIZE=address,undefined -DQUELVAR_BENCH=OFF
echo "running the tests in build-asan"
# The leak checker's record of dynamic thread-local storage goes stale when a plug-in with a
# thread_local is loaded and unloaded again and again (as scanners do, and the tests with
# them), and the checker then crashes at exit reading it. Without the record it does not look
# into that storage; nothing of ours keeps heap memory only there.
(cd build-asan &&
  ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 ctest --output-on-failure -j "$jobs")

echo "== ThreadSanitizer (threaded cases)"
scripts/build.sh build-tsan -DQUELVAR_SANITIZE=thread -DQUELVAR_BENCH=OFF
# Some kernels place memory where ThreadSanitizer cannot map its shadow; without address
# randomisation it always can.
echo "running the threaded tests in build-tsan"
(cd build-tsan && setarch "$(uname -m)" -R ctest --output-on-failure -j "$jobs" -R 'Thread')
