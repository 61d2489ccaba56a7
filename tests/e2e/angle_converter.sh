#!/usr/bin/env bash
# Opens the angle converter from the Tools menu on a Russian desktop (decimal
# comma), types 12,3456 in degrees, clicks "в гр/мин/сек:" and copies the
# field to the clipboard: the angle in degrees/minutes/seconds.
#   usage: angle_converter.sh path/to/marvolt
set -euo pipefail
source "$(dirname "$0")/lib.sh"

start_xvfb
make_russian_locale
start_marvolt "$work" "${russian_locale[@]}"
find_window "Марвольт - Безымянный"
main_window=$window

menu_command "$main_window" "Перевод величин"
find_window "Перевод величин"
converter=$window
focus "$converter"
click_control "$converter" MarvoltCalcU Angle
xdotool key ctrl+a
type_text "12,3456"
# The press moves the focus out of the field, which stores the typed degrees;
# the release then shows the stored degrees/minutes/seconds.
click_control "$converter" MarvoltCalcU RadioButton2
click_control "$converter" MarvoltCalcU Angle
xdotool key ctrl+a ctrl+c
expect_clipboard "12/20/44,1604614257813"

request_close "$main_window"
expect_exit 0
echo "PASS: 12,3456 degrees show as 12/20/44,1604614257813"
