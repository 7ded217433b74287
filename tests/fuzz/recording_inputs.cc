// Harness of a recording session: the movie file is written by the recorder, not read, so
// the mutated input is what a user does while a movie records and plays (pads, frames, states
// saved and loaded, console commands, read-only and external input, the game under another
// name, new recordings and playbacks). That runs the event writer, the header update (with
// the game's name moved when its length changes), rerecording, and the read-write takeover
// of a playing movie by a state load.
#include <filesystem>
#include <string>

#include "core/input/input.h"
#include "core/machine/commands.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/states/save_state.h"
#include "harnesses.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace fuzz {

namespace {

constexpr int kMaxFrames = 12;  // per input, so that one stays quick
constexpr int kStateSlots = 4;

uint32_t Pads = 0;  // the four pad bytes the front end would hand over

void BindPads() {
  SetPortDevice(0, PORT_GAMEPAD, &Pads, 0);
  SetPortDevice(1, PORT_GAMEPAD, &Pads, 0);
}

std::string MoviePath() { return FilePath("rec.zlm"); }
std::string StatePath(int slot) { return FilePath("rec" + std::to_string(slot) + ".zls"); }

bool LoadAndBind(const std::string& path) {
  if (!rom_harness::Load(path)) return false;
  BindPads();
  return true;
}

// The fixture game loaded from a copy whose base name has 1 + length % 40 characters, so
// that the name a movie stored can differ in length from the running game's.
bool LoadGameNamed(uint32_t length) {
  static const Bytes game = test_roms::ReadFile(test_roms::FixturePath("states_machine.nes"));
  std::string path = FilePath(std::string(1 + length % 40, 'g') + ".nes");
  return WriteBytes(path, game.data(), game.size()) && LoadAndBind(path);
}

const uint8_t kStarts[4] = {MOVIE_START_NOW, MOVIE_START_RESET, MOVIE_START_POWER, MOVIE_START_NOW};

// An author of n two-byte characters: past 255 of them the stored text is cut, inside one.
bool Record(uint8_t start, uint32_t n) {
  std::string author;
  for (uint32_t i = 0; i < n; i++) author += "\xC3\xA9";
  bool recording = RecordMovie(MoviePath().c_str(), kStarts[start & 3], author.c_str()) == 1;
  BindPads();
  return recording;
}

const int32_t kCommands[8] = {SIMPLE_CMD_RESET,           SIMPLE_CMD_POWER,
                              SIMPLE_CMD_INSERT_COIN,     SIMPLE_CMD_DIPSWITCH,
                              SIMPLE_CMD_DIPSWITCH + 7,   SIMPLE_CMD_FDS_EJECT_INSERT,
                              SIMPLE_CMD_FDS_SELECT_SIDE, 0};

}  // namespace

