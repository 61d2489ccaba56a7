#!/usr/bin/env bash
# Alt+П, the access key that Правка, Поиск and Помощь share, opens them in turn:
# pressed twice it has Поиск open, whose first item Enter runs (the find dialog);
# three times, Помощь, whose second item is the About window.
#   usage: shared_access_keys.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# An open menu is a window of its own, named after the program. menu_shown
# BEFORE: another menu than BEFORE is open, its window in `menu`.
menu_shown() {
  app_running
  menu=
  local shown
  for shown in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [[ $(xdotool getwindowname "$shown" 2>/dev/null) == marvolt ]] && menu=$shown
  done
  [[ -n $menu && $menu != "$1" ]]
}

# Alt+П, then a wait for the next menu, so that no key reaches a menu not yet shown.
# On a loaded machine a key pressed while the window is still being activated is
# now and then dropped (once in many runs), so a press that opens nothing within a
# few seconds is repeated; a press that was merely slow would still show well
# within that time.
open_next_menu() {
  local before=$menu press
  for press in 1 2 3; do
    xdotool key alt+Cyrillic_pe
    wait_briefly_until menu_shown "$before" && return
  done
  fail "Alt+П, pressed $press times, opened no other menu than ${before:-none}; windows shown:"$'\n'"$(visible_window_names)"
}

# wait_until with a deadline of a few seconds.
wait_briefly_until() {
  local end=$((SECONDS + 5))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

start_xvfb
make_docs_folder
start_marvolt "$docs"
find_window "Марвольт - Безымянный"
main_window=$window

focus "$main_window"
menu=
open_next_menu
open_next_menu
xdotool key Return
find_window "Найти"
find_dialog=$window
focus "$find_dialog"
xdotool key Escape
wait_until window_gone "$find_dialog" || fail "the find dialog stays"

focus "$main_window"
menu=
open_next_menu
open_next_menu
open_next_menu
xdotool key Down Return
find_window 'О программе "Марвольт"'

request_close "$main_window"
expect_exit 0
echo "PASS: Alt+П reached Поиск and Помощь in turn"
