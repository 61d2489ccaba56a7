#!/usr/bin/env bash
# A day's work on a coordinate list, as on a Russian desktop: type it, save it,
# close the editor; start it again, open the list through the open dialog,
# find the second "Пункт" with the find dialog and F3 (checked through the
# clipboard), type over it, append the time and date with F5, save and close.
# The file's bytes must be the edited list in Windows-1251 with CR LF breaks.
#   usage: reopen_find_date.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

readonly name="ход 2.txt"
lines=(
  $'Ход 2, съёмка 14.04'
  $'Пункт 1\t512,30\t348,10'
  $'Пункт 2\t1000,05\t-7,25'
  $'Пункт 3\t0,00\t100,50'
)
edited=("${lines[@]}")
edited[2]=$'Репер 2\t1000,05\t-7,25'

start_xvfb
make_russian_locale
make_docs_folder
path="$docs/$name"
# The editor and `date` below read the same clock in the same zone.
settings=("${russian_locale[@]}" TZ=UTC)

start_marvolt "$docs" "${settings[@]}"
find_window "Марвольт - Безымянный"
main_window=$window
focus "$main_window"
type_lines "${lines[@]}"
save_untitled "$main_window" "$name" "$path"
request_close "$main_window"
expect_exit 0
cp1251 "$work/typed" "${lines[@]}"
expect_bytes "$work/typed" "$path"

start_marvolt "$docs" "${settings[@]}"
find_window "Марвольт - Безымянный"
main_window=$window
open_document "$main_window" "$path"

# Lower case: the search ignores case unless told otherwise. A successful
# find from the dialog hands the focus back to the editor.
menu_command "$main_window" "Найти..."
find_window "Найти"
focus "$window"
type_text "пункт"
xdotool key Return
wait_until has_focus "$main_window" || fail "the editor did not take the focus after the find"
xdotool key F3 ctrl+c
expect_clipboard "Пункт"
type_text "Репер"

before=$(date +%s)
xdotool key F5 ctrl+s
file_changed() { ! cmp -s "$work/typed" "$path"; }
wait_until file_changed || fail "Ctrl+S wrote nothing"
after=$(date +%s)
request_close "$main_window"
expect_exit 0

# F5 reads the time first and the date second, each somewhere between the two
# readings above; the Russian formats are HH:mm:ss and dd.MM.yyyy.
stamp=$(tail -n 1 "$path" | tr -d '\r')
matches=
for ((time = before; time <= after; time++)); do
  for ((day = time; day <= after; day++)); do
    [[ $stamp == "$(date -u -d "@$time" +%H:%M:%S) $(date -u -d "@$day" +%d.%m.%Y)" ]] && matches=yes
  done
done
[[ -n $matches ]] || fail "the last line \"$stamp\" is not a time and date between $(date -u -d "@$before") and $(date -u -d "@$after")"
cp1251 "$work/expected" "${edited[@]}" "$stamp"
expect_bytes "$work/expected" "$path"
echo "PASS: $path holds the edited list and \"$stamp\""
