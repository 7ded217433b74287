// VS UniSystem arcade hardware: the game table the iNES loader identifies VS games by, the
// picture-unit variants, DIP switches, the coin slot, swapped controllers and the protection
// devices of three games.
#pragma once

#include <cstdint>

struct StateVar;

// One arcade game, recognised by the first eight bytes of its MD5 (big-endian).
struct VsGameEntry {
  const char* name;  // null ends the table
  uint32_t unused0;
  uint64_t key;
  int32_t mapper;
  int32_t mirroring;  // InesMirroring value (2 four-screen)
  int32_t ppuKind;    // 0-4 palette slot, 5 plain, 6 swapped 0x2000/0x2001, 7-9 also 0x2002 bits
  uint32_t flags;     // VsLightGun, VsSwappedPads, VsDipPreset
  uint32_t dipPreset;
  uint32_t unused1;
};

constexpr uint32_t VsLightGun = 0x01;     // light gun on port 0, nothing on port 1
constexpr uint32_t VsSwappedPads = 0x02;  // controllers exchanged except Select and Start
constexpr uint32_t VsDipPreset = 0x10;    // the DIP switches start at dipPreset

extern const VsGameEntry VsGameTable[];

extern uint8_t VsDipSwitches;  // "vsdp"
extern uint8_t VsCoinCounter;  // "vscn" frames left of the coin signal
// "vsdp", "vscn", "vsin", ending with a null pointer; the board loaders add it for VS games.
extern StateVar VsStateTable[];

// The iNES loader's call with the VS key (MD5 bytes 0-7, big-endian) split into its low and
// high 32 bits. On a match the game becomes a VS UniSystem game: mapper and mirroring are
// replaced by the row's, the palette slot, ports and DIP switches are set.
void VsIdentifyGame(uint32_t keyLow, uint32_t keyHigh, int* mapper, uint8_t* mirroring);
// The row VsIdentifyGame chose for the loaded game, or null.
const VsGameEntry* VsCurrentGame();
// Every power-on of a VS game: the coin and protection handlers and the picture-unit variant.
void VsPower();
// Simple commands 8-15 and 7.
void VsToggleDipSwitch(int n);
void VsInsertCoin();
// The input read's last step: exchanges the two pads except Select and Start for games that
// need it.
void VsSwapPads(uint8_t* pad0, uint8_t* pad1);
// Per frame, from the input read: the coin signal lasts a few frames.
void VsCountDownCoin();

// DIP-switch display and direct access (no menu calls these yet).
uint8_t VsGetDipSwitches();
// Toggles switch n (0-7) through the simple command when it differs from value.
void VsSetDipSwitch(int n, int value);
void VsToggleDipDisplay();
// The eight switches over the picture while the display is on; called by the video output.
void VsDrawDipSwitches(uint8_t* frame);
