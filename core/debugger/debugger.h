// Debugger core: address-range breakpoints served by the processor's debug hooks, the
// per-instruction hook of the debugger window, and inspecting reads, pokes, dumps and loads
// of CPU memory for the debugger and memory-viewer windows.
#pragma once

#include <cstdint>

struct CpuState;

// Breakpoint flags.
enum : int32_t {
  BreakOnRead = 1,
  BreakOnWrite = 2,
  BreakPcSame = 4,  // the accessed address must be the executing instruction's own address
};

// Run on a hit with the processor state as it was before the instruction, the breakpoint's
// flags and the accessed address.
using BreakpointCallback = void (*)(CpuState* state, int32_t flags, uint32_t address);
using BreakpointListFn = void (*)(int32_t flags, uint32_t start, uint32_t end, BreakpointCallback callback);
using MemoryRangeFn = void (*)(uint32_t address, uint8_t value);
using DebuggerInstructionFn = void (*)(CpuState* cpu);

struct Breakpoint {
  Breakpoint* next;
  BreakpointCallback callback;
  uint32_t start;  // first CPU address, inclusive
  uint32_t end;    // last CPU address, inclusive
  int32_t flags;   // BreakOnRead | BreakOnWrite | BreakPcSame
};

struct BreakpointListHead {
  Breakpoint* head;
  Breakpoint* tail;
};

extern BreakpointListHead BreakpointList;
extern DebuggerInstructionFn DebuggerHook;  // the hook last given to SetInstructionHook

// Appends a breakpoint and installs the instruction hook and both breakpoint hooks.
// 1, or 0 with nothing added when no memory can be had for the node.
int32_t AddBreakpoint(int32_t flags, uint32_t start, uint32_t end, BreakpointCallback callback);
// Unlinks and frees breakpoint n (0-based); the last one gone leaves only the instruction
// hook installed. 1, or 0 when n is past the end.
int32_t DeleteBreakpoint(int32_t n);
void ListBreakpoints(BreakpointListFn fn);
// Overwrites breakpoint n's fields (hooks unchanged); 1, or 0 past the end.
int32_t ModifyBreakpoint(int32_t n, int32_t flags, uint32_t start, uint32_t end, BreakpointCallback callback);
// Reads breakpoint n's fields through the non-null pointers; 1, or 0 past the end.
int32_t GetBreakpoint(int32_t n, int32_t* flags, uint32_t* start, uint32_t* end,
                      BreakpointCallback* callback);
// Installs hook (NULL removes it) as the processor's instruction hook, keeping the two
// breakpoint hooks while any breakpoint exists.
void SetInstructionHook(DebuggerInstructionFn hook);

// The processor's read and write hooks while breakpoints exist. In the dry pass they test
// the breakpoints and the write is dropped; in the real pass they access the handler tables.
uint8_t BreakpointReadHook(CpuState* cpu, uint32_t address);
void BreakpointWriteHook(CpuState* cpu, uint32_t address, uint8_t value);

// fn(address, byte) for count bytes from start, addresses wrapping at 0xFFFF, each read
// with PeekMode set.
void ReadMemoryRange(uint32_t start, uint32_t count, MemoryRangeFn fn);
uint8_t PeekMemory(uint32_t address);
// direct 0: through the address's write handler; direct 1: straight into the mapped CPU
// page, ROM included, nothing when the page is unmapped.
void PokeMemory(uint32_t address, uint8_t value, int32_t direct);

// Raw ".dmp" files. The dump writes CPU addresses start..end inclusive read with PeekMode
// set (an empty file when start > end); the load pokes the file's bytes from start on until
// the file ends or the address passes 0xFFFF. 1 on success, 0 when the file cannot be
// opened, read or written (nothing else happens then).
int32_t DumpMemory(const char* path, uint32_t start, uint32_t end);
int32_t LoadMemoryFile(const char* path, uint32_t start, int32_t direct);
// As DumpMemory for PPU pattern memory 0x0000-0x1FFF through the CHR pages.
int32_t DumpPpuMemory(const char* path, uint32_t start, uint32_t end);
