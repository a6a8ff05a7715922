#include "platform/keys.h"

#include <cstring>

namespace {

// Usages are unique, and so are the names that are not null, so the order of the rows does not
// affect a lookup. Scan codes do repeat: Enter and NumpadEnter both give 28, so a scan code alone
// does not identify a row.
constexpr KeyEntry KeyTable[] = {
    {41, "Escape", 1, KeyKind::Control, 27},
    {30, "Digit1", 2, KeyKind::Typed, 0},
    {31, "Digit2", 3, KeyKind::Typed, 0},
    {32, "Digit3", 4, KeyKind::Typed, 0},
    {33, "Digit4", 5, KeyKind::Typed, 0},
    {34, "Digit5", 6, KeyKind::Typed, 0},
    {35, "Digit6", 7, KeyKind::Typed, 0},
    {36, "Digit7", 8, KeyKind::Typed, 0},
    {37, "Digit8", 9, KeyKind::Typed, 0},
    {38, "Digit9", 10, KeyKind::Typed, 0},
    {39, "Digit0", 11, KeyKind::Typed, 0},
    {45, "Minus", 12, KeyKind::Typed, 0},
    {46, "Equal", 13, KeyKind::Typed, 0},
    {42, "Backspace", 14, KeyKind::Control, 8},
    {43, "Tab", 15, KeyKind::Control, 9},
    {20, "KeyQ", 16, KeyKind::Typed, 0},
    {26, "KeyW", 17, KeyKind::Typed, 0},
    {8, "KeyE", 18, KeyKind::Typed, 0},
    {21, "KeyR", 19, KeyKind::Typed, 0},
    {23, "KeyT", 20, KeyKind::Typed, 0},
    {28, "KeyY", 21, KeyKind::Typed, 0},
    {24, "KeyU", 22, KeyKind::Typed, 0},
    {12, "KeyI", 23, KeyKind::Typed, 0},
    {18, "KeyO", 24, KeyKind::Typed, 0},
    {19, "KeyP", 25, KeyKind::Typed, 0},
    {47, "BracketLeft", 26, KeyKind::Typed, 0},
    {48, "BracketRight", 27, KeyKind::Typed, 0},
    {40, "Enter", 28, KeyKind::Control, 13},
    {88, "NumpadEnter", 28, KeyKind::Control, 13},
    {4, "KeyA", 30, KeyKind::Typed, 0},
    {22, "KeyS", 31, KeyKind::Typed, 0},
    {7, "KeyD", 32, KeyKind::Typed, 0},
    {9, "KeyF", 33, KeyKind::Typed, 0},
    {10, "KeyG", 34, KeyKind::Typed, 0},
    {11, "KeyH", 35, KeyKind::Typed, 0},
    {13, "KeyJ", 36, KeyKind::Typed, 0},
    {14, "KeyK", 37, KeyKind::Typed, 0},
    {15, "KeyL", 38, KeyKind::Typed, 0},
    {51, "Semicolon", 39, KeyKind::Typed, 0},
    {52, "Quote", 40, KeyKind::Typed, 0},
    {53, "Backquote", 41, KeyKind::Typed, 0},
    {49, "Backslash", 43, KeyKind::Typed, 0},
    {50, nullptr, 43, KeyKind::Typed, 0},
    {29, "KeyZ", 44, KeyKind::Typed, 0},
    {27, "KeyX", 45, KeyKind::Typed, 0},
    {6, "KeyC", 46, KeyKind::Typed, 0},
    {25, "KeyV", 47, KeyKind::Typed, 0},
    {5, "KeyB", 48, KeyKind::Typed, 0},
    {17, "KeyN", 49, KeyKind::Typed, 0},
    {16, "KeyM", 50, KeyKind::Typed, 0},
    {54, "Comma", 51, KeyKind::Typed, 0},
    {55, "Period", 52, KeyKind::Typed, 0},
    {56, "Slash", 53, KeyKind::Typed, 0},
    {84, "NumpadDivide", 53, KeyKind::Typed, 0},
    {85, "NumpadMultiply", 55, KeyKind::Typed, 0},
    {44, "Space", 57, KeyKind::Typed, 0},
    {58, "F1", 59, KeyKind::Function, 0},
    {59, "F2", 60, KeyKind::Function, 0},
    {60, "F3", 61, KeyKind::Function, 0},
    {61, "F4", 62, KeyKind::Function, 0},
    {62, "F5", 63, KeyKind::Function, 0},
    {63, "F6", 64, KeyKind::Function, 0},
    {64, "F7", 65, KeyKind::Function, 0},
    {65, "F8", 66, KeyKind::Function, 0},
    {66, "F9", 67, KeyKind::Function, 0},
    {67, "F10", 68, KeyKind::Function, 0},
    {74, "Home", 71, KeyKind::Extended, 0},
    {82, "ArrowUp", 72, KeyKind::Extended, 0},
    {75, "PageUp", 73, KeyKind::Extended, 0},
    {80, "ArrowLeft", 75, KeyKind::Extended, 0},
    {79, "ArrowRight", 77, KeyKind::Extended, 0},
    {77, "End", 79, KeyKind::Extended, 0},
    {81, "ArrowDown", 80, KeyKind::Extended, 0},
    {78, "PageDown", 81, KeyKind::Extended, 0},
    {73, "Insert", 82, KeyKind::Extended, 0},
    {76, "Delete", 83, KeyKind::Extended, 0},
    {95, "Numpad7", 71, KeyKind::Keypad, 0},
    {96, "Numpad8", 72, KeyKind::Keypad, 0},
    {97, "Numpad9", 73, KeyKind::Keypad, 0},
    {86, "NumpadSubtract", 74, KeyKind::Typed, 0},
    {92, "Numpad4", 75, KeyKind::Keypad, 0},
    {93, "Numpad5", 76, KeyKind::Typed, 0},
    {94, "Numpad6", 77, KeyKind::Keypad, 0},
    {87, "NumpadAdd", 78, KeyKind::Typed, 0},
    {89, "Numpad1", 79, KeyKind::Keypad, 0},
    {90, "Numpad2", 80, KeyKind::Keypad, 0},
    {91, "Numpad3", 81, KeyKind::Keypad, 0},
    {98, "Numpad0", 82, KeyKind::Keypad, 0},
    {99, "NumpadDecimal", 83, KeyKind::Keypad, 0},
    {100, "IntlBackslash", 86, KeyKind::Typed, 0},
};

}  // namespace

