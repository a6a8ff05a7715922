// The Filters on a whole 320 by 200 picture made from a fixed seed: its top
// half noise of every colour, its bottom half runs of 37 colours, and a
// palette made from the same seed. Each filter runs on the whole picture and
// on areas of odd sizes and places (one column, one pixel, the corner, the
// runs only); the whole plane's FNV-1a checksum afterwards must be the one
// written below, so that no byte of any filter's output, inside the area or
// outside it, may change when its code is made faster.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "picture/filters.h"
#include "platform/platform.h"

namespace {

uint32_t Next(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

std::vector<uint8_t> SeededPicture() {
  std::vector<uint8_t> plane(PlaneSize);
  uint32_t s = 12345;
  uint8_t run = 3;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      uint8_t& p = plane[y * ScreenWidth + x];
      if (y < ScreenHeight / 2) {
        p = static_cast<uint8_t>(Next(s) >> 11);
      } else {
        if (Next(s) % 8 == 0) run = static_cast<uint8_t>(3 + 7 * (Next(s) % 37));
        p = run;
      }
    }
  return plane;
}

std::vector<uint8_t> SeededDac() {
  std::vector<uint8_t> dac(768);
  uint32_t s = 777;
  for (uint8_t& c : dac) c = static_cast<uint8_t>(Next(s) >> 7);  // the top bits too: the filters mask them
  return dac;
}

uint64_t Checksum(const std::vector<uint8_t>& plane) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : plane) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

const FilterArea Areas[] = {
    {0, 0, 319, 199},      // the whole picture
    {13, 7, 250, 180},     // a selection off centre, odd and even sides
    {300, 190, 319, 199},  // the bottom-right corner
    {5, 50, 5, 120},       // one column
    {77, 33, 77, 33},      // one pixel
    {40, 110, 200, 199},   // the runs only
    {100, 90, 163, 109},   // across the noise and the runs
    {200, 0, 219, 199},    // tall and narrow
    {0, 150, 319, 170},    // wide and short, an odd height
};
constexpr int AreaCount = sizeof Areas / sizeof Areas[0];

enum Filter {
  Invert,
  TransColor,
  MagicColor,
  MagicColorDown,
  FreakColor,
  MeltImage,
  Smudge,
  Explosion,
  ColorMatch,
  FilterCount
};
const char* const Names[FilterCount] = {"Invert",    "TransColor", "MagicColor", "MagicColor down", "FreakColor",
                                        "MeltImage", "Smudge",     "Explosion",  "ColorMatch"};

void RunFilter(Filter f, uint8_t* plane, FilterArea a, const uint8_t* dac) {
  switch (f) {
    case Invert:
      InvertArea(plane, a);
      break;
    case TransColor:
      TransColorArea(plane, a, 3, 200);
      break;
    case MagicColor:
      MagicColorArea(plane, a, dac, 16, 47);
      break;
    case MagicColorDown:
      MagicColorArea(plane, a, dac, 250, 1);
      break;
    case FreakColor:
      FreakColorArea(plane, a);
      break;
    case MeltImage:
      MeltImageArea(plane, a, 9);
      break;
    case Smudge:
      SmudgeArea(plane, a, dac);
      break;
    case Explosion:
      ExplosionArea(plane, a, 9);
      break;
    case ColorMatch: {
      std::vector<uint8_t> other(768);
      for (int i = 0; i < 768; ++i) other[i] = static_cast<uint8_t>((i * 37 + 11) & 63);
      uint8_t map[256];
      NearestIndices(dac, other.data(), map);
      MapArea(plane, a, map);
      break;
    }
    default:
      break;
  }
}

