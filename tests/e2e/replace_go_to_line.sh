#!/usr/bin/env bash
# A coordinate list from an instrument with decimal points becomes one with
# decimal commas: open it, Ctrl+H, "." for ",", Alt+В (replace all), Esc;
# then Ctrl+G to line 3, a keystroke there, Ctrl+S. The file's bytes must be
# the list with commas in Windows-1251 with CR LF breaks, the letter at the
# start of line 3.
#   usage: replace_go_to_line.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

readonly name="прибор.txt"
lines=(
  $'Пункт 1\t512.30\t348.10'
  $'Пункт 2\t1000.05\t-7.25'
  $'Репер 3\t0.00\t100.50'
  $'Пункт 4\t12.5\t3.75'
)
expected=(
  $'Пункт 1\t512,30\t348,10'
  $'Пункт 2\t1000,05\t-7,25'
  $'ЖРепер 3\t0,00\t100,50'
  $'Пункт 4\t12,5\t3,75'
)

start_xvfb
make_docs_folder
path="$docs/$name"
cp1251 "$path" "${lines[@]}"
cp1251 "$work/original" "${lines[@]}"

start_marvolt "$docs"
find_window "Марвольт - Безымянный"
main_window=$window
open_document "$main_window" "$path"

focus "$main_window"
xdotool key ctrl+h
find_window "Заменить"
replace_dialog=$window
focus "$replace_dialog"
type_text "."
xdotool key Tab
type_text ","
xdotool key alt+Cyrillic_ve Escape
wait_until window_gone "$replace_dialog" || fail "Esc did not close the replace dialog"

focus "$main_window"
xdotool key ctrl+g
find_window "Переход к строке"
focus "$window"
# The current line is proposed, selected, so typing replaces it.
type_text "3"
xdotool key Return
wait_until window_gone "$window" || fail "OK did not close the go-to-line dialog"

focus "$main_window"
type_text "Ж"
xdotool key ctrl+s
file_changed() { ! cmp -s "$work/original" "$path"; }
wait_until file_changed || fail "Ctrl+S wrote nothing"
request_close "$main_window"
expect_exit 0

cp1251 "$work/expected" "${expected[@]}"
expect_bytes "$work/expected" "$path"
echo "PASS: $path holds the list with decimal commas and the letter on line 3"
