#!/usr/bin/env bash
# scripts/soak.sh [minutes]: long use of the real program on a virtual X
# display of its own (1280 x 1024), run by hand, never by the test command.
# xdotool paints random strokes with every tool the number keys choose, at
# random lengths and speeds, with undo and redo, zoom out and in, saves the
# painting and opens it again (stub zenity answers the file dialogs), for
# the given minutes (30 by default); each step waits for the screen to
# settle before the next. The program's resident memory is written each
# minute to build/soak/memory.txt (minute, kB) and to the output; a crash,
# a screen still changing 60 s after a step, or a reopen whose file dialog
# is not asked for and ended within 60 s ends the run with status 1. It
# builds build/release first.
#
#   bash scripts/soak.sh 30
set -u
minutes=${1:-30}
[[ "$minutes" =~ ^[0-9]+$ ]] && [ "$minutes" -gt 0 ] || {
  echo "usage: soak.sh [minutes]" >&2
  exit 2
}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# On a display of its own: build, then run this script again under Xvfb.
if [ -z "${DAUBLIN_X11_DISPLAY:-}" ] || [ "${DAUBLIN_X11_DISPLAY}" != "${DISPLAY:-}" ]; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-/work}
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
  cmake --build "$root/build/release" -j 2 --target daublin >/dev/null || exit 1
  exec bash "$root/testsupport/x11-run.sh" 1280x1024x24 bash "$0" "$minutes"
fi

source "$root/testsupport/x11-helpers.sh"

# The program the build made, started through the shared start (its
# temporary folder and the program are taken away at the end, whatever
# happens); the shots of the steps go to build/soak/shots.
out="$root/build/soak"
mkdir -p "$out"
: >"$out/memory.txt"
x11_program_setup "$root/build/release/bin/daublin" "$out/shots" '*.png'
source "$x11_support/x11-shots.sh" # settled
# The stand-in zenity: the file dialogs answer the soak's painting, which
# the steps write into $work/answers before each; every other question is
# answered no.
answering_zenity no
x11_program_start
await "the first screen drawn" settled start true

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended (status $(wait "$pid"; echo $?))"; }
# A command to xdotool, bounded: 60 s without an answer is a hang.
x() { alive && xdo "on: $*" "$@"; }

# A stroke of random length and speed inside the canvas's middle: the
# pauses between its moves are the point, the speeds a painter's hand
# takes, not a wait for the program.
stroke() {
  local x0=$((350 + RANDOM % 600)) y0=$((250 + RANDOM % 550)) n=$((5 + RANDOM % 60)) i
  local dx=$((RANDOM % 13 - 6)) dy=$((RANDOM % 13 - 6)) args
  args=(mousemove --sync "$x0" "$y0" mousedown 1)
  for ((i = 1; i <= n; i++)); do
    local px=$((x0 + dx * i + RANDOM % 5 - 2)) py=$((y0 + dy * i + RANDOM % 5 - 2))
    ((px < 320)) && px=320
    ((px > 980)) && px=980
    ((py < 220)) && py=220
    ((py > 830)) && py=830
    args+=(mousemove "$px" "$py" sleep "0.0$((RANDOM % 3))")
  done
  args+=(mouseup 1)
  x "${args[@]}"
}

# Every step waits for the program to have drawn what it did: the screen
# the same in two shots in a row. Input never piles up ahead of it, and a
# program that keeps drawing for 60 s counts as a hang.
drawn() {
  rm -f "$shots/step.png"
  await "the screen to settle after $1" settled step true
}

start=$(date +%s)
minute=0
zoom=0
strokes=0 undos=0 redos=0 zooms=0 saves=0 opens=0
echo "0 $(rss)" | tee -a "$out/memory.txt"
while :; do
  now=$(date +%s)
  if ((now - start >= (minute + 1) * 60)); then
    minute=$((minute + 1))
    alive
    echo "$minute $(rss)" | tee -a "$out/memory.txt"
    ((minute >= minutes)) && break
  fi
  x windowfocus --sync "$wid"
  case $((RANDOM % 20)) in
  0 | 1) x key "$((1 + RANDOM % 7))"; step="a tool key" ;;
  2 | 3) x key z; undos=$((undos + 1)) step="undo" ;;
  4) x key shift+z; redos=$((redos + 1)) step="redo" ;;
  5) x key y; redos=$((redos + 1)) step="redo" ;;
  6)
    # Between a half and four times, so that most strokes land on the canvas.
    if ((RANDOM % 2 == 0 && zoom > -1)); then
      x key F7; zoom=$((zoom - 1))
    elif ((zoom < 2)); then
      x key F8; zoom=$((zoom + 1))
    fi
    zooms=$((zooms + 1)) step="a zoom"
    ;;
  7)
    if ((RANDOM % 4 == 0)); then
      # Saved, then opened again: unmodified, so no prompt comes first.
      # The program takes its keys in order, so the open's file dialog,
      # once asked for and ended, tells that both keys were taken.
      echo "$work/soak.ptg" >"$work/answers"
      x key s
      await "the save to finish" eval 'test -s "$work/soak.ptg" && no_dialog'
      x windowfocus --sync "$wid"
      echo "$work/soak.ptg" >"$work/answers"
      asked=$(zenity_asked file-selection)
      x key o
      await "the open's file dialog to have been asked and ended" dialog_over file-selection "$asked"
      saves=$((saves + 1)) opens=$((opens + 1)) step="the open"
    else
      stroke; strokes=$((strokes + 1)) step="a stroke"
    fi
    ;;
  *) stroke; strokes=$((strokes + 1)) step="a stroke" ;;
  esac
  alive
  drawn "$step"
done
import -window root "$out/last.png" 2>/dev/null
echo "soak: $minutes min, $strokes strokes, $undos undos, $redos redos, $zooms zooms," \
  "$saves saves and reopens; resident memory in kB by minute in $out/memory.txt"
