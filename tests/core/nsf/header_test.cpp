// The NSF header as outside input: what is accepted, what is refused, and how sizes, songs,
// chips and texts from the file are bounded before they size or index anything.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/cartridge/cartridge.h"
#include "core/loaders/nsf.h"
#include "core/machine/machine.h"
#include "nsf_fixture.h"
#include "support/rom_harness.h"

namespace {

using nsf_test::Bytes;
using nsf_test::Header;
using nsf_test::HeaderFields;

struct HeaderCase {
  const char* label;
  HeaderFields fields;
  uint32_t dataSize;    // numbered pages after the header
  int32_t headerBytes;  // < 128: the file ends inside the header (no data follows)
  bool loaded;
  uint32_t pages;  // expected page count when loaded
  uint8_t songs, start, chip;
  uint32_t ramSize;
};

HeaderFields With(uint16_t load, uint8_t songs, uint8_t start, uint8_t chips) {
  HeaderFields f;
  f.load = load;
  f.songs = songs;
  f.start = start;
  f.chips = chips;
  return f;
}

const HeaderCase kCases[] = {
    {"plain 32 KB at $8000", With(0x8000, 5, 3, 0), 0x8000, 128, true, 8, 5, 3, 0, 0x2000},
    {"10 KB at $8A00 gets 16 KB", With(0x8A00, 1, 1, 0), 10 * 1024, 128, true, 4, 1, 1, 0, 0x2000},
    {"header only", With(0x8000, 1, 1, 0), 0, 128, true, 1, 1, 1, 0, 0x2000},
    {"load at $6000 accepted", With(0x6000, 1, 1, 0), 0x1000, 128, true, 1, 1, 1, 0, 0x2000},
    {"no songs counts as one", With(0x8000, 0, 0, 0), 0x1000, 128, true, 1, 1, 1, 0, 0x2000},
    {"start past the songs", With(0x8000, 3, 9, 0), 0x1000, 128, true, 1, 3, 3, 0, 0x2000},
    {"chips 0x0C: disk sound only", With(0x8000, 1, 1, 0x0C), 0x1000, 128, true, 1, 1, 1, NSF_CHIP_FDS,
     0xA000},
    {"chips 0x22: VRC7 bit lowest", With(0x8000, 1, 1, 0x22), 0x1000, 128, true, 1, 1, 1, NSF_CHIP_VRC7,
     0x2000},
    {"unknown chip bits ignored", With(0x8000, 1, 1, 0xC0), 0x1000, 128, true, 1, 1, 1, 0, 0x2000},
    {"more than 1 MB is cut to 256 pages", With(0x8000, 1, 1, 0), 0x100000 + 0x3000, 128, true, 256, 1, 1, 0,
     0x2000},
    {"truncated header", With(0x8000, 1, 1, 0), 0, 100, false, 0, 0, 0, 0, 0},
    {"load address below $6000", With(0x5FFF, 1, 1, 0), 0x1000, 128, false, 0, 0, 0, 0, 0},
};

class NsfHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(NsfHeader, LoadsWithinBounds) {
  const HeaderCase& c = GetParam();
  Bytes header = Header(c.fields);
  header.resize(uint32_t(c.headerBytes));
  Bytes data = c.dataSize ? rom_harness::NumberedBanks(c.dataSize, kNsfPageSize) : Bytes{};
  GameDescription* game = nsf_test::LoadParts("header.nsf", {header, data});
  bool refusedLoad = std::string(c.label) == "load address below $6000";
  EXPECT_EQ(rom_harness::JoinedLog().find("Invalid load address.") != std::string::npos, refusedLoad);
  if (!c.loaded) {
    EXPECT_EQ(game, nullptr);
    return;
  }
  ASSERT_NE(game, nullptr) << rom_harness::JoinedLog();
  EXPECT_EQ(game->type, GAME_NSF);
  EXPECT_EQ(game->specialHardware, 4);
  EXPECT_EQ(Nsf.pageCount, c.pages);
  EXPECT_EQ(Nsf.pageMask, c.pages - 1);
  EXPECT_EQ(Nsf.songCount, c.songs);
  EXPECT_EQ(Nsf.startSong, c.start);
  EXPECT_EQ(Nsf.currentSong, c.start);
  EXPECT_EQ(Nsf.chip, c.chip);
  EXPECT_EQ(Nsf.ramSize, c.ramSize);
  EXPECT_FALSE(Nsf.bankSwitched);
}

INSTANTIATE_TEST_SUITE_P(Cases, NsfHeader, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) {
                           std::string name;
                           for (const char* p = info.param.label; *p; p++)
                             name += std::isalnum(uint8_t(*p)) ? *p : '_';
                           return name;
                         });

TEST(NsfHeaderData, NotAnNsfIsLeftToTheOtherLoaders) {
  Bytes image = Header(HeaderFields{});
  image[3] = 'X';
  EXPECT_EQ(nsf_test::LoadParts("magic.nsf", {image, Bytes(0x1000, 0)}), nullptr);
  EXPECT_EQ(rom_harness::JoinedLog().find("NSF Loaded."), std::string::npos);
}

