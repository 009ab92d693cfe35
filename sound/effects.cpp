// The 47 effects: one row per voice, in the order the voices are taken from
// the pool, then the two effects drawn at random (birds and crackle) and
// `play` itself.
#include <algorithm>
#include <atomic>

#include "sound/sound.h"
#include "sound/synth.h"

namespace sound {

namespace {

using synth::kNoise;
using synth::kPulse;
using synth::kSaw;
using synth::kSine;
using synth::kSoftSquare;
using synth::kTriangle;

// Which of a row's frequencies the effect's pitch jitter multiplies.
enum Jitter : unsigned char { kFixed = 0, kStart = 1, kEnd = 2, kBoth = 3 };

// One voice of an effect. The table fills these fields by position, so a field added, removed or
// moved here silently shifts the meaning of the columns in kVoices unless each row is changed with
// it. An effect that needs several voices has several rows.
struct VoiceRow {
  // The number that play receives. indexRows uses it to find where an effect's rows begin, so rows
  // must be sorted by it; numbers may be skipped, as 40 and 44 are.
  unsigned char effect;
  unsigned char wave;
  // Start and end frequency. Equal values hold the pitch, as in effect 1 at 1318; different ones
  // sweep it, as in effect 0 from 900 down to 700. Noise rows put 0 in both.
  float f0, f1;
  // A Jitter value read as two bits: recipe tests kStart for f0 and kEnd for f1 separately, and
  // kBoth is 3 because it has both bits set.
  unsigned char jitter;
  // These three go to addVoice as arguments. Differing delays within one effect stagger its
  // voices: effect 3 repeats the same noise and triangle pair at 0, 0.11 and 0.22.
  float dur, vol, delay;
  // recipe copies these six into the voice without checking for a missing value. A row cut short
  // would therefore get 0 for the rest, not the defaults of 0.005 and 1.6, which is why the rows
  // spell them out.
  float attack, decayPow, filter, vibRate, vibDepth, bump;
};

// Noise voices have no frequency. Defaults: attack 0.005, decay power 1.6.
constexpr VoiceRow kVoices[] = {
    // fx wave         f0       f1       jitter  dur    vol    delay  attack decay filter vibR  vibD   bump
    {0,  kSine,       900,     700,     kFixed, 0.05f, 0.18f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {1,  kSoftSquare, 1318,    1318,    kFixed, 0.09f, 0.16f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {1,  kSoftSquare, 1760,    1760,    kFixed, 0.22f, 0.16f, 0.07f, 0.005f, 1.6f, 0,     0,    0,     0},
    {2,  kTriangle,   500,     900,     kFixed, 0.12f, 0.2f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {2,  kNoise,      0,       0,       kFixed, 0.08f, 0.05f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {3,  kNoise,      0,       0,       kFixed, 0.09f, 0.25f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {3,  kTriangle,   220,     160,     kFixed, 0.1f,  0.2f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {3,  kNoise,      0,       0,       kFixed, 0.09f, 0.25f, 0.11f, 0.005f, 1.6f, 0,     0,    0,     0},
    {3,  kTriangle,   220,     160,     kFixed, 0.1f,  0.2f,  0.11f, 0.005f, 1.6f, 0,     0,    0,     0},
    {3,  kNoise,      0,       0,       kFixed, 0.09f, 0.25f, 0.22f, 0.005f, 1.6f, 0,     0,    0,     0},
    {3,  kTriangle,   220,     160,     kFixed, 0.1f,  0.2f,  0.22f, 0.005f, 1.6f, 0,     0,    0,     0},
    {4,  kSoftSquare, 698.46f, 698.46f, kFixed, 0.35f, 0.14f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {4,  kSoftSquare, 880,     880,     kFixed, 0.35f, 0.14f, 0.09f, 0.005f, 1.6f, 0,     0,    0,     0},
    {4,  kSoftSquare, 1046.51f,1046.51f,kFixed, 0.35f, 0.14f, 0.18f, 0.005f, 1.6f, 0,     0,    0,     0},
    {4,  kSoftSquare, 1396.92f,1396.92f,kFixed, 0.35f, 0.14f, 0.27f, 0.005f, 1.6f, 0,     0,    0,     0},
    {4,  kSoftSquare, 1760.01f,1760.01f,kFixed, 0.35f, 0.14f, 0.36f, 0.005f, 1.6f, 0,     0,    0,     0},
    {5,  kSoftSquare, 220,     180,     kFixed, 0.18f, 0.2f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {6,  kSine,       660,     990,     kFixed, 0.1f,  0.18f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {6,  kSine,       990,     1320,    kFixed, 0.12f, 0.12f, 0.06f, 0.005f, 1.6f, 0,     0,    0,     0},
    {7,  kSoftSquare, 146,     146,     kFixed, 1.1f,  0.25f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {7,  kTriangle,   110,     110,     kFixed, 1.3f,  0.2f,  0.05f, 0.005f, 1.6f, 0,     0,    0,     0},
    {8,  kTriangle,   300,     220,     kFixed, 0.12f, 0.22f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {9,  kTriangle,   150,     90,      kFixed, 0.12f, 0.35f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {9,  kNoise,      0,       0,       kFixed, 0.05f, 0.12f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {10, kSoftSquare, 1900,    1700,    kFixed, 0.09f, 0.14f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {10, kNoise,      0,       0,       kFixed, 0.04f, 0.1f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {11, kSine,       700,     1100,    kFixed, 0.07f, 0.14f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {12, kSoftSquare, 220,     120,     kFixed, 0.5f,  0.16f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {12, kNoise,      0,       0,       kFixed, 0.45f, 0.35f, 0.55f, 0.005f, 1.6f, 0,     0,    0,     0},
    {12, kTriangle,   70,      45,      kFixed, 0.5f,  0.3f,  0.55f, 0.005f, 1.6f, 0,     0,    0,     0},
    {13, kNoise,      0,       0,       kFixed, 0.12f, 0.15f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {13, kNoise,      0,       0,       kFixed, 0.12f, 0.15f, 0.06f, 0.005f, 1.6f, 0,     0,    0,     0},
    {13, kNoise,      0,       0,       kFixed, 0.12f, 0.15f, 0.12f, 0.005f, 1.6f, 0,     0,    0,     0},
    {13, kNoise,      0,       0,       kFixed, 0.12f, 0.15f, 0.18f, 0.005f, 1.6f, 0,     0,    0,     0},
    {14, kNoise,      0,       0,       kFixed, 0.018f,0.16f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {14, kSine,       1100,    900,     kFixed, 0.025f,0.12f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {15, kNoise,      0,       0,       kFixed, 0.05f, 0.34f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {15, kSine,       160,     60,      kFixed, 0.16f, 0.32f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {15, kNoise,      0,       0,       kFixed, 0.22f, 0.1f,  0.05f, 0.005f, 1.6f, 0,     0,    0,     0},
    {16, kNoise,      0,       0,       kFixed, 0.16f, 0.22f, 0,     0.06f,  1.2f, 0.93f, 0,    0,     0},
    {16, kSine,       520,     780,     kBoth,  0.11f, 0.06f, 0.03f, 0.005f, 1.6f, 0,     0,    0,     0},
    {17, kNoise,      0,       0,       kFixed, 0.13f, 0.18f, 0,     0.03f,  1.6f, 0.95f, 0,    0,     0},
    {17, kSine,       700,     460,     kBoth,  0.09f, 0.05f, 0.02f, 0.005f, 1.6f, 0,     0,    0,     0},
    {18, kTriangle,   1250,    1250,    kBoth,  0.035f,0.09f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {18, kNoise,      0,       0,       kFixed, 0.02f, 0.04f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {19, kTriangle,   130,     85,      kStart, 0.14f, 0.3f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {19, kNoise,      0,       0,       kFixed, 0.12f, 0.16f, 0,     0.005f, 1.6f, 0.85f, 0,    0,     0},
    {20, kSoftSquare, 1500,    1100,    kStart, 0.03f, 0.1f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {20, kNoise,      0,       0,       kFixed, 0.025f,0.07f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {20, kSoftSquare, 1680,    1100,    kStart, 0.03f, 0.1f,  0.07f, 0.005f, 1.6f, 0,     0,    0,     0},
    {20, kNoise,      0,       0,       kFixed, 0.025f,0.07f, 0.07f, 0.005f, 1.6f, 0,     0,    0,     0},
    {20, kSoftSquare, 1860,    1100,    kStart, 0.03f, 0.1f,  0.14f, 0.005f, 1.6f, 0,     0,    0,     0},
    {20, kNoise,      0,       0,       kFixed, 0.025f,0.07f, 0.14f, 0.005f, 1.6f, 0,     0,    0,     0},
    {21, kNoise,      0,       0,       kFixed, 0.16f, 0.18f, 0,     0.005f, 1.6f, 0.7f,  0,    0,     0},
    {21, kNoise,      0,       0,       kFixed, 0.16f, 0.18f, 0.05f, 0.005f, 1.6f, 0.74f, 0,    0,     0},
    {21, kNoise,      0,       0,       kFixed, 0.16f, 0.18f, 0.1f,  0.005f, 1.6f, 0.78f, 0,    0,     0},
    {21, kNoise,      0,       0,       kFixed, 0.16f, 0.18f, 0.15f, 0.005f, 1.6f, 0.82f, 0,    0,     0},
    {21, kNoise,      0,       0,       kFixed, 0.16f, 0.18f, 0.2f,  0.005f, 1.6f, 0.86f, 0,    0,     0},
    {21, kNoise,      0,       0,       kFixed, 0.16f, 0.18f, 0.25f, 0.005f, 1.6f, 0.9f,  0,    0,     0},
    {21, kTriangle,   90,      50,      kFixed, 0.4f,  0.3f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {22, kSoftSquare, 2100,    2000,    kStart, 0.07f, 0.09f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {22, kSoftSquare, 2400,    2000,    kStart, 0.07f, 0.09f, 0.05f, 0.005f, 1.6f, 0,     0,    0,     0},
    {22, kSoftSquare, 2100,    2000,    kStart, 0.07f, 0.09f, 0.1f,  0.005f, 1.6f, 0,     0,    0,     0},
    {22, kSoftSquare, 2400,    2000,    kStart, 0.07f, 0.09f, 0.15f, 0.005f, 1.6f, 0,     0,    0,     0},
    {22, kSine,       1568,    1568,    kFixed, 0.35f, 0.12f, 0.22f, 0.005f, 1.6f, 0,     0,    0,     0},
    {23, kSine,       1396.92f,1396.92f,kFixed, 0.5f,  0.07f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {23, kSine,       1760.01f,1760.01f,kFixed, 0.5f,  0.07f, 0.045f,0.005f, 1.6f, 0,     0,    0,     0},
    {23, kSine,       2093.02f,2093.02f,kFixed, 0.5f,  0.07f, 0.09f, 0.005f, 1.6f, 0,     0,    0,     0},
    {23, kSine,       2793.84f,2793.84f,kFixed, 0.5f,  0.07f, 0.135f,0.005f, 1.6f, 0,     0,    0,     0},
    {23, kSine,       3520.02f,3520.02f,kFixed, 0.5f,  0.07f, 0.18f, 0.005f, 1.6f, 0,     0,    0,     0},
    {23, kSine,       4186.03f,4186.03f,kFixed, 0.5f,  0.07f, 0.225f,0.005f, 1.6f, 0,     0,    0,     0},
    {24, kSaw,        349.23f, 349.23f, kFixed, 0.12f, 0.13f, 0,     0.015f, 0.7f, 0.55f, 0,    0,     0},
    {24, kSaw,        349.23f, 349.23f, kFixed, 0.12f, 0.13f, 0.102f,0.015f, 0.7f, 0.55f, 0,    0,     0},
    {24, kSaw,        440,     440,     kFixed, 0.16f, 0.13f, 0.204f,0.015f, 0.7f, 0.55f, 0,    0,     0},
    {24, kSaw,        523.25f, 523.25f, kFixed, 0.16f, 0.13f, 0.34f, 0.015f, 0.7f, 0.55f, 0,    0,     0},
    {24, kSaw,        698.46f, 698.46f, kFixed, 0.6f,  0.13f, 0.476f,0.015f, 0.7f, 0.55f, 5.5f, 0.008f, 0},
    {25, kSaw,        98,      96,      kFixed, 1.6f,  0.08f, 0,     0.12f,  0.6f, 0.8f,  0,    0,     0},
    {25, kSaw,        196,     192,     kFixed, 1.5f,  0.03f, 0,     0.15f,  0.6f, 0.75f, 0,    0,     0},
    {26, kNoise,      0,       0,       kFixed, 0.45f, 0.3f,  0,     0.01f,  2.2f, 0.6f,  0,    0,     0},
    {26, kSine,       900,     1800,    kStart, 0.06f, 0.06f, 0.12f, 0.005f, 1.6f, 0,     0,    0,     0},
    {26, kSine,       1300,    2100,    kStart, 0.06f, 0.06f, 0.21f, 0.005f, 1.6f, 0,     0,    0,     0},
    {26, kSine,       1700,    2400,    kStart, 0.06f, 0.06f, 0.3f,  0.005f, 1.6f, 0,     0,    0,     0},
    {27, kSine,       1046,    1046,    kBoth,  0.9f,  0.12f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {27, kSine,       2093,    2093,    kBoth,  0.5f,  0.05f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {28, kSine,       380,     1100,    kBoth,  0.06f, 0.16f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {28, kSine,       1500,    1500,    kFixed, 0.12f, 0.05f, 0.05f, 0.005f, 1.6f, 0,     0,    0,     0},
    {29, kSine,       698.46f, 698.46f, kFixed, 0.9f,  0.09f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {29, kSine,       1046.51f,1046.51f,kFixed, 0.9f,  0.08f, 0.16f, 0.005f, 1.6f, 0,     0,    0,     0},
    {30, kTriangle,   1396.92f,1396.92f,kFixed, 0.6f,  0.08f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {30, kTriangle,   1760.01f,1760.01f,kFixed, 0.6f,  0.08f, 0.2f,  0.005f, 1.6f, 0,     0,    0,     0},
    {30, kTriangle,   1975.54f,1975.54f,kFixed, 0.6f,  0.08f, 0.4f,  0.005f, 1.6f, 0,     0,    0,     0},
    {31, kSaw,        196,     185,     kFixed, 0.6f,  0.12f, 0,     0.005f, 1.6f, 0.7f,  0,    0,     0},
    {31, kSaw,        207,     196,     kFixed, 0.6f,  0.1f,  0.02f, 0.005f, 1.6f, 0.7f,  0,    0,     0},
    {32, kSoftSquare, 1320,    1320,    kFixed, 0.18f, 0.1f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSine,       2640,    2640,    kFixed, 0.1f,  0.04f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSoftSquare, 1320,    1320,    kFixed, 0.18f, 0.1f,  0.14f, 0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSine,       2640,    2640,    kFixed, 0.1f,  0.04f, 0.14f, 0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSoftSquare, 1320,    1320,    kFixed, 0.18f, 0.1f,  0.28f, 0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSine,       2640,    2640,    kFixed, 0.1f,  0.04f, 0.28f, 0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSoftSquare, 1320,    1320,    kFixed, 0.18f, 0.1f,  0.42f, 0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSine,       2640,    2640,    kFixed, 0.1f,  0.04f, 0.42f, 0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSoftSquare, 1320,    1320,    kFixed, 0.18f, 0.1f,  0.56f, 0.005f, 1.6f, 0,     0,    0,     0},
    {32, kSine,       2640,    2640,    kFixed, 0.1f,  0.04f, 0.56f, 0.005f, 1.6f, 0,     0,    0,     0},
    {33, kNoise,      0,       0,       kFixed, 1.4f,  0.32f, 0,     0.04f,  1.3f, 0.985f,0,    0,     0},
    {33, kNoise,      0,       0,       kFixed, 1.9f,  0.25f, 0.22f, 0.04f,  1.3f, 0.985f,0,    0,     0},
    {33, kNoise,      0,       0,       kFixed, 2.4f,  0.18f, 0.44f, 0.04f,  1.3f, 0.985f,0,    0,     0},
    {34, kSaw,        587,     587,     kFixed, 0.42f, 0.07f, 0,     0.02f,  0.25f,0.6f,  0,    0,     0},
    {34, kSaw,        440,     440,     kFixed, 0.42f, 0.07f, 0.4f,  0.02f,  0.25f,0.6f,  0,    0,     0},
    {34, kSaw,        587,     587,     kFixed, 0.42f, 0.07f, 0.8f,  0.02f,  0.25f,0.6f,  0,    0,     0},
    {34, kSaw,        440,     440,     kFixed, 0.42f, 0.07f, 1.2f,  0.02f,  0.25f,0.6f,  0,    0,     0},
    {34, kSaw,        587,     587,     kFixed, 0.42f, 0.07f, 1.6f,  0.02f,  0.25f,0.6f,  0,    0,     0},
    {34, kSaw,        440,     440,     kFixed, 0.42f, 0.07f, 2.0f,  0.02f,  0.25f,0.6f,  0,    0,     0},
    {34, kSaw,        587,     587,     kFixed, 0.42f, 0.07f, 2.4f,  0.02f,  0.25f,0.6f,  0,    0,     0},
    {34, kSaw,        440,     440,     kFixed, 0.42f, 0.07f, 2.8f,  0.02f,  0.25f,0.6f,  0,    0,     0},
    {35, kPulse,      620,     520,     kBoth,  0.06f, 0.12f, 0,     0.008f, 1.6f, 0.35f, 0,    0,     0},
    {35, kPulse,      620,     520,     kBoth,  0.06f, 0.12f, 0.11f, 0.008f, 1.6f, 0.35f, 0,    0,     0},
    {35, kPulse,      620,     520,     kBoth,  0.06f, 0.12f, 0.22f, 0.008f, 1.6f, 0.35f, 0,    0,     0},
    {35, kPulse,      760,     560,     kBoth,  0.22f, 0.13f, 0.36f, 0.02f,  1.0f, 0.3f,  0,    0,     0.15f},
    {36, kSaw,        118,     132,     kBoth,  0.45f, 0.1f,  0,     0.12f,  0.5f, 0.93f, 0,    0,     0},
    {36, kSaw,        140,     98,      kBoth,  1.0f,  0.1f,  0.35f, 0.1f,   0.9f, 0.8f,  4.5f, 0.01f, 0.08f},
    {37, kPulse,      440,     380,     kBoth,  0.6f,  0.15f, 0,     0.04f,  0.8f, 0.45f, 17,   0.05f, 0},
    {38, kSaw,        215,     230,     kBoth,  1.4f,  0.05f, 0,     0.4f,   1.0f, 0.6f,  7,    0.03f, 0},
    {38, kSaw,        233,     240,     kBoth,  1.4f,  0.05f, 0.3f,  0.4f,   1.0f, 0.6f,  10,   0.03f, 0},
    {39, kPulse,      1350,    1150,    kBoth,  0.22f, 0.07f, 0,     0.02f,  0.9f, 0.55f, 0,    0,     0.35f},
    {39, kPulse,      1350,    1150,    kBoth,  0.19f, 0.07f, 0.26f, 0.02f,  0.9f, 0.55f, 0,    0,     0.35f},
    {39, kPulse,      1350,    1150,    kBoth,  0.16f, 0.07f, 0.52f, 0.02f,  0.9f, 0.55f, 0,    0,     0.35f},
    // 40 Birds: drawn at random below.
    {41, kSine,       380,     470,     kBoth,  2.4f,  0.08f, 0,     0.4f,   0.9f, 0,     5,    0.012f, 0.35f},
    {42, kSine,       1750,    1700,    kBoth,  0.25f, 0.08f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {42, kNoise,      0,       0,       kFixed, 0.03f, 0.06f, 0,     0.005f, 1.6f, 0,     0,    0,     0},
    {42, kSine,       1750,    1700,    kBoth,  0.25f, 0.08f, 0.42f, 0.005f, 1.6f, 0,     0,    0,     0},
    {42, kNoise,      0,       0,       kFixed, 0.03f, 0.06f, 0.42f, 0.005f, 1.6f, 0,     0,    0,     0},
    {43, kNoise,      0,       0,       kFixed, 0.24f, 0.08f, 0,     0.08f,  0.7f, 0.5f,  0,    0,     0},
    {43, kNoise,      0,       0,       kFixed, 0.24f, 0.08f, 0.27f, 0.08f,  0.7f, 0.65f, 0,    0,     0},
    {43, kNoise,      0,       0,       kFixed, 0.24f, 0.08f, 0.54f, 0.08f,  0.7f, 0.5f,  0,    0,     0},
    // 44 Crackle: drawn at random below.
    {45, kNoise,      0,       0,       kFixed, 1.4f,  0.2f,  0,     0.12f,  0.6f, 0.75f, 0,    0,     0},
    {45, kNoise,      0,       0,       kFixed, 1.2f,  0.1f,  0.15f, 0.2f,   0.9f, 0.25f, 0,    0,     0},
    {46, kNoise,      0,       0,       kFixed, 0.03f, 0.1f,  0,     0.005f, 1.6f, 0,     0,    0,     0},
    {46, kNoise,      0,       0,       kFixed, 0.03f, 0.1f,  0.09f, 0.005f, 1.6f, 0,     0,    0,     0},
    {46, kNoise,      0,       0,       kFixed, 0.03f, 0.1f,  0.18f, 0.005f, 1.6f, 0,     0,    0,     0},
    {46, kNoise,      0,       0,       kFixed, 0.03f, 0.1f,  0.27f, 0.005f, 1.6f, 0,     0,    0,     0},
    {46, kSine,       1500,    1450,    kBoth,  0.3f,  0.16f, 0.42f, 0.005f, 1.6f, 0,     0,    0,     0},
};

// The rows of one effect are contiguous; where each effect's rows begin.
struct RowIndex {
  // Effect e owns the rows from first[e] up to, but not including, first[e + 1]. The one extra
  // entry gives the last effect an end as well, so recipe needs no special case for it.
  unsigned char first[kSfxCount + 1];
};

// Builds the index in a single forward pass: row is never reset, so each effect's search continues
// where the previous one stopped. Effect 0 has one row, effect 1 two and effect 2 two, which gives
// first[0] = 0, first[1] = 1, first[2] = 3 and first[3] = 5.
constexpr RowIndex indexRows() {
  RowIndex index{};
  const int rows = static_cast<int>(sizeof(kVoices) / sizeof(kVoices[0]));
  int row = 0;
  // The bound is inclusive to fill the extra end entry. An effect without rows gets the same start
  // as the next one: for 40 the search stops at the first row of 41, and for 41 it does not move,
  // so the range of 40 is empty.
  for (int effect = 0; effect <= kSfxCount; ++effect) {
    while (row < rows && kVoices[row].effect < effect) ++row;
    // The cast cannot lose anything as long as the row count stays below 256, which is asserted
    // below. The end entry holds the row count itself, not just the index of a last row.
    index.first[effect] = static_cast<unsigned char>(row);
  }
  return index;
}

// Being constexpr, the index is worked out during compilation, so it needs no set-up at start and
// follows the table whenever rows are added or removed.
constexpr RowIndex kRows = indexRows();

// Compares each row with the one before it. Equal numbers pass, since an effect may have many
// rows, and so do jumps such as 39 to 41; a step backwards fails.
constexpr bool rowsInOrder() {
  for (std::size_t i = 1; i < sizeof(kVoices) / sizeof(kVoices[0]); ++i)
    if (kVoices[i].effect < kVoices[i - 1].effect) return false;
  return true;
}
// indexRows depends on this order. A row of effect 3 placed after the rows of effect 5 would be
// passed over while looking for effect 6, and so would sound as part of effect 5 and be missing
// from effect 3.
static_assert(rowsInOrder(), "the rows of one effect must stay together, in effect order");
// The limit is 255 rows, not 256, because the end entry stores the count. With 256 rows it would
// wrap to 0 and the last effect's loop in recipe would not run at all.
static_assert(sizeof(kVoices) / sizeof(kVoices[0]) < 256, "row indexes are bytes");

// Starts the voices of a table effect in row order, so when the pool runs short the earlier rows
// are served first. The caller must have checked the effect number, because it indexes kRows
// directly; allocate does so.
void recipe(synth::State& s, int effect, float jitter) {
  for (int row = kRows.first[effect]; row < kRows.first[effect + 1]; ++row) {
    const VoiceRow& voiceRow = kVoices[row];
    // Jitter is one factor for the whole effect, so rows that use it stay in tune with each other.
    // With a factor of 1.04, the triangle of effect 19, marked kStart, begins at 135.2 instead of
    // 130 but still ends at 85.
    const float f0 = voiceRow.jitter & kStart ? voiceRow.f0 * jitter : voiceRow.f0;
    const float f1 = voiceRow.jitter & kEnd ? voiceRow.f1 * jitter : voiceRow.f1;
    synth::Voice* voice = synth::addVoice(s, f0, f1, voiceRow.dur, voiceRow.vol, voiceRow.wave, voiceRow.delay);
    // No voice was available for this row. The loop goes on rather than stopping, so the effect
    // may sound with some of its voices missing.
    if (!voice) continue;
    // addVoice has no parameters for the envelope, filter, vibrato and bump, so they are written
    // into the voice it returned. play holds the synth lock around this, so the voice is completed
    // before another play can touch the pool.
    voice->attack = voiceRow.attack;
    voice->decayPow = voiceRow.decayPow;
    voice->filter = voiceRow.filter;
    voice->vibRate = voiceRow.vibRate;
    voice->vibDepth = voiceRow.vibDepth;
    voice->bump = voiceRow.bump;
  }
}

// Four to eight chirps with random pitch, sweep, length and gaps.
void birds(synth::State& s) {
  // Maps a draw to a whole number: -1 gives 4, 0 gives 4 + 2 = 6 and 0.99 gives 4 + 4 = 8. The
  // upper limit of eight relies on the draw staying below 1.
  const int chirps = 4 + static_cast<int>((synth::noise(s) + 1.0f) * 2.5f);
  float start = 0.0f;
  for (int i = 0; i < chirps; ++i) {
    // Drawn into named variables, one after another, because C++ does not fix the order in which
    // function arguments are evaluated. Drawing inside the addVoice call could swap pitch, sweep
    // and length between compilers.
    const float a = synth::noise(s), b = synth::noise(s), c = synth::noise(s);
    // For draws between -1 and 1 the chirp begins between 2000 and 3800.
    const float from = 2900.0f + 900.0f * a;
    // The sweep always rises, by 300 to 1100, and the length runs from 0.05 to 0.11. With all
    // three draws at 0 the chirp goes from 2900 to 3600 in 0.08. The gap is drawn separately and
    // can be shorter than the chirp, so neighbours may overlap.
    synth::addVoice(s, from, from + 700.0f + 400.0f * b, 0.05f + 0.03f * (c + 1.0f), 0.045f, kSine, start);
    // A chirp without a free voice is skipped, but the draws above and this
    // gap still count, so the rest of the song keeps its timing.
    start += 0.07f + 0.04f * (synth::noise(s) + 1.0f);
  }
}

// A dark bed of noise under nine short random crackles.
void crackle(synth::State& s) {
  // The bed asks for its voice before the crackles do, so it has first claim on a nearly full
  // pool. If it gets none, the crackles are still added.
  if (synth::Voice* bed = synth::addVoice(s, 0, 0, 1.3f, 0.16f, kNoise, 0.0f)) {
    bed->attack = 0.25f;
    bed->decayPow = 0.8f;
    bed->filter = 0.18f;
  }
  // Each pass takes four draws whether or not a voice is free, so a full pool does not change the
  // random sequence that follows.
  for (int i = 0; i < 9; ++i) {
    // Shifts this crackle's start by up to 0.06 either way. As the starts are 0.13 apart, two
    // neighbours stay at least 0.01 apart and never change order.
    const float a = synth::noise(s);
    synth::noise(s);  // a frequency a noise voice would not use; the draw keeps the sequence
    const float c = synth::noise(s), e = synth::noise(s);
    // Lengths run from 0.005 to 0.045 and volumes from 0.04 to 0.16. The last crackle, i = 8,
    // starts around 0.05 + 1.04 = 1.09, at the latest 1.15, and so ends before the bed's 1.3 is
    // over.
    synth::addVoice(s, 0, 0, 0.025f + 0.02f * c, 0.1f + 0.06f * e, kNoise, 0.05f + 0.13f * i + 0.06f * a);
  }
}

}  // namespace

namespace synth {

// Turns an effect number into voices in the given state. It takes no lock itself: play calls it
// with the synth lock held, and another caller sharing that state must do the same. An unknown
// number returns before anything in the state changes.
void allocate(State& s, int effect, float volume) {
  if (effect < 0 || effect >= kSfxCount) return;
  // The volume travels in the state, not as an argument to birds, crackle or recipe. Only the top
  // is limited here, so 1.5 becomes 1; keeping out negative and NaN values is up to the caller,
  // and play does that.
  s.effectVolume = std::min(volume, 1.0f);
  // A factor from 0.96 to 1.04. It is drawn before the choice of effect, so birds, crackle and
  // effects with only kFixed rows use up a draw too; moving it into the last branch would change
  // their random sequence.
  const float jitter = 1.0f + 0.04f * noise(s);
  // Birds and Crackle have no rows in the table, so recipe would find an empty range and add
  // nothing for them.
  if (effect == static_cast<int>(Sfx::Birds)) {
    birds(s);
  } else if (effect == static_cast<int>(Sfx::Crackle)) {
    crackle(s);
  } else {
    recipe(s, effect, jitter);
  }
  // musicStep adds its notes to the same state without setting a volume of its own, so the
  // effect's value must not remain here after the effect has been added.
  s.effectVolume = 1.0f;
}

}  // namespace synth

namespace {
// Atomic because watchPlays and play use it without taking the synth lock. Null means nobody is
// watching.
std::atomic<PlayWatch> gWatch{nullptr};
}  // namespace

// There is room for one watcher: a new one replaces the old, and null turns watching off. A play
// that has already loaded the old pointer may still call it after this returns.
void watchPlays(PlayWatch watch) { gWatch.store(watch); }

// Checks its input, tells the watcher, and then adds voices if there is an output for them. A
// request at or below 0.01 is dropped before the watcher hears of it.
void play(int effect, float volume) {
  // `!(volume > 0.01f)` also turns away a NaN volume.
  if (!(volume > 0.01f) || effect < 0 || effect >= kSfxCount) return;
  // Loaded once into a local, so the pointer tested is the pointer called even if watchPlays
  // changes it in between. The call comes before the device check, so plays are reported in a
  // silent game too, and before the lock, so a watcher that calls play itself does not block on a
  // mutex it already holds. It receives the volume before allocate limits it.
  if (PlayWatch watch = gWatch.load()) watch(effect, volume);
  synth::Shared& shared = synth::shared();
  // Device 0 means none is open: muted, failed to open, or shut down. No callback would then mix
  // the voices, so none are added, unless the offline flag asks for them anyway.
  if (shared.device.load() == 0 && !shared.offline.load()) return;
  // Held for the whole of allocate, which changes the effect volume, the random sequence and the
  // voice pool together. Two plays running at once could otherwise start voices at each other's
  // volume.
  std::lock_guard<std::mutex> guard(synth::lock());
  synth::allocate(synth::state(), effect, volume);
}

}  // namespace sound
