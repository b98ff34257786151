#!/usr/bin/env bash
# The keys of the manual's key table in the real program on a virtual X
# display (1280 x 1024): the script reads the table (<table id="keys">, one
# <kbd> a row) from the manual beside the program, sends each key as a
# painter types it and checks what its row says it does:
# - new painting: the new-painting panel over the window; Escape leaves its
#   width field and a second Escape closes it;
# - open, save: the file dialog is asked for (a stand-in zenity cancels);
# - print, page set-up: the print question or the page set-up form is asked
#   (the stand-in answers no; lpstat names a printer, lp is never run);
# - undo: a stroke goes; redo: an undone stroke comes back;
# - the tools: the brush picker lights another button;
# - tracing: a tracing image loaded through the tracing picker hides, and
#   the key shows it again;
# - zoom out and in: the bar's zoom value changes, the other key brings it
#   back;
# - the window keys: the window goes 1024 x 768 and back to the screen;
# - Return: the panels hide and come back;
# - the manual: xdg-open (a stand-in) is asked for the manual;
# - Escape: nothing changes and the program stays;
# - the quit keys last: Alt+F4 raises the save prompt (the strokes made
#   the painting modified) and Escape cancels it; Ctrl+Q raises it and n
#   ends the program with status 0.
# The shots (keys-*) are kept in <shots folder>.
#
# Run through testsupport/x11-run.sh (CTest's daublin_manual_keys_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/manual-keys.sh build/release/bin/daublin /tmp/shots
# Usage: manual-keys.sh <path of the daublin program> <shots folder>
set -u
[ -n "${DAUBLIN_SMOKE_TRACE:-}" ] && set -x

