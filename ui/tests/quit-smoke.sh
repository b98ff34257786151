#!/usr/bin/env bash
# Quitting in the real program on a virtual X display (1280 x 1024), with an
# empty preferences file (no welcome box). It works as a painter does:
# - a stroke marks the painting;
# - F1 with no opener for the manual brings an alert; SIGTERM sent while it
#   stands waits for it: once the alert is answered the save prompt comes,
#   and Escape cancels the quit;
# - n asks whether to save the painting first, and Don't Save (n) brings
#   the new-painting panel, its width field's text selected: 1 and 2 typed
#   replace it, and Ctrl+A shows the 12 selected. Closed and brought anew,
#   the panel shows as it first did;
# - over that panel Ctrl+Q, Alt+F4, SIGTERM (the desktop's quit) and SIGHUP
#   (the terminal closed) each raise the save prompt in front of it, the
#   program still running, and Escape cancels the quit with the panel still
#   up: the painting is not yet replaced, so it is not lost. Inside its
#   rounded corners the prompt is the same, pixel for pixel, as over the
#   painting: none of the panel's words or edges show through its glass.
#   Cancelled, the panel is as it first showed, the keys back in the width
#   field with its text selected: 1, 2 and Ctrl+A then show 12 in it, as
#   typed before any quit;
# - Escape on the panel brings back the painting as it was;
# - over the about box Ctrl+Q raises the prompt, as readable as over the
#   painting; Escape cancels the quit and a second closes the box;
# - with the File menu open, Ctrl+Q closes the menu and raises the prompt:
#   nothing of the menu stays drawn behind it;
# - Don't Save then ends the program with status 0.
# The shots (quit-*) are kept in <shots folder>.
#
# Run through testsupport/x11-run.sh (CTest's daublin_quit_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/quit-smoke.sh build/release/bin/daublin /tmp/shots
# Usage: quit-smoke.sh <path of the daublin program> <shots folder>
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
x11_script 'quit-*.png' "$@"
no_first_run
# An opener of the manual that fails at once, as xdg-open does when nothing
# on the machine can open it.
logging_xdg_open
: >"$work/xdg-open.fails"

x11_program_start

start_shown() { canvas_shown "$1" && oil_lit "$1"; }
await "the canvas on the dark backdrop, oil paint lit (see $shots/quit-start.png)" \
  settled quit-start start_shown quit-start

# An oil stroke across the middle of the canvas, below where the boxes
# stand, marks the painting.
drag 400 800 900 820 3
painted() { [ "$(differing "$1" quit-start 600x60+350+780)" != 0 ]; }
await "the stroke on the canvas (see $shots/quit-painted.png)" settled quit-painted painted quit-painted

# Whether the prompt in shot $1, over a box, stands on the bare ground:
# inside its rounded corners (10 pixels in from each edge), and along its
# top edge between them, the same pixel for pixel as the prompt over the
# first box it stood over (shot quit-over-panel-ctrl-q), whatever the box,
# so none of a box's words show through it; and not as over the painting
# (shot quit-new-asks), so nothing of the painting the box hides shows
# either, the paper along its hairline among it.
prompt_on_ground() {
  local region n
  for region in 420x148+430+438 420x1+430+428; do
    n=$(differing "$1" quit-over-panel-ctrl-q "$region")
    await_said="$n pixels of the prompt ($region) differ from the prompt over the new-painting panel"
    [ "$n" = 0 ] || return 1
    n=$(differing "$1" quit-new-asks "$region")
    await_said="the prompt ($region) reads as over the painting the box hides"
    [ "$n" != 0 ] || return 1
  done
}

# F1 with no opener for the manual: an alert says so. SIGTERM sent while
# it stands asks nothing under it; once it is answered (Return, the
# alert's keyboard focus given first: without a window manager the focus
# follows the pointer), the prompt comes, and Escape cancels the quit.
xdotool key F1
await "an alert for the manual that could not be opened" any_alert
await "the alert drawn (see $shots/quit-alert.png)" settled quit-alert alert_drawn quit-alert
[ "$(wc -l <"$work/xdg-open.log")" = 1 ] && grep -q 'Resources/Manual/index.html' "$work/xdg-open.log" ||
  fail "xdg-open was not asked once for the manual: $(cat "$work/xdg-open.log")"
kill -TERM "$pid"
await "Return to answer the alert" return_on_alert
gone "$pid" && fail "SIGTERM under the alert ended the program without asking"
await "the prompt once the alert is answered (see $shots/quit-after-alert.png)" \
  settled quit-after-alert prompt_shown quit-after-alert
focus
xdotool key Escape
await "Escape to cancel the quit (see $shots/quit-after-alert-cancelled.png)" \
  settled quit-after-alert-cancelled same_as quit-after-alert-cancelled quit-painted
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

