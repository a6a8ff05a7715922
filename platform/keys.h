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
