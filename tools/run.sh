#!/usr/bin/env bash
# Installs what the build needs, builds the emulator for 32-bit Windows and starts it under
# Wine, on the game file given or, without one, with its empty window.
set -euo pipefail
cd "$(dirname "$0")/.."
game=()
if [ $# -ge 1 ]; then
  game=("$(realpath "$1")")
fi
bash tools/install-deps.sh
cmake -S . -B build/cross -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/cross -j "$(nproc)"
exe=build/cross/drivers/windows/zelvar.exe
if [ ! -f "$exe" ]; then
  echo "The Windows program is not built yet; only the core and its tests exist so far." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" tools/wine-run.sh "$exe" "${game[@]}"
fi
exec tools/wine-run.sh "$exe" "${game[@]}"
