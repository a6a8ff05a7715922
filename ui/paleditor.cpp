// The palette editor's window: its drawing, what a click hits, the spread
// ramp, and the modal loop that runs it.
#include "ui/paleditor.h"

#include <cctype>
#include <cstring>
#include <string>

#include "display/font.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/picture.h"
#include "platform/platform.h"
#include "ui/glyph.h"
#include "ui/panel.h"

PalEditorState PalEditor;

namespace {

constexpr int L = PalEditorLeft;
constexpr int T = PalEditorTop;
constexpr int R = PalEditorRight;
constexpr int B = PalEditorBottom;

constexpr int GridCells = 16;
constexpr int GridSpan = GridCells * SwatchPitch;  // 112 pixels, the last gap included

// The right-hand column: the entry's number, its colour, the sliders and
// the buttons.
constexpr int ColumnX = 215;
constexpr int ColumnRight = R - 4;
constexpr int EntryY = 42;
constexpr int EntryFieldX = 250;
constexpr int EntryFieldRight = 270;
constexpr int BigSwatchTop = 54;
constexpr int BigSwatchBottom = 69;
constexpr int LabelX = 221;
constexpr int MarkerX = 213;  // the triangle glyph's block; its ink starts 3 columns in
constexpr int ValueFieldX = 297;
constexpr int KnobHalf = 1;
// The line below the buttons: the chosen entry's use, or the spread's start.
constexpr int StatusY = 150;
constexpr int UseFieldRight = 283;  // room for 64000, the most pixels a picture has

struct ButtonBox {
  PalHit hit;
  int x1, y1, x2, y2;
  uint16_t textX;
};
const ButtonBox Buttons[] = {
    {PalHit::Spread, ColumnX, 118, ColumnRight, 129, 246},
    {PalHit::Ok, ColumnX, 134, 259, 145, 231},
    {PalHit::Cancel, 265, 134, ColumnRight, 145, 271},
};

// The close cross in the title band.
constexpr int CrossX = R - 10;
constexpr int CrossY = T + 2;

// The texts are built once (and the numbers written into strings that keep
// their room), so that a pass of the window allocates nothing.
const std::string TitleText = "Pal Editor";
const std::string EntryText = "Entry";
const std::string SpreadText = "Spread";
const std::string OkText = "OK";
const std::string CancelText = "Cancel";
const std::string SpreadFromText = "Spread from ";
const std::string UsedText = "Used";
const std::string ComponentLetters[3] = {"R", "G", "B"};

constexpr uint8_t TextColour = 150;  // the dialogs' text colour, on black fields
constexpr uint8_t RingColour = 150;  // the chosen entry's ring
constexpr uint8_t SpreadRingColour = 40;
// The bars of the red, green and blue sliders.
constexpr uint8_t BarColours[3] = {40, 2, 9};
// The mark of an unused entry: the interface's black on a light swatch, its
// white on a dark one. A swatch is light when 30 R + 59 G + 11 B (each 0
// to 63) reaches LightSwatch, half of white's 6300.
constexpr uint8_t MarkOnLight = 0;
constexpr uint8_t MarkOnDark = 150;
constexpr int LightSwatch = 3150;

// The decimal digits of value after `head`, written in place.
void Number(std::string& out, const std::string& head, uint32_t value) {
  out.assign(head);
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) out.push_back(digits[--count]);
}

bool Within(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }

void Frame(uint8_t* plane, int x1, int y1, int x2, int y2, uint8_t colour) {
  FillBox(plane, x1, y1, x2, y1, colour);
  FillBox(plane, x1, y2, x2, y2, colour);
  FillBox(plane, x1, y1 + 1, x1, y2 - 1, colour);
  FillBox(plane, x2, y1 + 1, x2, y2 - 1, colour);
}

// A mark on an entry's cell: a ring of `colour` in the gaps around its
// swatch and one of colour 0 just inside, so that it shows on a swatch of
// its own colour too; the 4 by 4 middle keeps the entry's colour.
void Ring(uint8_t* plane, uint8_t entry, uint8_t colour) {
  const int sx = SwatchGridX + SwatchPitch * (entry % GridCells);
  const int sy = SwatchGridY + SwatchPitch * (entry / GridCells);
  Frame(plane, sx - 1, sy - 1, sx + SwatchSize, sy + SwatchSize, colour);
  Frame(plane, sx, sy, sx + SwatchSize - 1, sy + SwatchSize - 1, 0);
}

// The dot in the middle of the swatch of an entry no pixel uses.
void UnusedMark(uint8_t* plane, int entry) {
  const uint8_t* rgb = &PalEditor.work[entry * 3];
  const int brightness = 30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2];
  const int sx = SwatchGridX + SwatchPitch * (entry % GridCells);
  const int sy = SwatchGridY + SwatchPitch * (entry / GridCells);
  FillBox(plane, sx + 2, sy + 2, sx + 3, sy + 3, brightness >= LightSwatch ? MarkOnLight : MarkOnDark);
}

