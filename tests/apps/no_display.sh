#!/bin/sh
# Starts each program as a user would from a shell with no display to reach:
# DISPLAY naming a display with no server behind it, and DISPLAY,
# WAYLAND_DISPLAY and QT_QPA_PLATFORM all unset. Each must end with status 1
# and one plain line on standard error naming the program, nothing on
# standard output, and no abort.
#   no_display.sh WORKDIR PROGRAM...
set -u
work=$1
shift
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
failures=0

# A display number that no server listens on.
n=77
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

for program in "$@"; do
  name=$(basename "$program")
  for how in unreachable unset; do
    if [ "$how" = unreachable ]; then
      timeout 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$n" "$program" >out 2>err </dev/null
      status=$?
      why="cannot connect to DISPLAY \":$n\""
    else
      timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >out 2>err </dev/null
      status=$?
      why="DISPLAY is not set"
    fi
    lines=$(wc -l <err)
    if [ "$status" -ne 1 ] || [ -s out ] || [ "$lines" -ne 1 ] ||
       ! grep -qF "$name: no display to show the editor on ($why)" err; then
      echo "FAIL: $name with the display $how: status $status, expected 1 and one line on standard error"
      echo "--- stdout:"; cat out
      echo "--- stderr:"; cat err
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
