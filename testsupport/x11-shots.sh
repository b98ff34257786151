#!/usr/bin/env bash
# Screenshots for the scripts of tests under a virtual X display, and what
# they read from them; sourced after x11-helpers.sh, with fail(), $shots
# (the folder of shots) and $work (for import's log) set by the caller.

# Screenshots of the whole display, kept as $shots/<name>.png. The pointer
# rests at one place on the backdrop for every shot, so it never makes two
# shots differ. The lightest compression keeps them lossless at a third of
# the time, and a run takes well over a hundred of them.
shoot() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell 2>/dev/null)"
  # A move to where the pointer already is never ends with --sync.
  if [ "${X:-}" != 8 ] || [ "${Y:-}" != 1016 ]; then
    timeout 5 xdotool mousemove --sync 8 1016 || fail "waited 5 s to park the pointer"
  fi
  shoot_here "$1"
}
# The same with the pointer left where it is, for what shows only while
# the pointer is on it.
shoot_here() {
  import -window root -define png:compression-level=1 "$shots/$1.png" 2>>"$work/import.log" ||
    fail "import could not take the shot $1: $(cat "$work/import.log")"
}
# The pixel at ($2, $3) of shot $1 as "r g b", each 0..255.
pixel() {
  convert "$shots/$1.png" -crop "1x1+$2+$3" +repage -depth 8 \
    -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:
}
# Whether that pixel is light (every channel above 180) or dark (below 80).
is_light() {
  local r g b
  read -r r g b < <(pixel "$@")
  [ "${r:-0}" -gt 180 ] && [ "${g:-0}" -gt 180 ] && [ "${b:-0}" -gt 180 ]
}
is_dark() {
  local r g b
  read -r r g b < <(pixel "$@")
  [ "${r:-255}" -lt 80 ] && [ "${g:-255}" -lt 80 ] && [ "${b:-255}" -lt 80 ]
}
# Whether the brush picker's oil paint button (where it stands on a
# 1280 x 1024 screen) shows at its full glow in shot $1. A selected tool's
# glow rises over a few frames; a program busy under load can hold one of
# them long enough for two shots to agree, and a shot taken then is no
# reference for the screen as it stays.
oil_lit() {
  local r g b
  read -r r g b < <(pixel "$1" 40 353)
  [ "${r:-0}" -ge 215 ]
}
# How many pixels differ between shots $1 and $2, in the region $3 when
# given (<w>x<h>+<x>+<y>). Shots (or regions of them, where a region runs
# past a shot's edge) of different sizes differ: their common part is
# compared, and every pixel that only one of them has counts too. A shot
# that is not there, or two that compare cannot read as a count of
# pixels, fail the script naming them: never taken as the same, nor as a
# change.
differing() {
  local region=${3:-} shot count sizes w1 h1 w2 h2 x=0 y=0 extra=0
  for shot in "$1" "$2"; do
    if [ ! -f "$shots/$shot.png" ]; then
      comparison_failed "no shot $shot to compare ($shots/$shot.png is missing)"
      return 1
    fi
  done
  sizes=$(identify -ping -format '%w %h ' "$shots/$1.png" "$shots/$2.png" 2>&1)
  if ! [[ $sizes =~ ^([0-9]+)\ ([0-9]+)\ ([0-9]+)\ ([0-9]+)\ $ ]]; then
    comparison_failed "could not read the sizes of the shots $1 and $2: $sizes"
    return 1
  fi
  w1=${BASH_REMATCH[1]} h1=${BASH_REMATCH[2]} w2=${BASH_REMATCH[3]} h2=${BASH_REMATCH[4]}
  if [ -n "$region" ]; then
    if ! [[ $region =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]; then
      comparison_failed "no region $region to compare the shots $1 and $2 in"
      return 1
    fi
    local rw=${BASH_REMATCH[1]} rh=${BASH_REMATCH[2]}
    x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    # What of the region each shot has.
    w1=$((w1 <= x ? 0 : x + rw < w1 ? rw : w1 - x)) h1=$((h1 <= y ? 0 : y + rh < h1 ? rh : h1 - y))
    w2=$((w2 <= x ? 0 : x + rw < w2 ? rw : w2 - x)) h2=$((h2 <= y ? 0 : y + rh < h2 ? rh : h2 - y))
  fi
  if ((w1 != w2 || h1 != h2)); then
    local w=$((w1 < w2 ? w1 : w2)) h=$((h1 < h2 ? h1 : h2))
    extra=$((w1 * h1 + w2 * h2 - 2 * w * h))
    region=${w}x$h+$x+$y
    if ((w == 0 || h == 0)); then
      echo "$extra"
      return
    fi
  fi
  if [ -n "$region" ]; then
    count=$(compare -metric AE \( "$shots/$1.png" -crop "$region" +repage \) \
      \( "$shots/$2.png" -crop "$region" +repage \) null: 2>&1)
  else
    count=$(compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1)
  fi
  if ! [[ $count =~ ^[0-9][0-9.e+]*$ ]]; then
    comparison_failed "could not compare the shots $1 and $2: $count"
    return 1
  fi
  if ((extra == 0)); then
    echo "$count"
  else
    # compare writes large counts as 1.31072e+06.
    echo $(($(printf '%.0f' "$count") + extra))
  fi
}
# differing is read through $( ), where fail would end only that subshell:
# the reason goes to the script's own shell, which fails with it at once.
comparison_failed() {
  printf '%s\n' "$1" >"$work/comparison-failed"
  kill -USR1 $$
}
trap 'fail "$(cat "$work/comparison-failed")"' USR1
# Takes shot $1 again and again until two in a row are the same and the
# command after it accepts the shot: the program has finished drawing.
settled() { settled_by shoot "$@"; }
# The same with shoot_here.
settled_here() { settled_by shoot_here "$@"; }
settled_by() {
  local take=$1 name=$2
  shift 2
  "$take" "$name-next"
  if [ -f "$shots/$name.png" ] && [ "$(differing "$name" "$name-next")" = 0 ]; then
    rm -f "$shots/$name-next.png"
    "$@"
    return
  fi
  mv "$shots/$name-next.png" "$shots/$name.png"
  return 1
}
# Whether the paper chooser's colour chooser (opened by a press on the
# paper-colour swatch of the paper chooser on a 1280 x 1024 screen) shows
# in shot $1: its spectrum's cyan below the swatch.
spectrum_shown() {
  local r g b
  read -r r g b < <(pixel "$1" 562 621)
  [ "${r:-255}" -lt 60 ] && [ "${g:-0}" -gt 200 ] && [ "${b:-0}" -gt 200 ]
}
# Whether shots $1 and $2 are the same, pixel for pixel; both must be
# there, as for differing.
same_as() {
  local count
  count=$(differing "$1" "$2") || fail "could not compare the shots $1 and $2"
  [ "$count" = 0 ]
}
# Whether shot $1 differs from shot $2; both must be there, as for same_as.
changed_from() { ! same_as "$1" "$2"; }
# Whether the pixel at ($2, $3) of shot $1 is a warm ochre: red well above
# blue, green between.
is_ochre() {
  local r g b
  read -r r g b < <(pixel "$@")
  [ "${r:-0}" -gt $((${b:-255} + 50)) ] && [ "${r:-0}" -ge "${g:-255}" ] && [ "${g:-0}" -gt "${b:-255}" ]
}
# How much shot $1 varies from row to row in region $2: the mean grey
# difference (0..1) between each pixel and the one above it. A blur that
# runs down the columns brings it well down.
spread() {
  convert "$shots/$1.png" -crop "$2" +repage \( +clone -roll +0+1 \) -compose difference -composite \
    -colorspace gray -format '%[fx:mean]' info:
}

# Whether the alert ($alert, testsupport/x11-helpers.sh) is drawn in shot
# $1: its area of the screen holds more than the one colour of a window
# just mapped.
alert_drawn() {
  local X Y WIDTH HEIGHT colours
  eval "$(xdotool getwindowgeometry --shell "$alert" 2>/dev/null)"
  [ -n "${WIDTH:-}" ] || return 1
  colours=$(convert "$shots/$1.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -format '%k' info:)
  await_said="the alert's area ${WIDTH}x$HEIGHT+$X+$Y holds $colours colours"
  [ "$colours" -gt 1 ]
}
