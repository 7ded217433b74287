// Writes every harness's seed corpus: fuzz_seeds DIR makes DIR/<name>/seed-<n> for each
// harness (tools/fuzz.sh starts each fuzzer from these).
#include <cstdio>
#include <filesystem>

#include "harnesses.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  for (const fuzz::Target* t = fuzz::kTargets; t->name; t++) {
    std::filesystem::path dir = std::filesystem::path(argv[1]) / t->name;
    std::filesystem::create_directories(dir);
    int n = 0;
    for (const fuzz::Bytes& seed : t->seeds()) {
      std::string path = (dir / ("seed-" + std::to_string(n++))).string();
      if (!fuzz::WriteBytes(path, seed.data(), seed.size())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
