#!/usr/bin/env bash
# Builds the Debian package with Debian's own tooling (debian/, dpkg-buildpackage, debhelper and
# CMake) from a copy of the tree, so the tree and its build/ stay as they are, and checks it with
# lintian.
#   scripts/package.sh [OUTDIR]   writes into OUTDIR (default build-deb/):
#     tessaring_VERSION_ARCH.deb          the package: sudo apt install ./tessaring_*.deb
#     tessaring-dbgsym_VERSION_ARCH.deb   its debug symbols
#     lintian.txt                         lintian's report; an error in it fails the script
#   JOBS=N limits the build to N parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-deb}")

scripts/setup.sh
version=$(sed -n 's/^project(tessaring VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog=$(dpkg-parsechangelog -S Version)
if [ "$version" != "$changelog" ]; then
  echo "package.sh: CMakeLists.txt says version $version, debian/changelog $changelog" >&2
  exit 1
fi

# dpkg-buildpackage builds in the tree it is given and writes beside it: a copy in OUTDIR/src,
# without the build directories, git's files and OUTDIR itself.
src="$out/src/tessaring-$version"
excludes=(--exclude=./.git --exclude=./build --exclude='./build-*')
inside=$(realpath -m --relative-to=. "$out")
[[ "$inside" == ..* ]] || excludes+=(--exclude="./$inside")
rm -rf "$out/src"
mkdir -p "$src"
tar "${excludes[@]}" -cf - . | tar -C "$src" -xf -

arch=$(dpkg --print-architecture)
log="$out/build.log"
echo "package.sh: building tessaring $version for $arch (log: $log)..." >&2
if ! (cd "$src" && dpkg-buildpackage -b -us -uc -j"${JOBS:-$(nproc)}") >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "package.sh: the package build failed; see $log" >&2
  exit 1
fi
changes="tessaring_${version}_${arch}.changes"
rm -f "$out"/tessaring*_"$version"_*
mv "$out/src/$changes" "$out/src/tessaring_${version}_${arch}.buildinfo" "$out/src/"tessaring*_"${version}_${arch}.deb" "$out/"
rm -rf "$out/src"

# Errors fail the package; the warnings that remain are explained in debian/*lintian-overrides.
if ! lintian --fail-on error "$out/$changes" >"$out/lintian.txt" 2>&1; then
  cat "$out/lintian.txt" >&2
  echo "package.sh: lintian found errors (above, and in $out/lintian.txt)" >&2
  exit 1
fi
cat "$out/lintian.txt" >&2
echo "package.sh: $out/tessaring_${version}_${arch}.deb" >&2
