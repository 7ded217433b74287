// The FM synthesiser: tables built once per clock and rate with floating point, then
// integer look-ups per sample.
#include "boards/konami/fm_synth.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The clock and rate the tables were last built for; 0 matches no real value, so the first
// core builds every table.
uint32_t FmCoreClock = 0;
// Both values and all tables below are shared by every core, so cores alive together must run at
// the same clock and rate.
uint32_t FmCoreRate = 0;

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kNativeRate = 49716;  // 3579545 / 72

uint16_t AttackCurve[128];
// Indexed by attenuation in steps of 0.1875 dB; adding 512 to the index gives the same level with
// a negative sign.
int16_t DbToLinear[1024];
uint16_t FullSine[512];
uint16_t HalfSine[512];
int32_t VibratoTable[256];
int32_t TremoloTable[256];
int32_t TotalLevelTable[16][8][64][4];
int32_t KeyScaleTable[2][8][2];
int32_t PhaseStepTable[512][8][16];
int32_t AttackStepTable[16][16];
int32_t DecayStepTable[16][16];
int32_t VibratoStep = 0;
int32_t TremoloStep = 0;

// The envelope phase at which the decay ends, with 15 fraction bits. Entry 15 leaps from 104 to
// 128, the end of the envelope, so such a decay runs down to silence.
constexpr uint32_t kSustainLevel[16] = {
    0 << 15,  8 << 15,  16 << 15, 24 << 15, 32 << 15,  40 << 15,  48 << 15,  56 << 15,
    64 << 15, 72 << 15, 80 << 15, 88 << 15, 96 << 15, 104 << 15, 112 << 15, 128 << 15,
};

// The chip's built-in instruments 1-15 (instrument 0 is the user patch in 0x00-0x07).
constexpr uint8_t kInstruments[15][8] = {
    {0x03, 0x21, 0x04, 0x06, 0x8D, 0xF2, 0x42, 0x17}, {0x13, 0x41, 0x05, 0x0E, 0x99, 0x96, 0x63, 0x12},
    {0x31, 0x11, 0x10, 0x0A, 0xF0, 0x9C, 0x32, 0x02}, {0x21, 0x61, 0x1D, 0x07, 0x9F, 0x64, 0x20, 0x27},
    {0x22, 0x21, 0x1E, 0x06, 0xF0, 0x76, 0x08, 0x28}, {0x02, 0x01, 0x06, 0x00, 0xF0, 0xF2, 0x03, 0x95},
    {0x21, 0x61, 0x1C, 0x07, 0x82, 0x81, 0x16, 0x07}, {0x23, 0x21, 0x1A, 0x17, 0xEF, 0x82, 0x25, 0x15},
    {0x25, 0x11, 0x1F, 0x00, 0x86, 0x41, 0x20, 0x11}, {0x85, 0x01, 0x1F, 0x0F, 0xE4, 0xA2, 0x11, 0x12},
    {0x07, 0xC1, 0x2B, 0x45, 0xB4, 0xF1, 0x24, 0xF4}, {0x61, 0x23, 0x11, 0x06, 0x96, 0x96, 0x13, 0x16},
    {0x01, 0x02, 0xD3, 0x05, 0x82, 0xA2, 0x31, 0x51}, {0x61, 0x22, 0x0D, 0x02, 0xC3, 0x7F, 0x24, 0x05},
    {0x21, 0x62, 0x0E, 0x00, 0xA1, 0xA0, 0x44, 0x17},
};

constexpr double kKeyLevel[16] = {0,     18,    24,    27.75, 30,    32.25, 33.75, 35.25,
                                  36,    37.5,  38.25, 39,    39.75, 40.5,  41.25, 42};
