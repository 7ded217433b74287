// The front end's settings with their built-in defaults, and the key table that stores them.
#include "drivers/common/settings/settings.h"

#include "core/movie/movie.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Every setting starts zero here; ApplySettingDefaults below gives each its default, once
// at start-up and again from ResetSettings, so the defaults are written in one place.
char* RecentFiles[kRecentCount];
// Like the other char* settings, each entry is null or a heap string owned by this variable.
// Loading a record frees the old pointer before storing the new one, so never assign a string
// literal here.
char* RecentDirs[kRecentCount];
int32_t NtscColor;
int32_t NtscTintSetting;
int32_t NtscHueSetting;
int32_t PalSetting;
int32_t GenieSetting;
int32_t FullScreen;
int32_t VideoModeIndex;
int32_t SoundEnabled;
int32_t StatusIcon;
char* GameFileDir;
// Indexed by the OD_ constants. Null means no override, and the kind then uses its default
// sub-directory.
char* OverrideDirs[kOverrideKeyCount];
int32_t WindowedSpecial;
double WindowScaleX;
double WindowScaleY;
double AspectWidth;
double AspectHeight;
int32_t SoundRate;
int32_t SoundBufferTime;
int32_t SoundOptions;
int32_t SoundQuality;
int32_t SoundVolume;
int32_t GuiOptions;
// A word of EOPT_ bits saved as one record; change single bits and keep the rest.
int32_t EmuOptions;
// 64 colours of three bytes each, saved as one 192-byte record.
uint8_t CustomPaletteSetting[64 * 3];
// Stored under two keys, "InputType" in the main table and "UsrInputType" in InputTable.
int32_t UserInputDevices[3];
// In order: width, height, bits per pixel, VMODE_ flags, x scale, y scale. Each element has its
// own key in the main table.
int32_t CustomVideoMode[6];
int32_t CustomModeSpecial;
// First and last lines are both inclusive, here and in the three settings below.
int32_t FirstLineNtsc;
int32_t LastLineNtsc;
int32_t FirstLinePal;
int32_t LastLinePal;
// Bit 0x1 turns acceleration off for windowed mode, bit 0x2 for full screen.
int32_t DisableVideoAccel;
int32_t WindowedSync;
int32_t FullScreenSync;
int32_t IsMaximized;
int32_t MaxConBSkip;
int32_t FastForwardSkip;
int32_t RemoteTcpPort;
int32_t NetLocalPlayers;
char* NetGameKey;
char* NetPlayHost;
char* NetPlayNick;
// Held here as plain text; its table row has the protected size marker, so it reaches the file
// only through ConfigProtectHook.
char* NetPassword;
// The binding arrays from here to SuborKeyboardBindings are saved as raw memory, so the dimensions
// and the layout of InputBinding are part of the file format.
InputBinding PowerPadBindings[2][12];
InputBinding QuizKingBindings[6];
InputBinding FamilyTrainerBindings[12];
InputBinding HyperShotBindings[4];
InputBinding MahjongBindings[21];
InputBinding GamePadBindings[4][10];
InputBinding FamilyKeyboardBindings[72];
InputBinding SuborKeyboardBindings[96];
// Saved as one record of kCommandCount values. When that count changes, an older record no longer
// has the expected length and is ignored on loading, so the hotkeys keep their defaults.
int32_t ZELVD_CommandMapping[kCommandCount];
int32_t ReplayReadOnlyDefault;
int32_t AutoHoldKey;
int32_t AutoHoldClearKey;
char* MemWatchDir;
char* BasicBotDir;
int32_t EnableBackgroundInput;

void SetDefaultBindings();  // drivers/common/input/input_logic_bindings.cpp

// Sets the numeric settings, the palette and the bindings, but touches no char* setting: recent
// files, directories and netplay strings keep their values. As it also runs before main, it must
// not depend on objects that other files initialise at run time.
void ApplySettingDefaults() {
  NtscColor = NtscTintSetting = NtscHueSetting = 0;
  PalSetting = GenieSetting = FullScreen = VideoModeIndex = 0;
  SoundEnabled = StatusIcon = 1;
  WindowedSpecial = 0;
  WindowScaleX = WindowScaleY = AspectWidth = AspectHeight = 1.0;
  SoundRate = 44100;
  SoundBufferTime = 50;
  SoundOptions = SOPT_SECONDARY_BUFFER | SOPT_GLOBAL_FOCUS;
  SoundQuality = 0;
  SoundVolume = 100;
  GuiOptions = GOPT_NO_SCREEN_SAVER;
  EmuOptions = EOPT_RUN_IN_BACKGROUND | EOPT_FORCE_INTEGRAL_SCALE;
  std::memset(CustomPaletteSetting, 0, sizeof(CustomPaletteSetting));
  UserInputDevices[0] = UserInputDevices[1] = 1;
  UserInputDevices[2] = 0;
  // Copies 24 bytes, six int32 values, so the default array must hold at least that many.
  std::memcpy(CustomVideoMode, kDefaultCustomVideoMode, sizeof(CustomVideoMode));
  CustomModeSpecial = 0;
  FirstLineNtsc = 8;
  LastLineNtsc = 231;
  FirstLinePal = 0;
  LastLinePal = 239;
  DisableVideoAccel = WindowedSync = FullScreenSync = IsMaximized = 0;
  MaxConBSkip = FastForwardSkip = 32;
  RemoteTcpPort = 4046;
  NetLocalPlayers = 1;
  // The built-in bindings (drivers/common/input/input_logic_bindings.cpp); the hotkeys start empty
  // and the program fills in the default hotkeys before it reads the configuration file.
  SetDefaultBindings();
  std::memset(ZELVD_CommandMapping, 0, sizeof(ZELVD_CommandMapping));
  ReplayReadOnlyDefault = 1;
  // The two movie display flags are not defined in this file, but they are reset and saved with
  // the settings here.
  AutoHoldKey = AutoHoldClearKey = MovieFrameDisplay = MovieInputDisplay = EnableBackgroundInput = 0;
}

