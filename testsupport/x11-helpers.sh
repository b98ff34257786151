#!/usr/bin/env bash
# Helpers the scripts of tests under a virtual X display share; sourced.
# Every wait is bounded and names what it waited for when it fails. A
# script of the real program begins:
#   source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
#   x11_script '<pattern of its shots>' "$@"
# and starts the program with x11_program_start.

geometry=""
found=""
x11_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# fail <reason>: says why, with the last lines the program wrote on
# standard error ($work/stderr), and ends the script with status 1. A
# script that defines its own before sourcing this file keeps it.
if ! declare -F fail >/dev/null; then
  fail() {
    echo "FAIL: $*" >&2
    if [ -n "${work:-}" ] && [ -s "$work/stderr" ]; then
      tail -n 40 "$work/stderr" | sed 's/^/  daublin: /' >&2
    fi
    exit 1
  }
fi

# The head every script of the real program shares, called with the
# script's arguments: x11_script <pattern of the script's shots> <path of
# the daublin program> <shots folder>. Unset variables are errors, each
# command is traced when DAUBLIN_SMOKE_TRACE is set; then
# x11_program_setup, and the shots' helpers (x11-shots.sh).
x11_script() {
  local pattern=$1
  shift
  set -u
  [ -z "${DAUBLIN_SMOKE_TRACE:-}" ] || set -x
  [ $# -eq 2 ] || fail "usage: $(basename "$0") <path of the daublin program> <shots folder>"
  x11_program_setup "$1" "$2" "$pattern"
  source "$x11_support/x11-shots.sh"
}

# Every wait of a run is this one. await <what> <command...> runs the
# command every tenth of a second until it succeeds, for at most
# $X11_WAIT_SECONDS (60 by default, spent only when something is really
# wrong), then fails naming <what> and, when the command left one in
# $await_said, what it saw last. Each wait's length goes to the file
# $DAUBLIN_X11_WAITS when it is set (scripts/stress-x11.sh reads it).
await_said=""
await() {
  local what=$1 limit=${X11_WAIT_SECONDS:-60} start now
  shift
  await_said=""
  start=${EPOCHREALTIME//[.,]/}
  until "$@"; do
    now=${EPOCHREALTIME//[.,]/}
    if ((now - start >= limit * 1000000)); then
      fail "waited $limit s for $what${await_said:+; $await_said}"
    fi
    sleep 0.1
  done
  if [ -n "${DAUBLIN_X11_WAITS:-}" ]; then
    now=${EPOCHREALTIME//[.,]/}
    printf '%s %d %s\n' "$(basename "$0" .sh)" $(((now - start) / 1000)) "$what" \
      >>"$DAUBLIN_X11_WAITS"
  fi
  return 0
}

# xdo <what> <xdotool command...>: the command, bounded: one that has not
# ended within 60 s fails saying "waited 60 s <what>" (<what> as "to
# click at (x, y)").
xdo() {
  local what=$1
  shift
  timeout 60 xdotool "$@" || fail "waited 60 s $what"
}

# stopped_xdo <what> <xdotool command...>: the command made while the
# program $pid is stopped (SIGSTOP), bounded as xdo's: all it sends waits
# for the program, which takes it at once when it goes on, as a busy
# program meets a painter's input.
stopped_xdo() {
  local what=$1 made
  shift
  kill -STOP "$pid" || fail "cannot stop the program $what"
  timeout 60 xdotool "$@"
  made=$?
  kill -CONT "$pid" || fail "cannot let the program go on $what"
  ((made == 0)) || fail "waited 60 s $what"
}

# The xdotool words that bring the pointer to ($1, $2): none when it is
# there already, as a --sync move to where the pointer is never ends.
pointer_to() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell 2>/dev/null)"
  [ "${X:-}" = "$1" ] && [ "${Y:-}" = "$2" ] || echo "mousemove --sync $1 $2"
}

# The pointer moved to ($1, $2).
move() {
  local to
  to=$(pointer_to "$1" "$2")
  # shellcheck disable=SC2086 # pointer_to gives xdotool's words
  [ -z "$to" ] || xdo "to move to ($1, $2)" $to
}

# A click of button $3 (the left, 1, when none is named) at ($1, $2). The
# program judges a release where it happened, so the pointer may move on at
# once.
click_at() {
  # shellcheck disable=SC2046 # pointer_to gives xdotool's words
  xdo "to click at ($1, $2)" $(pointer_to "$1" "$2") click "${3:-1}"
}
# A left click at ($1, $2).
click() { click_at "$1" "$2"; }

# drag <x0> <y0> <x1> <y1> [<moves> [hold]]: a press at the first point,
# <moves> (1 when none is named) even steps along the straight line to the
# second, and the release there, in one xdotool command with no pause: the
# program takes every move the window received, in order, and ends a stroke
# where the button went up. With hold the button stays down at the end.
drag() {
  local n=${5:-1} i x y last steps
  # shellcheck disable=SC2207 # pointer_to gives xdotool's words
  steps=($(pointer_to "$1" "$2") mousedown 1)
  last="$1 $2"
  for ((i = 1; i <= n; i++)); do
    x=$(($1 + ($3 - $1) * i / n)) y=$(($2 + ($4 - $2) * i / n))
    # A --sync move to where the pointer is never ends.
    [ "$x $y" = "$last" ] || steps+=(mousemove --sync "$x" "$y")
    last="$x $y"
  done
  [ "${6:-}" = hold ] || steps+=(mouseup 1)
  xdo "to drag from ($1, $2) to ($3, $4)" "${steps[@]}"
}

# Gives window $1 ($wid when none is named) the keyboard focus, waiting
# until it has it.
focus() { xdo "for window ${1:-$wid} to take the focus" windowfocus --sync "${1:-$wid}"; }

# Whether process $1 has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }

# ended <pid> <what>: waits for the process to end, naming <what> when it
# does not; its exit status is then in $status, and it is off $pids, the
# processes the end of the run kills.
status=""
ended() {
  local pid=$1 p kept=()
  shift
  await "$*" gone "$pid"
  wait "$pid"
  status=$?
  for p in "${pids[@]}"; do
    [ "$p" = "$pid" ] || kept+=("$p")
  done
  pids=("${kept[@]}")
}

# Whether window $1 is at "$2" ("x,y wxh"); its place and size in $geometry.
has_geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  geometry="${X:-?},${Y:-?} ${WIDTH:-?}x${HEIGHT:-?}"
  await_said="it is at $geometry"
  [ "$geometry" = "$2" ]
}

# Waits for the window's geometry to be "$2,$3 $4x$5".
expect_geometry() {
  await "the window at $2,$3 $4x$5" has_geometry "$1" "$2,$3 $4x$5"
}

# Whether the program $pid has no child process left: while a dialog
# program it started runs, the window takes no keys or clicks, so the next
# one waits for this.
no_dialog() { ! pgrep -P "$pid" >/dev/null; }

# An alert: any visible top-level window but the root and the program's
# own, found by being there on this display of the test's own (its title is
# empty, and SDL's box and a zenity dialog differ in size and place); sets
# $alert.
alert=""
any_alert() {
  local root w
  root=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1)
  for w in $(xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null); do
    [ "$w" = "$root" ] && continue
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Daublin ] && continue
    alert=$w
    return 0
  done
  return 1
}