// Twice the frequency multiple, so that entry 0 can stand for one half; 11, 13 and 15 repeat the
// entry before them.
constexpr int32_t kMultiplier[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

enum : int32_t { EnvOff = 0, EnvAttack, EnvDecay, EnvSustainHold, EnvSustain, EnvRelease, EnvFinished };

// Register images: 0x10-0x15 at 0, 0x20-0x25 at 6, 0x30-0x35 at 12, 0x00-0x07 at 18.
constexpr int kFnumLow = 0;
constexpr int kKeyBlock = 6;
constexpr int kInstVol = 12;
constexpr int kUser = 18;

// Turns a step per chip sample (clock / 72) into a step per output sample, rounded to nearest. At
// 3579545 Hz and a rate of 44100 the factor is about 1.127, so 1000 becomes 1127. At the native
// rate the step is only truncated.
int32_t Adjust(long double x) {
  if (FmCoreRate == uint32_t(kNativeRate)) return int32_t(x);
  return int32_t(std::trunc(x * (long double)FmCoreClock / 72.0L / (long double)FmCoreRate + 0.5L));
}

// Attenuation of a level d in 0.1875 dB steps, from 0 for full level to at most 255: 0.5 gives 32.
// Zero has no logarithm and is handled first; d must not be negative.
int32_t LinToDb(double d) {
  if (d == 0) return 255;
  int32_t v = -int32_t(std::trunc(20.0 * std::log10(d) / 0.1875));
  return v < 255 ? v : 255;
}

void BuildClockTables() {
  for (int i = 0; i < 256; i++) {
    // A pitch factor with 8 fraction bits: it swings between 253 and 258 around 256, which is no
    // change.
    VibratoTable[i] = int32_t(std::trunc(256.0 * std::pow(2.0, std::sin(2.0 * kPi * i / 256) * 13.75 / 1200)));
    // Added attenuation, 0 to 12 steps of 0.1875 dB.
    TremoloTable[i] = int32_t(std::trunc((std::sin(2.0 * kPi * i / 256) + 1) * 6.3999999999999995));
  }
  for (int i = 0; i < 512; i++) {
    DbToLinear[i] = (i > 255) ? 0 : int16_t(std::trunc(2047.0 * std::pow(10.0, -i * 0.1875 / 20)));
    DbToLinear[i + 512] = int16_t(-DbToLinear[i]);
  }
  // Entry 0 is set by hand because log(0) is not finite. The curve falls fast at first: entry 1 is
  // 127, entry 64 is 17, and entry 127, near -0.79, truncates to 0.
  AttackCurve[0] = 128;
  for (int i = 1; i < 128; i++) AttackCurve[i] = uint16_t(std::trunc(127.0 - 128.0 * std::log(i) / std::log(128.0)));
  for (int fh = 0; fh < 16; fh++) {
    for (int block = 0; block < 8; block++) {
      for (int level = 0; level < 64; level++) {
        for (int kl = 0; kl < 4; kl++) {
          int32_t value = level * 2;
          if (kl != 0) {
            // Higher notes are damped more. The result is in 0.375 dB steps: fh 8 and block 5 give
            // 36 - 12 = 24, kl 1 shifts that to 6, which is 16 steps, and level 10 adds 20 for a
            // total of 36. Low notes, where t is not positive, get the plain level.
            int32_t t = int32_t(std::trunc(kKeyLevel[fh] - 6.0 * (7 - block)));
            if (t > 0) value = int32_t(std::trunc((t >> (3 - kl)) / 0.375)) + level * 2;
          }
          TotalLevelTable[fh][block][level][kl] = value;
        }
      }
    }
  }
  for (int f8 = 0; f8 < 2; f8++) {
    for (int block = 0; block < 8; block++) {
      // Without key scaling the rate offset is 0-3, with it 0-15: block 5 with f8 = 1 gives 2 or
      // 11.
      KeyScaleTable[f8][block][0] = block >> 1;
      KeyScaleTable[f8][block][1] = (block << 1) + f8;
    }
  }
  // One quarter is computed and mirrored, so LinToDb never sees a negative sine. The second half
  // is the first plus 512, which selects the negative half of DbToLinear.
  for (int i = 0; i < 128; i++) FullSine[i] = uint16_t(LinToDb(std::sin(2.0 * kPi * i / 512)));
  for (int i = 0; i < 128; i++) FullSine[255 - i] = FullSine[i];
  for (int i = 0; i < 256; i++) FullSine[256 + i] = uint16_t(FullSine[i] + 512);
  for (int i = 0; i < 256; i++) HalfSine[i] = FullSine[i];
  // The flat half holds the greatest attenuation, 255, as the sine of 0 does.
  for (int i = 256; i < 512; i++) HalfSine[i] = FullSine[0];
}

void BuildRateTables() {
  for (int fnum = 0; fnum < 512; fnum++) {
    for (int block = 0; block < 8; block++) {
      for (int ml = 0; ml < 16; ml++) {
        // The phase wraps at 18 bits. fnum 288, block 4 and ml 1 give (576 << 4) >> 2 = 2304 per
        // chip sample, about 437 Hz at the native rate.
        PhaseStepTable[fnum][block][ml] = Adjust(((fnum * kMultiplier[ml]) << block) >> 2);
      }
    }
  }
  for (int r = 0; r < 16; r++) {
    for (int rks = 0; rks < 16; rks++) {
      // The upper part of rks raises the rate and its low two bits refine it: r = 5 and rks = 6
      // give a shift of 6, a decay step of 6 << 5 = 192 and an attack step of 18 << 7 = 2304,
      // before Adjust.
      int32_t shift = r + (rks >> 2);
      if (shift > 15) shift = 15;
      // Rate 0 never moves. Attack rate 15 needs no step because EnvelopeStep ends that attack on
      // its first sample.
      AttackStepTable[r][rks] = (r == 0 || r == 15) ? 0 : Adjust((3 * (rks & 3) + 12) << (shift + 1));
      // The test for r == 0 also keeps the shift count from becoming -1.
      DecayStepTable[r][rks] = (r == 0) ? 0 : Adjust(((rks & 3) + 4) << (shift - 1));
    }
  }
  int32_t chipRate = int32_t(FmCoreClock / 72);
  if (chipRate == 0) chipRate = 1;
  // The two oscillator phases wrap at 65536, so these constants are 6.4 and 3.7 turns per second.
  VibratoStep = Adjust(419430.4L / chipRate);
  TremoloStep = Adjust(242483.2L / chipRate);
}

FmSlot& Modulator(FmCore* core, int ch) { return core->slots[ch * 2]; }
FmSlot& Carrier(FmCore* core, int ch) { return core->slots[ch * 2 + 1]; }

void SetPatchFlags(FmSlot& s, uint8_t b) {
  s.AM = (b >> 7) & 1;
  s.PM = (b >> 6) & 1;
  s.EG = (b >> 5) & 1;
  s.KR = (b >> 4) & 1;
  s.ML = b & 15;
}

// Unpacks the eight patch bytes into both slots. It leaves the derived fields stale, so
// RefreshChannel has to follow. The carrier gets no TL, since its level comes from the volume
// register. Byte 3 is shared: bits 6-7 and 4 belong to the carrier, the rest to the modulator.
void DecodeInstrument(FmCore* core, int ch, int32_t number) {
  const uint8_t* p = (number == 0) ? &core->registers[kUser] : kInstruments[(number - 1) & 15];
  FmSlot& m = Modulator(core, ch);
  FmSlot& c = Carrier(core, ch);
  SetPatchFlags(m, p[0]);
  SetPatchFlags(c, p[1]);
  m.KL = (p[2] >> 6) & 3;
  m.TL = p[2] & 0x3F;
  c.KL = (p[3] >> 6) & 3;
  c.WF = (p[3] >> 4) & 1;
  m.WF = (p[3] >> 3) & 1;
  m.FB = p[3] & 7;
  m.AR = p[4] >> 4;
  m.DR = p[4] & 15;
  c.AR = p[5] >> 4;
  c.DR = p[5] & 15;
  m.SL = p[6] >> 4;
  m.RR = p[6] & 15;
  c.SL = p[7] >> 4;
  c.RR = p[7] & 15;
}

// Step for the slot's present state. In release the channel's sustain bit forces rate 5, otherwise
// a patch with EG clear uses 7 and one with EG set its own RR. States that stand still get 0.
int32_t EnvelopeStepOf(const FmSlot& s) {
  switch (s.envelopeState) {
    case EnvAttack:
      return AttackStepTable[s.AR][s.keyScale];
    case EnvDecay:
      return DecayStepTable[s.DR][s.keyScale];
    case EnvSustain:
      return DecayStepTable[s.RR][s.keyScale];
    case EnvRelease:
      if (s.sustain) return DecayStepTable[5][s.keyScale];
      if (s.EG == 0) return DecayStepTable[7][s.keyScale];
      return DecayStepTable[s.RR][s.keyScale];
    default:
      return 0;
  }
}

// Recomputes everything a slot caches from the tables. It must run after any change to the patch,
// pitch, volume, sustain bit or envelope state made outside EnvelopeStep.
void Refresh(FmSlot& s) {
  s.phaseStep = PhaseStepTable[s.fnum & 511][s.block & 7][s.ML & 15];
  int32_t level = s.type ? s.volume : s.TL;
  s.totalLevel = TotalLevelTable[(s.fnum >> 5) & 15][s.block & 7][level & 63][s.KL & 3];
  s.keyScale = KeyScaleTable[(s.fnum >> 8) & 1][s.block & 7][s.KR & 1];
  s.sineTable = s.WF ? HalfSine : FullSine;
  // Comes last because EnvelopeStepOf looks up the keyScale set above.
  s.envelopeStep = EnvelopeStepOf(s);
}

void RefreshChannel(FmCore* core, int ch) {
  Refresh(Modulator(core, ch));
  Refresh(Carrier(core, ch));
}

// Joins the 9-bit fnum from its two registers and gives both slots the same pitch: 0x20 in the low
// register and 0x19 in the other make fnum 288, block 4.
void SetFnum(FmCore* core, int ch) {
  int32_t fnum = ((core->registers[kKeyBlock + ch] & 1) << 8) + core->registers[kFnumLow + ch];
  int32_t block = (core->registers[kKeyBlock + ch] >> 1) & 7;
  Modulator(core, ch).fnum = Carrier(core, ch).fnum = fnum;
  Modulator(core, ch).block = Carrier(core, ch).block = block;
}

// Works out the attenuation for this sample, then advances the phase. The phase has 7 whole bits
// above 15 fraction bits; attack reads it through AttackCurve, the other states use it directly,
// so 0 is the loudest point.
void EnvelopeStep(FmSlot& s, int32_t tremolo) {
  int32_t e = 127;
  switch (s.envelopeState) {
    case EnvAttack:
      e = AttackCurve[(s.envelopePhase >> 15) & 127];
      s.envelopePhase += s.envelopeStep;
      // Bit 22 is 128 << 15, so it shows that the attack has run through its 128 entries.
      if ((s.envelopePhase & (1 << 22)) || s.AR == 15) {
        e = 0;
        s.envelopePhase = 0;
        s.envelopeState = EnvDecay;
        s.envelopeStep = DecayStepTable[s.DR][s.keyScale];
      }
      break;
    case EnvDecay:
      e = s.envelopePhase >> 15;
      s.envelopePhase += s.envelopeStep;
      if (uint32_t(s.envelopePhase) >= kSustainLevel[s.SL & 15]) {
        // Pinned to the exact sustain level, since a large step may have passed it.
        s.envelopePhase = int32_t(kSustainLevel[s.SL & 15]);
        if (s.EG) {
          s.envelopeState = EnvSustainHold;
          s.envelopeStep = 0;
        } else {
          s.envelopeState = EnvSustain;
          s.envelopeStep = DecayStepTable[s.RR][s.keyScale];
        }
      }
      break;
    case EnvSustainHold:
      e = s.envelopePhase >> 15;
      // A new patch may clear EG while the note is held; the level then starts to fall.
      if (s.EG == 0) {
        s.envelopeState = EnvSustain;
        s.envelopeStep = DecayStepTable[s.RR][s.keyScale];
      }
      break;
    case EnvSustain:
    case EnvRelease:
      e = s.envelopePhase >> 15;
      s.envelopePhase += s.envelopeStep;
      if (e > 127) {
        s.envelopeState = EnvFinished;
        e = 127;
      }
      break;
    default:
      e = 127;
      break;
  }
  // Both terms are in 0.375 dB steps and are doubled to the 0.1875 dB steps of DbToLinear. The cap
  // of 255 counts as silence in CalcSample.
  int32_t out = (e + s.totalLevel) * 2;
  if (s.AM) out += tremolo;
  s.envelopeOutput = out > 255 ? 255 : out;
}

// Advances the oscillators, then all twelve slots, and only then mixes the channels. Phases and
// envelopes of masked channels thus keep running, and a channel comes back at its proper place in
// the note.
int32_t CalcSample(FmCore* core) {
  core->vibratoPhase = (core->vibratoPhase + VibratoStep) & 0xFFFF;
  core->tremoloPhase = (core->tremoloPhase + TremoloStep) & 0xFFFF;
  core->tremoloValue = TremoloTable[core->tremoloPhase >> 8];
  core->vibratoValue = VibratoTable[core->vibratoPhase >> 8];
  for (FmSlot& s : core->slots) {
    s.phase += s.PM ? (s.phaseStep * core->vibratoValue) >> 8 : s.phaseStep;
    s.phase &= 0x3FFFF;
    // The top 9 of the 18 phase bits index the 512-entry sine.
    s.phaseOutput = s.phase >> 9;
    EnvelopeStep(s, core->tremoloValue);
  }
  int32_t sum = 0;
  for (int ch = 0; ch < 6; ch++) {
    FmSlot& m = Modulator(core, ch);
    FmSlot& c = Carrier(core, ch);
    if ((core->mask & (1u << ch)) || c.envelopeState == EnvFinished) continue;
    m.output[1] = m.output[0];
    if (m.envelopeOutput >= 255) {
      m.output[0] = 0;
    } else {
      // Feedback grows with FB: a stored feedback of 2000 shifts the phase by 1000 at FB 7 and by
      // 15 at FB 1.
      int32_t fb = m.FB ? (m.feedback >> 1) >> (7 - m.FB) : 0;
      // Adding attenuations multiplies levels. The envelope is at most 254 here and the sine at
      // most 255 in its half, so their sum stays below 512 and cannot disturb the sign offset.
      m.output[0] = DbToLinear[(m.sineTable[(m.phaseOutput + fb) & 511] + m.envelopeOutput) & 1023];
    }
    // The average of the last two outputs bends the carrier's phase in this sample and the
    // modulator's own in the next.
    m.feedback = (m.output[0] + m.output[1]) >> 1;
    c.output[1] = c.output[0];
    if (c.envelopeOutput >= 255) {
      c.output[0] = 0;
    } else {
      c.output[0] = DbToLinear[(c.sineTable[(c.phaseOutput + m.feedback) & 511] + c.envelopeOutput) & 1023];
    }
    sum += (c.output[0] + c.output[1]) >> 1;
  }
  // Six channels of at most 2047 each reach 12282, so the cast loses nothing.
  return int16_t(sum);
}

}  // namespace

