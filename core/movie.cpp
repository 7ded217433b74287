// Movies: recorded controller input replayed from power-on or a state.
#include "core/movie.h"

// PLACEHOLDER(movies): recording and playback are not built yet.
int32_t MovieReadOnly = 0;

void StopMovie() {}
void MovieRecordCommand(int32_t) {}
void ScanMovieSlots() {}
int32_t PlayMovie(const char*, int32_t, uint32_t) { return 0; }
int32_t GetMovieMode() { return 0; }
uint32_t GetMovieFrameCount() { return 0; }
