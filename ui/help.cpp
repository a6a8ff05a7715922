#include "ui/help.h"

#include <cstring>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "ui/glyph.h"
#include "ui/panel.h"

namespace {

struct KeyRow {
  const char* key;
  const char* text;
};
KeyRow keyRows[HelpKeyCapacity];
int keyRowCount = 0;

// One line of a page: an optional key in the first cells, then the text
// from `cell` on; a click on a line with a link opens that page.
struct Line {
  std::string key;
  std::string text;
  uint8_t cell;
  uint8_t colour;
  uint8_t link;
};
std::vector<Line> lines;

// The screen the window covers, given back when it closes.
uint8_t coveredScreen[PlaneSize];
uint8_t coveredRoles[PlaneSize];

constexpr int AreaLeft = HelpLeft + 3;
constexpr int AreaTop = HelpTop + 14;
constexpr int AreaRight = HelpRight - 15;
constexpr int AreaBottom = HelpBottom - 3;
constexpr int TrackTop = HelpUpY + 10;
constexpr int TrackBottom = HelpDownY - 2;
constexpr int TrackLength = TrackBottom - TrackTop + 1;
constexpr int MinThumb = 8;
constexpr uint8_t TrackColour = 133;
constexpr uint8_t ThumbColour = 141;
constexpr uint8_t TitleColour = 150;

const char* const ContactLine = ProgramContact;

void AddLine(const std::string& key, const std::string& text, int cell, uint8_t colour, uint8_t link = 0) {
  lines.push_back(Line{key, text, static_cast<uint8_t>(cell), colour, link});
}

// `text` wrapped at word breaks into lines of at most `width` characters
// from cell `cell` on; the first line carries `key`. A word longer than a
// line is cut.
void AddWrapped(const std::string& key, const std::string& text, int cell, uint8_t colour) {
  const size_t width = static_cast<size_t>(HelpWrapCells - cell);
  std::string line;
  std::string first = key;
  size_t at = 0;
  auto flush = [&]() {
    AddLine(first, line, cell, colour);
    first.clear();
    line.clear();
  };
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end == at) break;
    std::string word = text.substr(at, end - at);
    at = end;
    while (word.size() > width) {
      if (!line.empty()) flush();
      line = word.substr(0, width);
      word.erase(0, width);
      flush();
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty() || !first.empty()) flush();
}

void BuildIndex() {
  AddWrapped("", "Click a topic to open it. Backspace or the arrow in the title band comes back here; Esc "
                 "or the cross closes the help.",
             0, HelpTextColour);
  AddLine("", "", 0, HelpTextColour);
  for (const HelpText& topic : HelpPages)
    if (topic.page != HelpPageIndex) AddLine("", topic.title, 2, HelpKeyColour, topic.page);
}

void BuildKeys() {
  for (int i = 0; i < keyRowCount; ++i) {
    const KeyRow& row = keyRows[i];
    if (std::strlen(row.key) < static_cast<size_t>(HelpKeyCells)) {
      AddWrapped(row.key, row.text, HelpKeyCells, HelpTextColour);
    } else {
      AddLine(row.key, "", HelpKeyCells, HelpTextColour);
      AddWrapped("", row.text, HelpKeyCells, HelpTextColour);
    }
  }
}

void BuildAbout() {
  AddLine("", ProgramTitle, 0, HelpHeadingColour);
  AddLine("", "", 0, HelpTextColour);
  AddLine("", std::string("version ") + ProgramVersion, 0, HelpTextColour);
  AddLine("", "MIT licence", 0, HelpTextColour);
  AddLine("", ContactLine, 0, HelpTextColour);
}

void BuildTopic(const char* body) {
  const char* at = body;
  while (at != nullptr && *at != '\0') {
    const char* end = std::strchr(at, '\n');
    const std::string paragraph = end ? std::string(at, end) : std::string(at);
    if (paragraph.compare(0, 2, "# ") == 0)
      AddWrapped("", paragraph.substr(2), 0, HelpHeadingColour);
    else if (paragraph.empty())
      AddLine("", "", 0, HelpTextColour);
    else
      AddWrapped("", paragraph, 0, HelpTextColour);
    at = end ? end + 1 : nullptr;
  }
}

