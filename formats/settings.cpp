// The settings file's reader and writer.
#include "formats/settings.h"

#include <cstring>

#include "formats/save.h"
#include "platform/platform.h"

namespace {

enum class Kind : uint8_t { Switch, Number, Name, Colour };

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
    {"transparent", Kind::Colour, nullptr, 0, TransparentMax},
    {"grid_step", Kind::Number, nullptr, GridStepMin, GridStepMax},
};

// The numbers' places in the record, by name (a pointer to member cannot
// hold both widths).
uint16_t NumberOf(const Settings& s, const char* name) {
  if (std::strcmp(name, "double_click") == 0) return s.doubleClickMs;
  if (std::strcmp(name, "repeat_delay") == 0) return s.repeatDelayMs;
  if (std::strcmp(name, "repeat_rate") == 0) return s.repeatRate;
  if (std::strcmp(name, "grid_step") == 0) return s.gridStep;
  return s.scale;
}

void SetNumber(Settings& s, const char* name, uint16_t value) {
  if (std::strcmp(name, "double_click") == 0) s.doubleClickMs = value;
  else if (std::strcmp(name, "repeat_delay") == 0) s.repeatDelayMs = value;
  else if (std::strcmp(name, "repeat_rate") == 0) s.repeatRate = value;
  else if (std::strcmp(name, "grid_step") == 0) s.gridStep = value;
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

// The setting a line sets, its end of line taken off: the entry of the name
// before its "=", with its value's place; none for a blank line, a comment,
// a line without "=" or a name this reader does not know.
const Entry* LineSetting(const char* from, const char* to, const char*& valueFrom, const char*& valueTo) {
  Trim(from, to);
  if (from == to || *from == '#') return nullptr;
  const char* equals = static_cast<const char*>(std::memchr(from, '=', static_cast<size_t>(to - from)));
  if (!equals) return nullptr;
  const char* nameFrom = from;
  const char* nameTo = equals;
  valueFrom = equals + 1;
  valueTo = to;
  Trim(nameFrom, nameTo);
  Trim(valueFrom, valueTo);
  for (const Entry& e : Entries)
    if (Same(nameFrom, nameTo, e.name)) return &e;
  return nullptr;
}

// One line, its end of line taken off: true when it is blank, a comment,
// or a setting that could be read.
bool ReadLine(const char* from, const char* to, Settings& settings) {
  const char* valueFrom = nullptr;
  const char* valueTo = nullptr;
  const Entry* e = LineSetting(from, to, valueFrom, valueTo);
  if (!e) {
    Trim(from, to);
    return from == to || *from == '#';
  }
  switch (e->kind) {
    case Kind::Switch: {
      bool value = false;
      if (!ReadSwitch(valueFrom, valueTo, value)) return false;
      settings.*e->flag = value;
      return true;
    }
    case Kind::Number: {
      uint16_t value = 0;
      if (!ReadNumber(valueFrom, valueTo, e->lowest, e->highest, value)) return false;
      SetNumber(settings, e->name, value);
      return true;
    }
    case Kind::Name: return ReadName(valueFrom, valueTo, settings.startFile);
    case Kind::Colour: {
      // A palette index, or none.
      if (Same(valueFrom, valueTo, "none")) {
        settings.transparent = TransparentNone;
        return true;
      }
      uint16_t value = 0;
      if (!ReadNumber(valueFrom, valueTo, e->lowest, e->highest, value)) return false;
      settings.transparent = static_cast<int16_t>(value);
      return true;
    }
  }
  return false;
}

// The line of one setting, its end of line not included.
std::string SettingLine(const Entry& e, const Settings& settings) {
  std::string line = e.name;
  line += " =";
  switch (e.kind) {
    case Kind::Switch: line += settings.*e.flag ? " on" : " off"; break;
    case Kind::Number: line += " " + std::to_string(NumberOf(settings, e.name)); break;
    case Kind::Name:
      if (!settings.startFile.empty()) line += " " + settings.startFile;
      break;
    case Kind::Colour:
      line += settings.transparent < 0 || settings.transparent > TransparentMax
                  ? std::string(" none")
                  : " " + std::to_string(settings.transparent);
      break;
  }
  return line;
}

// The file as read: a reader's and the writer's (which writes the settings
// over the file that is there). One byte past the limit tells a file that is
// too large.
char fileText[SettingsFileLimit + 1];

// Reads the file `name` whole into fileText: 0 with its size, or the DOS
// error of the call that failed; SettingsTooLarge for a file past the limit,
// of which nothing is kept.
int ReadWholeFile(const std::string& name, uint32_t& size) {
  size = 0;
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened != DosError::None) return opened;
  uint32_t fileSize = 0;
  int result = DosFileSize(file, fileSize);
  const uint32_t wanted = fileSize > SettingsFileLimit ? static_cast<uint32_t>(SettingsFileLimit + 1) : fileSize;
  if (result == DosError::None && wanted > 0) result = DosRead(file, fileText, wanted);
  const int closed = DosClose(file);
  if (result == DosError::None) result = closed;
  if (result != DosError::None) return result;
  if (wanted > SettingsFileLimit) return SettingsTooLarge;
  size = wanted;
  return DosError::None;
}

