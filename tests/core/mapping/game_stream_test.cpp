// The game file layer: one image as a plain, gzip, zip and IPS-patched file reads the same;
// zip members are chosen by name; IPS records, growth and damaged patches.
#include "core/cartridge/game_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string TestPath(const std::string& name) { return driver_double::BaseDir() + "/" + name; }

// An empty vector gives an empty file; fwrite is skipped then because data() may be null. The
// ASSERT macros return from this helper alone, so the calling test carries on after a failure
// here, although it is marked as failed.
void WriteBytes(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  }
  std::fclose(f);
}

// The bytes look random but repeat on each call, since the seed is fixed. Bits 16 to 23 are taken
// because the low bits of this kind of generator have short periods. The first four bytes are then
// overwritten with the game signature, so size must be at least 4.
Bytes MakeRom(uint32_t size) {
  Bytes rom(size);
  uint32_t x = 12345;
  for (uint8_t& b : rom) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 16);
  }
  rom[0] = 'N', rom[1] = 'E', rom[2] = 'S', rom[3] = 0x1A;
  return rom;
}

// Low byte first, as zip stores its numbers: Put32 sends 0x04034b50 out as 50 4B 03 04. Bits above
// the sixteenth are dropped.
void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Input for MakeZip. The data is given uncompressed; deflate chooses between compressing it and
// storing it as it is.
struct ZipMember {
  std::string name;
  Bytes data;
  bool deflate;
  uint32_t claimedSize = 0;  // non-zero: the size the headers claim instead of the true one
};

// A small zip archive: local headers with the data, the central directory, its end record.
Bytes MakeZip(const std::vector<ZipMember>& members) {
  // The directory entries follow the last member but need each member's offset, so they are
  // gathered in central during the same pass and appended afterwards.
  Bytes out, central;
  for (const ZipMember& m : members) {
    Bytes stored = m.data;
    if (m.deflate) {
      z_stream z{};
      // Negative window bits make zlib write a raw deflate stream, without its own header and
      // checksum, which is the form a zip member holds.
      deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
      // With room for the worst case, the single Z_FINISH call below can compress everything; the
      // buffer is cut to the bytes really written afterwards.
      stored.resize(deflateBound(&z, static_cast<uLong>(m.data.size())));
      z.next_in = const_cast<Bytef*>(m.data.data());
      z.avail_in = static_cast<uInt>(m.data.size());
      z.next_out = stored.data();
      z.avail_out = static_cast<uInt>(stored.size());
      deflate(&z, Z_FINISH);
      stored.resize(z.total_out);
      deflateEnd(&z);
    }
    // Zip wants the checksum of the uncompressed content, so it is taken from m.data and not from
    // stored.
    uint32_t crc = static_cast<uint32_t>(crc32(0, m.data.data(), static_cast<uInt>(m.data.size())));
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint16_t method = m.deflate ? 8 : 0;
    // The run of fields that a local header and a directory entry share: version, flags, method,
    // time, date, checksum, both sizes, name length and extra length. The date 0x21 is 1 January
    // 1980, the earliest a zip can express (day 1 + month 1 * 32).
    auto common = [&](Bytes& b) {
      Put16(b, 20), Put16(b, 0), Put16(b, method), Put16(b, 0), Put16(b, 0x21);
      Put32(b, crc), Put32(b, static_cast<uint32_t>(stored.size()));
      // A false claim replaces the uncompressed size alone, and does so in both headers because
      // both come from this lambda. The compressed size and the checksum stay true.
      Put32(b, m.claimedSize ? m.claimedSize : static_cast<uint32_t>(m.data.size()));
      Put16(b, static_cast<uint32_t>(m.name.size()));
      Put16(b, 0);
    };
    Put32(out, 0x04034b50);
    common(out);
    out.insert(out.end(), m.name.begin(), m.name.end());
    out.insert(out.end(), stored.begin(), stored.end());
    Put32(central, 0x02014b50);
    Put16(central, 20);
    common(central);
    // Comment length, disk number, two attribute fields, then where the member's local header
    // starts, which is why offset was noted before that header was written.
    Put16(central, 0), Put16(central, 0), Put16(central, 0), Put32(central, 0), Put32(central, offset);
    central.insert(central.end(), m.name.begin(), m.name.end());
  }
  // Must be read before the directory is appended, as the end record has to give the directory's
  // start.
  uint32_t centralOffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  Put32(out, 0x06054b50), Put16(out, 0), Put16(out, 0);
  Put16(out, static_cast<uint32_t>(members.size())), Put16(out, static_cast<uint32_t>(members.size()));
  Put32(out, static_cast<uint32_t>(central.size())), Put32(out, centralOffset), Put16(out, 0);
  return out;
}

