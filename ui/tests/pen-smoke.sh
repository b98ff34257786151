#!/usr/bin/env bash
# The paint keeps up with the pen, in the real program on a virtual X display
# (1280 x 1024) with an empty preferences file (no welcome box), the panels
# hidden (Return) and the pens (key 5):
# - a press and a short lead-in, held until the paint shows at the press;
# - then a fast drag that stops dead and holds the button: while it is held,
#   the stroke is shown ended at the pointer, as its release would end it,
#   with no further move of the pointer to push it on;
# - the release then finishes the stroke: the screen settles with the paint
#   at both ends of the drag;
# - a line and a 13-leg zig-zag the program sees only once they are over,
#   as a busy program does, are painted whole: the line at full strength
#   along its length, the zig-zag with every turn;
# - a gesture of 5000 moves back and forth made while the program is
#   stopped, longer than the samples it keeps waiting, is painted from its
#   press to its release over its whole width;
# - the drag and hold again on a 5000 x 5000 painting (a picture named at
#   start), seen whole at 12.5 %; before that, at 25 %, a fast pencil
#   zig-zag, finished with every turn once the screen settles after its
#   release.
# Each wait's length goes where scripts/stress-x11.sh reads it; the one
# named "held" is the time from the stop, the ones named "finished" and
# "zig-zag" the times from the release. The shots (pen-*) are kept in
# <shots folder>.
#
# Run through testsupport/x11-run.sh (CTest's daublin_pen_smoke does):
#   bash testsupport/x11-run.sh 1280x1024x24 bash ui/tests/pen-smoke.sh build/release/bin/daublin /tmp/shots
# Usage: pen-smoke.sh <path of the daublin program> <shots folder>
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
x11_script 'pen-*.png' "$@"

