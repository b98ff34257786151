#!/usr/bin/env bash
# Opening and starting anew in the real program on a virtual X display
# (1280 x 1024), with the shared stand-in zenity first on PATH, whose file
# dialog answers from a list the script writes (a path, or an empty line to
# cancel) and logs its arguments: a stroke; Ctrl+S answered with a path in
# a folder that does not exist brings one alert naming the file and why,
# which Return dismisses, and nothing is made; a second Ctrl+S asks for a
# place again, and saves it as a.ptg; a second stroke; o raises the save
# prompt, n (don't save) opens a.ptg and the screen is the one after
# the save. n shows the new-painting panel over the blurred window; 640,
# Tab, 480, Return, Return make a 640 x 480 painting centred. A stroke; o,
# n, and a cancelled dialog leave the painting, still modified: Ctrl+Q
# raises the save prompt, Escape closes it. o, n, and a text file named
# b.ptg: one "Error." alert, which Return dismisses, the painting as it
# was. Ctrl+Q and n end the program with status 0. Then the program is
# started with a file, as the desktop's "open with" starts it: a.ptg opens,
# and a click on the cap slides the name bar out with its name; a PNG and
# a JPEG of 400 x 300 named a become the painting, named as a.ptg was; the
# first half of the PNG brings the import's alert naming it, then a new
# painting;
# b.ptg brings its alert over the window drawn whole. The shots are kept in
# <shots folder> (open-*.png); the preferences folder is a temporary one
# holding an empty preferences file, so no welcome box shows.
#
# It takes the whole display, so it runs only on a display of its own, the
# one testsupport/x11-run.sh starts (CTest's daublin_open_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/open-smoke.sh build/release/bin/daublin /tmp/shots
# Usage: open-smoke.sh <path of the daublin program> <shots folder>
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
x11_script 'open-*.png' "$@"
no_first_run
answering_zenity
x11_program_start

# The start-up painting: 1152 x 922 at (64, 51), light on the dark backdrop.
await "the start-up canvas (see $shots/open-start.png)" settled open-start canvas_shown open-start

# The window takes the keyboard back after each dialog; a key is sent to it.
key() { focus && xdotool key "$@"; }
# The file dialogs asked so far, and the last one's arguments.
dialogs() { zenity_asked file-selection; }
last_dialog() { grep -- '^--file-selection' "$work/zenity.log" | tail -n 1; }

# Each stroke in small steps.
drag 300 300 700 500 60
await "the first stroke (see $shots/open-painted.png)" \
  settled open-painted changed_from open-painted open-start

# Ctrl+S, answered with a path in a folder that does not exist: one alert
# that names the file and says why, and nothing made.
answer "$work/missing/x.ptg"
key ctrl+s
await "the alert for the save into a missing folder" any_alert
await "the alert for the save drawn (see $shots/open-save-alert.png)" \
  settled open-save-alert alert_drawn open-save-alert
[ "$(grep -c '^Error\.' "$work/stderr")" = 1 ] || fail "not one alert for the save: $(cat "$work/stderr")"
grep -qF "The painting could not be saved: the folder it was to go in does not exist." "$work/stderr" ||
  fail "the alert did not say the folder does not exist: $(cat "$work/stderr")"
grep -qxF "$work/missing/x.ptg" "$work/stderr" || fail "the alert did not name x.ptg"
await "Return to dismiss the alert for the save" return_on_alert
any_alert && fail "a second alert came for the save (see $shots/open-save-alert.png)"
[ ! -e "$work/missing" ] || fail "the missing folder was made"

# A second Ctrl+S asks for a place again, rather than failing on the same
# path: answered a.ptg, it saves there.
answer "$work/a.ptg"
key ctrl+s
await "Ctrl+S to show the save dialog again, and it to end" dialog_over file-selection 1
await "Ctrl+S to save the painting as a.ptg" test -s "$work/a.ptg"
[ "$(grep -c '^Error\.' "$work/stderr")" = 1 ] || fail "the second save brought an alert: $(cat "$work/stderr")"
await "the screen after the save (see $shots/open-saved.png)" settled open-saved true

# A second stroke; o raises the save prompt: a dark glass box centred
# (420..859, 428..595) with the ochre Save face at (740, 548).
drag 300 700 900 350 60
await "the second stroke (see $shots/open-painted-again.png)" \
  settled open-painted-again changed_from open-painted-again open-saved
key o
await "o to raise the save prompt (see $shots/open-prompt.png)" settled open-prompt prompt_shown open-prompt
[ "$(dialogs)" = 2 ] || fail "a dialog came with the prompt: $(cat "$work/zenity.log")"

