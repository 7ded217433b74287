// One-instruction 6502 disassembler for the debugger window: the instruction's bytes, its
// mnemonic and operand, and where it reads or writes with the byte found there.
#pragma once

#include <cstdint>

struct CpuState;

// A disassembly line is at most about 40 characters; callers pass a buffer of this size.
constexpr uint32_t kDisassemblyTextSize = 64;

// Writes one line for the instruction at address into text (kDisassemblyTextSize bytes,
// always terminated) and returns the address of the next instruction, wrapped to 16 bits.
// X and Y for indexed effective addresses come from state. Every byte is read through the
// read handlers with PeekMode set, so registers with side effects are left alone; the
// caller's PeekMode is restored afterwards.
uint16_t DisassembleInstruction(const CpuState* state, uint32_t address, char* text);
