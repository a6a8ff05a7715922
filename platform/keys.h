// The PC keyboard as the BIOS reports it, by key position: one table that
// every host with a real keyboard reads. A key is named by its USB HID usage
// (what SDL's scan codes are) and by its position name in a web page's key
// events (KeyboardEvent.code); the table gives its PC scan code and how the
// BIOS turns it into a character code.
#pragma once

#include <cstdint>

enum class KeyKind : uint8_t {
  Typed,     // gives the character it types, with its scan code
  Control,   // gives a fixed character code: Enter, Esc, Backspace, Tab
  Extended,  // gives 0, then its scan code
  Function,  // F1 to F10: extended, with other scan codes under Shift, Ctrl, Alt
  Keypad,    // typed when the host types with it (Num Lock on), else extended
};

struct KeyEntry {
  uint16_t usage;    // USB HID usage on the keyboard page
  const char* code;  // the web page's name of the position; null where it has none of its own
  uint8_t scan;      // the PC scan code
  KeyKind kind;
  uint8_t ascii;     // Control keys only
};

// The key at a position, or null for a key the PC keyboard does not have.
const KeyEntry* FindKeyByUsage(uint16_t usage);
const KeyEntry* FindKeyByCode(const char* code);

// The character a typed key gives with Ctrl held, 0 for none; `character`
// is what the key types without Shift ('a' to 'z', '[', ...).
uint8_t ControlCharacter(int character);

// The scan code of F1 to F10 with Shift, Ctrl or Alt held: they move to 84,
// 94 and 104 on.
uint8_t FunctionKeyScan(uint8_t scan, bool shift, bool ctrl, bool alt);

// Typematic repeat, as the keyboard does it: the last key pressed repeats
// while it is held, 500 ms after the press and then every 100 ms, on a
// host's clock in microseconds. A host keeps one record, starts it at a key
// press, tells it the codes the key gives (a typed key learns them from the
// text that follows), and clears it when the key is released.
constexpr uint64_t TypematicDelay = 500000;
constexpr uint64_t TypematicPeriod = 100000;
// The program's settings may change the delay and the period, or turn the
// repeat off, for every host at once; a reset of the machine keeps them.
void TypematicSetting(bool on, uint32_t delayMs, uint32_t periodMs);
struct Typematic {
  bool held = false;   // a key is held
  bool known = false;  // and the codes it gives are known
  uint8_t ascii = 0;
  uint8_t scan = 0;
  uint64_t nextRepeat = 0;
};
// A key was pressed at `now`.
void TypematicPress(Typematic& t, uint64_t now);
// The held key gives these codes.
void TypematicLearn(Typematic& t, uint8_t ascii, uint8_t scan);
// True when the held key repeats at `now`; the next repeat is then one
// period on, or one period from `now` for a host that stalled (one repeat,
// not a burst).
bool TypematicDue(Typematic& t, uint64_t now);
// Milliseconds from `now` until the next repeat, rounded up, at most
// `limit`; `limit` when nothing repeats.
int TypematicTimeout(const Typematic& t, uint64_t now, int limit);