# Don't save: the stand-in answers a.ptg, and the screen is the one after
# the save.
answer "$work/a.ptg"
key n
await "n to open a.ptg, the screen after the save (see $shots/open-opened.png)" \
  settled open-opened same_as open-opened open-saved
[ "$(dialogs)" = 3 ] || fail "no open dialog after the prompt"
grep -q -- '--title=Open' <(last_dialog) || fail "the dialog was no open dialog: $(last_dialog)"
grep -qF -- 'Daublin Painting | *.[pP][tT][gG]' <(last_dialog) ||
  fail "the open dialog does not offer the project type: $(last_dialog)"

# n shows the new-painting panel over the blurred window: the stroke's
# picture blurred, the panel's dark glass at (420, 690).
key n
panel_shown() { changed_from "$1" open-opened && is_dark "$1" 420 690; }
await "n to show the new-painting panel (see $shots/open-new-panel.png)" \
  settled open-new-panel panel_shown open-new-panel
# 640, Tab, 480, Return, Return: a 640 x 480 painting centred, at (320, 272)
# to (959, 751).
key BackSpace BackSpace BackSpace BackSpace
xdotool type 640
key Tab BackSpace BackSpace BackSpace BackSpace
xdotool type 480
key Return
key Return
small_shown() { canvas_shown "$1" 320 272 959 751 && is_light "$1" 959 272 && is_light "$1" 320 751; }
await "a 640 x 480 painting centred (see $shots/open-new-640.png)" \
  settled open-new-640 small_shown open-new-640

# A stroke; o, n, and the dialog cancelled: the painting stays, modified.
drag 400 400 850 600 60
await "a stroke on the new painting (see $shots/open-small-painted.png)" \
  settled open-small-painted changed_from open-small-painted open-new-640
key o
await "o to raise the save prompt again" settled open-prompt-2 prompt_shown open-prompt-2
answer ""
key n
await "the cancelled dialog" dialog_over file-selection 3
await "the painting after the cancelled dialog (see $shots/open-cancelled.png)" \
  settled open-cancelled same_as open-cancelled open-small-painted
key ctrl+q
await "Ctrl+Q to raise the save prompt on the still modified painting (see $shots/open-quit-prompt.png)" \
  settled open-quit-prompt prompt_shown open-quit-prompt
kill -0 "$pid" 2>/dev/null || fail "Ctrl+Q ended the program without asking"
key Escape
await "Escape to close the prompt (see $shots/open-quit-escaped.png)" \
  settled open-quit-escaped same_as open-quit-escaped open-small-painted

# o, n, and a text file named b.ptg: one alert, which Return dismisses.
echo "these are words, not a painting" >"$work/b.ptg"
key o
await "o to raise the save prompt a third time" settled open-prompt-3 prompt_shown open-prompt-3
answer "$work/b.ptg"
key n
await "the alert for b.ptg" any_alert
await "the alert for b.ptg drawn (see $shots/open-alert.png)" settled open-alert alert_drawn open-alert
await "Return to dismiss the alert (see $shots/open-alert.png)" return_on_alert
any_alert && fail "a second alert came (see $shots/open-alert.png)"
[ "$(grep -c "This file is not a Daublin painting" "$work/stderr")" = 1 ] ||
  fail "not one alert for b.ptg: $(cat "$work/stderr")"
grep -qF "$work/b.ptg" "$work/stderr" || fail "the alert did not name b.ptg"
await "the painting as it was after the alert (see $shots/open-after-alert.png)" \
  settled open-after-alert same_as open-after-alert open-small-painted

key ctrl+q
await "Ctrl+Q to raise the save prompt at the end" settled open-end-prompt prompt_shown open-end-prompt
key n
ended "$pid" "Ctrl+Q and n to end the program"
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# Ctrl+Q on the unmodified painting ends the program at once, status 0.
quit_unmodified() {
  key ctrl+q
  ended "$pid" "Ctrl+Q to end the program started with $1"
  pid=""
  [ "$status" -eq 0 ] || fail "the program started with $1 ended with status $status"
}
# Whether the pixel at ($2, $3) of shot $1 is the picture's red, or blue.
is_red() {
  local r g b
  read -r r g b < <(pixel "$@")
  [ "$r" -gt 140 ] && [ "$b" -lt 90 ]
}
is_blue() {
  local r g b
  read -r r g b < <(pixel "$@")
  [ "$b" -gt 140 ] && [ "$r" -lt 90 ]
}
# The name bar's rows at the window's top left.
bar_rows=600x36+0+12
same_name_as() { [ "$(differing "$1" "$2" "$bar_rows")" = 0 ]; }
# Light text pixels (grey above 70 %) in the bar's rows.
text_out() {
  [ "$(convert "$shots/$1.png" -crop "$bar_rows" +repage -colorspace gray -threshold 70% \
    -format '%[fx:round(mean*w*h)]' info:)" -gt 50 ]
}

