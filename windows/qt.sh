#!/usr/bin/env bash
# Builds Qt for 64-bit Windows with MinGW-w64, from Debian's source package of
# qt6-base at the version of the system's Qt, whose moc, rcc and uic then serve
# as the host tools. Only what the program and its tests use is built.
#   usage: qt.sh CACHE_FOLDER
# Prints the folder of the installed Qt, CACHE_FOLDER/qt6-windows-VERSION-KEY, where
# KEY follows what the build is made of: the compiler, the toolchain file and the
# options below. A complete folder is left as it is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/debian-source.sh"
cache=$1

# Bundled third-party libraries, as there is no system to take them from; no SQL,
# D-Bus, network or tablet support (Debian's source leaves out the Wintab headers).
# OpenGL stays: the Windows platform plugin of Qt 6.4 does not build without it.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl_widgets=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
)

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev) || {
  echo "Qt for Windows is built at the version of the installed qt6-base-dev: install it (./dev does)" >&2
  exit 1
}
key=$({
  echo "$version"
  x86_64-w64-mingw32-g++-posix -dumpfullversion
  printf '%s\n' "${options[@]}"
  sha256sum <"$here/mingw.cmake"
} | sha256sum | cut -c1-12)
out=$cache/qt6-windows-$version-$key
if [[ -f $out/complete ]]; then
  echo "$out"
  exit 0
fi
mkdir -p "$cache"
exec {lock}>"$out.lock"
flock "$lock"
if [[ -f $out/complete ]]; then
  echo "$out"
  exit 0
fi
rm -rf "$out"
work=$out.work
rm -rf "$work"
mkdir -p "$work"
log=$work/build.log
fail() {
  echo "Qt for Windows: $1; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
}

fetch_debian_source qt6-base "$version" "$work" "$log"
echo "Qt $version for Windows: building (about an hour on two cores; once per change of the options above)" >&2
started=$SECONDS
cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw.cmake" \
  -DCMAKE_INSTALL_PREFIX="$out" "${options[@]}" >>"$log" 2>&1 || fail "configuring failed"
cmake --build "$work/build" >>"$log" 2>&1 || fail "the build failed"
cmake --install "$work/build" >>"$log" 2>&1 || fail "installing failed"
rm -rf "$work"
touch "$out/complete"
# Earlier builds, of other versions or options.
for old in "$cache"/qt6-windows-*/; do
  old=${old%/}
  [[ $old == "$out" ]] || rm -rf "$old" "$old.lock" "$old.work"
done
echo "Qt $version for Windows: built in $(((SECONDS - started) / 60)) min" >&2
echo "$out"
