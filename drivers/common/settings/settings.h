// The front end's user settings: plain globals, each registered under its key in
// MainConfigTable and stored in "zelv98.cfg" in the base directory.
#pragma once

#include <cstdint>

#include "core/machine/commands.h"  // kCommandCount: rows of the emulator-command table
#include "drivers/common/settings/config_file.h"

// Option bits of "eoptions".
constexpr int32_t EOPT_RUN_IN_BACKGROUND = 0x0001;
constexpr int32_t EOPT_CUSTOM_PALETTE = 0x0004;
constexpr int32_t EOPT_NO_SPRITE_LIMIT = 0x0008;
constexpr int32_t EOPT_FULLSCREEN_ON_LOAD = 0x0020;
constexpr int32_t EOPT_OPEN_DIALOG_AT_START = 0x0040;
constexpr int32_t EOPT_NO_THROTTLE = 0x0080;
constexpr int32_t EOPT_CLIP_SIDES = 0x0100;
constexpr int32_t EOPT_SNAPSHOT_GAME_NAME = 0x0200;
constexpr int32_t EOPT_HIDE_MENU = 0x0800;
constexpr int32_t EOPT_HIGH_PRIORITY = 0x1000;
constexpr int32_t EOPT_FORCE_ASPECT = 0x2000;
constexpr int32_t EOPT_FORCE_INTEGRAL_SCALE = 0x4000;
constexpr int32_t EOPT_NO_FOUR_SCORE = 0x8000;
// Option bits of "goptions".
constexpr int32_t GOPT_NO_SCREEN_SAVER = 0x1;
constexpr int32_t GOPT_CONFIRM_EXIT = 0x2;
// Option bits of "soundoptions".
constexpr int32_t SOPT_FORCE_8BIT = 0x01;
constexpr int32_t SOPT_SECONDARY_BUFFER = 0x02;
constexpr int32_t SOPT_GLOBAL_FOCUS = 0x04;
constexpr int32_t SOPT_MUTE_FRAME_ADVANCE = 0x10;
constexpr int32_t SOPT_OLD_UPDATE = 0x20;

// One virtual button: up to four keyboard or joystick entries, any of them pressing it.
// Stored raw in the configuration file, so its layout is part of the file format.
struct InputBinding {
  uint8_t type[4];      // 0 keyboard key, 1 joystick input
  uint8_t device[4];    // joystick number, 255 when not present (found again at start-up)
  uint16_t code[4];     // keyboard: scan code; joystick: input code
  uint32_t count;       // entries in use, 0-4
  uint8_t guid[4][16];  // instance GUID of each entry's joystick
};
static_assert(sizeof(InputBinding) == 84, "InputBinding is stored raw in the configuration file");
constexpr uint32_t kMaxBindingEntries = 4;
constexpr uint32_t kKeyCodeCount = 256;  // keyboard scan codes are 0-255

constexpr int kRecentCount = 10;

// Override directories in key order: "odcheats", "odmisc", "odnonvol", "odstates",
// "odsnaps", "odbase".
constexpr int32_t OD_CHEATS = 0;
constexpr int32_t OD_MISC = 1;
constexpr int32_t OD_NONVOL = 2;
constexpr int32_t OD_STATES = 3;
constexpr int32_t OD_SNAPS = 4;
constexpr int32_t OD_BASE = 5;
constexpr int kOverrideKeyCount = 6;

