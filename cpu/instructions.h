// The 256 opcode bodies, written once for both interpreters: each line names an operation
// (cpu/operations.h) and an addressing mode (cpu/addressing.h). The full NMOS set: official
// opcodes, the stable unofficial ones, the unofficial NOPs and the JAM opcodes.
#pragma once

#include <array>
#include <cstdint>

#include "cpu/addressing.h"

namespace cpu_ops {

// Base cycle count of each opcode (page-cross, branch and JAM cycles come on top), and the
// same in budget units, which the fetch charges with one load.
extern const std::array<uint8_t, 256> CycleTable;
extern const std::array<int32_t, 256> CycleUnitTable;

// Runs the body of `opcode`, whose operand bytes start at `pc`; returns the next
// instruction's address.
template <class M>
CPU_INLINE uint16_t ExecuteInstruction(uint8_t opcode, uint16_t pc) {
  Addressing<M> a{pc};
  // One opcode per line reads as a table.
  // clang-format off
#define RMW(op, ea) a.template Modify<op>(ea)
#define RMW_ZP(op, ea) a.template ModifyZp<op>(ea)
  switch (opcode) {
    // ---- Loads ----
    case 0xA9: Lda(a.Imm()); break;
    case 0xA5: Lda(a.Zp()); break;
    case 0xB5: Lda(a.ZpX()); break;
    case 0xAD: Lda(a.Abs()); break;
    case 0xBD: Lda(a.AbsX()); break;
    case 0xB9: Lda(a.AbsY()); break;
    case 0xA1: Lda(a.IzX()); break;
    case 0xB1: Lda(a.IzY()); break;
    case 0xA2: Ldx(a.Imm()); break;
    case 0xA6: Ldx(a.Zp()); break;
    case 0xB6: Ldx(a.ZpY()); break;
    case 0xAE: Ldx(a.Abs()); break;
    case 0xBE: Ldx(a.AbsY()); break;
    case 0xA0: Ldy(a.Imm()); break;
    case 0xA4: Ldy(a.Zp()); break;
    case 0xB4: Ldy(a.ZpX()); break;
    case 0xAC: Ldy(a.Abs()); break;
    case 0xBC: Ldy(a.AbsX()); break;
    case 0xA7: Lax(a.Zp()); break;
    case 0xB7: Lax(a.ZpY()); break;
    case 0xAF: Lax(a.Abs()); break;
    case 0xBF: Lax(a.AbsY()); break;
    case 0xA3: Lax(a.IzX()); break;
    case 0xB3: Lax(a.IzY()); break;

    // ---- Stores ----
    case 0x85: M::WritePage01(a.ZeroPage(), Cpu.A); break;
    case 0x95: M::WritePage01(a.ZeroPageX(), Cpu.A); break;
    case 0x8D: M::Write(a.Absolute(), Cpu.A); break;
    case 0x9D: M::Write(a.AbsoluteXWrite(), Cpu.A); break;
    case 0x99: M::Write(a.AbsoluteYWrite(), Cpu.A); break;
    case 0x81: M::Write(a.IndirectX(), Cpu.A); break;
    case 0x91: M::Write(a.IndirectYWrite(), Cpu.A); break;
    case 0x86: M::WritePage01(a.ZeroPage(), Cpu.X); break;
    case 0x96: M::WritePage01(a.ZeroPageY(), Cpu.X); break;
    case 0x8E: M::Write(a.Absolute(), Cpu.X); break;
    case 0x84: M::WritePage01(a.ZeroPage(), Cpu.Y); break;
    case 0x94: M::WritePage01(a.ZeroPageX(), Cpu.Y); break;
    case 0x8C: M::Write(a.Absolute(), Cpu.Y); break;
    case 0x87: M::WritePage01(a.ZeroPage(), uint8_t(Cpu.A & Cpu.X)); break;
    case 0x97: M::WritePage01(a.ZeroPageY(), uint8_t(Cpu.A & Cpu.X)); break;
    case 0x8F: M::Write(a.Absolute(), uint8_t(Cpu.A & Cpu.X)); break;
    case 0x83: M::Write(a.IndirectX(), uint8_t(Cpu.A & Cpu.X)); break;
    case 0x9F: a.StoreAndHigh(a.OperandWord(), Cpu.Y, uint8_t(Cpu.A & Cpu.X)); break;  // SHA
    case 0x93: a.StoreAndHigh(a.ZeroPagePointer(a.Operand()), Cpu.Y, uint8_t(Cpu.A & Cpu.X)); break;
    case 0x9C: a.StoreAndHigh(a.OperandWord(), Cpu.X, Cpu.Y); break;  // SHY
    case 0x9E: a.StoreAndHigh(a.OperandWord(), Cpu.Y, Cpu.X); break;  // SHX
    case 0x9B: {  // TAS
      uint16_t base = a.OperandWord();
      Cpu.S = Cpu.A & Cpu.X;
      a.StoreAndHigh(base, Cpu.Y, Cpu.S);
      break;
    }

    // ---- Logic and arithmetic ----
    case 0x09: Ora(a.Imm()); break;
    case 0x05: Ora(a.Zp()); break;
    case 0x15: Ora(a.ZpX()); break;
    case 0x0D: Ora(a.Abs()); break;
    case 0x1D: Ora(a.AbsX()); break;
    case 0x19: Ora(a.AbsY()); break;
    case 0x01: Ora(a.IzX()); break;
    case 0x11: Ora(a.IzY()); break;
    case 0x29: And(a.Imm()); break;
    case 0x25: And(a.Zp()); break;
    case 0x35: And(a.ZpX()); break;
    case 0x2D: And(a.Abs()); break;
    case 0x3D: And(a.AbsX()); break;
    case 0x39: And(a.AbsY()); break;
    case 0x21: And(a.IzX()); break;
    case 0x31: And(a.IzY()); break;
    case 0x49: Eor(a.Imm()); break;
    case 0x45: Eor(a.Zp()); break;
    case 0x55: Eor(a.ZpX()); break;
    case 0x4D: Eor(a.Abs()); break;
    case 0x5D: Eor(a.AbsX()); break;
    case 0x59: Eor(a.AbsY()); break;
    case 0x41: Eor(a.IzX()); break;
    case 0x51: Eor(a.IzY()); break;
    case 0x69: Adc(a.Imm()); break;
    case 0x65: Adc(a.Zp()); break;
    case 0x75: Adc(a.ZpX()); break;
    case 0x6D: Adc(a.Abs()); break;
    case 0x7D: Adc(a.AbsX()); break;
    case 0x79: Adc(a.AbsY()); break;
    case 0x61: Adc(a.IzX()); break;
    case 0x71: Adc(a.IzY()); break;
    case 0xE9: Sbc(a.Imm()); break;
    case 0xEB: Sbc(a.Imm()); break;
    case 0xE5: Sbc(a.Zp()); break;
    case 0xF5: Sbc(a.ZpX()); break;
    case 0xED: Sbc(a.Abs()); break;
    case 0xFD: Sbc(a.AbsX()); break;
    case 0xF9: Sbc(a.AbsY()); break;
    case 0xE1: Sbc(a.IzX()); break;
    case 0xF1: Sbc(a.IzY()); break;
    case 0xC9: Cmp(a.Imm()); break;
    case 0xC5: Cmp(a.Zp()); break;
    case 0xD5: Cmp(a.ZpX()); break;
    case 0xCD: Cmp(a.Abs()); break;
    case 0xDD: Cmp(a.AbsX()); break;
    case 0xD9: Cmp(a.AbsY()); break;
    case 0xC1: Cmp(a.IzX()); break;
    case 0xD1: Cmp(a.IzY()); break;
    case 0xE0: Cpx(a.Imm()); break;
    case 0xE4: Cpx(a.Zp()); break;
    case 0xEC: Cpx(a.Abs()); break;
    case 0xC0: Cpy(a.Imm()); break;
    case 0xC4: Cpy(a.Zp()); break;
    case 0xCC: Cpy(a.Abs()); break;
    case 0x24: Bit(a.Zp()); break;
    case 0x2C: Bit(a.Abs()); break;
    case 0x0B: Anc(a.Imm()); break;
    case 0x2B: Anc(a.Imm()); break;
    case 0x4B: Alr(a.Imm()); break;
    case 0x6B: Arr(a.Imm()); break;
    case 0xCB: Axs(a.Imm()); break;
    case 0xAB: Lxa(a.Imm()); break;
    case 0x8B: Xaa(a.Imm()); break;
    case 0xBB: RMW(Las, a.AbsoluteYWrite()); break;  // read, write back, write again

    // ---- Shifts, increments and the unofficial combinations (read-modify-write) ----
    case 0x0A: Cpu.A = Asl(Cpu.A); break;
    case 0x06: RMW_ZP(Asl, a.ZeroPage()); break;
    case 0x16: RMW_ZP(Asl, a.ZeroPageX()); break;
    case 0x0E: RMW(Asl, a.Absolute()); break;
    case 0x1E: RMW(Asl, a.AbsoluteXWrite()); break;
    case 0x4A: Cpu.A = Lsr(Cpu.A); break;
    case 0x46: RMW_ZP(Lsr, a.ZeroPage()); break;
    case 0x56: RMW_ZP(Lsr, a.ZeroPageX()); break;
    case 0x4E: RMW(Lsr, a.Absolute()); break;
    case 0x5E: RMW(Lsr, a.AbsoluteXWrite()); break;
    case 0x2A: Cpu.A = Rol(Cpu.A); break;
    case 0x26: RMW_ZP(Rol, a.ZeroPage()); break;
    case 0x36: RMW_ZP(Rol, a.ZeroPageX()); break;
    case 0x2E: RMW(Rol, a.Absolute()); break;
    case 0x3E: RMW(Rol, a.AbsoluteXWrite()); break;
    case 0x6A: Cpu.A = Ror(Cpu.A); break;
    case 0x66: RMW_ZP(Ror, a.ZeroPage()); break;
    case 0x76: RMW_ZP(Ror, a.ZeroPageX()); break;
    case 0x6E: RMW(Ror, a.Absolute()); break;
    case 0x7E: RMW(Ror, a.AbsoluteXWrite()); break;
    case 0xE6: RMW_ZP(Inc, a.ZeroPage()); break;
    case 0xF6: RMW_ZP(Inc, a.ZeroPageX()); break;
    case 0xEE: RMW(Inc, a.Absolute()); break;
    case 0xFE: RMW(Inc, a.AbsoluteXWrite()); break;
    case 0xC6: RMW_ZP(Dec, a.ZeroPage()); break;
    case 0xD6: RMW_ZP(Dec, a.ZeroPageX()); break;
    case 0xCE: RMW(Dec, a.Absolute()); break;
    case 0xDE: RMW(Dec, a.AbsoluteXWrite()); break;
#define RMW_UNOFFICIAL(op, base)                           \
  case base + 0x03: RMW(op, a.IndirectX()); break;         \
  case base + 0x07: RMW_ZP(op, a.ZeroPage()); break;       \
  case base + 0x0F: RMW(op, a.Absolute()); break;          \
  case base + 0x13: RMW(op, a.IndirectYWrite()); break;    \
  case base + 0x17: RMW_ZP(op, a.ZeroPageX()); break;      \
  case base + 0x1B: RMW(op, a.AbsoluteYWrite()); break;    \
  case base + 0x1F: RMW(op, a.AbsoluteXWrite()); break;
    RMW_UNOFFICIAL(Slo, 0x00)
    RMW_UNOFFICIAL(Rla, 0x20)
    RMW_UNOFFICIAL(Sre, 0x40)
    RMW_UNOFFICIAL(Rra, 0x60)
    RMW_UNOFFICIAL(Dcp, 0xC0)
    RMW_UNOFFICIAL(Isc, 0xE0)
#undef RMW_UNOFFICIAL

    // ---- Registers and flags ----
    case 0xAA: Ldx(Cpu.A); break;  // TAX
    case 0xA8: Ldy(Cpu.A); break;  // TAY
    case 0x8A: Lda(Cpu.X); break;  // TXA
    case 0x98: Lda(Cpu.Y); break;  // TYA
    case 0xBA: Ldx(Cpu.S); break;  // TSX
    case 0x9A: Cpu.S = Cpu.X; break;  // TXS: no flags
    case 0xE8: Ldx(uint8_t(Cpu.X + 1)); break;
    case 0xC8: Ldy(uint8_t(Cpu.Y + 1)); break;
    case 0xCA: Ldx(uint8_t(Cpu.X - 1)); break;
    case 0x88: Ldy(uint8_t(Cpu.Y - 1)); break;
    case 0x18: Cpu.P &= ~FlagC; break;
    case 0x38: Cpu.P |= FlagC; break;
    case 0x58:  // takes effect for IRQs one instruction later
      Cpu.P &= ~FlagI;
      RequestCpuPoll();
      break;
    case 0x78: Cpu.P |= FlagI; break;
    case 0xB8: Cpu.P &= ~FlagV; break;
    case 0xD8: Cpu.P &= ~FlagD; break;  // D is only a bit: no decimal mode
    case 0xF8: Cpu.P |= FlagD; break;

    // ---- Stack ----
    case 0x48: a.Push(Cpu.A); break;
    case 0x08: a.Push(Cpu.P | FlagB | FlagU); break;
    case 0x68: Lda(a.Pull()); break;
    case 0x28:  // exact byte; prevP keeps the old I for one more instruction
      Cpu.P = a.Pull();
      RequestCpuPoll();
      break;

    // ---- Jumps, calls, returns, BRK ----
    case 0x4C: a.JumpAbsolute(); break;
    case 0x6C: {  // the pointer's high byte does not carry
      uint16_t pointer = a.OperandWord();
      uint16_t low = M::Read(pointer);
      uint16_t high = M::Read((pointer & 0xFF00u) | ((pointer + 1) & 0xFFu));
      a.Jump(uint16_t(low | (high << 8)));
      break;
    }
    case 0x20: {  // pushes the address of its own last byte, then reads it
      uint16_t low = a.Operand();
      a.Push(uint8_t(a.pc >> 8));
      a.Push(uint8_t(a.pc));
      uint16_t high = a.Operand();
      a.Jump(uint16_t(low | (high << 8)));
      break;
    }
    case 0x60: {
      uint16_t low = a.Pull();
      uint16_t high = a.Pull();
      a.Jump(uint16_t((low | (high << 8)) + 1));
      break;
    }
    case 0x40: {  // the pulled I applies to IRQs at once
      Cpu.P = Cpu.prevP = a.Pull();
      RequestCpuPoll();
      uint16_t low = a.Pull();
      uint16_t high = a.Pull();
      a.Jump(uint16_t(low | (high << 8)));
      break;
    }
    case 0x00: {  // does not look at pending requests; no IRQ before the handler's first instruction
      a.SkipOperand();
      a.Push(uint8_t(a.pc >> 8));
      a.Push(uint8_t(a.pc));
      a.Push(Cpu.P | FlagB | FlagU);
      Cpu.P |= FlagI;
      Cpu.prevP |= FlagI;
      uint16_t low = M::Read(0xFFFE);
      uint16_t high = M::Read(0xFFFF);
      a.Jump(uint16_t(low | (high << 8)));
      break;
    }

    // ---- Branches ----
    case 0x10: a.Branch(!(Cpu.P & FlagN)); break;
    case 0x30: a.Branch(Cpu.P & FlagN); break;
    case 0x50: a.Branch(!(Cpu.P & FlagV)); break;
    case 0x70: a.Branch(Cpu.P & FlagV); break;
    case 0x90: a.Branch(!(Cpu.P & FlagC)); break;
    case 0xB0: a.Branch(Cpu.P & FlagC); break;
    case 0xD0: a.Branch(!(Cpu.P & FlagZ)); break;
    case 0xF0: a.Branch(Cpu.P & FlagZ); break;

    // ---- NOPs ----
    case 0xEA: case 0x1A: case 0x3A: case 0x5A: case 0x7A: case 0xDA: case 0xFA: break;
    // Immediate and zero-page forms do not read their operand (so they cannot trigger a
    // register's read side effect).
    case 0x80: case 0x82: case 0x89: case 0xC2: case 0xE2:
    case 0x04: case 0x44: case 0x64:
    case 0x14: case 0x34: case 0x54: case 0x74: case 0xD4: case 0xF4: a.SkipOperand(); break;
    case 0x0C: a.Abs(); break;
    case 0x1C: case 0x3C: case 0x5C: case 0x7C: case 0xDC: case 0xFC: a.AbsX(); break;

    // ---- JAM: re-executed until reset ----
    case 0x02: case 0x12: case 0x22: case 0x32: case 0x42: case 0x52:
    case 0x62: case 0x72: case 0x92: case 0xB2: case 0xD2: case 0xF2:
      a.AddCycles(255);
      a.Jump(uint16_t(a.pc - 1));
      Cpu.jammed = 1;
      break;
  }
    // clang-format on
#undef RMW
#undef RMW_ZP
  return a.pc;
}

}  // namespace cpu_ops