# a.ptg, saved above, opens at start; a click on the name bar's cap slides
# the bar out with "a.ptg" (open-start-ptg), and the quit keeps it out for
# the runs below.
# The program started with a file, as the desktop's "open with" starts it.
x11_program_start -- "$work/a.ptg"
await "a.ptg opened at start (see $shots/open-start-ptg-in.png)" \
  settled open-start-ptg-in canvas_shown open-start-ptg-in
click 16 30
await "a click on the cap to slide the name bar out (see $shots/open-start-ptg.png)" \
  settled open-start-ptg text_out open-start-ptg
quit_unmodified a.ptg

# A picture of 400 x 300, red on the left, blue on the right, named a.png:
# it becomes a painting of its size centred, (440, 362) to (839, 661),
# named "a.ptg" in the name bar as a.ptg was; then a JPEG of it, a.jpg, the
# same.
convert -size 200x300 xc:'#c02010' -size 200x300 xc:'#1030c0' +append "$work/a.png" ||
  fail "convert could not make a.png"
convert "$work/a.png" -quality 95 "$work/a.jpg" || fail "convert could not make a.jpg"
picture_shown() {
  is_red "$1" 442 512 && is_blue "$1" 837 512 && is_red "$1" 442 363 && is_blue "$1" 837 660 &&
    is_dark "$1" 439 512 && is_dark "$1" 840 512 && is_dark "$1" 640 361 && is_dark "$1" 640 662 &&
    same_name_as "$1" open-start-ptg
}
for picture in a.png a.jpg; do
  x11_program_start -- "$work/$picture"
  await "$picture as the painting, its name in the bar (see $shots/open-start-${picture/./-}.png)" \
    settled "open-start-${picture/./-}" picture_shown "open-start-${picture/./-}"
  any_alert && fail "an alert came with $picture"
  [ -s "$work/stderr" ] && fail "$picture said something on stderr"
  quit_unmodified "$picture"
done

# The first half of a.png: the import's alert names it, and a new painting
# (as at the first start) stands behind it once Return dismisses it.
head -c "$(($(stat -c %s "$work/a.png") / 2))" "$work/a.png" >"$work/cut.png"
x11_program_start -- "$work/cut.png"
await "the alert for cut.png" any_alert
await "the alert for cut.png drawn (see $shots/open-cut-alert.png)" \
  settled open-cut-alert alert_drawn open-cut-alert
grep -qF "The picture could not be read." "$work/stderr" || fail "no import alert for cut.png"
grep -qxF "$work/cut.png" "$work/stderr" || fail "the alert did not name cut.png"
await "Return to dismiss the alert for cut.png" return_on_alert
await "a new painting after cut.png (see $shots/open-cut-after.png)" \
  settled open-cut-after canvas_shown open-cut-after
any_alert && fail "a second alert came for cut.png"
quit_unmodified cut.png

# The damaged b.ptg: when its alert comes the window behind it is drawn
# whole, the canvas, the panels and the whole name "Untitled.ptg": outside
# the alert's rectangle the screen is the one after the alert.
x11_program_start -- "$work/b.ptg"
await "the alert for b.ptg at start" any_alert
await "the alert for b.ptg at start drawn (see $shots/open-damaged-alert.png)" \
  settled open-damaged-alert alert_drawn open-damaged-alert
eval "$(xdotool getwindowgeometry --shell "$alert")"
# Besides the alert, the chosen tool's button in the brush picker: its glow
# rises over the heartbeats, which stand still while an alert is up.
covered="rectangle $X,$Y $((X + WIDTH - 1)),$((Y + HEIGHT - 1)) rectangle 28,332 60,364"
grep -qxF "$work/b.ptg" "$work/stderr" || fail "the alert did not name b.ptg"
await "Return to dismiss the alert for b.ptg" return_on_alert
await "the new painting after b.ptg (see $shots/open-damaged-after.png)" \
  settled open-damaged-after canvas_shown open-damaged-after
for shot in open-damaged-alert open-damaged-after; do
  convert "$shots/$shot.png" -fill black -draw "$covered" "$shots/$shot-masked.png" ||
    fail "convert could not mask $shot"
done
same_as open-damaged-alert-masked open-damaged-after-masked ||
  fail "the window behind the alert for b.ptg was not drawn whole: $(differing open-damaged-alert-masked open-damaged-after-masked) pixels differ (see $shots/open-damaged-alert.png)"
quit_unmodified b.ptg
echo "open smoke: passed"