// The data starts at the load address's offset within its page; what lies before it reads 0.
TEST(NsfHeaderData, DataSitsAtTheLoadAddress) {
  HeaderFields f;
  f.load = 0x8A00;
  Bytes data(10 * 1024);
  for (size_t i = 0; i < data.size(); i++) data[i] = uint8_t(0x40 + i / 0x400);
  ASSERT_NE(nsf_test::LoadParts("offset.nsf", {Header(f), data}), nullptr);
  EXPECT_EQ(rom_harness::Peek(0x89FF), 0);
  EXPECT_EQ(rom_harness::Peek(0x8A00), 0x40);
  EXPECT_EQ(rom_harness::Peek(0x8E00), 0x41);
  EXPECT_EQ(rom_harness::Peek(0xB1FF), 0x49);
  EXPECT_EQ(rom_harness::Peek(0xB200), 0);
  // Four pages repeat through the rest of the windows.
  EXPECT_EQ(rom_harness::Peek(0xCA00), 0x40);
}

// A file too large for 0x8000-0xFFFF that is not bank-switched: page 0 still sits at the
// load address (the larger page mask must not move the windows on by eight pages).
TEST(NsfHeaderData, LargeUnswitchedFileStartsAtItsFirstPage) {
  ASSERT_NE(
      nsf_test::LoadParts("large.nsf", {Header(HeaderFields{}), rom_harness::NumberedBanks(0x10000, 0x1000)}),
      nullptr);
  EXPECT_EQ(Nsf.pageCount, 16u);
  EXPECT_FALSE(Nsf.bankSwitched);
  for (uint32_t i = 0; i < 8; i++) EXPECT_EQ(rom_harness::Peek(uint16_t(0x8000 + 0x1000 * i)), i) << i;
}

TEST(NsfHeaderData, TextsAreCutAndTerminated) {
  Bytes header = Header(HeaderFields{});
  std::memset(header.data() + 14, 'N', 32);
  std::memset(header.data() + 46, 'A', 32);
  std::memset(header.data() + 78, 'C', 32);
  ASSERT_NE(nsf_test::LoadParts("texts.nsf", {header, Bytes(0x1000, 0)}), nullptr);
  EXPECT_EQ(std::strlen(Nsf.name), 31u);
  EXPECT_EQ(std::strlen(Nsf.artist), 31u);
  EXPECT_EQ(std::strlen(Nsf.copyright), 31u);
  EXPECT_NE(rom_harness::JoinedLog().find(" Name:       " + std::string(31, 'N') + "\n"), std::string::npos);

  char name[8], artist[40];
  EXPECT_EQ(NsfGetInfo(name, artist, nullptr, 8), 1);
  EXPECT_STREQ(name, "NNNNNNN");
  EXPECT_EQ(NsfGetInfo(nullptr, artist, nullptr, 40), 1);
  EXPECT_EQ(std::string(artist), std::string(31, 'A'));
}

TEST(NsfHeaderData, LogDescribesTheFile) {
  HeaderFields f;
  f.songs = 7;
  f.start = 2;
  f.chips = 0x21;  // VRC6 and FME-07: only the VRC6 is used
  f.video = 1;
  f.init = 0x8123;
  f.play = 0x8456;
  f.banks[3] = 1;
  ASSERT_NE(nsf_test::LoadParts("log.nsf", {Header(f), Bytes(0x2000, 0)}), nullptr);
  std::string log = rom_harness::JoinedLog();
  for (const char* line :
       {"NSF Loaded.  File information:\n\n", " Expansion hardware:  Konami VRCVI\n", " Bank-switched.\n",
        " Load address:  $8000\n Init address:  $8123\n Play address:  $8456\n", " PAL\n",
        " Starting song:  2 / 7\n\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(log.find("Sunsoft"), std::string::npos);
  EXPECT_EQ(CurrentGame->videoSystem, VIDEO_PAL);
  EXPECT_TRUE(PalEmulation);
  SetPalMode(0);
}

// Only 0 and 1 name a system; a file for both (2) or an unknown value keeps the user's choice
// either way, and the running system follows that choice.
TEST(NsfHeaderData, VideoByteAboveOneKeepsTheUsersSystem) {
  for (uint8_t video : {2, 3, 0xFF}) {
    for (int32_t userPal : {0, 1}) {
      SetPalMode(userPal);
      HeaderFields f;
      f.video = video;
      ASSERT_NE(nsf_test::LoadParts("video.nsf", {Header(f), Bytes(0x1000, 0)}), nullptr);
      EXPECT_EQ(CoreSettings.pal, userPal) << int(video);
      EXPECT_EQ(PalEmulation, userPal != 0) << int(video);
      EXPECT_EQ(CurrentGame->videoSystem, VIDEO_DEFAULT) << int(video);
    }
  }
  SetPalMode(0);
}

}  // namespace
