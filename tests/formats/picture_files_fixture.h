// The fixture of the picture format tests: a picture plane and a screen
// plane of their own in a fresh working folder, and a picture size that no
// file of the tests has, so that a load that changes nothing shows.
#pragma once

#include <gtest/gtest.h>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "support/test_support.h"

constexpr uint16_t SentinelWidth = 77;
constexpr uint8_t SentinelHeight = 55;

class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    ResetShared();
    PictureBuffer = AllocatePlane();
    ScreenBuffer = AllocatePlane();
    PicWidth = SentinelWidth;
    PicHeight = SentinelHeight;
  }
  void TearDown() override {
    FreePlane(PictureBuffer);
    FreePlane(ScreenBuffer);
  }
  TempDir dir;
};

inline uint8_t At(const uint8_t* plane, int x, int y) { return plane[y * ScreenWidth + x]; }
