#!/usr/bin/env bash
# End-to-end run under Wine and Xvfb. Proves the kit on the probe's test window (xdotool
# keys, posted menu commands, window text, client size, the two shared-memory blocks), then
# starts the program itself in a temporary base directory with a prepared configuration
# file and several command lines, drives it and checks what it showed and wrote.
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

# 2. The program itself, in a base directory of its own, each start bounded by a watchdog.
base="$work/base"
mkdir -p "$base"
cp "$exe" "$base/zelvar.exe"
cp "$rom" "$base/game.nes"
printf 'This is not a game.\n' >"$base/notagame.nes"
hex_to_file() { printf "$(printf '%s' "$1" | sed 's/../\\x&/g')" >"$2"; }
config_has() {  # what, record hex
  case "$(hex_of "$base/zelv98.cfg")" in *"$2"*) echo "ok: $1" ;; *) fail "$1: record $2 missing from zelv98.cfg" ;; esac
}
start_program() {
  (cd "$base" && exec timeout 60 "$wine_run" ./zelvar.exe "$@") >"$work/program.log" 2>&1 &
  program_pid=$!
}
stop_program() {  # what: closes the main window and expects a normal exit
  probe close "class:ZELVAR" >/dev/null
  local rc=0
  for _ in $(seq 1 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$program_pid" 2>/dev/null; then fail "$1: still running after its window closed"; fi
  wait "$program_pid" 2>/dev/null || rc=$?
  program_pid=""
  check_eq "$1: exit code" "0" "$rc"
}
frame_rate() {  # frames per second of the fixture's counter at RAM 0x12 over 3 s
  local -a r
  mapfile -t r < <(probe ram 18 2 sleep 3000 ram 18 2)
  local a=(${r[0]:-0 0}) b=(${r[2]:-0 0})
  echo $(( ( (0x${b[1]}${b[0]} - 0x${a[1]}${a[0]} + 65536) % 65536 ) * 10 / 3 ))  # tenths
}

# 2a. No game, "fs" 1 and sound off in the file: a windowed, empty window and no dialog.
{
  record_hex soundvolume 4d000000            # 77
  record_hex '"vgamode"' 63000000            # 99: out of range
  record_hex goptions 00000000               # exit without a question
  record_hex '"fs"' 01000000
  record_hex '"sound"' 00000000              # the null device's clock is too fast to pace by
} >"$work/config.hex"
hex_to_file "$(tr -d '\n' <"$work/config.hex")" "$base/zelv98.cfg"
start_program
check_eq "window shown" "found" "$(probe wait "class:ZELVAR" 30)"
mapfile -t answers < <(probe text "class:ZELVAR" size "class:ZELVAR" gone "Zelvar Error" 1 gone "class:#32770" 1)
check_eq "window title" "Zelvar" "${answers[0]:-}"
check_eq "windowed client size" "256 224" "${answers[1]:-}"
check_eq "no error box" "gone" "${answers[2]:-}"
check_eq "no dialog" "gone" "${answers[3]:-}"
stop_program "empty window"
config_has "full screen off without a game" "$(record_hex '"fs"' 00000000)"
config_has "volume kept" "$(record_hex soundvolume 4d000000)"
config_has "video mode validated" "$(record_hex '"vgamode"' 00000000)"
for dir in cheats movie sav zls snaps; do
  [ -d "$base/$dir" ] && echo "ok: $dir created" || fail "$dir not created"
done
[ -e "$base/zelv98.cfg.tmp" ] && fail "temporary configuration file left behind"

# 2b. The fixture ROM with sound off: its pattern in the palette's colours, 60 frames a
# second, and a held key's bit in the pads byte.
start_program game.nes
check_eq "game window shown" "found" "$(probe wait "class:ZELVAR" 30)"
mapfile -t answers < <(probe size "class:ZELVAR" sleep 1000 pixels "class:ZELVAR" 100 256 xbuf 0 61440 \
  block zelv.ColorPalette 0 1024)
check_eq "game client size" "256 224" "${answers[0]:-}"
shown="$(printf '%s\n' ${answers[2]:-} | sort -u)"
palette=(${answers[4]:-})
expected="$(for i in $(printf '%s\n' ${answers[3]:-} | sort -u); do
  n=$((0x$i * 4)); echo "${palette[$n]:-}${palette[$((n + 1))]:-}${palette[$((n + 2))]:-}"; done | sort -u)"
stray="$(comm -23 <(echo "$shown") <(echo "$expected") | tr '\n' ' ')"
check_eq "picture colours are the palette's colours of the frame's indices" "" "$stray"
[ "$(echo $shown | wc -w)" -ge 2 ] && echo "ok: the pattern shows ($(echo $shown))" || fail "picture has one colour: $shown"
rate="$(frame_rate)"
if [ "$rate" -ge 571 ] && [ "$rate" -le 631 ]; then echo "ok: $rate tenths of frames per second"; else
  fail "frame rate $rate tenths per second, expected 601 +- 5 %"; fi
