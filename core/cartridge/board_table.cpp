// Board tables, the loader's preparation before a new-style board init, and the old-style
// board interface: shared state, power-on, bank setters and their restore after a state load.
#include "core/cartridge/board_table.h"

#include <cstring>

#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/cheats/cheats.h"
#include "core/loaders/ines.h"
#include "core/loaders/vs_system.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"

// New-style boards by iNES number, searched in order.
const InesBoardEntry InesBoardTable[] = {
    {0, InitBoardNROM},   {1, InitMapper1},     {2, InitBoardUNROM},         {3, InitBoardCNROM},
    {4, InitMapper4},     {7, InitBoardANROM},  {11, InitMapper11},          {13, InitBoardCPROM},
    {66, InitBoardMHROM}, {70, InitMapper70},   {78, InitMapper78},          {87, InitMapper87},
    {93, InitBoardSUNSOFTUNROM}, {94, InitMapper94}, {105, InitMapper105},   {107, InitMapper107},
    {140, InitMapper140}, {144, InitMapper144}, {152, InitMapper152},        {155, InitMapper155},
    // Boards built on the MMC3 core.
    {12, InitMapper12},   {37, InitMapper37},   {44, InitMapper44},   {45, InitBoardSuperHIK8in1},
    {47, InitMapper47},   {49, InitMapper49},   {52, InitMapper52},   {74, InitMapper74},
    {114, InitMapper114}, {115, InitMapper115}, {116, InitMapper116}, {118, InitMapper118},
    {119, InitMapper119}, {165, InitMapper165}, {182, InitMapper182}, {187, InitMapper187},
    {189, InitMapper189}, {191, InitMapper191}, {192, InitMapper192}, {194, InitMapper194},
    {198, InitMapper198}, {199, InitMapper199}, {205, InitMapper205}, {208, InitMapper208},
    {215, InitMapper215}, {217, InitMapper217}, {245, InitMapper245}, {249, InitMapper249},
    {250, InitMapper250}, {254, InitMapper254},
    // MMC5.
    {5, InitMapper5},
    // Small boards.
    {88, InitMapper88},   {95, InitMapper95},   {112, InitMapper112}, {117, InitMapper117},
    {154, InitMapper154}, {163, InitMapper163}, {164, InitMapper164}, {181, InitMapper181},
    {183, InitMapper183}, {185, InitMapper185}, {186, InitMapper186}, {188, InitMapper188},
    {206, InitMapper206}, {216, InitMapper216}, {222, InitMapper222},
    // Sachen boards.
    {150, InitBoardSachen74LS374N}, {243, InitBoardSachen74LS374NA}, {141, InitBoardSachen8259A},
    {138, InitBoardSachen8259B}, {139, InitBoardSachen8259C}, {137, InitBoardSachen8259D},
    {146, InitBoardSA0161M}, {145, InitBoardSA72007}, {133, InitBoardSA72008},
    {149, InitBoardSA0036}, {148, InitBoardSA0037}, {147, InitBoardTCU0115M}, {143, InitBoardSANROM},
    // TEK90 family.
    {90, InitBoardTEK90}, {160, InitBoardTEK90}, {209, InitMapper209}, {211, InitMapper211},
    // Multicart boards.
    {57, InitMapper57},   {58, InitBoardGK192}, {235, InitMapper235},
    // Namco 163-type board.
    {19, InitMapper19},   {210, InitMapper210},
    // MMC3-like boards, second group.
    {218, InitMapper218}, {219, InitBoardSL1632},
    {0, nullptr},
};

