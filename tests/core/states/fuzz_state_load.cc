// libFuzzer entry over the state loader, for clang builds (target states_fuzz, not built by
// default). Every build runs the fixed-seed mutation loop of fuzz_load_test.cpp instead.
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//         -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address"
//   cmake --build build-fuzz --target states_fuzz && build-fuzz/tests/states/states_fuzz
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/cartridge/file_paths.h"
#include "core/states/save_state.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

static bool Ready() {
  if (!rom_harness::EnsureCore()) return false;
  std::string dir = driver_double::BaseDir() + "/fuzz";
  SetBaseDir(dir.c_str());
  return rom_harness::Load(test_roms::FixturePath("states_machine.nes")) != nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Ready();
  if (!ready || size == 0) return 0;
  // The first byte picks plain or validating loads; the rest is the state.
  FILE* file = fmemopen(const_cast<uint8_t*>(data + 1), size - 1 ? size - 1 : 1, "rb");
  if (!file) return 0;
  LoadStateFile(file, (data[0] & 1) ? STATE_LOAD_VALIDATE : STATE_LOAD_PLAIN);
  std::fclose(file);
  // Run what was loaded: restored values are used as indexes and loop bounds.
  rom_harness::RunFrames(1);
  return 0;
}
