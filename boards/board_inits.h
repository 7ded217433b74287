// Initialisers of the cartridge boards that the board tables reach.
#pragma once

// Declares the entry points of the cartridge boards in two signatures that are not
// interchangeable. Those taking a CartridgeInfo pointer, such as InitMapper117, store a power
// callback in it and leave the mapping of their handlers to that callback. Those without a
// parameter, such as InitMapper16, map handlers and set hooks directly, and because they run at
// every power-on, whatever they clear is cleared again each time. The forward declaration is
// enough here because only pointers to the struct appear.
struct CartridgeInfo;

// Plain board and discrete latch boards.
void InitBoardNROM(CartridgeInfo* info);
void InitBoardCPROM(CartridgeInfo* info);
void InitBoardCNROM(CartridgeInfo* info);
void InitBoardANROM(CartridgeInfo* info);
void InitMapper70(CartridgeInfo* info);
void InitMapper152(CartridgeInfo* info);
void InitMapper78(CartridgeInfo* info);
void InitBoardMHROM(CartridgeInfo* info);
void InitMapper140(CartridgeInfo* info);
void InitMapper87(CartridgeInfo* info);
void InitMapper11(CartridgeInfo* info);
void InitMapper144(CartridgeInfo* info);
void InitBoardUNROM(CartridgeInfo* info);
void InitBoardSUNSOFTUNROM(CartridgeInfo* info);
void InitMapper94(CartridgeInfo* info);
void InitMapper107(CartridgeInfo* info);

// MMC1 boards.
void InitMapper1(CartridgeInfo* info);
void InitMapper105(CartridgeInfo* info);
void InitMapper155(CartridgeInfo* info);
void InitBoardSAROM(CartridgeInfo* info);
void InitBoardSBROM(CartridgeInfo* info);
void InitBoardSCROM(CartridgeInfo* info);
void InitBoardSEROM(CartridgeInfo* info);
void InitBoardSGROM(CartridgeInfo* info);
void InitBoardSKROM(CartridgeInfo* info);
void InitBoardSLROM(CartridgeInfo* info);
void InitBoardSL1ROM(CartridgeInfo* info);
void InitBoardSNROM(CartridgeInfo* info);
void InitBoardSOROM(CartridgeInfo* info);

// MMC3 boards.
void InitMapper4(CartridgeInfo* info);
void InitBoardTEROM(CartridgeInfo* info);
void InitBoardTR1ROM(CartridgeInfo* info);
void InitBoardTGROM(CartridgeInfo* info);
void InitBoardTKROM(CartridgeInfo* info);
void InitBoardTLROM(CartridgeInfo* info);
void InitBoardTSROM(CartridgeInfo* info);
void InitBoardHKROM(CartridgeInfo* info);

// VRC2/VRC4, VRC6 and FME-07 boards (old-style table: run at every power-on).
void InitMapper21();
void InitMapper22();
void InitMapper23();
void InitMapper24();
void InitMapper25();
void InitMapper26();
void InitMapper27();
void InitMapper69();
void InitMapper85();

// Boards built on the MMC3 core.
void InitMapper12(CartridgeInfo* info);
void InitMapper37(CartridgeInfo* info);
void InitMapper44(CartridgeInfo* info);
void InitBoardSuperHIK8in1(CartridgeInfo* info);  // also iNES 45
void InitMapper47(CartridgeInfo* info);
void InitMapper49(CartridgeInfo* info);
void InitMapper52(CartridgeInfo* info);
void InitMapper205(CartridgeInfo* info);
void InitMapper115(CartridgeInfo* info);
void InitMapper189(CartridgeInfo* info);
void InitBoardFK23C(CartridgeInfo* info);
void InitBoardH2288(CartridgeInfo* info);
void InitMapper187(CartridgeInfo* info);
void InitMapper208(CartridgeInfo* info);
void InitBoard8237(CartridgeInfo* info);
void InitMapper74(CartridgeInfo* info);
void InitMapper191(CartridgeInfo* info);
void InitMapper192(CartridgeInfo* info);
void InitMapper194(CartridgeInfo* info);
void InitMapper198(CartridgeInfo* info);
void InitMapper199(CartridgeInfo* info);
void InitMapper119(CartridgeInfo* info);
void InitBoardTQROM(CartridgeInfo* info);
void InitMapper116(CartridgeInfo* info);
void InitMapper165(CartridgeInfo* info);
void InitMapper118(CartridgeInfo* info);
void InitBoardTLSROM(CartridgeInfo* info);
void InitBoardTKSROM(CartridgeInfo* info);
void InitMapper114(CartridgeInfo* info);
void InitMapper182(CartridgeInfo* info);
void InitMapper215(CartridgeInfo* info);
void InitMapper217(CartridgeInfo* info);
void InitBoardKOF97(CartridgeInfo* info);
void InitMapper249(CartridgeInfo* info);
void InitMapper250(CartridgeInfo* info);
void InitMapper245(CartridgeInfo* info);
void InitMapper254(CartridgeInfo* info);

