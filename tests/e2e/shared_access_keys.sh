#!/usr/bin/env bash
# Alt+П, the access key that Правка, Поиск and Помощь share, opens them in turn:
# pressed twice it has Поиск open, whose first item Enter runs (the find dialog);
# three times, Помощь, whose second item is the About window.
#   usage: shared_access_keys.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_xvfb
make_docs_folder
start_marvolt "$docs"
find_window "Марвольт - Безымянный"
main_window=$window

focus "$main_window"
xdotool key alt+Cyrillic_pe alt+Cyrillic_pe Return
find_window "Найти"
find_dialog=$window
focus "$find_dialog"
xdotool key Escape
wait_until window_gone "$find_dialog" || fail "the find dialog stays"

focus "$main_window"
xdotool key alt+Cyrillic_pe alt+Cyrillic_pe alt+Cyrillic_pe Down Return
find_window 'О программе "Марвольт"'

request_close "$main_window"
expect_exit 0
echo "PASS: Alt+П reached Поиск and Помощь in turn"
