#!/usr/bin/env bash
# The run command: sets up, builds and starts the saver. Arguments go to tessaring; without
# any it runs the saver ("/s") on this desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
if [ $# -eq 0 ]; then
  set -- /s
fi
exec build/tessaring "$@"
