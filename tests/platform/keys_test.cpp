// The key table that the window host and the web host share: a key found by
// its USB HID usage (SDL's scan codes) and by its web page's position name
// gives the same PC scan code, and the BIOS's codes under Ctrl and the
// function keys' under Shift, Ctrl and Alt.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/keys.h"

namespace {

struct KeyCase {
  uint16_t usage;
  const char* code;
  uint8_t scan;
  KeyKind kind;
  uint8_t ascii;
};

TEST(KeyTable, EachPositionHasItsScanCodeByUsageAndByCode) {
  const KeyCase cases[] = {
      // The main block, row by row.
      {41, "Escape", 1, KeyKind::Control, 27},       {30, "Digit1", 2, KeyKind::Typed, 0},
      {31, "Digit2", 3, KeyKind::Typed, 0},          {32, "Digit3", 4, KeyKind::Typed, 0},
      {33, "Digit4", 5, KeyKind::Typed, 0},          {34, "Digit5", 6, KeyKind::Typed, 0},
      {35, "Digit6", 7, KeyKind::Typed, 0},          {36, "Digit7", 8, KeyKind::Typed, 0},
      {37, "Digit8", 9, KeyKind::Typed, 0},          {38, "Digit9", 10, KeyKind::Typed, 0},
      {39, "Digit0", 11, KeyKind::Typed, 0},         {45, "Minus", 12, KeyKind::Typed, 0},
      {46, "Equal", 13, KeyKind::Typed, 0},          {42, "Backspace", 14, KeyKind::Control, 8},
      {43, "Tab", 15, KeyKind::Control, 9},          {20, "KeyQ", 16, KeyKind::Typed, 0},
      {26, "KeyW", 17, KeyKind::Typed, 0},           {8, "KeyE", 18, KeyKind::Typed, 0},
      {21, "KeyR", 19, KeyKind::Typed, 0},           {23, "KeyT", 20, KeyKind::Typed, 0},
      {28, "KeyY", 21, KeyKind::Typed, 0},           {24, "KeyU", 22, KeyKind::Typed, 0},
      {12, "KeyI", 23, KeyKind::Typed, 0},           {18, "KeyO", 24, KeyKind::Typed, 0},
      {19, "KeyP", 25, KeyKind::Typed, 0},           {47, "BracketLeft", 26, KeyKind::Typed, 0},
      {48, "BracketRight", 27, KeyKind::Typed, 0},   {40, "Enter", 28, KeyKind::Control, 13},
      {4, "KeyA", 30, KeyKind::Typed, 0},            {22, "KeyS", 31, KeyKind::Typed, 0},
      {7, "KeyD", 32, KeyKind::Typed, 0},            {9, "KeyF", 33, KeyKind::Typed, 0},
      {10, "KeyG", 34, KeyKind::Typed, 0},           {11, "KeyH", 35, KeyKind::Typed, 0},
      {13, "KeyJ", 36, KeyKind::Typed, 0},           {14, "KeyK", 37, KeyKind::Typed, 0},
      {15, "KeyL", 38, KeyKind::Typed, 0},           {51, "Semicolon", 39, KeyKind::Typed, 0},
      {52, "Quote", 40, KeyKind::Typed, 0},          {53, "Backquote", 41, KeyKind::Typed, 0},
      {49, "Backslash", 43, KeyKind::Typed, 0},      {29, "KeyZ", 44, KeyKind::Typed, 0},
      {27, "KeyX", 45, KeyKind::Typed, 0},           {6, "KeyC", 46, KeyKind::Typed, 0},
      {25, "KeyV", 47, KeyKind::Typed, 0},           {5, "KeyB", 48, KeyKind::Typed, 0},
      {17, "KeyN", 49, KeyKind::Typed, 0},           {16, "KeyM", 50, KeyKind::Typed, 0},
      {54, "Comma", 51, KeyKind::Typed, 0},          {55, "Period", 52, KeyKind::Typed, 0},
      {56, "Slash", 53, KeyKind::Typed, 0},          {44, "Space", 57, KeyKind::Typed, 0},
      {100, "IntlBackslash", 86, KeyKind::Typed, 0},
      // The function keys.
      {58, "F1", 59, KeyKind::Function, 0},          {59, "F2", 60, KeyKind::Function, 0},
      {60, "F3", 61, KeyKind::Function, 0},          {61, "F4", 62, KeyKind::Function, 0},
      {62, "F5", 63, KeyKind::Function, 0},          {63, "F6", 64, KeyKind::Function, 0},
      {64, "F7", 65, KeyKind::Function, 0},          {65, "F8", 66, KeyKind::Function, 0},
      {66, "F9", 67, KeyKind::Function, 0},          {67, "F10", 68, KeyKind::Function, 0},
      // The keys between the main block and the keypad.
      {73, "Insert", 82, KeyKind::Extended, 0},      {76, "Delete", 83, KeyKind::Extended, 0},
      {74, "Home", 71, KeyKind::Extended, 0},        {77, "End", 79, KeyKind::Extended, 0},
      {75, "PageUp", 73, KeyKind::Extended, 0},      {78, "PageDown", 81, KeyKind::Extended, 0},
      {82, "ArrowUp", 72, KeyKind::Extended, 0},     {80, "ArrowLeft", 75, KeyKind::Extended, 0},
      {79, "ArrowRight", 77, KeyKind::Extended, 0},  {81, "ArrowDown", 80, KeyKind::Extended, 0},
      // The keypad.
      {88, "NumpadEnter", 28, KeyKind::Control, 13}, {84, "NumpadDivide", 53, KeyKind::Typed, 0},
      {85, "NumpadMultiply", 55, KeyKind::Typed, 0}, {95, "Numpad7", 71, KeyKind::Keypad, 0},
      {96, "Numpad8", 72, KeyKind::Keypad, 0},       {97, "Numpad9", 73, KeyKind::Keypad, 0},
      {86, "NumpadSubtract", 74, KeyKind::Typed, 0}, {92, "Numpad4", 75, KeyKind::Keypad, 0},
      {93, "Numpad5", 76, KeyKind::Typed, 0},        {94, "Numpad6", 77, KeyKind::Keypad, 0},
      {87, "NumpadAdd", 78, KeyKind::Typed, 0},      {89, "Numpad1", 79, KeyKind::Keypad, 0},
      {90, "Numpad2", 80, KeyKind::Keypad, 0},       {91, "Numpad3", 81, KeyKind::Keypad, 0},
      {98, "Numpad0", 82, KeyKind::Keypad, 0},       {99, "NumpadDecimal", 83, KeyKind::Keypad, 0},
  };
  for (const KeyCase& c : cases) {
    const KeyEntry* byUsage = FindKeyByUsage(c.usage);
    const KeyEntry* byCode = FindKeyByCode(c.code);
    ASSERT_NE(byUsage, nullptr) << c.code;
    ASSERT_NE(byCode, nullptr) << c.code;
    EXPECT_EQ(byUsage->scan, c.scan) << c.code;
    EXPECT_EQ(byCode->scan, c.scan) << c.code;
    EXPECT_EQ(byCode->kind, c.kind) << c.code;
    EXPECT_EQ(byCode->ascii, c.ascii) << c.code;
    EXPECT_EQ(byUsage->kind, c.kind) << c.code;
    EXPECT_EQ(byUsage->ascii, c.ascii) << c.code;
  }
  // The UK keyboard's key beside Enter has no web name of its own: the page
  // calls it Backslash.
  ASSERT_NE(FindKeyByUsage(50), nullptr);
  EXPECT_EQ(FindKeyByUsage(50)->scan, 43);
  EXPECT_EQ(FindKeyByUsage(50)->kind, KeyKind::Typed);
  // The cases are the whole table: no other usage finds a key.
  for (int usage = 0; usage <= 0xFFFF; ++usage) {
    if (usage == 50) continue;
    bool listed = false;
    for (const KeyCase& c : cases) listed = listed || c.usage == usage;
    if (!listed) {
      EXPECT_EQ(FindKeyByUsage(static_cast<uint16_t>(usage)), nullptr) << "usage " << usage;
    }
  }
}

TEST(KeyTable, KeysThePcKeyboardLacksAreNotFound) {
  EXPECT_EQ(FindKeyByUsage(68), nullptr);  // F11
  EXPECT_EQ(FindKeyByUsage(57), nullptr);  // Caps Lock
  EXPECT_EQ(FindKeyByCode("F11"), nullptr);
  EXPECT_EQ(FindKeyByCode("MetaLeft"), nullptr);
  EXPECT_EQ(FindKeyByCode(""), nullptr);
}

TEST(KeyTable, CtrlGivesTheBiosControlCodes) {
  const struct {
    int character;
    uint8_t code;
  } cases[] = {{'a', 1}, {'b', 2}, {'z', 26}, {'[', 27}, {'\\', 28}, {']', 29}, {'-', 31}, {' ', 32},
               {'1', 0}, {'=', 0}, {'A', 0}};
  for (const auto& c : cases) EXPECT_EQ(ControlCharacter(c.character), c.code) << c.character;
}

TEST(KeyTable, FunctionKeysMoveUnderShiftCtrlAndAlt) {
  const struct {
    uint8_t scan;
    bool shift, ctrl, alt;
    uint8_t moved;
  } cases[] = {{59, false, false, false, 59}, {59, true, false, false, 84}, {68, true, false, false, 93},
               {59, false, true, false, 94},  {68, false, true, false, 103}, {59, false, false, true, 104},
               {68, true, true, true, 113}};
  for (const auto& c : cases)
    EXPECT_EQ(FunctionKeyScan(c.scan, c.shift, c.ctrl, c.alt), c.moved) << int{c.scan};
}

// A key pressed at 1 s and held: the times (in microseconds) at which a host
// asks, and whether the key repeats then. The first repeat is due 500 ms
// after the press, then every 100 ms; a host that asks late gets one repeat
// and the next 100 ms after it asked.
TEST(Typematic, RepeatsAfterTheDelayThenEveryPeriodAndOnceAfterAStall) {
  Typematic t;
  TypematicPress(t, 1000000);
  TypematicLearn(t, 'a', 30);
  const struct {
    uint64_t now;
    bool due;
  } asks[] = {{1000000, false}, {1499999, false}, {1500000, true},  {1500000, false}, {1599999, false},
              {1600000, true},  {1650000, false}, {2500000, true},  {2550000, false}, {2599999, false},
              {2600000, true}};
  for (const auto& a : asks) EXPECT_EQ(TypematicDue(t, a.now), a.due) << a.now;
  EXPECT_EQ(t.ascii, 'a');
  EXPECT_EQ(t.scan, 30);
}

TEST(Typematic, NothingRepeatsUntilTheCodesAreKnownOrOnceReleased) {
  Typematic t;
  EXPECT_FALSE(TypematicDue(t, 9000000)) << "no key held";
  TypematicLearn(t, 'a', 30);
  EXPECT_FALSE(TypematicDue(t, 9000000)) << "codes learnt with no key held";
  TypematicPress(t, 1000000);
  EXPECT_FALSE(TypematicDue(t, 2000000)) << "a typed key before its text came";
  TypematicLearn(t, 'b', 48);
  EXPECT_TRUE(TypematicDue(t, 2000000));
  t = Typematic{};
  EXPECT_FALSE(TypematicDue(t, 3000000)) << "released";
}

TEST(Typematic, TheWaitUntilTheNextRepeat) {
  Typematic t;
  EXPECT_EQ(TypematicTimeout(t, 0, 50), 50) << "no key held";
  TypematicPress(t, 1000000);
  EXPECT_EQ(TypematicTimeout(t, 1000000, 1000), 1000) << "codes not known yet";
  TypematicLearn(t, 'a', 30);
  const struct {
    uint64_t now;
    int limit, ms;
  } cases[] = {{1000000, 1000, 500}, {1000000, 100, 100}, {1499001, 1000, 1},
               {1499000, 1000, 1},   {1498999, 1000, 2},  {1500000, 1000, 0}, {1700000, 1000, 0}};
  for (const auto& c : cases) EXPECT_EQ(TypematicTimeout(t, c.now, c.limit), c.ms) << c.now << " " << c.limit;
}

}  // namespace
