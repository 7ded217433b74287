// Small button controllers of the Famicom expansion port: the HyperShot pads, the Mahjong
// controller, the Quiz King buzzers and the Top Rider bike. All report on 0x4017.
#include "core/input/input.h"
#include "core/machine/cpu_memory.h"

namespace {

// ---- HyperShot pads: four buttons read in parallel -------------------------------------------

struct {
  uint8_t buttons;
  uint8_t latch;
} HyperShot;

void UpdateHyperShot(void* data, int) {
  if (data) HyperShot.buttons = *static_cast<const uint8_t*>(data);
}

void StrobeHyperShot() { HyperShot.latch = uint8_t(HyperShot.buttons << 1); }

uint8_t ReadHyperShot(int w, uint8_t v) { return w == 1 ? uint8_t(v | HyperShot.latch) : v; }

ExpansionInputDevice HyperShotPads = {ReadHyperShot,   nullptr, StrobeHyperShot,
                                      UpdateHyperShot, nullptr, nullptr};

// ---- Mahjong controller: three groups of buttons, one selected per write --------------------

struct {
  uint32_t buttons;
  uint8_t shift;
} Mahjong;

void UpdateMahjong(void* data, int) {
  if (data) Mahjong.buttons = *static_cast<const uint32_t*>(data);
}

void WriteMahjong(uint8_t v) {
  uint32_t w = Mahjong.buttons;
  switch ((v >> 1) & 3) {
    case 1:
      Mahjong.shift = uint8_t((w >> 8) & 0x3F);
      break;
    case 2:
      Mahjong.shift = uint8_t(w & 0xFF);
      break;
    case 3:
      Mahjong.shift = uint8_t((w >> 14) & 0x7F);
      break;
    default:
      Mahjong.shift = 0;
      break;
  }
}

// The selected group goes out MSB first on bit 1.
uint8_t ReadMahjong(int w, uint8_t v) {
  if (w != 1) return v;
  uint8_t r = uint8_t(v | ((Mahjong.shift >> 6) & 2));
  if (!PeekMode) Mahjong.shift = uint8_t(Mahjong.shift << 1);
  return r;
}

ExpansionInputDevice MahjongDevice = {ReadMahjong, WriteMahjong, nullptr, UpdateMahjong, nullptr, nullptr};

// ---- Quiz King buzzers: three bits per read --------------------------------------------------

struct {
  uint8_t buttons;
  uint8_t shift;
  uint8_t select;  // bit 2 of the last write
} QuizKing;

void UpdateQuizKing(void* data, int) {
  if (data) QuizKing.buttons = *static_cast<const uint8_t*>(data);
}

void StrobeQuizKing() { QuizKing.shift = QuizKing.buttons; }

void WriteQuizKing(uint8_t v) { QuizKing.select = v & 4; }

uint8_t ReadQuizKing(int w, uint8_t v) {
  if (w != 1) return v;
  uint8_t r = uint8_t(v | ((QuizKing.shift & 7) << 2));
  QuizKing.shift = uint8_t((QuizKing.shift >> 3) | (QuizKing.select ? 0x28 : 0x38));
  return r;
}

ExpansionInputDevice QuizKingDevice = {ReadQuizKing,   WriteQuizKing, StrobeQuizKing,
                                       UpdateQuizKing, nullptr,       nullptr};

// ---- Top Rider bike: one byte sent three times, LSB first on bit 3 ---------------------------

struct {
  uint32_t latch;
  uint32_t shift;
} TopRider;

void UpdateTopRider(void* data, int) {
  if (!data) return;
  uint32_t d = *static_cast<const uint8_t*>(data);
  TopRider.latch = d | (d << 8) | (d << 16);
}

void WriteTopRider(uint8_t) { TopRider.shift = TopRider.latch; }

uint8_t ReadTopRider(int w, uint8_t v) {
  if (w != 1) return v;
  uint8_t r = uint8_t(v | ((TopRider.shift & 1) << 3));
  TopRider.shift >>= 1;
  return r;
}

ExpansionInputDevice TopRiderDevice = {ReadTopRider,   WriteTopRider, nullptr,
                                       UpdateTopRider, nullptr,       nullptr};

}  // namespace

ExpansionInputDevice* CreateHyperShotPads() {
  HyperShot.buttons = HyperShot.latch = 0;
  return &HyperShotPads;
}

ExpansionInputDevice* CreateMahjong() {
  Mahjong.buttons = 0;
  Mahjong.shift = 0;
  return &MahjongDevice;
}

ExpansionInputDevice* CreateQuizKing() {
  QuizKing.buttons = QuizKing.shift = QuizKing.select = 0;
  return &QuizKingDevice;
}

ExpansionInputDevice* CreateTopRider() {
  TopRider.latch = TopRider.shift = 0;
  return &TopRiderDevice;
}
