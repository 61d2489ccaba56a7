#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its control fields, has lintian
# check it and unpacks it into a scratch root, where the files must be where
# its menu entry points.
#   usage: debian_package.sh BUILD_FOLDER
set -euo pipefail
source "$(dirname "$0")/check_layout.sh"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed:"$'\n'"$(<"$work/cpack.log")"
packages=("$work"/package/*.deb)
if ((${#packages[@]} != 1)) || [[ ! -f ${packages[0]} ]]; then
  fail "expected one package, found: ${packages[*]}"
fi
deb=${packages[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == marvolt ]] || fail "Package is \"$(field Package)\""
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture is \"$(field Architecture)\""
depends=$(field Depends)
depends_on() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 qt6-translations-l10n fonts-liberation2; do
  depends_on "$package" || fail "Depends lacks $package: $depends"
done
# The editor component is linked in, patched: the system's QScintilla would be the wrong one.
[[ $depends != *qscintilla* ]] || fail "Depends names a QScintilla package: $depends"
[[ $(field Suggests) == "gnome-calculator | kcalc | mate-calc | galculator | qalculate-gtk | x11-apps" ]] ||
  fail "Suggests is \"$(field Suggests)\""

# Debian's own checks, with every error and warning counted, and the program's
# hardening, which lintian reports only for information; an override in the
# package says why its tag cannot be mended.
# Its tags come on standard output; standard error only says why it stopped.
report=$(lintian --fail-on error,warning --display-level '>=info' "$deb" 2>"$work/lintian.log") ||
  fail "lintian finds faults in $(basename "$deb"):"$'\n'"$report"$'\n'"$(<"$work/lintian.log")"
# A build made without the hardening (the sanitizer build, or MARVOLT_HARDENING=OFF)
# is packaged as it is; the hardening is checked in the builds that take it.
faulty='^[EW]: '
if [[ $(sed -n 's/^MARVOLT_HARDENING:BOOL=//p' "$build/CMakeCache.txt") == ON ]]; then
  faulty+='|: hardening-no-(bindnow|fortify-functions)( |$)'
fi
faults=$(grep -E "$faulty" <<<"$report") || true
[[ -z $faults ]] || fail "lintian reports on $(basename "$deb"):"$'\n'"$faults"

dpkg-deb -x "$deb" "$work/root"
# The changelog's newest entry is this version.
newest=$(zcat "$work/root/usr/share/doc/marvolt/changelog.gz" | head -n 1)
[[ $newest == "marvolt ($(field Version)) "* ]] || fail "the changelog starts with \"$newest\", not version $(field Version)"
[[ $(ls -A "$work/root") == usr ]] || fail "the package installs outside /usr: $(ls -A "$work/root")"
check_layout "$work/root" /usr

# Every library the program loads comes from a package it depends on.
program=$work/root/usr/bin/marvolt
for library in $(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  # awk reads on to the end: leaving early would fail the pipe under pipefail.
  found=$(ldconfig -p | awk -v name="$library" '$1 == name && !found { print $NF; found = 1 }')
  [[ -n $found ]] || fail "$library is not on this system"
  real=$(realpath "$found")
  # Merged /usr: dpkg may know the file under /lib instead.
  owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null) || fail "no package holds $real"
  owner=${owner%%:*}
  depends_on "$owner" || fail "$library is in $owner, which Depends lacks: $depends"
done
echo "PASS: $(basename "$deb") depends on $depends"
