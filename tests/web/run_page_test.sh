#!/usr/bin/env bash
# The page's browser test: builds the page (build-web/ is kept, so only the first run of a
# checkout compiles it), installs puppeteer-core there once, and runs page_test.js.
#   run_page_test.sh SOURCE_DIR NATIVE_BUILD_DIR
set -euo pipefail
src=$1
host=$2
"$src/scripts/web.sh" "$host" >/dev/null
tools=$src/build-web/test-tools
if [ ! -d "$tools/node_modules/puppeteer-core" ]; then
  npm install --prefix "$tools" --no-save --no-audit --no-fund --loglevel=error puppeteer-core@26.3.0 >/dev/null
fi
exec node "$src/tests/web/page_test.js" "$src/build-web" "$host/tessaring" "$tools/node_modules"
