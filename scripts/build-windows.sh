#!/usr/bin/env bash
# Cross-builds the Windows programs with Debian's mingw-w64 compilers:
#   scripts/build-windows.sh [--tests] [OUT_DIR]     (OUT_DIR defaults to build/windows)
# leaves vantrel.exe and vantrel-cli.exe in OUT_DIR with the Windows builds of
# ffmpeg.exe and ffprobe.exe in OUT_DIR/libs, where the programs look for
# them, and the setup program Vantrel-Setup-<version>.exe that installs all
# four with its update manifest latest.yml. --tests also builds the test
# programs that scripts/test-windows.sh runs under wine.
#
# The libraries come from Debian's own source packages, of the versions the
# Linux build uses, built for the target once and kept in OUT_DIR/deps; the
# header-only ones from the installed Debian packages. The system's apt setup
# is left alone: source lists live in OUT_DIR/deps/apt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tests=OFF
out_dir=build/windows
while [ $# -gt 0 ]; do
  case "$1" in
    --tests) tests=ON ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) out_dir=$1 ;;
  esac
  shift
done
mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
deps=$out_dir/deps
prefix=$deps/prefix
jobs=$(nproc)

bash scripts/deps.sh --windows

# --- Debian source packages, fetched without touching the system's apt setup ---
apt_options=()
prepare_source_lists() {
  [ "${#apt_options[@]}" -eq 0 ] || return 0
  local apt=$deps/apt
  mkdir -p "$apt/parts" "$apt/lists/partial"
  rm -f "$apt"/parts/*
  local sources
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -e "$sources" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$sources" >"$apt/parts/$(basename "$sources")"
  done
  for sources in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$sources" ] || continue
    sed -nE 's/^deb[[:space:]]+(.*)/deb-src \1/p' "$sources" >"$apt/parts/$(basename "$sources")"
  done
  apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
               -o "Dir::State::Lists=$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
               -o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" update -q >/dev/null
}

# The source of the Debian package that built `binary_package` as installed
# here, unpacked with Debian's patches into $deps/src/NAME-VERSION; prints that folder.
unpacked_source() {
  local binary_package=$1
  local source version folder
  source=$(dpkg-query -W -f='${source:Package}' "$binary_package")
  version=$(dpkg-query -W -f='${source:Version}' "$binary_package")
  folder=$deps/src/$source-$version
  if [ ! -e "$folder/.unpacked" ]; then
    prepare_source_lists
    local download=$deps/src/download
    rm -rf "$download" "$folder"
    mkdir -p "$download"
    (cd "$download" && apt-get "${apt_options[@]}" source --download-only -q "$source=$version" >/dev/null &&
      dpkg-source --no-check -x ./*.dsc "$folder" >/dev/null)
    rm -rf "$download"
    touch "$folder/.unpacked"
  fi
  echo "$folder"
}

# Builds a CMake project for Windows and installs it into $prefix, once per
# name, source folder, options and CMakeLists.txt.
build_library() {
  local name=$1 source_dir=$2; shift 2
  local stamp=$deps/stamps/$name
  local built
  built="$source_dir $* $(sha256sum <"$source_dir/CMakeLists.txt" | cut -c1-16)"
  if [ "$(cat "$stamp" 2>/dev/null)" = "$built" ]; then return 0; fi
  echo "Building $name for Windows from $source_dir"
  local build=$deps/build/$name
  rm -rf "$build"
  mkdir -p "$deps/build"
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwW64Toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
    { tail -30 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" --target install >>"$build.log" 2>&1 || { tail -30 "$build.log" >&2; exit 1; }
  rm -rf "$build"
  mkdir -p "$(dirname "$stamp")"
  echo "$built" >"$stamp"
}

# Header-only libraries: the installed Debian packages' headers and CMake
# files; libmpv's headers give the player its types (the library is loaded at
# run time).
mkdir -p "$prefix/include" "$prefix/share/cmake"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/stb "$prefix/include/stb"
ln -sfn /usr/include/mpv "$prefix/include/mpv"
ln -sfn /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"

# The libraries the programs link, as NAME, the Debian package whose source
# version the Linux build uses, and CMake options that leave out what the
# programs do not need (FreeType reads the embedded fonts only: no
# compressed, PNG-coloured or shaped glyphs).
LIBRARIES=(
  "fmt|libfmt-dev|-DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON"
  "webp|libwebp-dev|-DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF"
  "freetype|libfreetype-dev|-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
  "glfw|libglfw3-dev|-DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF"
)
for entry in "${LIBRARIES[@]}"; do
  IFS='|' read -r name package options <<<"$entry"
  # shellcheck disable=SC2086  # the options are separate words
  build_library "$name" "$(unpacked_source "$package")" $options
done
# Dear ImGui's Debian source builds with a Makefile for Linux; a CMake file of
# ours builds the same parts from it.
build_library imgui "$root/cmake/windows/imgui" -DIMGUI_SOURCE_DIR="$(unpacked_source libimgui-dev)"
if [ "$tests" = ON ]; then
  # Debian's googletest package ships the sources it builds libgtest from.
  build_library googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
fi

# --- FFmpeg for Windows: npm registry packages, pinned and checked -------------
# name@version and the registry's integrity value for it.
TOOL_PACKAGES=(
  "@ffmpeg-installer/win32-x64@4.1.0 ffmpeg.exe sha512-Drt5u2vzDnIONf4ZEkKtFlbvwj6rI3kxw1Ck9fpudmtgaZIHD4ucsWB2lCZBXRxJgXR+2IMSti+4rtM4C4rXgg=="
  "@ffprobe-installer/win32-x64@5.1.0 ffprobe.exe sha512-jMGYeAgkrdn4e2vvYt/qakgHRE3CPju4bn5TmdPfoAm1BlX1mY9cyMd8gf5vSzI8gH8Zq5WQAyAkmekX/8TSTg=="
)
mkdir -p "$deps/npm" "$out_dir/libs"
for entry in "${TOOL_PACKAGES[@]}"; do
  read -r package program integrity <<<"$entry"
  tarball=$deps/npm/$(echo "${package#@}" | tr '/@' '--').tgz
  if [ ! -e "$tarball" ]; then
    packed=$(cd "$deps/npm" && npm pack --silent "$package")
    mv "$deps/npm/$packed" "$tarball.part"
    digest="sha512-$(openssl dgst -sha512 -binary "$tarball.part" | base64 -w0)"
    if [ "$digest" != "$integrity" ]; then
      rm -f "$tarball.part"
      echo "$package: the downloaded package does not match its pinned integrity value" >&2
      exit 1
    fi
    mv "$tarball.part" "$tarball"
  fi
  if [ ! -e "$out_dir/libs/$program" ] || [ "$tarball" -nt "$out_dir/libs/$program" ]; then
    tar -xzf "$tarball" -C "$out_dir/libs" --strip-components=1 "package/$program"
    touch "$out_dir/libs/$program"
  fi
done

# --- The programs -----------------------------------------------------------------
# -O2 as in the Linux build: GCC 12's -O3 warns falsely (-Wrestrict) inside
# libstdc++'s string code, which -Werror turns into an error.
cmake -S . -B "$out_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwW64Toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/under_wine.sh" \
  -DVANTREL_BUILD_GUI=ON -DVANTREL_BUILD_BENCH=OFF -DVANTREL_BUILD_TESTS="$tests" -DVANTREL_FFMPEG_DIR="$out_dir/libs" >/dev/null
cmake --build "$out_dir" -j "$jobs"
