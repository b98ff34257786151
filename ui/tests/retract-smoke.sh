#!/usr/bin/env bash
# The panels' hide buttons in the real program on a virtual X display
# (1280 x 1024), with an empty preferences file (no welcome box). It works
# as a painter does, first on the white paper the painting starts on, then
# on a near-black one chosen through Tools ▸ Paper…:
# - a click on the brush picker's hide button folds the panel: its glass is
#   gone, and the button stays as a tab of dark glass that stands out from
#   the paper around it, its chevrons turned to point up;
# - a click on that tab brings the panel back, the chevrons pointing down;
# - the same for the colour picker's hide button: the body folds, the tab
#   stays and stands out, its caret turned down; a click brings it back;
# - on the dark paper the same four clicks, the tabs standing out again;
# - the quit key then raises the save prompt (the paper's colour marked
#   the painting), and n quits with status 0.
# The shots (retract-*) are kept in <shots folder>.
#
# Run through testsupport/x11-run.sh (CTest's daublin_retract_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/retract-smoke.sh build/release/bin/daublin /tmp/shots
# Usage: retract-smoke.sh <path of the daublin program> <shots folder>
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
x11_script 'retract-*.png' "$@"
no_first_run
x11_program_start

# The brush picker, 152 x 392, at the window's left edge and centred down
# it: its hide button, a 28 x 28 tab in its bottom-right corner, at x 136
# to 164, y 680 to 708. The colour picker, 288 wide, 12 pixels from the
# right edge and 60 down: x 980 to 1268; its hide tab 30 pixels in, x 1010
# to 1038, y 90 to 118. Both lie over the canvas (x 64 to 1215, y 51 to
# 972).
brush_tab=(136 680) colour_tab=(1010 90)
# Where the folded panels' glass was: the brush picker's preview, the
# colour picker's disc.
brush_glass=(100 450) colour_glass=(1100 200)

# The mean grey (0 to 1) of the w x h region at (x, y) of shot $1.
mean_grey() {
  convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace gray -format '%[fx:mean]' info:
}
# Whether the 28 x 28 tab at ($2, $3) of shot $1 stands out from the paper
# beside it, the square 12 pixels to its left: their mean greys at least
# a fifth of the scale apart (51 levels of 255).
stands_out() {
  local tab paper
  tab=$(mean_grey "$1" "$2" "$3" 28 28)
  paper=$(mean_grey "$1" $(($2 - 40)) "$3" 28 28)
  await_said="the tab's mean grey $tab, the paper's $paper"
  awk -v t="$tab" -v p="$paper" 'BEGIN { d = t - p; if (d < 0) d = -d; exit !(d >= 0.2) }'
}
# Whether the pixel ($2, $3) of shot $1 is the paper's: within 24 levels
# on each channel of the canvas's middle column on that row.
is_paper() {
  local here there
  here=$(pixel "$1" "$2" "$3")
  there=$(pixel "$1" 640 "$3")
  awk -v a="$here" -v b="$there" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < -24 || d > 24) exit 1 }
  }'
}

# The brush tab's chevrons: the ochre one lower, pointing down, while the
# panel shows (13, 19 into the tab), upper and pointing up once it is
# folded (13, 8). The colour tab's ochre caret points up while the body
# shows (12, 12), down once folded (12, 15).
brush_folds() { is_ochre "$1" $((brush_tab[0] + 13)) $((brush_tab[1] + 19)); }
brush_extends() { is_ochre "$1" $((brush_tab[0] + 13)) $((brush_tab[1] + 8)); }
colour_folds() { is_ochre "$1" $((colour_tab[0] + 12)) $((colour_tab[1] + 12)); }
colour_extends() { is_ochre "$1" $((colour_tab[0] + 12)) $((colour_tab[1] + 15)); }