// The tables must be ready before FmCore_Reset, whose register writes look up steps in them.
FmCore* FmCore_Create(uint32_t clock, uint32_t rate) {
  if (clock != FmCoreClock) {
    FmCoreClock = clock;
    BuildClockTables();
  }
  if (rate != FmCoreRate) {
    FmCoreRate = rate;
    BuildRateTables();
  }
  // The zeroed memory matters: FmCore_Reset does not set quality, previous or next.
  FmCore* core = static_cast<FmCore*>(std::calloc(1, sizeof(FmCore)));
  if (core == nullptr) return nullptr;
  core->mask = 0;
  FmCore_Reset(core);
  return core;
}

void FmCore_Free(FmCore* core) { std::free(core); }

// Returns the core to silence, also lifting the channel mask; the quality setting is kept.
void FmCore_Reset(FmCore* core) {
  if (core == nullptr) return;
  core->addressLatch = 0;
  core->lastOutput = 0;
  core->vibratoPhase = 0;
  core->tremoloPhase = 0;
  core->mask = 0;
  for (int i = 0; i < 12; i++) {
    FmSlot& s = core->slots[i];
    s.type = i % 2;
    s.sineTable = FullSine;
    s.phase = s.phaseStep = 0;
    s.output[0] = s.output[1] = 0;
    s.feedback = 0;
    s.envelopeState = EnvOff;
    s.envelopeStep = 0;
    s.totalLevel = s.keyScale = s.sustain = 0;
    s.fnum = s.block = s.volume = 0;
    s.phaseOutput = 0;
    s.envelopeOutput = 0;
    // The end of the envelope: a slot put into release from here finishes on its first sample.
    s.envelopePhase = 1 << 22;
  }
  for (int32_t& k : core->keyStatus) k = 0;
  // Must follow the loop above, since Refresh reads the slot type. Writing zeros selects the user
  // instrument, itself all zeros, on each channel and leaves the keys off.
  for (uint32_t i = 0; i < 64; i++) FmCore_WriteRegister(core, i, 0);
  // Lengths of one output and one chip sample in units of 2^-31 second, used by
  // FmCore_CalcResampled. A rate of 44100 gives 48695 and a clock of 3579545 gives 43195. The 1
  // stands in for a zero divisor.
  core->realStep = uint32_t((1u << 31) / (FmCoreRate ? FmCoreRate : 1));
  uint32_t chipRate = FmCoreClock / 72;
  core->chipStep = uint32_t((1u << 31) / (chipRate ? chipRate : 1));
  core->time = 0;
}