// gzclose writes out what is still buffered and the gzip trailer, so the file is complete only
// after this returns.
void WriteGzip(const std::string& path, const Bytes& bytes) {
  gzFile gz = gzopen(path.c_str(), "wb9");
  ASSERT_NE(gz, nullptr);
  ASSERT_EQ(gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
  gzclose(gz);
}

// IPS pieces.
void Ips24(Bytes& p, uint32_t v) {
  // IPS numbers are stored high byte first, the reverse of the zip fields above: 1000 becomes 00
  // 03 E8.
  p.push_back(static_cast<uint8_t>(v >> 16)), p.push_back(static_cast<uint8_t>(v >> 8));
  p.push_back(static_cast<uint8_t>(v));
}
void Ips16(Bytes& p, uint32_t v) {
  p.push_back(static_cast<uint8_t>(v >> 8)), p.push_back(static_cast<uint8_t>(v));
}
Bytes IpsHeader() { return Bytes{'P', 'A', 'T', 'C', 'H'}; }
// A record is a 3-byte offset, a 2-byte size and the data. The data must not be empty, because
// size 0 marks a run, and must not exceed 65535 bytes, which is as much as the size field can
// hold.
void IpsRecord(Bytes& p, uint32_t offset, const Bytes& data) {
  Ips24(p, offset), Ips16(p, static_cast<uint32_t>(data.size()));
  p.insert(p.end(), data.begin(), data.end());
}
// Size 0 announces a run: a 2-byte length and one fill byte follow in place of data.
void IpsRun(Bytes& p, uint32_t offset, uint32_t length, uint8_t fill) {
  Ips24(p, offset), Ips16(p, 0), Ips16(p, length), p.push_back(fill);
}
void IpsEnd(Bytes& p) { p.push_back('E'), p.push_back('O'), p.push_back('F'); }

// Rewinds first, so it can be called at any position, and leaves the stream at its end. The checks
// are EXPECTs since a function returning a value cannot use ASSERT.
Bytes ReadAll(GameStream* s) {
  Bytes out(GameStreamSize(s));
  EXPECT_EQ(SeekGameStream(s, 0, 0), 0);
  EXPECT_EQ(ReadGameStream(out.data(), 1, static_cast<uint32_t>(out.size()), s), out.size());
  return out;
}

// The reads, seeks and sizes every loader relies on.
void ExpectStreamReads(GameStream* s, const Bytes& rom) {
  // The first read has no seek before it, so the stream must be newly opened. The fixed positions
  // below also need an image of at least 118 bytes.
  const uint32_t n = static_cast<uint32_t>(rom.size());
  uint8_t head[16];
  ASSERT_EQ(ReadGameStream(head, 1, 16, s), 16u);
  EXPECT_EQ(Bytes(head, head + 16), Bytes(rom.begin(), rom.begin() + 16));
  EXPECT_EQ(GameStreamSize(s), n);
  EXPECT_EQ(GetcGameStream(s), rom[16]);  // the size left the position alone
  // Sixteen bytes and one more have been read, so the position is 17, and 100 further on is 117.
  EXPECT_EQ(SeekGameStream(s, 100, 1), 0);
  EXPECT_EQ(GetcGameStream(s), rom[117]);
  uint32_t word = 0;
  ASSERT_EQ(SeekGameStream(s, 0, 0), 0);  // every loader after the first starts here
  EXPECT_EQ(ReadGameStream32(&word, s), 1);
  // The file holds 4E 45 53 1A; reading it low byte first gives this value whatever the host's
  // byte order.
  EXPECT_EQ(word, 0x1A53454Eu);
  ASSERT_EQ(SeekGameStream(s, static_cast<int32_t>(n - 3), 0), 0);
  // Three bytes are left, too few for a word, so the read reports 0. The seek is repeated before
  // the next check so that it does not depend on where a failed read leaves the position.
  EXPECT_EQ(ReadGameStream32(&word, s), 0);
  ASSERT_EQ(SeekGameStream(s, static_cast<int32_t>(n - 3), 0), 0);
  uint8_t tail[8];
  EXPECT_EQ(ReadGameStream(tail, 2, 4, s), 1u);  // whole items only
  ASSERT_EQ(SeekGameStream(s, static_cast<int32_t>(n - 1), 0), 0);
  EXPECT_EQ(GetcGameStream(s), rom[n - 1]);
  EXPECT_EQ(GetcGameStream(s), -1);
  EXPECT_EQ(ReadAll(s), rom);
}

class GameStreams : public ::testing::Test {
 protected:
  void SetUp() override { driver_double::Reset(); }
};

TEST_F(GameStreams, PlainGzipZipAndPatchedReadTheSame) {
  Bytes rom = MakeRom(40976);
  Bytes original = rom;
  // Flipping all bits makes the byte differ from the right one whatever its value, so an unapplied
  // patch cannot go unnoticed.
  original[1000] ^= 0xFF;  // what the patch puts right
  WriteBytes(TestPath("same.nes"), rom);
  WriteGzip(TestPath("same.nes.gz"), rom);
  // The game is the second member and its extension is in capitals, so neither taking the first
  // member nor comparing case exactly would find it.
  WriteBytes(TestPath("same.zip"), MakeZip({{"readme.txt", {'h', 'i'}, false}, {"Game.NES", rom, true}}));
  WriteBytes(TestPath("patched.nes"), original);
  Bytes patch = IpsHeader();
  IpsRecord(patch, 1000, {rom[1000]});
  IpsEnd(patch);
  WriteBytes(TestPath("patched.nes.ips"), patch);

  // The expected type shows how the image is held: a plain file stays a file until a patch is
  // really found, and then it becomes a patched copy in memory.
  struct Case {
    std::string path, ips;
    int32_t type;
  } cases[] = {{"same.nes", "", STREAM_FILE},
               {"same.nes.gz", "", STREAM_GZIP},
               {"same.zip", "", STREAM_ZIP_MEMORY},
               {"patched.nes", "patched.nes.ips", STREAM_PATCHED_MEMORY},
               {"same.nes", "missing.ips", STREAM_FILE}};  // no patch file: no patch
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Kept in a named string so that the pointer handed to OpenGameStream outlives the expression
    // that builds the path.
    std::string ips = c.ips.empty() ? "" : TestPath(c.ips);
    GameStream* s =
        OpenGameStream(TestPath(c.path).c_str(), ips.empty() ? nullptr : ips.c_str(), "rb", nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, c.type);
    ExpectStreamReads(s, rom);
    EXPECT_EQ(CloseGameStream(s), 1);
  }
}

