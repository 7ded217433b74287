#!/usr/bin/env bash
# End-to-end run under Wine and Xvfb. Proves the kit on the probe's test window (xdotool
# keys, posted menu commands, window text, client size, the two shared-memory blocks), then
# starts the program itself in a temporary base directory with a prepared configuration
# file and a command line, drives it and checks what it wrote.
#   run_e2e.sh ZELVAR.EXE ZELVAR_PROBE.EXE FIXTURE.NES
set -u
exe="$1" probe="$2" rom="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
wine_run="$root/tools/wine-run.sh"
work="$(mktemp -d /tmp/zelvar-e2e.XXXXXX)"
xvfb_number=""
failures=0

cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
  [ -n "${window_pid:-}" ] && kill "$window_pid" 2>/dev/null
  [ -n "$xvfb_number" ] && bash "$root/tests/e2e/xvfb.sh" stop "$xvfb_number" "$work"
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check_eq() {  # what expected actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else fail "$1: expected '$2', got '$3'"; fi
}
# Every Wine start is bounded: a hung program must not hang the test run.
wine_bounded() { timeout 60 "$wine_run" "$@"; }
probe() { wine_bounded "$probe" "$@" | tr -d '\r'; }
hex_of() { od -An -tx1 -v "$1" | tr -d ' \n'; }
record_hex() {  # key, value bytes as hex: the record as it lies in the file
  printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'
  printf '00%02x%02x0000%s' $(( ${#2} / 2 & 255 )) $(( ${#2} / 2 >> 8 )) "$2"
}

if [ -z "${DISPLAY:-}" ]; then
  xvfb_number=$(( ($$ % 500) + 300 ))
  bash "$root/tests/e2e/xvfb.sh" start "$xvfb_number" "$work" || exit 1
  export DISPLAY=":$xvfb_number"
fi

# 1. The kit on a test window.
"$wine_run" "$probe" testwindow 40 >"$work/window.log" 2>&1 &
window_pid=$!
check_eq "test window shown" "found" "$(probe wait "class:ZelvarProbeTest" 30)"
wid="$(xdotool search --sync --limit 1 --name '^Zelvar Probe Test$' 2>/dev/null | head -n 1)"
if [ -n "$wid" ]; then
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
  xdotool key --clearmodifiers F5
  sleep 0.5
fi
mapfile -t answers < <(probe text "class:ZelvarProbeTest" command "class:ZelvarProbeTest" 40001 sleep 300 \
  text "class:ZelvarProbeTest" size "class:ZelvarProbeTest" ram 0 4 xbuf 1 3 close "class:ZelvarProbeTest")
check_eq "xdotool key reached the window" "Zelvar Probe Test: key 116" "${answers[0]:-}"
check_eq "posted menu command" "Zelvar Probe Test: command 40001" "${answers[3]:-}"
check_eq "client size" "256 240" "${answers[4]:-}"
check_eq "zelv.RAM read" "00 01 02 03" "${answers[5]:-}"
check_eq "zelv.XBuf read" "07 0e 15" "${answers[6]:-}"
wait "$window_pid" 2>/dev/null
window_pid=""

# 2. The program: a base directory with a configuration file, then a command line.
base="$work/base"
mkdir -p "$base"
cp "$exe" "$base/zelvar.exe"
cp "$rom" "$base/game.nes"
{
  printf '%s' "$(record_hex soundvolume 4d000000)"                      # 77
  printf '%s' "$(record_hex '"vgamode"' 63000000)"                      # 99: out of range
  printf '%s' "$(record_hex goptions 00000000)"                         # exit without a question
} | xxd -r -p >"$base/zelv98.cfg" 2>/dev/null || {
  # Without xxd: the same bytes through printf escapes.
  printf 'soundvolume\0\4\0\0\0\x4d\0\0\0"vgamode"\0\4\0\0\0\x63\0\0\0goptions\0\4\0\0\0\0\0\0\0' >"$base/zelv98.cfg"
}
(cd "$base" && exec "$wine_run" ./zelvar.exe -pal 1 -no8lim 1 game.nes) >"$work/program.log" 2>&1 &
program_pid=$!
check_eq "message log window shown" "found" "$(probe wait "Message Log" 30)"
log_text="$(probe ctext "Message Log" 100 | head -n 1)"
check_eq "game named in the log" "Game named on the command line: game.nes" "$log_text"
probe command "Message Log" 1 >/dev/null
for _ in $(seq 1 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$program_pid" 2>/dev/null; then fail "program still running after its window closed"; fi
wait "$program_pid" 2>/dev/null
program_pid=""

config="$(hex_of "$base/zelv98.cfg")"
for want in "$(record_hex '"palyo"' 01000000)" "$(record_hex soundvolume 4d000000)" \
            "$(record_hex '"vgamode"' 00000000)" "$(record_hex '"eoptions"' 09400000)"; do
  case "$config" in *"$want"*) echo "ok: record $want" ;; *) fail "record $want missing from zelv98.cfg" ;; esac
done
for dir in cheats movie sav zls snaps; do
  [ -d "$base/$dir" ] && echo "ok: $dir created" || fail "$dir not created"
done
[ -e "$base/zelv98.cfg.tmp" ] && fail "temporary configuration file left behind"

if [ "$failures" -ne 0 ]; then
  echo "--- program output"; cat "$work/program.log"
  echo "$failures end-to-end check(s) failed"
  exit 1
fi
echo "end-to-end checks passed"
