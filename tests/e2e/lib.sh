# shellcheck shell=bash
# Shared helpers of the end-to-end tests: a private Xvfb, the editor started in
# a clean environment, and waiting, focus and close requests done the way a
# window manager would do them. Source it from a test script under
# `set -euo pipefail`; it sets `program` from the first argument.

program=$(realpath -- "${1:?usage: $0 path/to/marvolt}")

# xdotool decodes its text arguments through the locale; under C it rejects Cyrillic.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
xvfb_pid=
app_pid=
app_runs=0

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
  local end=$((SECONDS + 60))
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

start_xvfb() {
  # -noreset: otherwise the server resets when its last client leaves, dropping
  # the keyboard layout set below and refusing connections while it restarts.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until display_ready || fail "Xvfb gave no display in time"
  DISPLAY=":$(<"$work/display")"
  export DISPLAY
  # With Cyrillic and Latin groups in the keymap xdotool types every character
  # by switching the group; a character missing from the keymap would be typed
  # by remapping a spare key, which races with the editor re-reading the keymap
  # and drops or swaps letters. Set before the editor starts so it reads this one.
  # Russian comes first: Qt matches Alt+letter access keys in the group that is
  # locked, and may not have seen the switch xdotool makes for a single key yet.
  # Latin shortcuts such as Ctrl+S still work, as Qt also tries the Latin key.
  setxkbmap -layout ru,us
}

# A Russian locale of our own, so the editor runs as on a Russian desktop
# (decimal comma, Russian time and date formats) on machines that have none.
make_russian_locale() {
  mkdir -p "$work/locale"
  localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >"$work/localedef.log" 2>&1 ||
    fail "cannot build the ru_RU.UTF-8 locale"
}
# shellcheck disable=SC2034 # for the test scripts
russian_locale=(LOCPATH="$work/locale" LC_ALL=ru_RU.UTF-8)

# start_clean FOLDER [NAME=VALUE...] -- COMMAND [ARGUMENT...]: starts COMMAND,
# the editor or what starts it, with FOLDER as its working directory in a clean
# environment: no desktop session, platform theme or user settings (Qt's file
# dialog remembers its last folder in the home directory). The settings are
# added to that environment; its process is the one watched as the editor's.
start_clean() {
  local folder=$1 settings=()
  shift
  while [[ $1 != -- ]]; do
    settings+=("$1")
    shift
  done
  shift
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  app_runs=$((app_runs + 1))
  (cd "$folder" && exec env -i PATH="$PATH" LC_ALL="$LC_ALL" DISPLAY="$DISPLAY" HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "${settings[@]}" "$@") >"$work/marvolt-$app_runs.log" 2>&1 &
  app_pid=$!
}

