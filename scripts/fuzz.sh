#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each one for a
# bounded time, starting from its seeds in fuzz/corpus/<target>/ (which it only reads).
#   scripts/fuzz.sh                       every target, 20 s each (what CI runs)
#   scripts/fuzz.sh --seconds 3600 png    a long run of one target
# Exits 1 when a target finds something: the input is in build-fuzz/findings/<target>/, the
# log in build-fuzz/logs/<target>.log. Replay one with
#   LSAN_OPTIONS=suppressions=tests/lsan.supp build-fuzz/fuzz/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."

all=()   # NAME for every fuzz/NAME_fuzz.cpp, as fuzz/CMakeLists.txt makes them
for source in fuzz/*_fuzz.cpp; do
  name=${source#fuzz/}
  all+=("${name%_fuzz.cpp}")
done
seconds=20
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
    --seconds=*) seconds="${1#*=}"; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: --seconds needs a whole number of seconds, not '$seconds'" >&2
  exit 2
fi
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  if [[ ! " ${all[*]} " =~ " $t " ]]; then
    echo "fuzz.sh: no target '$t'; the targets are: ${all[*]}" >&2
    exit 2
  fi
done

scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARING_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"${JOBS:-$(nproc)}" --target fuzzers >/dev/null

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
found=()
for t in "${targets[@]}"; do
  work="build-fuzz/corpus/$t" findings="build-fuzz/findings/$t" log="build-fuzz/logs/$t.log"
  mkdir -p "$work" "$findings" build-fuzz/logs
  extra=()
  # Each GetDlgItemInt hands the platform a fresh heap buffer, whose far address it keeps;
  # under ASan's quarantine every address is new, so every run would set off a leak scan.
  [ "$t" = dialog_int ] && extra=(-detect_leaks=0)
  # New inputs go to the work directory; the seeds in the tree are read, never written.
  if build-fuzz/fuzz/"fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
       -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz_$t: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    echo "fuzz_$t: FOUND a fault; input in $findings/, log $log:" >&2
    grep -m1 -E 'fuzz check failed|ERROR: |SUMMARY: ' "$log" >&2 || tail -5 "$log" >&2
    found+=("$t")
  fi
done
if [ ${#found[@]} -gt 0 ]; then
  echo "fuzz.sh: faults found by: ${found[*]}" >&2
  exit 1
fi
