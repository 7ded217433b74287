// Movies: recorded controller input replayed from power-on or a state.
#pragma once

#include <cstdint>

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
