#include "display/video.h"

#include <cstring>

uint8_t* ScreenBuffer = nullptr;
uint8_t* PictureBuffer = nullptr;

namespace {

// The roles of the ScreenBuffer's pixels; VideoMemory's are the platform's.
uint8_t screenRoles[PlaneSize];

}  // namespace

uint8_t* RolesOf(const uint8_t* plane) {
  if (plane == VideoMemory) return VideoRoles;
  if (plane != nullptr && plane == ScreenBuffer) return screenRoles;
  return nullptr;
}

void MarkRoles(const uint8_t* plane, int x1, int y1, int x2, int y2, uint8_t role) {
  uint8_t* roles = RolesOf(plane);
  if (!roles) return;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > ScreenWidth - 1) x2 = ScreenWidth - 1;
  if (y2 > ScreenHeight - 1) y2 = ScreenHeight - 1;
  if (x1 > x2) return;
  for (int y = y1; y <= y2; ++y) std::memset(roles + y * ScreenWidth + x1, role, static_cast<size_t>(x2 - x1 + 1));
}

void SetVideoMode13() { BiosSetVideoMode(VideoMode13); }

uint8_t* AllocatePlane() { return new uint8_t[PlaneSize](); }

void FreePlane(uint8_t*& plane) {
  delete[] plane;
  plane = nullptr;
}

void ClearBuffer(uint8_t* plane) {
  std::memset(plane, 0, PlaneSize);
  if (uint8_t* roles = RolesOf(plane)) std::memset(roles, ColourRole::Interface, PlaneSize);
}

void FillBox(uint8_t* plane, int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > ScreenWidth - 1) x2 = ScreenWidth - 1;
  if (y2 > ScreenHeight - 1) y2 = ScreenHeight - 1;
  if (x1 > x2) return;
  for (int y = y1; y <= y2; ++y) std::memset(plane + y * ScreenWidth + x1, colour, static_cast<size_t>(x2 - x1 + 1));
  MarkRoles(plane, x1, y1, x2, y2, ColourRole::Interface);
}

void CopyBuffer(const uint8_t* source, uint8_t* destination, uint16_t offset) {
  // Only offset 0 is ever passed; any other is kept inside the source plane.
  const int length = offset < PlaneSize ? PlaneSize - offset : 0;
  std::memcpy(destination, source + (offset < PlaneSize ? offset : 0), length);
  uint8_t* roles = RolesOf(destination);
  if (!roles) return;
  const uint8_t* sourceRoles = RolesOf(source);
  if (sourceRoles)
    std::memcpy(roles, sourceRoles + (offset < PlaneSize ? offset : 0), length);
  else
    std::memset(roles, ColourRole::Interface, length);
}

// Each call addresses its entry explicitly rather than relying on the DAC's
// automatic advance between calls.
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  PortWrite(DacWriteIndexPort, index);
  PortWrite(DacDataPort, red);
  PortWrite(DacDataPort, green);
  PortWrite(DacDataPort, blue);
}

void GetDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  PortWrite(DacReadIndexPort, index);
  red = PortRead(DacDataPort);
  green = PortRead(DacDataPort);
  blue = PortRead(DacDataPort);
}