// MMC5 boards.
void InitMapper5(CartridgeInfo* info);
void InitBoardETROM(CartridgeInfo* info);
void InitBoardELROM(CartridgeInfo* info);
void InitBoardEWROM(CartridgeInfo* info);
void InitBoardEKROM(CartridgeInfo* info);

// Small boards: command/data registers, simple scanline IRQ counters, few plain registers.
void InitMapper112(CartridgeInfo* info);
void InitMapper88(CartridgeInfo* info);
void InitMapper154(CartridgeInfo* info);
void InitMapper95(CartridgeInfo* info);
void InitMapper206(CartridgeInfo* info);
// Clears the CHR and IRQ registers itself, while its power callback sets only the PRG registers,
// to 0xFC-0xFF. Counting needs both the enable and the armed flag; firing drops the armed one, so
// each IRQ takes a new $C003 write. A latch of 5 fires on the fifth line.
void InitMapper117(CartridgeInfo* info);
// Inverts the header's mirroring bit because the board's register codes vertical as 0 and
// horizontal as 1: a header value of 0 starts as horizontal. The line counter is one byte tested
// for equality, so a start beyond the mark must wrap first: from 240 without the prescale it takes
// 254 lines to reach 238. Firing leaves the counter enabled.
void InitMapper183(CartridgeInfo* info);
void InitMapper222(CartridgeInfo* info);
void InitMapper164(CartridgeInfo* info);
void InitMapper163(CartridgeInfo* info);
void InitMapper185(CartridgeInfo* info);
void InitMapper181(CartridgeInfo* info);
void InitMapper186(CartridgeInfo* info);
void InitMapper188(CartridgeInfo* info);
void InitMapper216(CartridgeInfo* info);
void InitBoardCC21(CartridgeInfo* info);
void InitBoardDREAMTECH01(CartridgeInfo* info);
void InitBoardKONAMIQTAI(CartridgeInfo* info);
void InitBoardMARIO1MALEE2(CartridgeInfo* info);

// Sachen boards.
void InitBoardSachen74LS374N(CartridgeInfo* info);
void InitBoardSachen74LS374NA(CartridgeInfo* info);
void InitBoardSachen8259A(CartridgeInfo* info);
void InitBoardSachen8259B(CartridgeInfo* info);
void InitBoardSachen8259C(CartridgeInfo* info);
void InitBoardSachen8259D(CartridgeInfo* info);
void InitBoardSA0161M(CartridgeInfo* info);
void InitBoardSA72007(CartridgeInfo* info);
void InitBoardSA72008(CartridgeInfo* info);
void InitBoardSA0036(CartridgeInfo* info);
void InitBoardSA0037(CartridgeInfo* info);
void InitBoardTCU0115M(CartridgeInfo* info);
void InitBoardSANROM(CartridgeInfo* info);

// Multicart boards and address-latch boards (new-style).
void InitMapper235(CartridgeInfo* info);
void InitMapper57(CartridgeInfo* info);
void InitBoardGK192(CartridgeInfo* info);  // also iNES 58
void InitBoard8157(CartridgeInfo* info);
void InitBoard13in1JY110(CartridgeInfo* info);
void InitBoard42in1ResetSwitch(CartridgeInfo* info);
void InitBoard64in1NoRepeat(CartridgeInfo* info);
void InitBoard70in1(CartridgeInfo* info);
void InitBoard70in1B(CartridgeInfo* info);
void InitBoardNovelDiamond9999999in1(CartridgeInfo* info);
void InitBoardSupervision16in1(CartridgeInfo* info);
void InitBoardT262(CartridgeInfo* info);

