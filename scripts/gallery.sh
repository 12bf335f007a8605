#!/usr/bin/env bash
# Remakes the README's pictures with the program's own --snapshot and its animations with
# --record (after scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/gallery
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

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

# shot NAME INTROTYPE CIRCLES MS [TAIL...]: one snapshot at MS.
shot() {
  local name=$1 ms=$4 input=()
  windir "$2" "$3"
  shift 4
  if [ -n "${SHOT_INPUT:-}" ]; then
    printf '%b' "$SHOT_INPUT" > "$tmp/input.txt"
    input=(--input "$tmp/input.txt")
  fi
  run "$name" "${input[@]}" --snapshot "$ms:$out/$name.png" --stop-at "$((ms + 1))" "$@"
}

# clip NAME INTROTYPE CIRCLES FROM TO: an animated WebP of the saver from FROM to TO ms.
clip() {
  windir "$2" "$3"
  run "$1" --record "$out/$1.webp:$4-$5" --stop-at "$5" /s
}

shot kaleidoscope 13 32 20000 /s
shot kaleidoscope-5 13 5 20000 /s
shot intro-scroll-down 3 5 6000 /s
shot intro-squares-xor 9 5 3000 /s
shot intro-shrinking 11 5 300 /s
shot intro-drips 12 5 15000 /s
shot settings-dialog 0 5 100 c
SHOT_INPUT='50 key ALT+I\n' shot about-box 0 5 100 c
SHOT_INPUT='50 char 250\n60 key TAB\n70 key TAB\n80 key TAB\n90 key TAB\n100 key TAB\n110 key TAB\n120 key TAB\n130 key TAB\n140 key TAB\n150 key SPACE\n' \
  shot settings-protected 0 5 200 c
SHOT_INPUT='50 key ALT+SPACE\n60 key DOWN\n500 key ESCAPE\n' shot system-menu 0 5 100 c
SHOT_INI='PWProtected=1\n' SHOT_INPUT='9000 move 300 200\n9100 move 310 210\n9200 char geheim\n' \
  shot unlock-prompt 13 32 12000 /s

# The intro from the desktop to black and the first circles; the chain of 32 from its first
# black tick on, so the loop does not flash the desktop.
clip intro-scroll-down-anim 3 5 0 13000
clip kaleidoscope-anim 13 32 200 15200
