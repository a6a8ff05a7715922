// ReadSettingsFile on any file: the whole input is the file. Whatever it
// holds, the settings are in their ranges, and the writer's text of them
// reads back to the same settings, understood; so does its text of them
// written over the file itself, whatever else the file keeps.
#include "formats/settings.h"
#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteFuzzFile(data, size);
  Settings read;
  bool understood = false;
  if (ReadSettingsFile(path, read, understood) != DosError::None) FuzzFail("a file that is there was not read");
  if (size > SettingsFileLimit && understood) FuzzFail("a file past the limit was understood");
  if (read.doubleClickMs < DoubleClickMinMs || read.doubleClickMs > DoubleClickMaxMs)
    FuzzFail("the double click is out of its range");
  if (read.repeatDelayMs < RepeatDelayMinMs || read.repeatDelayMs > RepeatDelayMaxMs)
    FuzzFail("the repeat delay is out of its range");
  if (read.repeatRate < RepeatRateMin || read.repeatRate > RepeatRateMax) FuzzFail("the repeat rate is out of its range");
  if (read.scale > ScaleMax) FuzzFail("the scale is out of its range");
  if (read.startFile.size() > StartFileMaxLength) FuzzFail("the start file is too long");
  for (char c : read.startFile)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      FuzzFail("the start file holds a byte of no text");

  const std::string text = SettingsText(read);
  Settings back;
  if (!ParseSettings(text.data(), text.size(), back)) FuzzFail("the writer's text was not understood");
  if (SettingsText(back) != text) FuzzFail("the writer's text read back to other settings");

  if (size <= SettingsFileLimit) {
    const std::string over = SettingsTextOver(reinterpret_cast<const char*>(data), size, read);
    Settings again;
    if (over.size() <= SettingsFileLimit) {
      ParseSettings(over.data(), over.size(), again);
      if (SettingsText(again) != text) FuzzFail("the text written over the file read back to other settings");
    }
  }
  return 0;
}
