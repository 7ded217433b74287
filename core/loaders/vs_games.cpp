// The VS UniSystem games this system knows, by the first eight bytes of their MD5: each
// arcade board's own mapper and mirroring, its picture-unit variant, and its controls.
#include "core/loaders/vs_system.h"

// Mirroring 2 is four-screen: the mapper-99 arcade boards carry their own nametable RAM.
const VsGameEntry VsGameTable[] = {
    {"Baseball", 0, 0x691d4200ea42be45ull, 99, 2, 1, 0, 0, 0},
    {"Battle City", 0, 0x8540949d74c4d0ebull, 99, 2, 1, 0, 0, 0},
    {"Battle City(Bootleg)", 0, 0x8093cbe7137ac031ull, 99, 2, 1, 0, 0, 0},
    {"Clu Clu Land", 0, 0x1b8123218f62b1eeull, 99, 2, 4, 2, 0, 0},
    {"Dr Mario", 0, 0xe1af09c477dc0081ull, 1, 0, 3, 2, 0, 0},
    {"Duck Hunt", 0, 0x47735d1e5f1205bbull, 99, 2, 5, 1, 0, 0},
    {"Excitebike", 0, 0x3dcd1401bcafde77ull, 99, 2, 3, 0, 0, 0},
    {"Excitebike (J)", 0, 0x7ea51c9d007375f0ull, 99, 2, 4, 0, 0, 0},
    {"Freedom Force", 0, 0xed96436bd1b5e688ull, 4, 0, 1, 1, 0, 0},
    {"Stroke and Match Golf", 0, 0x612325606e82bc66ull, 99, 2, 2, 0x12, 1, 0},
    {"Goonies", 0, 0x3b0085c4ff29098eull, 151, 1, 3, 0, 0, 0},
    {"Gradius", 0, 0x50687ae63bdad976ull, 151, 1, 1, 2, 0, 0},
    {"Gumshoe", 0, 0xb8500780bf69ce29ull, 99, 2, 8, 1, 0, 0},
    {"Hogan's Alley", 0, 0xd78b7f0bb621fb45ull, 99, 2, 1, 1, 0, 0},
    {"Ice Climber", 0, 0xd21e999513435e2aull, 99, 2, 4, 2, 0, 0},
    {"Ladies Golf", 0, 0x781b24be57ef6785ull, 99, 2, 2, 0x12, 1, 0},
    {"Mach Rider", 0, 0x015672618af06441ull, 99, 2, 2, 0, 0, 0},
    {"Mach Rider (J)", 0, 0xa625afb399811a8aull, 99, 2, 1, 0, 0, 0},
    {"Mighty Bomb Jack", 0, 0xe6a89f4873fac37bull, 0, 2, 7, 0, 0, 0},
    {"Ninja Jajamaru Kun", 0, 0xb26a2c31474099c0ull, 99, 2, 6, 2, 0, 0},
    {"Pinball", 0, 0xc5f49d3de7f2e9b8ull, 99, 2, 1, 0x10, 1, 0},
    {"Pinball (J)", 0, 0x66ab1a3828cc901cull, 99, 2, 5, 0x10, 1, 0},
    {"Platoon", 0, 0x160f237351c19f1full, 68, 1, 1, 0, 0, 0},
    {"RBI Baseball", 0, 0x6a02d345812938afull, 4, 1, 1, 2, 0, 0},
    {"Soccer", 0, 0xd4e7a9058780eda3ull, 99, 2, 3, 2, 0, 0},
    {"Star Luster", 0, 0x8360e134b316d94cull, 99, 2, 5, 0, 0, 0},
    {"Stroke and Match Golf (J)", 0, 0x869bb83e02509747ull, 99, 2, 5, 0x12, 1, 0},
    {"Super Sky Kid", 0, 0x78d04c1dd4ec0101ull, 4, 1, 5, 0x12, 0x20, 0},
    {"Super Xevious", 0, 0x2d396247cf58f9faull, 206, 0, 1, 0, 0, 0},
    {"Tetris", 0, 0x531a5e8eea4ce157ull, 99, 2, 5, 0x10, 0x20, 0},
    {"Top Gun", 0, 0xf1dea36e6a7b531dull, 2, 0, 9, 0, 0, 0},
    {"VS Castlevania", 0, 0x92fd6909c81305b9ull, 2, 1, 2, 0, 0, 0},
    {"VS Slalom", 0, 0x4889b5a50a623215ull, 0, 1, 2, 0, 0, 0},
    {"VS Super Mario Bros", 0, 0x39d8cfa788e20b6cull, 99, 2, 4, 0, 0, 0},
    {"VS TKO Boxing", 0, 0x6e1ee06171d8ce3aull, 4, 1, 3, 0x10, 0, 0},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
};

static_assert(sizeof VsGameTable / sizeof VsGameTable[0] == 36, "35 games and the end row");
