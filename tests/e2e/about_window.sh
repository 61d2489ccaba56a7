#!/usr/bin/env bash
# Opens the About window from the Help menu and closes it with its OK button:
# the window goes, the editor stays.
#   usage: about_window.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_xvfb
start_marvolt "$work"
find_window "Марвольт - Безымянный"
main_window=$window

menu_command "$main_window" "Про программу"
find_window 'О программе "Марвольт"'
about=$window
click_control "$about" MarvoltAboutU BitBtn1
wait_until window_gone "$about" || fail "the About window is still shown after OK"
find_window "Марвольт - Безымянный"
[[ $window == "$main_window" ]] || fail "another main window appeared: $window"

request_close "$main_window"
expect_exit 0
echo "PASS: OK closed the About window"
