// The console's 6502: one state record, the interrupt-request word, the run entry the
// picture unit calls with a number of picture-unit dots, and the one-cycle DMA accesses.
#pragma once

#include <cstdint>

struct StateVar;
struct CpuState;

using CpuInstructionHook = void (*)(CpuState* cpu);
using CpuReadHook = uint8_t (*)(CpuState* cpu, uint32_t address);
using CpuWriteHook = void (*)(CpuState* cpu, uint32_t address, uint8_t value);

struct CpuState {
  int32_t pendingCycles;      // "ICoa" cycles spent but not yet reported to the cycle hooks
  uint16_t PC;                // "PC"
  uint8_t A;                  // "A"
  uint8_t X;                  // "X"
  uint8_t Y;                  // "Y"
  uint8_t S;                  // "S"  stack at 0x0100 + S
  uint8_t P;                  // "P"  N V 1 B D I Z C
  uint8_t prevP;              // "MooP" P at the last opcode fetch; its I gates IRQs
  uint8_t jammed;             // "JAMM" 1 after a JAM opcode until reset
  int32_t cycleBudget;        // "ICou" time left to run, in 1/48 CPU cycle
  int32_t interruptRequests;  // "IQLB" pending request bits (Irq*/Req*)
  uint8_t dataBus;            // last byte the processor read (open bus)
  int32_t preExecuting;       // 1 during the hooked interpreter's dry pass
  CpuInstructionHook instructionHook;
  CpuReadHook readHook;
  CpuWriteHook writeHook;
};

// Status flags.
enum : uint8_t {
  FlagC = 0x01,
  FlagZ = 0x02,
  FlagI = 0x04,
  FlagD = 0x08,
  FlagB = 0x10,
  FlagU = 0x20,
  FlagV = 0x40,
  FlagN = 0x80,
};

// Interrupt-request bits of Cpu.interruptRequests. Every bit but the three Req* ones is a
// level-triggered IRQ line that stays up until its owner clears it.
enum : int32_t {
  IrqBoard = 0x001,
  IrqDisk = 0x002,
  ReqReset = 0x020,
  ReqNmiDelayed = 0x040,
  ReqNmi = 0x080,
  IrqDmc = 0x100,
  IrqFrameCounter = 0x200,
  IrqDebug = 0x800,
};

// Budget units: a CPU cycle is 48, a picture-unit dot 16 (NTSC) or 15 (PAL).
constexpr int32_t kCpuCycleUnits = 48;

extern CpuState Cpu;
extern CpuState CpuStateBackup;
extern uint32_t CpuTimestamp;      // CPU cycles since the start of the current frame
extern uint64_t CpuTimestampBase;  // "TSBS" CPU cycles of all finished frames
// Set while the plain interpreter must look at the interrupt requests before its next fetch
// (cpu/run_frame.h): whatever may let a pending request act (a request raised, I cleared by an
// instruction) sets it with RequestCpuPoll.
extern int32_t CpuPollArmed;
inline void RequestCpuPoll() { CpuPollArmed = 1; }
extern uint8_t NzFlagTable[256];

// Called after every opcode fetch with the cycles elapsed since the previous one. Set it
// between runs (boards do when they are started or powered): the plain interpreter looks
// at it when a run starts to choose whether its fetches call it.
extern void (*CpuCycleHook)(int cycles);
// The interpreter in use: RunCpuPlain, or RunCpuHooked while a debugger hook is set.
extern void (*CpuInterpreter)(int32_t dots);

// Save-state tables: registers and RAM (section 1), internals (section 2).
extern StateVar CpuRegisterStateTable[];
extern StateVar CpuInternalStateTable[];

void RunCpuPlain(int32_t dots);
void RunCpuHooked(int32_t dots);

uint8_t ReadDmaByte(uint32_t address);
void WriteDmaByte(uint32_t address, uint8_t value);

void RaiseIrq(int32_t mask);
void ClearIrq(int32_t mask);
void RequestNmi();
void RequestDelayedNmi();
void RequestDebugNmi();
void RequestDebugIrq();
void RequestCpuReset();

void InitCpu();
void PowerUpCpu();
void SetCpuHooks(CpuInstructionHook instructionHook, CpuReadHook readHook, CpuWriteHook writeHook);
void PeekCpuVectors(uint16_t* reset, uint16_t* irq, uint16_t* nmi);