void FmCore_SetRate(FmCore* core, uint32_t rate) {
  // With quality on the core runs at the chip's own rate, so the tables are built with Adjust
  // leaving the steps unscaled. The real output rate is put back afterwards.
  FmCoreRate = (core != nullptr && core->quality) ? uint32_t(kNativeRate) : rate;
  BuildRateTables();
  FmCoreRate = rate;
}

// Stores the byte in the register image and brings the affected channels up to date at once. The
// index wraps at 64, and indexes outside the handled ranges are ignored.
void FmCore_WriteRegister(FmCore* core, uint32_t index, uint32_t value) {
  if (core == nullptr) return;
  index &= 0x3F;
  value &= 0xFF;
  if (index <= 0x07) {
    core->registers[kUser + index] = uint8_t(value);
    for (int ch = 0; ch < 6; ch++) {
      // Only channels playing the user instrument follow an edit at once; others read these bytes
      // when they next select instrument 0.
      if (core->instrumentNumbers[ch] != 0) continue;
      DecodeInstrument(core, ch, 0);
      RefreshChannel(core, ch);
    }
  } else if (index >= 0x10 && index <= 0x15) {
    int ch = int(index - 0x10);
    core->registers[kFnumLow + ch] = uint8_t(value);
    SetFnum(core, ch);
    RefreshChannel(core, ch);
  } else if (index >= 0x20 && index <= 0x25) {
    int ch = int(index - 0x20);
    core->registers[kKeyBlock + ch] = uint8_t(value);
    SetFnum(core, ch);
    Carrier(core, ch).sustain = (value >> 5) & 1;
    if (value & 0x10) {
      for (int i = ch * 2; i < ch * 2 + 2; i++) {
        // Only a key going from off to on restarts the note, so rewriting the register with the
        // key held changes the pitch without a new attack.
        if (core->slotOnFlags[i]) continue;
        FmSlot& s = core->slots[i];
        s.envelopeState = EnvAttack;
        s.envelopePhase = 0;
        s.phase = 0;
      }
      core->keyStatus[ch] = 1;
    } else {
      FmSlot& c = Carrier(core, ch);
      // Release acts on the carrier alone; the modulator's envelope goes on as it was.
      if (core->slotOnFlags[ch * 2 + 1]) {
        // Converted through the attack curve so the level does not jump at the release.
        if (c.envelopeState == EnvAttack) c.envelopePhase = AttackCurve[(c.envelopePhase >> 15) & 127] << 15;
        c.envelopeState = EnvRelease;
      }
      core->keyStatus[ch] = 0;
    }
    // Runs after the state change so that envelopeStep is that of the new state.
    RefreshChannel(core, ch);
    // Updated last, because the tests above need the key state from before this write.
    for (int n = 0; n < 6; n++) {
      int32_t on = (core->registers[kKeyBlock + n] >> 4) & 1;
      core->slotOnFlags[n * 2] = core->slotOnFlags[n * 2 + 1] = on;
    }
  } else if (index >= 0x30 && index <= 0x35) {
    int ch = int(index - 0x30);
    core->registers[kInstVol + ch] = uint8_t(value);
    core->instrumentNumbers[ch] = int32_t(value >> 4);
    DecodeInstrument(core, ch, int32_t(value >> 4));
    // The 4-bit volume is an attenuation. Shifted, it indexes the 0.75 dB levels of
    // TotalLevelTable, 3 dB per unit: 5 becomes 20, or 15 dB.
    Carrier(core, ch).volume = int32_t(value & 0x0F) << 2;
    RefreshChannel(core, ch);
  }
}