// Before main: no other initialiser reads a setting.
[[maybe_unused]] static const int DefaultsApplied = (ApplySettingDefaults(), 1);

// Older versions kept the netplay password in the clear under "netpassword". It is still
// read, moved into NetPassword and from then on written only protected.
char* ClearTextNetPassword;

// A row with a null string is skipped on saving. "netpassword" is therefore written in the clear
// whenever ClearTextNetPassword is set, so that pointer must be back to null before a save.
static const ConfigKey NetplayTable[] = {
    {"remotetport", &RemoteTcpPort, sizeof(RemoteTcpPort)},
    {"netlocalplayers", &NetLocalPlayers, sizeof(NetLocalPlayers)},
    {"netgamekey", &NetGameKey, 0},
    {"netplayhost", &NetPlayHost, 0},
    {"netplaynick", &NetPlayNick, 0},
    {"netpassword", &ClearTextNetPassword, 0},
    {"netpasswordenc", &NetPassword, kConfigProtectedString},
    {nullptr, nullptr, 0},
};

// These are fixed-size rows: a record is taken only when its length equals the size given here,
// otherwise the variable keeps its value.
static const ConfigKey InputTable[] = {
    {"UsrInputType", UserInputDevices, sizeof(UserInputDevices)},
    {"powerpadsc", PowerPadBindings, sizeof(PowerPadBindings)},
    {"QuizKingButtons", QuizKingBindings, sizeof(QuizKingBindings)},
    {"FTrainerButtons", FamilyTrainerBindings, sizeof(FamilyTrainerBindings)},
    {"HyperShotButtons", HyperShotBindings, sizeof(HyperShotBindings)},
    {"MahjongButtons", MahjongBindings, sizeof(MahjongBindings)},
    {"GamePadConfig", GamePadBindings, sizeof(GamePadBindings)},
    {"fkbmap", FamilyKeyboardBindings, sizeof(FamilyKeyboardBindings)},
    {"suborkbmap", SuborKeyboardBindings, sizeof(SuborKeyboardBindings)},
    {nullptr, nullptr, 0},
};
// Every size is a count of 84-byte bindings, for example 2 x 12 x 84 = 2016 and 4 x 10 x 84 =
// 3360. Without this check a changed struct would still build, but saved bindings would be dropped
// on loading because their lengths differ.
static_assert(sizeof(PowerPadBindings) == 2016 && sizeof(QuizKingBindings) == 504 &&
                  sizeof(FamilyTrainerBindings) == 1008 && sizeof(HyperShotBindings) == 336 &&
                  sizeof(MahjongBindings) == 1764 && sizeof(GamePadBindings) == 3360 &&
                  sizeof(FamilyKeyboardBindings) == 6048 && sizeof(SuborKeyboardBindings) == 8064,
              "binding record lengths are part of the file format");

// Needs its own end row, like every nested table: reading and writing stop only at a null pointer.
static const ConfigKey HotkeyTable[] = {
    {"ZELVD_CommandMapping", ZELVD_CommandMapping, sizeof(ZELVD_CommandMapping)},
    {nullptr, nullptr, 0},
};

// Expands to ten string rows with keys such as rfiles[3], joined from adjacent literals. The ten
// indices are written out, so a change of kRecentCount needs a matching change here.
#define RECENT_ROWS(key, array)                                                                  \
  {key "[0]", &array[0], 0}, {key "[1]", &array[1], 0}, {key "[2]", &array[2], 0},               \
      {key "[3]", &array[3], 0}, {key "[4]", &array[4], 0}, {key "[5]", &array[5], 0},           \
      {key "[6]", &array[6], 0}, {key "[7]", &array[7], 0}, {key "[8]", &array[8], 0}, {         \
    key "[9]", &array[9], 0                                                                      \
  }