// Byte 0: bits 0-1 how the first recording starts (now, reset, power-on). Then operations,
// the low three bits of each its kind:
//   0 pad (bits 3-4) := the next byte      1 run 1 + bits 3-5 frames (12 in all at most)
//   2 save state slot bits 3-4             3 load state slot bits 3-4
//   4 console command bits 3-5 (bit 6: through the menu's reset or power instead)
//   5 bit 3 toggles read-only, bit 4 external input, bit 5 the frame counter display,
//     bit 6 steps the input display
//   6 stop and play the movie (bit 3 read-only; bit 4 first load the game under a name of
//     the next byte's length; bit 5 stop at the frame in the byte after)
//   7 record anew: start bits 3-4, an author of twice the next byte's count of characters
bool RunRecording(const uint8_t* data, size_t size) {
  if (size < 1 || !CoreReady()) return false;
  CloseAndForget();
  std::error_code ignored;
  std::filesystem::remove(MoviePath(), ignored);
  for (int slot = 0; slot < kStateSlots; slot++) std::filesystem::remove(StatePath(slot), ignored);
  Pads = 0;
  if (!LoadAndBind(test_roms::FixturePath("states_machine.nes"))) return false;
  bool recorded = Record(data[0], 4);

  int frames = 0;
  size_t at = 1;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    uint8_t op = next();
    int arg = op >> 3;
    switch (op & 7) {
      case 0: {
        int shift = 8 * (arg & 3);
        Pads = (Pads & ~(0xFFu << shift)) | uint32_t(next()) << shift;
        break;
      }
      case 1:
        for (int n = 1 + (arg & 7); n > 0 && frames < kMaxFrames; n--, frames++) rom_harness::RunFrames(1);
        break;
      case 2:
        SaveState(StatePath(arg & 3).c_str());
        break;
      case 3:
        LoadState(StatePath(arg & 3).c_str());
        break;
      case 4:
        if (arg & 8) {
          RequestResetOrPower(arg & 1);
        } else {
          RequestSimpleCommand(kCommands[arg & 7]);
        }
        break;
      case 5:
        if (arg & 1) CmdToggleReadOnly();
        if (arg & 2) SetBotInputEnabled(!IsBotInputEnabled());
        if (arg & 4) CmdMovieFrameDisplayToggle();
        if (arg & 8) CmdToggleInputDisplay();
        break;
      case 6: {
        StopMovie();
        if ((arg & 2) && !LoadGameNamed(next())) return recorded;
        uint32_t stopFrame = (arg & 4) ? next() : 0;
        PlayMovie(MoviePath().c_str(), arg & 1, stopFrame);
        BindPads();
        break;
      }
      default: {
        uint8_t start = uint8_t(arg & 3);
        Record(start, 2u * next());
        break;
      }
    }
  }
  // What was written must read back: its information, and a read-only replay.
  StopMovie();
  SetBotInputEnabled(0);
  PauseFlags = 0;
  MovieFrameDisplay = 0;
  MovieInputDisplay = 0;
  ReadMovieInfo(MoviePath());
  if (PlayMovie(MoviePath().c_str(), 1, 0) == 1) rom_harness::RunFrames(2);
  StopMovie();
  PauseFlags = 0;
  CloseAndForget();
  return recorded;
}

std::vector<Bytes> RecordingSeeds() {
  enum { kPad, kFrames, kSave, kLoad, kCommand, kToggle, kPlay, kRecord };
  auto op = [](int kind, int arg) { return uint8_t(kind | arg << 3); };
  return {// From now: pads and frames, a state saved and loaded again (a rerecord), then the
          // movie played read and write under a longer name and taken over by that state.
          {0x00, op(kPad, 0), 0x81, op(kFrames, 1), op(kPad, 2), 0x22, op(kFrames, 2), op(kSave, 0),
           op(kFrames, 3), op(kLoad, 0), op(kFrames, 1), op(kPlay, 2), 30, op(kFrames, 2), op(kLoad, 0),
           op(kFrames, 2)},
          // From a reset: a coin and a reset recorded, a read-only replay with a stop frame
          // and a read-only load, the frame counter and input display on, then read and write
          // again and a takeover, and one more under a one-letter name.
          {0x01, op(kCommand, 2), op(kCommand, 0), op(kFrames, 1), op(kSave, 1), op(kFrames, 2),
           op(kPlay, 1 | 4), 3, op(kFrames, 3), op(kLoad, 1), op(kToggle, 4 | 8), op(kFrames, 1),
           op(kToggle, 1), op(kLoad, 1), op(kFrames, 1), op(kPlay, 2), 0, op(kLoad, 1), op(kFrames, 1)},
          // From power-on: a new recording whose author is cut inside a character, external
          // input around a load (no rerecord), the menu's reset, and one more recording over it.
          {0x02, op(kRecord, 2), 200, op(kPad, 1), 0x40, op(kFrames, 1), op(kSave, 2), op(kToggle, 2),
           op(kFrames, 1), op(kLoad, 2), op(kToggle, 2), op(kCommand, 8), op(kFrames, 2), op(kRecord, 0), 1,
           op(kFrames, 1)}};
}

}  // namespace fuzz
