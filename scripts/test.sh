#!/usr/bin/env bash
# The test command: sets up, builds and runs the whole suite (headless, virtual clock).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --test-dir build -j"$(nproc)" --output-on-failure --timeout 300
