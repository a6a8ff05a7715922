// What the reader harnesses share: the file each input is written to, and a
// way of taking the call's arguments from the front of an input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// This process's private folder (made once, under $TMPDIR or /tmp) and the
// one file in it that every input is written to.
inline std::string FuzzFolder;
inline std::string FuzzFile;

inline void RemoveFuzzFile() {
  unlink(FuzzFile.c_str());
  rmdir(FuzzFolder.c_str());
}

// Write `size` bytes as the whole of the input file and give its host path
// (it holds a "/", so the readers take it as it stands).
inline const std::string& WriteFuzzFile(const uint8_t* data, size_t size) {
  if (FuzzFile.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelmora-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    FuzzFolder = pattern;
    FuzzFile = pattern + "/INPUT.DAT";
    std::atexit(RemoveFuzzFile);
  }
  std::FILE* out = std::fopen(FuzzFile.c_str(), "wb");
  if (!out || (size > 0 && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0) {
    std::perror(FuzzFile.c_str());
    std::abort();
  }
  return FuzzFile;
}

// The unread rest of an input. A take past its end gives 0s.
struct FuzzInput {
  const uint8_t* data;
  size_t size;
};

inline uint8_t Take8(FuzzInput& in) {
  if (in.size == 0) return 0;
  --in.size;
  return *in.data++;
}

inline uint16_t Take16(FuzzInput& in) {
  const uint8_t low = Take8(in);
  return static_cast<uint16_t>(low | Take8(in) << 8);
}

// A broken promise of a reader: said, then a crash for libFuzzer to keep.
[[noreturn]] inline void FuzzFail(const char* what) {
  std::fprintf(stderr, "reader check failed: %s\n", what);
  std::abort();
}