void FmCore_RenderAdd(FmCore* core, int32_t* buffer, int32_t count, int32_t shift) {
  if (core == nullptr || buffer == nullptr) return;
  for (int32_t i = 0; i < count; i++) {
    int32_t s = CalcSample(core);
    // Adds to what the buffer holds, so the caller clears it first if it wants this sound alone.
    // The shift is unsigned to avoid signed overflow.
    buffer[i] += int32_t(uint32_t(s + 0x8000) << shift);
  }
}

void FmCore_SetQuality(FmCore* core, int32_t quality) {
  if (core == nullptr) return;
  // Stored first, because FmCore_SetRate reads it to choose the rate for the tables.
  core->quality = quality;
  FmCore_SetRate(core, FmCoreRate);
}

// With quality on, runs the chip at its own rate and interpolates linearly between its last two
// samples; otherwise it returns one sample directly.
int32_t FmCore_CalcResampled(FmCore* core) {
  if (core == nullptr) return 0;
  if (!core->quality) return CalcSample(core);
  // Afterwards, time is how far the newest chip sample lies beyond the output instant. From 0,
  // with steps 48695 and 43195, two chip samples are made and 37695 remains, so previous weighs
  // 37695 and next 5500 out of 43195.
  while (core->realStep > core->time) {
    core->time += core->chipStep;
    core->previous = core->next;
    core->next = CalcSample(core);
  }
  core->time -= core->realStep;
  int64_t chip = core->chipStep ? core->chipStep : 1;
  core->lastOutput = int32_t((int64_t(core->next) * (chip - core->time) + int64_t(core->previous) * core->time) / chip);
  return core->lastOutput;
}

