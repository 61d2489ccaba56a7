#!/usr/bin/env bash
# Starts the built editor in its own Xvfb, types a Russian coordinate list,
# saves it through Qt's save dialog as a name without extension and checks
# the caption, the file's Windows-1251 CR LF bytes and the exit status after
# the window is closed.
#   usage: save_new_document.sh path/to/marvolt
set -euo pipefail

program=$(realpath -- "${1:?usage: $0 path/to/marvolt}")

# xdotool decodes its text arguments through the locale; under C it rejects Cyrillic.
export LC_ALL=C.UTF-8

readonly untitled_caption="Марвольт - Безымянный"
readonly dialog_caption="Сохранить как"
readonly typed_name="съёмка"
lines=(
  $'Пункт 1\t512,30\t348,10'
  $'Пункт 2\t1000,05\t-7,25'
  $'Репер Rp-7, съёмка №3 (Ёлкино)\t0,00\t100,50'
)

work=$(mktemp -d)
xvfb_pid=
app_pid=

cleanup() {
  local status=$?
  if [[ -n $app_pid ]]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if ((status != 0)); then
    for log in "$work"/*.log; do
      [[ -s $log ]] && printf -- '--- %s\n%s\n' "${log##*/}" "$(<"$log")" >&2
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A zombie still answers kill -0, so look at the process state instead.
running() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

# Polls until the command succeeds; fails after a deadline generous enough for a loaded machine.
wait_until() {
  local end=$((SECONDS + 30))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

visible_window_names() {
  local id
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    printf '  "%s"\n' "$(xdotool getwindowname "$id")"
  done
}

app_running() {
  running "$app_pid" || fail "marvolt ended early; windows shown:"$'\n'"$(visible_window_names)"
}

# The server picks a free display itself and names it only once it accepts
# connections, so parallel runs cannot collide.
display_ready() {
  running "$xvfb_pid" || fail "Xvfb did not start"
  grep -qx '[0-9]\+' "$work/display"
}

# -noreset: otherwise the server resets when its last client leaves, dropping
# the keyboard layout set below and refusing connections while it restarts.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until display_ready || fail "Xvfb gave no display in time"
export DISPLAY=":$(<"$work/display")"

# With Latin and Cyrillic groups in the keymap xdotool types every character
# by switching the group; a character missing from the keymap would be typed
# by remapping a spare key, which races with the editor re-reading the keymap
# and drops or swaps letters. Set before the editor starts so it reads this one.
setxkbmap -layout us,ru

mkdir -p "$work/docs" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
docs=$(cd "$work/docs" && pwd -P)

# A clean environment: no desktop session, platform theme or user settings
# (Qt's file dialog remembers its last folder in the home directory).
(cd "$docs" && exec env -i PATH="$PATH" LC_ALL="$LC_ALL" DISPLAY="$DISPLAY" HOME="$work/home" \
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$program") >"$work/marvolt.log" 2>&1 &
app_pid=$!

main_window_shown() {
  app_running
  main_window=$(xdotool search --onlyvisible --name "^$untitled_caption\$" 2>/dev/null)
}
wait_until main_window_shown || fail "no window \"$untitled_caption\"; windows shown:"$'\n'"$(visible_window_names)"
[[ $main_window =~ ^[0-9]+$ ]] || fail "more than one main window: $main_window"
caption=$(xdotool getwindowname "$main_window")
[[ $caption == "$untitled_caption" ]] || fail "caption is \"$caption\", expected \"$untitled_caption\""

# Without a window manager nobody hands out the focus, so do it as one would.
has_focus() {
  app_running
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]
}
focus() {
  xdotool windowfocus "$1"
  wait_until has_focus "$1" || fail "window $1 did not get the focus"
}

focus "$main_window"
for line in "${lines[@]}"; do
  xdotool type --delay 20 -- "$line"
  xdotool key Return
done
xdotool key ctrl+s

dialog_shown() {
  app_running
  dialog=$(xdotool search --onlyvisible --name "^$dialog_caption\$" 2>/dev/null)
}
wait_until dialog_shown || fail "no window \"$dialog_caption\" after Ctrl+S; windows shown:"$'\n'"$(visible_window_names)"
[[ $dialog =~ ^[0-9]+$ ]] || fail "more than one save dialog: $dialog"
focus "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 -- "$typed_name"
xdotool key Return

saved_path="$docs/$typed_name.txt"
saved_caption="Марвольт - $saved_path"
caption_is_saved() {
  app_running
  [[ $(xdotool getwindowname "$main_window") == "$saved_caption" ]]
}
wait_until caption_is_saved ||
  fail "caption is \"$(xdotool getwindowname "$main_window")\", expected \"$saved_caption\"; windows shown:"$'\n'"$(visible_window_names)"

# The document is saved, so closing the window must end the program without a prompt.
# Without a window manager the close request is sent as one would send it.
python3 - "$main_window" <<'EOF'
import ctypes
import sys

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
    sys.exit("XSendEvent failed")
x11.XCloseDisplay(display)
EOF

app_ended() { ! running "$app_pid"; }
wait_until app_ended || fail "marvolt still runs after the close request; windows shown:"$'\n'"$(visible_window_names)"
status=0
wait "$app_pid" || status=$?
app_pid=
((status == 0)) || fail "marvolt ended with status $status"

# Checked once the program has ended, so no later write can be under way.
printf '%s\r\n' "${lines[@]}" | iconv -f UTF-8 -t CP1251 >"$work/expected"
[[ -f $saved_path ]] || fail "no file $saved_path; the folder holds: $(ls -A "$docs")"
cmp "$work/expected" "$saved_path" ||
  fail "the saved bytes differ"$'\n'"expected:"$'\n'"$(od -An -tx1 "$work/expected")"$'\n'"saved:"$'\n'"$(od -An -tx1 "$saved_path")"
leftovers=$(ls -A "$docs")
[[ $leftovers == "$typed_name.txt" ]] || fail "the folder holds more than the saved file: $leftovers"
echo "PASS: saved $saved_path ($(stat -c %s "$saved_path") bytes)"
