#!/usr/bin/env bash
# Builds Release into build-bench/, runs the GDI benchmarks and the whole-process tick
# several times, and writes the tables of docs/benchmarks.md from what it measured.
#   scripts/bench.sh [RUNS]   RUNS benchmark processes (default 5); ranges are over them.
#   JOBS=N limits the build to N parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
if ! command -v python3 >/dev/null 2>&1; then
  echo "bench: python3 is needed to write the tables" >&2
  exit 1
fi
scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"${JOBS:-$(nproc)}" --target gdi_bench tessaring
python3 scripts/bench_report.py --bench build-bench/bench/gdi_bench --program build-bench/tessaring \
  --runs "$runs" --out docs/benchmarks.md
