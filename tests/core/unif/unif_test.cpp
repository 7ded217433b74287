// UNIF images built byte by byte: the chunk reader with damaged and oversized chunks, the
// board lookup behind the board-name prefixes, mirroring, the loader's CHR RAM for boards
// without CHR chunks, and a program running from a UNIF image.
#include "core/loaders/unif.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/cartridge/game_stream.h"
#include "core/loaders/md5.h"
#include "core/machine/machine.h"
#include "core/states/state_registry.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fixed 32 bytes in front of the chunks: the signature, the number 7 with its low byte first,
// then zeros. Tests that append one image to another drop the second header with begin() + 32.
Bytes Header() {
  Bytes b = {'U', 'N', 'I', 'F', 7, 0, 0, 0};
  b.resize(32, 0);
  return b;
}

// Low byte first, as chunk lengths are stored: 32769 (0x8001) becomes 01 80 00 00.
void PutLe32(Bytes* b, uint32_t v) {
  for (int i = 0; i < 4; i++) b->push_back(uint8_t(v >> (8 * i)));
}

// A chunk whose length field says `length` (the data's own size unless given).
void Chunk(Bytes* b, const char* id, const Bytes& data, int64_t length = -1) {
  // Copies four ID bytes without looking for a terminator, so the ID must have at least four
  // characters.
  b->insert(b->end(), id, id + 4);
  // The parameter is 64 bits wide so that 0xFFFFFFFF can be given as a length and stays apart from
  // -1, which means the data's own size. The data is written as it is, whatever the length claims.
  PutLe32(b, length < 0 ? uint32_t(data.size()) : uint32_t(length));
  b->insert(b->end(), data.begin(), data.end());
}

// Adds no terminating zero, so a name made this way ends only where its chunk ends.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Filled(uint32_t size, uint8_t value) { return Bytes(size, value); }

// Header, board name, 32 KB PRG and 8 KB CHR: the smallest image a board starts from.
Bytes NromImage(const std::string& board = "NES-NROM-256") {
  Bytes b = Header();
  Chunk(&b, "MAPR", Text(board));
  Chunk(&b, "PRG0", Filled(32768, 0x11));
  Chunk(&b, "CHR0", Filled(8192, 0x22));
  return b;
}

// Goes through a real file and the normal game loader. Returns null when the image is refused.
GameDescription* LoadImage(const Bytes& image, const char* name = "game.unf") {
  return rom_harness::Load(rom_harness::WriteTempFile(name, {image}));
}

// The tags registered for the loaded game, up to the entry with a null pointer that ends the
// table. Entries without a tag are left out. Tags are cut to four characters because a state
// record stores no more.
std::vector<std::string> ExtraTags() {
  std::vector<std::string> tags;
  for (int i = 0; ExStateTable[i].pointer != nullptr; i++)
    if (ExStateTable[i].tag) tags.emplace_back(ExStateTable[i].tag, strnlen(ExStateTable[i].tag, 4));
  return tags;
}

// Two variables with the same four characters could not be told apart when a state is loaded.
// Comparing the cut tags also catches longer names that share their start.
void ExpectUniqueTags() {
  std::set<std::string> seen;
  for (const std::string& tag : ExtraTags()) EXPECT_TRUE(seen.insert(tag).second) << tag << " twice";
}

class UnifTest : public ::testing::Test {
 protected:
  // Also runs after a failed ASSERT has left a test early, so no game stays loaded for the next
  // one.
  void TearDown() override { CloseGame(); }
};

// One image, whether it must load, and optionally a piece of the log. The text is checked for
// refused images as well as for loaded ones.
struct ChunkCase {
  const char* what;
  Bytes image;
  bool loads;
  const char* logged;  // text the log must hold, or null
};