// Address-latch multicart boards (old-style table: run at every power-on).
void InitMapper200();
void InitMapper201();
void InitMapper202();
void InitMapper203();
void InitMapper204();
void InitMapper212();
void InitMapper213();
void InitMapper214();
void InitMapper225();
void InitMapper255();
void InitMapper229();
void InitMapper231();
void InitMapper60();
void InitMapper61();
void InitMapper62();
void InitMapper59();
void InitMapper226();
void InitMapper227();
void InitMapper228();
void InitMapper230();
void InitMapper232();
void InitMapper234();
void InitMapper41();
void InitMapper46();
void InitMapper15();
void InitMapper166();
void InitMapper167();

// Bank-register boards (old-style table: run at every power-on).
void InitMapper8();
void InitMapper32();
void InitMapper33();
void InitMapper34();
void InitMapper71();
void InitMapper72();
void InitMapper75();
void InitMapper76();
void InitMapper79();
void InitMapper86();
void InitMapper89();
void InitMapper92();
void InitMapper97();
void InitMapper113();
void InitMapper151();
void InitMapper156();
void InitMapper180();
void InitMapper184();
void InitMapper193();
void InitMapper240();
void InitMapper241();
void InitMapper242();
void InitMapper244();
void InitMapper246();
void InitMapper80();
void InitMapper82();
void InitMapper99();
void InitMapper48();
void InitMapper9();
void InitMapper10();
void InitMapper207();
void InitMapper77();
void InitMapper96();
void InitMapper68();
void InitMapper51();

// MMC3-like boards, second group.
void InitBoardSHERO(CartridgeInfo* info);
void InitMapper218(CartridgeInfo* info);
void InitBoardSuper24in1SC03(CartridgeInfo* info);
void InitBoardSL1632(CartridgeInfo* info);  // also iNES 219

// Old-style boards with IRQ counters (run at every power-on).
void InitMapper6();
// The write handler looks only at the low four address bits, so $6003 and $E003 reach the same CHR
// register.
void InitMapper16();
// Each write goes to WriteCopierRegister first, and the bank registers see only the addresses it
// refuses. The low address bits then pick the slot: $4506 sets the 8 KB bank at $C000, and $4513
// the 1 KB CHR bank at 0xC00.
void InitMapper17();
// Two register addresses share each bank byte, the odd one holding the high nibble, and the bank
// is switched after either write, so a half-updated number is briefly in effect. $B002 and $B003
// both give index 1 | 2 = 3, the CHR bank at 0xC00. The IRQ counter changes only when $F000 copies
// the latch into it.
void InitMapper18();
// The cycle hook tests the counter before adding, so the call that passes 4095 does not raise the
// IRQ itself. Firing clears the enable but not the counter; a write to $8000-$9FFF has to zero it
// before the next full delay, or enabling again fires on the next call.
void InitMapper40();
void InitMapper42();
void InitMapper43();
void InitMapper50();
void InitMapper64();
void InitMapper65();
void InitMapper67();
void InitMapper73();
void InitMapper83();
void InitMapper91();
// Handles registers 0-8 itself and passes the rest to Mapper16Write, so CHR register writes never
// switch CHR here. The half bit is added to both PRG banks: with R0 = 1 and bank 3, $8000 gets 3 |
// 16 = 19 and $C000 gets 16 | 15 = 31.
void InitMapper153();
// Empties the barcode sequence, so a number built before a power-on has to be built again. Its
// cycle hook drives the IRQ counter and the reader with the same cycles. The restore hook clamps
// the reader because the restored position indexes the bit array. With no CartridgeInfo argument,
// it reaches the game through CurrentGame and checks that for null.
void InitMapper157();
void InitMapper158();
// No table row reaches it: a line IRQ on every rendered line.
void InitLineIrqStub();

// Namco 163-type board (new-style).
void InitMapper19(CartridgeInfo* info);
void InitMapper210(CartridgeInfo* info);

// TEK90 family.
void InitBoardTEK90(CartridgeInfo* info);
void InitMapper209(CartridgeInfo* info);
void InitMapper211(CartridgeInfo* info);
