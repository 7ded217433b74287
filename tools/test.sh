#!/usr/bin/env bash
# Installs what the builds need, then builds and runs every test: the native suites, the same
# suites under AddressSanitizer and UndefinedBehaviorSanitizer, and the cross-built suites
# (and the Windows program's tests) under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

if [ -n "${ZELVAR_TEST_ROMS:-}" ]; then
  ZELVAR_TEST_ROMS="$(realpath "$ZELVAR_TEST_ROMS")"
  export ZELVAR_TEST_ROMS
fi
jobs="$(nproc)"
status=0
summary=""

run_config() {
  local name="$1"; shift
  local dir="build/$name"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  local rc=0
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 1800) >"$dir/ctest.log" 2>&1 || rc=$?
  tail -n 40 "$dir/ctest.log"
  summary="$summary\n$name: $(grep -E 'tests passed|tests failed' "$dir/ctest.log" | tail -n 1)"
  [ "$rc" -eq 0 ] || status=1
}

run_config native -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_config sanitize -DCMAKE_BUILD_TYPE=Debug -DZELVAR_SANITIZE=ON
run_config cross -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake

printf '\nSummary:%b\n' "$summary"
exit "$status"
