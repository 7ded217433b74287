#!/usr/bin/env bash
# Speed, headless: frames per second of `romrun --bench` (best of three) on the two public
# games and the project's benchmark fixture, beside a fast reference emulator core run on the
# same images through a small libretro host, and the ratio.
#
#   bash tools/bench.sh [FRAMES]      (default 3000 frames per run)
#
# The games are read from ZELVAR_TEST_ROMS (default ../shared/roms beside the checkout). The
# reference core is Debian's libretro-nestopia package, installed here when missing; the
# host is retrobench.c from the tools folder beside the ROMs folder, compiled into the build folder. The tests never need
# either.
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-3000}"
roms="${ZELVAR_TEST_ROMS:-../shared/roms}"
build=build/release
core=/usr/lib/x86_64-linux-gnu/libretro/nestopia_libretro.so
host_source="$roms/../tools/retrobench.c"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target romrun zelvar_fixtures >/dev/null

if [ ! -f "$core" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q libretro-nestopia >/dev/null
  else
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q libretro-nestopia >/dev/null
  fi
fi
host=""
if [ -f "$host_source" ] && [ -f "$core" ]; then
  host="$build/retrobench"
  gcc -O2 -o "$host" "$host_source" -ldl
fi

# One run's frames per second from a command that prints "fps: N" (romrun) or "... fps N ..."
# (host); 0 when it printed none.
fps_of() {
  local fps
  fps="$("${pin[@]}" "$@" 2>/dev/null | sed -n 's/.*fps:\{0,1\} \([0-9.]*\).*/\1/p' | tail -n 1)"
  echo "${fps:-0}"
}
max() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a) ? b : a }'; }

# Both emulators on one processor, their runs taken in turn, so that a slow spell of the
# machine (this is often a shared virtual one) falls on both alike; best of three each.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(($(nproc) - 1))"); fi

printf '%-22s %12s %12s %8s\n' "image" "zelvar fps" "reference" "ratio"
for image in "$roms/games/BladeBuster.nes" "$roms/games/nes15-NTSC.nes" "$build/fixtures/ppu_bench.nes"; do
  if [ ! -f "$image" ]; then
    printf '%-22s %12s\n' "$(basename "$image")" "missing"
    continue
  fi
  ours=0
  theirs=0
  for _ in 1 2 3; do
    ours="$(max "$ours" "$(fps_of "$build/tests/tools/romrun" --bench --frames "$frames" "$image")")"
    if [ -n "$host" ]; then theirs="$(max "$theirs" "$(fps_of "$host" "$core" "$image" "$frames")")"; fi
  done
  ratio="-"
  if [ -n "$host" ]; then
    ratio="$(awk -v a="$ours" -v b="$theirs" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')"
  else
    theirs="-"
  fi
  printf '%-22s %12s %12s %8s\n' "$(basename "$image")" "$ours" "$theirs" "$ratio"
done
