// Initialisers of the cartridge boards that the board tables reach.
#pragma once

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