void DrawSlider(uint8_t* plane, int component) {
  static std::string value;
  const PalEditorState& e = PalEditor;
  const int y = SliderY(component);
  const int v = e.work[e.chosen * 3 + component];
  if (component == e.component) DrawGlyph(MarkerX, static_cast<int16_t>(y - 1), SymbolRight, 0, plane);
  DrawShadowText(LabelX, static_cast<uint16_t>(y), ComponentLetters[component], MenuTitleColour, plane);
  FillBox(plane, SliderTrackX - 1, y - 1, SliderTrackX + ComponentMax + 1, y + 8, 0);
  if (v > 0) FillBox(plane, SliderTrackX, y + 2, SliderTrackX + v - 1, y + 5, BarColours[component]);
  FillBox(plane, SliderTrackX + v - KnobHalf, y, SliderTrackX + v + KnobHalf, y + 7, TextColour);
  FillBox(plane, ValueFieldX, y - 1, ColumnRight, y + 8, 0);
  Number(value, std::string(), v);
  DrawText(ValueFieldX + 2, static_cast<uint16_t>(y), value, TextColour, plane);
}

void DrawButton(uint8_t* plane, const ButtonBox& b, const std::string& text, bool sunken) {
  DrawPanel(static_cast<int16_t>(b.x1), static_cast<int16_t>(b.y1), static_cast<int16_t>(b.x2),
            static_cast<int16_t>(b.y2), sunken ? 1 : 0, 0, 0, PanelColour, PanelColour, plane);
  DrawShadowText(b.textX, static_cast<uint16_t>(b.y1 + 2), text, sunken ? TextColour : MenuTitleColour, plane);
}

void DropWaitingKeys() {
  while (KeyPressed()) ReadKey();
}

uint16_t ButtonsDown() { return static_cast<uint16_t>(MouseLeftDown() | MouseRightDown()); }

// The pressed button of a click that ends the window, drawn sunken until
// every mouse button is up.
PalHit pressedButton = PalHit::None;

void MoveChoice(int step) {
  const int to = PalEditor.chosen + step;
  if (to >= 0 && to < PaletteEntries) PalEditor.chosen = static_cast<uint8_t>(to);
}

void SpreadKey() {
  PalEditorState& e = PalEditor;
  if (e.spreadPending) {
    SpreadEntries(e.spreadFrom, e.chosen);
    e.spreadPending = false;
  } else {
    e.spreadPending = true;
    e.spreadFrom = e.chosen;
  }
}

void Keys() {
  if (!KeyPressed()) return;
  const uint8_t code = ReadKey();
  PalEditorState& e = PalEditor;
  if (code == 0) {
    switch (ReadKey()) {
      case Scan::Left: MoveChoice(-1); break;
      case Scan::Right: MoveChoice(1); break;
      case Scan::Up: MoveChoice(-GridCells); break;
      case Scan::Down: MoveChoice(GridCells); break;
      default: break;
    }
    return;
  }
  const int value = e.work[e.chosen * 3 + e.component];
  switch (std::toupper(code)) {
    case KeyEnter: e.end = PalEnd::Kept; break;
    case KeyEsc:
      PutPaletteBack();
      e.end = PalEnd::PutBack;
      break;
    case 'R': e.component = 0; break;
    case 'G': e.component = 1; break;
    case 'B': e.component = 2; break;
    case '+':
    case '=': SetChosenComponent(e.component, value + 1); break;
    case '-':
    case '_': SetChosenComponent(e.component, value - 1); break;
    case 'S': SpreadKey(); break;
    default: break;
  }
}

void LeftPress(int x, int y) {
  PalEditorState& e = PalEditor;
  switch (PalHitAt(x, y)) {
    case PalHit::Swatch: {
      const uint8_t entry = static_cast<uint8_t>(SwatchAt(x, y));
      if (e.spreadPending) {
        SpreadEntries(e.spreadFrom, entry);
        e.spreadPending = false;
      } else {
        e.chosen = entry;
        e.dragSwatches = true;
      }
      break;
    }
    case PalHit::Slider:
      e.dragSlider = static_cast<int8_t>(SliderAt(x, y));
      e.component = static_cast<uint8_t>(e.dragSlider);
      break;
    case PalHit::Spread:
      e.spreadPending = !e.spreadPending;
      e.spreadFrom = e.chosen;
      break;
    case PalHit::Ok:
      e.end = PalEnd::Kept;
      pressedButton = PalHit::Ok;
      break;
    case PalHit::Cancel:
    case PalHit::Close:
      PutPaletteBack();
      e.end = PalEnd::PutBack;
      pressedButton = PalHitAt(x, y);
      break;
    case PalHit::None: break;
  }
}

