// Scripted runs of the main loop, one group of input commands per pass, for
// the tests of the tools, undo and the edit commands.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/shell_support.h"

// Each group is given at the start of a pass's wait and acted on by that
// pass; after the last group the state, the picture and the ScreenBuffer are
// written out.
struct PassRun {
  RunResult result;
  std::map<std::string, std::string> state;
  std::vector<uint8_t> picture;
  std::vector<uint8_t> buffer;
};
// The outputs go to `outFolder`; `unprivileged` as for RunPelmora.
PassRun RunPasses(const std::vector<std::string>& groups, const std::vector<std::string>& args = {},
                  bool unprivileged = false, const std::string& outFolder = ".");

// The start-up picture: 31 + 2 (x + y) on the top-left 31 by 31 pixels, 0
// elsewhere.
std::vector<uint8_t> StartPicture();

// A pixel of a 320 by 200 plane.
inline uint8_t At(const std::vector<uint8_t>& plane, int x, int y) {
  return plane.at(static_cast<size_t>(y * 320 + x));
}
inline void Put(std::vector<uint8_t>& plane, int x, int y, uint8_t colour) {
  plane.at(static_cast<size_t>(y * 320 + x)) = colour;
}
// The pixels of a small map, '#' marking `colour`, with its top-left at
// (x, y); other characters leave the plane as it is.
void PutMap(std::vector<uint8_t>& plane, int x, int y, const std::vector<std::string>& rows, uint8_t colour);

// The pixels that differ between two planes, as "(x, y) a != b" lines (at
// most a few), empty when they are the same.
std::string PlaneDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected);

// True when VideoMemory, as dumped, shows the yes/no box's frame.
bool ShowsYesNoBox(const std::vector<uint8_t>& screen);
