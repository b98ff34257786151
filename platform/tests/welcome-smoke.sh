#!/usr/bin/env bash
# The first run of the real program on a virtual X display (1280 x 1024),
# with a stand-in xdg-open first on PATH that logs what it is asked to
# open: the welcome box stands over the new painting (a dark veil, the warm
# glass box with its title, the ochre Manual button), any key closes it and
# the canvas shows as the main smoke test expects it (1152 x 922 at
# (64, 51), light on the dark backdrop); ? then asks xdg-open for the manual
# beside the program; Ctrl+Q ends the run with status 0. Two more first
# runs follow. In one, Alt+F4 over the welcome box ends the program with
# status 0. In the other the stand-in xdg-open fails: the box's Manual
# button shows exactly one alert naming the manual's address, and the box
# closes; after a stroke, Help > Welcome shows the box again, Alt+F4 over
# it raises the save prompt, Alt+F4 and Ctrl+Q then change nothing, and
# Don't Save (n) ends the program with status 0. The shots are kept in
# <shots folder>; the preferences folder is a temporary, empty one.
#
# Run through testsupport/x11-run.sh (CTest's daublin_welcome_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash platform/tests/welcome-smoke.sh build/release/bin/daublin /tmp/shots
# Usage: welcome-smoke.sh <path of the daublin program> <shots folder>
set -u
[ -n "${DAUBLIN_SMOKE_TRACE:-}" ] && set -x

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"

