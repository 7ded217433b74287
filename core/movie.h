// Movies: recorded controller input replayed from power-on or a state.
#pragma once

#include <cstdint>
#include <cstdio>

struct StateVar;

extern int32_t MovieReadOnly;  // 0 read and write, 1 read-only, 2 file not writable

void StopMovie();
// While recording: a console command event (1 reset, 2 power, ...).
void MovieRecordCommand(int32_t command);
void ScanMovieSlots();
// path null = the selected slot's file. 1 when playback started.
int32_t PlayMovie(const char* path, int32_t readOnly, uint32_t stopFrame);
// 0 none, > 0 recording, < 0 playing.
int32_t GetMovieMode();
uint32_t GetMovieFrameCount();
// While recording: brings the header of the movie file up to date.
void UpdateMovieHeader();
// -1 hides the movie-slot indicator; otherwise selects the slot and shows it.
void ShowMovieSlot(int32_t slot, int32_t show);

// Save-state hooks. The movie position records (section 6), ends with a null pointer.
extern StateVar MovieStateTable[];
// Section 7: with a null file only the byte count it would write; else writes the input
// data and returns the bytes written.
uint32_t WriteMovieStateData(FILE* file);
// Section 7 of a state being loaded: consumes exactly size bytes. 1 when read.
int32_t ReadMovieStateData(FILE* file, uint32_t size);
// Around a state load: whether section 7 was read; a load fails when a movie is active and
// its input data was missing.
void ClearMovieDataLoaded();
int32_t CheckMovieDataLoaded();
