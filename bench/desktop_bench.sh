#!/usr/bin/env bash
# Measures the displays as a user's machine sees them: CPU of the saver and the X server while the
# kaleidoscope runs under Xvfb (beside an installed xscreensaver hack as the reference), the same
# with the saver and the compositor on a headless sway (pixman renderer), while the scrolling
# intro runs at 3840x2160 (shared memory, and a server without it), bytes
# presented per tick and peak memory at 3840x2160. Each figure is repeated (REPEAT, default 3)
# and shown as a range: the machine is shared. Times to the first frame and from SIGTERM to the
# end are bench/display_bench.cpp's.
#   bench/desktop_bench.sh [build-dir]      (default build/; RelWithDebInfo)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin=$build/tessaring
repeat=${REPEAT:-3}
seconds=${SECONDS_CPU:-20}
hack=${HACK:-/usr/libexec/xscreensaver/deco}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

windir=$work/windir
mkdir -p "$windir"
# No intro: the kaleidoscope from the first tick, at its default pace (a tick every 100 ms).
printf '[Screen Saver.Korvane]\nintroType=-3\n' > "$windir/control.ini"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }   # utime + stime, in clock ticks
hz=$(getconf CLK_TCK)

# Starts Xvfb at the given size, with any further arguments; sets xvfb_pid and DISPLAY.
start_xvfb() {
  local fifo=$work/display size=$1
  shift
  rm -f "$fifo"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp "$@" 3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  server_pid=$xvfb_pid
  for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -1 "$fifo")
}
stop_xvfb() { kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; }

range() { sort -n | awk '{v[NR]=$1} END {printf "%s .. %s\n", v[1], v[NR]}'; }

# A headless sway at the given size (as a user of its own when we are root: sway refuses root);
# sets sway_pid, server_pid and the client environment. Returns 1 without sway.
start_sway() {
  command -v sway >/dev/null || return 1
  local run=$work/run as=()
  mkdir -p "$run"; chmod 700 "$run"
  printf 'xwayland disable\noutput * bg #203040 solid_color\noutput HEADLESS-1 mode %s\n' "$1" > "$run/config"
  if [ "$(id -u)" -eq 0 ]; then
    id tessaring-wl >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin tessaring-wl
    chmod 711 "$work"; chown -R tessaring-wl "$run"
    as=(setpriv --reuid=tessaring-wl --regid="$(id -g tessaring-wl)" --clear-groups)
  fi
  "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$run/config" >/dev/null 2>&1 &
  sway_pid=$!
  server_pid=$sway_pid
  for _ in $(seq 100); do ls "$run"/wayland-? >/dev/null 2>&1 && break; sleep 0.05; done
  export XDG_RUNTIME_DIR=$run WAYLAND_DISPLAY
  WAYLAND_DISPLAY=$(basename "$(ls "$run"/wayland-? | head -1)")
}
stop_sway() { kill "$sway_pid"; wait "$sway_pid" 2>/dev/null || true; unset WAYLAND_DISPLAY XDG_RUNTIME_DIR; }

