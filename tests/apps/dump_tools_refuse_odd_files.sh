#!/bin/sh
# Runs gxtdump and txddump on a device, a named pipe, a link to /dev/zero, a
# folder, a missing file, a sparse file larger than its format holds and a
# short file; each run must end within 10 seconds with status 1 and its
# message on standard error.
#   dump_tools_refuse_odd_files.sh GXTDUMP TXDDUMP WORKDIR
set -u
gxtdump=$1 txddump=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
mkfifo "$work/pipe.gxt"
ln -s /dev/zero "$work/zero.txd"
ln -s /dev/zero "$work/zero.gxt"
mkdir "$work/folder.gxt"
truncate -s 4294967296 "$work/huge.gxt"
truncate -s 4294967309 "$work/huge.txd"
printf 'GX' > "$work/short.gxt"
failures=0

# expect TOOL FILE MESSAGE: status 1 and MESSAGE in the error output.
expect() {
  timeout 10 "$1" "$2" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  if [ "$status" -ne 1 ] || ! grep -qF -- "$3" "$work/err"; then
    echo "FAIL: $(basename "$1") $2: status $status, expected 1 and \"$3\"; stderr:"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}

for tool in "$gxtdump" "$txddump"; do
  expect "$tool" /dev/zero 'Cannot open file "/dev/zero". Not a regular file'
  expect "$tool" /dev/null 'Cannot open file "/dev/null". Not a regular file'
  expect "$tool" "$work/pipe.gxt" "Cannot open file \"$work/pipe.gxt\". Not a regular file"
  expect "$tool" "$work/zero.txd" "Cannot open file \"$work/zero.txd\". Not a regular file"
  expect "$tool" "$work/folder.gxt" "Cannot open file \"$work/folder.gxt\". Is a directory"
  expect "$tool" "$work/missing.gxt" "Cannot open file \"$work/missing.gxt\". No such file or directory"
done
expect "$gxtdump" "$work/huge.gxt" "Cannot open file \"$work/huge.gxt\". File too large"
expect "$txddump" "$work/huge.txd" "Cannot open file \"$work/huge.txd\". File too large"
expect "$gxtdump" "$work/short.gxt" "Stream read error"
rm -rf "$work"
[ "$failures" -eq 0 ] && echo "all refused" || exit 1
