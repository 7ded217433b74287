#!/usr/bin/env bash
# End-to-end run of the Basic Bot under Wine and Xvfb: the program runs the bot_score fixture
# (its score is the number of frames with A held), a state is saved to the selected slot, the
# bot window opens from its menu item, searches with A pressed half the time for attempts of
# 30 frames, and "Play Best" replays the best attempt to the same score.
#   basic_bot_e2e.sh ZELVAR.EXE ZELVAR_PROBE.EXE BOT_SCORE.NES
set -u
exe="$1" probe="$2" rom="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
wine_run="$root/tools/wine-run.sh"
work="$(mktemp -d /tmp/zelvar-bot-e2e.XXXXXX)"
xvfb_number=""
failures=0
bot="Basic Bot"

cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null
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
probe() { timeout 60 "$wine_run" "$probe" "$@" | tr -d '\r'; }
hex_to_file() { printf "$(printf '%s' "$1" | sed 's/../\\x&/g')" >"$2"; }
record_hex() {  # key, value bytes as hex: the record as it lies in the configuration file
  printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'
  printf '00%02x%02x0000%s' $(( ${#2} / 2 & 255 )) $(( ${#2} / 2 >> 8 )) "$2"
}

if [ -z "${DISPLAY:-}" ]; then
  xvfb_number=$(( ($$ % 500) + 300 ))
  bash "$root/tests/e2e/xvfb.sh" start "$xvfb_number" "$work" || exit 1
  export DISPLAY=":$xvfb_number"
fi

base="$work/base"
mkdir -p "$base"
cp "$exe" "$base/zelvar.exe"
cp "$rom" "$base/game.nes"
hex_to_file "$(record_hex goptions 00000000)$(record_hex '"sound"' 00000000)" "$base/zelv98.cfg"
(cd "$base" && exec timeout 120 "$wine_run" ./zelvar.exe game.nes) >"$work/program.log" 2>&1 &
program_pid=$!
check_eq "game window shown" "found" "$(probe wait "class:ZELVAR" 30)"

# The attempts restart from slot 1, saved with Ctrl+F5 while nothing is pressed (score 0).
probe sleep 1000 >/dev/null
wid="$(xdotool search --limit 1 --name '^Zelvar$' 2>/dev/null | head -n 1)"
[ -n "$wid" ] && { xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1; }
sleep 0.3
xdotool keydown Control_L
sleep 0.2
xdotool keydown F5
sleep 0.4
xdotool keyup F5
sleep 0.2
xdotool keyup Control_L
for _ in $(seq 1 50); do [ -n "$(ls "$base/zls" 2>/dev/null)" ] && break; sleep 0.1; done
[ -n "$(ls "$base/zls" 2>/dev/null)" ] && echo "ok: state saved" || fail "no state file after Ctrl+F5"

mapfile -t answers < <(probe command "class:ZELVAR" 40002 wait "$bot" 10 ctext "$bot" 1009 ctext "$bot" 1000 \
  settext "$bot" 1000 500 settext "$bot" 1010 "ram(48)" settext "$bot" 1009 "frame=30" \
  command "$bot" 1016 sleep 500 ctext "$bot" 1018 ctext "$bot" 1016)
check_eq "bot window opened by its menu item" "found" "${answers[1]:-}"
check_eq "default End when" "frame=1" "${answers[2]:-}"
check_eq "default A probability" "0" "${answers[3]:-}"
check_eq "without external input the window says it waits" \
  "Waiting: the bot runs only with NES > Use External Input on." "${answers[9]:-}"
check_eq "Run! reads Stop while running" "Stop" "${answers[10]:-}"

# External input on: the first best appears within 2000 frames (the frames field, shown every
# 100 frames, is read together with it), then the search goes on for a while and stops.
polls=()
for _ in $(seq 1 60); do polls+=(ctext "$bot" 1018 ctext "$bot" 1017 sleep 50); done
mapfile -t answers < <(probe command "class:ZELVAR" 40003 "${polls[@]}")
first=""
for ((n = 1; n + 1 < ${#answers[@]}; n += 3)); do
  if [[ "${answers[n]}" =~ ^[0-9] ]]; then first="${answers[n]} after ${answers[n + 1]} frames"; frames="${answers[n + 1]}"; break; fi
done
echo "first best: $first"
if [ -n "$first" ] && [ "${frames:-99999}" -le 2000 ]; then echo "ok: a best within 2000 frames"; else
  fail "no best within 2000 frames: '$first'"; fi
mapfile -t answers < <(probe sleep 2000 command "$bot" 1016 sleep 500 ctext "$bot" 1018 ctext "$bot" 1017 ctext "$bot" 1019)
best="${answers[3]:-}"
score="${best%% *}"
echo "best: $best; frames shown: ${answers[4]:-}"
if [[ "$score" =~ ^[0-9]+$ ]] && [ "$score" -gt 0 ]; then echo "ok: best score $score"; else
  fail "best score not above 0: '$best'"; fi
case "${answers[5]:-}" in 00.*) echo "ok: best input shown" ;; *) fail "best input: '${answers[5]:-}'" ;; esac

mapfile -t answers < <(probe command "$bot" 1021 sleep 2000 ram 48 1)
replayed=$((0x${answers[2]:-0}))
check_eq "Play Best reproduces the best score" "$score" "$replayed"

check_eq "bot window closed" "gone" "$(probe command "$bot" 1 gone "$bot" 10 | tail -n 1)"
probe close "class:ZELVAR" >/dev/null
rc=0
for _ in $(seq 1 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.2; done
wait "$program_pid" 2>/dev/null || rc=$?
program_pid=""
check_eq "exit code" "0" "$rc"

if [ "$failures" -ne 0 ]; then
  echo "--- program output"; cat "$work/program.log"
  echo "$failures Basic Bot end-to-end check(s) failed"
  exit 1
fi
echo "Basic Bot end-to-end checks passed"
