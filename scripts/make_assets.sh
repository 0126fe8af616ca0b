#!/usr/bin/env bash
# Draws the program's artwork with ImageMagick: a violet rounded square with a
# white play triangle pressed between two inward chevrons.
#   assets/logo.jpg  1024 x 1024 baseline JPEG, three components
#   assets/icon.png  256 x 256 PNG, 8-bit RGB without alpha, not interlaced
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p assets

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 1024x1024 xc:'#0B0C10' \
  -fill '#7C3AED' -draw 'roundrectangle 64,64 959,959 200,200' \
  -fill white -draw 'polygon 412,352 412,672 680,512' \
  -draw 'polygon 352,160 512,256 672,160 672,224 512,320 352,224' \
  -draw 'polygon 352,864 512,768 672,864 672,800 512,704 352,800' \
  "$work/art.png"

convert "$work/art.png" -alpha off -colorspace sRGB -type TrueColor \
  -interlace none -sampling-factor 2x2 -quality 92 -strip assets/logo.jpg

convert "$work/art.png" -alpha off -resize 256x256 -interlace none -strip \
  -define png:color-type=2 -define png:bit-depth=8 PNG24:assets/icon.png
