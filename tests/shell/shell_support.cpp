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
