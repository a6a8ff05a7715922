// pelmora_datagen: turns the readable sources of data/ into the run-time data
// files of the program. It runs at build time, on the build host.
//
//   pelmora_datagen font SOURCE OUT                  a PMF font from a glyph sheet
//   pelmora_datagen picture SOURCE OUT [checks]      a DPX picture from a text picture
//   pelmora_datagen palette SOURCE OUT               a PAL palette from a palette table
//   pelmora_datagen notice SOURCE FONT OUT           a DPX picture from a layout
//   pelmora_datagen icon SOURCE PALETTE SIZE OUT     a desktop icon from a text picture
//
// An icon is the text picture in the colours of the palette table, index 0
// transparent: with SIZE a number, an indexed PNG of SIZE by SIZE pixels, the
// picture at the largest whole scale that fits, centred; with SIZE
// "scalable", an SVG drawing of the picture's pixels as squares.
//
// Checks of `picture`: --size W H (exactly), --max W H (at most), --tint (must
// hold cursor tint values 196..210), --no-tint (must hold none of them).
//
// Every source is checked as it is read; the first fault ends the run with
// "file:line: message" on standard error and exit code 1, and no output file
// is left behind.
//
// Source formats, all plain text; "#" starts a comment line, blank lines are
// ignored outside a grid:
//
//   glyph sheet   "cell W H", then for every code 32..127 in order a line
//                 "char CODE [label]" and H rows of W characters: '#' ink,
//                 '.' blank.
//   text picture  "size W H", one "key C INDEX [comment]" line per character
//                 used (C a single visible character, INDEX 0..255), then a
//                 line "pixels" and exactly H rows of exactly W characters.
//                 Index 0 is transparent in a DPX picture.
//   palette table one entry per line, in order: "INDEX R G B [# uses]", or
//                 "FIRST-LAST R G B [# uses]" for a run of equal entries, or
//                 "FIRST-LAST repeat" for entries that repeat those before
//                 FIRST from entry 0 on (entry i is entry i mod FIRST), as a
//                 palette of fewer colours fills the rest; all 256 entries,
//                 components 0..63 (the DAC's 6 bits).
//   layout        "size W H" first, then drawing commands in order, each over
//                 what came before:
//                   fill X1 Y1 X2 Y2 INDEX          a rectangle, ends inclusive
//                   image X Y FILE                 a text picture (relative to
//                                                  the layout), index 0 transparent
//                   text X Y SCALE TOP BOTTOM "TEXT"
//                                                  TEXT in the font, each pixel
//                                                  SCALE by SCALE; ink rows shade
//                                                  evenly from index TOP (first
//                                                  row) to BOTTOM (seventh glyph
//                                                  row and below); X may be
//                                                  "centre" to centre the ink
//                 Nothing may be drawn outside the picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A fault in a source: where, and what.
struct SourceError {
  std::string where;
  std::string what;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  throw SourceError{line > 0 ? file + ":" + std::to_string(line) : file, what};
}

struct Line {
  int number;
  std::string text;
};

// The lines of a text file, line ends (LF or CRLF) removed.
std::vector<Line> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, 0, "cannot open the file");
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back({++number, text});
  }
  return lines;
}

bool IsBlankOrComment(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos || text[first] == '#';
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A whole decimal number within [low, high], or a fault naming `what`.
int Number(const std::string& word, int low, int high, const std::string& what,
           const std::string& file, int line) {
  if (word.empty() || word.size() > 6 || word.find_first_not_of("-0123456789") != std::string::npos)
    Fail(file, line, what + " \"" + word + "\" is not a number");
  int value = 0;
  try {
    size_t used = 0;
    value = std::stoi(word, &used);
    if (used != word.size()) throw std::invalid_argument(word);
  } catch (const std::exception&) {
    Fail(file, line, what + " \"" + word + "\" is not a number");
  }
  if (value < low || value > high)
    Fail(file, line,
         what + " " + word + " is outside " + std::to_string(low) + ".." + std::to_string(high));
  return value;
}

// Writes the bytes to `path` through a temporary file, so that a failed run
// never leaves a partial output.
void WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) Fail(path, 0, "cannot create the file");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail(path, 0, "cannot write the file");
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    Fail(path, 0, "cannot replace the file");
  }
}

// ---- Fonts -----------------------------------------------------------------

