#!/usr/bin/env bash
# The setup program in a fresh Wine prefix under a Russian locale: a silent install
# puts the program, its Start-menu shortcut, its entry among the installed programs
# and its "Open with" registration in place; the installed program starts untitled,
# takes typed Cyrillic text and saves it through its save dialog into a folder with a
# Cyrillic name as Windows-1251 with CR LF; the silent uninstall then leaves nothing
# of what the setup put there.
#   usage: setup_under_wine.sh path/to/marvolt-VERSION-windows-x64-setup.exe
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
setup=$program

make_russian_locale
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  LOCPATH=$work/locale LC_ALL=ru_RU.UTF-8 HOME=$work/home
mkdir -p "$HOME"
start_xvfb
wineboot --init >"$work/wineboot.log" 2>&1
wineserver --wait
drive=$WINEPREFIX/drive_c
before=$(cd "$drive" && find . | sort)

wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the setup program failed"
wineserver --wait
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Marvolt'
registry_value() {
  local hive
  for hive in HKLM HKCU; do
    wine reg query "$hive\\$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | grep . && return
  done
  return 1
}
folder=$(registry_value "$uninstall_key" InstallLocation) || fail "no entry among the installed programs"
[[ $(registry_value "$uninstall_key" DisplayName) == "Марвольт" ]] || fail "the entry is not named Марвольт"
registry_value 'Software\Classes\.txt\OpenWithProgids' Marvolt.Text >/dev/null ||
  registry_value 'Software\Classes\.txt\OpenWithProgids' '' >/dev/null ||
  fail "no \"Open with\" entry for .txt"
installed=$(wine winepath -u "$folder" 2>/dev/null | tr -d '\r')
for file in marvolt.exe uninstall.exe Qt6Core.dll ReadMe.html LICENSE.txt plugins/platforms/qwindows.dll \
  translations/qtbase_ru.qm; do
  [[ -f $installed/$file ]] || fail "the install has no $file"
done
shortcut=$(cd "$drive" && find . -name 'Марвольт.lnk' -path '*Start Menu*' | head -1)
[[ -n $shortcut ]] || fail "no Start-menu shortcut"

docs=$drive/Съёмка
mkdir -p "$docs"
lines=($'Пункт 1\t512,30\t348,10' 'Репер Rp-7, съёмка №3 (Ёлкино)')
start_clean "$docs" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all LOCPATH="$LOCPATH" LC_ALL=ru_RU.UTF-8 \
  QT_QPA_PLATFORM=windows -- wine "$folder\\marvolt.exe"
find_window "Марвольт - Безымянный"
main_window=$window
focus "$main_window"
type_lines "${lines[@]}"
save_untitled "$main_window" "журнал" 'C:\Съёмка\журнал.txt'
request_close "$main_window"
expect_exit 0
cp1251 "$work/expected" "${lines[@]}"
expect_bytes "$work/expected" "$docs/журнал.txt"

wine "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
# It runs from a copy of itself in the temporary folder, which it leaves to the system.
wineserver --wait
registry_value "$uninstall_key" DisplayName >/dev/null && fail "the entry among the installed programs stays"
registry_value 'Software\Classes\.txt\OpenWithProgids' Marvolt.Text >/dev/null && fail "the \"Open with\" entry stays"
after=$(cd "$drive" && find . | grep -v -e '^./Съёмка' -e '/Temp\(/\|$\)' | sort)
left=$(comm -13 <(grep -v '/Temp\(/\|$\)' <<<"$before") <<<"$after")
[[ -z $left ]] || fail "the uninstaller left:"$'\n'"$left"
echo "PASS: installed into $folder, saved C:\\Съёмка\\журнал.txt, uninstalled"
