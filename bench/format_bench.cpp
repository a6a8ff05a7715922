// What the picture and palette files cost at full size, 320 by 200: LoadPcx
// of a run-length encoded file, SaveKrx (through its scratch file and the
// rename), LoadKrx, LoadDpc, SaveDpc and LoadPal, each beside reading or
// writing the same bytes in one call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "formats/krx.h"
#include "formats/pal.h"
#include "formats/pcx.h"
#include "platform/platform.h"

namespace {

// Source of every save, since SetUp points PictureBuffer here. The loads are given target instead,
// so repeated loads never change what a later save writes.
uint8_t picture[PlaneSize];
uint8_t target[PlaneSize];
// Room for any of the files in one read.
uint8_t fileBytes[200000];

std::string folder;
std::string PcxName() { return folder + "/BENCH.PCX"; }
std::string KrxName() { return folder + "/BENCH.KRX"; }
std::string DpcName() { return folder + "/BENCH.DPC"; }
std::string PalName() { return folder + "/BENCH.PAL"; }
// Two bytes a pixel after a 4-byte header: with a plane of 64000 pixels that is 128004 bytes,
// which fits in fileBytes.
constexpr uint32_t DpcBytes = 4 + 2 * PlaneSize;

// Runs at exit. The files go first because rmdir removes only an empty folder.
void RemoveFiles() {
  std::remove(PcxName().c_str());
  std::remove(KrxName().c_str());
  std::remove(DpcName().c_str());
  std::remove(PalName().c_str());
  rmdir(folder.c_str());
}

// A picture of horizontal runs of varied length and colour, as a painted
// picture has, with single pixels between them (some of them of colours that
// need a run byte of their own).
void MakePicture() {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      // Bands are 3 to 19 pixels wide, depending on the row, and repeat after nine. Band 0 changes
      // colour at each pixel, the others are solid: in row 0, x 0 to 2 give 0, 31, 62 and x 3 to 5
      // give 20 three times.
      const int band = (x / (3 + y % 17)) % 9;
      picture[y * ScreenWidth + x] = static_cast<uint8_t>(band == 0 ? (x * 31 + y) : (y * 5 + band * 20));
    }
}

// The picture as a 256-colour PCX file: the header, each row run-length
// encoded (runs of up to 63, and a run of one for a value of 192 or more),
// the marker and a palette.
std::vector<uint8_t> PcxFileBytes() {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 10, bytes[1] = 5, bytes[2] = 1, bytes[3] = 8;
  // The header holds the last column and row, not the size: 319 is stored low byte first as 63, 1.
  // The first column and row stay 0 from the fill, and 199 needs no high byte.
  bytes[8] = (ScreenWidth - 1) & 0xFF, bytes[9] = (ScreenWidth - 1) >> 8;
  bytes[10] = ScreenHeight - 1;
  bytes[65] = 1;
  bytes[66] = ScreenWidth & 0xFF, bytes[67] = ScreenWidth >> 8;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* row = picture + y * ScreenWidth;
    // A run ends with its row at the latest, so each row can be decoded by itself.
    for (int x = 0; x < ScreenWidth;) {
      int n = 1;
      while (x + n < ScreenWidth && n < 63 && row[x + n] == row[x]) ++n;
      // A byte of 192 or more is read as a run length, so a single pixel of 200 becomes 193, 200,
      // while a single 20 stands bare. Five pixels of 20 become 197, 20.
      if (n > 1 || row[x] >= 192) bytes.push_back(static_cast<uint8_t>(192 + n));
      bytes.push_back(row[x]);
      x += n;
    }
  }
  bytes.push_back(12);
  for (int k = 0; k < 768; ++k) bytes.push_back(static_cast<uint8_t>(k * 7));
  return bytes;
}

void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  // fclose is checked too, because buffered bytes may reach the disk, and fail, only there.
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
}

size_t pcxSize = 0;

// The library may call a benchmark function several times while it settles the iteration count, so
// the folder and files are made on the first call only.
void SetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  // A writable array, since mkdtemp puts the final name in place of the X's.
  char pattern[] = "/tmp/pelmora-bench-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  folder = pattern;
  // Registered after folder was constructed, so at exit the handler runs before that string is
  // destroyed.
  std::atexit(RemoveFiles);
  ResetShared();
  // The saves get only a file name; the pixels and size come from these shared variables, which
  // must be set after ResetShared and before the first save.
  PictureBuffer = picture;
  MakePicture();
  PicWidth = ScreenWidth;
  PicHeight = ScreenHeight;
  const std::vector<uint8_t> pcx = PcxFileBytes();
  pcxSize = pcx.size();
  WriteHostFile(PcxName(), pcx);
  if (SaveKrx(KrxName()) != 0 || SaveDpc(DpcName()) != 0 || SavePal(PalName()) != 0) std::abort();
}