// Old-style boards by iNES number; each board adds its row here. A number missing from the
// rows has no old-style board.
namespace {

// One number and its init. The rows form a sparse list that OldStyleAt expands at compile time
// into the 256-entry MapperInitTable.
struct OldStyleRow {
  int32_t number;
  OldStyleInit init;
};

// Row order has no effect, because rows are found by number and the static_assert below rejects
// duplicates.
constexpr OldStyleRow kOldStyleRows[] = {
    {21, InitMapper21}, {22, InitMapper22}, {23, InitMapper23}, {24, InitMapper24},
    {25, InitMapper25}, {26, InitMapper26}, {27, InitMapper27}, {69, InitMapper69},
    {200, InitMapper200}, {201, InitMapper201}, {202, InitMapper202}, {203, InitMapper203},
    {204, InitMapper204}, {212, InitMapper212}, {213, InitMapper213}, {214, InitMapper214},
    {225, InitMapper225}, {255, InitMapper255}, {229, InitMapper229}, {231, InitMapper231},
    {60, InitMapper60},   {61, InitMapper61},   {62, InitMapper62},   {59, InitMapper59},
    {226, InitMapper226}, {227, InitMapper227}, {228, InitMapper228}, {230, InitMapper230},
    {232, InitMapper232}, {234, InitMapper234}, {41, InitMapper41},   {46, InitMapper46},
    {15, InitMapper15},   {166, InitMapper166}, {167, InitMapper167},
    {8, InitMapper8}, {32, InitMapper32}, {33, InitMapper33}, {34, InitMapper34},
    {71, InitMapper71}, {72, InitMapper72}, {75, InitMapper75}, {76, InitMapper76},
    {79, InitMapper79}, {86, InitMapper86}, {89, InitMapper89}, {92, InitMapper92},
    {97, InitMapper97}, {113, InitMapper113}, {151, InitMapper151}, {156, InitMapper156},
    {180, InitMapper180}, {184, InitMapper184}, {193, InitMapper193}, {240, InitMapper240},
    {241, InitMapper241}, {242, InitMapper242}, {244, InitMapper244}, {246, InitMapper246},
    {80, InitMapper80},   {82, InitMapper82},   {99, InitMapper99},   {48, InitMapper48},
    {9, InitMapper9},     {10, InitMapper10},
    {207, InitMapper207},
    {77, InitMapper77},   {68, InitMapper68},
    {96, InitMapper96},
    {85, InitMapper85},
    {51, InitMapper51},
    // Boards with IRQ counters.
    {6, InitMapper6},     {16, InitMapper16},   {17, InitMapper17},   {18, InitMapper18},
    {40, InitMapper40},   {42, InitMapper42},   {43, InitMapper43},   {50, InitMapper50},
    {64, InitMapper64},   {65, InitMapper65},   {67, InitMapper67},   {73, InitMapper73},
    {83, InitMapper83},   {91, InitMapper91},   {153, InitMapper153}, {157, InitMapper157},
    {158, InitMapper158},
};

// Linear search used to fill MapperInitTable during compilation. A number without a row gives
// null, which PowerUpInesMapper tests before calling.
constexpr OldStyleInit OldStyleAt(int32_t number) {
  for (const OldStyleRow& row : kOldStyleRows) {
    if (row.number == number) return row.init;
  }
  return nullptr;
}

// Compares each row with all rows, itself included, so a number listed once counts exactly 1. A
// second row for 21 would make the count 2 and fail the build.
constexpr bool OldStyleRowsAreDistinct() {
  for (const OldStyleRow& a : kOldStyleRows) {
    if (a.number < 0 || a.number > 255) return false;
    int count = 0;
    for (const OldStyleRow& b : kOldStyleRows) count += (a.number == b.number) ? 1 : 0;
    if (count != 1) return false;
  }
  return true;
}
// Without this check the first of two equal rows would silently win, and a row numbered 256 would
// never reach the table.
static_assert(OldStyleRowsAreDistinct(), "an old-style mapper number is listed twice or out of range");

}  // namespace

// The argument is pasted without parentheses, which works because it is only ever added to:
// OLD_STYLE_4(16 + 4) asks for 16 + 4 + 1 = 21 as its second entry and gets InitMapper21.
#define OLD_STYLE_4(n) OldStyleAt(n), OldStyleAt(n + 1), OldStyleAt(n + 2), OldStyleAt(n + 3)
#define OLD_STYLE_16(n) OLD_STYLE_4(n), OLD_STYLE_4(n + 4), OLD_STYLE_4(n + 8), OLD_STYLE_4(n + 12)
// Sixteen blocks of sixteen fill indexes 0 to 255 in order, so the position of an entry is its
// mapper number. The blocks must stay in ascending order without gaps.
const OldStyleInit MapperInitTable[256] = {
    OLD_STYLE_16(0),   OLD_STYLE_16(16),  OLD_STYLE_16(32),  OLD_STYLE_16(48),
    OLD_STYLE_16(64),  OLD_STYLE_16(80),  OLD_STYLE_16(96),  OLD_STYLE_16(112),
    OLD_STYLE_16(128), OLD_STYLE_16(144), OLD_STYLE_16(160), OLD_STYLE_16(176),
    OLD_STYLE_16(192), OLD_STYLE_16(208), OLD_STYLE_16(224), OLD_STYLE_16(240),
};
#undef OLD_STYLE_16
#undef OLD_STYLE_4