// Most rows start from the complete image and append one odd chunk, so the result depends on that
// chunk alone. The others build the image from the header because the fault lies in a chunk the
// board needs.
std::vector<ChunkCase> ChunkCases() {
  std::vector<ChunkCase> cases;
  cases.push_back({"chunks ending at the end of the file", NromImage(), true, " Board name: NES-NROM-256"});
  {
    Bytes b = NromImage();
    // The board and its data are complete by now, yet two stray bytes are enough to refuse the
    // image.
    b.push_back('V');
    b.push_back('R');
    cases.push_back({"an ID cut after two bytes", b, false, nullptr});
  }
  {
    Bytes b = NromImage();
    b.insert(b.end(), {'V', 'R', 'O', 'R', 4, 0});
    cases.push_back({"a length field cut short", b, false, nullptr});
  }
  {
    Bytes b = Header();
    Chunk(&b, "MAPR", Text("NROM"));
    // The chunk is the last thing in the file, so exactly 32768 bytes remain for a claim of 32769.
    Chunk(&b, "PRG0", Filled(32768, 0x11), 32769);
    cases.push_back(
        {"a PRG chunk one byte longer than the file", b, false, "claims 32769 bytes, but only 32768 remain"});
  }
  {
    Bytes b = NromImage();
    // Even a chunk that would only be skipped has its length checked. The log must show the claim
    // as an unsigned number, not as -1.
    Chunk(&b, "VROR", Filled(16, 0), 0xFFFFFFFFu);
    cases.push_back({"an unknown chunk claiming 4 GB", b, false, "claims 4294967295 bytes"});
  }
  {
    Bytes b = Header();
    // Five bytes, so the next chunk starts at an odd offset and nothing is rounded up. A reader
    // that did not skip them would take MMMM for the next ID.
    Chunk(&b, "VROR", Filled(5, 'M'));
    Bytes rest = NromImage();
    b.insert(b.end(), rest.begin() + 32, rest.end());
    cases.push_back({"an unknown chunk skipped by its length", b, true, nullptr});
  }
  {
    // A one-byte chunk stored with padding: the next chunk still starts after the padding.
    Bytes b = NromImage();
    // The length is 4 and only the first byte, 1, sets the mirroring. If the other three were not
    // skipped, they would be read as the start of another chunk.
    Chunk(&b, "MIRR", {1, 'M', 'A', 'P'});
    cases.push_back({"a mirroring chunk longer than its byte", b, true, "Mirroring: Vertical"});
  }
  {
    Bytes b = NromImage();
    Chunk(&b, "MIRR", {});
    cases.push_back({"a mirroring chunk without its byte", b, false, nullptr});
  }
  {
    Bytes b = NromImage();
    Chunk(&b, "DINF", Filled(20, 'x'));
    cases.push_back({"dump information cut short", b, false, nullptr});
  }
  {
    Bytes b = NromImage();
    // Counted from '0', the letter A is 0x41 - 0x30 = 17, so it is not taken as the hexadecimal
    // digit for 10.
    Chunk(&b, "PRGA", Filled(2048, 0));
    cases.push_back({"a PRG chip index past 15", b, false, nullptr});
  }
  {
    Bytes b = Header();
    Chunk(&b, "PRG0", Filled(32768, 0x11));
    cases.push_back({"no board name", b, false, nullptr});
  }
  {
    Bytes b = NromImage();
    b[3] = 'X';
    cases.push_back({"not a UNIF image", b, false, nullptr});
  }
  return cases;
}

TEST_F(UnifTest, ChunkTable) {
  for (const ChunkCase& c : ChunkCases()) {
    SCOPED_TRACE(c.what);
    GameDescription* game = LoadImage(c.image);
    EXPECT_EQ(game != nullptr, c.loads) << rom_harness::JoinedLog();
    if (c.logged) {
      EXPECT_NE(rom_harness::JoinedLog().find(c.logged), std::string::npos) << rom_harness::JoinedLog();
    }
    if (!c.loads) {
      EXPECT_EQ(UnifBoardName(), nullptr);  // everything the load made is freed
    }
    // Closed inside the loop so that each row starts without a game. Closing after a refused load
    // is allowed as well.
    CloseGame();
  }
}