// The whole of a file read with one DOS read.
void ReadInOneCall(const std::string& name, uint32_t size) {
  // Open and close are timed as well, as a loader has to do both. The size may not exceed
  // fileBytes; even a PCX with two bytes for every pixel stays below 129000.
  DosFile file;
  if (DosOpen(file, name, 1) != 0 || DosRead(file, fileBytes, size) != 0 || DosClose(file) != 0) std::abort();
}

void BM_LoadPcx(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    if (LoadPcx(PcxName(), 1, target) != 0) state.SkipWithError("LoadPcx failed");
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  }
  // Counts encoded file bytes, not decoded pixels, so the rate compares directly with the plain
  // read below.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pcxSize));
  state.counters["file_bytes"] = static_cast<double>(pcxSize);
}
BENCHMARK(BM_LoadPcx);

void BM_ReadPcxBytesInOneCall(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    ReadInOneCall(PcxName(), static_cast<uint32_t>(pcxSize));
    benchmark::DoNotOptimize(fileBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pcxSize));
}
BENCHMARK(BM_ReadPcxBytesInOneCall);

void BM_SaveKrx(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    if (SaveKrx(KrxName()) != 0) state.SkipWithError("SaveKrx failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (3 + PlaneSize));
}
BENCHMARK(BM_SaveKrx);

void BM_WriteKrxBytesInOneCall(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    DosFile file;
    // Only the number of bytes matters here. This leaves BENCH.KRX holding whatever fileBytes
    // held, no longer the saved picture.
    if (DosCreate(file, KrxName(), 1) != 0 || DosWrite(file, fileBytes, 3 + PlaneSize) != 0 ||
        DosClose(file) != 0)
      state.SkipWithError("the write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (3 + PlaneSize));
}
BENCHMARK(BM_WriteKrxBytesInOneCall);

void BM_LoadKrx(benchmark::State& state) {
  SetUp();
  // Puts a real picture back, untimed, because the write benchmark above has overwritten the file.
  if (SaveKrx(KrxName()) != 0) std::abort();
  for (auto _ : state) {
    if (LoadKrx(KrxName(), target) != 0) state.SkipWithError("LoadKrx failed");
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (3 + PlaneSize));
}
BENCHMARK(BM_LoadKrx);

void BM_ReadKrxBytesInOneCall(benchmark::State& state) {
  SetUp();
  if (SaveKrx(KrxName()) != 0) std::abort();
  for (auto _ : state) {
    ReadInOneCall(KrxName(), 3 + PlaneSize);
    benchmark::DoNotOptimize(fileBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (3 + PlaneSize));
}
BENCHMARK(BM_ReadKrxBytesInOneCall);

void BM_LoadDpc(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    // Relies on the file from SetUp: benchmarks run in the order they are registered, and the one
    // that overwrites BENCH.DPC with raw bytes comes last of the DPC group.
    if (LoadDpc(0, 0, PlaceTopLeft, DpcName(), target) != 0) state.SkipWithError("LoadDpc failed");
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DpcBytes);
}
BENCHMARK(BM_LoadDpc);

void BM_ReadDpcBytesInOneCall(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    ReadInOneCall(DpcName(), DpcBytes);
    benchmark::DoNotOptimize(fileBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DpcBytes);
}
BENCHMARK(BM_ReadDpcBytesInOneCall);

void BM_SaveDpc(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    if (SaveDpc(DpcName()) != 0) state.SkipWithError("SaveDpc failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DpcBytes);
}
BENCHMARK(BM_SaveDpc);

void BM_WriteDpcBytesInOneCall(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    DosFile file;
    if (DosCreate(file, DpcName(), 1) != 0 || DosWrite(file, fileBytes, DpcBytes) != 0 || DosClose(file) != 0)
      state.SkipWithError("the write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DpcBytes);
}
BENCHMARK(BM_WriteDpcBytesInOneCall);

void BM_LoadPal(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    // The palette goes into program state rather than a buffer passed in, so there is no target to
    // name to the optimiser.
    if (LoadPal(PalName()) != 0) state.SkipWithError("LoadPal failed");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadPal);

void BM_ReadPalBytesInOneCall(benchmark::State& state) {
  SetUp();
  for (auto _ : state) {
    // 256 colours of three bytes each.
    ReadInOneCall(PalName(), 768);
    benchmark::DoNotOptimize(fileBytes);
  }
}
BENCHMARK(BM_ReadPalBytesInOneCall);

}  // namespace