// The run covers offsets 10 to 13. A patched gzip turns into a patched memory image, while a zip
// member, already in memory, is patched there and keeps its zip type.
TEST_F(GameStreams, PatchedGzipAndZipKeepTheirPatch) {
  Bytes rom = MakeRom(4096);
  WriteGzip(TestPath("p.gz"), rom);
  WriteBytes(TestPath("p.zip"), MakeZip({{"p.nes", rom, false}}));
  Bytes patch = IpsHeader();
  IpsRun(patch, 10, 4, 0xAB);
  IpsEnd(patch);
  WriteBytes(TestPath("p.ips"), patch);
  Bytes expected = rom;
  for (int i = 10; i < 14; i++) expected[i] = 0xAB;
  for (const char* name : {"p.gz", "p.zip"}) {
    SCOPED_TRACE(name);
    GameStream* s = OpenGameStream(TestPath(name).c_str(), TestPath("p.ips").c_str(), "rb", nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, std::string(name) == "p.gz" ? STREAM_PATCHED_MEMORY : STREAM_ZIP_MEMORY);
    EXPECT_EQ(ReadAll(s), expected);
    CloseGameStream(s);
  }
}

// The cases fix the order of choice: the extension asked for, then a known game extension, then
// the first member. With ".fds" asked for, disk.FDS beats the earlier game.nes, but x.unif is
// taken where no .fds exists. A bare "nes" without a dot does not count as an extension.
TEST_F(GameStreams, ZipMemberIsChosenByName) {
  struct Case {
    std::vector<std::string> names;
    const char* extension;
    const char* chosen;
  } cases[] = {
      {{"readme.txt", "Game.NES"}, nullptr, "Game.NES"},
      {{"a.txt", "b.bin"}, nullptr, "a.txt"},
      {{"a.txt", "x.unif"}, ".fds", "x.unif"},
      {{"game.nes", "disk.FDS"}, ".fds", "disk.FDS"},
      {{"nes", "z.Nsf"}, nullptr, "z.Nsf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    std::vector<ZipMember> members;
    // Each member's content is its own name, so what is read back tells which one was chosen.
    for (const std::string& n : c.names) members.push_back({n, Bytes(n.begin(), n.end()), true});
    WriteBytes(TestPath("pick.zip"), MakeZip(members));
    GameStream* s = OpenGameStream(TestPath("pick.zip").c_str(), nullptr, "rb", c.extension);
    ASSERT_NE(s, nullptr);
    Bytes content = ReadAll(s);
    EXPECT_EQ(std::string(content.begin(), content.end()), c.chosen);
    CloseGameStream(s);
  }
}

TEST_F(GameStreams, MemorySeekBounds) {
  WriteBytes(TestPath("m.zip"), MakeZip({{"m.nes", Bytes(64, 7), false}}));
  GameStream* s = OpenGameStream(TestPath("m.zip").c_str(), nullptr, "rb", nullptr);
  ASSERT_NE(s, nullptr);
  // The image has 64 bytes. An absolute seek must land on a byte, so 64 is refused, while the
  // relative seek from 60 by 4 below may stop at the end. From there, 1 more or 65 back would
  // leave the image, and both are refused.
  EXPECT_EQ(SeekGameStream(s, 64, 0), -1);
  EXPECT_EQ(SeekGameStream(s, -1, 0), -1);
  EXPECT_EQ(SeekGameStream(s, 60, 0), 0);
  EXPECT_EQ(SeekGameStream(s, 4, 1), 0);  // exactly the end
  EXPECT_EQ(SeekGameStream(s, 1, 1), -1);
  EXPECT_EQ(SeekGameStream(s, -65, 1), -1);
  EXPECT_EQ(GetcGameStream(s), -1);
  CloseGameStream(s);
}

// The first two bytes match gzip but the third is 9 where deflate has 8, so the file must be read
// as plain bytes. A missing file gives null.
TEST_F(GameStreams, GzipMagicNeedsTheDeflateMethodByte) {
  Bytes notGzip = {0x1F, 0x8B, 0x09, 1, 2, 3};
  WriteBytes(TestPath("fake.gz"), notGzip);
  GameStream* s = OpenGameStream(TestPath("fake.gz").c_str(), nullptr, "rb", nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, STREAM_FILE);
  EXPECT_EQ(ReadAll(s), notGzip);
  CloseGameStream(s);
  EXPECT_EQ(OpenGameStream(TestPath("absent.nes").c_str(), nullptr, "rb", nullptr), nullptr);
}

struct IpsCase {
  const char* name;
  Bytes patch;
  Bytes expected;        // the image afterwards
  const char* lastLine;  // last message logged
};

Bytes Base16() {
  Bytes b(16);
  for (int i = 0; i < 16; i++) b[i] = static_cast<uint8_t>(i);
  return b;
}

// Takes its own copy of b, writes bytes at the given place and fills any gap with zeros.
// With(Base16(), 20, {1, 2}) has 22 bytes, of which 16 to 19 are zero.
Bytes With(Bytes b, size_t at, const Bytes& bytes) {
  if (b.size() < at + bytes.size()) b.resize(at + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
  return b;
}

// The buffer p is reused: push_back copies it into the case before the next assignment starts it
// afresh.
std::vector<IpsCase> IpsCases() {
  std::vector<IpsCase> cases;
  Bytes p;
  p = IpsHeader(), IpsRecord(p, 2, {0xA, 0xB, 0xC}), IpsEnd(p);
  cases.push_back({"normal", p, With(Base16(), 2, {0xA, 0xB, 0xC}), " IPS EOF:  Did 1 patches\n\n"});
  // The second run has length 0. It changes no byte yet is still counted, hence 2 patches.
  p = IpsHeader(), IpsRun(p, 4, 5, 0xEE), IpsRun(p, 0, 0, 0x55), IpsEnd(p);
  cases.push_back({"runs", p, With(Base16(), 4, Bytes(5, 0xEE)), " IPS EOF:  Did 2 patches\n\n"});
  p = IpsHeader(), IpsRecord(p, 20, {1, 2}), IpsEnd(p);
  cases.push_back({"grows, zero-filled", p, With(Base16(), 20, {1, 2}), " IPS EOF:  Did 1 patches\n\n"});
  p = IpsHeader(), IpsRun(p, 14, 6, 0x99), IpsEnd(p);
  cases.push_back({"run grows", p, With(Base16(), 14, Bytes(6, 0x99)), " IPS EOF:  Did 1 patches\n\n"});
  p = IpsHeader(), IpsRecord(p, 1, {0x77});
  cases.push_back({"no EOF", p, With(Base16(), 1, {0x77}), " Hard IPS end!\n"});
  // With a wrong signature the records are not looked at: the image stays as it was and the
  // opening message is also the last.
  p = {'P', 'A', 'T', 'C', 'X'}, IpsRecord(p, 1, {0x77}), IpsEnd(p);
  cases.push_back({"bad magic", p, Base16(), " Applying IPS...\n"});
  cases.push_back({"empty file", {}, Base16(), " Applying IPS...\n"});
  p = IpsHeader(), IpsRecord(p, 1, {0x77}), p.push_back(0), p.push_back(3);
  cases.push_back({"cut offset", p, With(Base16(), 1, {0x77}), " Hard IPS end!\n"});
  p = IpsHeader(), Ips24(p, 3), p.push_back(0);
  cases.push_back({"cut size", p, Base16(), " Hard IPS end!\n"});
  // Ten bytes are announced at offset 14 but two follow. The image still grows to 24 bytes, with
  // the two at 14 and 15 and zeros behind them.
  p = IpsHeader(), Ips24(p, 14), Ips16(p, 10), p.push_back(0xD1), p.push_back(0xD2);
  cases.push_back(
      {"cut data", p, With(With(Base16(), 14, Bytes(10, 0)), 14, {0xD1, 0xD2}), " Hard IPS end!\n"});
  // The fill byte is absent, so the run is dropped whole and bytes 3 to 6 keep their values.
  p = IpsHeader(), Ips24(p, 3), Ips16(p, 0), Ips16(p, 4);
  cases.push_back({"cut run", p, Base16(), " Hard IPS end!\n"});
  // The furthest a plain record can reach: 0xFFFFFF + 0xFFFF makes an image of 16842750 bytes,
  // zero from offset 16 on because no data follows.
  p = IpsHeader(), Ips24(p, 0xFFFFFF), Ips16(p, 0xFFFF);
  cases.push_back({"far record cut", p, With(Base16(), 0xFFFFFF, Bytes(0xFFFF, 0)), " Hard IPS end!\n"});
  return cases;
}

// An iNES image whose CHR data ends in a whole zip archive (directory and end record) is the
// image, not the archive, and LoadGame runs it.
TEST_F(GameStreams, GameSignatureWinsOverAZipDirectoryInside) {
  Bytes prg = rom_harness::NumberedBanks(0x4000, 0x4000);
  Bytes chr(0x2000, 0x55);
  Bytes zip = MakeZip({{"other.nes", Bytes(64, 0xEE), false}});
  // Placed at the very end of the CHR data, which is also the end of the file, so the archive's
  // end record sits where a zip reader looks for it.
  std::copy(zip.begin(), zip.end(), chr.end() - static_cast<std::ptrdiff_t>(zip.size()));
  std::string path =
      rom_harness::WriteTempFile("embedded_zip.nes", {rom_harness::MakeInesHeader(1, 1, 0, 0), prg, chr});

  GameStream* s = OpenGameStream(path.c_str(), nullptr, "rb", nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, STREAM_FILE);
  EXPECT_EQ(GameStreamSize(s), 16u + 0x4000 + 0x2000);
  CloseGameStream(s);

  GameDescription* game = rom_harness::Load(path);
  ASSERT_NE(game, nullptr) << rom_harness::JoinedLog();
  EXPECT_EQ(game->type, GAME_CART);
  EXPECT_EQ(rom_harness::Peek(0x8000), prg[0]);
  CloseGame();
}

TEST_F(GameStreams, IpsPatches) {
  for (const IpsCase& c : IpsCases()) {
    SCOPED_TRACE(c.name);
    // Repeated for each case so that the first and last log messages checked below belong to this
    // patch.
    driver_double::Reset();
    WriteBytes(TestPath("t.ips"), c.patch);
    FILE* ips = std::fopen(TestPath("t.ips").c_str(), "rb");
    ASSERT_NE(ips, nullptr);
    // Allocated with the core's own function because the patch code may have to enlarge the
    // buffer. After the call, only image.data and image.size are to be used, and the buffer is
    // released with FreeMemory.
    MemoryImage image{static_cast<uint8_t*>(AllocateOrReport(16)), 16, 0};
    Bytes base = Base16();
    std::copy(base.begin(), base.end(), image.data);
    ApplyIpsPatch(ips, &image);  // closes the file
    EXPECT_EQ(image.position, 0u);
    EXPECT_EQ(Bytes(image.data, image.data + image.size), c.expected);
    ASSERT_FALSE(driver_double::LogMessages.empty());
    EXPECT_EQ(driver_double::LogMessages.front(), " Applying IPS...\n");
    EXPECT_EQ(driver_double::LogMessages.back(), c.lastLine);
    FreeMemory(image.data);
  }
}

// Zip members and patched files are read whole into memory: an image larger than any game
// is refused with a message before anything is allocated for it, whatever the archive claims.
TEST_F(GameStreams, ImagesLargerThanAnyGameAreRefused) {
  // The limit itself is allowed and one byte more is refused; the pair catches a comparison that
  // is off by one.
  const Bytes atLimit(kMaxGameImageSize, 0);
  const Bytes overLimit(kMaxGameImageSize + 1, 0);
  Bytes patch = IpsHeader();
  // Writes the signature over zeros, so the first word read back proves that the patch was applied
  // to an image at the limit.
  IpsRecord(patch, 0, {'N', 'E', 'S', 0x1A});
  IpsEnd(patch);
  WriteBytes(TestPath("big.ips"), patch);
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    bool withPatch;
    bool opens;
  };
  const Case cases[] = {
      {"zip claiming 2 GiB",
       [](const std::string& p) {
         // Only 64 bytes are really there, so the refusal has to come from the claimed size.
         WriteBytes(p, MakeZip({{"a.nes", Bytes(64, 1), false, 0x7FFFFFFF}}));
       },
       false, false},
      {"zip claiming 4 GiB - 1",
       [](const std::string& p) {
         WriteBytes(p, MakeZip({{"a.nes", Bytes(64, 1), false, 0xFFFFFFFFu}}));
       },
       false, false},
      {"zip member over the limit",
       [&](const std::string& p) {
         WriteBytes(p, MakeZip({{"a.nes", overLimit, true}}));
       },
       false, false},
      {"zip member at the limit",
       [&](const std::string& p) {
         WriteBytes(p, MakeZip({{"a.nes", atLimit, true}}));
       },
       true, true},
      {"patched gzip over the limit", [&](const std::string& p) { WriteGzip(p, overLimit); }, true, false},
      {"patched gzip at the limit", [&](const std::string& p) { WriteGzip(p, atLimit); }, true, true},
      {"patched plain file over the limit", [&](const std::string& p) { WriteBytes(p, overLimit); }, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver_double::Reset();
    // The same neutral name serves gzip, zip and plain files, so the kind has to be found from the
    // content.
    std::string path = TestPath("big.bin");
    c.write(path);
    std::string ips = TestPath("big.ips");
    GameStream* s = OpenGameStream(path.c_str(), c.withPatch ? ips.c_str() : nullptr, "rb", nullptr);
    ASSERT_EQ(s != nullptr, c.opens);
    if (s) {
      EXPECT_EQ(GameStreamSize(s), kMaxGameImageSize);
      uint32_t word = 0;
      EXPECT_EQ(ReadGameStream32(&word, s), 1);
      EXPECT_EQ(word, c.withPatch ? 0x1A53454Eu : 0u);
      CloseGameStream(s);
      continue;
    }
    ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
    EXPECT_NE(driver_double::ErrorBoxes[0].find("too large"), std::string::npos)
        << driver_double::ErrorBoxes[0];
  }
}

// A gzip stream read directly (no patch) is counted in blocks, and only up to past the limit.
TEST_F(GameStreams, GzipSizeIsCountedUpToPastTheLimit) {
  std::string path = TestPath("long.gz");
  WriteGzip(path, Bytes(kMaxGameImageSize + 70000, 7));
  GameStream* s = OpenGameStream(path.c_str(), nullptr, "rb", nullptr);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->type, STREAM_GZIP);
  EXPECT_EQ(GetcGameStream(s), 7);
  // The stream is 70000 bytes over the limit, but counting stops at one past it, which is enough
  // for a caller to see that the image is too large.
  EXPECT_EQ(GameStreamSize(s), kMaxGameImageSize + 1);
  EXPECT_EQ(SeekGameStream(s, 0, 1), 0);
  uint8_t four[4];
  EXPECT_EQ(ReadGameStream(four, 1, 4, s), 4u);  // the position was kept
  CloseGameStream(s);
}

}  // namespace
