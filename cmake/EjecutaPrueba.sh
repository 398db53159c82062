#!/usr/bin/env bash
# Runs one test program for CTest and judges it by what it did, not by a word
# in its output: a program that failed a case fails (its exit code is QtTest's
# count of failures), however many others skipped; a program is reported as
# skipped (exit 77, the tests' SKIP_RETURN_CODE) only when it skipped and no case
# of its own passed, so a machine without a server or a tool shows it as such.
set -uo pipefail
salida=$(mktemp)
trap 'rm -f "$salida"' EXIT
"$@" 2>&1 | tee "$salida"
rc=${PIPESTATUS[0]}
((rc != 0)) && exit "$rc"
# initTestCase and cleanupTestCase pass in a program whose every case skipped.
if grep -q '^SKIP   : ' "$salida" &&
   ! grep '^PASS   : ' "$salida" | grep -qv '::\(initTestCase\|cleanupTestCase\)()'; then
  exit 77
fi
exit 0
