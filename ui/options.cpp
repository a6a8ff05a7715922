// The Options windows.
#include "ui/options.h"

#include <string>

#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "ui/glyph.h"
#include "ui/panel.h"

namespace {

constexpr int16_t L = OptionsLeft, T = OptionsTop, R = OptionsRight, B = OptionsBottom;
constexpr uint8_t HighlightColour = 85;  // the chosen row, as a menu's
constexpr uint8_t TitleColour = 150;
constexpr int MaxRows = 8;
constexpr int16_t GlyphX = L + 6;
constexpr int16_t DownArrowX = R - 62;
constexpr int16_t UpArrowX = R - 14;
constexpr uint16_t ValueX = R - 50;
constexpr uint16_t LabelX = L + 18;

// A colour row is a number that holds a palette index plus one, 0 standing
// for none.
enum class RowKind : uint8_t { Switch, Number, Colour, Link };

struct Row {
  const char* label;
  RowKind kind;
  bool* flag;          // a switch's
  uint16_t* number;    // a number's
  uint16_t lowest, highest, step;
  bool nextStart;      // takes effect at the next start
  char key;            // a link's key
};

// What a window's loop ends with.
constexpr int Left = -1;   // Esc or the cross
constexpr int Kept = -2;   // Enter on a window of settings

uint8_t Face() { return static_cast<uint8_t>(MenuBarColour - 6); }

// A row whose arrows step its number.
bool Steps(const Row& row) { return row.kind == RowKind::Number || row.kind == RowKind::Colour; }

bool Inside(int x1, int y1, int x2, int y2) {
  return MouseX >= x1 && MouseX <= x2 && MouseY >= y1 && MouseY <= y2;
}

void DrawRow(const Row& row, int index, bool chosen) {
  uint8_t* plane = ScreenBuffer;
  const int y = OptionsRowY(index);
  FillBox(plane, L + 3, y - 1, R - 3, y + 9, chosen ? HighlightColour : Face());
  std::string label = row.label;
  if (row.nextStart) label += " *";
  DrawShadowText(LabelX, static_cast<uint16_t>(y + 1), label, MenuTitleColour, plane);
  switch (row.kind) {
    case RowKind::Switch:
      if (*row.flag)
        DrawGlyph(GlyphX, static_cast<int16_t>(y), SymbolSmallSquare, GlyphPressed, plane);
      else
        DrawGlyph(GlyphX, static_cast<int16_t>(y), 0, GlyphUp, plane);
      break;
    case RowKind::Number:
    case RowKind::Colour: {
      DrawGlyph(DownArrowX, static_cast<int16_t>(y), SymbolLeft, GlyphUp, plane);
      DrawGlyph(UpArrowX, static_cast<int16_t>(y), SymbolRight, GlyphUp, plane);
      // A scale of 0 is the largest that fits; a colour of 0 is none.
      std::string value;
      if (row.kind == RowKind::Colour)
        value = *row.number == 0 ? "NONE" : std::to_string(*row.number - 1);
      else
        value = row.lowest == 0 && *row.number == 0 ? "fit" : std::to_string(*row.number);
      DrawShadowText(ValueX, static_cast<uint16_t>(y + 1), value, MenuTitleColour, plane);
      break;
    }
    case RowKind::Link:
      DrawShadowText(static_cast<uint16_t>(R - 20), static_cast<uint16_t>(y + 1), std::string(1, row.key),
                     MenuTitleColour, plane);
      break;
  }
}

void DrawWindow(const char* title, const char* footer) {
  uint8_t* plane = ScreenBuffer;
  DrawPanel(L, T, R, B, 0, 0, 0, MenuBarColour, MenuBarColour, plane);
  FillBox(plane, L + 1, T + 1, R - 1, T + 11, MenuBandColour);
  DrawText(static_cast<uint16_t>(L + 4), static_cast<uint16_t>(T + 2), title, TitleColour, plane);
  DrawGlyph(static_cast<int16_t>(R - 10), static_cast<int16_t>(T + 2), SymbolCross, GlyphUp, plane);
  DrawShadowText(static_cast<uint16_t>(L + 6), static_cast<uint16_t>(B - 12), footer, MenuTitleColour, plane);
}

void Step(Row& row, int direction) {
  if (row.kind == RowKind::Switch) {
    *row.flag = !*row.flag;
    return;
  }
  if (!Steps(row)) return;
  int value = *row.number + direction * row.step;
  if (value < row.lowest) value = row.lowest;
  if (value > row.highest) value = row.highest;
  *row.number = static_cast<uint16_t>(value);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The loop of one window: Left, Kept, or the index of the link row chosen.
int RunRows(const char* title, Row* rows, int count, const char* footer) {
  DrawWindow(title, footer);
  int chosen = 0;
  for (int i = 0; i < count; ++i) DrawRow(rows[i], i, i == chosen);
  PresentWithCursor();
  PollMouse();
  // A button held from the click that opened the window acts only once it
  // has gone up and down again.
  bool wasDown = MouseLeftDown() != 0;
  int result = Left;
  for (;;) {
    PresentWithCursor();
    Delay(50);
    PollMouse();
    const bool down = MouseLeftDown() != 0;
    const bool press = down && !wasDown;
    wasDown = down;
    char key = KeyNone;
    uint8_t scan = 0;
    bool keyRead = false;
    if (KeyPressed()) {
      key = static_cast<char>(ReadKey());
      keyRead = true;
      if (key == 0) scan = ReadKey();
    }

    const int before = chosen;
    int step = 0;
    bool act = false;
    if (press) {
      if (Inside(R - 10, T + 2, R - 2, T + 10)) break;
      for (int i = 0; i < count; ++i) {
        const int y = OptionsRowY(i);
        if (!Inside(L + 3, y - 1, R - 3, y + 9)) continue;
        chosen = i;
        if (Steps(rows[i])) {
          if (Inside(DownArrowX, y, DownArrowX + 8, y + 8)) step = -1;
          if (Inside(UpArrowX, y, UpArrowX + 8, y + 8)) step = 1;
        } else {
          act = true;
        }
      }
    }
    if (keyRead && key == KeyEsc) break;
    if (keyRead && key == KeyEnter) {
      if (rows[chosen].kind != RowKind::Link) {
        result = Kept;
        break;
      }
      act = true;
    }
    if (keyRead && key == 0) {
      switch (scan) {
        case Scan::Up: chosen = chosen > 0 ? chosen - 1 : count - 1; break;
        case Scan::Down: chosen = chosen < count - 1 ? chosen + 1 : 0; break;
        case Scan::Left: step = -1; break;
        case Scan::Right: step = 1; break;
        default: break;
      }
    }
    if (keyRead && key == ' ') act = rows[chosen].kind == RowKind::Switch;
    if (keyRead && key == '-') step = -1;
    if (keyRead && key == '+') step = 1;
    if (keyRead && key != 0)
      for (int i = 0; i < count; ++i)
        if (rows[i].kind == RowKind::Link && Upper(key) == rows[i].key) {
          chosen = i;
          act = true;
        }

    if (act && rows[chosen].kind == RowKind::Link) {
      result = chosen;
      break;
    }
    if (act) Step(rows[chosen], 1);
    if (step != 0 && rows[chosen].kind != RowKind::Link) Step(rows[chosen], Steps(rows[chosen]) ? step : 1);
    if (chosen != before) DrawRow(rows[before], before, false);
    if (chosen != before || act || step != 0) DrawRow(rows[chosen], chosen, true);
  }
  // Nothing of the window's keys reaches the main loop.
  KeyChar = KeyNone;
  ClickState = Click::Up;
  return result;
}

const char* const Footer = "Enter keeps  Esc leaves  * next start";

}  // namespace

bool SettingsWindow(SettingsPage page, Settings& settings) {
  Settings edited = settings;
  uint16_t scale = edited.scale;
  // The transparent colour's index plus one, 0 for none.
  uint16_t transparent = static_cast<uint16_t>(
      edited.transparent >= 0 && edited.transparent <= TransparentMax ? edited.transparent + 1 : 0);
  Row rows[MaxRows];
  int count = 0;
  if (page == SettingsPage::Controls) {
    rows[count++] = Row{"Smooth strokes", RowKind::Switch, &edited.smoothStrokes, nullptr, 0, 0, 0, false, 0};
    rows[count++] = Row{"Pointer between passes", RowKind::Switch, &edited.pointerBetweenPasses, nullptr, 0, 0, 0, false, 0};
    rows[count++] = Row{"Double click ms", RowKind::Number, nullptr, &edited.doubleClickMs, DoubleClickMinMs,
                        DoubleClickMaxMs, 50, false, 0};
    rows[count++] = Row{"Key repeat", RowKind::Switch, &edited.keyRepeat, nullptr, 0, 0, 0, false, 0};
    rows[count++] = Row{"Repeat delay ms", RowKind::Number, nullptr, &edited.repeatDelayMs, RepeatDelayMinMs,
                        RepeatDelayMaxMs, 50, false, 0};
    rows[count++] = Row{"Repeats a second", RowKind::Number, nullptr, &edited.repeatRate, RepeatRateMin, RepeatRateMax,
                        1, false, 0};
    rows[count++] =
        Row{"Transparent colour", RowKind::Colour, nullptr, &transparent, 0, TransparentMax + 1, 1, false, 0};
    rows[count++] = Row{"Grid step", RowKind::Number, nullptr, &edited.gridStep, GridStepMin, GridStepMax, 1, false, 0};
  } else {
    rows[count++] = Row{"Window scale", RowKind::Number, nullptr, &scale, 0, ScaleMax, 1, true, 0};
    rows[count++] = Row{"4:3 pixels", RowKind::Switch, &edited.aspect, nullptr, 0, 0, 0, true, 0};
    rows[count++] = Row{"Full screen at start", RowKind::Switch, &edited.fullScreen, nullptr, 0, 0, 0, true, 0};
    rows[count++] = Row{"Sound", RowKind::Switch, &edited.sound, nullptr, 0, 0, 0, false, 0};
    rows[count++] = Row{"Classic program", RowKind::Switch, &edited.classic, nullptr, 0, 0, 0, true, 0};
  }
  const int result = RunRows(page == SettingsPage::Controls ? "Controls" : "Other Options", rows, count, Footer);
  if (result != Kept) return false;
  edited.scale = static_cast<uint8_t>(scale);
  if (page == SettingsPage::Controls) edited.transparent = static_cast<int16_t>(transparent - 1);
  settings = edited;
  return true;
}

char OptionsPageWindow() {
  Row rows[] = {
      {"Controls", RowKind::Link, nullptr, nullptr, 0, 0, 0, false, 'L'},
      {"Other Opts", RowKind::Link, nullptr, nullptr, 0, 0, 0, false, 'K'},
      {"Start File", RowKind::Link, nullptr, nullptr, 0, 0, 0, false, ':'},
      {"Sys Colors", RowKind::Link, nullptr, nullptr, 0, 0, 0, false, '\''},
  };
  const int result = RunRows("Options", rows, 4, "Enter opens  Esc leaves");
  return result >= 0 ? rows[result].key : 0;
}
