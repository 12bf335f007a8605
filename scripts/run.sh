#!/usr/bin/env bash
# The run command: sets up, builds the program (not the tests) and starts the saver. Arguments
# go to tessaring; without any it runs the saver ("/s") on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
echo "run.sh: setting up and building (log: build/build.log)..." >&2
if ! scripts/build.sh tessaring > build/build.log 2>&1; then
  tail -n 30 build/build.log >&2
  echo "run.sh: the build failed; see build/build.log" >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  set -- /s
fi
exec build/tessaring "$@"
