// What a listing costs: ScanDirectory of a folder of 1024 files (as the
// dialog does at every redraw of its list: two searches, a stat of every
// entry shown, the DOS names and the sort), beside a plain readdir of the
// same folder and a readdir with a stat of every entry. Once with 8.3 names,
// once with long names that all need aliases.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/shared.h"
#include "filedialog/listing.h"
#include "platform/platform.h"

namespace {

constexpr int Entries = 1024;

// A scratch folder of 1024 files as drive C:, made once per kind of name.
const std::string& Folder(bool longNames) {
  static std::string folders[2];
  std::string& folder = folders[longNames];
  if (!folder.empty()) return folder;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelmora-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  folder = pattern;
  for (int i = 0; i < Entries; ++i) {
    char name[64];
    if (longNames) std::snprintf(name, sizeof name, "/a picture of the sea %04d.dpc", i);
    else std::snprintf(name, sizeof name, "/P%04d.DPC", i);
    if (std::FILE* f = std::fopen((folder + name).c_str(), "wb")) {
      std::fputs("x", f);
      std::fclose(f);
    }
  }
  std::atexit([] {
    std::error_code ignored;
    for (const std::string& f : folders)
      if (!f.empty()) std::filesystem::remove_all(f, ignored);
  });
  return folder;
}

void BM_ScanDirectory(benchmark::State& state) {
  const std::string& folder = Folder(state.range(0) != 0);
  setenv("PELMORA_DRIVE_C", folder.c_str(), 1);
  CurrentDir = "C:\\";
  for (auto _ : state) {
    ScanDirectory("C:\\*.DPC");
    benchmark::DoNotOptimize(EntryCount);
  }
  if (EntryCount != Entries) state.SkipWithError("the listing is not whole");
  unsetenv("PELMORA_DRIVE_C");
}
BENCHMARK(BM_ScanDirectory)->Arg(0)->Arg(1)->ArgName("long")->Unit(benchmark::kMicrosecond);

void BM_Readdir(benchmark::State& state) {
  const std::string& folder = Folder(state.range(0) != 0);
  int count = 0;
  for (auto _ : state) {
    count = 0;
    DIR* dir = opendir(folder.c_str());
    while (dirent* e = readdir(dir)) count += e->d_name[0] != '.';
    closedir(dir);
    benchmark::DoNotOptimize(count);
  }
  if (count != Entries) state.SkipWithError("readdir is not whole");
}
BENCHMARK(BM_Readdir)->Arg(0)->Arg(1)->ArgName("long")->Unit(benchmark::kMicrosecond);

void BM_ReaddirAndStat(benchmark::State& state) {
  const std::string& folder = Folder(state.range(0) != 0);
  for (auto _ : state) {
    long long bytes = 0;
    DIR* dir = opendir(folder.c_str());
    while (dirent* e = readdir(dir)) {
      struct stat info;
      if (e->d_name[0] != '.' && stat((folder + "/" + e->d_name).c_str(), &info) == 0) bytes += info.st_size;
    }
    closedir(dir);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReaddirAndStat)->Arg(0)->Arg(1)->ArgName("long")->Unit(benchmark::kMicrosecond);

}  // namespace
