# Sourced by build.sh and check-series.sh, which define fail MESSAGE: fetches
# Debian's source package of QScintilla and configures its build, the same for both.

# fetch_source VERSION FOLDER LOG: unpacks the source package into FOLDER and sets
# source to the unpacked tree.
fetch_source() {
  local version=$1 folder=$2 log=$3
  # A private apt set-up whose source list is the system's own with deb turned
  # into deb-src, so that no mirror is named here and the system's apt is untouched.
  local apt=$folder/apt
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  local list sources
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $list ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
  done >"$apt/sources.list.d/system.list"
  for sources in /etc/apt/sources.list.d/*.sources; do
    [[ -f $sources ]] || continue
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

  echo "QScintilla $version: fetching Debian's source package" >&2
  APT_CONFIG=$apt/apt.conf apt-get update -q >>"$log" 2>&1 || fail "apt-get update failed"
  (cd "$folder" && APT_CONFIG=$apt/apt.conf apt-get source -q "qscintilla2=$version" >>"$log" 2>&1) ||
    fail "apt-get source qscintilla2=$version failed"
  local unpacked=("$folder"/qscintilla2-*/)
  [[ ${#unpacked[@]} == 1 && -d ${unpacked[0]} ]] || fail "no unpacked source in $folder"
  source=${unpacked[0]%/}
  rm -rf "$apt" "$folder"/qscintilla2_*
}

# apply_patch SOURCE PATCH LOG: without fuzz, so that a patch whose context has
# drifted fails here instead of landing elsewhere.
apply_patch() {
  echo "applying $(basename "$2")" >>"$3"
  patch -d "$1" -p1 --batch --forward --fuzz=0 <"$2" >>"$3" 2>&1 || fail "$(basename "$2") does not apply"
}

# make_library SOURCE LOG: builds the static library in SOURCE/src; run again, it
# recompiles only what changed since.
make_library() {
  (
    cd "$1/src"
    # Without the language lexers, which a plain-text editor never uses: two thirds
    # of the sources and of the build time.
    qmake6 CONFIG+=staticlib CONFIG+=release CONFIG+=force_debug_info \
      -after 'SOURCES -= $$files(../scintilla/lexers/*.cpp) $$files(qscilexer?*.cpp)' \
      'SOURCES -= ../scintilla/src/Catalogue.cpp ../scintilla/src/ExternalLexer.cpp' \
      'HEADERS -= $$files(./Qsci/qscilexer?*.h)' 'DEFINES -= SCI_LEXER'
    make -j "$(nproc)"
  ) >>"$2" 2>&1
}
