#!/usr/bin/env bash
# Remakes the README's pictures with the program's own --snapshot and its animations with
# --record (after scripts/build.sh): the thirteen intros, the kaleidoscope, every dialog, the
# settings as desktop windows on a private X server, and the saver in xscreensaver's preview
# when xscreensaver is installed (--install-xscreensaver installs it first).
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/gallery
mkdir -p "$out"
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

if [ "${1:-}" = --install-xscreensaver ] && ! command -v xscreensaver-settings >/dev/null; then
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends xscreensaver
fi

# windir INTROTYPE CIRCLES: a fresh Windows directory with those settings (and $SHOT_INI).
windir() {
  rm -rf "$tmp/windir" && mkdir -p "$tmp/windir"
  printf '[Screen Saver.Korvane]\nintroType=%s\n\n[Screen Saver.Korvane Tsrg]\nusedObjects=%s\n' \
    "$1" "$2" > "$tmp/windir/control.ini"
  printf '%b' "${SHOT_INI:-}" >> "$tmp/windir/control.ini"
}

# run NAME ARGS...: one headless run with a fixed clock; it must end at its bound or idle.
run() {
  local name=$1 status=0
  shift
  build/tessaring --display headless --windir "$tmp/windir" --clock 0 "$@" || status=$?
  [ "$status" -eq 3 ] || [ "$status" -eq 4 ] || { echo "gallery: $name ended with $status" >&2; exit 1; }
}

# shot NAME INTROTYPE CIRCLES MS [TAIL...]: one snapshot at MS ($KEEP_WINDIR: in the last
# run's Windows directory, as it left it).
shot() {
  local name=$1 ms=$4 input=()
  [ -n "${KEEP_WINDIR:-}" ] || windir "$2" "$3"
  shift 4
  if [ -n "${SHOT_INPUT:-}" ]; then
    printf '%b' "$SHOT_INPUT" > "$tmp/input.txt"
    input=(--input "$tmp/input.txt")
  fi
  run "$name" "${input[@]}" --snapshot "$ms:$out/$name.png" --stop-at "$((ms + 1))" "$@"
}

# clip NAME INTROTYPE CIRCLES FROM TO [OPTIONS...]: an animated WebP of the saver from FROM to TO ms.
clip() {
  local name=$1 from=$4 to=$5
  windir "$2" "$3"
  shift 5
  run "$name" --record "$out/$name.webp:$from-$to" "$@" --stop-at "$to" /s
}

# intro_end INTROTYPE: when the intro is over, as the time of the first circle in the trace.
intro_end() {
  windir "$1" 5
  run "intro $1" --trace "$tmp/trace.txt" --stop-at 60000 /s
  awk '/ Ellipse\(/ { print $1; exit }' "$tmp/trace.txt"
}

# The thirteen intros: each mid-way on one sheet, and each as a short half-scale recording
# (the native rate of their 100 ms ticks, at most 14 s).
names=("closing frame" "frame grid" "black squares" "scroll down" "scroll up" "scroll right" "scroll left"
  "square copies" "copies, AND" "copies, XOR" "copies, merge" "shrinking picture" "drips")
rm -f "$out"/intro-*.png "$out"/intro-*.webp
tiles=()
for i in $(seq 0 12); do
  end=$(intro_end "$i")
  tile="$tmp/intro-$i.png"
  windir "$i" 5
  run "intro $i" --snapshot "$((end / 2)):$tile" --stop-at "$((end / 2 + 1))" /s
  convert "$tile" -sample 50% "$tile"
  tiles+=(-label "$i ${names[$i]}" "$tile")
  stop=$((end + 600 < 14000 ? end + 600 : 14000))
  clip "intro-$(printf %02d "$i")" "$i" 5 0 "$stop" --record-scale 0.5 --record-fps 10
done
montage "${tiles[@]}" -tile 5x -geometry +4+4 -background '#E0E0E0' -pointsize 13 "PNG8:$out/intros.png"

shot kaleidoscope 13 32 20000 /s
shot kaleidoscope-5 13 5 20000 /s
# The chain of 32 from its first black tick on, so the loop does not flash the desktop.
clip kaleidoscope-anim 13 32 200 12200 --record-fps 25

