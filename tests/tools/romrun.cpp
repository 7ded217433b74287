// romrun: runs a ROM headless through the core and prints what a test needs.
//   romrun [--frames N] [--until-status] [--result-f8] [--reset-on-81] [--hash] [--png FILE]
//          [--bench] [--sound RATE[:QUALITY]] [--nestest] [--load-state STATE] [--save-state STATE]
//          [--frame-hashes] FILE
// --sound renders the sound as the player does, at RATE Hz (0 off, else 8000-96000) and
// QUALITY 0 low (the default), 1 high or 2 highest; without it the sound is off.
// --load-state loads STATE right after the game; --save-state saves one after the frames.
// --frame-hashes prints a picture hash and a sound hash after every frame run. The sound
// hash covers the audio unit as a state holds it (channels, DMC, frame sequencer): the
// samples themselves also carry the output filter's history, which lives in the process.
// With --load-state it also prints the sound hash of the machine right after the load.
// Exit 0 when the ROM ran (and passed, when a verdict was asked for), 1 when it failed,
// 2 when the file did not load (the core's message on stderr).
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/apu/apu.h"
#include "core/apu/sound.h"
#include "core/apu/sound_render.h"
#include "core/cartridge/file_paths.h"
#include "core/machine/cpu_memory.h"
#include "core/states/save_state.h"
#include "png_writer.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"

namespace {

struct Options {
  int frames = -1;
  bool untilStatus = false;
  bool resultF8 = false;
  bool resetOn81 = false;
  bool hash = false;
  std::string png;
  bool bench = false;
  int soundRate = 0;
  int soundQuality = 0;
  bool nestest = false;
  std::string loadState;
  std::string saveState;
  bool frameHashes = false;
  std::string file;
};

// FNV-1a 64 over every record of the sound section, in table order.
uint64_t SoundStateHash() {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const StateVar* v = SoundStateTable; v->pointer != nullptr; v++) {
    const uint8_t* p = static_cast<const uint8_t*>(v->pointer);
    for (uint32_t i = 0; i < (v->size & ~StateMultiByte); i++) {
      hash ^= p[i];
      hash *= 0x100000001b3ull;
    }
  }
  return hash;
}

int Usage() {
  std::fprintf(stderr,
               "usage: romrun [--frames N] [--until-status] [--result-f8] [--reset-on-81] "
               "[--hash] [--png FILE] [--bench] [--sound RATE[:QUALITY]] [--nestest] "
               "[--load-state STATE] [--save-state STATE] [--frame-hashes] FILE\n");
  return 2;
}

bool ParseFrames(const char* text, int* out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || value < 0 || value > 100000000) return false;
  *out = int(value);
  return true;
}

// RATE or RATE:QUALITY, with the rates and qualities the core takes (no fallback).
bool ParseSound(const char* text, int* rate, int* quality) {
  char* end = nullptr;
  long r = std::strtol(text, &end, 10);
  if (end == text || (r != 0 && (r < kMinSoundRate || r > kMaxSoundRate))) return false;
  long q = 0;
  if (*end == ':') {
    const char* digits = end + 1;
    q = std::strtol(digits, &end, 10);
    if (end == digits || q < 0 || q > 2) return false;
  }
  if (*end != 0) return false;
  *rate = int(r);
  *quality = int(q);
  return true;
}

