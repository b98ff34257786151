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
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
# A first run: nothing in the preferences folder.
x11_script 'welcome-*.png' "$@"
# The stand-in xdg-open logs each call; once $work/xdg-open.fails exists
# it fails as xdg-open does when nothing on the machine can open the
# address.
logging_xdg_open

x11_program_start --first-run

# The welcome box (564 x 268) centred on the window at (358, 378): its
# glass (#1E1D1A at 224 over the veiled canvas) dark and warm at (370, 400),
# the Manual button's ochre face (#E39B45) at (803, 600), the canvas under
# the veil darkened (not light) at (100, 100) and the glass's edge at
# (357, 500) the veiled canvas again; in shot $1 (welcome-box when none is
# named).
welcome_shown() {
  local shot=${1:-welcome-box}
  within "$(pixel "$shot" 803 600)" "227 155 69" 6 && is_dark "$shot" 370 400 &&
    ! is_light "$shot" 100 100 && ! is_dark "$shot" 100 100
}
await "the welcome box over the canvas (see $shots/welcome-box.png)" \
  settled welcome-box welcome_shown
read -r r g b < <(pixel welcome-box 370 400)
[ "$r" -ge "$g" ] && [ "$g" -ge "$b" ] && [ "$r" -gt 20 ] ||
  fail "the glass at (370, 400) is $r $g $b, not a warm dark (see $shots/welcome-box.png)"

# Any key closes it; the canvas shows as the main smoke test expects, its
# middle light.
xdotool key x
closed_shown() { canvas_shown "$1" && is_light "$1" 640 512; }
await "a key to close the welcome box over the canvas (see $shots/welcome-closed.png)" \
  settled welcome-closed closed_shown welcome-closed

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
[ "$status" -eq 0 ] || fail "Ctrl+Q ended the program with status $status"

# Starts the program as a first run again (the run before wrote its
# preferences at the quit) and waits for the welcome box, the shot $1.
first_run() {
  x11_program_start --first-run
  await "the welcome box at the start (see $shots/$1.png)" settled "$1" welcome_shown "$1"
}

# Alt+F4 over the welcome box ends the program: the quit keys are taken
# before any box sees them.
first_run welcome-altf4
xdotool key alt+F4
ended "$pid" "Alt+F4 over the welcome box to end the program"
[ "$status" -eq 0 ] || fail "Alt+F4 ended the program with status $status"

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
# With xdg-open failing, the welcome box's Manual button (its ochre face at
# (803, 600)) shows one alert: the manual's text and the address tried.
touch "$work/xdg-open.fails"
: >"$work/xdg-open.log"
first_run welcome-failing
address=$(file_url "$manual")
click 803 600
await "an alert for the Manual button that xdg-open could not open" any_alert
await "the alert drawn (see $shots/welcome-manual-alert.png)" \
  settled welcome-manual-alert alert_drawn welcome-manual-alert
await "Return to dismiss the alert" return_on_alert
# The link closes the box at once, while the opener runs; the alert comes
# once the opener has failed. With it answered, the canvas shows and no
# second alert is there once the screen has settled.
await "the canvas after the alert (see $shots/welcome-manual-closed.png)" \
  settled welcome-manual-closed closed_shown welcome-manual-closed
any_alert && fail "a second alert came (see $shots/welcome-manual-closed.png)"
# The keys that follow go to the window again.
focus
[ "$(cat "$work/xdg-open.log")" = "$address" ] ||
  fail "xdg-open was not asked once for $address: $(cat "$work/xdg-open.log")"
[ "$(grep -c "The manual could not be opened" "$work/stderr")" = 1 ] ||
  fail "not one alert for the manual: $(cat "$work/stderr")"
grep -qxF "$address" "$work/stderr" ||
  fail "the alert did not name $address on a line of its own: $(cat "$work/stderr")"

# A stroke marks the painting modified.
drag 200 750 350 810 3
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
click 955 30
help_open() { is_dark "$1" 936 55 && ! same_as "$1" welcome-painted; }
await "the Help menu under its title (see $shots/welcome-help-menu.png)" \
  settled_here welcome-help-menu help_open welcome-help-menu
click 961 113
await "Help > Welcome to show the box again (see $shots/welcome-again.png)" \
  settled welcome-again welcome_shown welcome-again

# Alt+F4 over it asks first: the save prompt.
xdotool key alt+F4
await "Alt+F4 over the box to raise the save prompt (see $shots/welcome-prompt.png)" \
  settled welcome-prompt prompt_shown welcome-prompt
gone "$pid" && fail "Alt+F4 ended a modified painting's program without asking"
# While the prompt is up the quit keys do nothing more. Nothing shows that
# they were taken, so the pointer follows them onto Cancel (600..711),
# whose face lights: keys and moves are taken in order.
xdotool key alt+F4 ctrl+q
move 656 556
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
[ "$status" -eq 0 ] || fail "Don't Save ended the program with status $status"
echo "welcome smoke: passed"