# Whether window $1 is a visible top-level window.
is_visible() {
  xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | grep -qx "$1"
}

# Sets $found to the first visible top-level window named by the regular
# expression $1.
find_window() {
  found=$(xdotool search --onlyvisible --maxdepth 1 --name "$1" 2>/dev/null | head -1)
  [ -n "$found" ]
}

# The start every run of the real program shares, after the script has
# checked its arguments: x11_program_setup <program> [<shots folder>
# <pattern of the script's shots>]. Sets $program (made absolute) and
# $shots (made, this script's old shots taken away); refuses a display
# that is not the script's own (testsupport/x11-run.sh starts one); lets
# SDL open a real window, with leak checks off as X11's own libraries keep
# memory to the end; makes a temporary $work holding XDG_CONFIG_HOME, so
# nobody's own settings are touched. On exit every process in $pids and
# $pid, with its children (a dialog the program started), is ended and
# $work removed.
x11_program_setup() {
  program=$(readlink -f "$1")
  [ -x "$program" ] || fail "no program at $1"
  shots=${2:-}
  if [ -n "$shots" ]; then
    mkdir -p "$shots" || fail "cannot make the shots folder $shots"
    rm -f "$shots"/$3
  fi
  if [ -z "${DISPLAY:-}" ] || [ "${DAUBLIN_X11_DISPLAY:-}" != "$DISPLAY" ]; then
    fail "not on a display of its own; run it through testsupport/x11-run.sh (see the head of this script)"
  fi
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  unset SDL_VIDEODRIVER
  work=$(mktemp -d)
  export XDG_CONFIG_HOME="$work/config"
  pids=()
  pid=""
  trap x11_program_cleanup EXIT
}
x11_program_cleanup() {
  local p child
  for p in "${pids[@]}" $pid; do
    for child in $(pgrep -P "$p" 2>/dev/null); do kill -9 "$child" 2>/dev/null; done
    { kill -9 "$p" && wait "$p"; } 2>/dev/null
  done
  rm -rf "$work"
}