fail() {
  echo "FAIL: $*" >&2
  [ -n "${work:-}" ] && [ -f "$work/stderr" ] && sed 's/^/  daublin: /' "$work/stderr" >&2
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"

[ $# -eq 2 ] || fail "usage: manual-keys.sh <path of the daublin program> <shots folder>"
x11_program_setup "$1" "$2" 'keys-*.png'
unset LPDEST PRINTER
no_first_run

# The stand-ins, first on the program's PATH. zenity logs every call; its
# file dialog takes the focus away as a dialog window does and answers the
# first line of $work/answers (none cancels); every other question is
# answered no. lpstat names a printer; lp and xdg-open only log.
answering_zenity no
: >"$work/xdg-open.log"
cat >"$work/bin/lpstat" <<'STUB'
#!/bin/sh
echo "system default destination: Studio"
STUB
cat >"$work/bin/lp" <<STUB
#!/bin/sh
echo "\$*" >>"$work/lp.log"
STUB
cat >"$work/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$*" >>"$work/xdg-open.log"
STUB
chmod +x "$work/bin/lpstat" "$work/bin/lp" "$work/bin/xdg-open"

source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-shots.sh"

# The table: "key|what it does" a row, in the manual's order.
manual="$(dirname "$program")/Resources/Manual/index.html"
[ -f "$manual" ] || fail "no manual at $manual"
rows=$(sed -n '/<table id="keys">/,/<\/table>/s|^<tr><td><kbd>\([^<]*\)</kbd></td><td>\([^<]*\).*$|\1\|\2|p' "$manual")
[ -n "$rows" ] || fail "no rows in the key table of $manual"

eval "$(xdotool getdisplaygeometry --shell)"
[ "${WIDTH}x$HEIGHT" = 1280x1024 ] || fail "the display is ${WIDTH}x$HEIGHT, not 1280x1024"

PATH="$work/bin:$PATH" "$program" 2>"$work/stderr" &
pid=$!
pids+=("$pid")
await "a visible window titled Daublin" find_window '^Daublin$'
wid=$found
expect_geometry "$wid" 0 0 1280 1024
focus() { timeout 60 xdotool windowfocus --sync "$wid" || fail "waited 60 s for the window to take the focus"; }
focus

canvas_shown() {
  is_light "$1" 64 51 && is_light "$1" 1215 972 && is_dark "$1" 63 51 && is_dark "$1" 1216 972
}
await "the canvas on the dark backdrop (see $shots/keys-start.png)" \
  settled keys-start canvas_shown keys-start

move() { timeout 60 xdotool mousemove --sync "$1" "$2" || fail "waited 60 s to move to ($1, $2)"; }
changed_from() { ! same_as "$1" "$2"; }
# The brush picker's panel at the window's left edge.
picker_region=152x392+12+316
picker_changed() { [ "$(differing "$1" "$2" "$picker_region")" != 0 ]; }
# The menu bar at the window's top right, with the zoom value.
bar_region=540x36+740+12
bar_changed() { [ "$(differing "$1" "$2" "$bar_region")" != 0 ]; }
bar_as_before() { [ "$(differing "$1" "$2" "$bar_region")" = 0 ]; }
lines() { wc -l <"$1"; }
grown() { [ "$(lines "$1")" -gt "$2" ]; }

# The xdotool name of a key as the manual writes it.
xdotool_key() {
  local key=$1 name
  case "$key" in
  +) echo plus; return ;;
  =) echo equal; return ;;
  -) echo minus; return ;;
  \?) echo question; return ;;
  esac
  name=${key//Ctrl+/ctrl+}
  name=${name//Shift+/shift+}
  name=${name//Alt+/alt+}
  name=${name//Space/space}
  case "$name" in
  *+[A-Z]) name="${name%?}$(echo "${name: -1}" | tr A-Z a-z)" ;;
  [A-Z]) name=$(echo "$name" | tr A-Z a-z) ;;
  esac
  echo "$name"
}
send() { focus && xdotool key "$(xdotool_key "$1")"; }

# The canvas at full size on the dark backdrop: the backdrop dark left of
# it, the canvas light well inside its right half (with the tracing image
# too: that half is white). A zoom out and back in may leave the canvas a
# pixel away from where it was.
window_shown() { is_dark "$1" 8 500 && is_light "$1" 1100 800 && is_light "$1" 200 960; }
# Each check starts from the screen as it stands: shot keys-<n>-before.
n=0
last=keys-start
before() {
  n=$((n + 1))
  await "the window before $1 (see $shots/keys-$n-before.png)" \
    settled "keys-$n-before" window_shown "keys-$n-before"
  last="keys-$n-before"
}
# A stroke across the canvas's left half; $1 names its shot. The stroke
# runs on to where the button went up, so the release comes at once.
stroke() {
  timeout 60 xdotool mousemove --sync 300 300 mousedown 1 mousemove --sync 360 340 \
    mousemove --sync 420 380 mouseup 1 || fail "waited 60 s to paint"
  await "the stroke on the canvas (see $shots/$1.png)" settled "$1" changed_from "$1" "$last"
}

# A tracing image, for the tracing keys, loaded when the first of them
# comes (a loaded one marks the painting modified, and new and open would
# then ask to save first): the picker at the bottom comes up under the
# pointer, a click on its preview asks for a picture, left half black and
# right half white.
traced=
load_tracing() {
  [ -z "$traced" ] || return 0
  traced=1
  convert -size 200x300 xc:black -size 200x300 xc:white +append "$work/halves.png" ||
    fail "cannot make the tracing picture"
  echo "$work/halves.png" >>"$work/answers"
  move 640 1008
  await "the tracing picker up under the pointer (see $shots/keys-picker-up.png)" \
    settled_here keys-picker-up is_light keys-picker-up 598 916
  click 640 958
  await "a click on the preview to ask for a picture" grep -q -- --file-selection "$work/zenity.log"
  await "the picture's file dialog to end" no_dialog
  focus
  # The picture's black half, faded as tracing paper shows it, greys the
  # canvas's left half (red about 204 there, 249 on the bare paper).
  traced() {
    local r g b
    read -r r g b < <(pixel "$1" 200 500)
    [ "${r:-255}" -lt 225 ]
  }
  await "the tracing image on the canvas (see $shots/keys-traced.png)" \
    settled keys-traced traced keys-traced
}

tool_keys=(1 2 3 4 5 6 7)
check_key() {
  local key=$1 what=$2 count other
  case "$what" in
  "New painting"*)
    before "$key"
    send "$key"
    await "$key to show the new-painting panel (see $shots/keys-$n-new.png)" \
      settled "keys-$n-new" changed_from "keys-$n-new" "$last"
    # The first Escape leaves the width field, which has the keyboard; the
    # second closes the panel.
    focus && xdotool key Escape Escape
    await "Escape twice to close the new-painting panel (see $shots/keys-$n-closed.png)" \
      settled "keys-$n-closed" same_as "keys-$n-closed" "$last"
    ;;
  "Open a painting"* | "Save"*)
    before "$key"
    count=$(grep -c -- --file-selection "$work/zenity.log")
    send "$key"
    await "$key to ask the file dialog" \
      eval '[ "$(grep -c -- --file-selection "$work/zenity.log")" -gt '"$count"' ]'
    await "the file dialog of $key to end" no_dialog
    ;;
  "Print"*)
    before "$key"
    count=$(grep -c -- '--question.*Print' "$work/zenity.log")
    send "$key"
    await "$key to ask whether to print on Studio" \
      eval '[ "$(grep -c -- "--question.*Print" "$work/zenity.log")" -gt '"$count"' ]'
    await "the print question of $key to end" no_dialog
    ;;
  "Page set-up"*)
    before "$key"
    count=$(grep -c -- --forms "$work/zenity.log")
    send "$key"
    await "$key to ask for the paper" \
      eval '[ "$(grep -c -- --forms "$work/zenity.log")" -gt '"$count"' ]'
    await "the paper dialog of $key to end" no_dialog
    ;;
  "Undo"*)
    before "$key"
    stroke "keys-$n-stroke"
    send "$key"
    await "$key to take the stroke back (see $shots/keys-$n-undone.png)" \
      settled "keys-$n-undone" same_as "keys-$n-undone" "$last"
    ;;
  "Redo"*)
    before "$key"
    stroke "keys-$n-stroke"
    send z
    await "z to take the stroke back (see $shots/keys-$n-undone.png)" \
      settled "keys-$n-undone" same_as "keys-$n-undone" "$last"
    send "$key"
    await "$key to put the stroke back (see $shots/keys-$n-redone.png)" \
      settled "keys-$n-redone" same_as "keys-$n-redone" "keys-$n-stroke"
    ;;
  "Oil paint"* | "Pencils"* | "Crayon"* | "Chalk"* | "Pens"* | "Palette knife"* | "Eraser"*)
    # Another tool first, so that the key has something to change: the
    # next one, never the one lit (the rows go 1 to 7, so the previous
    # row's key, or oil paint at the start). Its own change of the picker
    # shows it was taken before the key is sent.
    other=${tool_keys[$(((key % 7)))]}
    before "$other"
    send "$other"
    n=$((n + 1))
    await "$other to take up another tool (see $shots/keys-$n-other.png)" \
      settled "keys-$n-other" picker_changed "keys-$n-other" "$last"
    last="keys-$n-other"
    send "$key"
    await "$key to light another tool (see $shots/keys-$n-tool.png)" \
      settled "keys-$n-tool" picker_changed "keys-$n-tool" "$last"
    ;;
  "Tracing paper on or off"*)
    load_tracing
    before "$key"
    send "$key"
    await "$key to hide the tracing image (see $shots/keys-$n-hidden.png)" \
      settled "keys-$n-hidden" changed_from "keys-$n-hidden" "$last"
    send "$key"
    await "$key to show it again (see $shots/keys-$n-shown.png)" \
      settled "keys-$n-shown" same_as "keys-$n-shown" "$last"
    ;;
  "Zoom out"* | "Zoom in"*)
    before "$key"
    send "$key"
    await "$key to zoom, the bar's zoom value with it (see $shots/keys-$n-zoomed.png)" \
      settled "keys-$n-zoomed" bar_changed "keys-$n-zoomed" "$last"
    if [ "$key" = F7 ]; then other=F8; else other=F7; fi
    send "$other"
    await "$other to zoom back to the value before (see $shots/keys-$n-back.png)" \
      settled "keys-$n-back" bar_as_before "keys-$n-back" "$last"
    ;;
  "Fill the screen"*)
    send -
    await "- for a 1024 x 768 window" has_geometry "$wid" "128,128 1024x768"
    send "$key"
    await "$key to fill the screen" has_geometry "$wid" "0,0 1280x1024"
    ;;
  "Back to a 1024"*)
    send "$key"
    await "$key for a 1024 x 768 window" has_geometry "$wid" "128,128 1024x768"
    send +
    await "+ to fill the screen again" has_geometry "$wid" "0,0 1280x1024"
    ;;
  "Hide or show the panels"*)
    before "$key"
    send "$key"
    await "$key to hide the panels (see $shots/keys-$n-hidden.png)" \
      settled "keys-$n-hidden" changed_from "keys-$n-hidden" "$last"
    send "$key"
    await "$key to show them again (see $shots/keys-$n-shown.png)" \
      settled "keys-$n-shown" same_as "keys-$n-shown" "$last"
    ;;
  "This manual"*)
    count=$(lines "$work/xdg-open.log")
    send "$key"
    await "$key to open the manual" grown "$work/xdg-open.log" "$count"
    tail -1 "$work/xdg-open.log" | grep -q 'Resources/Manual/index.html' ||
      fail "$key opened $(tail -1 "$work/xdg-open.log"), not the manual"
    ;;
  "Closes a menu"*)
    before "$key"
    send "$key"
    await "$key to leave the window as it was (see $shots/keys-$n-after.png)" \
      settled "keys-$n-after" same_as "keys-$n-after" "$last"
    kill -0 "$pid" || fail "the program ended on $key"
    ;;
  *) fail "the key table's row \"$key|$what\" names nothing this script checks" ;;
  esac
}