// UNIF board names, in lookup order.
const UnifBoardEntry UnifBoardTable[] = {
    {"ANROM", InitBoardANROM, 0},
    {"HKROM", InitBoardHKROM, 0},
    {"EWROM", InitBoardEWROM, 0},
    {"EKROM", InitBoardEKROM, 0},
    {"ELROM", InitBoardELROM, 0},
    {"ETROM", InitBoardETROM, 0},
    {"SAROM", InitBoardSAROM, 0},
    {"SBROM", InitBoardSBROM, 0},
    {"SCROM", InitBoardSCROM, 0},
    {"SEROM", InitBoardSEROM, 0},
    {"SGROM", InitBoardSGROM, 0},
    {"SKROM", InitBoardSKROM, 0},
    {"SLROM", InitBoardSLROM, 0},
    {"SL1ROM", InitBoardSL1ROM, 0},
    {"SNROM", InitBoardSNROM, 0},
    {"SOROM", InitBoardSOROM, 0},
    {"TGROM", InitBoardTGROM, 0},
    {"TR1ROM", InitBoardTR1ROM, UnifFourScreen},
    {"TEROM", InitBoardTEROM, 0},
    {"TFROM", InitBoardTR1ROM, 0},
    {"TLROM", InitBoardTLROM, 0},
    {"TKROM", InitBoardTKROM, 0},
    {"TSROM", InitBoardTSROM, 0},
    {"TLSROM", InitBoardTLSROM, 0},
    {"TKSROM", InitBoardTKSROM, 0},
    {"TQROM", InitBoardTQROM, 0},
    {"TVROM", InitBoardTLROM, UnifFourScreen},
    {"CPROM", InitBoardCPROM, UnifChrRam16k},
    {"CNROM", InitBoardCNROM, 0},
    {"NROM", InitBoardNROM, 0},
    {"NROM-128", InitBoardNROM, 0},
    {"NROM-256", InitBoardNROM, 0},
    {"RROM", InitBoardNROM, 0},
    {"RROM-128", InitBoardNROM, 0},
    {"MHROM", InitBoardMHROM, 0},
    {"UNROM", InitBoardUNROM, 0},
    {"SUNSOFT_UNROM", InitBoardSUNSOFTUNROM, 0},
    {"MARIO1-MALEE2", InitBoardMARIO1MALEE2, 0},
    {"CC-21", InitBoardCC21, 0},
    {"H2288", InitBoardH2288, 0},
    {"KOF97", InitBoardKOF97, 0},
    {"8237", InitBoard8237, 0},
    {"FK23C", InitBoardFK23C, 0},
    {"SuperHIK8in1", InitBoardSuperHIK8in1, 0},
    {"DREAMTECH01", InitBoardDREAMTECH01, 0},
    {"KONAMI-QTAI", InitBoardKONAMIQTAI, 0},
    {"Sachen-74LS374N", InitBoardSachen74LS374N, 0},
    {"Sachen-74LS374NA", InitBoardSachen74LS374NA, 0},
    {"Sachen-8259A", InitBoardSachen8259A, 0},
    {"Sachen-8259B", InitBoardSachen8259B, 0},
    {"Sachen-8259C", InitBoardSachen8259C, 0},
    {"Sachen-8259D", InitBoardSachen8259D, 0},
    {"SA-016-1M", InitBoardSA0161M, 0},
    {"SA-72007", InitBoardSA72007, 0},
    {"SA-72008", InitBoardSA72008, 0},
    {"SA-0036", InitBoardSA0036, 0},
    {"SA-0037", InitBoardSA0037, 0},
    {"TC-U01-1.5M", InitBoardTCU0115M, 0},
    {"SA-NROM", InitBoardSANROM, 0},
    {"TEK90", InitBoardTEK90, 0},
    {"8157", InitBoard8157, 0},
    {"13in1JY110", InitBoard13in1JY110, 0},
    {"42in1ResetSwitch", InitBoard42in1ResetSwitch, 0},
    {"64in1NoRepeat", InitBoard64in1NoRepeat, 0},
    {"70in1", InitBoard70in1, 0},
    {"70in1B", InitBoard70in1B, 0},
    {"GK-192", InitBoardGK192, 0},
    {"NovelDiamond9999999in1", InitBoardNovelDiamond9999999in1, 0},
    {"Supervision16in1", InitBoardSupervision16in1, 0},
    {"T-262", InitBoardT262, 0},
    // MMC3-like boards, second group.
    {"SL1632", InitBoardSL1632, 0},
    {"SHERO", InitBoardSHERO, 0},
    {"Super24in1SC03", InitBoardSuper24in1SC03, 0},
    {nullptr, nullptr, 0},
};

