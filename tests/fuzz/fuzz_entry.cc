// The libFuzzer entry of one harness, chosen at build time (ZELVAR_FUZZ_TARGET); built by
// the fuzz_<name> targets of clang builds, run by tools/fuzz.sh.
#include <cstdlib>

#include "harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Target* target = fuzz::FindTarget(ZELVAR_FUZZ_TARGET);
  if (!target) std::abort();
  target->run(data, size);
  return 0;
}
