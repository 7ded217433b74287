// What the instructions do to the registers, apart from how they reach memory: the ALU,
// the shifts and the unofficial combinations. Shared by both interpreters.
#pragma once

#include <cstdint>

#include "cpu/cpu.h"

namespace cpu_ops {

inline void SetNz(uint8_t value) { Cpu.P = uint8_t((Cpu.P & ~(FlagN | FlagZ)) | NzFlagTable[value]); }
inline void SetFlag(uint8_t flag, bool on) { Cpu.P = uint8_t(on ? (Cpu.P | flag) : (Cpu.P & ~flag)); }

// ---- Loads, logic and arithmetic on a read operand ----

inline void Lda(uint8_t v) { SetNz(Cpu.A = v); }
inline void Ldx(uint8_t v) { SetNz(Cpu.X = v); }
inline void Ldy(uint8_t v) { SetNz(Cpu.Y = v); }
inline void Lax(uint8_t v) { SetNz(Cpu.A = Cpu.X = v); }
inline void Ora(uint8_t v) { SetNz(Cpu.A |= v); }
inline void And(uint8_t v) { SetNz(Cpu.A &= v); }
inline void Eor(uint8_t v) { SetNz(Cpu.A ^= v); }

// The console's processor has no decimal mode: D never changes the sum.
inline void Adc(uint8_t v) {
  uint32_t sum = uint32_t(Cpu.A) + v + (Cpu.P & FlagC);
  uint8_t result = uint8_t(sum);
  SetFlag(FlagV, ((Cpu.A ^ result) & (v ^ result) & 0x80) != 0);
  SetFlag(FlagC, sum > 0xFF);
  SetNz(Cpu.A = result);
}
inline void Sbc(uint8_t v) { Adc(uint8_t(v ^ 0xFF)); }

inline void Compare(uint8_t reg, uint8_t v) {
  SetFlag(FlagC, reg >= v);
  SetNz(uint8_t(reg - v));
}
inline void Cmp(uint8_t v) { Compare(Cpu.A, v); }
inline void Cpx(uint8_t v) { Compare(Cpu.X, v); }
inline void Cpy(uint8_t v) { Compare(Cpu.Y, v); }

inline void Bit(uint8_t v) {
  Cpu.P = uint8_t((Cpu.P & ~(FlagN | FlagV | FlagZ)) | (v & (FlagN | FlagV)) | ((Cpu.A & v) ? 0 : FlagZ));
}

// ---- Read-modify-write operations: old byte in, new byte out ----

inline uint8_t Asl(uint8_t v) {
  SetFlag(FlagC, v & 0x80);
  v = uint8_t(v << 1);
  SetNz(v);
  return v;
}
inline uint8_t Lsr(uint8_t v) {
  SetFlag(FlagC, v & 0x01);
  v = uint8_t(v >> 1);
  SetNz(v);
  return v;
}
inline uint8_t Rol(uint8_t v) {
  uint8_t carry = Cpu.P & FlagC;
  SetFlag(FlagC, v & 0x80);
  v = uint8_t((v << 1) | carry);
  SetNz(v);
  return v;
}
inline uint8_t Ror(uint8_t v) {
  uint8_t carry = uint8_t((Cpu.P & FlagC) << 7);
  SetFlag(FlagC, v & 0x01);
  v = uint8_t((v >> 1) | carry);
  SetNz(v);
  return v;
}
inline uint8_t Inc(uint8_t v) {
  SetNz(++v);
  return v;
}
inline uint8_t Dec(uint8_t v) {
  SetNz(--v);
  return v;
}
inline uint8_t Slo(uint8_t v) {
  v = Asl(v);
  Ora(v);
  return v;
}
inline uint8_t Rla(uint8_t v) {
  v = Rol(v);
  And(v);
  return v;
}
inline uint8_t Sre(uint8_t v) {
  v = Lsr(v);
  Eor(v);
  return v;
}
inline uint8_t Rra(uint8_t v) {
  v = Ror(v);
  Adc(v);
  return v;
}
inline uint8_t Dcp(uint8_t v) {
  v = uint8_t(v - 1);
  Cmp(v);
  return v;
}
inline uint8_t Isc(uint8_t v) {
  v = uint8_t(v + 1);
  Sbc(v);
  return v;
}

// ---- Unofficial immediate operations ----

// The unstable "magic" constant of LXA and XAA is fixed at 0xEE so every copy of the
// emulator (movies, netplay) computes the same result.
inline void Lxa(uint8_t v) { SetNz(Cpu.A = Cpu.X = uint8_t((Cpu.A | 0xEE) & v)); }
inline void Xaa(uint8_t v) { SetNz(Cpu.A = uint8_t((Cpu.A | 0xEE) & Cpu.X & v)); }
inline void Anc(uint8_t v) {
  And(v);
  SetFlag(FlagC, Cpu.A & 0x80);
}
inline void Alr(uint8_t v) { Cpu.A = Lsr(uint8_t(Cpu.A & v)); }
inline void Arr(uint8_t v) {
  uint8_t r = uint8_t(((Cpu.A & v) >> 1) | ((Cpu.P & FlagC) << 7));
  Cpu.A = r;
  SetNz(r);
  SetFlag(FlagC, r & 0x40);
  SetFlag(FlagV, ((r >> 6) ^ (r >> 5)) & 1);
}
// LAS goes through the read-modify-write pattern: the byte read is written back unchanged.
inline uint8_t Las(uint8_t v) {
  SetNz(Cpu.A = Cpu.X = Cpu.S = uint8_t(v & Cpu.S));
  return v;
}
inline void Axs(uint8_t v) {
  uint8_t t = Cpu.A & Cpu.X;
  SetFlag(FlagC, t >= v);
  SetNz(Cpu.X = uint8_t(t - v));
}

}  // namespace cpu_ops