# Both panels shown, their tabs pointing the way they fold.
both_shown() {
  ! is_light "$1" "${brush_glass[@]}" && ! is_light "$1" "${colour_glass[@]}" &&
    brush_folds "$1" && colour_folds "$1"
}
# The brush picker folded to its tab: its glass gone, the tab standing
# out from the paper and pointing up.
brush_folded() {
  is_paper "$1" "${brush_glass[@]}" && stands_out "$1" "${brush_tab[@]}" && brush_extends "$1"
}
colour_folded() {
  is_paper "$1" "${colour_glass[@]}" && stands_out "$1" "${colour_tab[@]}" &&
    colour_extends "$1"
}

# Folds and brings back both panels on the paper of shot $1 (its name
# starts the names of the shots here).
fold_and_back() {
  local paper=$1
  click $((brush_tab[0] + 14)) $((brush_tab[1] + 14))
  await "the brush picker folded to its tab (see $shots/$paper-brush-folded.png)" \
    settled_here "$paper-brush-folded" brush_folded "$paper-brush-folded"
  click $((brush_tab[0] + 14)) $((brush_tab[1] + 14))
  await "a click on the tab to bring the brush picker back (see $shots/$paper-brush-back.png)" \
    settled "$paper-brush-back" same_as "$paper-brush-back" "$paper"
  click $((colour_tab[0] + 14)) $((colour_tab[1] + 14))
  await "the colour picker folded to its tab (see $shots/$paper-colour-folded.png)" \
    settled_here "$paper-colour-folded" colour_folded "$paper-colour-folded"
  click $((colour_tab[0] + 14)) $((colour_tab[1] + 14))
  await "a click on the tab to bring the colour picker back (see $shots/$paper-colour-back.png)" \
    settled "$paper-colour-back" same_as "$paper-colour-back" "$paper"
}

# White paper: the painting as it starts.
white_paper() { both_shown "$1" && is_light "$1" 640 512 && oil_lit "$1"; }
await "the window with both panels on white paper (see $shots/retract-white.png)" \
  settled retract-white white_paper retract-white
fold_and_back retract-white

# A near-black paper: Tools ▸ Paper…, a press on the colour swatch, a drag
# to the bottom of the chooser's spectrum (black there), OK. The menu bar
# hangs at the window's right edge; the Tools title, and its Paper… row
# below the separator (rows 26 pixels from y 48, the separator 9). The
# paper chooser's swatch (534, 589), 56 x 24, its chooser centred on it,
# the spectrum's bottom row at y 667; OK at (752, 639), 112 x 32.
bar=$((1280 - 540))
click $((bar + 162)) 30
await "the Tools menu (see $shots/retract-tools.png)" \
  settled_here retract-tools menu_open retract-tools $((bar + 134))
click $((bar + 180)) $((48 + 26 * 7 + 13 + 9))
ok_shown() { is_ochre "$1" 808 655; }
await "the paper chooser (see $shots/retract-chooser.png)" settled_here retract-chooser ok_shown retract-chooser
xdo "to press on the swatch" mousemove --sync 562 601 mousedown 1
await "the press on the swatch to show the colour chooser (see $shots/retract-spectrum.png)" \
  settled_here retract-spectrum spectrum_shown retract-spectrum
# The chooser takes the colour where the button goes up: the release comes
# at once.
xdo "to drag to the spectrum's bottom" mousemove --sync 562 667 mouseup 1
swatch_dark() { is_dark "$1" 550 601 && ok_shown "$1"; }
await "the swatch near black (see $shots/retract-swatch.png)" \
  settled_here retract-swatch swatch_dark retract-swatch
click 808 655
dark_paper() { both_shown "$1" && is_dark "$1" 640 512 && is_dark "$1" 100 800; }
await "the window with both panels on dark paper (see $shots/retract-dark.png)" \
  settled retract-dark dark_paper retract-dark
fold_and_back retract-dark

# The quit key: the paper's colour marked the painting, so the save prompt
# comes up; n quits with status 0.
quit_without_saving retract-prompt
echo "retract smoke: passed"
