#!/usr/bin/env bash
# Fuzzes every outside input: tools/fuzz.sh [SECONDS]
#
# Installs clang and its sanitizer and fuzzer runtime when missing, builds the test suites and
# the libFuzzer entries (tests/fuzz) with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build/fuzz, runs the test suites once there (undefined behaviour that only clang's
# sanitizer sees), then runs each entry for SECONDS (default 60) from the project's own seed
# corpora. Prints, per entry, the executions, the coverage and any finding with the path of
# its reproducer (replay one with: build/fuzz/tests/fuzz/fuzz_<name> <file>). Exits non-zero when
# a suite fails or an entry finds something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in '' | *[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
bash tools/install-deps.sh
if ! command -v clang++ >/dev/null 2>&1; then
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y clang
fi
runtime="$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a"
if [ ! -e "$runtime" ]; then
  major="$(clang++ -dumpversion | cut -d. -f1)"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y "libclang-rt-$major-dev"
fi

if [ -n "${ZELVAR_TEST_ROMS:-}" ]; then
  ZELVAR_TEST_ROMS="$(realpath "$ZELVAR_TEST_ROMS")"
  export ZELVAR_TEST_ROMS
fi
jobs="$(nproc)"
dir=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVAR_SANITIZE=ON \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$dir" -j "$jobs"
cmake --build "$dir" -j "$jobs" --target fuzz_all

status=0
echo "== Test suites under clang's sanitizers"
if (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 1800) >"$dir/ctest.log" 2>&1; then
  grep -E 'tests passed|tests failed' "$dir/ctest.log" | tail -n 1
else
  tail -n 40 "$dir/ctest.log"
  status=1
fi

seeds="$dir/fuzz-seeds"
rm -rf "$seeds"
"$dir/tests/fuzz/fuzz_seeds" "$seeds"
names="$(ls "$seeds")"
printf '\n== Fuzzing %s entries for %s s each\n' "$(echo "$names" | wc -l)" "$seconds"
for name in $names; do
  corpus="$dir/fuzz-corpus/$name"
  findings="$dir/fuzz-findings/$name"
  log="$dir/fuzz-$name.log"
  mkdir -p "$corpus" "$findings"
  rc=0
  "$dir/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds/$name" >"$log" 2>&1 || rc=$?
  execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  cov="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)"
  printf '%-10s %10s executions  %s\n' "$name" "${execs:-?}" "${cov:-no coverage line}"
  if [ "$rc" -ne 0 ]; then
    status=1
    grep -E '^==[0-9]+==ERROR|runtime error|SUMMARY' "$log" | head -n 5 | sed 's/^/    /'
    grep -oE 'Test unit written to [^ ]+' "$log" | sed 's/^/    reproducer: /;s/Test unit written to //'
    echo "    log: $log"
  fi
done
exit "$status"
