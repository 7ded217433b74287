// The addressing modes: the exact bus accesses each mode makes before the data access,
// the stack, branches and extra cycles. Templated over an access policy (cpu/access.h) so
// both interpreters share one source; the opcode switch is cpu/instructions.h.
#pragma once

#include <cstdint>

#include "cpu/access.h"
#include "cpu/cpu.h"
#include "cpu/operations.h"

namespace cpu_ops {

// Skips whole laps of a wait loop that the instruction at `branch` has just closed by jumping
// back to `head` (plain interpreter only; cpu/run_frame.h).
inline void SkipIdleLaps(uint16_t head, uint16_t branch);

template <class M>
struct Addressing {
  uint16_t pc;  // working PC: the next byte to consume

  // Cycles an instruction adds while it runs: charged at once, reported to the cycle hooks
  // with the next opcode fetch. The plain run settles the budget from CpuTimestamp when it
  // returns (cpu/run_frame.h), so only the hooked one keeps it current here.
  CPU_INLINE static void AddCycles(int32_t cycles) {
    if constexpr (M::kHooked) Cpu.cycleBudget -= cycles * kCpuCycleUnits;
    CpuTimestamp += uint32_t(cycles);
    Cpu.pendingCycles += cycles;
  }

  // ---- Operand bytes (always through the handlers) ----
  CPU_INLINE uint8_t Operand() {
    uint8_t value = M::Read(pc);
    pc = uint16_t(pc + 1);
    M::TrackPc(pc);
    return value;
  }
  // Immediate and zero-page NOPs and BRK step over their operand without reading it.
  CPU_INLINE void SkipOperand() {
    pc = uint16_t(pc + 1);
    M::TrackPc(pc);
  }
  CPU_INLINE uint16_t OperandWord() {
    if constexpr (!M::kHooked) {  // no hook watches the PC between the two bytes
      uint16_t word = M::ReadPair(pc);
      pc = uint16_t(pc + 2);
      return word;
    }
    uint16_t low = Operand();
    return uint16_t(low | (Operand() << 8));
  }
  CPU_INLINE void Jump(uint16_t target) {
    pc = target;
    M::TrackPc(pc);
  }
  // JMP absolute; `JMP *` may be a wait loop.
  CPU_INLINE void JumpAbsolute() {
    uint16_t target = OperandWord();
    if constexpr (!M::kHooked)
      if (target == uint16_t(pc - 3)) [[unlikely]]
        SkipIdleLaps(target, target);
    Jump(target);
  }

  // ---- Stack: RAM at 0x100 + S, 8-bit wrap, no dummy reads ----
  CPU_INLINE static void Push(uint8_t value) {
    M::WritePage01(0x100u | Cpu.S, value);
    Cpu.S = uint8_t(Cpu.S - 1);
  }
  CPU_INLINE static uint8_t Pull() {
    Cpu.S = uint8_t(Cpu.S + 1);
    return M::ReadPage01(0x100u | Cpu.S);
  }

  // ---- Effective addresses (every one wrapped to 16 bits) ----
  CPU_INLINE uint32_t ZeroPage() { return Operand(); }
  CPU_INLINE uint32_t ZeroPageX() { return uint8_t(Operand() + Cpu.X); }
  CPU_INLINE uint32_t ZeroPageY() { return uint8_t(Operand() + Cpu.Y); }
  CPU_INLINE uint32_t Absolute() { return OperandWord(); }
  // The two pointer bytes of (zp,X) and (zp),Y, wrapping inside zero page.
  CPU_INLINE static uint16_t ZeroPagePointer(uint8_t z) {
    uint16_t low = M::ReadPage01(z);
    return uint16_t(low | (M::ReadPage01(uint8_t(z + 1)) << 8));
  }
  CPU_INLINE uint32_t IndirectX() { return ZeroPagePointer(uint8_t(Operand() + Cpu.X)); }

