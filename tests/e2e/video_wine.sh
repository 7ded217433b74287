#!/usr/bin/env bash
# The DirectDraw tests of the Wine suite, each group on the X server it needs: windowed at
# depths 24 and 16, the refused 8-bit desktop, then the full-screen modes inside a Wine
# virtual desktop (a plain X server refuses display modes; the virtual desktop emulates them).
#   video_wine.sh WINDOWS_TESTS.EXE STATE-DIR
# Uses the Wine prefix in ZELVAR_WINEPREFIX (tools/wine-run.sh). Every Wine start is bounded.
set -u
exe="$1" state="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
wine_run="$root/tools/wine-run.sh"
export WINEPREFIX="${ZELVAR_WINEPREFIX:-$HOME/.cache/zelvar/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$state"
# One display number per state folder, away from the ones the other Wine tests use.
number=$(( $(printf '%s' "$state" | cksum | cut -d' ' -f1) % 700 + 1000 ))
failures=0
xvfb_pid=""

stop_x() {
  # The prefix's wineserver (and its desktop process) belong to this display: let them end
  # before the server goes, so the next group starts on its own display.
  timeout 30 wineserver -w 2>/dev/null
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  xvfb_pid=""
}
trap stop_x EXIT

start_x() {  # depth
  timeout 30 wineserver -w 2>/dev/null
  Xvfb ":$number" -screen 0 "1024x768x$1" -nolisten tcp >"$state/xvfb-$1.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -S "/tmp/.X11-unix/X$number" ] && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb :$number at depth $1 did not start (see $state/xvfb-$1.log)"
  return 1
}

run_group() {  # name, then the environment and the command
  local name="$1"
  shift
  echo "--- $name"
  if ! env "$@"; then
    echo "FAIL: $name"
    failures=$((failures + 1))
  fi
}

for depth in 24 16 8; do
  start_x "$depth" || { failures=$((failures + 1)); continue; }
  filter='VideoWindowed.*:VideoPaletteReader.*'
  [ "$depth" = 8 ] && filter='VideoDepth8.*'
  run_group "windowed at depth $depth" DISPLAY=":$number" ZELVAR_VIDEO_DEPTH="$depth" \
    timeout 120 "$wine_run" "$exe" --gtest_filter="$filter"
  stop_x
done

# Full screen inside a virtual desktop. The desktop's own process does not hand the test's
# exit code back, so the result comes from the XML report.
report="$state/video-desktop.xml"
rm -f "$report"
if start_x 24; then
  winexe="Z:$(printf '%s' "$exe" | sed 's|/|\\|g')"
  winreport="Z:$(printf '%s' "$report" | sed 's|/|\\|g')"
  echo "--- full screen in a virtual desktop"
  DISPLAY=":$number" ZELVAR_VIDEO_DESKTOP=1 timeout 120 "$wine_run" explorer /desktop=zelvvideo,1024x768 \
    "$winexe" --gtest_filter='VideoFullScreen.*' --gtest_output="xml:$winreport" >"$state/video-desktop.log" 2>&1
  stop_x
  if [ ! -f "$report" ]; then
    echo "FAIL: no report from the virtual desktop run"; cat "$state/video-desktop.log"
    failures=$((failures + 1))
  elif ! grep -q '<testsuites tests="[1-9]' "$report" || ! grep -q '<testsuites[^>]* failures="0"' "$report" ||
       grep -q '<skipped' "$report"; then
    echo "FAIL: full screen in a virtual desktop"; cat "$report"
    failures=$((failures + 1))
  else
    echo "ok: $(grep -c '<testcase ' "$report") full-screen tests passed"
  fi
else
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures video group(s) failed"
  exit 1
fi
echo "video groups passed"
