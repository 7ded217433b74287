// States come from files, movies and the netplay server: mutated and truncated states must
// load or be refused without touching memory outside the machine's variables (the
// sanitizer builds run this), and a refused backed-up load must leave the machine as it was.
// A fixed seed keeps every run the same. The state harness of tests/fuzz searches further.
#include <cstdint>

#include "core/states/state_registry.h"
#include "state_fixture.h"
#include "support/seeded_random.h"

using namespace state_test;

namespace {

uint32_t FuzzCounter = 0;
uint8_t FuzzRegs[8] = {};
uint16_t FuzzInner = 0;
StateVar FuzzInnerTable[] = {{&FuzzInner, 2 | StateMultiByte, "INNR"}, {nullptr, 0, nullptr}};

using Random = SeededRandom;

// The state without its picture section: most mutations then land in records.
Bytes WithoutScreen(const Bytes& state) {
  Bytes out(state.begin(), state.begin() + 16);
  for (const SectionView& s : Sections(state)) {
    if (s.type == STATE_SECTION_SCREEN) continue;
    out.insert(out.end(), state.begin() + long(s.offset - 5), state.begin() + long(s.offset + s.length));
  }
  StoreLe32(&out[4], uint32_t(out.size() - 16));
  return out;
}

const uint32_t kInteresting32[] = {0,          1,           4,           5,          8,     0x7F,
                                   0x80,       0xFF,        0x800,       0xFFFF,     65544, 65545,
                                   0x7FFFFFFF, 0x80000000u, 0xFFFFFFFBu, 0xFFFFFFFFu};

void Mutate(Bytes* state, Random* rng) {
  int count = 1 + int(rng->Below(6));
  for (int i = 0; i < count && !state->empty(); i++) {
    uint32_t size = uint32_t(state->size());
    // Mostly the header and the record sections, sometimes the tail (the extra records).
    uint32_t pos = rng->Below(4) == 0 ? size - 1 - rng->Below(size < 300 ? size : 300) : rng->Below(size);
    switch (rng->Below(6)) {
      case 0:
        (*state)[pos] ^= uint8_t(1u << rng->Below(8));
        break;
      case 1:
        (*state)[pos] = uint8_t(kInteresting32[rng->Below(16)]);
        break;
      case 2:
        if (pos + 4 <= size) StoreLe32(&(*state)[pos], kInteresting32[rng->Below(16)]);
        break;
      case 3:
        state->resize(pos);
        break;  // truncated
      case 4:
        state->erase(state->begin() + pos, state->begin() + pos + rng->Below(size - pos));
        break;
      default:
        state->insert(state->begin() + pos, rng->Below(9), uint8_t(rng->Next()));
        break;
    }
  }
}

}  // namespace

TEST_F(StateTest, MutatedAndTruncatedStatesLoadSafely) {
  ResetExState(nullptr, nullptr);
  AddExState(&FuzzCounter, 4, 1, "CNTR");
  AddExState(FuzzRegs, sizeof FuzzRegs, 0, "REGS");
  AddExState(FuzzInnerTable, StateSubTable, 0, nullptr);
  rom_harness::RunFrames(40);
  Bytes full = SaveToBytes();
  ASSERT_FALSE(full.empty());
  Bytes small = WithoutScreen(full);
  StateImage crafted;
  crafted.Section(2, Record("IQLB", {0xFF, 0xFF, 0xFF, 0x7F}));
  crafted.Section(7, {1, 2, 3});
  crafted.Section(6, Record("JOOP", {1, 2, 3, 4}));
  crafted.Section(42, {});
  crafted.Section(16, Record("CNTR", {1, 2, 3, 4}));
  const Bytes seeds[] = {full, small, small, small, crafted.Finish(), crafted.Finish(12, 0)};

  Random rng{0x2545F491u};
  int loaded = 0;
  int refused = 0;
  for (int iteration = 0; iteration < 3000; iteration++) {
    Bytes state = seeds[rng.Below(6)];
    Mutate(&state, &rng);
    uint32_t pick = rng.Below(10);
    if (pick == 0) {
      // A refused load with the backup puts everything back.
      Bytes before = SaveToBytes();
      int32_t r = LoadFromBytes(state, STATE_LOAD_WITH_BACKUP);
      ASSERT_TRUE(r == 0 || r == 1) << iteration;
      if (r == 0) {
        ASSERT_EQ(SaveToBytes(), before) << "iteration " << iteration;
      }
    } else {
      int32_t r = LoadFromBytes(state, pick == 1 ? STATE_LOAD_VALIDATE : STATE_LOAD_PLAIN);
      ASSERT_TRUE(r == 0 || r == 1) << iteration;
      (r ? loaded : refused)++;
    }
    // Run what was loaded: restored values are used as indexes and loop bounds.
    if (iteration % 16 == 0) rom_harness::RunFrames(1);
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
  ResetExState(nullptr, nullptr);
}

// The boards' own records (section 16) and their restore hooks get the same treatment.
TEST_F(StateTest, MutatedBoardRecordsLoadSafely) {
  const uint8_t mappers[] = {1, 2, 3, 4, 7, 11, 13, 66, 70, 78, 87, 93, 94, 105, 107, 140, 144, 152, 155};
  Random rng{0x9E3779B9u};
  for (uint8_t mapper : mappers) {
    std::string image = rom_harness::WriteTempFile(
        "board" + std::to_string(mapper) + ".nes",
        {rom_harness::MakeInesHeader(8, 16, uint8_t((mapper & 0x0F) << 4), uint8_t(mapper & 0xF0)),
         rom_harness::NumberedBanks(8 * 16384, 8192), rom_harness::NumberedBanks(16 * 8192, 1024)});
    ASSERT_NE(rom_harness::Load(image), nullptr) << int(mapper) << rom_harness::JoinedLog();
    rom_harness::RunFrames(3);
    Bytes state = WithoutScreen(SaveToBytes());
    std::vector<SectionView> sections = Sections(state);
    ASSERT_FALSE(sections.empty());
    size_t extra = sections.back().offset;  // the board's records
    for (int iteration = 0; iteration < 200; iteration++) {
      Bytes mutated = state;
      int count = 1 + int(rng.Below(4));
      for (int i = 0; i < count && mutated.size() > extra; i++) {
        size_t pos = extra + rng.Below(uint32_t(mutated.size() - extra));
        mutated[pos] = rng.Below(3) == 0 ? uint8_t(rng.Next()) : uint8_t(kInteresting32[rng.Below(16)]);
      }
      int32_t r = LoadFromBytes(mutated, STATE_LOAD_PLAIN);
      ASSERT_TRUE(r == 0 || r == 1);
      if (iteration % 8 == 0) rom_harness::RunFrames(1);
    }
  }
}