// Recorded from the filters as they were first written, one row a filter,
// one column an area of the list above.
const uint64_t Expected[FilterCount][AreaCount] = {
    {0x72d594e5b5ec4b53ull, 0x4327331130d70c7full, 0xea652a531a8d1a47ull, 0x5d9bb279ce9e7ceaull, 0x6fd3262a62995732ull,
     0x34ca6e9e906743a7ull, 0x546427f04a57106bull, 0xe3fa13876e642ccbull, 0x47f7605cad36c54bull},
    {0x9693a3e8889eedd3ull, 0xbf5421e8d31aecb5ull, 0x5e76533c5f45c13full, 0xf38ca9a1ccd89f62ull, 0x5e76533c5f45c13full,
     0x18a7230499481cedull, 0xdfe6e45f7bcb960dull, 0x7d36a9cc9686b62aull, 0xbfb2b86f9fc05359ull},
    {0x8b498199e70debe1ull, 0xfd56e083251b8db7ull, 0x72ba93ef098477d1ull, 0x060b54616127da95ull, 0x155f8f0416c944ccull,
     0xb6cfd04899bfeeb8ull, 0xc8d080f1268da297ull, 0x396bd015218a1d14ull, 0xb15bfe93225c6d7aull},
    {0x64a5f36223c3e9d7ull, 0x4790eda275486200ull, 0x0d29144d40d3d5c4ull, 0x28b0fa32938e8a2full, 0x8d19e9955168d44cull,
     0x3b109fb75c8120c4ull, 0x68eeef8c82664564ull, 0x93979704fb79b05bull, 0x78e107e3c281f54aull},
    {0xbb8286bc6f8fd24full, 0xd368b3d2a8f71cb1ull, 0xd6f9fda797a40e38ull, 0x26c9a4341d63b7cfull, 0x5e76533c5f45c13full,
     0x6e223186d1be9be5ull, 0x1e066fb284529d62ull, 0x5262b73e38cbd30full, 0xeb19eab034cf07afull},
    {0xbb43b3b4e34fbc05ull, 0x38e32c3074b28577ull, 0x43961522db3996e4ull, 0x8a4abe70f8cf8d7full, 0x5e76533c5f45c13full,
     0x56df6e724e8151fcull, 0x00bc9593f32f7e19ull, 0x878a32e4b3e7ede8ull, 0xab5fdcaa62b97d77ull},
    {0x78ec084fbc6fcabaull, 0x23cee88e4f488298ull, 0x66b2ead3a07621c2ull, 0x5347a0d8d1fc864bull, 0x5e76533c5f45c13full,
     0x7a92f6eec612b8d3ull, 0xc8f2242fba90fea0ull, 0xe8c1dc6018f57904ull, 0x8ae05708ba03b572ull},
    {0x52032f1059f254c8ull, 0xf7a0aaa91994aa4bull, 0x68d5d27006bd47a5ull, 0x5e76533c5f45c13full, 0x5e76533c5f45c13full,
     0x3ca464c83fec16c9ull, 0x76e711aa72a5dcd6ull, 0xf98ac455073ab131ull, 0x8357ffbeb2cb07b2ull},
    {0xd05f65aa83e21fb8ull, 0xcc1e636ad3319311ull, 0xa071cddfdd09be7eull, 0xc0fe35b72895a001ull, 0x248542a842fdc6d7ull,
     0x1b373ad023851e25ull, 0x7fc25e6f1b65ddbeull, 0x72516589890f63c3ull, 0xe8696e37550491f7ull},
};

TEST(FiltersOnAPicture, TheSeededPictureIsTheOneTheChecksumsWereRecordedFrom) {
  EXPECT_EQ(Checksum(SeededPicture()), 0x5e76533c5f45c13full);
  EXPECT_EQ(Checksum(SeededDac()), 0xce43f1ca5821ee64ull);
}

TEST(FiltersOnAPicture, EachFilterOnEachAreaGivesTheRecordedBytes) {
  const std::vector<uint8_t> dac = SeededDac();
  const std::vector<uint8_t> start = SeededPicture();
  for (int f = 0; f < FilterCount; ++f) {
    for (int a = 0; a < AreaCount; ++a) {
      std::vector<uint8_t> plane = start;
      RunFilter(static_cast<Filter>(f), plane.data(), Areas[a], dac.data());
      const uint64_t sum = Checksum(plane);
      EXPECT_EQ(sum, Expected[f][a]) << Names[f] << " on area " << a;
    }
  }
}

// The Explosion one after another on the same plane: an area, one of the
// same size elsewhere, the first again, the whole picture, and the whole
// picture less its edge; the plane's checksum after each as recorded from
// the first Explosion.
TEST(FiltersOnAPicture, ExplosionsInTurnOnAreasOfTheSameAndOtherSizes) {
  std::vector<uint8_t> plane = SeededPicture();
  const FilterArea areas[] = {
      {10, 20, 109, 79}, {200, 130, 299, 189}, {10, 20, 109, 79}, {0, 0, 319, 199}, {1, 1, 318, 198}};
  const uint64_t expected[] = {0xfd8f5898eb3c3bf7ull, 0x102bada72d97fc14ull, 0xc0d833b4ea5a7516ull,
                               0xf03b5ce33504c214ull, 0xbc3019083d9d6d76ull};
  for (int i = 0; i < 5; ++i) {
    ExplosionArea(plane.data(), areas[i], 9);
    EXPECT_EQ(Checksum(plane), expected[i]) << "after Explosion " << i;
  }
}

}  // namespace