// What the writer hands the save through its scratch file.
const std::string* textToWrite = nullptr;

int WriteText(const std::string& scratch) {
  return WriteWholeFile(scratch, textToWrite->data(), static_cast<uint32_t>(textToWrite->size()));
}

}  // namespace

bool ParseSettings(const char* text, size_t size, Settings& settings) {
  settings = Settings{};
  // A file past the limit is not read at all: none of its settings is
  // taken, rather than those that happen to lie before the limit.
  if (size > SettingsFileLimit) return false;
  bool understood = true;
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
  for (const Entry& e : Entries) text += SettingLine(e, settings) + "\n";
  return text;
}

std::string SettingsTextOver(const char* old, size_t size, const Settings& settings) {
  if (size == 0) return SettingsText(settings);
  std::string text;
  text.reserve(size + 512);
  bool written[sizeof Entries / sizeof Entries[0]] = {};
  size_t start = 0;
  while (start < size) {
    const void* found = std::memchr(old + start, '\n', size - start);
    const size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - old) : size;
    size_t lineEnd = end;
    if (lineEnd > start && old[lineEnd - 1] == '\r') --lineEnd;
    const char* valueFrom = nullptr;
    const char* valueTo = nullptr;
    if (const Entry* e = LineSetting(old + start, old + lineEnd, valueFrom, valueTo)) {
      // A setting's line, rewritten where it stands with the end of line it
      // had (a cut last line gets one, so that it is read).
      text += SettingLine(*e, settings);
      text.append(old + lineEnd, end - lineEnd);
      text += '\n';
      written[e - Entries] = true;
    } else {
      text.append(old + start, (found ? end + 1 : end) - start);
    }
    start = end + 1;
  }
  bool ended = text.empty() || text.back() == '\n';
  for (const Entry& e : Entries) {
    if (written[&e - Entries]) continue;
    if (!ended) text += '\n';
    ended = true;
    text += SettingLine(e, settings) + "\n";
  }
  return text;
}

int ReadSettingsFile(const std::string& name, Settings& settings, bool& understood) {
  settings = Settings{};
  understood = false;
  uint32_t size = 0;
  const int result = ReadWholeFile(name, size);
  // A file too large is there and read, but nothing of it is understood.
  if (result == SettingsTooLarge) return DosError::None;
  if (result != DosError::None) return result;
  understood = ParseSettings(fileText, size, settings);
  return DosError::None;
}

int WriteSettingsFile(const std::string& name, const Settings& settings) {
  // The file that is there, so that what the writer does not know of it (its
  // comments, lines of other settings) stays where it is. A file that cannot
  // be read is not replaced; none there yet gets the whole text.
  uint32_t size = 0;
  const int read = ReadWholeFile(name, size);
  if (read != DosError::None && read != DosError::FileNotFound && read != DosError::PathNotFound) return read;
  const std::string text = SettingsTextOver(fileText, size, settings);
  textToWrite = &text;
  const int result = SaveReplacing(name, WriteText);
  textToWrite = nullptr;
  return result;
}