# x11_program_start [<option>...] [--] [<argument>...]: starts $program
# with the arguments given, the stand-ins of $work/bin first on its PATH,
# its standard output in $work/stdout and its standard error in
# $work/stderr, on a screen of 1280 x 1024, and waits for its window
# (program_window); sets $pid (kept in $pids too) and $wid. The options:
#   --first-run        no preferences: the welcome box greets the run
#   --env NAME=VALUE   that variable in the program's environment
#   --unset NAME       that variable out of it
#   --program PATH     that program instead of $program
#   --window "X,Y WxH" the window expected there, not over the whole screen
#   --no-window        no wait for a window: the script waits for what it
#                      expects instead (an alert, the program's end)
x11_program_start() {
  local run=$program window="0,0 1280x1024" wait=yes set=() unset=() WIDTH HEIGHT
  while [ $# -gt 0 ]; do
    case $1 in
    --first-run) rm -rf "$XDG_CONFIG_HOME/daublin" || fail "cannot remove the preferences folder" ;;
    --env) set+=("$2") && shift ;;
    --unset) unset+=(-u "$2") && shift ;;
    --program) run=$2 && shift ;;
    --window) window=$2 && shift ;;
    --no-window) wait="" ;;
    --) shift && break ;;
    *) break ;;
    esac
    shift
  done
  eval "$(xdotool getdisplaygeometry --shell)"
  [ "${WIDTH}x$HEIGHT" = 1280x1024 ] || fail "the display is ${WIDTH}x$HEIGHT, not 1280x1024"
  [ -d "$work/bin" ] && set=("PATH=$work/bin:$PATH" "${set[@]}")
  env "${unset[@]}" "${set[@]}" "$run" "$@" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  pids+=("$pid")
  [ -z "$wait" ] || program_window "$window"
}

# Waits for the program's window: visible, titled Daublin, at "X,Y WxH"
# (over the whole screen when none is given), with the keyboard focus;
# sets $wid.
program_window() {
  local at=${1:-0,0 1280x1024}
  await "a visible window titled Daublin" find_window '^Daublin$'
  wid=$found
  await "the window at $at" has_geometry "$wid" "$at"
  focus
}

# An empty preferences file: the run is no first run, so no welcome box
# stands over the window (platform/tests/welcome-smoke.sh runs one).
no_first_run() {
  mkdir -p "$XDG_CONFIG_HOME/daublin" && : >"$XDG_CONFIG_HOME/daublin/Daublin.prs" ||
    fail "cannot make the preferences file"
}

# The stand-ins for programs the program runs, first on its PATH from
# $work/bin. What they answer comes from $work/answers, a line a question,
# which answer <line> adds to before the question comes.
answer() { printf '%s\n' "$1" >>"$work/answers"; }

