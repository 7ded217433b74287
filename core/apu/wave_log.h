// WAV sound log: the emulated sound, exactly as it goes to the sound card, appended to a
// canonical 16-bit mono PCM WAV file once per frame; the same samples go to the AVI
// recorder's audio stream while one is recorded.
#pragma once

#include <cstdint>

// Bytes of sample data written to the open log so far.
extern uint32_t WaveDataBytes;

// Opens path for writing and writes the 44-byte header with the rate of the moment (the
// two length fields are filled in by EndWaveLog). A log still running is ended first.
// Returns 0 (after a message) when the file cannot be created or the header not written.
int BeginWaveLog(const char* path);
// Called by the sound flush every frame (also with count 0): appends the samples to the
// open log and hands them to the AVI recorder. A write failure ends the log with a message;
// the data stops, with one message, before it would pass 0x7FFFFFFF bytes.
void WriteWaveSamples(const int32_t* samples, int count);
// Writes the two length fields and closes the log. 0 when no log was open.
int EndWaveLog();
// Non-zero while a log is open (the front end's menu shows "Stop Sound Logging").
int WaveLogRunning();
