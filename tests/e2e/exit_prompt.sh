#!/usr/bin/env bash
# Opens a coordinate list, adds a line, chooses File > Выход and answers the
# save prompt ("Марвольт": Да, Нет, Отмена) with the given answer:
#   yes     Д: the file is saved, then the editor ends with status 0;
#   no      Н: the editor ends with status 0 and the file is as it was;
#   cancel  Esc: the prompt goes, the editor and its changes stay, and the
#           next Exit asks again (answered Н to end the test).
# The buttons are pressed by their Russian access keys, which a box with
# untranslated buttons would not have.
#   usage: exit_prompt.sh path/to/marvolt yes|no|cancel
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer=${2:?usage: $0 path/to/marvolt yes|no|cancel}

original=$'Пункт 1\t512,30\t348,10\r\nПункт 2\t1000,05\t-7,25\r\n'
added=$'Пункт 0\t0,00\t0,00'

start_xvfb
make_russian_locale
make_docs_folder
path="$docs/пикеты.txt"
printf '%s' "$original" | iconv -f UTF-8 -t CP1251 >"$path"
cp "$path" "$work/original"

start_marvolt "$docs" "${russian_locale[@]}"
find_window "Марвольт - Безымянный"
main_window=$window
open_document "$main_window" "$path"
focus "$main_window"
type_text "$added"
xdotool key Return

# ask_to_exit: chooses Exit and waits for the save prompt.
ask_to_exit() {
  menu_command "$main_window" "Выход"
  find_window "Марвольт"
  prompt=$window
  focus "$prompt"
}

ask_to_exit
case $answer in
  yes)
    xdotool key Cyrillic_de
    expect_exit 0
    printf '%s\r\n%s' "$added" "$original" | iconv -f UTF-8 -t CP1251 >"$work/expected"
    expect_bytes "$work/expected" "$path"
    ;;
  no)
    xdotool key Cyrillic_en
    expect_exit 0
    expect_bytes "$work/original" "$path"
    ;;
  cancel)
    xdotool key Escape
    wait_until window_gone "$prompt" || fail "the prompt is still shown after Esc"
    find_window "Марвольт - $path"
    [[ $window == "$main_window" ]] || fail "another main window appeared: $window"
    ask_to_exit
    xdotool key Cyrillic_en
    expect_exit 0
    expect_bytes "$work/original" "$path"
    ;;
  *) fail "unknown answer \"$answer\"" ;;
esac
echo "PASS: Exit answered $answer"
