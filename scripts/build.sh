#!/usr/bin/env bash
# Configures and builds (after setup). TESSARING_WERROR=1 makes warnings errors;
# TESSARING_SANITIZE=1 builds into build-sanitize/ with AddressSanitizer and UBSan instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
"scripts/setup.sh"
werror=OFF
if [ "${TESSARING_WERROR:-0}" = 1 ] || [ -n "${CI:-}" ]; then
  werror=ON
fi
dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${TESSARING_SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS=-O1 -fno-omit-frame-pointer -fsanitize=address,undefined")
fi
cmake -S . -B "$dir" "${flags[@]}" -DTESSARING_WERROR="$werror" >/dev/null
cmake --build "$dir" -j"$(nproc)"
