#!/usr/bin/env bash
# The test command: sets up, builds and runs the whole suite (headless, virtual clock).
# With --sanitize it does the same under AddressSanitizer and UBSan, in build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
if [ "${1:-}" = --sanitize ]; then
  export TESSARING_SANITIZE=1
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  dir=build-sanitize
fi
scripts/build.sh
ctest --test-dir "$dir" -j"$(nproc)" --output-on-failure --timeout 300
