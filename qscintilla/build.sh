#!/usr/bin/env bash
# Fetches Debian's source package of QScintilla through apt, applies our
# patches and builds the Qt 6 library as a static one.
#   usage: build.sh SOURCE_VERSION OUTPUT_FOLDER [PATCH...]
# OUTPUT_FOLDER ends up holding include/Qsci/ and lib/libqscintilla2_qt6.a, and
# the file "complete" once they are whole; a complete folder is left as it is.
set -euo pipefail
source "$(dirname "$0")/source.sh"
version=$1 out=$2
shift 2
patches=("$@")

[[ -f $out/complete ]] && exit 0
mkdir -p "$(dirname "$out")"
# Two builds configured at once (the program's and the sanitizer one) share the work.
exec {lock}>"$out.lock"
flock "$lock"
[[ -f $out/complete ]] && exit 0
rm -rf "$out"
mkdir -p "$out"
log=$out/build.log
fail() {
  echo "QScintilla: $1; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}

fetch_source "$version" "$out" "$log"
for patch in "${patches[@]}"; do
  apply_patch "$source" "$patch" "$log"
done
echo "QScintilla $version: building the static library (minutes; once per change of the patches)" >&2
make_library "$source" "$log" || fail "the build failed"

mkdir -p "$out/lib" "$out/include"
cp "$source/src/libqscintilla2_qt6.a" "$out/lib/"
cp -r "$source/src/Qsci" "$out/include/"
find "$source" -name '*.o' -delete
touch "$out/complete"
# Earlier builds of this checkout, for other patches or versions.
for old in "$(dirname "$out")"/*/; do
  old=${old%/}
  [[ $old == "$out" ]] || rm -rf "$old" "$old.lock"
done
echo "QScintilla $version: built" >&2
