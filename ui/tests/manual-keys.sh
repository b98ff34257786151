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
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
x11_script 'keys-*.png' "$@"
unset LPDEST PRINTER
no_first_run

# The stand-ins, first on the program's PATH: zenity's file dialog answers
# what the script gives it (none cancels) and every other question is
# answered no; lpstat names a printer; lp and xdg-open only log.
answering_zenity no
logging_printer
logging_xdg_open

# The table: "key|what it does" a row, in the manual's order.
manual="$(dirname "$program")/Resources/Manual/index.html"
[ -f "$manual" ] || fail "no manual at $manual"
rows=$(sed -n '/<table id="keys">/,/<\/table>/s|^<tr><td><kbd>\([^<]*\)</kbd></td><td>\([^<]*\).*$|\1\|\2|p' "$manual")
[ -n "$rows" ] || fail "no rows in the key table of $manual"

x11_program_start
await "the canvas on the dark backdrop (see $shots/keys-start.png)" \
  settled keys-start canvas_shown keys-start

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
  drag 300 300 420 380 2
  await "the stroke on the canvas (see $shots/$1.png)" settled "$1" changed_from "$1" "$last"
}

# A tracing image, for the tracing keys, loaded when the first of them
# comes (a loaded one marks the painting modified, and new and open would
# then ask to save first): the picker at the bottom comes up under the
# pointer, a click on its preview asks for a picture, left half black and
# right half white.
traced=
load_tracing() {
  local count
  [ -z "$traced" ] || return 0
  traced=1
  convert -size 200x300 xc:black -size 200x300 xc:white +append "$work/halves.png" ||
    fail "cannot make the tracing picture"
  answer "$work/halves.png"
  move 640 1008
  await "the tracing picker up under the pointer (see $shots/keys-picker-up.png)" \
    settled_here keys-picker-up is_light keys-picker-up 598 916
  count=$(zenity_asked file-selection)
  click 640 958
  await "a click on the preview to ask for a picture, and the dialog to end" \
    dialog_over file-selection "$count"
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
    count=$(zenity_asked file-selection)
    send "$key"
    await "$key to ask the file dialog, and it to end" dialog_over file-selection "$count"
    ;;
  "Print"*)
    before "$key"
    count=$(zenity_asked question)
    send "$key"
    await "$key to ask whether to print, and the question to end" dialog_over question "$count"
    tail -n 1 "$work/zenity.log" | grep -q 'Print.*Studio' ||
      fail "$key asked no question about printing on Studio: $(tail -n 1 "$work/zenity.log")"
    ;;
  "Page set-up"*)
    before "$key"
    count=$(zenity_asked forms)
    send "$key"
    await "$key to ask for the paper, and the form to end" dialog_over forms "$count"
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

# A quit key other than Ctrl+Q raises the save prompt, and Escape cancels
# it; Ctrl+Q comes last (quit_without_saving).
check_quit() {
  local key=$1
  before "$key"
  send "$key"
  await "$key to raise the save prompt (see $shots/keys-$n-prompt.png)" \
    settled "keys-$n-prompt" prompt_shown "keys-$n-prompt"
  send Escape
  await "Escape to cancel the prompt (see $shots/keys-$n-cancelled.png)" \
    settled "keys-$n-cancelled" same_as "keys-$n-cancelled" "$last"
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
before Ctrl+Q
quit_without_saving "keys-$n-prompt"
[ ! -e "$work/lp.args" ] || fail "lp ran though every print was answered no"
echo "manual keys: $(echo "$rows" | wc -l) keys passed"