const KeyEntry* FindKeyByUsage(uint16_t usage) {
  // A linear search; a usage without a row, such as 68, falls through to null.
  for (const KeyEntry& entry : KeyTable)
    if (entry.usage == usage) return &entry;
  return nullptr;
}

const KeyEntry* FindKeyByCode(const char* code) {
  // Usage 50 has a null name, which must be skipped before strcmp sees it.
  for (const KeyEntry& entry : KeyTable)
    if (entry.code && std::strcmp(entry.code, code) == 0) return &entry;
  return nullptr;
}

uint8_t ControlCharacter(int character) {
  // Letters map to 1 to 26, so 'c' gives 3. Capitals fall through to 0, which is why the caller
  // passes the unshifted character.
  if (character >= 'a' && character <= 'z') return static_cast<uint8_t>(character - 'a' + 1);
  switch (character) {
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '-': return 31;
    case ' ': return 32;
    default: return 0;
  }
}

uint8_t FunctionKeyScan(uint8_t scan, bool shift, bool ctrl, bool alt) {
  // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. F1 (59) gives 84, 94 or
  // 104, and F10 (68) gives 93, 103 or 113.
  return static_cast<uint8_t>(scan + (alt ? 45 : ctrl ? 35 : shift ? 25 : 0));
}

namespace {
bool repeatOn = true;
uint64_t repeatDelay = TypematicDelay;
uint64_t repeatPeriod = TypematicPeriod;
}  // namespace

void TypematicSetting(bool on, uint32_t delayMs, uint32_t periodMs) {
  repeatOn = on;
  repeatDelay = uint64_t{delayMs} * 1000;
  repeatPeriod = uint64_t{periodMs > 0 ? periodMs : 1} * 1000;
}

void TypematicPress(Typematic& t, uint64_t now) {
  t = Typematic{};
  t.held = repeatOn;
  t.nextRepeat = now + repeatDelay;
}

void TypematicLearn(Typematic& t, uint8_t ascii, uint8_t scan) {
  // Text can arrive after the key was released; it must not start a repeat then.
  if (!t.held) return;
  t.known = true;
  t.ascii = ascii;
  t.scan = scan;
}

bool TypematicDue(Typematic& t, uint64_t now) {
  if (!t.known || now < t.nextRepeat) return false;
  t.nextRepeat += repeatPeriod;
  if (t.nextRepeat < now) t.nextRepeat = now + repeatPeriod;
  return true;
}

int TypematicTimeout(const Typematic& t, uint64_t now, int limit) {
  if (!t.known) return limit;
  // Also keeps the unsigned subtraction below from wrapping round.
  if (t.nextRepeat <= now) return 0;
  // Rounding up means a wait of this length does not end early: 1 microsecond left gives 1 ms, and
  // 1001 give 2.
  const uint64_t ms = (t.nextRepeat - now + 999) / 1000;
  // Compared in 64 bits before narrowing, so a distant repeat cannot overflow the int. `limit`
  // must not be negative.
  return ms < static_cast<uint64_t>(limit) ? static_cast<int>(ms) : limit;
}
