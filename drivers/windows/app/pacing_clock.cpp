// The pacing clock on Windows: the performance counter, or the tick count without one.
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/pacing.h"

static int32_t HighResolution;

static uint64_t ReadPerformanceCounter() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  return static_cast<uint64_t>(value.QuadPart);
}

static uint64_t ReadTickCount() { return static_cast<uint64_t>(GetTickCount()); }

// The 1 ms timer resolution set at start-up makes Sleep fine enough for whole milliseconds.
static void SleepMilliseconds(uint32_t ms) { Sleep(ms); }

void InitClock() {
  LARGE_INTEGER frequency;
  HighResolution = QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0;
  if (HighResolution)
    SetPacingClock(ReadPerformanceCounter, static_cast<uint64_t>(frequency.QuadPart), SleepMilliseconds);
  else
    SetPacingClock(ReadTickCount, 1000, SleepMilliseconds);
  UpdateFramePeriod();
}

int32_t ClockIsHighResolution() { return HighResolution; }