# Whether the panel's width field (480..559, 374..403) shows its text
# selected in shot $1: the light corner of the selection before the first
# figure.
width_field=80x30+480+374
width_selected() { is_light "$1" 496 382; }
width_selected quit-panel || fail "the width field's text is not selected (see $shots/quit-panel.png)"
# 1 and 2 replace the width field's selected text, and Ctrl+A selects what
# they left: a field that shows neither caret nor blink, and a reference
# for the typing after the quits.
typed_in_width() {
  panel_shown "$1" && width_selected "$1" && [ "$(differing "$1" quit-panel "$width_field")" != 0 ]
}
xdotool key 1 2 ctrl+a
await "1, 2 and Ctrl+A typed in the width field (see $shots/quit-panel-typed.png)" \
  settled quit-panel-typed typed_in_width quit-panel-typed
# Closed (the first Escape ends typing in the width field), then n and
# Don't Save: the panel anew, as it first showed. The program takes the
# keys in order, each acting on what the one before left.
xdotool key Escape Escape n n
await "Escape, Escape, n and n to bring the panel anew, as it first showed (see $shots/quit-panel-again.png)" \
  settled quit-panel-again same_as quit-panel-again quit-panel

# Each way of quitting asks, over the panel; Escape cancels the quit and
# the panel is there as it first showed: the keys are back in the width
# field, its text selected.
quit_by() {
  case $1 in
  ctrl+q | alt+F4) xdotool key "$1" ;;
  SIGTERM) kill -TERM "$pid" ;;
  SIGHUP) kill -HUP "$pid" ;;
  esac
}
# A program that quits without asking has nothing more to wait for.
asked_or_gone() { gone "$pid" || settled "$1" prompt_shown "$1"; }
for way in ctrl+q alt+F4 SIGTERM SIGHUP; do
  name=quit-over-panel-${way//+/-}
  quit_by "$way"
  await "$way over the new-painting panel to raise the save prompt (see $shots/$name.png)" \
    asked_or_gone "$name"
  gone "$pid" && fail "$way over the new-painting panel ended the program without asking"
  stroke_kept "$name" || fail "$way over the new-painting panel: the stroke is gone (see $shots/$name.png)"
  prompt_on_ground "$name" ||
    fail "$way over the new-painting panel: $await_said (see $shots/$name.png and $shots/quit-new-asks.png)"
  xdotool key Escape
  await "Escape to cancel the quit and leave the panel up, its width field's text selected (see $shots/$name-cancelled.png and $shots/quit-panel.png)" \
    settled "$name-cancelled" same_as "$name-cancelled" quit-panel
  stroke_kept "$name-cancelled" || fail "the stroke is gone (see $shots/$name-cancelled.png)"
done

# Typed after the quits cancelled, 1 and 2 replace the width field's text
# as they did before any quit: with Ctrl+A, the panel as in shot
# quit-panel-typed, 12 in the width field.
xdotool key 1 2 ctrl+a
await "1, 2 and Ctrl+A typed after the quits cancelled to show 12 in the width field (see $shots/quit-panel-retyped.png and $shots/quit-panel-typed.png)" \
  settled quit-panel-retyped same_as quit-panel-retyped quit-panel-typed

# Escape on the panel (the first ends typing in the width field): the
# painting as it was.
xdotool key Escape Escape
await "Escape to close the panel over the painting (see $shots/quit-panel-closed.png)" \
  settled quit-panel-closed same_as quit-panel-closed quit-painted

# The menu bar hangs at the window's right edge: its titles File and Help,
# the left edges of their menus, and their rows 26 pixels each from the
# bar's bottom (y 48).
bar=$((1280 - 540))
file_x=$((bar + 63)) file_left=$((bar + 42)) help_x=$((bar + 215)) help_left=$((bar + 191))
title_y=30

# Help > About: the about box, its dark glass over the middle of the
# blurred window, no prompt.
click "$help_x" "$title_y"
await "the Help menu under its title (see $shots/quit-help-menu.png)" \
  settled_here quit-help-menu menu_open quit-help-menu "$help_left"
click $((help_left + 30)) $((48 + 26 + 13))
about_shown() { is_dark "$1" 640 470 && ! prompt_shown "$1" && ! painted_as_before "$1"; }
painted_as_before() { [ "$(differing "$1" quit-painted 440x168+420+428)" = 0 ]; }
await "the about box (see $shots/quit-about.png)" settled quit-about about_shown quit-about
# Ctrl+Q over it: the prompt in front, none of the box's words showing
# through its glass.
xdotool key ctrl+q
await "Ctrl+Q over the about box to raise the prompt (see $shots/quit-over-about.png)" \
  settled quit-over-about prompt_shown quit-over-about
prompt_on_ground quit-over-about ||
  fail "the prompt over the about box: $await_said (see $shots/quit-over-about.png and $shots/quit-new-asks.png)"
xdotool key Escape
await "Escape to cancel the quit over the about box (see $shots/quit-about-again.png)" \
  settled quit-about-again same_as quit-about-again quit-about
xdotool key Escape
await "Escape to close the about box (see $shots/quit-about-closed.png)" \
  settled quit-about-closed same_as quit-about-closed quit-painted

# The File menu open, then Ctrl+Q: the prompt, and the menu gone from
# behind it.
click "$file_x" "$title_y"
await "the File menu under its title (see $shots/quit-file-menu.png)" \
  settled_here quit-file-menu menu_open quit-file-menu "$file_left"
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