constexpr int FirstCode = 32;
constexpr int LastCode = 127;
constexpr int GlyphCount = LastCode - FirstCode + 1;
// The program's font store holds cells of at most 10 by 12 pixels.
constexpr int MaxCellWidth = 10;
constexpr int MaxCellHeight = 12;

struct Font {
  int width = 0;
  int height = 0;
  // ink[(code - 32) * width * height + row * width + column]: 1 ink, 0 blank.
  std::vector<uint8_t> ink;

  bool Ink(int code, int column, int row) const {
    return ink[static_cast<size_t>(((code - FirstCode) * height + row) * width + column)] != 0;
  }
};

Font ReadFont(const std::string& path) {
  const std::vector<Line> lines = ReadLines(path);
  Font font;
  size_t i = 0;
  auto nextContentLine = [&]() -> const Line* {
    while (i < lines.size() && IsBlankOrComment(lines[i].text)) ++i;
    return i < lines.size() ? &lines[i++] : nullptr;
  };

  const Line* cell = nextContentLine();
  if (cell == nullptr) Fail(path, 0, "no \"cell W H\" line");
  const std::vector<std::string> cellWords = Words(cell->text);
  if (cellWords.size() != 3 || cellWords[0] != "cell")
    Fail(path, cell->number, "expected \"cell W H\"");
  font.width = Number(cellWords[1], 1, MaxCellWidth, "cell width", path, cell->number);
  font.height = Number(cellWords[2], 1, MaxCellHeight, "cell height", path, cell->number);
  font.ink.assign(static_cast<size_t>(GlyphCount * font.width * font.height), 0);

  for (int code = FirstCode; code <= LastCode; ++code) {
    const Line* head = nextContentLine();
    if (head == nullptr) Fail(path, 0, "the glyph of code " + std::to_string(code) + " is missing");
    const std::vector<std::string> headWords = Words(head->text);
    if (headWords.size() < 2 || headWords[0] != "char")
      Fail(path, head->number, "expected \"char " + std::to_string(code) + "\"");
    const int given = Number(headWords[1], 0, 255, "character code", path, head->number);
    if (given != code)
      Fail(path, head->number,
           "glyph of code " + std::to_string(given) + " where code " + std::to_string(code) +
               " comes next (glyphs run from 32 to 127 in order)");
    // The rows of a glyph follow its head line directly.
    for (int row = 0; row < font.height; ++row) {
      if (i >= lines.size())
        Fail(path, head->number, "glyph " + std::to_string(code) + " has fewer than " +
                                     std::to_string(font.height) + " rows");
      const Line& r = lines[i++];
      if (static_cast<int>(r.text.size()) != font.width)
        Fail(path, r.number, "a glyph row must be " + std::to_string(font.width) +
                                 " characters long, not " + std::to_string(r.text.size()));
      for (int column = 0; column < font.width; ++column) {
        const char c = r.text[static_cast<size_t>(column)];
        if (c != '#' && c != '.')
          Fail(path, r.number, std::string("unknown glyph character '") + c + "' (use '#' or '.')");
        font.ink[static_cast<size_t>(((code - FirstCode) * font.height + row) * font.width + column)] =
            c == '#' ? 1 : 0;
      }
    }
  }
  if (const Line* extra = nextContentLine())
    Fail(path, extra->number, "text after the glyph of code 127");
  return font;
}

// PMF: W, H, then per code 32..127 its bytes column by column, each column
// from the top row down.
std::vector<uint8_t> PmfBytes(const Font& font) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(font.width), static_cast<uint8_t>(font.height)};
  for (int code = FirstCode; code <= LastCode; ++code)
    for (int column = 0; column < font.width; ++column)
      for (int row = 0; row < font.height; ++row) bytes.push_back(font.Ink(code, column, row) ? 1 : 0);
  return bytes;
}

// ---- Pictures --------------------------------------------------------------

