#!/usr/bin/env bash
# Installs every Debian package the native build, the cross build and the tests need, and
# prepares minizip for the cross build in a cache folder outside the repository.
# Idempotent; meant to run as root on a fresh Debian 12 machine.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

CACHE="${ZELVAR_CACHE:-$HOME/.cache/zelvar}"
ZLIB_SRC_VERSION="1:1.2.13.dfsg-1"

native_pkgs="build-essential cmake ninja-build zlib1g-dev libminizip-dev libgtest-dev googletest cc65"
cross_pkgs="g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev"
wine_pkgs="wine wine32:i386 xvfb xauth xdotool imagemagick x11-utils dpkg-dev"

# Adds a source entry for Debian's main archive (minizip is built from the zlib sources);
# succeeds only when it added one.
add_source_entry() {
  if [ -f /etc/apt/sources.list.d/zelvar-src.sources ] ||
     grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 1
  fi
  $SUDO tee /etc/apt/sources.list.d/zelvar-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
}

missing=""
for p in $native_pkgs $cross_pkgs $wine_pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done

if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  add_source_entry || true
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends $native_pkgs $cross_pkgs $wine_pkgs
fi

# minizip for the cross build: built from Debian's zlib source package, outside the repository.
MZ="$CACHE/minizip-i686"
if [ ! -f "$MZ/lib/libminizip.a" ]; then
  if add_source_entry; then $SUDO apt-get update -qq; fi
  work="$CACHE/zlib-src"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source --download-only "zlib=$ZLIB_SRC_VERSION" >/dev/null)
  tarball=$(ls "$work"/zlib_*.orig.tar.* | head -n 1)
  tar -xf "$tarball" -C "$work"
  src=$(find "$work" -maxdepth 3 -type d -path '*contrib/minizip' | head -n 1)
  mkdir -p "$MZ/lib" "$MZ/include/minizip"
  for f in unzip ioapi; do
    i686-w64-mingw32-gcc-posix -O2 -c "$src/$f.c" -o "$work/$f.o" -DNOCRYPT -DNOUNCRYPT
  done
  i686-w64-mingw32-ar rcs "$MZ/lib/libminizip.a" "$work/unzip.o" "$work/ioapi.o"
  cp "$src/unzip.h" "$src/ioapi.h" "$MZ/include/minizip/"
  rm -rf "$work"
fi

# DirectSound under Wine needs an ALSA device; a null one is enough for the tests.
if [ ! -f "$HOME/.asoundrc" ]; then
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
fi
echo "dependencies ready (minizip for the cross build in $MZ)"
