// The sound ring's free space against the play cursor, and the blocking byte writer.
#include "drivers/common/sound/sound_ring.h"

#include <cstring>

#include "core/machine/driver.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/common/settings/settings.h"

SoundRingDevice SoundRing;
uint32_t SoundBufferBytes;
uint32_t SoundLatencyBytes;
uint32_t SoundWritePos;
int32_t SoundMuted;
int32_t HoldSoundLevel;
uint8_t SoundStaging[kSoundStagingBytes];

static int32_t SoundRingOpen() { return SoundBufferBytes > 0 && SoundRing.playCursor && SoundRing.lock; }

static uint8_t SilenceByte() { return SampleShift ? 0x00 : 0x80; }

uint32_t ComputeSoundLatencyBytes(uint32_t rate, uint32_t bufferTime, int32_t shift, uint32_t ringBytes) {
  uint64_t latency = (static_cast<uint64_t>(rate) * bufferTime / 1000) << shift;
  // The free-space rule tells a wrapped target from a writer ahead by half the ring, so the
  // target must stay below that half: on a small primary ring with a long buffer time the
  // writer would otherwise run over data not yet played.
  uint64_t blockMask = ~((static_cast<uint64_t>(1) << shift) - 1);
  uint64_t limit = ringBytes / 2 > 0 ? ((ringBytes / 2 - 1) & blockMask) : 0;
  if (latency > limit) latency = limit;
  // At least one sample, so that room appears once the play cursor moves.
  if (latency == 0) latency = static_cast<uint64_t>(1) << shift;
  return static_cast<uint32_t>(latency);
}

uint32_t SoundFreeBytes() {
  if (!SoundRingOpen()) return 0;
  if (SoundRing.restore) SoundRing.restore();
  uint32_t ring = SoundBufferBytes;
  uint32_t target = static_cast<uint32_t>(
      (static_cast<uint64_t>(SoundRing.playCursor() % ring) + SoundLatencyBytes) % ring);
  uint64_t wideTarget = target;
  // A writer that seems more than half a ring ahead is in fact behind a target that has
  // wrapped past the end of the ring.
  if (static_cast<int64_t>(SoundWritePos) - static_cast<int64_t>(target) >= static_cast<int64_t>(ring / 2))
    wideTarget += ring;
  if (SoundWritePos >= wideTarget) return 0;  // the ring already holds the latency's worth
  if (wideTarget - SoundWritePos > SoundLatencyBytes) {
    // The play cursor has overtaken the writer: start again at the latency target.
    SoundWritePos = static_cast<uint32_t>(wideTarget % ring);
    return 0;
  }
  return static_cast<uint32_t>(wideTarget - SoundWritePos);
}

uint32_t SoundFreeSamples() { return SoundEnabled ? SoundFreeBytes() >> SampleShift : 0; }

uint32_t SoundLatencySamples() { return SoundLatencyBytes >> SampleShift; }

static void SoundSleep(uint32_t ms) {
  if (SoundRing.sleep) SoundRing.sleep(ms);
}

// Copies piece bytes of data (silence while muted) to the write position and moves it on.
// A failed lock drops the piece: the position still advances, so pacing goes on.
static void WriteSoundPiece(const uint8_t* data, uint32_t piece) {
  uint8_t* area1 = nullptr;
  uint8_t* area2 = nullptr;
  uint32_t size1 = 0;
  uint32_t size2 = 0;
  if (SoundRing.lock(SoundWritePos, piece, &area1, &size1, &area2, &size2)) {
    uint32_t first = size1 < piece ? size1 : piece;
    uint32_t second = size2 < piece - first ? size2 : piece - first;
    if (SoundMuted) {
      if (area1) std::memset(area1, SilenceByte(), first);
      if (area2) std::memset(area2, SilenceByte(), second);
    } else {
      if (area1) std::memcpy(area1, data, first);
      if (area2) std::memcpy(area2, data + first, second);
    }
    if (SoundRing.unlock) SoundRing.unlock(area1, size1, area2, size2);
  }
  SoundWritePos = static_cast<uint32_t>((static_cast<uint64_t>(SoundWritePos) + piece) % SoundBufferBytes);
}

int32_t WriteSoundBytes(const uint8_t* data, uint32_t length) {
  if (!SoundEnabled || !SoundRingOpen()) return 0;
  if (SoundRing.restore) SoundRing.restore();
  int32_t newMode = !(SoundOptions & SOPT_OLD_UPDATE);
  while (length > 0) {
    uint32_t room;
    if (RunFlags && newMode) {
      // Running fast: write at once, one ring's worth at most per piece.
      room = SoundBufferBytes;
    } else {
      room = SoundFreeBytes();
      while (room == 0) {
        SoundSleep(1);
        room = SoundFreeBytes();
      }
    }
    uint32_t piece = room < length ? room : length;
    WriteSoundPiece(data, piece);
    data += piece;
    length -= piece;
    if (length > 0 && !RunFlags && !(EmulationSpeed > kNormalSpeed && newMode)) SoundSleep(1);
  }
  return 1;
}

void SilenceSound() {
  if (!SoundEnabled || !SoundRingOpen()) return;
  uint8_t* area1 = nullptr;
  uint8_t* area2 = nullptr;
  uint32_t size1 = 0;
  uint32_t size2 = 0;
  if (!SoundRing.lock(0, SoundBufferBytes, &area1, &size1, &area2, &size2)) return;
  if (area1) std::memset(area1, SilenceByte(), size1);
  if (area2) std::memset(area2, SilenceByte(), size2);
  if (SoundRing.unlock) SoundRing.unlock(area1, size1, area2, size2);
}