// The largest picture the DPX format carries for the program: a whole screen.
constexpr int MaxPictureWidth = 320;
constexpr int MaxPictureHeight = 200;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row

  uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Picture ReadPicture(const std::string& path) {
  const std::vector<Line> lines = ReadLines(path);
  Picture picture;
  bool haveSize = false;
  std::map<char, uint8_t> legend;
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (IsBlankOrComment(line.text)) continue;
    const std::vector<std::string> words = Words(line.text);
    if (words[0] == "size") {
      if (haveSize) Fail(path, line.number, "a second \"size\" line");
      if (words.size() != 3) Fail(path, line.number, "expected \"size W H\"");
      picture.width = Number(words[1], 1, MaxPictureWidth, "width", path, line.number);
      picture.height = Number(words[2], 1, MaxPictureHeight, "height", path, line.number);
      haveSize = true;
    } else if (words[0] == "key") {
      if (words.size() < 3 || words[1].size() != 1)
        Fail(path, line.number, "expected \"key C INDEX\" with a single character C");
      const char c = words[1][0];
      if (legend.count(c) != 0) Fail(path, line.number, std::string("key '") + c + "' given twice");
      legend[c] = static_cast<uint8_t>(Number(words[2], 0, 255, "palette index", path, line.number));
    } else if (words[0] == "pixels" && words.size() == 1) {
      ++i;
      break;
    } else {
      Fail(path, line.number, "unknown line \"" + words[0] + "\" (expected size, key or pixels)");
    }
  }
  if (!haveSize) Fail(path, 0, "no \"size W H\" line before the pixels");
  if (legend.empty()) Fail(path, 0, "no \"key\" lines");

  picture.pixels.assign(static_cast<size_t>(picture.width * picture.height), 0);
  for (int y = 0; y < picture.height; ++y, ++i) {
    if (i >= lines.size())
      Fail(path, 0, "the picture has " + std::to_string(y) + " rows, not " + std::to_string(picture.height));
    const Line& row = lines[i];
    if (static_cast<int>(row.text.size()) != picture.width)
      Fail(path, row.number, "a row must be " + std::to_string(picture.width) + " characters long, not " +
                                 std::to_string(row.text.size()));
    for (int x = 0; x < picture.width; ++x) {
      const char c = row.text[static_cast<size_t>(x)];
      const auto key = legend.find(c);
      if (key == legend.end())
        Fail(path, row.number,
             std::string("character '") + c + "' at column " + std::to_string(x + 1) + " has no key");
      picture.At(x, y) = key->second;
    }
  }
  for (; i < lines.size(); ++i)
    if (!IsBlankOrComment(lines[i].text))
      Fail(path, lines[i].number, "text after the last row (the picture has " +
                                      std::to_string(picture.height) + " rows)");
  return picture;
}

// DPX: the words W - 1 and H - 1, then one word per pixel, row by row, all
// little-endian.
std::vector<uint8_t> DpxBytes(const Picture& picture) {
  std::vector<uint8_t> bytes;
  auto word = [&](int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  };
  word(picture.width - 1);
  word(picture.height - 1);
  for (uint8_t pixel : picture.pixels) word(pixel);
  return bytes;
}

// Cursor sprites: values 196..210 are painted relative to the tool's colour.
constexpr int FirstTint = 196;
constexpr int LastTint = 210;

void CheckPicture(const Picture& picture, const std::vector<std::string>& checks, const std::string& path) {
  auto dimension = [&](size_t k, const char* what) {
    if (k >= checks.size()) Fail(path, 0, std::string("option ") + what + " needs W and H");
    return Number(checks[k], 1, 1000, what, path, 0);
  };
  for (size_t k = 0; k < checks.size(); ++k) {
    const std::string& check = checks[k];
    if (check == "--size" || check == "--max") {
      const int w = dimension(k + 1, check.c_str());
      const int h = dimension(k + 2, check.c_str());
      k += 2;
      const bool fits = check == "--size" ? picture.width == w && picture.height == h
                                          : picture.width <= w && picture.height <= h;
      if (!fits)
        Fail(path, 0, "the picture is " + std::to_string(picture.width) + " by " +
                          std::to_string(picture.height) + " pixels; it must be " +
                          (check == "--size" ? "" : "at most ") + std::to_string(w) + " by " +
                          std::to_string(h));
    } else if (check == "--tint" || check == "--no-tint") {
      int tints = 0;
      for (uint8_t pixel : picture.pixels) tints += pixel >= FirstTint && pixel <= LastTint ? 1 : 0;
      if (check == "--tint" && tints == 0)
        Fail(path, 0, "a tinted cursor needs pixels of index 196..210 for the tool's colour");
      if (check == "--no-tint" && tints != 0)
        Fail(path, 0, "this cursor is drawn untinted and must not use indices 196..210");
    } else {
      Fail(path, 0, "unknown option " + check);
    }
  }
}

