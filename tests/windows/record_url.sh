#!/bin/sh
# Stands in for the web browser that wine's winebrowser starts: writes the
# address it was given to C:\opened_url.txt of the wine prefix it runs in
# (only the Linux environment reaches it, and WINEPREFIX is this run's own).
record="$WINEPREFIX/drive_c/opened_url.txt"
printf '%s\n' "$1" >"$record.part" && mv "$record.part" "$record"
