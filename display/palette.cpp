// Rotating the palette and fading it out and in.
#include "display/palette.h"

#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t StepDelayMs = 10;

// The fades' tables: every entry's colour as it stands and what each step
// adds to it; the same for the interface's own colours while they are kept.
double current[PaletteBytes];
double increment[PaletteBytes];
double interfaceCurrent[PaletteBytes];
double interfaceIncrement[PaletteBytes];

// The interface palette the interface's colours come back to.
uint8_t interfacePalette[PaletteBytes];

struct Colour {
  uint8_t red, green, blue;
};

Colour GetColour(uint8_t index) {
  Colour c;
  GetDacEntry(index, c.red, c.green, c.blue);
  return c;
}

void SetColour(uint8_t index, const Colour& c) { SetDacEntry(index, c.red, c.green, c.blue); }

void StepForward() {
  const Colour first = GetColour(0);
  for (int i = 1; i < PaletteEntries; ++i)
    SetColour(static_cast<uint8_t>(i - 1), GetColour(static_cast<uint8_t>(i)));
  SetColour(255, first);
}

void StepBackward() {
  const Colour last = GetColour(255);
  for (int i = 254; i >= 0; --i)
    SetColour(static_cast<uint8_t>(i + 1), GetColour(static_cast<uint8_t>(i)));
  SetColour(0, last);
}

void ReadCurrent() {
  for (int i = 0; i < PaletteEntries; ++i) {
    const Colour c = GetColour(static_cast<uint8_t>(i));
    current[3 * i] = c.red;
    current[3 * i + 1] = c.green;
    current[3 * i + 2] = c.blue;
  }
}

uint8_t Component(double value) { return static_cast<uint8_t>(Nearest(value)); }

// The interface's colours set out to go from where they stand to `target`
// (black when null) in `steps` steps, when they are kept.
void AimInterface(const uint8_t* target, int steps) {
  if (!InterfaceColoursKept()) return;
  for (int k = 0; k < PaletteBytes; ++k) {
    interfaceCurrent[k] = InterfaceDac[k / 3][k % 3];
    interfaceIncrement[k] = ((target ? target[k] & 63 : 0) - interfaceCurrent[k]) / steps;
  }
}

// One step of the interface's colours, and their end exactly at `target`.
void StepInterface() {
  if (!InterfaceColoursKept()) return;
  for (int k = 0; k < PaletteBytes; ++k) {
    interfaceCurrent[k] += interfaceIncrement[k];
    InterfaceDac[k / 3][k % 3] = static_cast<uint8_t>(Component(interfaceCurrent[k]) & 63);
  }
}

void EndInterface(const uint8_t* target) {
  if (!InterfaceColoursKept()) return;
  for (int k = 0; k < PaletteBytes; ++k) InterfaceDac[k / 3][k % 3] = target ? target[k] & 63 : 0;
}

// Runs the fade whose increments are set: each step moves every component on
// by its increment and writes all 256 entries, then waits.
void RunFade(int steps) {
  for (int step = 0; step < steps; ++step) {
    for (int i = 0; i < PaletteEntries; ++i) {
      double* c = current + 3 * i;
      const double* d = increment + 3 * i;
      c[0] += d[0];
      c[1] += d[1];
      c[2] += d[2];
      SetDacEntry(static_cast<uint8_t>(i), Component(c[0]), Component(c[1]), Component(c[2]));
    }
    StepInterface();
    Delay(StepDelayMs);
  }
}

int AtLeastOne(int16_t steps) { return steps < 1 ? 1 : steps; }

}  // namespace

int ReadPaletteFile(const std::string& name, uint8_t (&rgb)[PaletteBytes]) {
  DosFile file;
  int error = DosOpen(file, name, 1);
  if (error != DosError::None) return error;
  uint32_t size = 0;
  error = DosFileSize(file, size);
  if (error == DosError::None && size < PaletteBytes) error = DosError::DiskRead;
  if (error == DosError::None) error = DosRead(file, rgb, PaletteBytes);
  const int closed = DosClose(file);
  return error != DosError::None ? error : closed;
}

int ReadPaletteEntries(const std::string& name, uint8_t (&rgb)[PaletteBytes]) {
  DosFile file;
  int error = DosOpen(file, name, 1);
  if (error != DosError::None) return error;
  uint32_t size = 0;
  error = DosFileSize(file, size);
  const uint32_t bytes = size < PaletteBytes ? size : PaletteBytes;
  if (error == DosError::None && (bytes < 3 || bytes % 3 != 0)) error = DosError::DiskRead;
  uint8_t read[PaletteBytes];
  if (error == DosError::None) error = DosRead(file, read, bytes);
  const int closed = DosClose(file);
  if (error == DosError::None) error = closed;
  if (error == DosError::None) std::memcpy(rgb, read, bytes);
  return error;
}

void GetPalette(uint8_t (&rgb)[PaletteBytes]) {
  for (int i = 0; i < PaletteEntries; ++i)
    GetDacEntry(static_cast<uint8_t>(i), rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void SetPalette(const uint8_t (&rgb)[PaletteBytes]) {
  for (int i = 0; i < PaletteEntries; ++i)
    SetDacEntry(static_cast<uint8_t>(i), rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
}

void RotatePalette(int16_t n) {
  for (int32_t k = 0; k < n; ++k) StepForward();
  for (int32_t k = 0; k > n; --k) StepBackward();
}

void FadeOut(int16_t steps) {
  const int n = AtLeastOne(steps);
  ReadCurrent();
  for (int k = 0; k < PaletteBytes; ++k) increment[k] = (0.0 - current[k]) / n;
  AimInterface(nullptr, n);
  RunFade(n);
  for (int i = 0; i < PaletteEntries; ++i) SetDacEntry(static_cast<uint8_t>(i), 0, 0, 0);
  EndInterface(nullptr);
}

void FadeInTo(const uint8_t (&target)[PaletteBytes], int16_t steps) {
  const int n = AtLeastOne(steps);
  ReadCurrent();
  for (int k = 0; k < PaletteBytes; ++k) increment[k] = (target[k] - current[k]) / n;
  AimInterface(interfacePalette, n);
  RunFade(n);
  SetPalette(target);
  EndInterface(interfacePalette);
}

int FadeIn(const std::string& name, int16_t steps) {
  const int n = AtLeastOne(steps);
  ReadCurrent();
  uint8_t target[PaletteBytes];
  const int error = ReadPaletteFile(name, target);
  if (error != DosError::None) return error;
  for (int k = 0; k < PaletteBytes; ++k) increment[k] = (target[k] - current[k]) / n;
  AimInterface(interfacePalette, n);
  RunFade(n);

  // The file is loaded once more, exactly; should it have gone meanwhile,
  // the colours read at the start stand in for it.
  uint8_t loaded[PaletteBytes];
  SetPalette(ReadPaletteFile(name, loaded) == DosError::None ? loaded : target);
  EndInterface(interfacePalette);
  return DosError::None;
}

void KeepInterfaceColours(const uint8_t (&rgb)[PaletteBytes]) {
  for (int k = 0; k < PaletteBytes; ++k) {
    interfacePalette[k] = static_cast<uint8_t>(rgb[k] & 63);
    InterfaceDac[k / 3][k % 3] = interfacePalette[k];
  }
  HostKeepInterfaceColours(true);
}
