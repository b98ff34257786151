#!/usr/bin/env bash
# A right-button drag on the painting follows the pointer to its newest
# move, in the real program on a virtual X display (1280 x 1024) with an
# empty preferences file (no welcome box), the panels shown:
# - a mark is painted in the middle of the canvas;
# - two short right-button drags (40 one-pixel moves), one made as fast as
#   xdotool sends it while the program runs, one made while the program is
#   stopped; then two long ones made the same ways (1,960 one-pixel moves
#   back and forth over 100 px, then the same 40), as a mouse that reports
#   hundreds of times a second or a busy moment brings them;
# - after each, the screen settles with the mark moved by the drag, pixel
#   for pixel, and the panels still shown (a drag, not a click that
#   toggles them);
# - the time from the hand's stop to the settled screen is measured for
#   each, and printed: a long drag settles within about as long as the
#   short ones of the same run do, not once per move it fell behind.
# The shots (pan-*) are kept in <shots folder>.
#
# Run through testsupport/x11-run.sh (CTest's daublin_pan_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/pan-smoke.sh build/release/bin/daublin /tmp/shots
# Usage: pan-smoke.sh <path of the daublin program> <shots folder>
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
x11_script 'pan-*.png' "$@"
no_first_run
x11_program_start

# Shown, the brush picker's dark glass lies over the canvas's left edge
# and the colour picker's at the right edge, oil paint lit.
panels_shown() { is_dark "$1" 140 330 && is_dark "$1" 1262 200 && oil_lit "$1"; }
start_shown() { canvas_shown "$1" && panels_shown "$1"; }
await "the canvas with the panels over it, oil paint lit (see $shots/pan-start.png)" \
  settled pan-start start_shown pan-start

# The mark: a left drag in the middle of the canvas, inside the square
# $mark, which the drags below keep well clear of the panels.
mark=160x140+520+410
drag 570 450 650 510 8
marked() {
  local changed
  changed=$(differing "$1" pan-start "$mark")
  await_said="$changed pixels of $mark changed"
  [ "$changed" != 0 ] && panels_shown "$1"
}
await "a left drag to paint the mark (see $shots/pan-marked.png)" \
  settled pan-marked marked pan-marked

# The painting's offset from where it was marked, the sum of the drags so
# far.
moved_x=0 moved_y=0
# pan_words <moves back and forth> <out> <down>: the xdotool words of a
# right-button drag from the place of every press (a light part of the
# canvas above the mark): <moves back and forth> one-pixel moves in x over
# 100 px, the first of them <out> (1 right, -1 left), then 40 one-pixel
# moves in y, each <down> (1 down, -1 up), and the release. No move waits
# for the pointer (no --sync): they come as fast as xdotool sends them.
# Adds the drag's offset to $moved_x and $moved_y.
press_x=400 press_y=250
pan_words() {
  local n=$1 out=$2 down=$3 x=$press_x y=$press_y i
  # shellcheck disable=SC2207 # pointer_to gives xdotool's words
  words=($(pointer_to "$press_x" "$press_y") mousedown 3)
  for ((i = 0; i < n; i++)); do
    # 100 moves out, 100 back, ...
    if (((i / 100) % 2 == 0)); then ((x += out)); else ((x -= out)); fi
    words+=(mousemove "$x" "$y")
  done
  for ((i = 0; i < 40; i++)); do
    ((y += down))
    words+=(mousemove "$x" "$y")
  done
  words+=(mouseup 3)
  ((moved_x += x - press_x, moved_y += y - press_y))
}

# Whether shot $1 shows the mark moved by ($moved_x, $moved_y), pixel for
# pixel, with the panels shown. The mark comes to that place only with the
# drag's last moves: the back and forth moves it in x alone.
panned() {
  local at changed w h x y
  IFS='x+' read -r w h x y <<<"$mark"
  at="${w}x$h+$((x + moved_x))+$((y + moved_y))"
  changed=$(compare -metric AE \( "$shots/$1.png" -crop "$at" +repage \) \
    \( "$shots/pan-marked.png" -crop "$mark" +repage \) null: 2>&1)
  [[ $changed =~ ^[0-9][0-9.e+]*$ ]] || fail "could not compare the shots $1 and pan-marked: $changed"
  await_said="$changed pixels of $at differ from the mark before the drags"
  [ "$changed" = 0 ] || return 1
  panels_shown "$1" ||
    fail "the right-button drag toggled the panels: a drag is no click (see $shots/$1.png)"
}

# The microseconds since the epoch.
now_us() { echo "${EPOCHREALTIME//[.,]/}"; }
# pan <name> <how: running|stopped> <moves back and forth> <out> <down>:
# the drag made that way, then the wait for the screen to settle with the
# mark moved; the time from the hand's stop (the last word sent to the
# running program, or the stopped program let go on) to the settled
# screen, in milliseconds, in $settle_ms.
settle_ms=0
pan() {
  local name=$1 how=$2 what stop
  pan_words "$3" "$4" "$5"
  what="to drag with the right button: $(($3 + 40)) moves from ($press_x, $press_y), $how"
  if [ "$how" = running ]; then
    xdo "$what" "${words[@]}"
  else
    stopped_xdo "$what" "${words[@]}"
  fi
  stop=$(now_us)
  await "a right-button drag of $(($3 + 40)) moves made while the program is $how to move the painting by ($moved_x, $moved_y) from the mark, the panels shown (see $shots/$name.png)" \
    settled "$name" panned "$name"
  settle_ms=$((($(now_us) - stop) / 1000))
}

# A long drag settles within three times the longer time of the two short
# drags, and 6 s more: the shots of a loaded machine spread each figure by
# a few seconds, where a drag followed once per move it fell behind takes
# tens of seconds more.
seconds() { printf '%d.%01d' $(($1 / 1000)) $(($1 % 1000 / 100)); }
pan pan-short-running running 0 1 1
short_running=$settle_ms
pan pan-short-stopped stopped 0 1 -1
short_stopped=$settle_ms
short=$((short_running > short_stopped ? short_running : short_stopped))
echo "pan smoke: 40 moves settled $(seconds "$short_running") s after the hand's stop made while the program runs, $(seconds "$short_stopped") s made while it is stopped"
# A machine that grew busier since the short drags slows every drag alike:
# past the bound, one more short drag (back toward where the painting was
# marked) measures the machine as it is now, and the longer of the short
# times counts.
long_settles() {
  local how=$1 long=$settle_ms
  echo "pan smoke: 2,000 moves settled $(seconds "$long") s after the hand's stop made while the program is $how"
  if ((long > 3 * short + 6000)); then
    pan "pan-short-again-$how" running 0 1 $((moved_y > 0 ? -1 : 1))
    echo "pan smoke: 40 moves again, settled $(seconds "$settle_ms") s after the hand's stop"
    ((settle_ms > short)) && short=$settle_ms
  fi
  ((long <= 3 * short + 6000)) ||
    fail "made while the program is $how, a right-button drag of 2,000 moves settled $(seconds "$long") s after the hand's stop, one of 40 moves within $(seconds "$short") s: more than three times as long and 6 s more"
}
pan pan-long-running running 1960 1 1
long_settles running
pan pan-long-stopped stopped 1960 -1 -1
long_settles stopped

# The quit key: the mark changed the painting, so the save prompt comes
# up; n quits with status 0.
quit_without_saving pan-prompt
echo "pan smoke: passed"
