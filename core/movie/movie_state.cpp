// The movie's part of a save state: its position (section 6) and its input data (section 7),
// and what a state load does to a running movie - a rerecord in read-and-write mode, a jump
// within the movie's own input when read-only.
//
// The reader puts section 6 into the position variables with the rest of a state read whole,
// and the movie sees its input data before that. So the movie takes nothing from a load until
// CheckMovieDataLoaded, the last step of a load that went well: a failed load puts the position
// back, and the restore of the backup a failed load makes of the machine (the state written
// just before the load began) leaves the movie exactly as it was - no rerecord, no rewrite.
#include <cstdlib>
#include <cstring>

#include "core/input/input.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/movie/movie_internal.h"
#include "core/states/state_var.h"

StateVar MovieStateTable[] = {
    {MoviePads, 4, "JOOP"},
    {&MovieEventDelta, 4 | StateMultiByte, "FTS "},
    {&MovieNextDelta, 4 | StateMultiByte, "NXTS"},
    {&MovieNextEvent, 4 | StateMultiByte, "NXTD"},
    {&MovieInputPos, 4 | StateMultiByte, "FPTR"},
    {&MovieFrameCount, 4 | StateMultiByte, "FCNT"},
    {nullptr, 0, nullptr},
};

namespace {
struct MoviePosition {
  uint8_t pads[4];
  uint32_t eventDelta;
  uint32_t nextDelta;
  int32_t nextEvent;
  uint32_t inputPos;
  uint32_t frameCount;
};

MoviePosition TakePosition() {
  MoviePosition p;
  std::memcpy(p.pads, MoviePads, 4);
  p.eventDelta = MovieEventDelta;
  p.nextDelta = MovieNextDelta;
  p.nextEvent = MovieNextEvent;
  p.inputPos = MovieInputPos;
  p.frameCount = MovieFrameCount;
  return p;
}

void PutPosition(const MoviePosition& p) {
  std::memcpy(MoviePads, p.pads, 4);
  MovieEventDelta = p.eventDelta;
  MovieNextDelta = p.nextDelta;
  MovieNextEvent = p.nextEvent;
  MovieInputPos = p.inputPos;
  MovieFrameCount = p.frameCount;
}

MoviePosition Before;               // the position when the current load began
int32_t LoadOpen = 0;               // between ClearMovieDataLoaded and the check
int32_t LoadHadBackup = 0;          // the machine was backed up right before this load
int32_t LastLoadFailedWithBackup = 0;  // so the next load restores that backup
int32_t RestoringBackup = 0;        // this load is that restore
int32_t MovieDataLoaded = 0;        // this load read section 7
uint8_t* PendingData = nullptr;     // section 7 of this load (read-and-write mode only)
uint32_t PendingSize = 0;

void FreePending() {
  FreeMemory(PendingData);
  PendingData = nullptr;
  PendingSize = 0;
}

// A load that never reached the check failed: its position goes.
void SettleOpenLoad() {
  if (!LoadOpen) return;
  PutPosition(Before);
  LoadOpen = 0;
  RestoringBackup = 0;
  LastLoadFailedWithBackup = LoadHadBackup;
  FreePending();
}

// What the file holds from its current position on (0 when it cannot be told).
uint32_t BytesLeft(FILE* file) {
  long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end > here ? uint32_t(end - here) : 0;
}

int32_t SlotOfMode() { return MovieMode > 0 ? MovieMode - 1 : ~MovieMode; }

// Read and write: the state's input becomes the movie's, cut at the state's position, and the
// recording goes on from there.
void CommitReadWrite() {
  FreeMemory(MovieInputData);
  MovieInputData = PendingData;
  MovieInputSize = PendingSize;
  PendingData = nullptr;
  PendingSize = 0;
  if (MovieInputPos > MovieInputSize) MovieInputPos = MovieInputSize;
  MovieMode = SlotOfMode() + 1;
  FILE* file = ActiveMovieFile();
  if (!file || std::fseek(file, long(MovieInputOffset), SEEK_SET) != 0 ||
      std::fwrite(MovieInputData, 1, MovieInputPos, file) != MovieInputPos)
    ReportMovieWriteError();
  if (!IsBotInputEnabled()) MovieRerecords++;
  // The header's input length follows at once, so the file never claims the cut-off events.
  UpdateMovieHeader();
}

// Read-only: the movie keeps its own input and only moves to the state's position.
void CommitReadOnly() {
  if (MovieMode > 0) {
    // The header is brought up to date with the recording as it stood, then it plays.
    MoviePosition loaded = TakePosition();
    PutPosition(Before);
    UpdateMovieHeader();
    MovieInputSize = Before.inputPos;
    PutPosition(loaded);
    MovieMode = ~SlotOfMode();
  }
  if (MovieInputPos > MovieInputSize) MovieInputPos = MovieInputSize;
}
}  // namespace

