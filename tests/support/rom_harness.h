// Running ROM images through the whole machine (LoadGame, EmulateOneFrame) the way the front
// end does, for tests and the romrun tool: load, run frames, read a test ROM's verdict
// (status protocol at $6000, result byte at $F8), hash the picture and the work RAM, and
// trace nestest in its automation mode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct GameDescription;

namespace rom_harness {

constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 240;

// InitCore once per process.
bool EnsureCore();
// LoadGame(path, 0) after EnsureCore; the driver double's messages are cleared first.
GameDescription* Load(const std::string& path);
// Emulates n frames; remembers the last frame buffer.
void RunFrames(int n);
// The last frame EmulateOneFrame returned (null before the first).
const uint8_t* LastFrame();
// A byte as the processor would read it, without side effects.
uint8_t Peek(uint16_t address);

// Status protocol: once $6001-$6003 hold DE B0 61, $6000 is $80 running, $81 "press reset",
// $00 passed, else a failure code; text from $6004.
struct Status {
  enum Kind { kPassed, kFailed, kTimeout } kind;
  int code;
  std::string text;
};
// Runs up to maxFrames frames until the status leaves $80. With resetOn81, a $81 status is
// answered with a soft reset about 100 ms (6 frames) later; otherwise $81 counts as running.
Status RunUntilStatus(int maxFrames, bool resetOn81);
// Zero-page $F8 (result protocol of the older test ROMs).
uint8_t ResultF8();

// FNV-1a 64 over the 256 x 240 frame, and over the 2 KB of work RAM.
uint64_t Fnv1a64(const uint8_t* data, size_t size);
uint64_t FrameHash();
uint64_t RamHash();

// nestest automation: PC $C000, S $FD, P $24 on the powered-on machine, then one call per
// instruction before it runs, with the registers and CYC (7 at the first). Ends after the
// line of endPc, after maxLines lines, or when the callback returns false.
struct TraceLine {
  uint16_t pc;
  uint8_t a, x, y, p, s;
  uint64_t cycle;
};
int RunNestestTrace(const std::function<bool(const TraceLine&)>& onLine, uint16_t endPc, int maxLines);
std::string FormatTraceLine(const TraceLine& line);

// Every log line and error box text since the last Load, joined.
std::string JoinedLog();

// Synthetic images. A 16-byte iNES header; bytes 7-15 may be overwritten by the caller.
std::vector<uint8_t> MakeInesHeader(uint8_t prgCount, uint8_t chrCount, uint8_t flags6, uint8_t flags7);
// size bytes in banks of bankSize, every byte of bank b holding b (low 8 bits), so any read
// tells which bank is mapped.
std::vector<uint8_t> NumberedBanks(uint32_t size, uint32_t bankSize);
// Makes the CRC-32 (zlib's, seed 0) of data equal target by choosing its last four bytes
// (data holds at least four): an image built to be a database row.
void ForceCrc32(std::vector<uint8_t>& data, uint32_t target);
// Writes the parts one after the other to a file in the test's temporary directory.
std::string WriteTempFile(const std::string& name, const std::vector<std::vector<uint8_t>>& parts);

}  // namespace rom_harness
