// The layout of a written state: header, sections in their order, lengths that add up,
// tags as four NUL-padded bytes.
#include <algorithm>

#include "core/states/state_registry.h"
#include "state_fixture.h"

using namespace state_test;

namespace {
// Walks records laid out as four tag bytes, a little-endian size and that many data bytes, and
// adds 8 + size for each: a record with three data bytes counts 11. The walk stops once fewer than
// eight bytes are left. A size that runs past the section's end is still added, so the sum then
// differs from the section's length.
uint32_t SumOfRecords(const Bytes& state, const SectionView& s) {
  uint32_t sum = 0;
  size_t pos = s.offset;
  while (pos + 8 <= s.offset + s.length) {
    uint32_t size = LoadLe32(&state[pos + 4]);
    sum += 8 + size;
    pos += 8 + size;
  }
  return sum;
}
}  // namespace

TEST_F(StateTest, HeaderSectionsAndLengthsAddUp) {
  static uint8_t extra[3];
  static uint32_t inner1, inner2;
  // The last entry, with a null pointer, ends the table. Registered as a sub-table, its two
  // entries are written as ordinary records, with no record for the table itself.
  static StateVar inner[] = {
      {&inner1, 4 | StateMultiByte, "IN1"}, {&inner2, 4, "IN2"}, {nullptr, 0, nullptr}};
  ResetExState(nullptr, nullptr);
  AddExState(extra, 3, 0, "EXTRA");
  AddExState(inner, StateSubTable, 0, nullptr);
  rom_harness::RunFrames(20);
  Bytes state = SaveToBytes();
  ASSERT_GE(state.size(), 16u);

  EXPECT_EQ(0, std::memcmp(state.data(), "ZLS\xFF", 4));
  EXPECT_EQ(LoadLe32(&state[8]), 9816u);
  EXPECT_EQ(LoadLe32(&state[12]), 0u);
  std::vector<SectionView> sections = Sections(state);
  ASSERT_FALSE(sections.empty());
  uint32_t total = 0;
  std::vector<int> types;
  for (const SectionView& s : sections) {
    // Five bytes stand before each section's data: one for the type and four for the length. The
    // offset in a section view points past them.
    total += 5 + s.length;
    types.push_back(s.type);
    // The screen section holds bare picture bytes, so reading it as records would give meaningless
    // sizes.
    if (s.type != STATE_SECTION_SCREEN) {
      EXPECT_EQ(SumOfRecords(state, s), s.length) << int(s.type);
    }
  }
  // The size in the header leaves out the 16 header bytes, which is why the file is 16 longer than
  // it.
  EXPECT_EQ(LoadLe32(&state[4]), total);
  EXPECT_EQ(state.size(), 16u + total);
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 8, 16}));  // no movie: no 6 and 7
  EXPECT_EQ(sections[5].length, 65544u);

  using Tags = std::vector<std::string>;
  // The explicit length of 4 keeps the padding: built from the literal alone, the string would end
  // at the first NUL and "PC" would compare as two characters.
  EXPECT_EQ(RecordTags(state, sections[0]),
            (Tags{std::string("PC\0\0", 4), std::string("A\0\0\0", 4), std::string("P\0\0\0", 4),
                  std::string("X\0\0\0", 4), std::string("Y\0\0\0", 4), std::string("S\0\0\0", 4),
                  std::string("RAM\0", 4)}));
  EXPECT_EQ(RecordTags(state, sections[1]), (Tags{"JAMM", "IQLB", "ICoa", "ICou", "TSBS", "MooP"}));
  EXPECT_EQ(RecordTags(state, sections[3]), (Tags{"JYRB", "JOYS", "LSTS"}));
  // The extra records: the long tag cut to four, the sub-table's records in place.
  EXPECT_EQ(RecordTags(state, sections[6]), (Tags{"EXTR", std::string("IN1\0", 4), std::string("IN2\0", 4)}));
  ResetExState(nullptr, nullptr);
}

TEST_F(StateTest, FiveCharacterSoundTagsAreStoredAsFour) {
  Bytes state = SaveToBytes();
  std::vector<SectionView> sections = Sections(state);
  ASSERT_GE(sections.size(), 5u);
  ASSERT_EQ(sections[4].type, STATE_SECTION_SOUND);
  std::vector<std::string> tags = RecordTags(state, sections[4]);
  auto has = [&](const std::string& t) { return std::find(tags.begin(), tags.end(), t) != tags.end(); };
  EXPECT_TRUE(has("5HVD"));
  EXPECT_TRUE(has("5HVS"));
  EXPECT_TRUE(has(std::string("PSG\0", 4)));
  for (const std::string& t : tags) EXPECT_EQ(t.size(), 4u);
}

TEST_F(StateTest, EmptyTableGivesAFiveByteSection) {
  ResetExState(nullptr, nullptr);
  Bytes state = SaveToBytes();
  std::vector<SectionView> sections = Sections(state);
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections.back().type, STATE_SECTION_EXTRA);
  EXPECT_EQ(sections.back().length, 0u);
  // With no data, the offset just past the five section bytes is also the end of the file.
  EXPECT_EQ(sections.back().offset, state.size());
}

namespace {
int PreSaveCalls = 0;
int PostSaveCalls = 0;
uint8_t DiskDifference = 0;
void DiskPreSave() {
  PreSaveCalls++;
  DiskDifference = 0x5A;  // built just for the write
}
void DiskPostSave() {
  PostSaveCalls++;
  DiskDifference = 0;
}
}  // namespace

TEST_F(StateTest, PreAndPostSaveHooksFrameTheExtraRecords) {
  ResetExState(DiskPreSave, DiskPostSave);
  AddExState(&DiskDifference, 1, 0, "DDIF");
  // Cleared after registering, so that the counts below cover this one save.
  PreSaveCalls = PostSaveCalls = 0;
  Bytes state = SaveToBytes();
  EXPECT_EQ(PreSaveCalls, 1);
  EXPECT_EQ(PostSaveCalls, 1);
  EXPECT_EQ(DiskDifference, 0);
  // The record holds the value the pre-save hook built.
  ASSERT_GE(state.size(), 1u);
  // The extra section comes last and has this one-byte record alone, so its value is the file's
  // last byte. Finding 0x5A here while the variable is already 0 again shows the order: pre-save
  // hook, write, post-save hook.
  EXPECT_EQ(state.back(), 0x5A);
  ResetExState(nullptr, nullptr);
}