int32_t MovieBackupJustWritten = 0;

void SettleFailedMovieLoad() {
  SettleOpenLoad();
  LastLoadFailedWithBackup = 0;
  MovieBackupJustWritten = 0;
}

void ForgetMovieLoad() {
  LoadOpen = 0;
  RestoringBackup = 0;
  LastLoadFailedWithBackup = 0;
  MovieBackupJustWritten = 0;
  FreePending();
}

uint32_t WriteMovieStateData(FILE* file) {
  if (!file) {
    SettleOpenLoad();
    LastLoadFailedWithBackup = 0;
  }
  uint32_t size = 0;
  if (MovieInputData && MovieMode > 0) size = MovieInputPos;
  if (MovieInputData && MovieMode < 0) size = MovieInputSize;
  if (!file) return size;
  uint32_t written = size ? uint32_t(std::fwrite(MovieInputData, 1, size, file)) : 0;
  MovieBackupJustWritten = 1;
  return written;
}

int32_t ReadMovieStateData(FILE* file, uint32_t size) {
  if (MovieMode == 0 || !LoadOpen || MovieReadOnly != 0 || RestoringBackup) {
    // No movie to take it, or the movie keeps its own input: only the position counts.
    if (!SkipFileBytes(file, size)) return 0;
    if (MovieMode != 0 && LoadOpen) MovieDataLoaded = 1;
    return 1;
  }
  // The length comes from the file: it never sizes more than the file still holds.
  if (size > BytesLeft(file)) return 0;
  FreePending();
  PendingData = static_cast<uint8_t*>(AllocateOrReport(size));
  if (!PendingData) return 0;
  if (std::fread(PendingData, 1, size, file) != size) {
    FreePending();
    return 0;
  }
  PendingSize = size;
  MovieDataLoaded = 1;
  return 1;
}

void ClearMovieDataLoaded() {
  SettleOpenLoad();
  RestoringBackup = LastLoadFailedWithBackup;
  LastLoadFailedWithBackup = 0;
  LoadHadBackup = MovieBackupJustWritten;
  MovieBackupJustWritten = 0;
  Before = TakePosition();
  LoadOpen = 1;
  MovieDataLoaded = 0;
  FreePending();
}

int32_t MovieStateDataMissing() { return MovieMode != 0 && !MovieDataLoaded ? 1 : 0; }

int32_t CheckMovieDataLoaded() {
  if (!LoadOpen) return (MovieMode == 0 || MovieDataLoaded) ? 1 : 0;
  LoadOpen = 0;
  bool restoring = RestoringBackup != 0;
  RestoringBackup = 0;
  if (MovieMode == 0) {
    FreePending();
    return 1;
  }
  if (!MovieDataLoaded) {
    // A state without the movie's input cannot continue it.
    PutPosition(Before);
    FreePending();
    LastLoadFailedWithBackup = LoadHadBackup;
    return 0;
  }
  if (restoring) {
    PutPosition(Before);
    FreePending();
    return 1;
  }
  // An event read ahead was already taken from the data: step back over it so it is read
  // again (the writer's size for its delta).
  if (MovieNextEvent >= 0 && MovieNextEvent <= 0xFF) {
    uint32_t back = 1 + MovieDeltaByteCount(MovieNextDelta);
    MovieInputPos = MovieInputPos >= back ? MovieInputPos - back : 0;
  }
  MovieNextEvent = -1;
  MovieNextDelta = 0;
  if (MovieEventDelta > kMovieDeltaMax) MovieEventDelta = kMovieDeltaMax;
  if (MovieReadOnly == 0)
    CommitReadWrite();
  else
    CommitReadOnly();
  return 1;
}