TEST_F(UnifTest, BoardLookupSkipsPrefixes) {
  // One known prefix is dropped and the rest must match exactly: NES-NROM-256 keeps its second
  // dash, lower-case letters do not match, and the unknown prefix XYZ- stays part of the name.
  struct Case {
    const char* name;
    const char* lookup;  // null: no such board
  } cases[] = {
      {"NES-TLROM", "TLROM"},       {"HVC-CNROM", "CNROM"}, {"NES-NROM-256", "NROM-256"}, {"NROM", "NROM"},
      {"UNL-NOSUCHBOARD", nullptr}, {"NES-nrom", nullptr},  {"XYZ-NROM", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDescription* game = LoadImage(NromImage(c.name));
    if (c.lookup) {
      ASSERT_NE(game, nullptr) << rom_harness::JoinedLog();
      // The name from the file is kept whole beside the shortened one used for the lookup.
      EXPECT_STREQ(UnifBoardName(), c.name);
      EXPECT_STREQ(UnifLookupName(), c.lookup);
    } else {
      EXPECT_EQ(game, nullptr);
      EXPECT_NE(rom_harness::JoinedLog().find("Board type not supported."), std::string::npos);
    }
    CloseGame();
  }
}

TEST_F(UnifTest, SmallPrgChunkIsPaddedWithFfAndHashed) {
  Bytes b = Header();
  Chunk(&b, "MAPR", Text("NROM"));
  Chunk(&b, "PRG0", Filled(24576, 0x33));
  Chunk(&b, "CHR0", Filled(8192, 0x22));
  GameDescription* game = LoadImage(b);
  ASSERT_NE(game, nullptr) << rom_harness::JoinedLog();
  EXPECT_EQ(PrgChipSize[0], 32768u);
  // The 32 KB appear from $8000. $C000 is offset 16384, inside the chunk's data; $E000 is offset
  // 24576, the first byte of the padding.
  EXPECT_EQ(rom_harness::Peek(0xC000), 0x33);
  EXPECT_EQ(rom_harness::Peek(0xE000), 0xFF);
  Bytes prg = Filled(24576, 0x33);
  // The hash covers the padded PRG, not the chunk as stored, followed by the CHR. Hashing the
  // 24576 bytes alone would give another digest.
  prg.resize(32768, 0xFF);
  Bytes chr = Filled(8192, 0x22);
  Md5Context md5;
  uint8_t digest[16];
  Md5Init(&md5);
  Md5Update(&md5, prg.data(), uint32_t(prg.size()));
  Md5Update(&md5, chr.data(), uint32_t(chr.size()));
  Md5Final(&md5, digest);
  EXPECT_EQ(std::memcmp(game->md5, digest, 16), 0);
}

TEST_F(UnifTest, MirroringFromChunkAndBoard) {
  struct Case {
    const char* what;
    const char* board;
    int mirr;  // -1 no chunk
    bool locked;
    bool vertical;
  } cases[] = {
      {"no chunk locks horizontal", "NROM", -1, true, false},
      {"MIRR 1 locks vertical", "NROM", 1, true, true},
      {"MIRR 5 leaves it to the board", "NROM", 5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = NromImage(c.board);
    if (c.mirr >= 0) Chunk(&b, "MIRR", {uint8_t(c.mirr)});
    ASSERT_NE(LoadImage(b), nullptr) << rom_harness::JoinedLog();
    EXPECT_EQ(MirroringLocked != 0, c.locked);
    // Vertical mirroring shares pages 0 and 2, horizontal shares 0 and 1. Requiring one equality
    // and the absence of the other also rules out a single shared page and four separate ones.
    EXPECT_EQ(NametablePages[0] == NametablePages[2], c.vertical);
    EXPECT_EQ(NametablePages[0] == NametablePages[1], !c.vertical);
    CloseGame();
  }
  // TR1ROM carries four nametables of its own: saved with the game's records.
  Bytes b = Header();
  Chunk(&b, "MAPR", Text("NES-TR1ROM"));
  Chunk(&b, "PRG0", Filled(65536, 0));
  Chunk(&b, "CHR0", Filled(65536, 0));
  ASSERT_NE(LoadImage(b), nullptr) << rom_harness::JoinedLog();
  std::vector<std::string> tags = ExtraTags();
  EXPECT_NE(std::find(tags.begin(), tags.end(), "EXNR"), tags.end());
  // Page 2 equals neither of the first two, so neither horizontal nor vertical mirroring is in
  // force, although the image has no MIRR chunk.
  EXPECT_NE(NametablePages[2], NametablePages[0]);
  EXPECT_NE(NametablePages[2], NametablePages[1]);
  ExpectUniqueTags();
}

TEST_F(UnifTest, LongNamesAreBounded) {
  Bytes b = Header();
  Chunk(&b, "NAME", Filled(300, 'A'));  // no terminator at all
  // No board has this name. The image loads only because the MAPR chunk of the appended image
  // replaces it, and that chunk is found only if all 300 and 500 bytes were stepped over, not just
  // the part that was kept.
  Chunk(&b, "MAPR", Filled(500, 'B'));
  Bytes rest = NromImage();
  b.insert(b.end(), rest.begin() + 32, rest.end());
  GameDescription* game = LoadImage(b);
  ASSERT_NE(game, nullptr) << rom_harness::JoinedLog();
  ASSERT_NE(game->name, nullptr);
  EXPECT_EQ(std::string(game->name), std::string(99, 'A'));
  EXPECT_STREQ(UnifLookupName(), "NROM-256");  // the later MAPR chunk was read in place
}

TEST_F(UnifTest, BoardsWithoutChrGetTheLoadersChrRam) {
  struct Case {
    const char* board;
    uint32_t size;
  } cases[] = {{"NES-SNROM", 8192}, {"NES-CPROM", 16384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board);
    // The image has no CHR chunk, so the pattern memory has to come from the loader, in the size
    // the board needs.
    Bytes b = Header();
    Chunk(&b, "MAPR", Text(c.board));
    Chunk(&b, "PRG0", Filled(131072, 0x44));
    Chunk(&b, "BATR", {1});
    ASSERT_NE(LoadImage(b), nullptr) << rom_harness::JoinedLog();
    ASSERT_NE(ChrRamBuffer, nullptr);
    EXPECT_EQ(ChrChipData[0], ChrRamBuffer);
    EXPECT_EQ(ChrChipSize[0], c.size);
    EXPECT_NE(ChrChipIsRam[0], 0);
    // The board's pattern pages show the loader's buffer and take writes.
    for (int page = 0; page < 8; page++) {
      // The page pointers are stored so that the full pattern address can be added to them. Page
      // 3, for example, needs 3 * 1024 added back to reach its first byte.
      const uint8_t* p = ChrPages[page] + page * 1024;
      EXPECT_TRUE(p >= ChrRamBuffer && p < ChrRamBuffer + c.size) << "page " << page;
    }
    // One bit for each of the eight 1 KB pages: all of them are writable.
    EXPECT_EQ(ChrPageIsRam, 0xFF);
    std::vector<std::string> tags = ExtraTags();
    // The buffer must be saved with the game's records, but only once.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "CHRR"), 1);
    ExpectUniqueTags();
    CloseGame();
    EXPECT_EQ(ChrRamBuffer, nullptr);
  }
}

// No game is larger than the stream layer's bound: a chunk that would end past it is refused
// before anything is allocated for it, with the message every other game path gives.
constexpr const char* kTooLarge = "The game image is too large";

TEST_F(UnifTest, ChunkPastTheLargestImageIsRefusedUnread) {
  // The file really holds the claimed 256 MB (sparse: only its last byte is written).
  constexpr uint32_t kClaim = 0x10000000;
  Bytes b = Header();
  Chunk(&b, "MAPR", Text("NROM"));
  Chunk(&b, "PRG0", {}, kClaim);
  std::string path = rom_harness::WriteTempFile("huge.unf", {b});
  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  // Seeks to the chunk's last byte, so the file ends exactly where the claim does. The chunk
  // cannot then be refused for running past the file, and the size bound is what has to stop it.
  ASSERT_EQ(std::fseek(f, long(b.size() + kClaim - 1), SEEK_SET), 0);
  ASSERT_EQ(std::fputc(0x11, f), 0x11);
  std::fclose(f);
  EXPECT_EQ(rom_harness::Load(path), nullptr);
  EXPECT_NE(rom_harness::JoinedLog().find(kTooLarge), std::string::npos) << rom_harness::JoinedLog();
  EXPECT_EQ(UnifBoardName(), nullptr);
  std::remove(path.c_str());
}

TEST_F(UnifTest, GzipStreamGoingOnPastTheLargestImageIsNotReadToItsEnd) {
  // A board name, then zeros (empty chunks of ID 0) for a megabyte past the bound.
  Bytes head = Header();
  Chunk(&head, "MAPR", Text("NROM"));
  std::string path = rom_harness::WriteTempFile("endless.unf.gz", {});
  gzFile gz = gzopen(path.c_str(), "wb1");
  ASSERT_NE(gz, nullptr);
  ASSERT_EQ(gzwrite(gz, head.data(), unsigned(head.size())), int(head.size()));
  // Eight zero bytes form a complete chunk: four for the ID and four for the length 0. No single
  // chunk is wrong, so only the total size can end the reading.
  Bytes zeros(1 << 20, 0);
  for (uint32_t written = 0; written < kMaxGameImageSize + (1u << 20); written += uint32_t(zeros.size()))
    ASSERT_EQ(gzwrite(gz, zeros.data(), unsigned(zeros.size())), int(zeros.size()));
  // Closing writes out what is still buffered, so a failure here would leave a damaged file and
  // another reason for the refusal.
  ASSERT_EQ(gzclose(gz), Z_OK);
  EXPECT_EQ(rom_harness::Load(path), nullptr);
  EXPECT_NE(rom_harness::JoinedLog().find(kTooLarge), std::string::npos) << rom_harness::JoinedLog();
  EXPECT_EQ(UnifBoardName(), nullptr);
  std::remove(path.c_str());
}

TEST_F(UnifTest, NromProgramRunsFromUnifImage) {
  std::ifstream file(test_roms::FixturePath("unif_nrom.nes"), std::ios::binary);
  ASSERT_TRUE(file.good());
  Bytes nes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The slices below rely on this layout: a 16-byte header, 32 KB of PRG, then 8 KB of CHR.
  ASSERT_EQ(nes.size(), 16u + 32768u + 8192u);
  Bytes b = Header();
  Chunk(&b, "MAPR", Text("NES-NROM-256"));
  Bytes title = Text("Fixture");
  title.push_back(0);
  // Text behind the terminator but inside the chunk. The name must stop at the zero, and the next
  // chunk must still start after all 12 bytes.
  title.insert(title.end(), {'t', 'a', 'i', 'l'});
  Chunk(&b, "NAME", title);
  Chunk(&b, "PRG0", Bytes(nes.begin() + 16, nes.begin() + 16 + 32768));
  Chunk(&b, "CHR0", Bytes(nes.begin() + 16 + 32768, nes.end()));
  Chunk(&b, "MIRR", {1});
  GameDescription* game = LoadImage(b, "fixture.unf");
  ASSERT_NE(game, nullptr) << rom_harness::JoinedLog();
  EXPECT_EQ(game->type, GAME_CART);
  EXPECT_STREQ(game->name, "Fixture");
  rom_harness::RunFrames(3);
  // Addresses $10 to $12 lie in the machine's RAM, not in the image, so these values show what the
  // program stored while it ran.
  EXPECT_EQ(rom_harness::Peek(0x10), 0xA5);
  EXPECT_EQ(rom_harness::Peek(0x12), 0x80);  // the reset vector's high byte, from $FFFD
  EXPECT_NE(rom_harness::Peek(0x11), 0);
}

}  // namespace
