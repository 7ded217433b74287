// High-quality renderers: one value per CPU cycle into HqWaveBuffer, and the frame end that
// mixes, decimates and keeps the tail for the next frame's filter.
#include "core/sound.h"
#include "core/sound_render.h"

// PLACEHOLDER(high-quality sound): the per-cycle square, triangle, noise and DMC renderers
// are not built yet; quality 1 and 2 render nothing.
void SelectHighQualityRenderers() {
  for (ApuRenderer& r : ApuRenderers) r = RenderNothing;
}

// PLACEHOLDER(high-quality sound): the frame end (endFrameHighQuality, the mix through the
// tables, DecimateSoundHq, the kept tail moved to the front, rebaseHighQuality) is not built
// yet; until then the frame yields no samples and sound time restarts at 0.
int32_t FlushFrameHighQuality() {
  for (int32_t& p : ApuRenderPos) p = 0;
  SoundCycleOffset = 0;
  return 0;
}
