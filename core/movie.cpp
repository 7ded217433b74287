// Movies: recorded controller input replayed from power-on or a state.
#include "core/movie.h"

#include "core/state_var.h"

// PLACEHOLDER(movies): recording and playback are not built yet.
int32_t MovieReadOnly = 0;

void StopMovie() {}
void MovieRecordCommand(int32_t) {}
void ScanMovieSlots() {}
int32_t PlayMovie(const char*, int32_t, uint32_t) { return 0; }
int32_t GetMovieMode() { return 0; }
uint32_t GetMovieFrameCount() { return 0; }
void UpdateMovieHeader() {}              // PLACEHOLDER(movies)
void ShowMovieSlot(int32_t, int32_t) {}  // PLACEHOLDER(movies)

// PLACEHOLDER(movies): the six position records ("JOOP", "FTS ", "NXTS", "NXTD", "FPTR",
// "FCNT") are registered with the movie state.
StateVar MovieStateTable[] = {{nullptr, 0, nullptr}};

uint32_t WriteMovieStateData(FILE*) { return 0; }  // PLACEHOLDER(movies)

// PLACEHOLDER(movies): without a movie the data is skipped.
int32_t ReadMovieStateData(FILE* file, uint32_t size) {
  while (size > 0) {
    uint32_t step = size > 0x40000000u ? 0x40000000u : size;
    if (std::fseek(file, long(step), SEEK_CUR) != 0) return 0;
    size -= step;
  }
  return 1;
}

static int32_t MovieDataLoaded = 0;
void ClearMovieDataLoaded() { MovieDataLoaded = 0; }  // PLACEHOLDER(movies)
// PLACEHOLDER(movies): no movie is ever active, so every load passes.
int32_t CheckMovieDataLoaded() { return 1; }