uint8_t* ChrRamBuffer = nullptr;
// Null until BindInesSharedState runs; the PRG setters below write through it, so none of them may
// be called earlier.
uint8_t* InesPrgBanks = nullptr;
uint8_t* InesMapperBytes = nullptr;
uint8_t InesMirroring = 0;
// The three IRQ variables live outside GameMemBlock, so clearing that block does not reset them;
// PowerUpInesMapper does so separately.
int32_t InesIrqCounter = 0;
int32_t InesIrqLatch = 0;
uint8_t InesIrqEnable = 0;
uint16_t InesChrBanks[8] = {};
void (*InesResetHook)() = nullptr;
void (*InesCloseHook)() = nullptr;
void (*InesRestoreHook)(int version) = nullptr;

namespace {

// Layout of GameMemBlock, each area starting where the one before it ends: 8 KB of work RAM, 32 KB
// of extra RAM up to 0x9FFF, 8 KB of CHR RAM up to 0xBFFF, 2 KB of nametables up to 0xC7FF, then 4
// bank bytes and 32 mapper bytes. Work RAM must stay first, because the battery case at power-on
// keeps exactly the bytes below 0x2000.
constexpr uint32_t kWramOffset = 0x0000;
constexpr uint32_t kExtraRamOffset = 0x2000;
constexpr uint32_t kChrRamOffset = 0xA000;
constexpr uint32_t kFourScreenOffset = 0xC000;
constexpr uint32_t kPrgBanksOffset = 0xC800;
constexpr uint32_t kMapperBytesOffset = 0xC804;

// Each CHR bank is saved as a record of its own, so each needs its own name. Changing a tag would
// change the names under which these banks are stored.
const char* const kChrBankTags[8] = {"CBL0", "CBL1", "CBL2", "CBL3", "CBL4", "CBL5", "CBL6", "CBL7"};

// Four-screen nametables as the game runs them: the header bit, or a database or VS row that
// made the game four-screen (their 2 KB must be saved either way).
bool UsesFourScreen() { return InesMirroring == 2; }
// The null test comes first, so the question can be asked while no game is loaded.
bool IsVsGame() { return CurrentGame != nullptr && CurrentGame->type == GAME_VSUNI; }

// Shared by both board paths. The old-style power-on has to call it again, because it rebuilds the
// whole record list.
void AddVsState() { AddExState(VsStateTable, StateSubTable, 0, nullptr); }

}  // namespace

// Only computes addresses and leaves the contents alone, so repeating it at every power-on is
// harmless to the stored banks.
void BindInesSharedState() {
  InesPrgBanks = GameMemBlock + kPrgBanksOffset;
  InesMapperBytes = GameMemBlock + kMapperBytesOffset;
}