# start_marvolt FOLDER [NAME=VALUE...] [-- ARGUMENT...]: starts the editor in a
# clean environment (start_clean) with those settings and arguments.
start_marvolt() {
  local folder=$1 settings=()
  shift
  while (($#)) && [[ $1 != -- ]]; do
    settings+=("$1")
    shift
  done
  (($#)) && shift
  start_clean "$folder" "${settings[@]}" -- "$program" "$@"
}

window_shown() {
  app_running
  window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)
}

# find_window CAPTION: waits for exactly one visible window captioned CAPTION
# and puts its id into `window`.
find_window() {
  local caption=$1
  wait_until window_shown "$caption" || fail "no window \"$caption\"; windows shown:"$'\n'"$(visible_window_names)"
  [[ $window =~ ^[0-9]+$ ]] || fail "more than one window \"$caption\": $window"
  local actual
  actual=$(xdotool getwindowname "$window")
  [[ $actual == "$caption" ]] || fail "caption is \"$actual\", expected \"$caption\""
}

# window_gone WINDOW: true once WINDOW is no longer shown.
window_gone() {
  app_running
  local shown
  # Listed first: grep -q leaving a pipe early would fail it under pipefail.
  shown=$(xdotool search --onlyvisible --name '.' 2>/dev/null) || true
  ! grep -qx "$1" <<<"$shown"
}

caption_is() {
  app_running
  [[ $(xdotool getwindowname "$1") == "$2" ]]
}

# wait_for_caption WINDOW CAPTION
wait_for_caption() {
  wait_until caption_is "$1" "$2" ||
    fail "caption is \"$(xdotool getwindowname "$1")\", expected \"$2\"; windows shown:"$'\n'"$(visible_window_names)"
}

# Without a window manager nobody hands out the focus, so do it as one would.
has_focus() {
  app_running
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]
}
focus() {
  xdotool windowfocus "$1"
  wait_until has_focus "$1" || fail "window $1 did not get the focus"
}

# type_text TEXT: types into the focused window; Cyrillic goes through the ru group.
type_text() {
  xdotool type --delay 20 -- "$1"
}

# request_close WINDOW: the close request a window manager sends for the close button.
request_close() {
  python3 - "$1" <<'EOF'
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
}

app_ended() { ! running "$app_pid"; }

# expect_exit STATUS: waits for the editor to end and checks its exit status.
expect_exit() {
  wait_until app_ended || fail "marvolt still runs; windows shown:"$'\n'"$(visible_window_names)"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  ((status == $1)) || fail "marvolt ended with status $status, expected $1"
}

# expect_bytes EXPECTED ACTUAL: compares two files byte for byte.
expect_bytes() {
  [[ -f $2 ]] || fail "no file $2"
  cmp -s "$1" "$2" ||
    fail "the bytes of $2 differ"$'\n'"expected:"$'\n'"$(od -An -c "$1")"$'\n'"actual:"$'\n'"$(od -An -c "$2")"
}

# menu_command WINDOW ITEM: chooses an item of the main window's menu from the
# keyboard, as a user without a mouse would. Alt+Ф and Alt+У open the menus
# whose access keys are unique (Правка, Поиск and Помощь share П, and Qt opens
# a different one on each press); the others are reached from Утилиты with the
# arrow keys, and items without an access key by their place. Unlike clicks at
# computed points this does not depend on fonts or on where the window stands.
menu_command() {
  focus "$1"
  case $2 in
    "Выход") xdotool key alt+Cyrillic_ef Up Return ;;                   # the last item of Файл
    "Найти...") xdotool key alt+Cyrillic_u Left Return ;;               # the first item of Поиск
    "Перевод величин") xdotool key alt+Cyrillic_u Cyrillic_pe ;;        # its access key П
    "Шрифт...") xdotool key alt+Cyrillic_u Left Left Up Return ;;       # the last item of Правка
    "Про программу") xdotool key alt+Cyrillic_u Right Down Return ;;    # the second item of Помощь
    *) fail "no keys known for the menu item \"$2\"" ;;
  esac
}