[ $# -eq 2 ] || fail "usage: welcome-smoke.sh <path of the daublin program> <shots folder>"
# A first run: nothing in the preferences folder.
x11_program_setup "$1" "$2" 'welcome-*.png'

# The stand-in xdg-open: one line per call with its arguments; once
# $work/xdg-open.fails exists it ends with a failure at once, as xdg-open
# does when nothing on the machine can open the address.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$*" >>"$work/xdg-open.log"
[ -e "$work/xdg-open.fails" ] && exit 3
exit 0
STUB
chmod +x "$work/bin/xdg-open"

source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-shots.sh"
# Whether pixel ($2, $3) of shot $1 is within $7 of ($4, $5, $6).
near() {
  local r g b
  read -r r g b < <(pixel "$1" "$2" "$3")
  [ $((${r:-999} - $4)) -le "$7" ] && [ $(($4 - ${r:-999})) -le "$7" ] &&
    [ $((${g:-999} - $5)) -le "$7" ] && [ $(($5 - ${g:-999})) -le "$7" ] &&
    [ $((${b:-999} - $6)) -le "$7" ] && [ $(($6 - ${b:-999})) -le "$7" ]
}

eval "$(xdotool getdisplaygeometry --shell)"
[ "${WIDTH}x$HEIGHT" = 1280x1024 ] || fail "the display is ${WIDTH}x$HEIGHT, not 1280x1024"

PATH="$work/bin:$PATH" "$program" 2>"$work/stderr" &
pid=$!
pids+=("$pid")
await "a visible window titled Daublin" find_window '^Daublin$'
wid=$found
expect_geometry "$wid" 0 0 1280 1024
timeout 60 xdotool windowfocus --sync "$wid" || fail "waited 60 s for the window to take the focus"

# The welcome box (564 x 268) centred on the window at (358, 378): its
# glass (#1E1D1A at 224 over the veiled canvas) dark and warm at (370, 400),
# the Manual button's ochre face (#E39B45) at (803, 600), the canvas under
# the veil darkened (not light) at (100, 100) and the glass's edge at
# (357, 500) the veiled canvas again; in shot $1 (welcome-box when none is
# named).
welcome_shown() {
  local shot=${1:-welcome-box}
  near "$shot" 803 600 227 155 69 6 && is_dark "$shot" 370 400 &&
    ! is_light "$shot" 100 100 && ! is_dark "$shot" 100 100
}
await "the welcome box over the canvas (see $shots/welcome-box.png)" \
  settled welcome-box welcome_shown
read -r r g b < <(pixel welcome-box 370 400)
[ "$r" -ge "$g" ] && [ "$g" -ge "$b" ] && [ "$r" -gt 20 ] ||
  fail "the glass at (370, 400) is $r $g $b, not a warm dark (see $shots/welcome-box.png)"

# Any key closes it; the canvas shows as the main smoke test expects.
xdotool key x
canvas_shown() {
  is_light "$1" 64 51 && is_light "$1" 1215 972 && is_light "$1" 640 512 &&
    is_dark "$1" 63 51 && is_dark "$1" 64 50 && is_dark "$1" 1216 972 &&
    is_dark "$1" 1215 973 && is_dark "$1" 20 20
}
await "a key to close the welcome box over the canvas (see $shots/welcome-closed.png)" \
  settled welcome-closed canvas_shown welcome-closed

# ? opens the manual beside the program.
xdotool key question
manual="$(dirname "$program")/Resources/Manual/index.html"
asked() {
  await_said="it was asked: $(cat "$work/xdg-open.log" 2>/dev/null)"
  [ "$(cat "$work/xdg-open.log" 2>/dev/null)" = "$manual" ]
}
await "? to ask xdg-open for $manual" asked

xdotool key ctrl+q
ended "$pid" "Ctrl+Q to end the program"
[ "$status" -eq 0 ] || fail "Ctrl+Q ended the program with status $status: $(cat "$work/stderr")"

# Starts the program as a first run again (the run before wrote its
# preferences at the quit) and waits for the welcome box, the shot $1.
first_run() {
  rm -rf "$XDG_CONFIG_HOME/daublin" || fail "cannot remove the preferences folder"
  PATH="$work/bin:$PATH" "$program" 2>"$work/stderr" &
  pid=$!
  pids+=("$pid")
  await "a visible window titled Daublin ($1)" find_window '^Daublin$'
  wid=$found
  expect_geometry "$wid" 0 0 1280 1024
  timeout 60 xdotool windowfocus --sync "$wid" || fail "waited 60 s for the window to take the focus"
  await "the welcome box at the start (see $shots/$1.png)" settled "$1" welcome_shown "$1"
}

# Alt+F4 over the welcome box ends the program: the quit keys are taken
# before any box sees them.
first_run welcome-altf4
xdotool key alt+F4
ended "$pid" "Alt+F4 over the welcome box to end the program"
[ "$status" -eq 0 ] || fail "Alt+F4 ended the program with status $status: $(cat "$work/stderr")"

# The manual's address as the boxes' links give it: "file://" and the
# path, each byte outside the unreserved characters and '/' as %XX.
file_url() {
  local LC_ALL=C path=$1 url="file://" i c
  for ((i = 0; i < ${#path}; i++)); do
    c=${path:i:1}
    case $c in
    [A-Za-z0-9._~/-]) url+=$c ;;
    *) url+=$(printf '%%%02X' "'$c") ;;
    esac
  done
  echo "$url"
}
# Presses Return on the alert while it shows, giving it the keyboard focus
# first (without a window manager the focus follows the pointer unless a
# window is given it); a box mapped a moment ago may drop an early Return,
# so the press is made again on each look until the alert has gone.
return_on_alert() {
  is_visible "$alert" || return 0
  await_said="the alert still shows"
  xdotool windowfocus "$alert" key Return 2>/dev/null
  return 1
}

# With xdg-open failing, the welcome box's Manual button (its ochre face at
# (803, 600)) shows one alert: the manual's text and the address tried.
touch "$work/xdg-open.fails"
: >"$work/xdg-open.log"
first_run welcome-failing
address=$(file_url "$manual")
timeout 60 xdotool mousemove --sync 803 600 click 1 || fail "waited 60 s to click the Manual button"
await "an alert for the Manual button that xdg-open could not open" any_alert
await "the alert drawn (see $shots/welcome-manual-alert.png)" \
  settled welcome-manual-alert alert_drawn welcome-manual-alert
await "Return to dismiss the alert" return_on_alert
# The link closes the box at once, while the opener runs; the alert comes
# once the opener has failed. With it answered, the canvas shows and no
# second alert is there once the screen has settled.
await "the canvas after the alert (see $shots/welcome-manual-closed.png)" \
  settled welcome-manual-closed canvas_shown welcome-manual-closed
any_alert && fail "a second alert came (see $shots/welcome-manual-closed.png)"
# The keys that follow go to the window again.
timeout 60 xdotool windowfocus --sync "$wid" || fail "waited 60 s for the window to take the focus back"
[ "$(cat "$work/xdg-open.log")" = "$address" ] ||
  fail "xdg-open was not asked once for $address: $(cat "$work/xdg-open.log")"
[ "$(grep -c "The manual could not be opened" "$work/stderr")" = 1 ] ||
  fail "not one alert for the manual: $(cat "$work/stderr")"
grep -qxF "$address" "$work/stderr" ||
  fail "the alert did not name $address on a line of its own: $(cat "$work/stderr")"

# A stroke marks the painting modified.
timeout 60 xdotool mousemove --sync 200 750 mousedown 1 sleep 0.05 \
  mousemove --sync 250 770 sleep 0.02 mousemove --sync 300 790 sleep 0.02 \
  mousemove --sync 350 810 sleep 0.05 mouseup 1 || fail "waited 60 s to paint a stroke"
# A second alert coming later would hold the stroke back: the wait for it
# looks for one too, and once the screen has settled none is there.
painted() {
  any_alert && fail "a second alert came (see $shots/welcome-painted.png)"
  [ "$(differing welcome-painted welcome-manual-closed 300x120+150+700)" != 0 ]
}
await "a stroke to change the canvas (see $shots/welcome-painted.png)" \
  settled welcome-painted painted
any_alert && fail "a second alert came after the stroke (see $shots/welcome-painted.png)"

# Help > Welcome (the Help title at (955, 30), its third row at (961, 113))
# shows the box again, over the painted canvas.
timeout 60 xdotool mousemove --sync 955 30 click 1 || fail "waited 60 s to click the Help title"
help_open() { is_dark "$1" 936 55 && ! same_as "$1" welcome-painted; }
await "the Help menu under its title (see $shots/welcome-help-menu.png)" \
  settled_here welcome-help-menu help_open welcome-help-menu
timeout 60 xdotool mousemove --sync 961 113 click 1 || fail "waited 60 s to click Help > Welcome"
await "Help > Welcome to show the box again (see $shots/welcome-again.png)" \
  settled welcome-again welcome_shown welcome-again

# Alt+F4 over it asks first: the save prompt, a dark glass box of 440 x 168
# centred on the screen, its middle dark and its Save face (724..835,
# 540..571) ochre.
prompt_shown() {
  local r g b
  is_dark "$1" 640 515 || return 1
  read -r r g b < <(pixel "$1" 740 548)
  await_said="the Save face is $r $g $b"
  [ "$r" -gt 200 ] && [ "$g" -gt 130 ] && [ "$g" -lt 180 ] && [ "$b" -lt 100 ]
}
xdotool key alt+F4
await "Alt+F4 over the box to raise the save prompt (see $shots/welcome-prompt.png)" \
  settled welcome-prompt prompt_shown welcome-prompt
gone "$pid" && fail "Alt+F4 ended a modified painting's program without asking"
# While the prompt is up the quit keys do nothing more. Nothing shows that
# they were taken, so the pointer follows them onto Cancel (600..711),
# whose face lights: keys and moves are taken in order.
xdotool key alt+F4 ctrl+q
timeout 60 xdotool mousemove --sync 656 556 || fail "waited 60 s to move onto Cancel"
hover_lighter() {
  local r0 g0 b0 r1 g1 b1
  gone "$pid" && fail "a quit key ended the program while the save prompt was up"
  read -r r0 g0 b0 < <(pixel welcome-prompt 610 548)
  read -r r1 g1 b1 < <(pixel welcome-prompt-again 610 548)
  await_said="the Cancel face is $r1 $g1 $b1, $r0 $g0 $b0 without the pointer"
  [ "$r1" -gt "$r0" ] && [ "$g1" -gt "$g0" ] && [ "$b1" -gt "$b0" ]
}
await "the Cancel face lit after Alt+F4 and Ctrl+Q (see $shots/welcome-prompt-again.png)" \
  settled_here welcome-prompt-again hover_lighter
prompt_shown welcome-prompt-again ||
  fail "the prompt went with Alt+F4 or Ctrl+Q (see $shots/welcome-prompt-again.png)"
any_alert && fail "an alert came with Alt+F4 or Ctrl+Q over the prompt"
[ "$(differing welcome-prompt welcome-prompt-again 1280x400+0+600)" = 0 ] ||
  fail "the screen below the prompt changed (see $shots/welcome-prompt-again.png)"
xdotool key n
ended "$pid" "Don't Save (n) to end the program"
[ "$status" -eq 0 ] || fail "Don't Save ended the program with status $status: $(cat "$work/stderr")"
echo "welcome smoke: passed"
