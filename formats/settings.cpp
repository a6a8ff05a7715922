// The settings file's reader and writer.
#include "formats/settings.h"

#include <cstring>

#include "formats/save.h"
#include "platform/platform.h"

namespace {

enum class Kind : uint8_t { Switch, Number, Name };

// One setting of the file: its name there, what its value is, and where it
// lives in the record.
struct Entry {
  const char* name;
  Kind kind;
  bool Settings::*flag;
  uint16_t lowest, highest;
};

const Entry Entries[] = {
    {"smooth_strokes", Kind::Switch, &Settings::smoothStrokes, 0, 0},
    {"pointer_between_passes", Kind::Switch, &Settings::pointerBetweenPasses, 0, 0},
    {"double_click", Kind::Number, nullptr, DoubleClickMinMs, DoubleClickMaxMs},
    {"key_repeat", Kind::Switch, &Settings::keyRepeat, 0, 0},
    {"repeat_delay", Kind::Number, nullptr, RepeatDelayMinMs, RepeatDelayMaxMs},
    {"repeat_rate", Kind::Number, nullptr, RepeatRateMin, RepeatRateMax},
    {"scale", Kind::Number, nullptr, 0, ScaleMax},
    {"aspect", Kind::Switch, &Settings::aspect, 0, 0},
    {"full_screen", Kind::Switch, &Settings::fullScreen, 0, 0},
    {"sound", Kind::Switch, &Settings::sound, 0, 0},
    {"classic", Kind::Switch, &Settings::classic, 0, 0},
    {"start_file", Kind::Name, nullptr, 0, 0},
};

// The numbers' places in the record, by name (a pointer to member cannot
// hold both widths).
uint16_t NumberOf(const Settings& s, const char* name) {
  if (std::strcmp(name, "double_click") == 0) return s.doubleClickMs;
  if (std::strcmp(name, "repeat_delay") == 0) return s.repeatDelayMs;
  if (std::strcmp(name, "repeat_rate") == 0) return s.repeatRate;
  return s.scale;
}

void SetNumber(Settings& s, const char* name, uint16_t value) {
  if (std::strcmp(name, "double_click") == 0) s.doubleClickMs = value;
  else if (std::strcmp(name, "repeat_delay") == 0) s.repeatDelayMs = value;
  else if (std::strcmp(name, "repeat_rate") == 0) s.repeatRate = value;
  else s.scale = static_cast<uint8_t>(value);
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The part of [from, to) without blanks at either end.
void Trim(const char*& from, const char*& to) {
  while (from < to && Blank(*from)) ++from;
  while (to > from && Blank(to[-1])) --to;
}

bool Same(const char* from, const char* to, const char* word) {
  const size_t length = std::strlen(word);
  if (static_cast<size_t>(to - from) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = from[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

bool ReadSwitch(const char* from, const char* to, bool& value) {
  for (const char* word : {"on", "yes", "true", "1"})
    if (Same(from, to, word)) {
      value = true;
      return true;
    }
  for (const char* word : {"off", "no", "false", "0"})
    if (Same(from, to, word)) {
      value = false;
      return true;
    }
  return false;
}

// Digits only; a number past the range is brought to its end.
bool ReadNumber(const char* from, const char* to, uint16_t lowest, uint16_t highest, uint16_t& value) {
  if (from == to) return false;
  uint32_t number = 0;
  for (const char* p = from; p < to; ++p) {
    if (*p < '0' || *p > '9') return false;
    number = number * 10 + static_cast<uint32_t>(*p - '0');
    if (number > 100000) number = 100000;
  }
  if (number < lowest) number = lowest;
  if (number > highest) number = highest;
  value = static_cast<uint16_t>(number);
  return true;
}

bool ReadName(const char* from, const char* to, std::string& value) {
  if (static_cast<size_t>(to - from) > StartFileMaxLength) return false;
  for (const char* p = from; p < to; ++p)
    if (static_cast<unsigned char>(*p) < 32 || static_cast<unsigned char>(*p) > 126) return false;
  value.assign(from, to);
  return true;
}

// One line, its end of line taken off: true when it is blank, a comment,
// or a setting that could be read.
bool ReadLine(const char* from, const char* to, Settings& settings) {
  Trim(from, to);
  if (from == to || *from == '#') return true;
  const char* equals = static_cast<const char*>(std::memchr(from, '=', static_cast<size_t>(to - from)));
  if (!equals) return false;
  const char* nameFrom = from;
  const char* nameTo = equals;
  const char* valueFrom = equals + 1;
  const char* valueTo = to;
  Trim(nameFrom, nameTo);
  Trim(valueFrom, valueTo);
  for (const Entry& e : Entries) {
    if (!Same(nameFrom, nameTo, e.name)) continue;
    switch (e.kind) {
      case Kind::Switch: {
        bool value = false;
        if (!ReadSwitch(valueFrom, valueTo, value)) return false;
        settings.*e.flag = value;
        return true;
      }
      case Kind::Number: {
        uint16_t value = 0;
        if (!ReadNumber(valueFrom, valueTo, e.lowest, e.highest, value)) return false;
        SetNumber(settings, e.name, value);
        return true;
      }
      case Kind::Name: return ReadName(valueFrom, valueTo, settings.startFile);
    }
  }
  return false;
}

// What the writer hands the save through its scratch file.
const std::string* textToWrite = nullptr;

int WriteText(const std::string& scratch) {
  return WriteWholeFile(scratch, textToWrite->data(), static_cast<uint32_t>(textToWrite->size()));
}

}  // namespace

bool ParseSettings(const char* text, size_t size, Settings& settings) {
  settings = Settings{};
  bool understood = true;
  if (size > SettingsFileLimit) {
    size = SettingsFileLimit;
    understood = false;
  }
  size_t start = 0;
  while (start < size) {
    const void* found = std::memchr(text + start, '\n', size - start);
    if (!found) {
      // A last line with no end may have been cut anywhere: it is not read.
      understood = false;
      break;
    }
    const size_t end = static_cast<size_t>(static_cast<const char*>(found) - text);
    size_t lineEnd = end;
    if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
    if (!ReadLine(text + start, text + lineEnd, settings)) understood = false;
    start = end + 1;
  }
  return understood;
}

std::string SettingsText(const Settings& settings) {
  std::string text = "# Pelmora Studio R2 settings: one \"name = value\" a line\n";
  for (const Entry& e : Entries) {
    text += e.name;
    text += " =";
    switch (e.kind) {
      case Kind::Switch: text += settings.*e.flag ? " on" : " off"; break;
      case Kind::Number: text += " " + std::to_string(NumberOf(settings, e.name)); break;
      case Kind::Name:
        if (!settings.startFile.empty()) text += " " + settings.startFile;
        break;
    }
    text += '\n';
  }
  return text;
}

int ReadSettingsFile(const std::string& name, Settings& settings, bool& understood) {
  settings = Settings{};
  understood = false;
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened != DosError::None) return opened;
  uint32_t size = 0;
  int result = DosFileSize(file, size);
  // One byte past the limit tells a file that is too large.
  static char text[SettingsFileLimit + 1];
  const uint32_t wanted = size > SettingsFileLimit ? static_cast<uint32_t>(SettingsFileLimit + 1) : size;
  if (result == DosError::None && wanted > 0) result = DosRead(file, text, wanted);
  const int closed = DosClose(file);
  if (result == DosError::None) result = closed;
  if (result != DosError::None) return result;
  understood = ParseSettings(text, wanted, settings);
  return DosError::None;
}

int WriteSettingsFile(const std::string& name, const Settings& settings) {
  const std::string text = SettingsText(settings);
  textToWrite = &text;
  const int result = SaveReplacing(name, WriteText);
  textToWrite = nullptr;
  return result;
}