# click_control WINDOW FORM CONTROL: clicks the middle of a control of a
# secondary window. Those windows place their controls at the fixed points of
# their form description (src/ui/forms/FORM.ui), which is read here.
click_control() {
  local point
  point=$(python3 - "$forms/$2.ui" "$3" <<'EOF_PY'
import sys
import xml.etree.ElementTree as tree

for widget in tree.parse(sys.argv[1]).iter("widget"):
    if widget.get("name") == sys.argv[2]:
        rect = widget.find("property[@name='geometry']/rect")
        x, y, width, height = (int(rect.find(side).text) for side in ("x", "y", "width", "height"))
        print(x + width // 2, y + height // 2)
        break
else:
    sys.exit(f"no control {sys.argv[2]} in {sys.argv[1]}")
EOF_PY
  ) || fail "cannot place $3"
  # shellcheck disable=SC2086 # the point is two numbers
  xdotool mousemove --window "$1" $point click 1
}
forms=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src/ui/forms" && pwd)

# make_docs_folder: an empty folder for the documents, its resolved path in `docs`.
make_docs_folder() {
  mkdir -p "$work/docs"
  docs=$(cd "$work/docs" && pwd -P)
}

# type_lines LINE...: types each line and ends it with Enter.
type_lines() {
  local line
  for line; do
    type_text "$line"
    xdotool key Return
  done
}

# save_untitled WINDOW NAME PATH: saves an untitled document through Ctrl+S and the
# save dialog, typing NAME, and waits for the caption to name PATH.
save_untitled() {
  focus "$1"
  xdotool key ctrl+s
  find_window "Сохранить как"
  focus "$window"
  xdotool key ctrl+a
  type_text "$2"
  xdotool key Return
  wait_for_caption "$1" "Марвольт - $3"
}

# cp1251 FILE LINE...: writes the lines to FILE in Windows-1251, each ended by CR LF.
cp1251() {
  local file=$1
  shift
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP1251 >"$file"
}

# open_document WINDOW PATH: opens PATH through Ctrl+O and the open dialog,
# typing only its name: the dialog starts in the editor's working directory.
open_document() {
  focus "$1"
  xdotool key ctrl+o
  find_window "Открыть"
  focus "$window"
  xdotool key ctrl+a
  type_text "${2##*/}"
  xdotool key Return
  wait_for_caption "$1" "Марвольт - $2"
}

clipboard_is() {
  app_running
  [[ $(xclip -o -selection clipboard 2>/dev/null) == "$1" ]]
}

# expect_text WINDOW LINE...: the editor holds these lines, each ended by CR LF,
# as Select all and Copy give them (the clipboard is overwritten).
expect_text() {
  local window=$1
  shift
  : >"$work/expected-text"
  (($#)) && printf '%s\r\n' "$@" >"$work/expected-text"
  focus "$window"
  xdotool key ctrl+a ctrl+c
  wait_until clipboard_holds "$work/expected-text" ||
    fail "the editor holds:"$'\n'"$(xclip -o -selection clipboard | od -An -c)"$'\n'"expected:"$'\n'"$(od -An -c "$work/expected-text")"
}

clipboard_holds() {
  app_running
  cmp -s "$1" <(xclip -o -selection clipboard 2>/dev/null)
}

# expect_clipboard TEXT: waits for the clipboard to hold TEXT.
expect_clipboard() {
  wait_until clipboard_is "$1" ||
    fail "the clipboard holds \"$(xclip -o -selection clipboard 2>/dev/null)\", expected \"$1\""
}

# save_pixels WINDOW LEFT TOP RIGHT BOTTOM FILE: saves what WINDOW shows, less
# bands of those widths along its edges, as raw pixels, so that two moments can
# be compared byte for byte. Fails when what is left is of one colour, as a
# window not yet drawn or a band that misses the text would be.
save_pixels() {
  python3 - "$@" <<'EOF_PY' || fail "cannot read the pixels of window $1"
import ctypes
import sys

class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
x11.XGetImage.restype = ctypes.POINTER(Image)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

window, left, top, right, bottom = (int(argument) for argument in sys.argv[1:6])
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = ctypes.c_ulong()
x, y = ctypes.c_int(), ctypes.c_int()
width, height, border, depth = (ctypes.c_uint() for _ in range(4))
if not x11.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(width),
                        ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth)):
    sys.exit("no such window")
all_planes, z_pixmap = ctypes.c_ulong(-1).value, 2
image = x11.XGetImage(display, window, left, top, width.value - left - right, height.value - top - bottom,
                      all_planes, z_pixmap)
if not image:
    sys.exit("XGetImage failed")
pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
x11.XCloseDisplay(display)
if len(set(pixels[i:i + 4] for i in range(0, len(pixels), 4))) < 2:
    sys.exit("the window shows one colour there")
with open(sys.argv[6], "wb") as out:
    out.write(pixels)
EOF_PY
}
