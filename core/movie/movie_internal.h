// What the movie files share among themselves: the event coding, the header reader and the
// bookkeeping around state loads. Not for other modules.
#pragma once

#include <cstdint>
#include <cstdio>

// The header of a movie file as read and checked against the file's size.
struct MovieHeader {
  uint32_t version;  // 1 or 2
  uint8_t flags;
  uint32_t frameCount;
  uint32_t rerecords;
  uint32_t inputLength;
  uint32_t stateOffset;
  uint32_t inputOffset;
  uint32_t fileSize;
};

enum : int32_t {
  MOVIE_HEADER_OK = 1,
  MOVIE_HEADER_NOT_MOVIE = 0,  // no magic or another version: ignored without a message
  MOVIE_HEADER_DAMAGED = -1,   // a movie whose fields do not fit the file
};

// Reads and checks the header at the start of file. For a damaged file *problem says why.
int32_t ReadMovieHeader(FILE* file, MovieHeader* header, const char** problem);
// The open movie's file and slot (null / -1 without a movie).
FILE* ActiveMovieFile();
int32_t ActiveMovieSlot();

// Event coding. The number of delta bytes the writer uses for delta (0-3).
uint32_t MovieDeltaByteCount(uint32_t delta);
// Appends one event with MovieEventDelta as its delta to the data and the file; the delta
// starts again from 0.
void WriteMovieEvent(uint8_t code, int32_t isCommand);
// The next event of the data at MovieInputPos (code with bits 5-6 cleared, and its delta);
// 0 at the end of the data or when the event runs past it.
int32_t ReadMovieEvent(int32_t* code, uint32_t* delta);
// Makes room for at least need bytes of input data; 0 when memory runs out.
int32_t ReserveMovieInput(uint32_t need);
// The frame counter of header updates while recording.
extern uint32_t MovieHeaderCounter;

// A write to the movie file failed: told once per movie.
void ReportMovieWriteError();
extern int32_t MovieWriteErrorShown;

// State loads: a load that began but never passed CheckMovieDataLoaded failed; the movie
// position it read is put back before the movie does anything else.
void SettleFailedMovieLoad();
// Set when a state with the movie sections was just written (the backup a load in backup
// mode makes of the machine right before reading).
extern int32_t MovieBackupJustWritten;
// Forgets the pending data of a load (movie stop).
void ForgetMovieLoad();

// Input devices for a movie: gamepads on both ports, nothing on the expansion port.
void UseMovieInputDevices();
// The game reloaded from GamePath for a movie's start. 1 when a game is loaded afterwards.
int32_t ReloadGameForMovie(int32_t suppressBattery);
