#!/usr/bin/env bash
# Quitting in the real program on a virtual X display (1280 x 1024), with an
# empty preferences file (no welcome box). It works as a painter does:
# - a stroke marks the painting; n asks whether to save it first, and Don't
#   Save (n) brings the new-painting panel;
# - over that panel Ctrl+Q, Alt+F4 and SIGTERM (the desktop's quit) each
#   raise the save prompt in front of it, the program still running, and
#   Escape cancels the quit with the panel still up: the painting is not
#   yet replaced, so it is not lost;
# - Escape on the panel brings back the painting as it was;
# - with the File menu open, Ctrl+Q closes the menu and raises the prompt:
#   nothing of the menu stays drawn behind it;
# - Don't Save then ends the program with status 0.
# The shots (quit-*) are kept in <shots folder>.
#
# Run through testsupport/x11-run.sh (CTest's daublin_quit_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/quit-smoke.sh build/release/bin/daublin /tmp/shots
# Usage: quit-smoke.sh <path of the daublin program> <shots folder>
set -u
[ -n "${DAUBLIN_SMOKE_TRACE:-}" ] && set -x

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"

[ $# -eq 2 ] || fail "usage: quit-smoke.sh <path of the daublin program> <shots folder>"
x11_program_setup "$1" "$2" 'quit-*.png'
no_first_run

source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-shots.sh"

x11_program_start

canvas_shown() {
  is_light "$1" 64 51 && is_light "$1" 1215 972 && is_dark "$1" 63 51 && is_dark "$1" 1216 972
}
start_shown() { canvas_shown "$1" && oil_lit "$1"; }
await "the canvas on the dark backdrop, oil paint lit (see $shots/quit-start.png)" \
  settled quit-start start_shown quit-start

# An oil stroke across the middle of the canvas, below where the boxes
# stand, marks the painting.
timeout 60 xdotool mousemove --sync 400 800 mousedown 1 mousemove --sync 500 805 \
  mousemove --sync 700 810 mousemove --sync 900 820 mouseup 1 || fail "waited 60 s to paint"
painted() { [ "$(differing "$1" quit-start 600x60+350+780)" != 0 ]; }
await "the stroke on the canvas (see $shots/quit-painted.png)" settled quit-painted painted quit-painted

# The save prompt, a dark glass box of 440 x 168 centred on the screen
# (420..859, 428..595): its middle dark over the light canvas, the Save
# face (724..835, 540..571) ochre.
prompt_shown() {
  local r g b
  is_dark "$1" 640 515 || return 1
  read -r r g b < <(pixel "$1" 740 548)
  [ "$r" -gt 200 ] && [ "$g" -gt 130 ] && [ "$g" -lt 180 ] && [ "$b" -lt 100 ]
}
# The new-painting panel, centred over the blurred window, without the
# prompt: its Create face (772..883, 664..695) ochre.
panel_shown() { ! prompt_shown "$1" && is_ochre "$1" 800 672; }
# The stroke still under the panel's blur, below the panel, as the panel
# first showed it.
stroke_kept() { [ "$(differing "$1" quit-panel 600x60+350+780)" = 0 ]; }

xdotool key n
await "n to ask about the painting first (see $shots/quit-new-asks.png)" \
  settled quit-new-asks prompt_shown quit-new-asks
xdotool key n
await "Don't Save to bring the new-painting panel (see $shots/quit-panel.png)" \
  settled quit-panel panel_shown quit-panel

# Each way of quitting asks, over the panel; Escape cancels the quit and
# the panel is there as before.
quit_by() {
  case $1 in
  ctrl+q | alt+F4) xdotool key "$1" ;;
  SIGTERM) kill -TERM "$pid" ;;
  esac
}
# A program that quits without asking has nothing more to wait for.
asked_or_gone() { gone "$pid" || settled "$1" prompt_shown "$1"; }
for way in ctrl+q alt+F4 SIGTERM; do
  name=quit-over-panel-${way//+/-}
  quit_by "$way"
  await "$way over the new-painting panel to raise the save prompt (see $shots/$name.png)" \
    asked_or_gone "$name"
  gone "$pid" && fail "$way over the new-painting panel ended the program without asking"
  stroke_kept "$name" || fail "$way over the new-painting panel: the stroke is gone (see $shots/$name.png)"
  xdotool key Escape
  await "Escape to cancel the quit and leave the panel up (see $shots/$name-cancelled.png)" \
    settled "$name-cancelled" panel_shown "$name-cancelled"
  stroke_kept "$name-cancelled" || fail "the stroke is gone (see $shots/$name-cancelled.png)"
done

# Escape on the panel (the first ends typing in the width field): the
# painting as it was.
xdotool key Escape Escape
await "Escape to close the panel over the painting (see $shots/quit-panel-closed.png)" \
  settled quit-panel-closed same_as quit-panel-closed quit-painted

# The File menu open, then Ctrl+Q: the prompt, and the menu gone from
# behind it.
bar=$((1280 - 540))
file_x=$((bar + 63)) file_left=$((bar + 42)) title_y=30
menu_open() {
  is_dark "$1" $((file_left + 5)) 55 &&
    [ "$(convert "$shots/$1.png" -crop "60x14+$((file_left + 10))+54" +repage -colorspace gray \
      -format '%[fx:maxima > 0.6]' info:)" = 1 ]
}
click "$file_x" "$title_y"
await "the File menu under its title (see $shots/quit-file-menu.png)" \
  settled_here quit-file-menu menu_open quit-file-menu
xdotool key ctrl+q
# Where the menu hung (from its left edge, 240 x 260 under the bar) shows
# the painting as it was, the pointer there aside.
menu_gone() { [ "$(differing "$1" quit-painted 240x260+$file_left+48)" = 0 ]; }
await "Ctrl+Q over the File menu to close it and raise the prompt (see $shots/quit-over-menu.png)" \
  settled quit-over-menu prompt_shown quit-over-menu
menu_gone quit-over-menu || fail "the File menu stays drawn behind the prompt (see $shots/quit-over-menu.png)"

# Don't Save (444..555): the program ends with status 0.
xdotool key n
ended "$pid" "Don't Save to end the program"
[ "$status" = 0 ] || fail "the program ended with status $status: $(cat "$work/stderr")"
pid=""
echo "quit smoke: passed"
