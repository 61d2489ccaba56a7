#!/usr/bin/env bash
# Checks that every prefix of the patch series applies without fuzz and builds, so
# that each patch stands on the ones before it. One source tree takes the patches
# one at a time, each followed by make, which recompiles only what that patch
# touched. A series that passed leaves a stamp named after it in the cache folder
# and is not checked again.
#   usage: check-series.sh [CACHE_FOLDER]   (build-qscintilla/ of the checkout by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/source.sh"
cache=${1:-$here/../build-qscintilla}

version=$(dpkg-query -W -f='${source:Version}' libqscintilla2-qt6-dev) || {
  echo "QScintilla's version comes from the installed libqscintilla2-qt6-dev: install it (./dev does)" >&2
  exit 1
}
patches=("$here"/patches/*.patch)
key=$({
  echo "$version"
  sha256sum "${patches[@]}" "$here/source.sh" "$here/../tools/debian-source.sh" "$0" | cut -d' ' -f1
} | sha256sum | cut -c1-12)
stamp=$cache/series-checked-$version-$key
if [[ -f $stamp ]]; then
  echo "QScintilla patch series: every prefix already checked" >&2
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/check.log
fail() {
  echo "QScintilla patch series: $1; the last lines of the log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}

fetch_source "$version" "$work" "$log"
echo "QScintilla patch series: building after each patch (minutes; once per change of the series)" >&2
started=$SECONDS
for patch in "${patches[@]}"; do
  apply_patch "$source" "$patch" "$log"
  step=$SECONDS
  make_library "$source" "$log" || fail "the build up to $(basename "$patch") failed"
  echo "QScintilla patch series: up to $(basename "$patch") built ($((SECONDS - step)) s)" >&2
done
echo "QScintilla patch series: ${#patches[@]} prefixes apply and build ($((SECONDS - started)) s)" >&2

mkdir -p "$cache"
rm -f "$cache"/series-checked-*
touch "$stamp"
