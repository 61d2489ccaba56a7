#!/usr/bin/env bash
# A traverse sheet in Windows-1251 with Cyrillic point names and a column of
# directions in D/M/S: the column is selected with the keyboard (Alt+Shift+Down,
# Alt+Shift+Right), Утилиты > Перевести углы в выделении, Enter in the dialog
# (D/M/S to degrees, the first choice), Ctrl+S; then Ctrl+Z and Ctrl+S again.
# The file must hold the directions in degrees with every other byte as it was,
# then the sheet as it was.
#   usage: angle_column.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

readonly name="ход.txt"
# Directions of one width, so that a column of the same width holds each whole.
lines=(
  $'Теодолитный ход № 3'
  $'Т1\t012/30/00\t125,40'
  $'Т2\t045/15/00\t98,12'
  $'Т3\t090/00/00\t301,50'
  $'Т4\t180/45/00\t77,70'
  $'Т5\t270/07/30\t64,05'
)
expected=(
  $'Теодолитный ход № 3'
  $'Т1\t12,5\t125,40'
  $'Т2\t45,25\t98,12'
  $'Т3\t90\t301,50'
  $'Т4\t180,75\t77,70'
  $'Т5\t270,125\t64,05'
)

start_xvfb
make_russian_locale
make_docs_folder
path="$docs/$name"
cp1251 "$path" "${lines[@]}"
cp1251 "$work/original" "${lines[@]}"
cp1251 "$work/expected" "${expected[@]}"

start_marvolt "$docs" "${russian_locale[@]}"
find_window "Марвольт - Безымянный"
main_window=$window
open_document "$main_window" "$path"

focus "$main_window"
# From the first direction, four lines down and nine characters right.
xdotool key ctrl+Home Down Right Right Right
xdotool key alt+shift+Down alt+shift+Down alt+shift+Down alt+shift+Down
for _ in 1 2 3 4 5 6 7 8 9; do
  xdotool key alt+shift+Right
done
xdotool key alt+Cyrillic_u Cyrillic_u
find_window "Перевод углов"
focus "$window"
xdotool key Return
wait_until window_gone "$window" || fail "Enter did not close the angle dialog"

focus "$main_window"
xdotool key ctrl+s
file_is() { cmp -s "$1" "$path"; }
wait_until file_is "$work/expected" || expect_bytes "$work/expected" "$path"

xdotool key ctrl+z ctrl+s
wait_until file_is "$work/original" || expect_bytes "$work/original" "$path"
request_close "$main_window"
expect_exit 0
echo "PASS: the column of $path went to degrees and came back with one Undo"