// The size is fixed at four bytes whatever the variable's type, so use it only for 32-bit
// variables; loading copies that many bytes straight into the variable.
#define INT_ROW(key, variable) {key, &variable, sizeof(int32_t)}
// The eight bytes are stored as they lie in memory, not as text.
#define DOUBLE_ROW(key, variable) {key, &variable, sizeof(double)}
// Makes the quote characters part of the key, so QUOTED("fs") is four characters long. Keys are
// matched exactly, so adding or removing the quotes would leave existing records unread.
#define QUOTED(key) "\"" key "\""

// Records are written in row order, with a nested table's rows at its place. "InputType" thus
// comes before "UsrInputType", and on loading the later record decides UserInputDevices. The
// const_cast is needed only because the pointer field is void*; the reader and writer cast nested
// tables back to const.
const ConfigKey MainConfigTable[] = {
    RECENT_ROWS("rfiles", RecentFiles),
    RECENT_ROWS("rdirs", RecentDirs),
    INT_ROW("ntsccol", NtscColor),
    INT_ROW("ntsctint", NtscTintSetting),
    INT_ROW("ntschue", NtscHueSetting),
    INT_ROW(QUOTED("palyo"), PalSetting),
    INT_ROW(QUOTED("genie"), GenieSetting),
    INT_ROW(QUOTED("fs"), FullScreen),
    INT_ROW(QUOTED("vgamode"), VideoModeIndex),
    INT_ROW(QUOTED("sound"), SoundEnabled),
    INT_ROW(QUOTED("sicon"), StatusIcon),
    {"gfsdir", &GameFileDir, 0},
    {QUOTED("odcheats"), &OverrideDirs[OD_CHEATS], 0},
    {QUOTED("odmisc"), &OverrideDirs[OD_MISC], 0},
    {QUOTED("odnonvol"), &OverrideDirs[OD_NONVOL], 0},
    {QUOTED("odstates"), &OverrideDirs[OD_STATES], 0},
    {QUOTED("odsnaps"), &OverrideDirs[OD_SNAPS], 0},
    {QUOTED("odbase"), &OverrideDirs[OD_BASE], 0},
    INT_ROW("winspecial", WindowedSpecial),
    DOUBLE_ROW("winsizemulx", WindowScaleX),
    DOUBLE_ROW("winsizemuly", WindowScaleY),
    DOUBLE_ROW(QUOTED("saspectw987"), AspectWidth),
    DOUBLE_ROW(QUOTED("saspecth987"), AspectHeight),
    INT_ROW("soundrate", SoundRate),
    INT_ROW("soundbuftime", SoundBufferTime),
    INT_ROW("soundoptions", SoundOptions),
    INT_ROW("soundquality", SoundQuality),
    INT_ROW("soundvolume", SoundVolume),
    INT_ROW("goptions", GuiOptions),
    INT_ROW(QUOTED("eoptions"), EmuOptions),
    {QUOTED("cpalette"), CustomPaletteSetting, sizeof(CustomPaletteSetting)},
    {QUOTED("InputType"), UserInputDevices, sizeof(UserInputDevices)},
    INT_ROW(QUOTED("vmcx"), CustomVideoMode[0]),
    INT_ROW(QUOTED("vmcy"), CustomVideoMode[1]),
    INT_ROW(QUOTED("vmcb"), CustomVideoMode[2]),
    INT_ROW(QUOTED("vmcf"), CustomVideoMode[3]),
    INT_ROW(QUOTED("vmcxs"), CustomVideoMode[4]),
    INT_ROW(QUOTED("vmcys"), CustomVideoMode[5]),
    INT_ROW(QUOTED("vmspecial"), CustomModeSpecial),
    INT_ROW(QUOTED("srendline"), FirstLineNtsc),
    INT_ROW(QUOTED("erendline"), LastLineNtsc),
    INT_ROW(QUOTED("srendlinep"), FirstLinePal),
    INT_ROW(QUOTED("erendlinep"), LastLinePal),
    INT_ROW("disvaccel", DisableVideoAccel),
    INT_ROW("winsync", WindowedSync),
    INT_ROW(QUOTED("988fssync"), FullScreenSync),
    INT_ROW("ismaximized", IsMaximized),
    INT_ROW("maxconbskip", MaxConBSkip),
    INT_ROW("ffbskip", FastForwardSkip),
    {nullptr, const_cast<ConfigKey*>(NetplayTable), 0},
    {nullptr, const_cast<ConfigKey*>(InputTable), 0},
    {nullptr, const_cast<ConfigKey*>(HotkeyTable), 0},
    INT_ROW("moviereadonly", ReplayReadOnlyDefault),
    INT_ROW("autoHoldKey", AutoHoldKey),
    INT_ROW("autoHoldClearKey", AutoHoldClearKey),
    INT_ROW("frame_display", MovieFrameDisplay),
    INT_ROW("input_display", MovieInputDisplay),
    {"MemWatchDir", &MemWatchDir, 0},
    {"BasicBotDir", &BasicBotDir, 0},
    INT_ROW("EnableBackgroundInput", EnableBackgroundInput),
    {nullptr, nullptr, 0},
};
