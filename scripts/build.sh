#!/usr/bin/env bash
# Configures and builds into build/ (after setup). TESSARING_WERROR=1 makes warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."
"scripts/setup.sh"
werror=OFF
if [ "${TESSARING_WERROR:-0}" = 1 ] || [ -n "${CI:-}" ]; then
  werror=ON
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARING_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
