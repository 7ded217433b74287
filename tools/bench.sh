#!/usr/bin/env bash
# Speed, headless, with the sound on as a player has it: frames per second of `romrun --bench`
# (best of three) on the two public games and the project's benchmark fixture, at the front
# end's sound defaults (44,100 Hz, low quality) and once with high quality, beside two other
# emulator cores run on the same images through a small libretro host (which always render
# their sound): QuickNES, the fastest in common use, and Nestopia, the reference. Ratios above
# 1 mean Zelvar is faster. With valgrind installed it also counts the host instructions of a
# shorter run of each under callgrind, which do not swing with the machine's load.
#
#   bash tools/bench.sh [FRAMES]      (default 3000 frames per timed run)
#
# ZELVAR_BENCH_CALLGRIND_FRAMES sets the frames of the counted runs (default 600; 0 skips them).
# The games are read from ZELVAR_TEST_ROMS (default ../shared/roms beside the checkout); the
# host (retrobench.c) and the QuickNES core come from the tools folder beside the ROMs folder,
# Nestopia's core from Debian's libretro-nestopia package, installed here when missing. The
# tests never need any of them.
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-3000}"
counted_frames="${ZELVAR_BENCH_CALLGRIND_FRAMES:-600}"
roms="${ZELVAR_TEST_ROMS:-../shared/roms}"
tools="$roms/../tools"
build=build/release
romrun="$build/tests/tools/romrun"
nestopia=/usr/lib/x86_64-linux-gnu/libretro/nestopia_libretro.so
quicknes="$tools/quicknes_libretro.so"
host_source="$tools/retrobench.c"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target romrun zelvar_fixtures >/dev/null

if [ ! -f "$nestopia" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q libretro-nestopia >/dev/null || true
  else
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q libretro-nestopia >/dev/null || true
  fi
fi
host=""
if [ -f "$host_source" ]; then
  host="$build/retrobench"
  gcc -O2 -o "$host" "$host_source" -ldl
fi
# The other cores, by column: name and path; a core that is missing prints "-".
core_names=(quicknes nestopia)
core_paths=("$quicknes" "$nestopia")
have_core() { [ -n "$host" ] && [ -f "$1" ]; }

# The sound settings measured: the front end's defaults, then high quality.
modes=("44100:0" "44100:1")
mode_names=("low" "high")

# One run's frames per second from a command that prints "fps: N" (romrun) or "... fps N ..."
# (host); 0 when it printed none.
fps_of() {
  local fps
  fps="$("${pin[@]}" "$@" 2>/dev/null | sed -n 's/.*fps:\{0,1\} \([0-9.]*\).*/\1/p' | tail -n 1)"
  echo "${fps:-0}"
}
# Host instructions of a whole run under callgrind; 0 when it printed none.
instructions_of() {
  local count
  count="$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' | tail -n 1)"
  echo "${count:-0}"
}
max() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a) ? b : a }'; }
# a / b as "1.23x", or "-" when either is missing.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0 && b > 0) printf "%.2fx", a / b; else print "-" }'; }
millions() { awk -v a="$1" 'BEGIN { if (a > 0) printf "%.0f M", a / 1e6; else print "-" }'; }

# Every emulator on one processor, their runs taken in turn, so that a slow spell of the
# machine (this is often a shared virtual one) falls on all alike; best of three each.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(($(nproc) - 1))"); fi

images=("$roms/games/BladeBuster.nes" "$roms/games/nes15-NTSC.nes" "$build/fixtures/ppu_bench.nes")

echo "frames per second, best of three runs of $frames frames (ratio: Zelvar's fps / the core's)"
printf '%-18s %-5s %10s %10s %8s %10s %8s\n' "image" "sound" "zelvar" "quicknes" "ratio" "nestopia" "ratio"
for image in "${images[@]}"; do
  if [ ! -f "$image" ]; then
    printf '%-18s %s\n' "$(basename "$image")" "missing"
    continue
  fi
  ours=(0 0)
  theirs=(0 0)
  for _ in 1 2 3; do
    for m in "${!modes[@]}"; do
      ours[m]="$(max "${ours[m]}" "$(fps_of "$romrun" --bench --sound "${modes[m]}" --frames "$frames" "$image")")"
    done
    for c in "${!core_paths[@]}"; do
      if have_core "${core_paths[c]}"; then
        theirs[c]="$(max "${theirs[c]}" "$(fps_of "$host" "${core_paths[c]}" "$image" "$frames")")"
      fi
    done
  done
  for m in "${!modes[@]}"; do
    row=("$(basename "$image")" "${mode_names[m]}" "${ours[m]}")
    for c in "${!core_paths[@]}"; do
      if [ "${theirs[c]}" = 0 ]; then row+=("-" "-"); else row+=("${theirs[c]}" "$(ratio "${ours[m]}" "${theirs[c]}")"); fi
    done
    printf '%-18s %-5s %10s %10s %8s %10s %8s\n' "${row[@]}"
  done
done

if ! command -v valgrind >/dev/null || [ "$counted_frames" = 0 ]; then exit 0; fi
echo
echo "host instructions under callgrind, one run of $counted_frames frames (ratio: the core's / Zelvar's)"
printf '%-18s %-5s %10s %10s %8s %10s %8s\n' "image" "sound" "zelvar" "quicknes" "ratio" "nestopia" "ratio"
for image in "${images[@]}"; do
  [ -f "$image" ] || continue
  theirs=()
  for c in "${!core_paths[@]}"; do
    theirs[c]=0
    if have_core "${core_paths[c]}"; then
      theirs[c]="$(instructions_of "$host" "${core_paths[c]}" "$image" "$counted_frames")"
    fi
  done
  for m in "${!modes[@]}"; do
    ours="$(instructions_of "$romrun" --sound "${modes[m]}" --frames "$counted_frames" "$image")"
    row=("$(basename "$image")" "${mode_names[m]}" "$(millions "$ours")")
    for c in "${!core_paths[@]}"; do
      row+=("$(millions "${theirs[c]}")" "$(ratio "${theirs[c]}" "$ours")")
    done
    printf '%-18s %-5s %10s %10s %8s %10s %8s\n' "${row[@]}"
  done
done