# Percent of a core used by a command and by the display server over $seconds, after 2 s to settle.
cpu_share() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  local a0 x0 a1 x1
  a0=$(ticks "$pid"); x0=$(ticks "$server_pid")
  sleep "$seconds"
  a1=$(ticks "$pid"); x1=$(ticks "$server_pid")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v a=$((a1 - a0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN {printf "%.2f %.2f %.2f\n", 100 * a / hz / s, 100 * x / hz / s, 100 * (a + x) / hz / s}'
}

echo "Tessaring desktop figures, $(date -u +%Y-%m-%d), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) CPUs"
echo

echo "CPU, % of one core over ${seconds} s at 1920x1080 under Xvfb (program + X server = total):"
start_xvfb 1920x1080x24
for i in $(seq "$repeat"); do cpu_share "$bin" --windir "$windir" /s; done > "$work/ours"
if [ -x "$hack" ]; then
  for i in $(seq "$repeat"); do cpu_share "$hack" -root; done > "$work/hack"
fi
stop_xvfb
printf '  tessaring /s           total %s %%  (program %s, X server %s)\n' \
  "$(cut -d' ' -f3 "$work/ours" | range)" "$(cut -d' ' -f1 "$work/ours" | range)" "$(cut -d' ' -f2 "$work/ours" | range)"
if [ -s "$work/hack" ]; then
  printf '  %-22s total %s %%  (program %s, X server %s)\n' "$(basename "$hack") -root" \
    "$(cut -d' ' -f3 "$work/hack" | range)" "$(cut -d' ' -f1 "$work/hack" | range)" "$(cut -d' ' -f2 "$work/hack" | range)"
fi
echo

if start_sway 1920x1080; then
  echo "CPU, % of one core over ${seconds} s at 1920x1080 on headless sway (program + compositor = total):"
  for i in $(seq "$repeat"); do cpu_share "$bin" --windir "$windir" /s; done > "$work/wayland"
  stop_sway
  printf '  tessaring /s           total %s %%  (program %s, sway %s)\n' "$(cut -d' ' -f3 "$work/wayland" | range)" \
    "$(cut -d' ' -f1 "$work/wayland" | range)" "$(cut -d' ' -f2 "$work/wayland" | range)"
  echo
fi
echo "CPU, % of one core over ${seconds} s at 3840x2160 under Xvfb, the scrolling intro (--intro 3: the"
echo "whole screen moves 4 rows, 10 times a second; the target is at most 3 % in total):"
for server in shared connection; do
  if [ "$server" = shared ]; then start_xvfb 3840x2160x24; else start_xvfb 3840x2160x24 -extension MIT-SHM; fi
  for i in $(seq "$repeat"); do cpu_share "$bin" --windir "$windir" --intro 3 /s; done > "$work/$server"
  stop_xvfb
done
for server in shared connection; do
  label=$([ "$server" = shared ] && echo "MIT-SHM" || echo "no MIT-SHM (XPutImage)")
  printf '  %-22s total %s %%  (program %s, X server %s)\n' "$label" \
    "$(cut -d' ' -f3 "$work/$server" | range)" "$(cut -d' ' -f1 "$work/$server" | range)" "$(cut -d' ' -f2 "$work/$server" | range)"
done
echo

echo "Bytes presented per kaleidoscope tick at 1920x1080 (headless, 100 ticks; a whole frame is 8294400):"
"$bin" --display headless --screen 1920x1080 --windir "$windir" --stop-at 10050 --trace "$work/trace" /s >/dev/null 2>&1 || true
# The first present is the whole first frame; the rest are the ticks.
grep '# presented' "$work/trace" | awk '{printf "  %d bytes in %d presents after the first frame: %d a present\n", $4 - 8294400, $7 - 1, ($4 - 8294400) / ($7 - 1)}'
echo

echo "Peak RSS at 3840x2160 (one frame is 31.6 MiB; the target is one frame + 16 MiB = 47.6 MiB):"
for i in $(seq "$repeat"); do
  /usr/bin/time -f '%M' "$bin" --display headless --screen 3840x2160 --windir "$windir" --stop-at 3000 /s 2>&1 >/dev/null | tail -1 || true
done | awk '{print $1 / 1024}' | range | sed 's/^/  headless, 3 s of saver time:  /; s/$/ MiB/'
start_xvfb 3840x2160x24
for i in $(seq "$repeat"); do
  /usr/bin/time -f '%M' "$bin" --windir "$windir" --stop-at 3000 /s 2>&1 >/dev/null | tail -1 || true
done | awk '{print $1 / 1024}' | range | sed 's/^/  sdl on Xvfb, 3 s of saver:    /; s/$/ MiB/'
stop_xvfb
echo

echo "First frame and SIGTERM to exit: $build/bench/display_bench (Google Benchmark, its own Xvfb)"