# Whether mask $1 holds a changed pixel within $2 pixels of each of the
# points $3 $4, $5 $6, ...: one reading of the mask for all of them, as a
# loaded machine takes a second or more for each.
changed_near_each() {
  local mask=$1 r=$2 points crops=() i
  shift 2
  points=("$@")
  for ((i = 0; i + 1 < ${#points[@]}; i += 2)); do
    crops+=('(' +clone -crop "$((r * 2 + 1))x$((r * 2 + 1))+$((points[i] - r))+$((points[i + 1] - r))"
      +repage -format '%[max] ' -write info: +delete ')')
  done
  [[ " $(convert "$shots/$mask.png" "${crops[@]}" null:) " != *" 0 "* ]]
}

# The program on the file $1 (none: a new painting), its window filling the
# screen; the pens taken up and the panels hidden, the canvas's middle
# light; the shot $2-start once it has settled.
start() {
  local file=${1:-} name=$2
  no_first_run # the run before kept the pens and the hidden panels
  x11_program_start ${file:+-- "$file"}
  # A picture named at start becomes the painting before the window shows
  # it: 5000 x 5000 takes the sanitizer build on a loaded machine close to
  # a minute, so its wait may take three.
  X11_WAIT_SECONDS=${file:+180} \
    await "the start-up window with oil paint lit ($name, see $shots/$name-up.png)" \
    settled "$name-up" oil_lit "$name-up"
  xdotool key 5
  await "5 to take up the pens ($name, see $shots/$name-pens.png)" \
    settled "$name-pens" eval '! oil_lit '"$name-pens"
  xdotool key Return
  # The brush picker's glass (x 0 to 151, about y 316 to 708) gone.
  await "Return to hide the panels ($name, see $shots/$name-start.png)" \
    settled "$name-start" eval '! is_dark '"$name-start"' 100 450'
  rm -f "$shots/$name-start-next.png"
}

# Whether the shot $run-$1 differs from $run-start within $near px of
# ($2, $y), a new shot taken for it.
painted_near() {
  shoot_here "$run-$1" && change_mask "$run-start" "$run-$1" "$run-$1-change" &&
    changed_near "$run-$1-change" "$2" "$y" "$near"
}

# A drag along y = $2 from x $1 to x $3 in steps of $4 px: the press and a
# lead-in of three steps, held until the paint shows within $5 px of the
# press; then the rest with no pause, stopping dead with the button held;
# then, with the pointer left where it stopped, the paint must come within
# $6 px of it: the check takes shots until it does. Then the release and
# the finished stroke, its ends within $5 px. $7 names the shots ($run, $y,
# $near: the helpers' own locals must not hide them).
# The lead-in shows the start painted before the rest of the drag comes,
# so the wait for the held end is the paint keeping up with the pen alone.
fast_drag_and_hold() {
  local from=$1 to=$3 step=$4 held=$6 x rest lead
  y=$2 near=$5 run=$7
  lead=$((from + 3 * step))
  drag "$from" "$y" "$lead" "$y" 3 hold
  await "lead-in: the paint within $near px of the press ($run, see $shots/$run-lead.png)" \
    painted_near lead "$from"
  rest=()
  for ((x = lead + step; x <= to; x += step)); do
    rest+=(mousemove --sync "$x" "$y")
  done
  xdo "to drag on to ($to, $y) ($run)" "${rest[@]}"
  near=$held
  await "held: the paint within $near px of the held pen ($run, see $shots/$run-held.png)" \
    painted_near held "$to"
  near=$5
  xdo "to release at ($to, $y) ($run)" mouseup 1
  finished() {
    change_mask "$run-start" "$run-stroke" "$run-stroke-change" &&
      changed_near "$run-stroke-change" "$from" "$y" "$near" &&
      changed_near "$run-stroke-change" "$to" "$y" "$near"
  }
  await "finished: the stroke settled after the release ($run, see $shots/$run-stroke.png)" \
    settled "$run-stroke" finished
}

# A gesture made while the program is stopped (SIGSTOP), as a busy program
# meets it: pressed at ($1, $2), moved through the points after it ($3 $4,
# $5 $6, ...) in turn and released at the last; then the program goes on
# and reads all of it at once. $run names the shots.
stopped_gesture() {
  local points=("$@") steps i
  # shellcheck disable=SC2207 # pointer_to gives xdotool's words
  steps=($(pointer_to "$1" "$2") mousedown 1)
  for ((i = 2; i + 1 < ${#points[@]}; i += 2)); do
    steps+=(mousemove --sync "${points[i]}" "${points[i + 1]}")
  done
  stopped_xdo "for the gesture from ($1, $2) ($run)" "${steps[@]}" mouseup 1
}

# Whether every column of shot $1 from x $2 to x $3 holds, within 6 px of
# y = $4, a pixel as dark as the line's full strength: within 24 grey
# levels of the darkest pixel of the line's middle 40 columns.
full_strength() {
  local shot=$1 from=$2 to=$3 y=$4 middle darkest
  middle=$(((from + to) / 2 - 20))
  darkest=$(convert "$shots/$shot.png" -crop "40x13+$middle+$((y - 6))" +repage \
    -colorspace gray -format '%[fx:int(minima*255)]' info:) || return 1
  [ "$darkest" -lt 200 ] || return 1
  # Each column: white where a pixel is that dark, then one row that is
  # white in every column that has one.
  [ "$(convert "$shots/$shot.png" -crop "$((to - from + 1))x13+$from+$((y - 6))" +repage \
    -colorspace gray -threshold $(((darkest + 24) * 100 / 255))% -negate \
    -scale "$((to - from + 1))x1!" -threshold 0 -format '%[min]' info:)" != 0 ]
}

# A drag along y = $2 from x $1, 400 px in 20 moves, that the program only
# sees once it is over: press, moves and release come to it together, as
# to a busy program. It takes every move the window received, so the
# stroke is painted as the same moves made calmly paint it: begun within
# 10 px of the press, at full strength from the end of the first move
# (the pressure rises from nothing at the press along the first stretch)
# to 20 px short of the release (the pens' tapered end). $3 names the
# shots; $3-start is the screen before.
busy_drag() {
  local from=$1 to=$(($1 + 400)) x points
  y=$2 run=$3
  points=("$from" "$y")
  for ((x = from + 20; x <= to; x += 20)); do
    points+=("$x" "$y")
  done
  stopped_gesture "${points[@]}"
  whole() {
    change_mask "$run-start" "$run-stroke" "$run-stroke-change" &&
      changed_near "$run-stroke-change" $((from + 10)) "$y" 2 &&
      full_strength "$run-stroke" $((from + 20)) $((to - 20)) "$y"
  }
  await "busy: the whole line at full strength from the press to the release ($run, see $shots/$run-stroke.png)" \
    settled "$run-stroke" whole
}

# Whether the zig-zag pressed at ($1, $3), its legs turning at x $2 and x
# $1 in turn, each $4 px lower than the one before, is painted within 6 px
# of each of its first $5 turns: shot $run-stroke against $run-start.
zigzag_turns_painted() {
  local left=$1 right=$2 top=$3 drop=$4 k corners=()
  for ((k = 1; k <= $5; k++)); do
    corners+=($((k % 2 ? right : left)) $((top + k * drop)))
  done
  change_mask "$run-start" "$run-stroke" "$run-stroke-change" &&
    changed_near_each "$run-stroke-change" 6 "${corners[@]}"
}

# A zig-zag of 13 legs from x $1 to x $2, pressed at ($1, $3), each leg
# $4 px lower than the one before, made while the program is stopped: all
# of it reaches the program at once. Every turn is painted: the shot
# changed within 6 px of each. $5 names the shots; $5-start is the screen
# before.
stopped_zigzag() {
  local left=$1 right=$2 top=$3 drop=$4 k points
  run=$5
  points=("$left" "$top")
  for ((k = 1; k <= 13; k++)); do
    points+=($((k % 2 ? right : left)) $((top + k * drop)))
  done
  stopped_gesture "${points[@]}"
  await "zig-zag: its 13 turns painted ($run, see $shots/$run-stroke.png)" \
    settled "$run-stroke" zigzag_turns_painted "$left" "$right" "$top" "$drop" 12
}

# A long gesture made while the program is stopped, more samples than the
# program keeps waiting: pressed at ($1, $3), $4 moves back and forth along
# y = $3 between x $1 and x $2 in steps of $5 px, then the release, all of
# it reaching the program at once. The queue keeps the press, the release
# and every turn, merging moves in between, so the stroke runs from the
# press to the release over the whole width: every column changed within
# 6 px of y = $3, from 4 px inside x $1 to 4 px inside x $2 (the pens'
# line turning back on itself ends 3 px short of the turn, as the same
# gesture made calmly does). $6 names the shots; $6-start is the screen
# before.
long_busy_gesture() {
  local left=$1 right=$2 moves=$4 step=$5 x=$1 dir=1 k points
  y=$3 run=$6
  points=("$left" "$y")
  for ((k = 0; k < moves; k++)); do
    if ((x + dir * step > right || x + dir * step < left)); then
      dir=$((-dir))
    fi
    x=$((x + dir * step))
    points+=("$x" "$y")
  done
  stopped_gesture "${points[@]}"
  covered() {
    change_mask "$run-start" "$run-stroke" "$run-stroke-change" &&
      [ "$(convert "$shots/$run-stroke-change.png" \
        -crop "$((right - left - 7))x13+$((left + 4))+$((y - 6))" +repage \
        -scale "$((right - left - 7))x1!" -threshold 0 -format '%[min]' info:)" != 0 ]
  }
  await "long busy gesture: painted from x $left to x $right ($run, see $shots/$run-stroke.png)" \
    settled "$run-stroke" covered
}

# A fast zig-zag: pressed at ($1, $3), then $4 legs, each to the other side
# ($1 or $2) and $5 px lower, a move each 8 ms (the rhythm of a quick hand
# is the point here), and the release at the end of the last. Once the
# screen settles: paint within 6 px of every turn and of the release. The
# wait "zig-zag" is the time from the release to the finished screen. $6
# names the shots; $6-start is the screen before.
zigzag() {
  local left=$1 right=$2 top=$3 legs=$4 drop=$5 k moves
  run=$6
  # shellcheck disable=SC2207 # pointer_to gives xdotool's words
  moves=($(pointer_to "$left" "$top") mousedown 1)
  for ((k = 1; k <= legs; k++)); do
    moves+=(sleep 0.008 mousemove --sync $((k % 2 ? right : left)) $((top + k * drop)))
  done
  moves+=(mouseup 1)
  xdo "to zig-zag ($run)" "${moves[@]}"
  await "zig-zag: the stroke settled after the release, every turn painted ($run, see $shots/$run-stroke.png)" \
    settled "$run-stroke" zigzag_turns_painted "$left" "$right" "$top" "$drop" "$legs"
}

# On the new painting, 1152 x 922 at 100 %: steps of 12 px, about 60
# samples a stroke for the pens' spacing of about 2 px; the pens' line is
# about 9 px wide. Held, the stroke shows ended as its release ends it, its
# taper fading out about 5 px short of the pen; without that end the paint
# would stop where the smoothing holds back three points and the stretch to
# the last sample the program read, 12 px short.
start "" pen-window
fast_drag_and_hold 300 500 900 12 24 8 pen-window
cp "$shots/pen-window-stroke.png" "$shots/pen-busy-start.png"
busy_drag 300 700 pen-busy
cp "$shots/pen-busy-stroke.png" "$shots/pen-turns-start.png"
stopped_zigzag 300 700 120 20 pen-turns
cp "$shots/pen-turns-stroke.png" "$shots/pen-long-start.png"
long_busy_gesture 300 700 600 5000 8 pen-long
quit_without_saving pen-window-prompt

# A 5000 x 5000 white picture named at start opens as a painting of its size
# at 100 %; three F7 steps (each halves the scale) show it whole at 12.5 %,
# 625 x 625 in the middle of the window (x 327 to 951, y 199 to 823).
convert -size 5000x5000 xc:white "$work/big.png" || fail "cannot make the 5000 x 5000 picture"
start "$work/big.png" pen-big
for k in 1 2 3; do
  xdotool key F7
  await "F7 step $k on the 5000 x 5000 painting (see $shots/pen-big-out$k.png)" \
    settled "pen-big-out$k" eval '! same_as pen-big-out'"$k"' pen-big-start'
  cp "$shots/pen-big-out$k.png" "$shots/pen-big-start.png"
  if ((k == 2)); then
    # At 25 % (the painting covers the window): the pencils (key 2), a
    # zig-zag of 40 legs 400 px wide, then the pens again.
    xdotool key 2
    cp "$shots/pen-big-start.png" "$shots/pen-zig-start.png"
    zigzag 440 840 200 40 12 pen-zig
    xdotool key 5
    cp "$shots/pen-zig-stroke.png" "$shots/pen-big-start.png"
  fi
done
fast_drag_and_hold 400 520 880 12 24 8 pen-big
quit_without_saving pen-big-prompt
echo "pen-smoke: passed"
