#!/usr/bin/env bash
# Presses on the panels in the real program on a virtual X display
# (1280 x 1024), with an empty preferences file (no welcome box), as a
# painter meets them:
# - the canvas of the new painting is shot with every panel hidden
#   (Return), then the panels are shown again;
# - with oil paint the brush picker's style button is hidden: a click on
#   its place leaves the preview as it was, pixel for pixel;
# - a grid of clicks, every 8 pixels, over the rectangle of each panel
#   that lies over the canvas (the brush picker, the colour picker and the
#   clean-brush panel), leaving out the few buttons that fold a panel away,
#   open the pressure pop-up, start the dropper or switch auto-clean (each
#   would take its panel's glass from over the canvas for the clicks after
#   it): with the panels hidden again, the canvas is the one before, pixel
#   for pixel;
# - the oil brush chosen again, a press-drag on the canvas
#   beside each of those panels paints there.
# Before the grid, the brush size's step buttons: ten taps on + made while
# the program is stopped, so that each press comes with its release at
# one instant (as a touchpad's tap does, or any click on a busy program),
# take the size from 30 % to 40 %: the read-out shows what a run started
# with the size at 40 % shows; ten such taps on - bring back the 30 % shown
# at the start.
# After the drags, input made while the program is stopped, each press
# judged by its own records: a tap on undo then a click on the ground
# below the canvas takes the last drag back; a right-button drag that
# arrives whole moves the painting by the drag, the panels still shown; a
# tap on one zoom step in then a click on the ground shows 200 %, as F8
# does.
# The shots (panels-*) are kept in <shots folder>.
#
# Run through testsupport/x11-run.sh (CTest's daublin_panels_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/panels-smoke.sh build/release/bin/daublin /tmp/shots
# Usage: panels-smoke.sh <path of the daublin program> <shots folder>
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
x11_script 'panels-*.png' "$@"
no_first_run

# The brush picker's size read-out, between its - and + buttons.
readout_region=72x24+52+608
# A first run whose preferences give oil paint (the tool a run starts
# with) the size 40 % (the record 0xFF003014 of 4 bytes, 0.4 as a
# little-endian float): its read-out, shown once the panels are, is the
# one ten taps on + from 30 % must show.
printf '\x14\x30\x00\xff\x04\x00\x00\x00\x00\x00\x00\x00\xcd\xcc\xcc\x3e' \
  >"$XDG_CONFIG_HOME/daublin/Daublin.prs" || fail "cannot write the preferences file"
x11_program_start
# The brush picker's dark glass over the canvas's left edge, oil paint lit.
picker_shown() { is_dark "$1" 140 330 && oil_lit "$1"; }
await "the brush picker with the size at 40 % (see $shots/panels-size-40.png)" \
  settled panels-size-40 picker_shown panels-size-40
xdotool key ctrl+q
ended "$pid" "Ctrl+Q to end the run with the size at 40 %"
pid=""
[ "$status" -eq 0 ] || fail "the run with the size at 40 % ended with status $status"
no_first_run
x11_program_start

# The canvas of the new painting: x 64 to 1215, y 51 to 972.
canvas_region=1152x922+64+51
# The panels (resources/brush-picker.yaml, colour-picker.yaml,
# clean-brush.yaml) as "x0 y0 x1 y1", edges included: the brush picker at
# the left edge, centred; the colour picker at the top right; the
# clean-brush panel at the bottom right.
picker="12 316 164 708"
colours="980 60 1268 312"
clean="1090 930 1210 1014"
# Shown, the brush picker's dark glass lies over the canvas's left edge.
panels_shown() { canvas_shown "$1" && is_dark "$1" 140 330 && is_dark "$1" 1262 200; }
# Hidden, the canvas shows there and the hint below it.
panels_hidden() {
  canvas_shown "$1" && ! is_dark "$1" 140 330 && ! is_dark "$1" 1200 70 &&
    [ "$(convert "$shots/$1.png" -crop 400x24+440+972 +repage -colorspace gray \
      -format '%[fx:maxima > 0.4]' info:)" = 1 ]
}
# The start shot is the reference for the panels shown again: taken once
# the oil paint button's glow has risen.
start_shown() { panels_shown "$1" && oil_lit "$1"; }
await "the canvas with the panels over it, oil paint lit (see $shots/panels-start.png)" \
  settled panels-start start_shown panels-start

xdotool key Return
await "Return to hide the panels (see $shots/panels-before.png)" \
  settled panels-before panels_hidden panels-before
xdotool key Return
await "Return to show the panels again (see $shots/panels-shown.png)" \
  settled panels-shown same_as panels-shown panels-start

