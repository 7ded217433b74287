// The two ways the processor reaches memory, as access policies for the one set of opcode
// bodies (cpu/instructions.h):
// - PlainAccess: operands and data through the handler tables, zero page and the stack
//   straight in RAM (games hammer both, and no handler may live there);
// - HookedAccess: every access through the debugger's read/write hooks when set, else the
//   handler tables, zero page and stack included, with the working PC kept in Cpu.PC so
//   the hooks always see it.
// Every read stores its byte in Cpu.dataBus (open bus); writes leave it alone. Callers pass
// addresses already wrapped to 16 bits.
#pragma once

#include <cstdint>

#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

// The opcode bodies and addressing helpers are small and called from one dispatch; forcing
// them inline keeps the working PC in a register instead of a stack slot.
#define CPU_INLINE inline __attribute__((always_inline))

struct PlainAccess {
  static constexpr bool kHooked = false;

  // A page whose every handler is the plain page read (nearly all program ROM) or the work
  // RAM read is read straight from DirectReadPages, exactly as its handlers would, sparing an
  // indirect call per access. The handler table stays the one authority: any other page goes
  // through it.
  CPU_INLINE static uint8_t Read(uint32_t address) {
    const uintptr_t a = address;  // one zero extension serves the page index and the byte
    const uint8_t* page = DirectReadPages[a >> 11];
    uint8_t value = page ? page[a] : ReadHandlers[a](address);
    Cpu.dataBus = value;
    return value;
  }
  // The two bytes at address and address + 1 (wrapped), as two Reads would give them: read
  // at once when both lie in one direct page, where no handler could see the byte between.
  CPU_INLINE static uint16_t ReadPair(uint32_t address) {
    const uintptr_t a = address;
    const uint8_t* page = DirectReadPages[a >> 11];
    if (page && (a & (kCpuPageSize - 1)) != kCpuPageSize - 1) {
      uint8_t high = page[a + 1];
      Cpu.dataBus = high;
      return uint16_t(page[a] | (high << 8));
    }
    uint16_t low = Read(address);
    return uint16_t(low | (Read((address + 1) & 0xFFFF) << 8));
  }
  // Work RAM and its mirrors are written straight through DirectWritePages, as their
  // handlers would; every other write goes through its handler.
  CPU_INLINE static void Write(uint32_t address, uint8_t value) {
    const uintptr_t a = address;
    uint8_t* page = DirectWritePages[a >> 11];
    if (page)
      page[a] = value;
    else
      WriteHandlers[a](address, value);
  }

  // Zero page (address < 0x100) and stack page (0x100-0x1FF) live in the first 512 bytes
  // of RAM.
  CPU_INLINE static uint8_t ReadPage01(uint32_t address) {
    uint8_t value = RAM[address];
    Cpu.dataBus = value;
    return value;
  }
  CPU_INLINE static void WritePage01(uint32_t address, uint8_t value) { RAM[address] = value; }

  CPU_INLINE static void TrackPc(uint16_t) {}
};

struct HookedAccess {
  static constexpr bool kHooked = true;

  // The hook pointers are read at every access, so a hook removed by a breakpoint callback
  // takes effect at the very next access.
  CPU_INLINE static uint8_t Read(uint32_t address) {
    uint8_t value = Cpu.readHook ? Cpu.readHook(&Cpu, address) : ReadHandlers[address](address);
    Cpu.dataBus = value;
    return value;
  }
  // The dry pass leaves write suppression to the write hook; with no hook (removed during
  // the pass) the write is dropped here, or it would land twice.
  CPU_INLINE static void Write(uint32_t address, uint8_t value) {
    if (Cpu.writeHook)
      Cpu.writeHook(&Cpu, address, value);
    else if (!Cpu.preExecuting)
      WriteHandlers[address](address, value);
  }

  CPU_INLINE static uint8_t ReadPage01(uint32_t address) { return Read(address); }
  CPU_INLINE static void WritePage01(uint32_t address, uint8_t value) { Write(address, value); }

  CPU_INLINE static void TrackPc(uint16_t pc) { Cpu.PC = pc; }
};