# Every dialog. The settings at 1000 ms show the caret on in the first field.
shot settings-dialog 0 5 1000 c
SHOT_INPUT='50 key ALT+I\n' shot about-box 0 5 100 c
tabs='50 char 250\n60 key TAB\n70 key TAB\n80 key TAB\n90 key TAB\n100 key TAB\n110 key TAB\n120 key TAB\n130 key TAB\n140 key TAB\n150 key SPACE\n'
SHOT_INPUT=$tabs shot settings-protected 0 5 200 c
SHOT_INPUT='50 key ALT+SPACE\n60 key DOWN\n500 key ESCAPE\n' shot system-menu 0 5 100 c
SHOT_INPUT="${tabs}300 key ALT+S\n" shot change-password 0 5 1000 c
SHOT_INPUT="${tabs}300 key ALT+S\n400 char abc\n500 key TAB\n600 char abd\n700 key RETURN\n" \
  shot password-mismatch 0 5 1000 c
# A password set ("geheim"), then a wrong old one.
SHOT_INPUT="${tabs}300 key ALT+S\n400 char geheim\n500 key TAB\n600 char geheim\n700 key RETURN\n" \
  shot password-set 0 5 1000 c
rm -f "$out/password-set.png"
KEEP_WINDIR=1 SHOT_INPUT="${tabs}300 key ALT+S\n400 char falsch\n500 key RETURN\n" shot old-password-wrong 0 5 1000 c
SHOT_INI='PWProtected=1\n' SHOT_INPUT='9000 move 300 200\n9100 move 310 210\n9200 char geheim\n' \
  shot unlock-prompt 13 32 12000 /s
SHOT_INI='PWProtected=1\n' SHOT_INPUT='9000 move 300 200\n9100 move 310 210\n9200 char geheim\n9300 key RETURN\n' \
  shot wrong-password 13 32 12000 /s

# xvfb_start WxH: a private X server; sets DISPLAY.
xvfb_start() {
  exec 3> "$tmp/displayfd"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset > "$tmp/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$tmp/displayfd" ] && break; sleep 0.05; done
  exec 3>&-
  export DISPLAY=":$(head -1 "$tmp/displayfd")"
}

# The settings and the About box over them as desktop windows, each pixel shown as 2 x 2.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  xvfb_start 1100x960
  xsetroot -solid "#008080"
  windir 0 5
  build/tessaring --display sdl --scale 2 --windir "$tmp/windir" c &
  pids+=($!)
  xdotool search --sync --name "Korvane: Tessaring" > /dev/null
  sleep 0.5
  xdotool key alt+i
  xdotool search --sync --name "KORVANE - Information" > /dev/null
  sleep 0.7
  import -window root "$tmp/desktop.png"
  convert "$tmp/desktop.png" -trim -bordercolor "#008080" -border 16 +repage "$out/desktop-windows-scale2.png"
  kill "${pids[-1]}" 2>/dev/null || true
fi

# The saver in xscreensaver's settings, its preview running the hack (black at once, 32 circles).
# xscreensaver's settings refuse to run as root: then as nobody, in a home of nobody's.
if command -v xscreensaver-settings >/dev/null && [ -n "${DISPLAY:-}" ]; then
  home="$tmp/home"
  mkdir -p "$home/.config/tessaring"
  windir 13 32
  cp "$tmp/windir/control.ini" "$home/.config/tessaring/control.ini"
  printf 'mode: one\nselected: 0\nprograms: \\\n  "Tessaring" %s --root \\n\\\n' "$PWD/build/tessaring" \
    > "$home/.xscreensaver"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$home"
    chmod a+rx "$tmp"
    as_user=(runuser -u nobody --)
  fi
  "${as_user[@]}" env HOME="$home" DISPLAY="$DISPLAY" xscreensaver --no-splash > "$tmp/xss.log" 2>&1 &
  pids+=($!)
  sleep 1
  "${as_user[@]}" env HOME="$home" DISPLAY="$DISPLAY" xscreensaver-settings > "$tmp/xss-settings.log" 2>&1 &
  pids+=($!)
  sleep 8
  import -window root -crop 1018x656+0+0 +repage "$out/xscreensaver-preview.png"
fi
du -ch "$out"/* | tail -1
