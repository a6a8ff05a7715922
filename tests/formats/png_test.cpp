// The PNG reader in this process: what a file can make it take
// in memory. A chunk's length comes from the file; a few bytes that claim a
// chunk of 2 GB must not have 2 GB taken for it.
#include "formats/png.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// The signature, a 2 by 1 header of 8-bit palette indices and a palette of
// red and blue, each chunk with its checksum.
const std::vector<uint8_t> Start = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
    0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x6c, 0xa1, 0xfd, 0x8e};
// The image data (the pixels 0 and 1) and the end chunk.
const std::vector<uint8_t> Rest = {0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
                                   0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0xbf, 0x7a, 0x3f, 0x4a, 0x00,
                                   0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The process's peak of address space, in kB.
long PeakKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmPeak: %ld kB", &kb) == 1) break;
  std::fclose(status);
  return kb;
}

struct Load {
  int result = -1;
  long peakBeforeKb = -1;  // the peak of address space before the load
  long grownKb = -1;       // how far it rose
  uint16_t width = 0;
  uint8_t pixels[2] = {0, 0};
};

// LoadPng of `name` in a child process, whose peak of address space starts
// at what it holds when forked.
Load LoadInAChild(const std::string& name) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    Load load;
    load.peakBeforeKb = PeakKb();
    uint8_t palette[PngPaletteBytes];
    load.result = LoadPng(name, PictureBuffer, palette);
    load.grownKb = PeakKb() - load.peakBeforeKb;
    load.width = PicWidth;
    load.pixels[0] = PictureBuffer[0];
    load.pixels[1] = PictureBuffer[1];
    const bool whole = write(pipeEnds[1], &load, sizeof load) == static_cast<ssize_t>(sizeof load);
    _exit(whole ? 0 : 1);
  }
  close(pipeEnds[1]);
  Load load;
  const bool whole = read(pipeEnds[0], &load, sizeof load) == static_cast<ssize_t>(sizeof load);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return whole ? load : Load{};
}

TEST(PngMemoryTest, AChunkClaimingGigabytesTakesNoGigabytes) {
  TempDir dir;
  PlatformReset();
  PictureBuffer = AllocatePlane();
  std::memset(PictureBuffer, 7, PlaneSize);
  PicWidth = 5;
  struct Case {
    const char* what;
    std::vector<uint8_t> after;  // what follows the header and palette
    int result;
    uint16_t width;
    uint8_t first, second;
  };
  // 2,000,000,000 bytes claimed (4,194,305 in the last but one: one byte more
  // than the 4 MB that one allocation of libpng's may take while reading),
  // and the file ends after the chunk's type.
  const std::vector<Case> cases = {
      {"a compressed text", {0x77, 0x35, 0x94, 0x00, 'z', 'T', 'X', 't'}, PngCutShort, 5, 7, 7},
      {"a text", {0x77, 0x35, 0x94, 0x00, 't', 'E', 'X', 't'}, PngCutShort, 5, 7, 7},
      {"an international text", {0x77, 0x35, 0x94, 0x00, 'i', 'T', 'X', 't'}, PngCutShort, 5, 7, 7},
      {"a colour profile", {0x77, 0x35, 0x94, 0x00, 'i', 'C', 'C', 'P'}, PngCutShort, 5, 7, 7},
      {"a text one byte over the cap", {0x00, 0x40, 0x00, 0x01, 't', 'E', 'X', 't'}, PngCutShort, 5, 7, 7},
      {"nothing: the whole picture", Rest, 0, 2, 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = Start;
    file.insert(file.end(), c.after.begin(), c.after.end());
    WriteFileBytes("CLAIM.PNG", file);
    const Load load = LoadInAChild("CLAIM.PNG");
    EXPECT_EQ(load.result, c.result) << c.what;
    // The peak was read; a chunk claiming more than one allocation may take
    // has nothing taken for it, so the peak rose by less than that cap.
    ASSERT_GT(load.peakBeforeKb, 0) << c.what << ": no VmPeak in /proc/self/status";
    EXPECT_LT(load.grownKb, 4 * 1024) << c.what << ": the address space grew by " << load.grownKb << " kB";
    EXPECT_EQ(load.width, c.width) << c.what;
    EXPECT_EQ(load.pixels[0], c.first) << c.what;
    EXPECT_EQ(load.pixels[1], c.second) << c.what;
  }
  FreePlane(PictureBuffer);
  PictureBuffer = nullptr;
}

}  // namespace
