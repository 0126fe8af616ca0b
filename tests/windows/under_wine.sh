#!/usr/bin/env bash
# How ctest runs a Windows program: under wine, as wine64 would, but a run
# that fails says with what status. With WINEDEBUG=-all a program that wine
# could not start or that died before writing anything leaves no other trace.
#   under_wine.sh PROGRAM.exe [ARGUMENTS...]
/usr/lib/wine/wine64 "$@"
status=$?
[ "$status" -eq 0 ] || echo "under wine: $(basename "$1") ended with status $status" >&2
exit "$status"
