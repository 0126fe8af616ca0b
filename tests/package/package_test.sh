#!/usr/bin/env bash
# Builds the Debian package from a built tree and looks at it as an installed
# system would: its control fields and file list, `cmake --install` into a
# prefix of its own, the desktop entry, AppStream file, icons and man pages,
# then the programs unpacked from it, run on a generated clip.
#   package_test.sh BUILD_DIR VERSION CLOSE_WINDOW_PROGRAM
set -uo pipefail

build=$1
version=$2
close_window=$3
root="$(cd "$(dirname "$0")/../.." && pwd)"
app_id=org.vantrel.Vantrel
icon_sizes=(16 22 24 32 48 64 128 256 512)

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Ends the test at once when nothing after this step can be checked.
give_up() {
  echo "FAIL: $*" >&2
  exit 1
}

# The programs write their settings and results into a home of their own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

# Regular files an installation holds, relative to its prefix.
installed_files() {
  printf '%s\n' bin/vantrel bin/vantrel-cli \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/man/man1/vantrel.1.gz share/man/man1/vantrel-cli.1.gz
  for size in "${icon_sizes[@]}"; do
    echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  done
}

echo "--- building the package"
deb=$(bash "$root/scripts/package.sh" "$build" | tail -n 1)
[ -f "$deb" ] || give_up "scripts/package.sh made no package"
echo "$deb ($(du -h "$deb" | cut -f1))"

