// The program's key commands, listed once. The main loop runs the commands
// from this table at the points of its pass where each acts, and the help's
// Keys page lists the same rows, so what the help says and what the keys do
// come from one place.
#pragma once

#include <cstdint>

// The points of a pass at which keys act, in the order of the pass. A key
// acts at every point that has a row for it, in the order of the rows.
enum class KeyStage : uint8_t {
  Click,       // Enter and Space click, before the mouse buttons are read
  Undo,        // Z and Ctrl+Y, before the menu, and again for a key a menu entry gives
  Tool,        // the digits choose the tool, before the tools act
  ToolSprite,  // the digits again, after the tools: the tool's sprites
  Size,        // + and -
  Command,     // the letter and sign commands
  Extended,    // the function keys, when the pass read an extended key
  Exit,        // Esc and Ctrl+B, last of all
  Text,        // a row of the help only, never run: a mouse action, or a further
               // step of a key whose own row runs it (3 again, 0 again)
};

// What a row's code is compared with.
enum class KeyMatch : uint8_t {
  Exact,     // KeyChar is the code
  Letter,    // KeyChar is the code's letter in either case
  AnyDigit,  // KeyChar is any of 0 to 9 (the code is unused)
  Scan,      // ExtKeyChar is the code, a scan code
  Mouse,     // nothing: a mouse action
};

struct KeyCommand {
  KeyStage stage;
  KeyMatch match;
  uint8_t code;
  const char* key;   // the key as the help names it
  const char* text;  // what the help says it does; nullptr: a further step of a key listed above, not shown
  bool (*active)();  // the mode question that turns it on; nullptr: always
  void (*run)();     // the command; nullptr for a mouse action
};

extern const KeyCommand KeyTable[];
extern const int KeyTableSize;

// Whether the row is on in the current mode.
bool KeyCommandActive(const KeyCommand& row);
// Whether the row's key is the one this pass read (KeyChar or ExtKeyChar).
bool KeyCommandMatches(const KeyCommand& row);

// Run, in the order of the table, each active row of `stage` whose key is the
// one now read. Each row looks at the key as the rows before it left it, so
// a command that takes the key (sets KeyChar to "~") ends the stage's work.
void RunKeyStage(KeyStage stage);

// Hand the help window the rows it lists on its Keys page: every row with a
// text that is on in the current mode, in the order of the table.
void ListKeysForHelp();