# The prompt's Save face (ochre) at (724, 540) to (836, 572).
prompt_shown() { is_ochre "$1" 740 556; }
check_quit() {
  local key=$1
  before "$key"
  send "$key"
  await "$key to raise the save prompt (see $shots/keys-$n-prompt.png)" \
    settled "keys-$n-prompt" prompt_shown "keys-$n-prompt"
  if [ "$key" = Ctrl+Q ]; then
    focus && xdotool key n
    ended "$pid" "n to end the program"
    pids=() pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
  else
    send Escape
    await "Escape to cancel the prompt (see $shots/keys-$n-cancelled.png)" \
      settled "keys-$n-cancelled" same_as "keys-$n-cancelled" "$last"
  fi
}

quits=()
while IFS='|' read -r -u 3 key what; do
  case "$what" in
  Quit*) quits+=("$key") ;;
  *) check_key "$key" "$what" ;;
  esac
done 3<<<"$rows"
# The quit keys last, Ctrl+Q at the very end: it ends the program.
[ "${#quits[@]}" -gt 0 ] || fail "no quit keys in the key table"
for key in "${quits[@]}"; do
  [ "$key" = Ctrl+Q ] || check_quit "$key"
done
printf '%s\n' "${quits[@]}" | grep -qx 'Ctrl+Q' || fail "Ctrl+Q is not in the key table"
check_quit Ctrl+Q
[ ! -s "$work/lp.log" ] || fail "lp ran though every print was answered no"
echo "manual keys: $(echo "$rows" | wc -l) keys passed"