// ---- Palettes --------------------------------------------------------------

constexpr int PaletteEntries = 256;
constexpr int MaxComponent = 63;

std::vector<uint8_t> ReadPalette(const std::string& path) {
  std::vector<uint8_t> bytes;
  int next = 0;
  for (const Line& line : ReadLines(path)) {
    if (IsBlankOrComment(line.text)) continue;
    std::string text = line.text;
    const size_t comment = text.find('#');
    if (comment != std::string::npos) text.erase(comment);
    const std::vector<std::string> words = Words(text);
    const bool repeat = words.size() == 2 && words[1] == "repeat";
    if (words.size() != 4 && !repeat)
      Fail(path, line.number, "expected \"INDEX R G B\" or \"FIRST-LAST repeat\" (a comment may follow '#')");
    int first = 0;
    int last = 0;
    const size_t dash = words[0].find('-');
    if (dash != std::string::npos && dash > 0) {
      first = Number(words[0].substr(0, dash), 0, 255, "index", path, line.number);
      last = Number(words[0].substr(dash + 1), 0, 255, "index", path, line.number);
      if (last < first) Fail(path, line.number, "the run " + words[0] + " runs backwards");
    } else {
      first = last = Number(words[0], 0, 255, "index", path, line.number);
    }
    if (first != next)
      Fail(path, line.number,
           "entry " + std::to_string(first) + " where entry " + std::to_string(next) +
               " comes next (entries run from 0 to 255 in order, each once)");
    if (next >= PaletteEntries) Fail(path, line.number, "more than 256 entries");
    if (repeat) {
      if (dash == std::string::npos || first == 0)
        Fail(path, line.number, "a repeat needs a run \"FIRST-LAST\" after at least one entry");
      for (int index = first; index <= last; ++index) {
        const size_t from = static_cast<size_t>(index % first) * 3;
        const uint8_t rgb[3] = {bytes[from], bytes[from + 1], bytes[from + 2]};
        bytes.insert(bytes.end(), rgb, rgb + 3);
      }
      next = last + 1;
      continue;
    }
    uint8_t rgb[3];
    const char* names[3] = {"red", "green", "blue"};
    for (int c = 0; c < 3; ++c)
      rgb[c] = static_cast<uint8_t>(Number(words[static_cast<size_t>(c + 1)], 0, MaxComponent, names[c], path,
                                           line.number));
    for (int index = first; index <= last; ++index) bytes.insert(bytes.end(), rgb, rgb + 3);
    next = last + 1;
  }
  if (next != PaletteEntries)
    Fail(path, 0, "the table ends after entry " + std::to_string(next - 1) + "; it needs entries 0 to 255");
  return bytes;
}

