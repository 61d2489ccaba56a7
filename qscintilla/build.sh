#!/usr/bin/env bash
# Fetches Debian's source package of QScintilla through apt, applies our
# patches and builds the Qt 6 library as a static one.
#   usage: build.sh SOURCE_VERSION OUTPUT_FOLDER [PATCH...]
# OUTPUT_FOLDER ends up holding include/Qsci/ and lib/libqscintilla2_qt6.a, and
# the file "complete" once they are whole; a complete folder is left as it is.
set -euo pipefail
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

# A private apt set-up whose source list is the system's own with deb turned
# into deb-src, so that no mirror is named here and the system's apt is untouched.
apt=$out/apt
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
shopt -s nullglob
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $list ]] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
done >"$apt/sources.list.d/system.list"
for sources in /etc/apt/sources.list.d/*.sources; do
  # Stanza by stanza; one that is switched off, or names no binary packages, is left out.
  awk 'function flush() {
         if (stanza != "" && binary && enabled) printf "%s\n", stanza
         stanza = ""; binary = 0; enabled = 1
       }
       BEGIN { enabled = 1 }
       /^[[:space:]]*$/ { flush(); next }
       tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1; $0 = "Types: deb-src" }
       tolower($1) == "enabled:" && tolower($2) == "no" { enabled = 0 }
       { stanza = stanza $0 "\n" }
       END { flush() }' "$sources" >"$apt/sources.list.d/$(basename "$sources")"
done
cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
CONF
export APT_CONFIG=$apt/apt.conf

echo "QScintilla $version: fetching Debian's source package" >&2
apt-get update -q >>"$log" 2>&1 || fail "apt-get update failed"
(cd "$out" && apt-get source -q "qscintilla2=$version" >>"$log" 2>&1) ||
  fail "apt-get source qscintilla2=$version failed"
sources=("$out"/qscintilla2-*/)
((${#sources[@]} == 1)) || fail "no unpacked source in $out"
source=${sources[0]%/}

# Without fuzz: a patch whose context has drifted fails here instead of landing elsewhere.
for patch in "${patches[@]}"; do
  echo "applying $(basename "$patch")" >>"$log"
  patch -d "$source" -p1 --batch --forward --fuzz=0 <"$patch" >>"$log" 2>&1 || fail "$(basename "$patch") does not apply"
done

echo "QScintilla $version: building the static library (minutes; once per change of the patches)" >&2
(
  cd "$source/src"
  # Without the language lexers, which a plain-text editor never uses: two thirds
  # of the sources and of the build time.
  qmake6 CONFIG+=staticlib CONFIG+=release CONFIG+=force_debug_info \
    -after 'SOURCES -= $$files(../scintilla/lexers/*.cpp) $$files(qscilexer?*.cpp)' \
    'SOURCES -= ../scintilla/src/Catalogue.cpp ../scintilla/src/ExternalLexer.cpp' \
    'HEADERS -= $$files(./Qsci/qscilexer?*.h)' 'DEFINES -= SCI_LEXER'
  make -j "$(nproc)"
) >>"$log" 2>&1 || fail "the build failed"

mkdir -p "$out/lib" "$out/include"
cp "$source/src/libqscintilla2_qt6.a" "$out/lib/"
cp -r "$source/src/Qsci" "$out/include/"
rm -rf "$apt" "$out"/qscintilla2_*
find "$source" -name '*.o' -delete
touch "$out/complete"
# Earlier builds of this checkout, for other patches or versions.
for old in "$(dirname "$out")"/*/; do
  old=${old%/}
  [[ $old == "$out" ]] || rm -rf "$old" "$old.lock"
done
echo "QScintilla $version: built" >&2
