#!/usr/bin/env bash
# Prints from the real program on a virtual X display (1280 x 1024), with
# stub zenity, lp and lpstat first on PATH: after a stroke, Shift+P asks for
# the page set-up (the stub answers "A3|Landscape") and p asks whether to
# print (the stub answers yes); lp gets a one-page PDF of 1191 x 842 points
# holding one image of the painting's size, titled with the project's name,
# for the destination lpstat names, and the private temporary folder is
# empty again. The page is drawn to <shots folder>/printed-page.png with
# pdftoppm, beside the screenshots.
#
# It takes the whole display, so it runs only on a display of its own, the
# one testsupport/x11-run.sh starts (CTest's daublin_print_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/print.sh build/release/bin/daublin /tmp/shots
# Usage: print.sh <path of the daublin program> <shots folder>
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
for tool in pdfinfo pdfimages pdftoppm; do
  command -v "$tool" >/dev/null || fail "$tool is missing: install poppler-utils"
done
x11_script 'print-*.png' "$@"
rm -f "$shots/printed-page.png"
unset LPDEST PRINTER
no_first_run

# The stand-ins: zenity answers what the script gives it, lpstat names
# Studio, lp keeps its arguments in $work/lp.args and the page as
# $work/printed.pdf. The program's temporary files go to a folder of the
# run's own.
answering_zenity no
logging_printer
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"

x11_program_start
await "the start-up canvas (see $shots/print-start.png)" settled print-start canvas_shown print-start

# A stroke, so that the page shows paint.
drag 300 300 900 600 100
painted() { ! same_as "$1" print-start; }
await "the stroke on the canvas (see $shots/print-painted.png)" settled print-painted painted print-painted

# Shift+P asks for the page set-up, answered A3 landscape; p then asks
# whether to print, answered yes. While a dialog program runs, the window
# takes no keys: p waits until the program has seen the set-up dialog end.
answer "A3|Landscape"
xdotool key shift+p
await "Shift+P to ask for the page set-up, and the form to end" dialog_over forms 0
focus
answer yes
xdotool key p
await "p to hand lp the page" test -s "$work/printed.pdf"
await "lp to end" no_dialog
[ "$(zenity_asked question)" = 1 ] || fail "p asked nothing before printing: $(cat "$work/zenity.log")"
grep -q "(A3, landscape)?" <(tail -n 1 "$work/zenity.log") ||
  fail "the question named another set-up: $(tail -n 1 "$work/zenity.log")"
shoot print-printed

lp_args=$(tr "\n" " " <"$work/lp.args")
[ "$(sed -n 1,2p "$work/lp.args" | tr '\n' ' ')" = "-d Studio " ] ||
  fail "lp was not given the destination lpstat named: $lp_args"
[ "$(sed -n 5p "$work/lp.args")" = "--" ] || fail "lp's arguments: $lp_args"
info=$(pdfinfo "$work/printed.pdf") || fail "pdfinfo could not read the page"
grep -q '^Pages: *1$' <<<"$info" || fail "not one page: $info"
grep -q '^Page size: *1191 x 842 pts' <<<"$info" || fail "not an A3 landscape page: $info"
title=$(sed -n 4p "$work/lp.args")
grep -q "^Title: *$title\$" <<<"$info" || fail "the document's title is not lp's \"$title\": $info"
images=$(pdfimages -list "$work/printed.pdf" | tail -n +3)
[ "$(wc -l <<<"$images")" = 1 ] || fail "not one image: $images"
read -r _ _ _ width height _ <<<"$images"
echo "print: lp got '$lp_args' and one ${width} x ${height} image on a 1191 x 842 page"
pdftoppm -r 36 -png -singlefile "$work/printed.pdf" "$shots/printed-page" ||
  fail "pdftoppm could not draw the page"
# The program takes its temporary file away once lp has ended.
tmp_empty() {
  await_said="it holds: $(ls -A "$work/tmp")"
  [ -z "$(ls -A "$work/tmp")" ]
}
await "the temporary folder empty again after the print" tmp_empty

# The painting's size is what the program says it made: the start-up
# painting fills 90 % of the screen at one screen pixel a canvas pixel.
[ "$width x $height" = "1152 x 922" ] || fail "the image is $width x $height, not the painting's 1152 x 922"
echo "print: passed"