  // Indexed read: on a page cross one extra cycle and a dummy read at ea XOR 0x100. (The
  // real chip reads the uncorrected address; every copy of the emulator must read the same
  // one, so this stays.)
  CPU_INLINE static uint32_t IndexForRead(uint16_t base, uint8_t index) {
    uint16_t ea = uint16_t(base + index);
    if ((ea ^ base) & 0xFF00) {
      M::Read(ea ^ 0x100u);
      AddCycles(1);
    }
    return ea;
  }
  // Indexed store and read-modify-write: always a dummy read at the uncorrected address
  // (base page, indexed low byte), never an extra cycle.
  CPU_INLINE static uint32_t IndexForWrite(uint16_t base, uint8_t index) {
    uint16_t ea = uint16_t(base + index);
    M::Read((base & 0xFF00u) | (ea & 0xFFu));
    return ea;
  }
  CPU_INLINE uint32_t AbsoluteXRead() { return IndexForRead(OperandWord(), Cpu.X); }
  CPU_INLINE uint32_t AbsoluteYRead() { return IndexForRead(OperandWord(), Cpu.Y); }
  CPU_INLINE uint32_t IndirectYRead() { return IndexForRead(ZeroPagePointer(Operand()), Cpu.Y); }
  CPU_INLINE uint32_t AbsoluteXWrite() { return IndexForWrite(OperandWord(), Cpu.X); }
  CPU_INLINE uint32_t AbsoluteYWrite() { return IndexForWrite(OperandWord(), Cpu.Y); }
  CPU_INLINE uint32_t IndirectYWrite() { return IndexForWrite(ZeroPagePointer(Operand()), Cpu.Y); }

  // ---- Operand values of the read instructions ----
  CPU_INLINE uint8_t Imm() { return Operand(); }
  CPU_INLINE uint8_t Zp() { return M::ReadPage01(ZeroPage()); }
  CPU_INLINE uint8_t ZpX() { return M::ReadPage01(ZeroPageX()); }
  CPU_INLINE uint8_t ZpY() { return M::ReadPage01(ZeroPageY()); }
  CPU_INLINE uint8_t Abs() { return M::Read(Absolute()); }
  CPU_INLINE uint8_t AbsX() { return M::Read(AbsoluteXRead()); }
  CPU_INLINE uint8_t AbsY() { return M::Read(AbsoluteYRead()); }
  CPU_INLINE uint8_t IzX() { return M::Read(IndirectX()); }
  CPU_INLINE uint8_t IzY() { return M::Read(IndirectYRead()); }

  // ==== Read-modify-write: the one place of the double write ====
  // Outside zero page the processor writes the unchanged byte back before the result;
  // boards whose registers count writes (MMC1) depend on it. Zero page is plain RAM: one
  // read, one write.
  template <uint8_t (*Op)(uint8_t)>
  CPU_INLINE static void Modify(uint32_t ea) {
    uint8_t old = M::Read(ea);
    if constexpr (!M::kHooked) {
      // Work RAM and its mirrors: no handler sees the write-back, only the final byte stays.
      if (uint8_t* page = DirectWritePages[ea >> 11]) {
        page[ea] = Op(old);
        return;
      }
    }
    M::Write(ea, old);
    M::Write(ea, Op(old));
  }
  template <uint8_t (*Op)(uint8_t)>
  CPU_INLINE static void ModifyZp(uint32_t ea) {
    uint8_t old = M::ReadPage01(ea);
    M::WritePage01(ea, Op(old));
  }

  // SHA, SHX, SHY, TAS: the value is ANDed with the base's high byte plus one and stored at
  // the normal effective address (the chip's corrupted high byte is not modelled).
  CPU_INLINE static void StoreAndHigh(uint16_t base, uint8_t index, uint8_t value) {
    uint32_t ea = IndexForWrite(base, index);
    M::Write(ea, uint8_t(value & ((base >> 8) + 1)));
  }

  // Branches: the offset only; taken +1 cycle, +1 more onto another page. No dummy reads.
  CPU_INLINE void Branch(bool taken) {
    uint8_t offset = Operand();
    if (!taken) return;
    const uint16_t next = pc;
    uint16_t target = uint16_t(pc + int8_t(offset));
    AddCycles(((target ^ pc) & 0xFF00) ? 2 : 1);
    Jump(target);
    // Back onto a two- or three-byte instruction just before: may be a wait loop.
    if constexpr (!M::kHooked)
      if (uint8_t(offset + 5) < 2) [[unlikely]]
        SkipIdleLaps(target, uint16_t(next - 2));
  }
};

}  // namespace cpu_ops