void Mouse(uint16_t buttons, uint16_t pressed) {
  PalEditorState& e = PalEditor;
  const int x = static_cast<int16_t>(MouseX);
  const int y = MouseY;
  if (pressed & MouseLeftButton) LeftPress(x, y);
  if ((pressed & MouseRightButton) && e.end == PalEnd::Open) {
    const int entry = SwatchAt(x, y);
    if (entry >= 0) {
      SpreadEntries(e.chosen, static_cast<uint8_t>(entry));
      e.spreadPending = false;
    }
  }
  if (!(buttons & MouseLeftButton)) {
    e.dragSlider = -1;
    e.dragSwatches = false;
  }
  if (e.end != PalEnd::Open) return;
  if (e.dragSlider >= 0) {
    SetChosenComponent(e.dragSlider, SliderValueAt(x));
  } else if (e.dragSwatches) {
    const int entry = SwatchAt(x, y);
    if (entry >= 0) e.chosen = static_cast<uint8_t>(entry);
  }
}

}  // namespace

void SpreadRamp(uint8_t (&rgb)[PaletteBytes], uint8_t a, uint8_t b) {
  const int lo = a < b ? a : b;
  const int hi = a < b ? b : a;
  const int n = hi - lo;
  for (int i = 1; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      const int from = rgb[lo * 3 + c];
      const int to = rgb[hi * 3 + c];
      // (from * n + (to - from) * i) / n, halves up: never negative.
      const int twice = 2 * (from * n + (to - from) * i) + n;
      rgb[(lo + i) * 3 + c] = static_cast<uint8_t>(twice / (2 * n));
    }
}

uint8_t SliderValueAt(int x) {
  const int v = x - SliderTrackX;
  if (v < 0) return 0;
  if (v > ComponentMax) return ComponentMax;
  return static_cast<uint8_t>(v);
}

int SwatchAt(int x, int y) {
  if (x < SwatchGridX || y < SwatchGridY || x >= SwatchGridX + GridSpan || y >= SwatchGridY + GridSpan) return -1;
  return (y - SwatchGridY) / SwatchPitch * GridCells + (x - SwatchGridX) / SwatchPitch;
}

int SliderAt(int x, int y) {
  if (x < SliderTrackX - 2 || x > SliderTrackX + ComponentMax + 2) return -1;
  for (int c = 0; c < 3; ++c)
    if (y >= SliderY(c) - 1 && y <= SliderY(c) + 8) return c;
  return -1;
}

PalHit PalHitAt(int x, int y) {
  if (SwatchAt(x, y) >= 0) return PalHit::Swatch;
  if (SliderAt(x, y) >= 0) return PalHit::Slider;
  for (const ButtonBox& b : Buttons)
    if (Within(x, y, b.x1, b.y1, b.x2, b.y2)) return b.hit;
  if (Within(x, y, CrossX, CrossY, CrossX + 8, CrossY + 8)) return PalHit::Close;
  return PalHit::None;
}

void OpenPalEditor(uint8_t entry) {
  PalEditorState& e = PalEditor;
  for (int i = 0; i < PaletteEntries; ++i)
    GetDacEntry(static_cast<uint8_t>(i), e.work[i * 3], e.work[i * 3 + 1], e.work[i * 3 + 2]);
  std::memcpy(e.saved, e.work, PaletteBytes);
  e.chosen = entry;
  e.component = 0;
  e.spreadPending = false;
  e.spreadFrom = entry;
  e.dragSlider = -1;
  e.dragSwatches = false;
  e.end = PalEnd::Open;
  pressedButton = PalHit::None;
  CountPalEditorUse();
}

void CountPalEditorUse() { CountColourUse(PalEditor.use); }

