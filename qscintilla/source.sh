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
# recompiles only what changed since. QMAKE_QTCONF names the configuration of another
# Qt to build for, the system's by default, and CROSS_CC, CROSS_CXX, CROSS_AR and
# CROSS_RANLIB the tools for its system, which the system's qmake must know before it
# reads that system's mkspec.
make_library() {
  (
    cd "$1/src"
    local cross=()
    if [[ -n ${CROSS_CXX:-} ]]; then
      cross=(-early "QMAKE_CC=$CROSS_CC" "QMAKE_CXX=$CROSS_CXX" "QMAKE_LINK=$CROSS_CXX"
        "QMAKE_LINK_C=$CROSS_CC" "QMAKE_AR=$CROSS_AR cqs" "QMAKE_RANLIB=$CROSS_RANLIB" -before)
    fi
    # Without the language lexers, which a plain-text editor never uses: two thirds
    # of the sources and of the build time.
    qmake6 ${QMAKE_QTCONF:+-qtconf "$QMAKE_QTCONF"} "${cross[@]}" \
      CONFIG+=staticlib CONFIG+=release CONFIG-=debug_and_release CONFIG+=force_debug_info \
      -after 'SOURCES -= $$files(../scintilla/lexers/*.cpp) $$files(qscilexer?*.cpp)' \
      'SOURCES -= ../scintilla/src/Catalogue.cpp ../scintilla/src/ExternalLexer.cpp' \
      'HEADERS -= $$files(./Qsci/qscilexer?*.h)' 'DEFINES -= SCI_LEXER'
    make -j "$(nproc)"
  ) >>"$2" 2>&1
}