// ---- Layouts ---------------------------------------------------------------

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Splits a layout line into words, a double-quoted word kept whole (without
// its quotes).
std::vector<std::string> LayoutWords(const std::string& text, const std::string& path, int line) {
  std::vector<std::string> words;
  size_t k = 0;
  while (k < text.size()) {
    if (text[k] == ' ' || text[k] == '\t') {
      ++k;
    } else if (text[k] == '"') {
      const size_t end = text.find('"', k + 1);
      if (end == std::string::npos) Fail(path, line, "a quoted text has no closing '\"'");
      words.push_back(text.substr(k + 1, end - k - 1));
      k = end + 1;
    } else {
      const size_t end = text.find_first_of(" \t", k);
      words.push_back(text.substr(k, end == std::string::npos ? std::string::npos : end - k));
      k = end == std::string::npos ? text.size() : end;
    }
  }
  return words;
}

Picture DrawLayout(const std::string& path, const Font& font) {
  Picture canvas;
  bool haveSize = false;
  for (const Line& line : ReadLines(path)) {
    if (IsBlankOrComment(line.text)) continue;
    const std::vector<std::string> words = LayoutWords(line.text, path, line.number);
    const std::string& command = words[0];
    auto plot = [&](int x, int y, int index) {
      if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height)
        Fail(path, line.number, "\"" + command + "\" draws outside the " + std::to_string(canvas.width) +
                                    " by " + std::to_string(canvas.height) + " picture, at (" +
                                    std::to_string(x) + ", " + std::to_string(y) + ")");
      canvas.At(x, y) = static_cast<uint8_t>(index);
    };
    auto arg = [&](size_t k, int low, int high, const char* what) {
      return Number(words[k], low, high, what, path, line.number);
    };
    if (command == "size") {
      if (haveSize || words.size() != 3) Fail(path, line.number, "expected one \"size W H\" line, first");
      canvas.width = arg(1, 1, MaxPictureWidth, "width");
      canvas.height = arg(2, 1, MaxPictureHeight, "height");
      canvas.pixels.assign(static_cast<size_t>(canvas.width * canvas.height), 0);
      haveSize = true;
      continue;
    }
    if (!haveSize) Fail(path, line.number, "\"size W H\" must come first");
    if (command == "fill") {
      if (words.size() != 6) Fail(path, line.number, "expected \"fill X1 Y1 X2 Y2 INDEX\"");
      const int x1 = arg(1, -999, 999, "x1"), y1 = arg(2, -999, 999, "y1");
      const int x2 = arg(3, -999, 999, "x2"), y2 = arg(4, -999, 999, "y2");
      const int index = arg(5, 0, 255, "palette index");
      if (x2 < x1 || y2 < y1) Fail(path, line.number, "the rectangle is empty");
      for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) plot(x, y, index);
    } else if (command == "image") {
      if (words.size() != 4) Fail(path, line.number, "expected \"image X Y FILE\"");
      const int x0 = arg(1, -999, 999, "x"), y0 = arg(2, -999, 999, "y");
      const Picture image = ReadPicture(FolderOf(path) + words[3]);
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
          if (image.At(x, y) != 0) plot(x0 + x, y0 + y, image.At(x, y));
    } else if (command == "text") {
      if (words.size() != 7) Fail(path, line.number, "expected \"text X Y SCALE TOP BOTTOM \\\"TEXT\\\"\"");
      const int scale = arg(3, 1, 8, "scale");
      const int top = arg(4, 0, 255, "top index"), bottom = arg(5, 0, 255, "bottom index");
      const std::string& text = words[6];
      for (char c : text)
        if (static_cast<unsigned char>(c) < FirstCode || static_cast<unsigned char>(c) > 125)
          Fail(path, line.number, "the text holds a character the font does not show");
      const int inkWidth = (static_cast<int>(text.size()) * font.width - 1) * scale;
      const int x0 = words[1] == "centre" ? (canvas.width - inkWidth) / 2 : arg(1, -999, 999, "x");
      const int y0 = arg(2, -999, 999, "y");
      // The shade steps over the seven rows of a capital letter.
      const int span = 7 * scale - 1;
      for (size_t n = 0; n < text.size(); ++n)
        for (int column = 0; column < font.width; ++column)
          for (int row = 0; row < font.height; ++row) {
            if (!font.Ink(static_cast<unsigned char>(text[n]), column, row)) continue;
            for (int dy = 0; dy < scale; ++dy) {
              const int depth = row * scale + dy;
              const int shade =
                  depth >= span ? bottom
                                : static_cast<int>(std::lround(top + (bottom - top) * double(depth) / span));
              for (int dx = 0; dx < scale; ++dx)
                plot(x0 + (static_cast<int>(n) * font.width + column) * scale + dx, y0 + depth, shade);
            }
          }
    } else {
      Fail(path, line.number, "unknown command \"" + command + "\" (expected size, fill, image or text)");
    }
  }
  if (!haveSize) Fail(path, 0, "no \"size W H\" line");
  return canvas;
}

// ---- Icons -----------------------------------------------------------------

// A 6-bit DAC component as the screen shows it, widened to 8 bits.
int Widen(uint8_t component) { return (component << 2) | (component >> 4); }

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static uint32_t table[256];
  if (table[1] == 0)
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBig32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void PngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig32(png, Crc32(png.data() + start, png.size() - start));
}