void DrawPalEditor(uint8_t* plane) {
  static std::string entryNumber;
  static std::string status;
  const PalEditorState& e = PalEditor;

  DrawPanel(L, T, R, B, 0, 0, 0, MenuBarColour, MenuBarColour, plane);
  FillBox(plane, L + 1, T + 1, R - 1, T + 11, MenuBandColour);
  DrawText(L + 4, T + 2, TitleText, TextColour, plane);
  DrawGlyph(CrossX, CrossY, SymbolCross, pressedButton == PalHit::Close ? GlyphPressed : GlyphUp, plane);

  FillBox(plane, SwatchGridX - 1, SwatchGridY - 1, SwatchGridX + GridSpan - 1, SwatchGridY + GridSpan - 1, 0);
  for (int entry = 0; entry < PaletteEntries; ++entry) {
    const int sx = SwatchGridX + SwatchPitch * (entry % GridCells);
    const int sy = SwatchGridY + SwatchPitch * (entry / GridCells);
    FillBox(plane, sx, sy, sx + SwatchSize - 1, sy + SwatchSize - 1, static_cast<uint8_t>(entry));
    // The swatches show the palette being edited; the rings over them, the
    // gaps and the rest of the window the interface's colours.
    MarkRoles(plane, sx, sy, sx + SwatchSize - 1, sy + SwatchSize - 1, ColourRole::Picture);
    if (PalEditorShowsUse() && e.use[entry] == 0) UnusedMark(plane, entry);
  }
  if (e.spreadPending) Ring(plane, e.spreadFrom, SpreadRingColour);
  Ring(plane, e.chosen, RingColour);

  DrawShadowText(ColumnX, EntryY, EntryText, MenuTitleColour, plane);
  FillBox(plane, EntryFieldX, EntryY - 1, EntryFieldRight, EntryY + 8, 0);
  Number(entryNumber, std::string(), e.chosen);
  DrawText(EntryFieldX + 2, EntryY, entryNumber, TextColour, plane);
  FillBox(plane, ColumnX, BigSwatchTop, ColumnRight, BigSwatchBottom, 0);
  FillBox(plane, ColumnX + 1, BigSwatchTop + 1, ColumnRight - 1, BigSwatchBottom - 1, e.chosen);
  MarkRoles(plane, ColumnX + 1, BigSwatchTop + 1, ColumnRight - 1, BigSwatchBottom - 1, ColourRole::Picture);

  for (int c = 0; c < 3; ++c) DrawSlider(plane, c);

  DrawButton(plane, Buttons[0], SpreadText, e.spreadPending);
  DrawButton(plane, Buttons[1], OkText, pressedButton == PalHit::Ok);
  DrawButton(plane, Buttons[2], CancelText, pressedButton == PalHit::Cancel);
  if (e.spreadPending) {
    Number(status, SpreadFromText, e.spreadFrom);
    DrawShadowText(ColumnX, StatusY, status, MenuTitleColour, plane);
  } else if (PalEditorShowsUse()) {
    DrawShadowText(ColumnX, StatusY, UsedText, MenuTitleColour, plane);
    FillBox(plane, EntryFieldX, StatusY - 1, UseFieldRight, StatusY + 8, 0);
    Number(status, std::string(), e.use[e.chosen]);
    DrawText(EntryFieldX + 2, StatusY, status, TextColour, plane);
  }
}

void SetChosenComponent(int component, int value) {
  PalEditorState& e = PalEditor;
  if (component < 0 || component > 2) return;
  if (value < 0) value = 0;
  if (value > ComponentMax) value = ComponentMax;
  uint8_t* rgb = &e.work[e.chosen * 3];
  rgb[component] = static_cast<uint8_t>(value);
  SetDacEntry(e.chosen, rgb[0], rgb[1], rgb[2]);
}

void SpreadEntries(uint8_t a, uint8_t b) {
  PalEditorState& e = PalEditor;
  SpreadRamp(e.work, a, b);
  const int lo = a < b ? a : b;
  const int hi = a < b ? b : a;
  for (int i = lo; i <= hi; ++i)
    SetDacEntry(static_cast<uint8_t>(i), e.work[i * 3], e.work[i * 3 + 1], e.work[i * 3 + 2]);
  e.chosen = b;
}

void PutPaletteBack() {
  PalEditorState& e = PalEditor;
  std::memcpy(e.work, e.saved, PaletteBytes);
  SetPalette(e.saved);
}

bool RunPalEditor(uint8_t entry) {
  const ToolId tool = CurrentTool;
  const uint8_t clickState = ClickState;
  CurrentTool = Tool::Pointer;
  LoadCursorSprites(1);
  OpenPalEditor(entry);
  // A button that is down as the window opens (the menu entry's click)
  // counts for nothing until it has come up.
  uint16_t held = ButtonsDown();
  DrawPalEditor(ScreenBuffer);
  for (;;) {
    PresentWithCursor();
    Delay(50);
    PollMouse();
    const uint16_t buttons = ButtonsDown();
    const uint16_t pressed = static_cast<uint16_t>(buttons & ~held);
    held = buttons;
    ClickState = (buttons & MouseRightButton) ? 3 : (buttons & MouseLeftButton) ? 2 : 1;
    if (PalEditor.end == PalEnd::Open) {
      Keys();
      Mouse(buttons, PalEditor.end == PalEnd::Open ? pressed : 0);
    }
    if (PalEditor.end != PalEnd::Open && buttons == 0) break;
    // Closed, but a button is still down: the keys typed until it comes up
    // are the closing click's, and go nowhere.
    if (PalEditor.end != PalEnd::Open) DropWaitingKeys();
    DrawPalEditor(ScreenBuffer);
  }
  pressedButton = PalHit::None;
  CurrentTool = tool;
  LoadCursorSprites(tool);
  ClickState = clickState;
  KeyChar = KeyNone;
  return PalEditor.end == PalEnd::Kept;
}