void BuildPage(uint8_t page) {
  lines.clear();
  switch (page) {
    case HelpPageIndex: BuildIndex(); break;
    case HelpPageKeys: BuildKeys(); break;
    case HelpPageAbout: BuildAbout(); break;
    default: BuildTopic(HelpPageText(page).body); break;
  }
}

int MaxFirst() {
  const int count = static_cast<int>(lines.size());
  return count > HelpVisibleLines ? count - HelpVisibleLines : 0;
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

int ThumbLength() {
  const int count = static_cast<int>(lines.size());
  if (count <= HelpVisibleLines) return TrackLength;
  const int length = TrackLength * HelpVisibleLines / count;
  return length < MinThumb ? MinThumb : length;
}

int ThumbTop(int first) {
  const int most = MaxFirst();
  if (most == 0) return TrackTop;
  return TrackTop + (TrackLength - ThumbLength()) * first / most;
}

bool Inside(int x1, int y1, int x2, int y2) {
  return MouseX >= x1 && MouseX <= x2 && MouseY >= y1 && MouseY <= y2;
}

bool OnGlyph(int x, int y) { return Inside(x, y, x + 8, y + 8); }

// The line of the page under the pointer, -1 when it is over none.
int LineUnderPointer(int first) {
  if (!Inside(AreaLeft, HelpTextTop, AreaRight, HelpTextTop + HelpVisibleLines * HelpLineHeight - 1)) return -1;
  const int line = first + (MouseY - HelpTextTop) / HelpLineHeight;
  return line < static_cast<int>(lines.size()) ? line : -1;
}

void DrawFrame(uint8_t page, uint8_t* plane) {
  DrawPanel(HelpLeft, HelpTop, HelpRight, HelpBottom, 0, 0, 0, MenuBarColour, MenuBarColour, plane);
  FillBox(plane, HelpLeft + 1, HelpTop + 1, HelpRight - 1, HelpTop + 11, MenuBandColour);
  DrawText(HelpLeft + 4, HelpTop + 2, HelpPageText(page).title, TitleColour, plane);
  DrawGlyph(HelpCrossX, HelpButtonY, SymbolCross, GlyphUp, plane);
  if (page != HelpPageIndex) DrawGlyph(HelpBackX, HelpButtonY, SymbolLeft, GlyphUp, plane);
}

void DrawBody(int first, int hovered, uint8_t* plane) {
  FillBox(plane, AreaLeft, AreaTop, AreaRight, AreaBottom, 0);
  for (int row = 0; row < HelpVisibleLines; ++row) {
    const int index = first + row;
    if (index >= static_cast<int>(lines.size())) break;
    const Line& line = lines[static_cast<size_t>(index)];
    const int y = HelpTextTop + row * HelpLineHeight;
    if (index == hovered && line.link != 0)
      FillBox(plane, AreaLeft + 1, y - 1, AreaRight - 1, y + HelpLineHeight - 2, HelpHighlight);
    if (!line.key.empty())
      DrawText(HelpTextLeft, static_cast<uint16_t>(y), line.key, HelpKeyColour, plane);
    DrawText(static_cast<uint16_t>(HelpTextLeft + line.cell * FontWidth), static_cast<uint16_t>(y), line.text,
             line.colour, plane);
  }
}

void DrawBar(int first, bool upHeld, bool downHeld, uint8_t* plane) {
  FillBox(plane, HelpBarX - 1, AreaTop, HelpBarX + 9, AreaBottom, MenuBarColour);
  DrawGlyph(HelpBarX, HelpUpY, SymbolUp, upHeld ? GlyphPressed : GlyphUp, plane);
  DrawGlyph(HelpBarX, HelpDownY, SymbolDown, downHeld ? GlyphPressed : GlyphUp, plane);
  FillBox(plane, HelpBarX, TrackTop, HelpBarX + 8, TrackBottom, TrackColour);
  const int top = ThumbTop(first);
  FillBox(plane, HelpBarX + 1, top, HelpBarX + 7, top + ThumbLength() - 1, ThumbColour);
}

}  // namespace

void ClearHelpKeys() { keyRowCount = 0; }

void AddHelpKey(const char* key, const char* text) {
  if (keyRowCount >= HelpKeyCapacity || key == nullptr || text == nullptr) return;
  keyRows[keyRowCount++] = KeyRow{key, text};
}