# A stand-in zenity. Every call's arguments are logged as a line of
# $work/zenity.log, the kind first (--file-selection ...). A file dialog
# (--file-selection), a form (--forms) and a question (--question) first
# take the keyboard focus away (to the root window, where a dialog window's
# focus goes when it closes), then take the first line of $work/answers
# off: a file dialog or a form answers it, an empty line or none cancels;
# a question is answered yes by "yes", no by any other line or none.
# Anything else of zenity goes to the real one, or with answering_zenity
# no is closed at once: an alert, and SDL's message box, which asks
# "--question --switch" with buttons of its own.
answering_zenity() {
  local real other='exit 1'
  if [ "${1:-}" != no ]; then
    real=$(command -v zenity) || fail "no zenity on PATH"
    other="exec \"$real\" \"\$@\""
  fi
  mkdir -p "$work/bin"
  : >"$work/answers"
  : >"$work/zenity.log"
  cat >"$work/bin/zenity" <<STUB
#!/bin/sh
echo "\$*" >>"$work/zenity.log"
case "\$1 \$2" in
"--question --switch") $other ;;
--file-selection* | --forms* | --question*)
  xdotool windowfocus --sync "\$(xdotool search --maxdepth 0 --name '' | head -1)"
  answer=\$(head -1 "$work/answers")
  sed -i 1d "$work/answers"
  if [ "\$1" = --question ]; then
    [ "\$answer" = yes ] && exit 0
    exit 1
  fi
  [ -n "\$answer" ] || exit 1
  echo "\$answer"
  ;;
*) $other ;;
esac
STUB
  chmod +x "$work/bin/zenity"
}
# How many times the stand-in zenity was asked --$1 (file-selection,
# forms, question; SDL's message boxes left out).
zenity_asked() { grep -- "^--$1" "$work/zenity.log" | grep -cv -- "^--question --switch"; }
# Whether it was asked --$1 more than $2 times, and that dialog has ended.
dialog_over() { [ "$(zenity_asked "$1")" -gt "$2" ] && no_dialog; }

# A stand-in xdg-open: every call's arguments a line of
# $work/xdg-open.log. It succeeds, or, once $work/xdg-open.fails exists,
# fails at once (status 3) as xdg-open does when nothing on the machine
# can open the address.
logging_xdg_open() {
  mkdir -p "$work/bin"
  : >"$work/xdg-open.log"
  cat >"$work/bin/xdg-open" <<STUB
#!/bin/sh
echo "\$*" >>"$work/xdg-open.log"
[ -e "$work/xdg-open.fails" ] && exit 3
exit 0
STUB
  chmod +x "$work/bin/xdg-open"
}

# Stand-ins for printing: lpstat names the printer Studio as the default;
# lp writes its arguments, one a line, to $work/lp.args and keeps the file
# it is given (the last argument) as $work/printed.pdf.
logging_printer() {
  mkdir -p "$work/bin"
  cat >"$work/bin/lpstat" <<'STUB'
#!/bin/sh
echo "system default destination: Studio"
STUB
  cat >"$work/bin/lp" <<STUB
#!/bin/sh
printf '%s\n' "\$@" >"$work/lp.args"
for last; do :; done
cp "\$last" "$work/printed.pdf"
STUB
  chmod +x "$work/bin/lpstat" "$work/bin/lp"
}

# Presses Return on the alert ($alert) while it shows, giving it the
# keyboard focus first: without a window manager the focus follows the
# pointer unless a window is given it. A box mapped a moment ago may not
# take keys yet and drops an early Return, so the press is made again on
# each look for as long as the alert shows; it succeeds once the alert has
# gone. Waited on: await "..." return_on_alert.
return_on_alert() {
  is_visible "$alert" || return 0
  await_said="the alert still shows"
  xdotool windowfocus "$alert" key Return 2>/dev/null
  return 1
}