// The picture scaled into a SIZE by SIZE square as an 8-bit indexed PNG with
// the whole palette and entry 0 transparent. The image data is a zlib stream
// of stored blocks: no compression library is needed, and icons are small.
std::vector<uint8_t> IconPngBytes(const Picture& picture, const std::vector<uint8_t>& palette, int size,
                                  const std::string& path) {
  const int scale = std::min(size / picture.width, size / picture.height);
  if (scale < 1)
    Fail(path, 0, "the picture is " + std::to_string(picture.width) + " by " + std::to_string(picture.height) +
                      " pixels; it does not fit an icon of " + std::to_string(size));
  const int left = (size - picture.width * scale) / 2;
  const int top = (size - picture.height * scale) / 2;
  std::vector<uint8_t> raw;  // each row: filter type 0, then SIZE indices
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);
    for (int x = 0; x < size; ++x) {
      const int px = x - left, py = y - top;
      const bool inside = px >= 0 && py >= 0 && px < picture.width * scale && py < picture.height * scale;
      raw.push_back(inside ? picture.At(px / scale, py / scale) : 0);
    }
  }
  std::vector<uint8_t> zlib{0x78, 0x01};
  for (size_t at = 0;;) {
    const size_t length = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<uint8_t>(length & 0xFF));
    zlib.push_back(static_cast<uint8_t>(length >> 8));
    zlib.push_back(static_cast<uint8_t>(~length & 0xFF));
    zlib.push_back(static_cast<uint8_t>((~length >> 8) & 0xFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(zlib, (b << 16) | a);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(size));
  PutBig32(header, static_cast<uint32_t>(size));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, indexed, no interlace
  PngChunk(png, "IHDR", header);
  std::vector<uint8_t> colours;
  for (uint8_t component : palette) colours.push_back(static_cast<uint8_t>(Widen(component)));
  PngChunk(png, "PLTE", colours);
  PngChunk(png, "tRNS", {0});
  PngChunk(png, "IDAT", zlib);
  PngChunk(png, "IEND", {});
  return png;
}

// The picture as an SVG drawing: one square a pixel, runs of a colour along
// a row joined into one rectangle, index 0 left out.
std::vector<uint8_t> IconSvgBytes(const Picture& picture, const std::vector<uint8_t>& palette) {
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width * 8 << "\" height=\""
      << picture.height * 8 << "\" viewBox=\"0 0 " << picture.width << ' ' << picture.height
      << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width;) {
      const uint8_t index = picture.At(x, y);
      int end = x + 1;
      while (end < picture.width && picture.At(end, y) == index) ++end;
      if (index != 0) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", Widen(palette[index * 3u]),
                      Widen(palette[index * 3u + 1]), Widen(palette[index * 3u + 2]));
        svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\""
            << colour << "\"/>\n";
      }
      x = end;
    }
  svg << "</svg>\n";
  const std::string text = svg.str();
  return std::vector<uint8_t>(text.begin(), text.end());
}

int Usage() {
  std::fprintf(stderr,
               "usage: pelmora_datagen font SOURCE OUT\n"
               "       pelmora_datagen picture SOURCE OUT [--size W H] [--max W H] [--tint | --no-tint]\n"
               "       pelmora_datagen palette SOURCE OUT\n"
               "       pelmora_datagen notice SOURCE FONT OUT\n"
               "       pelmora_datagen icon SOURCE PALETTE SIZE|scalable OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 3) return Usage();
  const std::string& kind = args[0];
  try {
    if (kind == "font" && args.size() == 3) {
      WriteOutput(args[2], PmfBytes(ReadFont(args[1])));
    } else if (kind == "picture") {
      const Picture picture = ReadPicture(args[1]);
      CheckPicture(picture, std::vector<std::string>(args.begin() + 3, args.end()), args[1]);
      WriteOutput(args[2], DpxBytes(picture));
    } else if (kind == "palette" && args.size() == 3) {
      WriteOutput(args[2], ReadPalette(args[1]));
    } else if (kind == "notice" && args.size() == 4) {
      WriteOutput(args[3], DpxBytes(DrawLayout(args[1], ReadFont(args[2]))));
    } else if (kind == "icon" && args.size() == 5) {
      const Picture picture = ReadPicture(args[1]);
      const std::vector<uint8_t> palette = ReadPalette(args[2]);
      if (args[3] == "scalable")
        WriteOutput(args[4], IconSvgBytes(picture, palette));
      else
        WriteOutput(args[4], IconPngBytes(picture, palette, Number(args[3], 1, 1024, "icon size", "the command line", 0),
                                          args[1]));
    } else {
      return Usage();
    }
  } catch (const SourceError& error) {
    std::fprintf(stderr, "pelmora_datagen: %s: %s\n", error.where.c_str(), error.what.c_str());
    return 1;
  }
  return 0;
}
