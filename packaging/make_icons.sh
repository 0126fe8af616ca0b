#!/bin/sh
# Makes the desktop icons from the program's logo: the dark margin around the
# rounded square becomes transparent, then one PNG per size in the layout of
# the hicolor theme.
#   make_icons.sh LOGO OUTPUT_DIR ICON_NAME SIZE...
set -eu
logo=$1
out=$2
name=$3
shift 3

mkdir -p "$out"
art="$out/$name.png"
# The margin is one ring around the square, so a fill from one corner clears
# it all and keeps the anti-aliased edge; the tolerance covers the JPEG's
# noise in the flat margin.
convert "$logo" -alpha set -fuzz 12% -fill none -draw 'color 0,0 floodfill' "$art"
for size in "$@"; do
  mkdir -p "$out/${size}x${size}/apps"
  convert "$art" -resize "${size}x${size}" -strip "PNG32:$out/${size}x${size}/apps/$name.png"
done
rm "$art"
