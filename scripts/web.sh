#!/usr/bin/env bash
# Builds the page into build-web/: index.html, tessaring.js and tessaring.wasm, static files any
# web server can serve. The native build (build/) comes first: its resource compiler and font
# baker run at build time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
# Debian's emscripten finds its JavaScript optimizer's modules only there.
export NODE_PATH=/usr/share/nodejs
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTESSARING_HOST_BUILD="$PWD/build" \
    -DTESSARING_WERROR="${TESSARING_WERROR:-OFF}" >/dev/null
fi
cmake --build build-web -j"$(nproc)"
