#!/usr/bin/env bash
# Opens the font dialog from the keyboard on a Russian desktop, where the form's
# Times New Roman is drawn by a stand-in, accepts it with Enter without a change
# and checks that the editor draws its text exactly as before.
#   usage: font_dialog.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# Bands left out of the comparison: the menu bar above, the status bar below,
# and on the left the caret, which blinks at the start of the first line.
readonly left=8 top=40 right=0 bottom=40

start_xvfb
make_russian_locale
make_docs_folder
start_marvolt "$docs" "${russian_locale[@]}"

find_window "Марвольт - Безымянный"
main_window=$window
focus "$main_window"
type_lines $'Пункт 1\t512,30\t348,10' "Репер Rp-7, съёмка №3 (Ёлкино)" "ABCDEFGHIJKLMNOPQRSTUVWXYZ" \
  "абвгдеёжзийклмнопрстуфхцчшщъыьэюя" "0123456789 ,.;:()"
xdotool key ctrl+Home
save_pixels "$main_window" $left $top $right $bottom "$work/before"

menu_command "$main_window" "Шрифт..."
find_window "Шрифт"
font_dialog=$window
focus "$font_dialog"
xdotool key Return
wait_until window_gone "$font_dialog" ||
  fail "Enter left the font dialog open; windows shown:"$'\n'"$(visible_window_names)"

drawn_as_before() {
  app_running
  save_pixels "$main_window" $left $top $right $bottom "$work/after"
  cmp -s "$work/before" "$work/after"
}
wait_until drawn_as_before || fail "the editor's text is drawn differently after OK without a change"
echo "PASS: the font dialog's OK without a change keeps the editor's text as it was drawn"