wid="$(xdotool search --limit 1 --name '^Zelvar$' 2>/dev/null | head -n 1)"
[ -n "$wid" ] && { xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1; }
sleep 0.3
xdotool keydown Right
sleep 0.4
pad="$(probe ram 16 1)"
xdotool keyup Right
check_eq "held Right arrow in pad 1's byte" "01" "$(printf '%02x' $((0x${pad:-0} & 0x01)))"
stop_program "game"

# 2c. -nothrottle 1 with sound off runs far faster than the console.
start_program -nothrottle 1 game.nes
check_eq "unthrottled window shown" "found" "$(probe wait "class:ZELVAR" 30)"
rate="$(frame_rate)"
if [ "$rate" -ge 1500 ]; then echo "ok: unthrottled $rate tenths per second"; else
  fail "unthrottled frame rate only $rate tenths per second"; fi
stop_program "unthrottled"

# 2d. Switches win over the file and are kept: -pal 1 leaves "palyo" 1.
start_program -pal 1 -no8lim 1 -nothrottle 0 game.nes
check_eq "PAL window shown" "found" "$(probe wait "class:ZELVAR" 30)"
check_eq "PAL client size (240 lines)" "256 240" "$(probe size "class:ZELVAR")"
stop_program "PAL"
config_has "palyo 1 kept" "$(record_hex '"palyo"' 01000000)"
config_has "eoptions from the switches" "$(record_hex '"eoptions"' 09400000)"

# 2e. A file that is not a game: the core's error in the error box, and the program runs on.
start_program notagame.nes
check_eq "error box shown" "found" "$(probe wait "Zelvar Error" 30)"
check_eq "the core's error" "An error occurred while loading the file." "$(probe ctext "Zelvar Error" 65535)"
mapfile -t answers < <(probe command "Zelvar Error" 1 gone "Zelvar Error" 10 sleep 500 text "class:ZELVAR")
check_eq "error box closed" "gone" "${answers[1]:-}"
check_eq "program still running" "Zelvar" "${answers[3]:-}"
stop_program "not a game"

# 2f. A key rebound through the dialogs: Input... (321), port 1's Configure (106), the first
# pad's Right (307), D pressed twice in the capture; held D then moves Right's bit in pad 1's
# byte, Right arrow no longer does, and the binding is still there after a restart.
focus_window() {  # title regex
  local w
  w="$(xdotool search --sync --limit 1 --name "$1" 2>/dev/null | head -n 1)"
  [ -n "$w" ] && { xdotool windowactivate --sync "$w" >/dev/null 2>&1 || xdotool windowfocus --sync "$w" >/dev/null 2>&1; }
  sleep 0.3
}
pad_bit_while_held() {  # xdotool key name: pad 1's Right bit while it is held
  focus_window '^Zelvar$'
  xdotool keydown "$1"
  sleep 0.4
  local pad
  pad="$(probe ram 16 1)"
  xdotool keyup "$1"
  printf '%02x' $((0x${pad:-0} & 0x01))
}
start_program game.nes
check_eq "rebinding: window shown" "found" "$(probe wait "class:ZELVAR" 30)"
probe command "class:ZELVAR" 321 >/dev/null
check_eq "rebinding: input configuration shown" "found" "$(probe wait "Input Configuration" 30)"
probe command "Input Configuration" 106 >/dev/null
check_eq "rebinding: gamepad form shown" "found" "$(probe wait "Gamepad" 30)"
check_eq "rebinding: pads 1 and 3" "Virtual Gamepad 1 Virtual Gamepad 3" \
  "$(probe ctext "Gamepad" 100 ctext "Gamepad" 101 | tr '\n' ' ' | sed 's/ $//')"
probe command "Gamepad" 307 >/dev/null
check_eq "rebinding: capture shown" "found" "$(probe wait "Right" 30)"
focus_window '^Right$'
xdotool key d
sleep 0.3
xdotool key d
check_eq "rebinding: the repeat ends the capture" "gone" "$(probe gone "Right" 10)"
probe command "Gamepad" 1 gone "Gamepad" 10 command "Input Configuration" 1 gone "Input Configuration" 10 >/dev/null
check_eq "rebinding: held D presses Right" "01" "$(pad_bit_while_held d)"
check_eq "rebinding: Right arrow no longer does" "00" "$(pad_bit_while_held Right)"
stop_program "rebinding"
start_program game.nes
check_eq "rebinding: restarted" "found" "$(probe wait "class:ZELVAR" 30)"
sleep 1
check_eq "rebinding: D still presses Right after a restart" "01" "$(pad_bit_while_held d)"
stop_program "rebinding restart"

