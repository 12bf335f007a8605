#!/usr/bin/env bash
# Configures and builds (after setup) with the "release" preset into build/: everything, or only
# the targets named (scripts/build.sh tessaring). TESSARING_WERROR=1 makes warnings errors;
# TESSARING_SANITIZE=1 builds the "sanitize" preset (AddressSanitizer and UBSan) into
# build-sanitize/ instead.
set -euo pipefail
cd "$(dirname "$0")/.."
"scripts/setup.sh"
werror=OFF
if [ "${TESSARING_WERROR:-0}" = 1 ] || [ -n "${CI:-}" ]; then
  werror=ON
fi
preset=release
if [ "${TESSARING_SANITIZE:-0}" = 1 ]; then
  preset=sanitize
fi
cmake --preset "$preset" -DTESSARING_WERROR="$werror" >/dev/null
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}"