# Ctrl+Q on a modified painting raises the save prompt (shot $1), and
# Don't Save (n) ends the program with status 0.
quit_without_saving() {
  focus
  xdotool key ctrl+q
  await "Ctrl+Q to raise the save prompt (see $shots/$1.png)" settled "$1" prompt_shown "$1"
  xdotool key n
  ended "$pid" "Don't Save (n) to end the program"
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# What the shots show, read with x11-shots.sh's helpers; each check is
# given the shot's name first.

# Whether the painting's canvas shows, light, from ($2, $3) to ($4, $5),
# corners included, on the dark backdrop: light at the top left and bottom
# right corners (the other two may lie under a panel or the bar), dark
# just outside them, both ways. The rectangle is the new painting's,
# 1152 x 922 at (64, 51) on a 1280 x 1024 screen, when none is given.
canvas_shown() {
  local shot=$1 x0=${2:-64} y0=${3:-51} x1=${4:-1215} y1=${5:-972}
  await_said="the canvas is not light from ($x0, $y0) to ($x1, $y1) on the dark backdrop"
  is_light "$shot" "$x0" "$y0" && is_light "$shot" "$x1" "$y1" &&
    is_dark "$shot" $((x0 - 1)) "$y0" && is_dark "$shot" "$x0" $((y0 - 1)) &&
    is_dark "$shot" $((x1 + 1)) "$y1" && is_dark "$shot" "$x1" $((y1 + 1))
}

# Whether the save prompt shows: a dark glass box of 440 x 168 centred on
# the screen (420..859, 428..595), its middle dark, its Save face
# (724..835, 540..571) ochre.
prompt_shown() {
  local r g b
  is_dark "$1" 640 515 || return 1
  read -r r g b < <(pixel "$1" 740 548)
  await_said="the Save face is $r $g $b"
  [ "$r" -gt 200 ] && [ "$g" -gt 130 ] && [ "$g" -lt 180 ] && [ "$b" -lt 100 ]
}

# Whether the menu whose left edge is at x $2 hangs open under the bar: its
# dark glass at the left margin and its first row's bright words (on the
# light canvas the margin is not dark, on the dark backdrop nothing is
# bright).
menu_open() {
  is_dark "$1" $(($2 + 5)) 55 &&
    [ "$(convert "$shots/$1.png" -crop "60x14+$(($2 + 10))+54" +repage -colorspace gray \
      -format '%[fx:maxima > 0.6]' info:)" = 1 ]
}

# What changed between shots $1 and $2: white where they differ, in the
# mask $3 (a shot of its own).
change_mask() {
  convert "$shots/$1.png" "$shots/$2.png" -compose difference -composite \
    -threshold 0 -colorspace gray -threshold 0 "$shots/$3.png"
}
# Whether mask $1 holds a changed pixel within $4 pixels of ($2, $3).
changed_near() {
  [ "$(convert "$shots/$1.png" -crop "$(($4 * 2 + 1))x$(($4 * 2 + 1))+$(($2 - $4))+$(($3 - $4))" \
    +repage -format '%[max]' info:)" != 0 ]
}

# "r g b" $1 and $2 within $3 levels of each other in every channel.
within() {
  local r0 g0 b0 r1 g1 b1
  read -r r0 g0 b0 <<<"$1"
  read -r r1 g1 b1 <<<"$2"
  [ $((r0 > r1 ? r0 - r1 : r1 - r0)) -le "$3" ] && [ $((g0 > g1 ? g0 - g1 : g1 - g0)) -le "$3" ] &&
    [ $((b0 > b1 ? b0 - b1 : b1 - b0)) -le "$3" ]
}
# Whether the pixel ($2, $3) of shot $1 is reddish: its red above its green
# and its blue by $4 (40 when not given) or more.
reddish() {
  local r g b
  read -r r g b < <(pixel "$1" "$2" "$3")
  [ "$r" -ge $((g + ${4:-40})) ] && [ "$r" -ge $((b + ${4:-40})) ]
}

# The brush picker's tool buttons on a 1280 x 1024 screen, by index: oil
# paint, the pencils, the palette knife, the pens, chalk, crayon, the
# eraser. The picker stays centred on the window's left edge, the same
# screen rows in a smaller window.
tool_x=(44 88 132 44 88 132 44)
tool_y=(348 348 348 392 392 392 436)
# The indexes of the buttons lit in shot $1 (the window's left edge at x
# $2, 0 when not given): an icon at full opacity has pixels far lighter
# than a resting one, dimmed to 100.
lit_tools() {
  local i lit=() max
  for i in 0 1 2 3 4 5 6; do
    max=$(convert "$shots/$1.png" -crop "24x24+$((tool_x[i] + ${2:-0} - 12))+$((tool_y[i] - 12))" +repage \
      -colorspace gray -format '%[fx:maxima]' info:)
    awk -v m="$max" 'BEGIN { exit !(m > 0.7) }' && lit+=("$i")
  done
  echo "${lit[*]}"
}
# Whether the buttons lit in shot $1 are "$2" (the window's left edge at
# $3).
lit_is() { [ "$(lit_tools "$1" "${3:-0}")" = "$2" ]; }