extern char* RecentFiles[kRecentCount];  // "rfiles[n]", most recent first
extern char* RecentDirs[kRecentCount];   // "rdirs[n]"
extern int32_t NtscColor;                // "ntsccol"
extern int32_t NtscTintSetting;                 // "ntsctint" 0-128
extern int32_t NtscHueSetting;                  // "ntschue" 0-128
extern int32_t PalSetting;               // "palyo": bit 0 runs games as PAL
extern int32_t GenieSetting;             // "genie": bit 0 enables the Game Genie ROM
extern int32_t FullScreen;               // "fs"
extern int32_t VideoModeIndex;           // "vgamode" 0-10
extern int32_t SoundEnabled;             // "sound"
extern int32_t StatusIcon;               // "sicon"
extern char* GameFileDir;                // "gfsdir"
extern char* OverrideDirs[kOverrideKeyCount];
extern int32_t WindowedSpecial;          // "winspecial" 0-4
extern double WindowScaleX;              // "winsizemulx"
extern double WindowScaleY;              // "winsizemuly"
extern double AspectWidth;               // "saspectw987"
extern double AspectHeight;              // "saspecth987"
extern int32_t SoundRate;                // "soundrate" Hz, 0 or 8000-96000
extern int32_t SoundBufferTime;          // "soundbuftime" ms, 15-200
extern int32_t SoundOptions;             // "soundoptions"
extern int32_t SoundQuality;             // "soundquality" 0-2
extern int32_t SoundVolume;              // "soundvolume" percent
extern int32_t GuiOptions;               // "goptions"
extern int32_t EmuOptions;               // "eoptions"
extern uint8_t CustomPaletteSetting[64 * 3];    // "cpalette"
extern int32_t UserInputDevices[3];      // "InputType" / "UsrInputType": port 1, port 2, expansion
// "vmcx" "vmcy" "vmcb" "vmcf" "vmcxs" "vmcys": the first six words of the custom video mode.
extern int32_t CustomVideoMode[6];
// The custom mode a new configuration starts with.
inline constexpr int32_t kDefaultCustomVideoMode[6] = {320, 240, 8, 0, 1, 1};
extern int32_t CustomModeSpecial;        // "vmspecial" 0-4
extern int32_t FirstLineNtsc;            // "srendline"
extern int32_t LastLineNtsc;             // "erendline"
extern int32_t FirstLinePal;             // "srendlinep"
extern int32_t LastLinePal;              // "erendlinep"
extern int32_t DisableVideoAccel;        // "disvaccel"
extern int32_t WindowedSync;             // "winsync" 0-2
extern int32_t FullScreenSync;           // "988fssync" 0-3
extern int32_t IsMaximized;              // "ismaximized"
extern int32_t MaxConBSkip;              // "maxconbskip" (stored only)
extern int32_t FastForwardSkip;          // "ffbskip" (stored only)
extern int32_t RemoteTcpPort;            // "remotetport"
extern int32_t NetLocalPlayers;          // "netlocalplayers" 1-4
extern char* NetGameKey;                 // "netgamekey"
extern char* NetPlayHost;                // "netplayhost"
extern char* NetPlayNick;                // "netplaynick"
extern char* NetPassword;                // stored protected only, never in the clear
extern InputBinding PowerPadBindings[2][12];      // "powerpadsc"
extern InputBinding QuizKingBindings[6];          // "QuizKingButtons"
extern InputBinding FamilyTrainerBindings[12];    // "FTrainerButtons"
extern InputBinding HyperShotBindings[4];         // "HyperShotButtons"
extern InputBinding MahjongBindings[21];          // "MahjongButtons"
extern InputBinding GamePadBindings[4][10];       // "GamePadConfig"
extern InputBinding FamilyKeyboardBindings[72];   // "fkbmap"
extern InputBinding SuborKeyboardBindings[96];    // "suborkbmap"
extern int32_t ZELVD_CommandMapping[kCommandCount];  // hotkey codes
extern int32_t ReplayReadOnlyDefault;            // "moviereadonly"
extern int32_t AutoHoldKey;              // "autoHoldKey" scan code
extern int32_t AutoHoldClearKey;         // "autoHoldClearKey" scan code
// "frame_display" and "input_display" are the core's MovieFrameDisplay and
// MovieInputDisplay (core/movie/movie.h).
extern char* MemWatchDir;                // "MemWatchDir"
extern char* BasicBotDir;                // "BasicBotDir"
extern int32_t EnableBackgroundInput;    // "EnableBackgroundInput"

// The key table of "zelv98.cfg", nested tables included, in file order.
extern const ConfigKey MainConfigTable[];

// Reads the file into the settings, takes over a password stored in the clear by older
// versions (it is written back protected), then replaces out-of-range values by defaults.
void ReadMainConfig(const char* path);
// Writes every setting; 1 on success.
int32_t WriteMainConfig(const char* path);
// Puts every value that indexes a table or sizes a buffer elsewhere back in range.
void ValidateSettings();
// Gives every setting its default (strings are left to the caller): the one place the
// defaults are written, run before main and by ResetSettings.
void ApplySettingDefaults();
// Restores every setting to its built-in default and frees the strings (for tests).
void ResetSettings();
