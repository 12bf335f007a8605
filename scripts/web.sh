#!/usr/bin/env bash
# Builds the page into build-web/: index.html, tessaring.js and tessaring.wasm, static files any
# web server can serve (docs/web.md). The resource compiler and the font baker run at build time
# from a native build: the one given, else build/, made first with scripts/build.sh.
#   scripts/web.sh [NATIVE_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ge 1 ]; then
  host=$(cd "$1" && pwd)
  scripts/setup.sh
else
  scripts/build.sh
  host=$PWD/build
fi
# Debian's emscripten finds its JavaScript optimizer's modules only there.
export NODE_PATH=/usr/share/nodejs
if [ ! -f build-web/CMakeCache.txt ]; then
  werror=OFF
  if [ "${TESSARING_WERROR:-0}" = 1 ] || [ -n "${CI:-}" ]; then
    werror=ON
  fi
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DTESSARING_HOST_BUILD="$host" \
    -DTESSARING_WERROR="$werror" >/dev/null
fi
cmake --build build-web -j"$(nproc)"
