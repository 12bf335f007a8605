#!/usr/bin/env bash
# Builds the Debian package as a user does (scripts/package.sh) into a directory of its own and
# checks what it holds: the files and nothing else, its Depends, a stripped binary whose debug
# symbols are in the -dbgsym package, a program that runs, and lintian without errors.
#   tests/debian/package_test.sh SOURCE_DIR OUT_DIR VERSION
set -uo pipefail
src=$1 out=$2 version=$3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$out"
if ! "$src/scripts/package.sh" "$out"; then
  echo "FAIL: scripts/package.sh failed" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb="$out/tessaring_${version}_${arch}.deb"
dbgsym="$out/tessaring-dbgsym_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "FAIL: no $deb; $out holds: $(ls "$out")" >&2; exit 1; }
[ -f "$dbgsym" ] || fail "no $dbgsym"

# Control fields: the version of CMakeLists.txt, and the libraries found by dh_shlibdeps plus
# the fonts the dialogs are drawn with.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in fonts-liberation libc6 libstdc++6 libsdl2- libpng16- libfreetype6 libfontconfig1 libwebp libwebpmux \
           libx11-6 libxext6; do
  [[ ", $depends" == *", $dep"* ]] || fail "Depends lacks $dep: $depends"
done

# Exactly these files.
expected="./usr/bin/tessaring
./usr/share/applications/tessaring.desktop
./usr/share/doc/tessaring/LICENSE
./usr/share/doc/tessaring/README.md.gz
./usr/share/doc/tessaring/changelog.gz
./usr/share/doc/tessaring/copyright
./usr/share/lintian/overrides/tessaring
./usr/share/man/man6/tessaring.6.gz
./usr/share/xscreensaver/config/tessaring.xml"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"$'\n'"instead of:"$'\n'"$expected"

root="$out/unpacked"
dpkg-deb -x "$deb" "$root"
binary="$root/usr/bin/tessaring"
sections=$(readelf -S -W "$binary")
if grep -qE '\.debug_|\.symtab' <<<"$sections"; then
  fail "the binary is not stripped: $(grep -oE '\.(debug_[a-z]+|symtab)' <<<"$sections" | tr '\n' ' ')"
fi
build_id=$(readelf -n "$binary" | sed -n 's/.*Build ID: *//p')
if [ -z "$build_id" ]; then
  fail "the binary has no build id"
elif ! grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug$" <<<"$(dpkg-deb -c "$dbgsym")"; then
  fail "the -dbgsym package has no symbols for build id $build_id"
fi

# The program runs from the package and says its version; its manual page says the same.
first=$("$binary" --version | head -n 1)
[ "$first" = "tessaring $version" ] || fail "--version says '$first'"
windir=$(mktemp -d)
"$binary" --display headless --windir "$windir" --stop-at 1000 /s
status=$?
rm -rf "$windir"
[ "$status" -eq 3 ] || fail "a headless saver run to its bound ended with $status, not 3"
zcat "$root/usr/share/man/man6/tessaring.6.gz" | grep -q "^\.TH TESSARING 6 \"\" \"tessaring $version\"" ||
  fail "the man page's header does not carry $version"
for f in share/xscreensaver/config/tessaring.xml share/applications/tessaring.desktop; do
  cmp -s "$root/usr/$f" "$src/install/${f##*/}" || fail "/usr/$f differs from install/${f##*/}"
done
head -n 1 "$root/usr/share/doc/tessaring/copyright" | grep -q '^Format: .*copyright-format/1.0/$' ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^License: Expat$' "$root/usr/share/doc/tessaring/copyright" || fail "the copyright file names no licence"

[ -f "$out/lintian.txt" ] || fail "package.sh left no lintian report"
lintian --fail-on error "$out/tessaring_${version}_${arch}.changes" >/dev/null 2>&1 || fail "lintian reports errors"

if [ "$failures" -eq 0 ]; then
  rm -rf "$out"
fi
exit $((failures > 0))