// Looks the number up first and returns 0 before touching CHR RAM if the search ends at the null
// row. Number 21, for instance, has no row here but has one in the old-style table. For a number
// that is found, RAM, chip and state records are prepared before the board's init runs.
int StartInesBoard(int mapperNumber) {
  if (IsVsGame()) AddVsState();
  const InesBoardEntry* entry = InesBoardTable;
  while (entry->init != nullptr && entry->number != mapperNumber) entry++;
  if (entry->init == nullptr) return 0;

  // Cleared first so that a game with CHR ROM, or a failed allocation, does not keep the pointer
  // of an earlier game.
  ChrRamBuffer = nullptr;
  if (InesChrRomSize8k == 0) {
    // CPROM switches 4 KB pages over 16 KB of CHR RAM; every other board has 8 KB.
    uint32_t size = (mapperNumber == 13) ? 16384 : 8192;
    uint8_t* buffer = CreateInesChrRam(size);
    if (buffer == nullptr) {
      PrintError("Error allocating memory!");
    } else {
      // Slot 0 is the one the setters without a chip argument use, so a board can switch this RAM
      // with the same calls as CHR ROM. The last argument makes its pages writable.
      RegisterChrChip(0, buffer, size, 1);
      AddExState(buffer, size, 0, "CHRR");
      ChrRamBuffer = buffer;
    }
  }
  if (UsesFourScreen()) AddExState(GameMemBlock + kFourScreenOffset, 2048, 0, "EXNR");
  // Runs last, so the board finds chip 0 registered and ChrRamBuffer set, and can map its memory
  // or add further records.
  entry->init(&InesCartridge);
  return 1;
}

// Builds the default machine state in a fixed order: handlers and hooks, cleared memory, default
// banks, state records, and finally the board's own init. Because the init comes last, whatever it
// maps or hooks replaces these defaults.
void PowerUpInesMapper() {
  BindInesSharedState();
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  StateRestoreHook = RestoreInesBanks;
  // The three hooks are cleared before init() so that a board which sets none does not inherit
  // those of the board before it.
  InesCloseHook = nullptr;
  InesResetHook = nullptr;
  InesRestoreHook = nullptr;

  SetPrgBank8kFromChip(1, 0x6000, 0);
  MapReadRange(0x6000, 0x7FFF, ReadInesWram);
  MapWriteRange(0x6000, 0x7FFF, WriteInesWram);
  RegisterCheatRam(8, 0x6000, GameMemBlock + kWramOffset);

  InesIrqEnable = 0;
  InesIrqLatch = 0;
  InesIrqCounter = 0;

  // A battery keeps the work RAM the save file filled; everything else starts cleared.
  if (InesHeaderBytes.flags6 & 2) {
    // This range also holds InesPrgBanks and InesMapperBytes, so the default bank numbers must be
    // written after the clearing, not before.
    std::memset(GameMemBlock + 0x2000, 0, kGameMemBlockSize - 0x2000);
  } else {
    std::memset(GameMemBlock, 0, kGameMemBlockSize);
  }

  SetPrgBank16k(0x8000, 0);
  // Bank -1 has all bits set, so masking selects the last bank. With 128 KB of PRG the 16 KB mask
  // is 7 and -1 & 7 gives bank 7.
  SetPrgBank16k(0xC000, -1);
  // These calls bypass the recording setters, so the same mapping is noted here as 8 KB banks.
  // With 128 KB the 8 KB mask is 15: 254 becomes 14 and 255 becomes 15, the two halves of 16 KB
  // bank 7.
  InesPrgBanks[0] = 0;
  InesPrgBanks[1] = 1;
  InesPrgBanks[2] = 254;
  InesPrgBanks[3] = 255;

  bool chrRom = InesChrRomSize8k > 0;
  if (chrRom) {
    SetChrBank8k(0);
    // One 8 KB bank 0 equals 1 KB banks 0 to 7, which is the form RestoreInesBanks maps again.
    for (int i = 0; i < 8; i++) InesChrBanks[i] = uint16_t(i);
  } else {
    // Without CHR ROM the RAM inside GameMemBlock is mapped directly, as writable pages, and no
    // bank numbers are recorded.
    SetChrPointer8k(GameMemBlock + kChrRamOffset);
  }

  // The records are rebuilt at every power-on, so repeated power cycles never add twice.
  ResetExState(nullptr, nullptr);
  // StartInesBoard may already have added this record, but the reset above starts the list afresh,
  // so it has to be added once more.
  if (IsVsGame()) AddVsState();

  int mapper = InesMapperNumber;
  AddExState(GameMemBlock + kWramOffset, 8192, 0, "WRAM");
  if (mapper == 6 || mapper == 19 || mapper == 69 || mapper == 85 || mapper == 96) {
    AddExState(GameMemBlock + kExtraRamOffset, 32768, 0, "MEXR");
  }
  // CHR RAM is saved when it is the only pattern memory. Mappers 6 and 19 save it even beside CHR
  // ROM, while 13 and 96 are left out in either case.
  if ((!chrRom || mapper == 6 || mapper == 19) && mapper != 13 && mapper != 96) {
    AddExState(GameMemBlock + kChrRamOffset, 8192, 0, "CHRR");
  }
  if (UsesFourScreen()) AddExState(GameMemBlock + kFourScreenOffset, 2048, 0, "EXNR");
  // Mapper 0 never switches banks, so it has nothing to record here, and RestoreInesBanks returns
  // at once for it.
  if (mapper != 0 && mapper != 13 && mapper != 96) {
    AddExState(InesMapperBytes, 32, 0, "MPBY");
    AddExState(&InesMirroring, 1, 0, "MIRR");
    // In these calls the third argument is 1 for the multi-byte integers and 0 for single bytes
    // and byte arrays; a new record should follow the same pattern.
    AddExState(&InesIrqCounter, 4, 1, "IRQC");
    AddExState(&InesIrqLatch, 4, 1, "IQL1");
    AddExState(&InesIrqEnable, 1, 0, "IRQA");
    AddExState(InesPrgBanks, 4, 0, "PBL");
    for (int i = 0; i < 8; i++) AddExState(&InesChrBanks[i], 2, 1, kChrBankTags[i]);
  }

  // The mask keeps the index inside the 256 entries; the message below prints the unmasked number.
  OldStyleInit init = MapperInitTable[mapper & 0xFF];
  if (init != nullptr) {
    init();
  } else if (mapper != 0) {
    PrintError("iNES mapper #%d is not supported at all.", mapper);
  }
}

