#!/usr/bin/env bash
# The program without a display: with DISPLAY naming a display no server
# answers on, and with DISPLAY unset, it says so in one line on standard
# error and ends at once with a non-zero status (the wait only catches a
# program that runs on with no window). A display that goes away while the
# program runs ends it the same way.
# Usage: no-display.sh <path of the daublin program>
source "$(dirname "${BASH_SOURCE[0]}")/../../testsupport/x11-helpers.sh"
set -u
[ $# -eq 1 ] || fail "usage: no-display.sh <path of the daublin program>"
unset WAYLAND_DISPLAY

# A server of its own, to take away while the program runs. It takes the
# first free display number and writes it to the pipe once clients may
# connect; the start below runs on it.
pipe=$(mktemp -d) || fail "cannot make a folder for the pipe"
mkfifo "$pipe/display" || fail "cannot make a pipe"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$pipe/display" 2>"$pipe/server.log" </dev/null &
server=$!
number=
read -r -t 10 number <"$pipe/display"
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
  kill "$server" 2>/dev/null
  fail "Xvfb did not report a display within 10 s: $(cat "$pipe/server.log")"
fi
rm -rf "$pipe"
export DISPLAY=":$number" DAUBLIN_X11_DISPLAY=":$number"
x11_program_setup "$1"
pids+=("$server")

# A display number with no server: neither its socket nor its lock file.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do
  free=$((free + 1))
done

# Starts the program with the start's options given (the environment it
# runs in); it ends at once with a non-zero status, one line on standard
# error that holds $1 and nothing on standard output.
expect_one_line() {
  local says=$1 lines
  shift
  x11_program_start --no-window "$@"
  X11_WAIT_SECONDS=20 ended "$pid" "the program to end at once with $*"
  pid=""
  [ "$status" -ne 0 ] || fail "with $* the program ended with status 0"
  lines=$(wc -l <"$work/stderr")
  [ "$lines" -eq 1 ] || fail "with $* it wrote $lines lines on standard error: $(cat "$work/stderr")"
  grep -qF -- "$says" "$work/stderr" || fail "with $* the line does not say $says: $(cat "$work/stderr")"
  [ ! -s "$work/stdout" ] || fail "with $* it wrote on standard output: $(cat "$work/stdout")"
}
expect_one_line "cannot open the display \":$free\"" --env DISPLAY=":$free"
expect_one_line "DISPLAY is not set" --unset DISPLAY

# The program on the server of its own, which then goes away.
x11_program_start
kill "$server"
ended "$server" "the server to end"
X11_WAIT_SECONDS=20 ended "$pid" "the program to end after its display went away"
pid=""
[ "$status" -ne 0 ] || fail "the program ended with status 0 when its display went away"
grep -qF "the display \":$number\" was lost" "$work/stderr" ||
  fail "the program did not say its display was lost: $(cat "$work/stderr")"
echo "no-display: passed"