# The style button stands beside the eraser's, at (68, 416) to (108, 456),
# shown only for the pencils and the palette knife; the preview lies at
# (36, 464), 104 x 136. A click on the hidden button's place, the pointer
# left there: the window settles with the preview as it was shown. (A
# stale preview shows until something else is drawn, so nothing is.) Then
# the pointer on to the pencils' button, (68, 328) to (108, 368): once its
# glow rises, the click before it has surely been taken, and the preview
# is still the one shown before it.
preview_region=104x136+36+464
preview_kept() {
  local changed
  changed=$(differing "$1" panels-shown "$preview_region")
  await_said="$changed pixels of the preview changed"
  [ "$changed" = 0 ]
}
click_at 88 436
await "a click on the hidden style button to leave the preview (see $shots/panels-style-click.png)" \
  settled_here panels-style-click preview_kept panels-style-click
move 88 348
pencils_glow() { [ "$(differing "$1" panels-shown 40x40+68+328)" != 0 ]; }
await "the pointer on the pencils' button after the click on the hidden style button (see $shots/panels-style.png)" \
  settled_here panels-style pencils_glow panels-style
preview_kept panels-style ||
  fail "a click on the hidden style button changed the preview: $await_said (see $shots/panels-style.png and $shots/panels-shown.png)"

# Ten taps on + (its middle at (138, 620)), then ten on - (at (38, 620)),
# each ten made while the program is stopped: every press waits with its
# release when the program looks, and each steps the size once.
# readout_as <shot> <reference> [<region>]: the read-out ($readout_region
# when no region is given) as in the reference.
readout_as() {
  local changed
  changed=$(differing "$1" "$2" "${3:-$readout_region}")
  await_said="$changed pixels of the read-out differ from $2's"
  [ "$changed" = 0 ]
}
[ "$(differing panels-shown panels-size-40 "$readout_region")" != 0 ] ||
  fail "the read-out shows the same at 30 % and at 40 % (see $shots/panels-shown.png and $shots/panels-size-40.png)"
taps() {
  move "$1" "$2"
  stopped_xdo "to tap ten times at ($1, $2)" click --repeat 10 --delay 0 1
}
taps 138 620
await "ten taps on + to show 40 % (see $shots/panels-taps-larger.png and $shots/panels-size-40.png)" \
  settled panels-taps-larger readout_as panels-taps-larger panels-size-40
taps 38 620
await "ten taps on - to show 30 % again (see $shots/panels-taps-smaller.png and $shots/panels-shown.png)" \
  settled panels-taps-smaller readout_as panels-taps-smaller panels-shown

# The buttons left out of the grid, "x0 y0 x1 y1" with a margin: the brush
# picker's pressure button and its hide button, the colour picker's hide
# button, its dropper and its auto-clean button.
skipped=("54 646 154 678" "132 676 168 712" "1006 86 1042 122" "1218 118 1258 158"
  "1190 262 1230 302")
left_out() {
  local x=$1 y=$2 box x0 y0 x1 y1
  for box in "${skipped[@]}"; do
    read -r x0 y0 x1 y1 <<<"$box"
    ((x >= x0 && x <= x1 && y >= y0 && y <= y1)) && return 0
  done
  return 1
}
# Clicks every 8 pixels over the rectangle "x0 y0 x1 y1", in one xdotool
# command; each click comes where its move put the pointer.
click_grid() {
  local x0 y0 x1 y1 x y steps=()
  read -r x0 y0 x1 y1 <<<"$1"
  for ((y = y0; y <= y1; y += 8)); do
    for ((x = x0; x <= x1; x += 8)); do
      left_out "$x" "$y" || steps+=(mousemove "$x" "$y" click 1)
    done
  done
  timeout 600 xdotool "${steps[@]}" || fail "waited 600 s to click the grid over $1"
}
click_grid "$picker"
click_grid "$colours"
click_grid "$clean"

# Return comes after every click: with the panels hidden, the canvas is
# the one before the clicks.
xdotool key Return
unchanged_canvas() {
  panels_hidden "$1" || return 1
  local changed
  changed=$(differing "$1" panels-before "$canvas_region")
  await_said="$changed pixels of the canvas changed"
  [ "$changed" = 0 ] || fail "the clicks on the panels changed $changed pixels of the canvas (see $shots/$1.png and $shots/panels-before.png)"
}
await "Return to hide the panels after the clicks (see $shots/panels-clicked.png)" \
  settled panels-clicked unchanged_canvas panels-clicked
xdotool key Return
await "Return to show the panels after the clicks (see $shots/panels-back.png)" \
  settled panels-back panels_shown panels-back

# The oil brush (the tool grid's first button) with the colour the clicks
# left, then a press-drag on the canvas beside each panel: right of the
# brush picker, left of the colour picker, left of the clean-brush panel.
# The program takes the input in order, so each drag paints with the brush
# the click chose; the button and the canvas judge a release where it
# happened. A drag's press and release lie in the square it is checked in,
# so each changes that square however its moves are taken.
click 44 348
drag 180 420 230 460
drag 950 120 900 160
drag 1070 950 1020 940
xdotool key Return
# Each drag's square beside its panel changed.
drag_squares=(80x80+170+400 80x80+890+100 80x60+1005+912)
painted_beside() {
  panels_hidden "$1" || return 1
  local box changed
  for box in "${drag_squares[@]}"; do
    changed=$(differing "$1" panels-before "$box")
    await_said="$changed pixels changed in $box"
    [ "$changed" != 0 ] || return 1
  done
}
await "the drags beside the panels to paint (see $shots/panels-painted.png)" \
  settled panels-painted painted_beside panels-painted

