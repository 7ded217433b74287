// Decimator low-pass designs.
#include "core/sound_fir.h"

// PLACEHOLDER(high-quality sound): the windowed-sinc designs are not built yet; every
// table is all zero.
static int32_t FirTables[2][2][3][kFirTapsHighest / 2];

const int32_t* SoundFirHalfTable(int32_t quality, int32_t pal, int32_t rate) {
  int32_t group = quality == 2 ? 1 : 0;
  int32_t rateClass = rate == 48000 ? 1 : (rate == 96000 ? 2 : 0);
  return FirTables[group][pal ? 1 : 0][rateClass];
}