// Rebuilds the page tables from the recorded numbers, since the state holds bank numbers rather
// than pointers. PRG, CHR and mirroring come first and the board's hook last, so the hook can
// correct anything these generic steps cannot express.
void RestoreInesBanks(int version) {
  if (InesMapperNumber == 0) return;
  // Bank numbers come from the state file: the mapping functions mask them to the chip.
  for (int i = 0; i < 4; i++) SetPrgBank8k(0x8000 + 0x2000 * uint32_t(i), InesPrgBanks[i]);
  // Without CHR ROM the pattern pages are left as they are, and a board that switches CHR RAM has
  // to map it again in its own hook.
  if (InesChrRomSize8k > 0) {
    for (int i = 0; i < 8; i++) SetChrBank1k(0x400 * uint32_t(i), InesChrBanks[i]);
  }
  // The mirroring a board chose is saved as "MIRR"; without this a state load would keep
  // the mirroring of the moment. A locked mirroring stays as the loader set it.
  uint8_t mirroring = InesMirroring;
  // Values from 0x10 mean one screen, with the page in bit 0: 0x11 selects MirrorSingleLow + 1.
  // The value 2 matches neither branch, so four-screen nametables stay in place.
  if (mirroring >= 0x10) {
    SetMirroring(MirrorSingleLow + (mirroring & 1));
  } else if (mirroring != 2) {
    SetMirroring(mirroring & 1);
  }
  if (InesRestoreHook != nullptr) InesRestoreHook(version);
}

// Records the bank only from 0x8000 upward. For 0x6000 the subtraction would wrap and give entry
// 3, overwriting the bank of 0xE000. An address of 0xA000 gives entry 1.
void SetInesPrgBank8k(uint32_t address, int32_t bank) {
  SetPrgBank8k(address, bank);
  if (address >= 0x8000) InesPrgBanks[((address - 0x8000) >> 13) & 3] = uint8_t(bank);
}

void SetInesPrgBank16k(uint32_t address, int32_t bank) {
  SetPrgBank16k(address, bank);
  if (address >= 0x8000) {
    // Masking with 2 yields only 0 or 2, the first 8 KB entry of a 16 KB half. Bank 3 at 0xC000 is
    // stored as 6 and 7 in entries 2 and 3.
    uint32_t entry = ((address - 0x8000) >> 13) & 2;
    InesPrgBanks[entry] = uint8_t(bank * 2);
    InesPrgBanks[entry + 1] = uint8_t(bank * 2 + 1);
  }
}