# The menu bar's buttons, 32 x 32, their middles on y 30: undo at x 1008,
# one zoom step in at x 1180; its zoom read-out, 64 x 24 between the zoom
# steps. The ground below the canvas, well away from every panel, takes no
# press.
undo_x=1008 zoom_in_x=1180 bar_button_y=30
zoom_region=64x24+1098+18
ground_x=300 ground_y=1000
# tap_then_ground <x> <y> <what>: made while the program is stopped, a tap
# at (x, y) then a click on the ground: the tap's release comes with its
# press, and the release the program reads last is the ground's.
tap_then_ground() {
  # shellcheck disable=SC2046 # pointer_to gives xdotool's words
  stopped_xdo "to tap $3 at ($1, $2), then click the ground at ($ground_x, $ground_y)" \
    $(pointer_to "$1" "$2") click 1 mousemove --sync "$ground_x" "$ground_y" click 1
}

# The menu bar shows with the panels: Return brings them back.
xdotool key Return
await "Return to show the panels with the drags (see $shots/panels-drags-shown.png)" \
  settled panels-drags-shown panels_shown panels-drags-shown

# Undo: the last drag (beside the clean-brush panel) taken back, its square
# as before the drags, the other two as painted.
tap_then_ground "$undo_x" "$bar_button_y" undo
undone() {
  panels_shown "$1" || return 1
  local box changed
  changed=$(differing "$1" panels-back "${drag_squares[2]}")
  await_said="$changed pixels of the last drag's square differ from before the drags"
  [ "$changed" = 0 ] || return 1
  for box in "${drag_squares[@]:0:2}"; do
    changed=$(differing "$1" panels-drags-shown "$box")
    await_said="$changed pixels of the drag's square $box changed"
    [ "$changed" = 0 ] || return 1
  done
}
await "a tap on undo, then a click on the ground, to take the last drag back (see $shots/panels-undone.png)" \
  settled panels-undone undone panels-undone

# A right-button drag from (600, 600) to (700, 660), all of it made while
# the program is stopped: the painting moves by (100, 60), the panels
# shown. The first drag's mark, right of the brush picker, shows that far
# on, pixel for pixel; the moved canvas lies under the colour picker's
# glass, and the brush picker's oil paint button is lit on the backdrop.
# shellcheck disable=SC2046 # pointer_to gives xdotool's words
stopped_xdo "to drag with the right button from (600, 600) to (700, 660)" \
  $(pointer_to 600 600) mousedown 3 mousemove --sync 650 630 mousemove --sync 700 660 mouseup 3
mark=${drag_squares[0]} moved_mark=80x80+270+460
panned_by_drag() {
  local changed
  await_said="the panels are not shown"
  is_dark "$1" 1262 200 && oil_lit "$1" || return 1
  changed=$(compare -metric AE \( "$shots/$1.png" -crop "$moved_mark" +repage \) \
    \( "$shots/panels-undone.png" -crop "$mark" +repage \) null: 2>&1)
  await_said="$changed pixels of $moved_mark differ from $mark before the drag"
  [ "$changed" = 0 ]
}
await "a right-button drag to move the painting by (100, 60), the panels shown (see $shots/panels-panned.png)" \
  settled panels-panned panned_by_drag panels-panned

# One zoom step in: F8 shows the read-out at 200 %, F7 brings back 100 %;
# then a tap on the step's button and a click on the ground show the
# read-out F8 showed. (The painting at 200 % covers the window, so the
# click after the tap dabs it where the ground was.)
xdotool key F8
zoomed_in() {
  local changed
  changed=$(differing "$1" panels-panned "$zoom_region")
  await_said="the read-out is as at 100 %"
  [ "$changed" != 0 ]
}
await "F8 to zoom in, the read-out at 200 % (see $shots/panels-zoom-200.png)" \
  settled panels-zoom-200 zoomed_in panels-zoom-200
xdotool key F7
await "F7 to zoom out, the read-out at 100 % again (see $shots/panels-zoom-100.png)" \
  settled panels-zoom-100 readout_as panels-zoom-100 panels-panned "$zoom_region"
tap_then_ground "$zoom_in_x" "$bar_button_y" "one zoom step in"
await "a tap on one zoom step in, then a click on the ground, to show 200 % (see $shots/panels-zoom-tapped.png and $shots/panels-zoom-200.png)" \
  settled panels-zoom-tapped readout_as panels-zoom-tapped panels-zoom-200 "$zoom_region"

# The quit key: the drags marked the painting, so the save prompt comes
# up; n quits with status 0.
quit_without_saving panels-prompt
echo "panels smoke: passed"
