# Sourced by build.sh and check-series.sh, which define fail MESSAGE: fetches
# Debian's source package of QScintilla and configures its build, the same for both.
source "$(dirname "${BASH_SOURCE[0]}")/../tools/debian-source.sh"

# fetch_source VERSION FOLDER LOG: QScintilla's source package, unpacked into FOLDER.
fetch_source() {
  fetch_debian_source qscintilla2 "$@"
}

# apply_patch SOURCE PATCH LOG: without fuzz, so that a patch whose context has
# drifted fails here instead of landing elsewhere.
apply_patch() {
  echo "applying $(basename "$2")" >>"$3"
  patch -d "$1" -p1 --batch --forward --fuzz=0 <"$2" >>"$3" 2>&1 || fail "$(basename "$2") does not apply"
}

# make_library SOURCE LOG: builds the static library in SOURCE/src; run again, it
# recompiles only what changed since. QMAKE names the qmake of the Qt to build for,
# the system's by default, and CROSS_COMPILE the compilers' prefix for another system.
make_library() {
  (
    cd "$1/src"
    # Without the language lexers, which a plain-text editor never uses: two thirds
    # of the sources and of the build time.
    "${QMAKE:-qmake6}" ${CROSS_COMPILE:+CROSS_COMPILE=$CROSS_COMPILE} \
      CONFIG+=staticlib CONFIG+=release CONFIG-=debug_and_release CONFIG+=force_debug_info \
      -after 'SOURCES -= $$files(../scintilla/lexers/*.cpp) $$files(qscilexer?*.cpp)' \
      'SOURCES -= ../scintilla/src/Catalogue.cpp ../scintilla/src/ExternalLexer.cpp' \
      'HEADERS -= $$files(./Qsci/qscilexer?*.h)' 'DEFINES -= SCI_LEXER'
    make -j "$(nproc)"
  ) >>"$2" 2>&1
}
