// Save states: the state file format (typed sections of tagged records), the ten slots of
// a game, and the load and save entry points the commands, the rewind ring, movies and
// netplay use.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/states/state_var.h"

constexpr uint32_t kStateVersion = 9816;
constexpr int32_t kStateSlotCount = 10;
constexpr uint32_t kStateHeaderSize = 16;
constexpr int32_t kSlotDisplayFrames = 180;

// Section types, in the order they are written.
enum : uint8_t {
  STATE_SECTION_CPU = 1,  // registers and work RAM
  STATE_SECTION_CPU_INTERNAL = 2,
  STATE_SECTION_PPU = 3,
  STATE_SECTION_INPUT = 4,
  STATE_SECTION_SOUND = 5,
  STATE_SECTION_MOVIE = 6,       // movie position, only while a movie plays or records
  STATE_SECTION_MOVIE_DATA = 7,  // movie input data, only with section 6
  STATE_SECTION_SCREEN = 8,      // the frame back buffer
  STATE_SECTION_EXTRA = 16,      // ExStateTable (boards, loaders)
};

// LoadStateFile modes.
enum : int32_t {
  STATE_LOAD_PLAIN = 0,
  STATE_LOAD_WITH_BACKUP = 1,  // a failed load puts the machine back as it was
  STATE_LOAD_VALIDATE = 2,     // only checks the file (and shows its picture)
};

extern int32_t SelectedSlot;               // 0-9, 1 after a game load
extern int32_t SlotUsed[kStateSlotCount];  // a file exists for the slot
extern int32_t SlotDisplayTimer;           // frames the slot indicator stays up
extern int32_t StateValidateOnly;          // set during a validating read
extern int32_t CpuSectionSeen;             // the last read met section 2
extern int32_t SoundSectionSeen;           // the last read met section 5
extern int32_t SoundSectionMissing;        // the last state read had no sound section
extern int32_t StateValidationOff;         // validating loads succeed without reading
extern int32_t StateLoadFailed;            // the last LoadState failed

// Writes a whole state at the file's current position and leaves the file at its end.
// 0 when a write or seek failed.
int32_t SaveStateFile(FILE* file);
// 1 when the state was read (mode STATE_LOAD_*).
int32_t LoadStateFile(FILE* file, int32_t mode);
// Reads the sections that follow the header; size is the header's section byte count. A
// load's records are held in scratch memory: LoadStateFile puts them in place once the whole
// state was read and found sound, so a failed load changes nothing.
int32_t ReadStateSections(FILE* file, uint32_t size);
// The entry of table (sub-tables searched in place) whose tag matches the four tag bytes
// of a record of size bytes, or null when the first entry with that tag has another size
// or no entry has it.
const StateVar* FindStateVar(const StateVar* table, uint32_t size, const uint8_t tag[4]);

// 1 when the last state loaded (not a validating read) put the extra record (section 16)
// at pointer in place; for restore hooks.
int32_t StateRecordLoaded(const void* pointer);

// At game load and when the states directory changes: which slots have a file; slot 1.
void ScanStateSlots();
// path null = the selected slot's file. The old file is replaced only by a complete state.
// 1 when saved.
int32_t SaveStateSlot(const char* path);
// path null = the selected slot's file. 1 when the state loaded.
int32_t LoadStateSlot(const char* path);
// The commands' entry points: hide the slot indicator first; LoadState also keeps
// StateLoadFailed and tells the netplay server about the new state.
int32_t SaveState(const char* path);
int32_t LoadState(const char* path);
// slot -1 only hides the indicator. Returns the previously selected slot.
int32_t SelectStateSlot(int32_t slot, int32_t show);
void CycleStateSlot(int32_t direction);
// Draws the slot indicator into the frame while its timer runs (drawn and skipped frames).
void DrawStateSlotDisplay(uint8_t* frame);
