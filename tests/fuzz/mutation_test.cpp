// The fixed-seed mutation run of every harness, in every build: each seed is taken, and a few
// thousand mutants of the seeds (bit flips, boundary values, cuts, insertions, splices) are
// fed with no crash, overrun or leak (the sanitizer builds run this). A fixed seed keeps every
// run the same. The libFuzzer entries (fuzz_entry.cc) search the same harnesses further.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harnesses.h"
#include "support/seeded_random.h"

namespace {

using fuzz::Bytes;
using fuzz::Target;

using Random = SeededRandom;

const uint32_t kInteresting[] = {
    0,       1,          2,           0x7F,   0x80,   0xFF,       0x100,       0x3FFF,      0x8000, 0xFFFF,
    0x10000, 0x7FFFFFFF, 0x80000000u, 0x1000, 0x4000, 0x1010000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0x2000};
constexpr uint32_t kInterestingCount = sizeof kInteresting / sizeof kInteresting[0];

void Mutate(Bytes* data, const std::vector<Bytes>& seeds, Random* rng) {
  int count = 1 + int(rng->Below(6));
  for (int i = 0; i < count; i++) {
    size_t size = data->size();
    // Headers are where most readers decide: a third of the changes land in the first bytes.
    size_t pos = rng->Below(3) == 0 ? rng->Below(size < 64 ? size : 64) : rng->Below(size);
    switch (rng->Below(8)) {
      case 0:
        if (size) (*data)[pos] ^= uint8_t(1u << rng->Below(8));
        break;
      case 1:
        if (size) (*data)[pos] = uint8_t(kInteresting[rng->Below(kInterestingCount)]);
        break;
      case 2:
        if (pos + 4 <= size) {
          uint32_t v = kInteresting[rng->Below(kInterestingCount)];
          bool bigEndian = rng->Below(2) != 0;
          for (size_t b = 0; b < 4; b++) (*data)[pos + b] = uint8_t(v >> (bigEndian ? 8 * (3 - b) : 8 * b));
        }
        break;
      case 3:
        data->resize(pos);  // cut
        break;
      case 4:
        data->erase(data->begin() + long(pos), data->begin() + long(pos + rng->Below(size - pos + 1)));
        break;
      case 5:
        data->insert(data->begin() + long(pos), rng->Below(17), uint8_t(rng->Next()));
        break;
      case 6: {
        // A piece of the input repeated elsewhere.
        size_t from = rng->Below(size), length = rng->Below(size - from + 1 < 64 ? size - from + 1 : 64);
        Bytes piece(data->begin() + long(from), data->begin() + long(from + length));
        data->insert(data->begin() + long(pos), piece.begin(), piece.end());
        break;
      }
      default: {
        // The tail of another seed spliced on.
        const Bytes& other = seeds[rng->Below(seeds.size())];
        size_t from = rng->Below(other.size());
        data->resize(pos);
        data->insert(data->end(), other.begin() + long(from), other.end());
        break;
      }
    }
  }
}

uint32_t NameSeed(const char* name) {
  uint32_t h = 2166136261u;
  for (const char* p = name; *p; p++) h = (h ^ uint8_t(*p)) * 16777619u;
  return h | 1;
}

class Mutation : public ::testing::TestWithParam<std::string> {};

TEST_P(Mutation, SeedsAreTakenAndMutantsAreSafe) {
  const Target* found = fuzz::FindTarget(GetParam());
  ASSERT_NE(found, nullptr);
  const Target& target = *found;
  const std::vector<Bytes> seeds = target.seeds();
  ASSERT_FALSE(seeds.empty());
  for (size_t i = 0; i < seeds.size(); i++)
    EXPECT_TRUE(target.run(seeds[i].data(), seeds[i].size())) << "seed " << i;
  Random rng{NameSeed(target.name)};
  int taken = 0;
  for (int i = 0; i < target.mutants; i++) {
    Bytes data = seeds[rng.Below(seeds.size())];
    Mutate(&data, seeds, &rng);
    taken += target.run(data.data(), data.size());
  }
  EXPECT_GT(taken, 0);
}

std::vector<std::string> AllTargets() {
  std::vector<std::string> all;
  for (const Target* t = fuzz::kTargets; t->name; t++) all.push_back(t->name);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Mutation, ::testing::ValuesIn(AllTargets()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
