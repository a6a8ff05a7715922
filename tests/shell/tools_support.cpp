/*
 * Plays groups of input against the program and gives tests the means to judge the outcome.
 * RunPasses joins the start-up keys, the groups and the closing dumps into one script, runs it and
 * reads the dumps back. Tests then build the picture they expect from StartPicture, Put and
 * PutMap, and compare it with PlaneDifference, whose empty answer means equal.
 */
#include "shell/tools_support.h"

#include <sstream>

PassRun RunPasses(const std::vector<std::string>& groups, const std::vector<std::string>& args, bool unprivileged,
                  const std::string& outFolder) {
  std::string script = PastStartScreen;
  // The wait after each group gives the main loop a pass to act on it; an empty group is thus a
  // pass without new input.
  for (const std::string& group : groups) script += group + "\nwait 50\n";
  const std::string out = outFolder + "/run-";
  script += "state " + out + "state.txt\ndump picture " + out + "picture.bin\ndump buffer " + out + "buffer.bin\n";
  PassRun run;
  run.result = RunPelmora(script, args, unprivileged);
  run.state = ReadState(out + "state.txt");
  run.picture = ReadFileBytes(out + "picture.bin");
  run.buffer = ReadFileBytes(out + "buffer.bin");
  return run;
}

std::vector<uint8_t> StartPicture() {
  std::vector<uint8_t> plane(64000, 0);
  for (int y = 0; y < 31; ++y)
    for (int x = 0; x < 31; ++x) Put(plane, x, y, static_cast<uint8_t>(31 + 2 * (x + y)));
  return plane;
}

void PutMap(std::vector<uint8_t>& plane, int x, int y, const std::vector<std::string>& rows, uint8_t colour) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == '#') Put(plane, x + static_cast<int>(c), y + static_cast<int>(r), colour);
}

std::string PlaneDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
  if (actual.size() != expected.size())
    return "size " + std::to_string(actual.size()) + " != " + std::to_string(expected.size());
  std::ostringstream out;
  int shown = 0, count = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    ++count;
    // Lists the first six differences but goes on counting, so the total at the end is complete.
    if (shown++ < 6)
      out << "(" << i % 320 << ", " << i / 320 << ") " << int(actual[i]) << " != " << int(expected[i]) << "; ";
  }
  if (count > 0) out << count << " pixels differ";
  return out.str();
}

bool ShowsYesNoBox(const std::vector<uint8_t>& screen) {
  // Tests the size first, since At throws for a pixel beyond the end of a short or empty dump.
  return screen.size() == 64000 && At(screen, 89, 84) == 148 && At(screen, 90, 116) == 137 &&
         At(screen, 160, 86) == 143;
}
