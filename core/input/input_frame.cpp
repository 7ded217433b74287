// The per-frame input steps: the external input queue in the "zelv.BotInput" block, the
// macro editor's input, and the reading of the front end's device buffers.
#include <atomic>
#include <cstdlib>

#include "core/input/input.h"
#include "core/loaders/vs_system.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/netplay/netplay.h"
#include "core/states/save_state.h"

int32_t BotInputEnabled;
int32_t BotInputIndex;

int32_t IsBotInputEnabled() { return BotInputEnabled; }
void SetBotInputEnabled(int32_t on) { BotInputEnabled = on; }

// Another process writes the block at any time without locks: it fills the entries, then sets
// word 0, and writes nothing while word 0 is non-zero. Word 0 is read with acquire order so the
// entries read after it are the ones the producer wrote before setting it.
static uint32_t LoadBotWord(uint32_t index) {
  return std::atomic_ref<uint32_t>(BotInput[index]).load(std::memory_order_acquire);
}

static void StoreBotWord(uint32_t index, uint32_t value) {
  std::atomic_ref<uint32_t>(BotInput[index]).store(value, std::memory_order_release);
}

void RunBotInputQueue() {
  if (!BotInputEnabled || !BotInput) return;
  uint32_t count = LoadBotWord(0);
  if (count == 0) {
    BotInputIndex = 0;
    for (uint8_t& b : JoypadBytes) b = 0;
    return;
  }
  // The index is ours and stays within 1..1023; the reset below keeps it there even when the
  // producer claims more entries than the block holds.
  if (BotInputIndex < 0 || BotInputIndex >= int32_t(kBotInputWords) - 1) BotInputIndex = 0;
  BotInputIndex += 1;
  uint32_t entry = LoadBotWord(uint32_t(BotInputIndex));
  if (entry < 0x10000) {
    JoypadBytes[0] = uint8_t(entry);
    JoypadBytes[1] = uint8_t(entry >> 8);
    JoypadBytes[2] = JoypadBytes[3] = 0;
    FrameAdvance();  // exactly one frame runs with these pads
  } else if ((entry >> 16) == 1) {
    LoadState(nullptr);  // as a user's load: the load flags update and netplay peers get it
  }
  if (uint32_t(BotInputIndex) >= count || BotInputIndex > 1022) {
    StoreBotWord(0, 0);
    BotInputIndex = 0;
  }
}

static bool PortHasDevice(int w) { return PortDeviceType[w] != PORT_NONE && PortData[w]; }

static uint8_t* PortPadBytes(int w) { return static_cast<uint8_t*>(PortData[w]); }

// Bit 8 of a macro word asks for one random button; Start is never chosen, so a macro cannot
// pause or skip a game's menus by chance.
static uint8_t RandomButton() {
  uint8_t bit = uint8_t(1u << (std::rand() % 8));
  return bit == PAD_START ? 0 : bit;
}

void ApplyMacroInput() {
  uint8_t a = PortHasDevice(0) ? PortPadBytes(0)[0] : 0;
  uint8_t b = PortHasDevice(1) ? PortPadBytes(1)[1] : 0;
  // A replay feeds the macro recorder what the movie pressed.
  if (IsMoviePlaying()) {
    a = uint8_t(MovieLastPads);
    b = uint8_t(MovieLastPads >> 8);
  }
  ZELVD_RecordMacroInput(a, b);
  if (MacroInputReady) {
    if (PortHasDevice(0)) {
      uint32_t m = MacroInputPad1;
      uint8_t* pads = PortPadBytes(0);
      if (m & 0x100)
        pads[0] |= RandomButton();
      else if (m & 0x8000)
        TogglePause();
      pads[0] |= uint8_t(m & 0xFF);
    }
    if (PortHasDevice(1)) {
      uint32_t m = MacroInputPad2;
      uint8_t* pads = PortPadBytes(1);
      if (m & 0x100) pads[1] |= RandomButton();
      pads[1] |= uint8_t(m & 0xFF);
    }
    MacroInputReady = 0;
  } else if (!BotInputEnabled) {
    // ReadControllers refills them from the devices; in external-input mode it does not, and
    // the queue's pads for this frame are already in place.
    for (uint8_t& p : JoypadBytes) p = 0;
  }
}

void ReadControllers() {
  bool moviePlaying = GetMovieMode() < 0;
  if (!moviePlaying && !BotInputEnabled) {
    for (int w = 0; w < 2; w++) {
      if (PortDeviceType[w] == PORT_GAMEPAD) {
        if (!PortData[w]) continue;
        const uint8_t* pads = PortPadBytes(w);
        JoypadBytes[w] = pads[w];
        JoypadBytes[w + 2] = pads[w + 2];
      } else if (PortDevice[w]->update) {
        PortDevice[w]->update(w, PortData[w], PortDrawFlag[w]);
      }
    }
    if (ExpansionDevice && ExpansionDevice->update) ExpansionDevice->update(ExpansionData, ExpansionDrawFlag);
  }
  bool vsGame = CurrentGame && CurrentGame->type == GAME_VSUNI;
  if (vsGame) VsCountDownCoin();
  if (NetplayActive) NetplayExchange(JoypadBytes);
  MovieProcessFrame(JoypadBytes, BotInputEnabled);
  // After the movie: movies and netplay carry the pads as the players pressed them.
  if (vsGame) VsSwapPads(&JoypadBytes[0], &JoypadBytes[1]);
}