void SetInesPrgBank32k(int32_t bank) {
  SetPrgBank32k(0x8000, bank);
  // Splits the bank into four consecutive 8 KB banks: bank 2 is stored as 8, 9, 10 and 11.
  for (int i = 0; i < 4; i++) InesPrgBanks[i] = uint8_t(bank * 4 + i);
}

void SetInesChrBank1k(uint32_t address, int32_t bank) {
  SetChrBank1k(address, bank);
  // The mask wraps addresses past 0x1FFF back into the eight pages; 0x1400 gives entry 5.
  InesChrBanks[(address >> 10) & 7] = uint16_t(bank);
}

void SetInesChrBank2k(uint32_t address, int32_t bank) {
  SetChrBank2k(address, bank);
  // Dropping the lowest bit aligns to a pair. Bank 5 at 0x1800 is stored as 10 and 11 in entries 6
  // and 7.
  uint32_t entry = (address >> 10) & 6;
  InesChrBanks[entry] = uint16_t(bank * 2);
  InesChrBanks[entry + 1] = uint16_t(bank * 2 + 1);
}

void SetInesChrBank4k(uint32_t address, int32_t bank) {
  SetChrBank4k(address, bank);
  // Yields 0 or 4, the lower or upper half. Bank 3 at 0x1000 fills entries 4 to 7 with 12 to 15.
  uint32_t entry = (address >> 10) & 4;
  for (uint32_t i = 0; i < 4; i++) InesChrBanks[entry + i] = uint16_t(bank * 4 + int32_t(i));
}

void SetInesChrBank8k(int32_t bank) {
  SetChrBank8k(bank);
  for (int i = 0; i < 8; i++) InesChrBanks[i] = uint16_t(bank * 8 + i);
}

void SetInesChrRamBank1k(uint32_t address, int32_t bank) {
  uint32_t page = (address >> 10) & 7;
  // The CHR RAM area holds eight 1 KB banks, so the number wraps and cannot reach the nametables
  // behind it. Bank 10 becomes 2, which lies at offset 0xA800.
  uint32_t ramBank = uint32_t(bank) & 7;
  // Old-style boards point pages into the CHR RAM straight in the game's own page table,
  // without catching the picture unit up.
  ChrPages[page] = PageEntry(GameMemBlock + kChrRamOffset + ramBank * 1024, page * 1024);
  // Marks the page writable. The bit stays set until a later CHR switch maps a read-only chip over
  // this page.
  ChrPageIsRam |= uint8_t(1u << page);
  InesChrBanks[page] = uint16_t(ramBank);
}

void SetInesMirroring(int mode) {
  // Four-screen wins over any request of the board; neither the recorded value nor the nametable
  // pages change.
  if (InesMirroring == 2) return;
  InesMirroring = uint8_t(mode);
  SetMirroring(mode);
}

// For boards whose register bit has the opposite sense: mode 0 is recorded and applied as 1, and
// mode 1 as 0. The record holds the flipped value, so a restore must not flip it again.
void SetInesMirroringInverted(int mode) {
  if (InesMirroring == 2) return;
  InesMirroring = uint8_t(mode ^ 1);
  SetMirroring(mode ^ 1);
}

void SetInesSingleScreen(int page) {
  if (InesMirroring == 2) return;
  // Higher pages are limited to 1, not wrapped: page 2 selects the second screen. Negative numbers
  // are not caught.
  if (page > 1) page = 1;
  // The offset of 0x10 keeps one-screen modes apart from 0 and 1, which RestoreInesBanks would
  // otherwise read as horizontal or vertical.
  InesMirroring = uint8_t(0x10 + page);
  SetMirroring(MirrorSingleLow + page);
}

void SetInesMirroringCode(uint8_t code) {
  switch (code & 3) {
    case 0:
      SetInesMirroring(MirrorVertical);
      break;
    case 1:
      SetInesMirroring(MirrorHorizontal);
      break;
    // Codes 2 and 3 arrive here, and their low bit picks page 0 or 1.
    default:
      SetInesSingleScreen(code & 1);
      break;
  }
}