# 2g. The Video dialog from its menu id: a doubled window width and clipped sides typed in,
# closed; the window follows at once, the file holds both and the next start uses them.
{
  record_hex goptions 00000000
  record_hex '"sound"' 00000000
} >"$work/config.hex"
hex_to_file "$(tr -d '\n' <"$work/config.hex")" "$base/zelv98.cfg"
start_program
check_eq "window for the video dialog" "found" "$(probe wait "class:ZELVAR" 30)"
# The dialog's window exists a moment before its fields are filled: give it half a second.
mapfile -t answers < <(probe command "class:ZELVAR" 326 wait "Video Configuration" 20 sleep 500 \
  ctext "Video Configuration" 400 settext "Video Configuration" 400 2 check "Video Configuration" 106 1 \
  command "Video Configuration" 1 gone "Video Configuration" 10 sleep 500 size "class:ZELVAR")
check_eq "video dialog opened" "found" "${answers[1]:-}"
check_eq "width factor shown" "1.000000" "${answers[3]:-}"
check_eq "video dialog closed" "gone" "${answers[7]:-}"
check_eq "window follows the new settings" "480 224" "${answers[9]:-}"
stop_program "video dialog"
config_has "width factor stored" "$(record_hex winsizemulx 0000000000000040)"
config_has "clipped sides stored" "$(record_hex '"eoptions"' 01410000)"
start_program
check_eq "window after the restart" "found" "$(probe wait "class:ZELVAR" 30)"
check_eq "next start uses the stored settings" "480 224" "$(probe sleep 500 size "class:ZELVAR" | tail -n 1)"
stop_program "restart after the video dialog"

# 2h. The macro editor (50001) records a movie's pads while the movie plays: a movie made
# with Left held (Right is D since 2f), replayed with the editor's Record (29) on; after a
# power-on (201) the macro's Play (10) presses Left with no key held.
start_program game.nes
check_eq "macro: window shown" "found" "$(probe wait "class:ZELVAR" 30)"
probe command "class:ZELVAR" 141 >/dev/null
check_eq "macro: record dialog shown" "found" "$(probe wait "Record input" 30)"
probe command "Record input" 1 gone "Record input" 10 >/dev/null
focus_window '^Zelvar$'
xdotool keydown Left
sleep 0.5
check_eq "macro: Left held while the movie records" "02" "$(printf '%02x' $((0x$(probe ram 16 1) & 0x02)))"
sleep 1
xdotool keyup Left
sleep 0.5
probe command "class:ZELVAR" 143 >/dev/null
probe command "class:ZELVAR" 50001 >/dev/null
check_eq "macro: editor shown" "found" "$(probe wait "Macro Editor 0.0.3" 30)"
check_eq "macro: first macro in the combo" "1:  " "$(probe ctext "Macro Editor 0.0.3" 1)"
probe command "class:ZELVAR" 142 >/dev/null
check_eq "macro: replay dialog shown" "found" "$(probe wait "Replay input" 30)"
probe command "Replay input" 1 gone "Replay input" 10 command "Macro Editor 0.0.3" 29 >/dev/null
check_eq "macro: recording" "St&op" "$(probe ctext "Macro Editor 0.0.3" 29)"
sleep 3.5
probe command "Macro Editor 0.0.3" 29 >/dev/null
check_eq "macro: recording stopped" "Re&cord" "$(probe ctext "Macro Editor 0.0.3" 29)"
frames="$(probe ctext "Macro Editor 0.0.3" 21)"
if [ "${frames:-0}" -ge 90 ] 2>/dev/null; then echo "ok: macro of $frames frames"; else
  fail "macro length field '$frames', expected the movie's 90 or more frames"; fi
# Pad 1's byte sampled every 0.3 s from the Play on, in one probe (each start takes seconds).
mapfile -t answers < <(probe command "class:ZELVAR" 201 command "Macro Editor 0.0.3" 10 \
  ram 16 1 sleep 300 ram 16 1 sleep 300 ram 16 1 sleep 300 ram 16 1 sleep 300 ram 16 1 sleep 300 ram 16 1 \
  sleep 300 ram 16 1 sleep 300 ram 16 1)
left=00
for answer in "${answers[@]:2}"; do
  case "$answer" in [0-9a-f][0-9a-f]) [ $((0x$answer & 2)) -eq 2 ] && left=02 ;; esac
done
check_eq "macro: playback presses the movie's Left" "02" "$left"
sleep 1
check_eq "macro: no Left after the macro" "00" "$(printf '%02x' $((0x$(probe ram 16 1) & 0x02)))"
stop_program "macro"

if [ "$failures" -ne 0 ]; then
  echo "--- program output"; cat "$work/program.log"
  echo "$failures end-to-end check(s) failed"
  exit 1
fi
echo "end-to-end checks passed"
