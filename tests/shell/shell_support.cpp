#include "shell/shell_support.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadState(const std::string& path) {
  std::map<std::string, std::string> state;
  std::istringstream in(ReadFileText(path));
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) state[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return state;
}

DataCopy::DataCopy() {
  path = (fs::current_path() / "datacopy").string();
  fs::create_directory(path);
  for (const auto& entry : fs::directory_iterator(DataDir()))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), path + "/" + entry.path().filename().string());
  setenv("PELMORA_DATA", path.c_str(), 1);
}

DataCopy::~DataCopy() { unsetenv("PELMORA_DATA"); }

std::vector<uint8_t> TinyPcx(uint8_t version) {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 10;
  bytes[1] = version;
  bytes[2] = 1;
  bytes[3] = 8;
  bytes[8] = 1;   // Xmax
  bytes[10] = 1;  // Ymax
  bytes[65] = 1;
  bytes[66] = 2;  // bytes per line
  for (int v : {5, 6, 7, 8}) bytes.push_back(static_cast<uint8_t>(v));
  bytes.push_back(12);
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<uint8_t>(i));
    bytes.push_back(static_cast<uint8_t>(255 - i));
    bytes.push_back(static_cast<uint8_t>(4 * i));
  }
  return bytes;
}