echo "--- control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantrel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the program's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# Package names the Depends field accepts, alternatives included.
depends=$(field Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/^ +| +$//g' | sort -u)
echo "Depends: $(field Depends)"
for needed in ffmpeg libmpv2; do
  grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed"
done

echo "--- file list"
# "perms owner/group size date time ./path"
listing=$(dpkg-deb -c "$deb")
diff <(installed_files | sed 's|^|./usr/|' | sort) \
     <(awk '$1 ~ /^-/ {print $6}' <<<"$listing" | sort) ||
  fail "the package's files differ from the expected list (< expected, > packaged)"
awk '$2 != "root/root" {print "  not owned by root: " $6; bad = 1} END {exit bad}' <<<"$listing" ||
  fail "files not owned by root"
awk '$1 ~ /^-/ {
       want = ($6 ~ /^\.\/usr\/bin\//) ? "-rwxr-xr-x" : "-rw-r--r--"
       if ($1 != want) {print "  " $1 " " $6 " (want " want ")"; bad = 1}
     } END {exit bad}' <<<"$listing" || fail "files with the wrong mode"

echo "--- cmake --install into a prefix of its own"
# Staged under DESTDIR, so that a file meant for outside the prefix shows up
# in the list instead of landing on this machine.
prefix=/opt/vantrel
DESTDIR="$work/staged" cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
diff <(installed_files | sed "s|^|.$prefix/|" | sort) <(cd "$work/staged" && find . -type f | sort) ||
  fail "cmake --install put other files than expected (< expected, > installed)"

echo "--- unpacking into a scratch root"
scratch="$work/root"
dpkg-deb -x "$deb" "$scratch" || give_up "dpkg-deb -x failed"
usr="$scratch/usr"

# Every library the programs link must come from a package the Depends field names.
# "program soname path" for each library a program names, as the loader finds it.
needed=""
for program in "$usr/bin/vantrel" "$usr/bin/vantrel-cli"; do
  if readelf -S "$program" | grep -q '\.debug_info'; then
    fail "$(basename "$program") still carries its debugging information"
  fi
  resolved=$(ldd "$program")
  for soname in $(readelf -d "$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'); do
    needed+="$(basename "$program") $soname $(awk -v lib="$soname" '$1 == lib && $2 == "=>" {print $3}' <<<"$resolved")"$'\n'
  done
done
# One look-up for them all, as each reads the whole package database:
# "package:arch: path" for each path or the file it links to.
owners=$(awk 'NF == 3 {print $3}' <<<"$needed" | sort -u | while read -r path; do
  echo "$path"
  realpath "$path"
done | sort -u | xargs dpkg -S 2>/dev/null)
while read -r program soname path; do
  [ -n "$program" ] || continue
  owner=$(awk -F': ' -v a="$path" -v b="$(realpath "$path" 2>/dev/null)" '$2 == a || $2 == b {print $1; exit}' \
    <<<"$owners")
  owner=${owner%%:*}
  if [ -z "$owner" ]; then
    fail "$program needs $soname, which no installed package holds"
  elif ! grep -qx "$owner" <<<"$depends"; then
    fail "$program needs $soname from $owner, which Depends does not name"
  fi
done <<<"$needed"

echo "--- desktop entry"
desktop="$usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate found faults"
entry() { sed -nE "s/^$1=//p" "$desktop"; }
read -r exec_program exec_files <<<"$(entry Exec)"
[ -x "$usr/bin/$exec_program" ] || fail "Exec names '$exec_program', which is not in the package's bin"
[ "$exec_files" = "%F" ] || fail "Exec takes '$exec_files' instead of a list of files (%F)"
[ "$(entry Icon)" = "$app_id" ] || fail "Icon is '$(entry Icon)'"

# The types of the file dialog's extensions, two ways: each extension's type
# in the shared MIME database is listed, and each listed type belongs to one
# of them (the database may give an extension more than one type).
mime_types=$(entry MimeType | tr ';' '\n' | sed '/^$/d')
extensions=$(grep -rl 'FILE_FILTER_EXTENSIONS =' "$root/src" | xargs sed -n '/FILE_FILTER_EXTENSIONS =/,/};/p' |
  grep -o '"[a-z0-9]*"' | tr -d '"')
[ "$(wc -l <<<"$extensions")" -ge 10 ] || give_up "could not read the file dialog's extensions from src/"
claimed=""
for extension in $extensions; do
  types=$(awk -F: -v glob="*.$extension" 'tolower($3) == glob {print $2}' /usr/share/mime/globs2)
  [ -n "$types" ] || fail "the MIME database knows no type for .$extension"
  grep -qxF -f <(echo "$types") <<<"$mime_types" || fail ".$extension ($(echo $types)) is not in MimeType"
  claimed+="$types"$'\n'
done
for type in $mime_types; do
  grep -qxF "$type" <<<"$claimed" || fail "MimeType lists $type, which no accepted extension has"
done

echo "--- AppStream metadata"
metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate found faults"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
newest_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest_release" = "$version" ] || fail "the newest release in the metainfo is '$newest_release', not $version"
for binary in $(sed -nE 's|.*<binary>(.*)</binary>.*|\1|p' "$metainfo"); do
  [ -x "$usr/bin/$binary" ] || fail "the metainfo provides $binary, which the package lacks"
done

echo "--- icons"
for size in "${icon_sizes[@]}"; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  # "PNG 16x16 srgba" and a corner outside the rounded square is transparent.
  described=$(identify -format '%m %wx%h %[channels] %[fx:p{0,0}.a]' "$icon" 2>&1)
  [ "$described" = "PNG ${size}x${size} srgba 0" ] || fail "icon ${size}x${size}: $described"
done

echo "--- man pages"
for page in vantrel vantrel-cli; do
  file="$usr/share/man/man1/$page.1.gz"
  text=$(LC_ALL=C MANWIDTH=100 man --warnings -l "$file" 2>"$work/man_warnings") || fail "man cannot show $page(1)"
  [ ! -s "$work/man_warnings" ] || fail "$page(1) renders with warnings: $(cat "$work/man_warnings")"
  sed -n '/^NAME/,/^[A-Z]/p' <<<"$text" | grep -q "^ *$page - ." || fail "$page(1) has no NAME line"
  printf '%s\n' "$text" >"$work/$page.txt"
done
for option in $("$usr/bin/vantrel-cli" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  grep -qF -- "$option" "$work/vantrel-cli.txt" || fail "vantrel-cli(1) does not mention $option from --help"
done

echo "--- the unpacked vantrel-cli"
# A flat green picture: if the window shows it, the preview played the file.
clip="$work/clip.mp4"
ffmpeg -v error -f lavfi -i color=c=0x00ff00:size=320x240:rate=25:duration=1 \
  -f lavfi -i sine=frequency=440:duration=1 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$clip" ||
  give_up "could not generate the clip"
probe=$("$usr/bin/vantrel-cli" probe "$clip") || fail "vantrel-cli probe failed"
echo "$probe"
for expected in '"width": *320' '"height": *240' '"has_audio": *true' '"video_codec": *"h264"'; do
  grep -qE "$expected" <<<"$probe" || fail "probe output lacks $expected"
done
events=$("$usr/bin/vantrel-cli" compress --json --out-dir "$work/out" --set target_size=none "$clip") ||
  fail "vantrel-cli compress failed: $events"
output=$(sed -nE 's/.*"event": *"done".*"output": *"([^"]*)".*/\1/p' <<<"$events")
if [ -z "$output" ] || [ ! -s "$output" ]; then
  fail "compress reported no output file: $events"
else
  duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$output")
  awk -v d="$duration" 'BEGIN {exit !(d > 0.8 && d < 1.2)}' || fail "the compressed file lasts '$duration' s"
fi

echo "--- the unpacked vantrel under Xvfb"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || give_up "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# As after a first start: the consent question answered, so no first-run
# window covers the preview; the servers point where nothing listens.
mkdir -p "$XDG_CONFIG_HOME/vantreldesktop"
printf '{\n  "consentPrompted": true,\n  "shareGlobalStats": false,\n  "shareCrashReports": false,\n  "updatedAt": 0\n}' \
  >"$XDG_CONFIG_HOME/vantreldesktop/privacy_prefs.json"

# Starts the unpacked vantrel with the given arguments and waits for its window.
start_vantrel() {
  VANTREL_UPDATE_URL=https://127.0.0.1:1 VANTREL_REPORT_URL=https://127.0.0.1:1 \
    "$usr/bin/vantrel" "$@" >"$work/vantrel.log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Vantrel$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || give_up "no window appeared: $(cat "$work/vantrel.log")"
}

# Closes the window as a window manager does; vantrel must exit with 0.
close_vantrel() {
  "$close_window" "$window" || fail "could not ask the window to close"
  for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "vantrel did not exit after its window was closed"
  else
    wait "$app_pid"
    status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "vantrel exited with status $status: $(cat "$work/vantrel.log")"
  fi
}

# How many pixels of the work column (left, under the header with its violet
# logo) are violet, in the screenshot just taken.
work_column_violet() {
  convert "$work/window.png" -crop 952x822+24+78 +repage -fuzz 4% -fill black +opaque '#7C3AED' \
    -fill white -opaque '#7C3AED' -format '%[fx:int(mean * w * h)]' info:
}

start_vantrel "$clip"
# WM_CLASS(STRING) = "instance", "class"
window_class=$(xprop -id "$window" WM_CLASS | sed -nE 's/.*, "(.*)"$/\1/p')
[ "$window_class" = "$(entry StartupWMClass)" ] ||
  fail "the window's class '$window_class' is not the desktop entry's StartupWMClass '$(entry StartupWMClass)'"

# The clip given on the command line shows in the preview: a good share of
# the window is its green.
green=0
for _ in $(seq 60); do
  import -window "$window" "$work/window.png" 2>/dev/null &&
    green=$(convert "$work/window.png" -fuzz 10% -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' \
      -format '%[fx:int(mean * 100)]' info:)
  [ "$green" -ge 5 ] && break
  sleep 0.5
done
[ "$green" -ge 5 ] || fail "the clip does not show in the window (${green}% of it is the clip's green)"
# One file: no batch queue, so no violet "▶ Compress All" under the preview
# (the timeline's two handles are all the violet there).
import -window "$window" "$work/window.png" 2>/dev/null
violet=$(work_column_violet)
[ "$violet" -lt 800 ] || fail "one file on the command line shows a batch queue ($violet violet pixels)"
close_vantrel

# --- Several files on the command line --------------------------------------
# Open With on a selection passes every file: `vantrel A B` opens them as a
# batch, the first one playing and the queue under the preview with its
# violet "▶ Compress All".
second="$work/second clip.mp4"
ffmpeg -v error -f lavfi -i color=c=0x0000ff:size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p \
  "$second" || give_up "could not generate the second clip"
start_vantrel "$clip" "$second"
violet=0
green=0
for _ in $(seq 60); do
  if import -window "$window" "$work/window.png" 2>/dev/null; then
    violet=$(work_column_violet)
    green=$(convert "$work/window.png" -fuzz 10% -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' \
      -format '%[fx:int(mean * 100)]' info:)
  fi
  [ "$violet" -ge 800 ] && [ "$green" -ge 5 ] && break
  sleep 0.5
done
[ "$violet" -ge 800 ] || fail "two files on the command line show no batch queue ($violet violet pixels)"
[ "$green" -ge 5 ] || fail "the first of two files does not play (${green}% of the window is its green)"
close_vantrel

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed"