// Replaces the whole mask and returns the old one, so that a caller can put it back.
uint32_t FmCore_SetMask(FmCore* core, uint32_t mask) {
  if (core == nullptr) return 0;
  uint32_t old = core->mask;
  core->mask = mask;
  return old;
}

uint32_t FmCore_ToggleMask(FmCore* core, uint32_t mask) {
  if (core == nullptr) return 0;
  uint32_t old = core->mask;
  core->mask ^= mask;
  return old;
}

// Slots hold copies of table entries, so after a rebuild they keep their old steps until this or a
// register write refreshes them.
void FmCore_RefreshAll(FmCore* core) {
  if (core == nullptr) return;
  for (int ch = 0; ch < 6; ch++) RefreshChannel(core, ch);
}

// Even ports latch a register number and odd ports write to it. The latch does not advance, so
// repeated data writes hit the same register.
void FmCore_WritePort(FmCore* core, uint32_t port, uint32_t value) {
  if (core == nullptr) return;
  if (port & 1) {
    FmCore_WriteRegister(core, uint32_t(core->addressLatch), value);
  } else {
    core->addressLatch = int32_t(value & 0xFF);
  }
}

// The pointers lead to the shared tables themselves, so a later rebuild changes what an earlier
// view shows.
FmTableView FmCore_Tables() {
  return {AttackCurve, DbToLinear, FullSine, HalfSine, TotalLevelTable, PhaseStepTable};
}
