// Every iNES number and UNIF board name the emulator answers to, with the init it must start:
// the new-style iNES table, the old-style table and the UNIF table hold exactly these rows
// (flags included), and no number is in both iNES tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"

namespace {

// Checks three board tables against hand-kept lists in both directions. The macros turn each
// listed board into a row holding its key, its init and the init's spelling for messages. Each
// test first pins the length of its list, then looks up every row in the emulator's table and
// compares what it finds, and last walks the emulator's table to catch entries that the list
// lacks. Two tables are searched up to a null sentinel, while MapperInitTable is indexed directly
// by number. The checks do not stop at the first mismatch, so one run reports every difference.
struct InesRow {
  int number;
  // Inits need not be unique: 90 and 160 both list InitBoardTEK90, so a row is identified by its
  // number and not by its init.
  BoardInit init;
  const char* name;
};

// Kept apart from InesRow because MapperInitTable holds OldStyleInit pointers, and the comparison
// needs the same pointer type on both sides.
struct OldStyleRow {
  int number;
  OldStyleInit init;
  const char* name;
};

// Keyed by board name instead of number. The flags are part of what is checked, since two names
// can share an init and differ only there: TLROM and TVROM both start InitBoardTLROM, but only
// TVROM carries UnifFourScreen.
struct UnifRow {
  const char* board;
  BoardInit init;
  // Spelling of the init, used only in failure messages, because a function pointer would print as
  // a bare address.
  const char* name;
  uint32_t flags;
};

// The # operator keeps the init's spelling, so INES(0, InitBoardNROM) becomes { 0, InitBoardNROM,
// "InitBoardNROM" } and the message cannot drift from the pointer.
#define INES(n, init) \
  { n, init, #init }
// Pastes the number into the function name: OLD(6) becomes { 6, InitMapper6, "InitMapper6" }. The
// argument must therefore be a plain decimal literal; an expression or a named constant would not
// form the right name.
#define OLD(n) \
  { n, InitMapper##n, "InitMapper" #n }
// The init's spelling goes in before the flags to match the field order of UnifRow, although the
// macro takes the flags last.
#define UNIF(board, init, flags) \
  { board, init, #init, flags }

// clang-format off
const InesRow kInes[] = {
    INES(0, InitBoardNROM), INES(1, InitMapper1), INES(2, InitBoardUNROM), INES(3, InitBoardCNROM),
    INES(4, InitMapper4), INES(5, InitMapper5), INES(7, InitBoardANROM), INES(11, InitMapper11),
    INES(12, InitMapper12), INES(13, InitBoardCPROM), INES(19, InitMapper19), INES(37, InitMapper37),
    INES(44, InitMapper44), INES(45, InitBoardSuperHIK8in1), INES(47, InitMapper47), INES(49, InitMapper49),
    INES(52, InitMapper52), INES(57, InitMapper57), INES(58, InitBoardGK192), INES(66, InitBoardMHROM),
    INES(70, InitMapper70), INES(74, InitMapper74), INES(78, InitMapper78), INES(87, InitMapper87),
    INES(88, InitMapper88), INES(90, InitBoardTEK90), INES(93, InitBoardSUNSOFTUNROM), INES(94, InitMapper94),
    INES(95, InitMapper95), INES(105, InitMapper105), INES(107, InitMapper107), INES(112, InitMapper112),
    INES(114, InitMapper114), INES(115, InitMapper115), INES(116, InitMapper116), INES(117, InitMapper117),
    INES(118, InitMapper118), INES(119, InitMapper119), INES(133, InitBoardSA72008),
    INES(137, InitBoardSachen8259D), INES(138, InitBoardSachen8259B), INES(139, InitBoardSachen8259C),
    INES(140, InitMapper140), INES(141, InitBoardSachen8259A), INES(143, InitBoardSANROM),
    INES(144, InitMapper144), INES(145, InitBoardSA72007), INES(146, InitBoardSA0161M),
    INES(147, InitBoardTCU0115M), INES(148, InitBoardSA0037), INES(149, InitBoardSA0036),
    INES(150, InitBoardSachen74LS374N), INES(152, InitMapper152), INES(154, InitMapper154),
    INES(155, InitMapper155), INES(160, InitBoardTEK90), INES(163, InitMapper163), INES(164, InitMapper164),
    INES(165, InitMapper165), INES(181, InitMapper181), INES(182, InitMapper182), INES(183, InitMapper183),
    INES(185, InitMapper185), INES(186, InitMapper186), INES(187, InitMapper187), INES(188, InitMapper188),
    INES(189, InitMapper189), INES(191, InitMapper191), INES(192, InitMapper192), INES(194, InitMapper194),
    INES(198, InitMapper198), INES(199, InitMapper199), INES(205, InitMapper205), INES(206, InitMapper206),
    INES(208, InitMapper208), INES(209, InitMapper209), INES(210, InitMapper210), INES(211, InitMapper211),
    INES(215, InitMapper215), INES(216, InitMapper216), INES(217, InitMapper217), INES(218, InitMapper218),
    INES(219, InitBoardSL1632), INES(222, InitMapper222), INES(235, InitMapper235),
    INES(243, InitBoardSachen74LS374NA), INES(245, InitMapper245), INES(249, InitMapper249),
    INES(250, InitMapper250), INES(254, InitMapper254),
};

// Each number is used as an index into MapperInitTable, so it must stay within 0 to 255, the range
// the closing loop of the test covers.
const OldStyleRow kOldStyle[] = {
    OLD(6),   OLD(8),   OLD(9),   OLD(10),  OLD(15),  OLD(16),  OLD(17),  OLD(18),  OLD(21),  OLD(22),
    OLD(23),  OLD(24),  OLD(25),  OLD(26),  OLD(27),  OLD(32),  OLD(33),  OLD(34),  OLD(40),  OLD(41),
    OLD(42),  OLD(43),  OLD(46),  OLD(48),  OLD(50),  OLD(51),  OLD(59),  OLD(60),  OLD(61),  OLD(62),
    OLD(64),  OLD(65),  OLD(67),  OLD(68),  OLD(69),  OLD(71),  OLD(72),  OLD(73),  OLD(75),  OLD(76),
    OLD(77),  OLD(79),  OLD(80),  OLD(82),  OLD(83),  OLD(85),  OLD(86),  OLD(89),  OLD(91),  OLD(92),
    OLD(96),  OLD(97),  OLD(99),  OLD(113), OLD(151), OLD(153), OLD(156), OLD(157), OLD(158), OLD(166),
    OLD(167), OLD(180), OLD(184), OLD(193), OLD(200), OLD(201), OLD(202), OLD(203), OLD(204), OLD(207),
    OLD(212), OLD(213), OLD(214), OLD(225), OLD(226), OLD(227), OLD(228), OLD(229), OLD(230), OLD(231),
    OLD(232), OLD(234), OLD(240), OLD(241), OLD(242), OLD(244), OLD(246), OLD(255),
};

// Several names may lead to one init, as NROM, NROM-128, NROM-256, RROM and RROM-128 do. TFROM
// starts InitBoardTR1ROM with no flags, whereas TR1ROM itself needs UnifFourScreen.
const UnifRow kUnif[] = {
    UNIF("TC-U01-1.5M", InitBoardTCU0115M, 0), UNIF("Sachen-8259A", InitBoardSachen8259A, 0),
    UNIF("Sachen-8259B", InitBoardSachen8259B, 0), UNIF("Sachen-8259C", InitBoardSachen8259C, 0),
    UNIF("Sachen-8259D", InitBoardSachen8259D, 0), UNIF("Sachen-74LS374N", InitBoardSachen74LS374N, 0),
    UNIF("Sachen-74LS374NA", InitBoardSachen74LS374NA, 0), UNIF("SA-016-1M", InitBoardSA0161M, 0),
    UNIF("SA-72007", InitBoardSA72007, 0), UNIF("SA-72008", InitBoardSA72008, 0),
    UNIF("SA-0036", InitBoardSA0036, 0), UNIF("SA-0037", InitBoardSA0037, 0),
    UNIF("SA-NROM", InitBoardSANROM, 0), UNIF("ANROM", InitBoardANROM, 0), UNIF("HKROM", InitBoardHKROM, 0),
    UNIF("EWROM", InitBoardEWROM, 0), UNIF("EKROM", InitBoardEKROM, 0), UNIF("ELROM", InitBoardELROM, 0),
    UNIF("ETROM", InitBoardETROM, 0), UNIF("SAROM", InitBoardSAROM, 0), UNIF("SBROM", InitBoardSBROM, 0),
    UNIF("SCROM", InitBoardSCROM, 0), UNIF("SEROM", InitBoardSEROM, 0), UNIF("SGROM", InitBoardSGROM, 0),
    UNIF("SKROM", InitBoardSKROM, 0), UNIF("SLROM", InitBoardSLROM, 0), UNIF("SL1ROM", InitBoardSL1ROM, 0),
    UNIF("SNROM", InitBoardSNROM, 0), UNIF("SOROM", InitBoardSOROM, 0), UNIF("TGROM", InitBoardTGROM, 0),
    UNIF("TR1ROM", InitBoardTR1ROM, UnifFourScreen), UNIF("TEROM", InitBoardTEROM, 0),
    UNIF("TFROM", InitBoardTR1ROM, 0), UNIF("TLROM", InitBoardTLROM, 0), UNIF("TKROM", InitBoardTKROM, 0),
    UNIF("TSROM", InitBoardTSROM, 0), UNIF("TLSROM", InitBoardTLSROM, 0), UNIF("TKSROM", InitBoardTKSROM, 0),
    UNIF("TQROM", InitBoardTQROM, 0), UNIF("TVROM", InitBoardTLROM, UnifFourScreen),
    UNIF("CPROM", InitBoardCPROM, UnifChrRam16k), UNIF("CNROM", InitBoardCNROM, 0),
    UNIF("NROM", InitBoardNROM, 0), UNIF("NROM-128", InitBoardNROM, 0), UNIF("NROM-256", InitBoardNROM, 0),
    UNIF("RROM", InitBoardNROM, 0), UNIF("RROM-128", InitBoardNROM, 0), UNIF("MHROM", InitBoardMHROM, 0),
    UNIF("UNROM", InitBoardUNROM, 0), UNIF("SUNSOFT_UNROM", InitBoardSUNSOFTUNROM, 0),
    UNIF("MARIO1-MALEE2", InitBoardMARIO1MALEE2, 0), UNIF("CC-21", InitBoardCC21, 0),
    UNIF("H2288", InitBoardH2288, 0), UNIF("KOF97", InitBoardKOF97, 0), UNIF("SL1632", InitBoardSL1632, 0),
    UNIF("SHERO", InitBoardSHERO, 0), UNIF("8237", InitBoard8237, 0), UNIF("8157", InitBoard8157, 0),
    UNIF("T-262", InitBoardT262, 0), UNIF("FK23C", InitBoardFK23C, 0),
    UNIF("Supervision16in1", InitBoardSupervision16in1, 0),
    UNIF("NovelDiamond9999999in1", InitBoardNovelDiamond9999999in1, 0),
    UNIF("Super24in1SC03", InitBoardSuper24in1SC03, 0), UNIF("42in1ResetSwitch", InitBoard42in1ResetSwitch, 0),
    UNIF("64in1NoRepeat", InitBoard64in1NoRepeat, 0), UNIF("13in1JY110", InitBoard13in1JY110, 0),
    UNIF("70in1", InitBoard70in1, 0), UNIF("70in1B", InitBoard70in1B, 0), UNIF("GK-192", InitBoardGK192, 0),
    UNIF("SuperHIK8in1", InitBoardSuperHIK8in1, 0), UNIF("DREAMTECH01", InitBoardDREAMTECH01, 0),
    UNIF("KONAMI-QTAI", InitBoardKONAMIQTAI, 0), UNIF("TEK90", InitBoardTEK90, 0),
};
// clang-format on

#undef INES
#undef OLD
#undef UNIF

// The entry the loader's search (first match) reaches.
const InesBoardEntry* FindInes(int number) {
  // The end is marked by a null init, not by the number, because 0 is a real iNES number with its
  // own row.
  for (const InesBoardEntry* e = InesBoardTable; e->init != nullptr; e++)
    if (e->number == number) return e;
  return nullptr;
}

// Names must match exactly, including case, so "NROM" does not find "NROM-128". The null name that
// ends the table is tested before strcmp could read it.
const UnifBoardEntry* FindUnif(const char* board) {
  for (const UnifBoardEntry* e = UnifBoardTable; e->name != nullptr; e++)
    if (std::strcmp(e->name, board) == 0) return e;
  return nullptr;
}

TEST(BoardTableMembership, NewStyleInesRows) {
  EXPECT_EQ(std::size(kInes), 90u);
  // A row deleted from both this list and the emulator's table would pass both passes below; only
  // the fixed count notices it. Adding a board means raising it.
  std::set<int> listed;
  for (const InesRow& row : kInes) {
    listed.insert(row.number);
    const InesBoardEntry* e = FindInes(row.number);
    // Missing rows are reported and skipped, since the checks below dereference the entry.
    if (e == nullptr) {
      ADD_FAILURE() << "iNES " << row.number << " is missing (" << row.name << ")";
      continue;
    }
    EXPECT_TRUE(e->init == row.init) << "iNES " << row.number << " starts another init than " << row.name;
    // Together with the reverse pass, which allows only listed numbers in InesBoardTable, this
    // proves the two iNES tables disjoint.
    EXPECT_EQ(MapperInitTable[row.number], nullptr) << "iNES " << row.number << " is in both tables";
  }
  for (const InesBoardEntry* e = InesBoardTable; e->init != nullptr; e++)
    EXPECT_TRUE(listed.count(e->number)) << "iNES " << e->number << " has a row no board lists";
}

TEST(BoardTableMembership, OldStyleRows) {
  EXPECT_EQ(std::size(kOldStyle), 88u);
  std::set<int> listed;
  for (const OldStyleRow& row : kOldStyle) {
    listed.insert(row.number);
    // No search is needed here: the number is the index, and a null slot means no board.
    OldStyleInit init = MapperInitTable[row.number];
    if (init == nullptr) {
      ADD_FAILURE() << "old-style iNES " << row.number << " is missing (" << row.name << ")";
      continue;
    }
    EXPECT_TRUE(init == row.init) << "old-style iNES " << row.number << " starts another init than "
                                  << row.name;
  }
  // This table is walked by index because null slots are ordinary gaps and not an end mark. Number
  // 20, for example, is not listed, so its slot must be null.
  for (int n = 0; n < 256; n++) {
    if (!listed.count(n)) {
      EXPECT_EQ(MapperInitTable[n], nullptr) << "old-style iNES " << n << " has a row no board lists";
    }
  }
}

TEST(BoardTableMembership, UnifRows) {
  EXPECT_EQ(std::size(kUnif), 73u);
  // Holds std::string so that names compare by content; a set of char pointers would compare
  // addresses and could miss equal names stored in the other table.
  std::set<std::string> listed;
  for (const UnifRow& row : kUnif) {
    listed.insert(row.board);
    const UnifBoardEntry* e = FindUnif(row.board);
    if (e == nullptr) {
      ADD_FAILURE() << "UNIF \"" << row.board << "\" is missing (" << row.name << ")";
      continue;
    }
    EXPECT_TRUE(e->init == row.init) << "UNIF \"" << row.board << "\" starts another init than " << row.name;
    // Checked separately from the init, so a TVROM row that lost its four-screen flag fails here
    // even though its init still matches.
    EXPECT_EQ(e->flags, row.flags) << "UNIF \"" << row.board << "\"";
  }
  // Catches a name added to the emulator's table without a row in kUnif, which the forward pass
  // cannot see.
  for (const UnifBoardEntry* e = UnifBoardTable; e->name != nullptr; e++)
    EXPECT_TRUE(listed.count(e->name)) << "UNIF \"" << e->name << "\" has a row no board lists";
}

}  // namespace