int HelpKeyCount() { return keyRowCount; }

void HelpWindow(uint8_t page) {
  uint8_t* plane = ScreenBuffer;
  if (plane == nullptr) return;
  std::memcpy(coveredScreen, plane, PlaneSize);
  std::memcpy(coveredRoles, RolesOf(plane), PlaneSize);
  const uint8_t clickState = ClickState;
  if (page < 1 || page > HelpPageCount) page = HelpPageIndex;

  BuildPage(page);
  DrawFrame(page, plane);
  int first = 0;
  // A button already down when the window opens (the click on a menu entry)
  // does nothing until it has gone up.
  bool wasDown = MouseLeftDown() != 0;
  bool upHeld = false, downHeld = false;
  bool dragging = false;
  int grab = 0;
  bool closing = false;

  for (;;) {
    DrawBody(first, LineUnderPointer(first), plane);
    DrawBar(first, upHeld, downHeld, plane);
    ClickState = MouseLeftDown() ? 2 : MouseRightDown() ? 3 : 1;
    PresentWithCursor();
    Delay(50);
    PollMouse();
    const bool down = MouseLeftDown() != 0;
    const bool press = down && !wasDown;
    wasDown = down;
    if (closing) {
      if (!down && !MouseRightDown()) break;
      // The keys typed until the closing click's button comes up go nowhere.
      while (KeyPressed()) ReadKey();
      continue;
    }

    uint8_t key = KeyNone, scan = 0;
    if (KeyPressed()) {
      key = ReadKey();
      if (key == 0) scan = ReadKey();
    }

    int step = 0;
    uint8_t open = 0;
    upHeld = down && OnGlyph(HelpBarX, HelpUpY) && (press || upHeld);
    downHeld = down && OnGlyph(HelpBarX, HelpDownY) && (press || downHeld);
    if (upHeld) step = -1;
    if (downHeld) step = 1;
    if (!down) dragging = false;
    if (press) {
      const int thumb = ThumbTop(first);
      if (OnGlyph(HelpCrossX, HelpButtonY)) {
        closing = true;
        DrawGlyph(HelpCrossX, HelpButtonY, SymbolCross, GlyphPressed, plane);
      } else if (page != HelpPageIndex && OnGlyph(HelpBackX, HelpButtonY)) {
        open = HelpPageIndex;
      } else if (Inside(HelpBarX, TrackTop, HelpBarX + 8, TrackBottom)) {
        if (MouseY < thumb) {
          step = -(HelpVisibleLines - 1);
        } else if (MouseY >= thumb + ThumbLength()) {
          step = HelpVisibleLines - 1;
        } else {
          dragging = true;
          grab = MouseY - thumb;
        }
      } else {
        const int line = LineUnderPointer(first);
        if (line >= 0 && lines[static_cast<size_t>(line)].link != 0) open = lines[static_cast<size_t>(line)].link;
      }
    }
    if (dragging && TrackLength > ThumbLength()) {
      const int span = TrackLength - ThumbLength();
      const int offset = Clamp(MouseY - grab - TrackTop, 0, span);
      first = (offset * MaxFirst() + span / 2) / span;
    }

    if (key == KeyEsc) closing = true;
    if (key == KeyBackspace && page != HelpPageIndex) open = HelpPageIndex;
    switch (scan) {
      case Scan::Up: step = -1; break;
      case Scan::Down: step = 1; break;
      case Scan::PgUp: step = -(HelpVisibleLines - 1); break;
      case Scan::PgDn: step = HelpVisibleLines - 1; break;
      case Scan::Home: first = 0; break;
      case Scan::End: first = MaxFirst(); break;
      default: break;
    }
    first = Clamp(first + step, 0, MaxFirst());

    if (open != 0) {
      page = open;
      BuildPage(page);
      DrawFrame(page, plane);
      first = 0;
      dragging = upHeld = downHeld = false;
    }
    if (closing && !down && !MouseRightDown()) break;
  }

  std::memcpy(plane, coveredScreen, PlaneSize);
  std::memcpy(RolesOf(plane), coveredRoles, PlaneSize);
  ClickState = clickState;
  KeyChar = KeyNone;
}
