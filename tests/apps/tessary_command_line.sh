#!/bin/sh
# Runs tessary from the command line as a user does on a machine without a
# display (no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM, no
# XDG_RUNTIME_DIR): help, version and unknown options answer before any
# window is made; switch runs print only their own lines ("tessary: ..." on
# standard error), nothing of Qt's; a first argument that names an existing
# file is a file, never an option.
#   tessary_command_line.sh TESSARY DEMO_TXD WORKDIR
set -u
tessary=$1 demo=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1
failures=0

fail() {
  echo "FAIL: $*"
  echo "--- stdout:"; cat "$work/out"
  echo "--- stderr:"; cat "$work/err"
  failures=$((failures + 1))
}

# run ARGS...: the program without a display, its status in $status.
run() {
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
    "$tessary" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
}

# The usage names every switch, each with a line of its own.
usage_complete() {
  for sw in /settovc /settosa /compress /decompress /extract /build --help --version; do
    grep -qF -- "  $sw" "$1" || grep -qF -- ", $sw" "$1" || return 1
  done
}

for arg in --help -h --HELP; do
  run "$arg"
  if [ "$status" -ne 0 ] || [ -s "$work/err" ] || ! head -n 1 "$work/out" | grep -qx 'Usage: tessary \[FILE.txd\]' ||
     ! usage_complete "$work/out"; then
    fail "$arg: status $status, expected 0, the usage on standard output and nothing on standard error"
  fi
done

run --version
if [ "$status" -ne 0 ] || [ -s "$work/err" ] || [ "$(cat "$work/out")" != "Tessary 4.5, Build 27100X" ]; then
  fail "--version: status $status, expected 0 and the version line alone"
fi

for arg in --bogus --settovc2; do
  run "$arg" file.txd
  if [ "$status" -ne 2 ] || [ -s "$work/out" ] || ! grep -qxF "tessary: unknown option \"$arg\"" "$work/err" ||
     ! usage_complete "$work/err"; then
    fail "$arg: status $status, expected 2 and the usage on standard error only"
  fi
done

# A file named like an option is opened as a file: here that needs a
# display, which is said plainly instead of an abort.
: >"$work/--help"
run --help
if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! grep -q '^tessary: no display to show the editor on' "$work/err"; then
  fail "a file named --help: status $status, expected 1 and the display message"
fi
rm -f "$work/--help"

# Switch runs: their own lines only, no Qt notes, no window.
cp "$demo" "$work/demo.txd"
run /extract demo.txd
if [ "$status" -ne 0 ] || [ -s "$work/out" ] || [ -s "$work/err" ] || [ ! -f "$work/demo/carbody.tga" ]; then
  fail "/extract: status $status, expected 0, the TGA files and no output at all"
fi
for sw in /compress /decompress; do
  run "$sw" demo.txd out.txd
  if [ "$status" -ne 0 ] || [ -s "$work/out" ] || [ -s "$work/err" ] || [ ! -s "$work/out.txd" ]; then
    fail "$sw: status $status, expected 0, out.txd and no output at all"
  fi
done
run --SETTOVC demo.txd
if [ "$status" -ne 0 ] || [ -s "$work/out" ] || [ -s "$work/err" ]; then
  fail "--SETTOVC: status $status, expected 0 and no output at all"
fi

# Failing switch runs: status 1, each line on standard error the program's
# own, the file named for what it is.
mkdir "$work/folder.txd"
mkfifo "$work/pipe.txd"
expect_refused() {  # MESSAGE ARGS...
  message=$1
  shift
  run "$@"
  if [ "$status" -ne 1 ] || [ -s "$work/out" ] || ! grep -qxF "tessary: $message" "$work/err" ||
     grep -qv '^tessary: ' "$work/err"; then
    fail "$*: status $status, expected 1 and only \"tessary: $message\""
  fi
}
for sw in /settovc /extract /build; do
  expect_refused "Cannot open file \"folder.txd\". Is a directory" "$sw" folder.txd
  expect_refused "Cannot open file \"pipe.txd\". Not a regular file" "$sw" pipe.txd
  expect_refused "Cannot open file \"/dev/null\". Not a regular file" "$sw" /dev/null
done
expect_refused "Cannot open file \"pipe.txd\". Not a regular file" /compress pipe.txd out.txd
expect_refused "The file \"missing.txd\" does not exist: nothing was done." /extract missing.txd
expect_refused "Cannot create file \"$work/pipe.txd\". Not a regular file" /compress demo.txd "$work/pipe.txd"

cd / && rm -rf "$work"
[ "$failures" -eq 0 ] && echo "all as expected" || exit 1