// Prints the core's log lines gathered since the last call.
void FlushLog(FILE* to) {
  static size_t logShown = 0;
  static size_t errorsShown = 0;
  for (; logShown < driver_double::LogMessages.size(); logShown++) {
    std::fputs(driver_double::LogMessages[logShown].c_str(), to);
  }
  for (; errorsShown < driver_double::ErrorBoxes.size(); errorsShown++) {
    std::fprintf(stderr, "%s\n", driver_double::ErrorBoxes[errorsShown].c_str());
  }
  std::fflush(to);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--frames") && i + 1 < argc) {
      if (!ParseFrames(argv[++i], &o.frames)) return Usage();
    } else if (!std::strcmp(a, "--until-status")) {
      o.untilStatus = true;
    } else if (!std::strcmp(a, "--result-f8")) {
      o.resultF8 = true;
    } else if (!std::strcmp(a, "--reset-on-81")) {
      o.resetOn81 = true;
    } else if (!std::strcmp(a, "--hash")) {
      o.hash = true;
    } else if (!std::strcmp(a, "--png") && i + 1 < argc) {
      o.png = argv[++i];
    } else if (!std::strcmp(a, "--bench")) {
      o.bench = true;
    } else if (!std::strcmp(a, "--sound") && i + 1 < argc) {
      if (!ParseSound(argv[++i], &o.soundRate, &o.soundQuality)) return Usage();
    } else if (!std::strcmp(a, "--nestest")) {
      o.nestest = true;
    } else if (!std::strcmp(a, "--load-state") && i + 1 < argc) {
      o.loadState = argv[++i];
    } else if (!std::strcmp(a, "--save-state") && i + 1 < argc) {
      o.saveState = argv[++i];
    } else if (!std::strcmp(a, "--frame-hashes")) {
      o.frameHashes = true;
    } else if (a[0] == '-' || !o.file.empty()) {
      return Usage();
    } else {
      o.file = a;
    }
  }
  if (o.file.empty()) return Usage();

  if (!rom_harness::EnsureCore()) {
    std::fprintf(stderr, "romrun: the core could not start\n");
    return 2;
  }
  // Before the game loads, as the player sets its sound up before it opens a game.
  SetSoundQuality(o.soundQuality);
  SetSoundRate(o.soundRate);
  if (rom_harness::Load(o.file) == nullptr) {
    for (const std::string& s : driver_double::LogMessages) std::fputs(s.c_str(), stderr);
    for (const std::string& s : driver_double::ErrorBoxes) std::fprintf(stderr, "%s\n", s.c_str());
    return 2;
  }
  // Loading a state keeps a backup of the machine in the base directory: use a private one.
  if (!o.loadState.empty() || !o.saveState.empty()) SetBaseDir(driver_double::BaseDir().c_str());
  if (!o.loadState.empty() && !LoadStateSlot(o.loadState.c_str())) {
    FlushLog(stderr);
    std::fprintf(stderr, "romrun: cannot load the state %s\n", o.loadState.c_str());
    return 2;
  }
  FlushLog(stdout);
  if (o.frameHashes && !o.loadState.empty()) {
    std::printf("loaded: sound %016" PRIx64 "\n", SoundStateHash());
  }

  int exitCode = 0;
  if (o.nestest) {
    rom_harness::RunNestestTrace(
        [](const rom_harness::TraceLine& line) {
          std::printf("%s\n", rom_harness::FormatTraceLine(line).c_str());
          return true;
        },
        0xC66E, 30000);
    std::printf("nestest: $02=%02X $03=%02X\n", RAM[2], RAM[3]);
    if (RAM[2] != 0 || RAM[3] != 0) exitCode = 1;
  }

  if (o.untilStatus) {
    // Status ROMs are bounded at 30 emulated seconds unless told otherwise.
    rom_harness::Status s = rom_harness::RunUntilStatus(o.frames >= 0 ? o.frames : 1800, o.resetOn81);
    if (s.kind == rom_harness::Status::kPassed) {
      std::printf("status: passed\n");
    } else if (s.kind == rom_harness::Status::kFailed) {
      std::printf("status: failed %d\n", s.code);
      exitCode = 1;
    } else {
      std::printf("status: timeout\n");
      exitCode = 1;
    }
    if (!s.text.empty()) std::printf("text: %s\n", s.text.c_str());
  } else if (!o.nestest || o.frames >= 0) {
    int frames = o.frames >= 0 ? o.frames : (o.resultF8 ? 600 : 60);
    auto start = std::chrono::steady_clock::now();
    if (o.frameHashes) {
      for (int f = 0; f < frames; f++) {
        rom_harness::RunFrames(1);
        SyncApuCountdowns();  // the countdowns as a state holds them, not lagging
        std::printf("frame %d: picture %016" PRIx64 " sound %016" PRIx64 "\n", f + 1,
                    rom_harness::FrameHash(), SoundStateHash());
      }
    } else {
      rom_harness::RunFrames(frames);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (o.bench) std::printf("fps: %.1f\n", seconds > 0 ? frames / seconds : 0.0);
  }

  if (!o.saveState.empty() && !SaveStateSlot(o.saveState.c_str())) {
    std::fprintf(stderr, "romrun: cannot save the state %s\n", o.saveState.c_str());
    exitCode = 1;
  }
  if (o.resultF8) {
    unsigned result = rom_harness::ResultF8();
    std::printf("result: %u\n", result);
    if (result != 1) exitCode = 1;
  }
  if (o.hash) {
    std::printf("frame-hash: %016" PRIx64 "\n", rom_harness::FrameHash());
    std::printf("ram-hash: %016" PRIx64 "\n", rom_harness::RamHash());
  }
  if (!o.png.empty()) {
    const uint8_t* frame = rom_harness::LastFrame();
    if (frame == nullptr ||
        !WriteFramePng(o.png, frame, rom_harness::kFrameWidth, rom_harness::kFrameHeight)) {
      std::fprintf(stderr, "romrun: cannot write %s\n", o.png.c_str());
      exitCode = 1;
    }
  }
  FlushLog(stdout);
  return exitCode;
}
