#!/bin/sh
# Makes the Windows setup program and, beside it, the update manifest
# latest.yml that the update server publishes with it.
#   make_setup.sh VERSION PROGRAM_DIR FFMPEG_DIR ICON OUT_DIR
# PROGRAM_DIR holds vantrel.exe and vantrel-cli.exe, FFMPEG_DIR ffmpeg.exe
# and ffprobe.exe; OUT_DIR receives Vantrel-Setup-VERSION.exe and latest.yml.
set -eu
version=$1 program_dir=$2 ffmpeg_dir=$3 icon=$4 out_dir=$5
here=$(cd "$(dirname "$0")" && pwd)
name="Vantrel-Setup-$version.exe"

makensis -V2 "-DVERSION=$version" "-DPROGRAM_DIR=$program_dir" "-DFFMPEG_DIR=$ffmpeg_dir" \
  "-DICON=$icon" "-DOUT_FILE=$out_dir/$name.part" "$here/vantrel.nsi"

digest=$(openssl dgst -sha512 -binary "$out_dir/$name.part" | base64 -w0)
size=$(stat -c %s "$out_dir/$name.part")
# The installer first, under both the path: key and the files: list.
cat >"$out_dir/latest.yml.part" <<MANIFEST
version: $version
files:
  - url: $name
    sha512: $digest
    size: $size
path: $name
sha512: $digest
MANIFEST
mv "$out_dir/$name.part" "$out_dir/$name"
mv "$out_dir/latest.yml.part" "$out_dir/latest.yml"
