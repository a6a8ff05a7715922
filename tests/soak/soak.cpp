// The soak: one long scripted run of the whole program on seeded random input
// (pointer moves, clicks, drags, strokes, keys, the filters, menus, the file
// dialog with typed names and its type button, PNG pictures, prompts
// answered, saves and loads, the palette editor, the Options windows, the
// help window, Print, files dropped on the window, now and then a file call
// that fails), with drive C: and the working folder mapped to a scratch
// folder. The settings file is one in the scratch folder (--settings), and
// HOME and XDG_CONFIG_HOME name an empty folder beside it that must stay
// empty, so that no run reads or writes the user's own settings; the cache
// (PELMORA_CACHE) is a hidden folder of the scratch folder. The run must end with exit
// status 0 and nothing on standard error but the script's end (so no
// sanitizer report), write no file outside the scratch folder, and keep its
// memory flat from pass 1000 to the last.
//
//   pelmora_soak [--passes N] [--seed S] [--program PATH] [--data DIR]
//                [--work DIR] [--keep] [--prepare] [--growth-kb K]
//
// A pass is 50 ms of program time, as the main loop's. The script is made
// from the seed alone, so a seed gives the same run again; a failure prints
// the seed, the script that reproduces it and the command that runs it. At
// every thousandth pass the script writes the program's state into a named
// pipe that this runner reads: the program is then at a known point, and its
// VmRSS and VmHWM are read from /proc while it waits at a second pipe. The
// readings go into memory.txt in the run's folder (kept with --keep or on a
// failure).
//
// Run as root, the program runs as a user id of its own that owns only the
// scratch folder, so a write elsewhere can only land in a folder open to all;
// those are searched for files of that user afterwards. Whoever runs it, a
// folder beside the scratch folder that a link in the scratch folder points
// to must come out untouched, and no file of the source tree may change.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The growth of the program's memory allowed from pass 1000 to the last.
// Built with AddressSanitizer (as the program then is), its allocator's
// quarantine and the free lists of its size classes fill over the first
// few thousand passes, which the plain build does not see.
#if defined(__SANITIZE_ADDRESS__)
constexpr long DefaultGrowthKb = 8192;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long DefaultGrowthKb = 8192;
#else
constexpr long DefaultGrowthKb = 4096;
#endif
#else
constexpr long DefaultGrowthKb = 4096;
#endif

// ---------------------------------------------------------------- the script

// Where the exit button stands (308, 3), with a margin: the pointer never
// goes there, for a release over it ends the program without a question.
bool NearExitButton(int x, int y) { return x >= 300 && y <= 14; }
// The File menu's "Exit" item (rows 90 to 99 under the File title).
bool OnFileExit(int x, int y) { return x <= 90 && y >= 86 && y <= 103; }

const char* const MenuTitles[] = {"20", "50", "90", "140", "200", "250", "300"};
const int MenuLefts[] = {0, 36, 74, 116, 170, 223, 240};

// Names the dialog's field takes: letters, digits, "*", ".", ":", "<", ">".
const char* const DialogNames[] = {
    "A.DPC", "B.DPC", "C.KRX", "D.KRX", "SUB1.DPC", "X.PCX", "TINY.PCX", "P1.PAL", "P2.KRN", "*.*",
    "*.KRX", "*.PCX", "*.DPC", "*.PAL", "*.KRN", "..", "<SUB>", "<MANY>", "C:", "D:", "A:", "C:\\",
    "UNDO.DAT", "NONAME.DPC", "LONGFO~1", "BAD.PCX", "ZZZ", "Q.TXT", ".", "<..>", "E:", ":", "<", ">",
    "<LOCKED>", "<SHUT>", "<OUTSIDE>", "<LOOP>", "SECRET.DPC", "ESCAPE.DPC", "MANYLO~1.KRX", "PIC.PNG",
    "RGB.PNG", "CUT.PNG", "BAD.PNG", "BIG.PNG", "FAKE.PNG", "*.PNG", "NEW.PNG", "A.PNG"};
// Host paths the script drops on the window, from the working folder:
// pictures of each kind, palettes, a refused PNG, a cut-short picture, a
// folder, a file of no picture type and one that is not there.
const char* const DroppedFiles[] = {"A.DPC", "B.DPC", "C.KRX", "TINY.PCX", "BAD.PCX", "CUT.DPC", "P1.PAL", "P2.KRN",
                                    "PIC.PNG", "RGB.PNG", "CUT.PNG", "BAD.PNG", "BIG.PNG", "FAKE.PNG", "NOTE.TXT", "SUB", "SUB/IN.DPC",
                                    "my long picture name.dpc", "GONE.DPC", "long folder name/deep.krx"};
const char DialogChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkz0123456789*.:<> _";

class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  // The script of at least `passes` passes, with a checkpoint (the state
  // into `checkpoint`, then into `hold`) after pass 1000 and every 1000
  // passes after it, and one at the end; `checkpoints` gets their passes.
  std::string Make(uint64_t passes, const std::string& checkpoint, const std::string& hold,
                   std::vector<uint64_t>& checkpoints) {
    out_.clear();
    ms_ = 0;
    // The start-up notice and its fades, then a key for each start box.
    Wait(1100);
    for (int i = 0; i < 3; ++i) {
      Key("Enter");
      Wait(i < 2 ? 10 : 80);
    }
    const uint64_t endMs = passes * 50;
    uint64_t nextCheck = 1000 * 50;
    while (ms_ < endMs) {
      Action();
      if (ms_ >= nextCheck) {
        Line("state " + checkpoint);
        Line("state " + hold);
        checkpoints.push_back(ms_ / 50);
        nextCheck += 1000 * 50;
      }
    }
    if (checkpoints.empty() || checkpoints.back() != ms_ / 50) {
      Line("state " + checkpoint);
      Line("state " + hold);
      checkpoints.push_back(ms_ / 50);
    }
    // The end: the exit question answered yes, as a user leaves (or, with
    // changes not saved, by saving them first).
    Key("Esc");
    Wait(100);
    Key("y");
    Wait(200);
    return out_;
  }

 private:
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<uint32_t>(hi - lo + 1))); }
  bool Chance(int percent) { return Below(100) < static_cast<uint32_t>(percent); }

  void Line(const std::string& line) { out_ += line + "\n"; }
  void Wait(int ms) {
    Line("wait " + std::to_string(ms));
    ms_ += static_cast<uint64_t>(ms);
    if (askedToExit_ && !answering_) {
      askedToExit_ = false;
      answering_ = true;
      AnswerNo();
      answering_ = false;
    }
  }
  // A press, a release, a move with a button held, or Enter or Space (a
  // click at the pointer) over the File menu's Exit may ask "Really Exit?".
  void MayAskExit() {
    if (OnFileExit(x_, y_)) askedToExit_ = true;
  }
  void Down(const char* button) {
    Line(std::string("down ") + button);
    ++held_;
    MayAskExit();
  }
  void Up(const char* button) {
    Line(std::string("up ") + button);
    --held_;
    MayAskExit();
  }
  void Key(const std::string& name) {
    Line("key " + name);
    if (name == "Enter" || name == "Space") MayAskExit();
  }
  void KeyPass(const std::string& name) {
    Key(name);
    Wait(50);
  }
  void Move(int x, int y) {
    x = std::min(std::max(x, 0), 319);
    y = std::min(std::max(y, 0), 199);
    if (NearExitButton(x, y)) y = 15 + Between(0, 20);
    x_ = x;
    y_ = y;
    if (Chance(10)) Line("raw " + std::to_string(2 * x + Between(0, 1)) + " " + std::to_string(y));
    else Line("move " + std::to_string(x) + " " + std::to_string(y));
    if (held_ > 0) MayAskExit();
  }
  // Esc and the File menu's Exit ask "Really Exit?", or with a picture
  // changed since its file "Save changes to NAME?": F answers either so
  // that the program stays (a no to the first, no answer to the second), a
  // pass later so that the box, which throws away waiting keys, sees it. Not
  // N, which gives up the changes and ends; never Esc, which would ask again
  // when no box was up. Where no box was up, F flips the picture.
  void AnswerNo() {
    static const char* const no[] = {"f", "F"};
    Wait(60);
    KeyPass(no[Below(2)]);
  }
  // Esc, once every key before it has been taken, so that the question it
  // may ask finds its answer first in the keyboard buffer.
  void EscapeNo() {
    Wait(150);
    KeyPass("Esc");
    AnswerNo();
  }
  void Click(int x, int y, const char* button = "left", int hold = 50) {
    Move(x, y);
    Down(button);
    Wait(hold);
    Up(button);
    Wait(50);
  }
  int RandomX() { return Between(0, 319); }
  int RandomY() { return Between(0, 199); }

  void Stroke() {
    // The marker, the rollers, and the planned program's shaper (8 again
    // steps its kind), selecter and fill.
    static const char* const tools[] = {"3", "4", "5", "8", "8", "9", "0"};
    if (Chance(50)) KeyPass(tools[Below(sizeof tools / sizeof tools[0])]);
    const char* button = Chance(70) ? "left" : "right";
    Move(Between(0, 200), Between(26, 163));
    Down(button);
    Wait(50);
    for (int i = Between(1, 8); i > 0; --i) {
      Move(x_ + Between(-20, 20), y_ + Between(-20, 20));
      Wait(Between(20, 60));
    }
    Up(button);
    Wait(50);
  }
  void Wander() {
    for (int i = Between(1, 5); i > 0; --i) {
      Move(RandomX(), RandomY());
      Wait(Between(10, 100));
    }
  }
  void Drag() {
    // With the pointer, a drag of the picture window's title band or of
    // anything else.
    KeyPass("1");
    Move(Chance(60) ? x_ : RandomX(), Chance(60) ? Between(26, 30) : RandomY());
    Down("left");
    Wait(50);
    for (int i = Between(1, 6); i > 0; --i) {
      Move(x_ + Between(-40, 40), y_ + Between(-30, 30));
      Wait(50);
    }
    Up("left");
    Wait(50);
  }
  void PlainKey() {
    static const char* const keys[] = {"+", "-", "\\", "|", "z", "Z", "Ctrl-Y", "f", "d", "s", "i", "F5", "F6",
                                       "F7", "F8", "Space", "Enter", "+", "+", "-", "Tab", "Backspace", "q", "Del",
                                       "Ins", "Home", "End", "PgUp", "PgDn", "Up", "Down", "Left", "Right",
                                       "F4", "F9", "F10", "c", "x", "v", "V"};
    const std::string key = keys[Below(sizeof keys / sizeof keys[0])];
    if (key == "F9") Print(key);
    else if (key == "F10") OptionsSession(key);
    else if (key == "q") HelpSession(key);
    else KeyPass(key);
  }
  // The Filters' keys in turn, either case, on the selection when there is
  // one, else the whole picture: often on an area just drawn with the
  // selecter, and always for I (which without one is the edit command's
  // Invert). J (ColorMatch) opens the palette dialog: a palette's name typed
  // into it, or any session.
  void FilterKey() {
    static const char* const keys[] = {"I", "T", "G", "H", "M", "<", ">", "i", "t", "g", "h", "m"};
    if (Chance(15)) {
      ColorMatch();
      return;
    }
    const std::string key = keys[filterTurn_++ % (sizeof keys / sizeof keys[0])];
    if (key == "I" || key == "i" || Chance(50)) SelectArea();
    KeyPass(key);
  }
  // A drag with the selecter, mostly where the picture window stands at
  // the start (a 31 by 31 picture at zoom 2 below the bar).
  void SelectArea() {
    KeyPass("9");
    if (Chance(80)) Move(Between(2, 64), Between(38, 100));
    else Move(Between(0, 200), Between(26, 163));
    Down("left");
    Wait(50);
    Move(x_ + Between(-40, 40), y_ + Between(-40, 40));
    Wait(50);
    Up("left");
    Wait(50);
  }
  void ColorMatch() {
    KeyPass(Chance(50) ? "J" : "j");
    Wait(250);
    if (Chance(40)) {
      DialogSession();
      return;
    }
    for (int i = 0; i < 13; ++i) KeyPass("Backspace");
    Typed(Chance(50) ? "P1.PAL" : "P2.KRN");
    KeyPass("Enter");
    Wait(300);
    if (Chance(60)) KeyPass("Enter");  // a failure's box, or a click where the pointer stands
  }
  void OddKey() {
    // Any code but 0 (the extended prefix), 2 (Ctrl-B ends at once) and 27
    // (Esc, answered on its own); any scan code.
    if (Chance(50)) {
      int code = Between(1, 255);
      if (code == 2 || code == 27) code = 'q';
      KeyPass("code:" + std::to_string(code));
    } else {
      KeyPass("scan:" + std::to_string(Between(0, 255)));
    }
  }
  // The digits, or anything, typed into an input box, then Enter.
  void AnswerInput(bool number) {
    Wait(20);
    const int n = Between(0, number ? 4 : 12);
    for (int i = 0; i < n; ++i) {
      const bool digit = number && Chance(90);
      std::string c = digit ? std::to_string(Between(0, 9)) : std::string(1, DialogChars[Below(sizeof DialogChars - 1)]);
      if (c == " ") c = "Space";
      // A pass for each key: when no box was up after all, the main loop
      // takes one key a pass, and keys left waiting would meet the next box.
      KeyPass(c);
    }
    Key(Chance(95) ? "Enter" : "Backspace");
    Wait(30);
  }
  void Resize() {
    KeyPass("a");
    AnswerInput(true);
    AnswerInput(true);
    KeyPass("Enter");  // a refused size's box, or a click where the pointer stands
  }
  void NewPicture() {
    KeyPass("F1");
    Wait(20);
    if (Chance(70)) {
      KeyPass("y");
      AnswerInput(true);
      AnswerInput(true);
      KeyPass("Enter");
    } else {
      KeyPass("n");
    }
  }
  void Text() {
    KeyPass("6");
    Click(Between(0, 120), Between(28, 120));
    AnswerInput(false);
    Wait(50);
  }
  void Menu() {
    const int menu = Between(0, 6);
    Click(std::stoi(MenuTitles[menu]), Between(15, 23));
    if (Chance(30)) Wander();
    const int item = Between(0, 11);
    const int x = MenuLefts[menu] + Between(2, 80), y = 20 + 10 * item + Between(1, 8);
    Click(x, y);
    // Load and save of the File and Palette menus open the dialog, and so
    // does the Filters menu's ColorMatch; the other windows' entries open
    // their windows (a pointer just beside an entry opens nothing, and the
    // session's keys then reach the main loop, which its Esc leaves).
    if ((menu == 0 && (item == 2 || item == 3)) || (menu == 4 && (item == 2 || item == 3)) ||
        (menu == 3 && item == 5)) {
      Wait(250);
      DialogSession();
    } else if (menu == 0 && item == 5) {
      Print("");
    } else if (menu == 0 && item == 6) {
      OptionsSession("");
    } else if ((menu == 2 && item == 11) || (menu == 4 && item == 1)) {
      PalEditorSession("");
    } else if (menu == 5 && item >= 1 && item <= 4) {
      static const char* const keys[] = {"'", ":", "L", "K"};
      OptionsSession(keys[item - 1], false);
    } else if (menu == 6 && item >= 1 && item <= 3) {
      HelpSession("");
    }
  }
  // A click on entry `item` of menu `menu` (0 File to 6 Help), inside the
  // columns and rows where the pointer hovers it.
  void MenuEntry(int menu, int item) {
    static const int lefts[] = {2, 38, 76, 118, 172, 225, 242};
    Click(std::stoi(MenuTitles[menu]), Between(15, 23));
    // File's Print and Settings stand just above its Exit: their top rows.
    const int bottom = menu == 0 && item >= 5 ? 5 : 8;
    Click(lefts[menu] + Between(0, 76), 20 + 10 * item + Between(1, bottom));
  }

  // ---- the planned program's windows. The script cannot see what is on
  // the screen: a box left up by an earlier failure takes a session's first
  // key, and a window may not have opened (or closed) where the script took
  // it to. So every Esc of a session is answered "no" a moment later (when
  // it reached the main loop, it asked "Really Exit?"; in a window or a box
  // the "n" does nothing), and each session ends with Esc once the window
  // should have been left by its own end (Enter, OK, Cancel, the cross,
  // Esc): that Esc leaves whatever is still open. So no window outlives its
  // session, and no Enter or "y" can answer an exit question.
  void EscAnswered() {
    KeyPass("Esc");
    AnswerNo();
  }
  void Leave() {
    Wait(300);
    EscapeNo();
  }

  // The palette editor: by P (either case), the Palette menu's or the
  // Tools menu's entry; swatches clicked and dragged, sliders clicked and
  // dragged, R, G, B with + and -, the arrows, spreads by a right click, by
  // the Spread button and by S twice; then Enter, OK, Esc, Cancel or the
  // cross; and now and then Z and Ctrl+Y on the step it made.
  void PalEditorSession(const std::string& opener) {
    if (!opener.empty()) KeyPass(opener);  // else a menu entry opened it
    Wait(100);
    for (int i = Between(1, 10); i > 0; --i) {
      switch (Below(9)) {
        case 0:  // a swatch
          Click(Between(100, 211), Between(42, 153));
          break;
        case 1: {  // a drag across the swatches
          Move(Between(100, 211), Between(42, 153));
          Down("left");
          Wait(50);
          Move(Between(90, 220), Between(36, 160));
          Wait(50);
          Up("left");
          Wait(50);
          break;
        }
        case 2: {  // a slider, clicked or dragged
          const int y = 76 + 14 * Between(0, 2) + Between(-1, 8);
          Move(Between(226, 295), y);
          Down("left");
          Wait(50);
          if (Chance(50)) {
            Move(Between(200, 319), y + Between(-6, 6));
            Wait(50);
          }
          Up("left");
          Wait(50);
          break;
        }
        case 3:  // a spread by the right button
          Click(Between(100, 211), Between(42, 153), "right");
          break;
        case 4:  // the Spread button, then a swatch
          Click(Between(215, 313), Between(118, 129));
          if (Chance(80)) Click(Between(100, 211), Between(42, 153));
          break;
        case 5: {
          static const char* const keys[] = {"R", "G", "B", "r", "g", "b", "+", "-", "=", "_"};
          for (int n = Between(1, 6); n > 0; --n) KeyPass(keys[Below(sizeof keys / sizeof keys[0])]);
          break;
        }
        case 6: {
          static const char* const arrows[] = {"Left", "Right", "Up", "Down"};
          for (int n = Between(1, 5); n > 0; --n) KeyPass(arrows[Below(4)]);
          break;
        }
        case 7:  // S, arrows, S
          KeyPass(Chance(50) ? "S" : "s");
          for (int n = Between(0, 4); n > 0; --n) KeyPass(Chance(50) ? "Right" : "Down");
          KeyPass("S");
          break;
        default:
          Wander();
          break;
      }
    }
    switch (Below(5)) {
      case 0: KeyPass("Enter"); break;
      case 1: Click(Between(215, 259), Between(134, 145)); break;   // OK
      case 2: EscAnswered(); break;
      case 3: Click(Between(265, 313), Between(134, 145)); break;   // Cancel
      default: Click(Between(307, 315), Between(29, 37)); break;    // the cross
    }
    // A kept change whose step could not be written: its box.
    Wait(200);
    if (Chance(50)) KeyPass("Enter");
    Leave();
    if (Chance(30)) {
      KeyPass("Z");
      if (Chance(50)) KeyPass("Ctrl-Y");
      Wait(200);
    }
  }

  // One window of settings (Controls with 6 rows, Other Opts with 5): rows
  // chosen by Up and Down or a click, switches by Space or a click, numbers
  // by Left, Right, - and + or their arrows; then Enter (the settings
  // written to the scratch file, or a box when that fails), Esc or the
  // cross.
  void SettingsSession(int rows) {
    for (int i = Between(1, 8); i > 0; --i) {
      switch (Below(6)) {
        case 0: KeyPass(Chance(50) ? "Up" : "Down"); break;
        case 1: KeyPass("Space"); break;
        case 2: {
          static const char* const steps[] = {"Left", "Right", "-", "+"};
          for (int n = Between(1, 12); n > 0; --n) KeyPass(steps[Below(4)]);
          break;
        }
        case 3:  // a row, on its label or its switch
          Click(Between(43, 210), 61 + 12 * Between(0, rows - 1) + Between(0, 8));
          break;
        case 4:  // a number's arrows
          Click(Chance(50) ? Between(218, 226) : Between(266, 274), 61 + 12 * Between(0, rows - 1) + Between(0, 8));
          break;
        default:
          Wander();
          break;
      }
    }
    switch (Below(4)) {
      case 0: case 1: KeyPass("Enter"); break;
      case 2: EscAnswered(); break;
      default: Click(Between(270, 278), Between(47, 55)); break;  // the cross
    }
    Wait(200);
    if (Chance(40)) KeyPass("Enter");  // "Settings not saved", or a click where the pointer stands
  }

  // The Options: the page by F10 or File's Settings (opened = false: by
  // the opener's own key or entry), which leads on by Up, Down and Enter, a
  // click on a row, or a row's key; and Controls (L), Other Opts (K), Start
  // File (":", the load dialog) and Sys Colors ("'", a yes/no box) by their
  // keys or the Options menu's entries.
  void OptionsSession(const std::string& opener, bool pressOpener = true) {
    static const char* const pageKeys[] = {"L", "K", ":", "'"};
    if (pressOpener && !opener.empty()) KeyPass(opener);
    Wait(100);
    std::string next = opener;
    if (opener.empty() || opener == "F10") {
      next.clear();
      int chosen = 0;
      for (int i = Between(0, 5); i > 0; --i) {
        const bool up = Chance(40);
        KeyPass(up ? "Up" : "Down");
        chosen = (chosen + (up ? 3 : 1)) % 4;
      }
      switch (Below(6)) {
        case 0: case 1: KeyPass("Enter"); next = pageKeys[chosen]; break;
        case 2: {
          const int row = Between(0, 3);
          Click(Between(43, 277), 61 + 12 * row + Between(0, 8));
          next = pageKeys[row];
          break;
        }
        case 3: {
          const int row = Between(0, 3);
          static const char* const typed[] = {"l", "k", ":", "'"};
          KeyPass(Chance(50) ? pageKeys[row] : typed[row]);
          next = pageKeys[row];
          break;
        }
        case 4: EscAnswered(); break;
        default: Click(Between(270, 278), Between(47, 55)); break;  // the cross
      }
      Wait(100);
    }
    if (next == "L" || next == "l") {
      SettingsSession(6);
    } else if (next == "K" || next == "k") {
      SettingsSession(5);
    } else if (next == ":") {
      Wait(250);
      DialogSession();
    } else if (next == "'") {
      Wait(50);
      static const char* const answers[] = {"y", "Y", "n", "Enter", "Esc"};
      const std::string answer = answers[Below(5)];
      if (answer == "Esc") EscAnswered();
      else KeyPass(answer);
      Wait(100);
      if (Chance(30)) KeyPass("Enter");  // the undo step's box, or a click where the pointer stands
    }
    Leave();
  }

  // The help window: by ?, Q (either case) or the Help menu's entries;
  // topics clicked in the index, scrolled by the keys, the bar's buttons,
  // a click in its track and a drag of its thumb, back by Backspace or the
  // back button; closed by Esc or the cross.
  void HelpSession(const std::string& opener) {
    if (!opener.empty()) KeyPass(opener);
    Wait(100);
    for (int i = Between(1, 10); i > 0; --i) {
      switch (Below(8)) {
        case 0: case 1:  // a line of the page: a topic in the index
          Click(Between(16, 290), Between(26, 187));
          break;
        case 2: {
          static const char* const keys[] = {"Up", "Down", "PgUp", "PgDn", "Home", "End"};
          for (int n = Between(1, 6); n > 0; --n) KeyPass(keys[Below(6)]);
          break;
        }
        case 3:  // the bar's buttons, held a while
          Click(Between(297, 305), Chance(50) ? Between(24, 32) : Between(178, 186), "left", Between(1, 6) * 50);
          break;
        case 4: {  // the track, or a drag of the thumb
          Move(Between(297, 305), Between(34, 176));
          Down("left");
          Wait(50);
          for (int n = Between(0, 3); n > 0; --n) {
            Move(Between(290, 310), Between(20, 190));
            Wait(50);
          }
          Up("left");
          Wait(50);
          break;
        }
        case 5:
          if (Chance(50)) KeyPass("Backspace");
          else Click(Between(289, 297), Between(15, 20));  // the back button
          break;
        case 6:
          Wander();
          break;
        default:
          OddKey();
          break;
      }
    }
    if (Chance(60)) EscAnswered();
    else Click(Between(299, 307), Between(15, 20));  // the cross
    Leave();
  }

  // Print by F9 or File's entry: on a picture without a name a box; a file
  // of that name that this run did not print asks first; then where it
  // went, or why it failed.
  void Print(const std::string& opener) {
    if (Chance(20)) Fault();
    if (!opener.empty()) KeyPass(opener);
    Wait(100);
    static const char* const answers[] = {"y", "n", "Enter", "Y"};
    KeyPass(answers[Below(4)]);
    Wait(100);
    if (Chance(70)) KeyPass("Enter");
    Wait(100);
  }

  // A file dropped on the window: opened at the next pass, as F2 opens a
  // picture or "[" a palette; a box for what cannot be opened.
  void Drop() {
    if (Chance(15)) Fault();
    Line(std::string("drop ") + DroppedFiles[Below(sizeof DroppedFiles / sizeof DroppedFiles[0])]);
    Wait(300);
    if (Chance(60)) KeyPass("Enter");
  }

  // A PNG through the dialogs: the type button stepped on to PNG (or its
  // mask typed), a PNG picture loaded or the picture saved as one.
  void PngDialog() {
    const bool save = Chance(40);
    if (Chance(20)) Fault();
    KeyPass(save ? "F3" : "F2");
    Wait(250);
    for (int i = save ? Between(2, 3) : Between(3, 5); i > 0; --i) Click(Between(164, 172), Between(151, 159));
    if (Chance(60)) {
      for (int i = 0; i < 13; ++i) KeyPass("Backspace");
      static const char* const names[] = {"PIC.PNG", "RGB.PNG", "CUT.PNG", "BAD.PNG", "BIG.PNG",
                                          "FAKE.PNG", "NEW.PNG", "A.PNG", "X.PNG"};
      Typed(names[Below(sizeof names / sizeof names[0])]);
    } else if (Chance(50)) {
      KeyPass(Chance(50) ? "Down" : "Up");
    }
    DialogSession();
  }

  // One of the planned program's windows or commands, after an Esc that
  // puts away a box an earlier command may have left up.
  void Planned() {
    EscapeNo();
    switch (Below(12)) {
      case 0: PalEditorSession(Chance(50) ? "P" : "p"); break;
      case 1: Drop(); break;
      case 2: {
        const bool palette = Chance(50);
        MenuEntry(palette ? 4 : 2, palette ? 1 : 11);
        PalEditorSession("");
        break;
      }
      case 3: {
        static const char* const keys[] = {"F10", "'", ":", "L", "K", "l", "k"};
        OptionsSession(keys[Below(7)]);
        break;
      }
      case 4: {
        const int item = Between(1, 4);
        MenuEntry(5, item);
        static const char* const keys[] = {"'", ":", "L", "K"};
        OptionsSession(keys[item - 1], false);
        break;
      }
      case 5:
        MenuEntry(0, 6);
        OptionsSession("");
        break;
      case 6: HelpSession(Chance(50) ? "?" : Chance(50) ? "Q" : "q"); break;
      case 7:
        MenuEntry(6, Between(1, 3));
        HelpSession("");
        break;
      case 8:
        if (Chance(50)) {
          Print("F9");
        } else {
          MenuEntry(0, 5);
          Print("");
        }
        break;
      case 9: case 10: Drop(); break;
      default: PngDialog(); break;
    }
  }

  void Typed(const std::string& text) {
    for (char c : text) {
      std::string k(1, c);
      if (c == ' ') k = "Space";
      KeyPass(k);
    }
  }
  void DialogStep() {
    switch (Below(9)) {
      case 0: case 1: {
        static const char* const arrows[] = {"Up", "Down", "Down", "Left", "Right"};
        for (int i = Between(1, 6); i > 0; --i) KeyPass(arrows[Below(5)]);
        break;
      }
      case 2: case 3: {
        for (int i = Between(0, 13); i > 0; --i) KeyPass("Backspace");
        if (Chance(80)) {
          Typed(DialogNames[Below(sizeof DialogNames / sizeof DialogNames[0])]);
        } else {
          std::string name;
          for (int i = Between(1, 12); i > 0; --i) name += DialogChars[Below(sizeof DialogChars - 1)];
          Typed(name);
        }
        break;
      }
      case 4:  // a click in the list, sometimes held into a double click
        Click(Between(44, 277), Between(58, 146), "left", Chance(30) ? 100 : 50);
        break;
      case 5:  // the type button
        Click(Between(164, 172), Between(151, 159));
        break;
      case 6:
        KeyPass("Enter");
        Wait(100);
        break;
      case 7:
        Wander();
        break;
      default:
        KeyPass(Chance(50) ? "Up" : "Down");
        break;
    }
  }
  void DialogSession() {
    for (int i = Between(1, 8); i > 0; --i) DialogStep();
    switch (Below(10)) {
      case 0:  // the cross
        Click(Between(271, 277), Between(33, 39));
        break;
      case 1: case 2:
        EscapeNo();
        break;
      default:
        KeyPass("Enter");
        break;
    }
    Wait(300);
    // A failure's box, or a click where the pointer stands.
    if (Chance(60)) KeyPass("Enter");
  }
  void Dialog() {
    static const char* const openers[] = {"F2", "F2", "F3", "[", "]", "J", "j"};
    if (Chance(25)) Fault();  // in the listing, or in the load or save
    KeyPass(openers[Below(sizeof openers / sizeof openers[0])]);
    Wait(250);
    DialogSession();
  }

  // A file call a little later fails: once, with a DOS error or as on a
  // full disk. After the start no file call may end the program.
  void Fault() {
    static const char* const errors[] = {"2", "3", "4", "5", "5", "100", "101", "short", "short"};
    Line("fault " + std::to_string(Between(1, 40)) + " " + errors[Below(sizeof errors / sizeof errors[0])]);
  }

  void Action() {
    if (Chance(4)) Fault();
    if (Chance(12)) {
      Planned();
      return;
    }
    const uint32_t roll = Below(100);
    if (roll < 18) Stroke();
    else if (roll < 26) Wander();
    else if (roll < 34) Click(RandomX(), RandomY(), Chance(70) ? "left" : "right");
    else if (roll < 38) Drag();
    else if (roll < 44) KeyPass(std::to_string(Between(0, 9)));
    else if (roll < 46) {
      Down("left");
      Down("right");
      Wait(100);
      Up("right");
      Up("left");
      Wait(50);
    } else if (roll < 51) PlainKey();
    else if (roll < 56) FilterKey();
    else if (roll < 58) OddKey();
    else if (roll < 60) Resize();
    else if (roll < 62) NewPicture();
    else if (roll < 65) Text();
    else if (roll < 75) Menu();
    else if (roll < 93) Dialog();
    else if (roll < 95) Click(Between(0, 319), Between(164, 199));  // the control panel and its palette strip
    else if (roll < 97) EscapeNo();
    else Wait(Between(50, 500));
  }

  std::mt19937_64 rng_;
  std::string out_;
  uint64_t ms_ = 0;
  int x_ = 160, y_ = 100;
  int held_ = 0;
  uint32_t filterTurn_ = 0;
  bool askedToExit_ = false, answering_ = false;
};

// ---------------------------------------------------------------- the scratch folder

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Dpc(int w, int h, int first) {
  std::vector<uint8_t> b = {static_cast<uint8_t>(w - 1), static_cast<uint8_t>((w - 1) >> 8),
                            static_cast<uint8_t>(h - 1), static_cast<uint8_t>((h - 1) >> 8)};
  for (int i = 0; i < w * h; ++i) {
    b.push_back(static_cast<uint8_t>(first + i));
    b.push_back(0);
  }
  return b;
}

std::vector<uint8_t> Krx(int w, int h, int first) {
  std::vector<uint8_t> b = {static_cast<uint8_t>(w > 70 ? w - 70 : w), static_cast<uint8_t>(w > 70 ? 70 : 0),
                            static_cast<uint8_t>(h)};
  for (int i = 0; i < w * h; ++i) b.push_back(static_cast<uint8_t>(first + i * 3));
  return b;
}

std::vector<uint8_t> Pcx(int w, int h, bool palette) {
  std::vector<uint8_t> b(128, 0);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
  b[8] = static_cast<uint8_t>(w - 1), b[10] = static_cast<uint8_t>(h - 1);
  b[65] = 1, b[66] = static_cast<uint8_t>(w);
  for (int r = 0; r < h; ++r) {
    b.push_back(static_cast<uint8_t>(192 + w));
    b.push_back(static_cast<uint8_t>(10 + r));
  }
  if (palette) {
    b.push_back(12);
    for (int i = 0; i < 768; ++i) b.push_back(static_cast<uint8_t>(i * 5));
  }
  return b;
}

std::vector<uint8_t> Pal(int step) {
  std::vector<uint8_t> b;
  for (int i = 0; i < 768; ++i) b.push_back(static_cast<uint8_t>((i * step) & 63));
  return b;
}

// The pictures, palettes, folders and awkward names the run starts with.
void FillScratch(const fs::path& c, const fs::path& outside) {
  WriteBytes(c / "A.DPC", Dpc(20, 10, 1));
  WriteBytes(c / "B.DPC", Dpc(320, 200, 7));
  WriteBytes(c / "C.KRX", Krx(71, 3, 2));
  WriteBytes(c / "TINY.PCX", Pcx(4, 2, true));
  WriteBytes(c / "BAD.PCX", Pcx(4, 2, false));
  WriteBytes(c / "CUT.DPC", {9, 0, 9, 0, 1, 0});
  WriteBytes(c / "P1.PAL", Pal(3));
  WriteBytes(c / "P2.KRN", Pal(7));
  WriteBytes(c / "my long picture name.dpc", Dpc(5, 5, 100));
  WriteBytes(c / std::string(251, 'n').append(".dpc"), Dpc(3, 3, 50));
  WriteBytes(c / "caf\xe9\xff.dpc", Dpc(2, 2, 60));
  WriteBytes(c / "back\\slash.krx", Krx(2, 2, 70));
  WriteBytes(c / "co:lon.pcx", Pcx(3, 3, true));
  // A 4 by 3 indexed PNG; PNG files the program refuses: true-colour, 400
  // pixels wide, cut short, with a damaged chunk, and a DPC picture under a
  // PNG name.
  const std::vector<uint8_t> png = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x03, 0x00, 0x00, 0x00, 0x83, 0x2a, 0x5e, 0xf4, 0x00, 0x00, 0x00,
      0x0c, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x9b,
      0xc0, 0x13, 0xdc, 0x00, 0x00, 0x00, 0x17, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x60, 0x64, 0x62,
      0x66, 0x60, 0x66, 0x62, 0x64, 0x60, 0x60, 0x64, 0x64, 0x62, 0x02, 0x00, 0x00, 0x94, 0x00, 0x13, 0x9c, 0x7a,
      0x86, 0x26, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  const std::vector<uint8_t> rgb = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00,
      0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xc0, 0x00, 0xc2, 0x0c, 0xff, 0x39, 0x39,
      0x39, 0x01, 0x1a, 0x2a, 0x03, 0x19, 0x5a, 0xc4, 0xb1, 0xe5, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
      0xae, 0x42, 0x60, 0x82};
  WriteBytes(c / "PIC.PNG", png);
  WriteBytes(c / "RGB.PNG", rgb);
  WriteBytes(c / "CUT.PNG", std::vector<uint8_t>(png.begin(), png.begin() + 70));
  std::vector<uint8_t> damaged = png;
  damaged[85] ^= 0xff;
  WriteBytes(c / "BAD.PNG", damaged);
  WriteBytes(c / "BIG.PNG",
             {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
              0x00, 0x01, 0x90, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc7, 0x2c, 0x08, 0xac, 0x00,
              0x00, 0x00, 0x0c, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00,
              0x00, 0xff, 0x9b, 0xc0, 0x13, 0xdc, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63,
              0x60, 0x18, 0x05, 0x83, 0x0a, 0x00, 0x00, 0x01, 0x91, 0x00, 0x01, 0xfe, 0xf9, 0x2e, 0x22, 0x00, 0x00,
              0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82});
  WriteBytes(c / "FAKE.PNG", Dpc(3, 2, 80));
  WriteBytes(c / "NOTE.TXT", {'h', 'i', '\n'});
  // The settings file the run reads at its start and writes from the
  // Options windows.
  fs::create_directories(c / "CONFIG");
  const std::string settings = "# the soak's\nsmooth_strokes = on\nsound = off\nrepeat_rate = 12\n";
  WriteBytes(c / "CONFIG" / "settings", std::vector<uint8_t>(settings.begin(), settings.end()));
  fs::create_directories(c / "SUB");
  WriteBytes(c / "SUB" / "IN.DPC", Dpc(8, 8, 30));
  fs::create_directories(c / "long folder name");
  WriteBytes(c / "long folder name" / "deep.krx", Krx(4, 4, 9));
  // More entries than the dialog's list holds, some of them under aliases.
  fs::create_directories(c / "MANY");
  for (int i = 0; i < 1100; ++i) WriteBytes(c / "MANY" / ("F" + std::to_string(i) + ".DPC"), Dpc(2, 1, i));
  for (int i = 0; i < 100; ++i) WriteBytes(c / "MANY" / ("many long name " + std::to_string(i) + ".krx"), Krx(1, 1, i));
  // Folders that may be entered and written but not read, and that may
  // not be entered at all (their modes are set once the owner is).
  fs::create_directories(c / "LOCKED");
  WriteBytes(c / "LOCKED" / "SECRET.DPC", Dpc(3, 3, 40));
  fs::create_directories(c / "SHUT");
  WriteBytes(c / "SHUT" / "SECRET.DPC", Dpc(3, 3, 41));
  fs::create_directories(c / "DRIVED");
  WriteBytes(c / "DRIVED" / "ON.DPC", Dpc(1, 1, 9));
  fs::create_directory_symlink(outside, c / "OUTSIDE");
  fs::create_symlink("LOOP", c / "LOOP");
  fs::create_symlink(outside / "DECOY.DPC", c / "ESCAPE.DPC");
}

// ---------------------------------------------------------------- watching the run

struct Memory {
  long rssKb = -1, hwmKb = -1;
};

Memory ReadMemory(pid_t pid) {
  Memory m;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) m.rssKb = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) m.hwmKb = std::atol(line.c_str() + 6);
  }
  return m;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Files and links owned by `uid` under `root`, other than those under `allowed`.
void FilesOf(uid_t uid, const fs::path& root, const fs::path& allowed, std::vector<std::string>& found) {
  std::error_code error;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
  for (; !error && it != end; it.increment(error)) {
    const fs::path& p = it->path();
    if (p == allowed) {
      it.disable_recursion_pending();
      continue;
    }
    struct stat info;
    if (lstat(p.c_str(), &info) == 0 && info.st_uid == uid) found.push_back(p.string());
    if (it->is_symlink(error)) it.disable_recursion_pending();
  }
}

// Files under `root` (not under `skip`) changed since `since`; with
// `onlyUid`, only those that user could write (its own, or open to all), so
// that a file edited meanwhile by someone else is not taken for the run's.
void ChangedSince(const fs::path& root, const fs::path& skip, time_t since, const uid_t* onlyUid,
                  std::vector<std::string>& found) {
  std::error_code error;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
  for (; !error && it != end; it.increment(error)) {
    const fs::path& p = it->path();
    if (p == skip || p.filename() == ".git") {
      it.disable_recursion_pending();
      continue;
    }
    struct stat info;
    if (lstat(p.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    if (onlyUid && info.st_uid != *onlyUid && !(info.st_mode & S_IWOTH)) continue;
    if (info.st_mtime >= since || info.st_ctime >= since) found.push_back(p.string());
  }
}

// The files of a folder with their times of change, in nanoseconds.
void Snapshot(const fs::path& folder, std::map<std::string, int64_t>& files) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
  for (; !error && it != end; it.increment(error)) {
    struct stat info;
    if (lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
      files[it->path().string()] = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  }
}

struct Options {
  uint64_t passes = 200000;
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string program = PELMORA_BINARY;
  std::string data = PELMORA_DATA_DIR;
  std::string source = PELMORA_SOURCE_DIR;
  std::string work;
  bool keep = false;
  bool prepare = false;  // make the folder and the script, and stop
  long growthKb = 0;  // 0: the default allowance
};

[[noreturn]] void Usage() {
  std::cerr << "usage: pelmora_soak [--passes N] [--seed S] [--program PATH] [--data DIR] [--work DIR] [--keep]"
               " [--prepare] [--growth-kb K]\n";
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage();
      return argv[++i];
    };
    if (a == "--passes") o.passes = std::stoull(value());
    else if (a == "--seed") o.seed = std::stoull(value()), o.seedGiven = true;
    else if (a == "--program") o.program = value();
    else if (a == "--data") o.data = value();
    else if (a == "--work") o.work = value();
    else if (a == "--keep") o.keep = true;
    else if (a == "--prepare") o.prepare = true;
    else if (a == "--growth-kb") o.growthKb = std::stol(value());
    else Usage();
  }
  if (o.passes < 1) Usage();
  if (!o.seedGiven) o.seed = std::random_device{}() ^ static_cast<uint64_t>(time(nullptr)) << 20;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = ParseOptions(argc, argv);
  const fs::path program = fs::absolute(o.program), data = fs::absolute(o.data);
  std::string base = o.work.empty() ? (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") : o.work;
  fs::create_directories(base);
  std::string pattern = (fs::absolute(base) / "pelmora-soak-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path run = pattern, scratch = run / "c", outside = run / "outside";
  const fs::path scriptFile = run / "soak.script", checkpoint = run / "checkpoint", hold = run / "hold";
  // HOME and XDG_CONFIG_HOME of the program: a folder that must stay empty.
  const fs::path home = run / "home", settingsFile = scratch / "CONFIG" / "settings";
  chmod(run.c_str(), 0755);
  fs::create_directories(scratch);
  fs::create_directories(outside);
  fs::create_directories(home);
  WriteBytes(outside / "DECOY.DPC", Dpc(2, 2, 5));
  FillScratch(scratch, outside);

  std::vector<uint64_t> checkpoints;
  const std::string script = Generator(o.seed).Make(o.passes, checkpoint.string(), hold.string(), checkpoints);
  {
    std::ofstream out(scriptFile, std::ios::binary);
    out << script;
  }
  if (mkfifo(checkpoint.c_str(), 0666) != 0 || mkfifo(hold.c_str(), 0666) != 0) {
    std::perror("mkfifo");
    return 2;
  }
  chmod(checkpoint.c_str(), 0666);
  chmod(hold.c_str(), 0666);
  chmod(scriptFile.c_str(), 0644);
  if (o.prepare) {
    chmod((scratch / "LOCKED").c_str(), 0333);
    chmod((scratch / "SHUT").c_str(), 0);
    std::printf("soak: the run of seed %llu, %llu passes, made in %s; run it with\n"
                "  cd %s && PELMORA_DRIVE_C=$PWD PELMORA_DRIVE_D=$PWD/DRIVED PELMORA_DATA=%s %s --settings "
                "CONFIG/settings --script %s\n"
                "(its state goes into the pipes %s and %s at each checkpoint: read them, or drop those lines)\n",
                static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.passes), run.c_str(),
                scratch.c_str(), data.c_str(), program.c_str(), scriptFile.c_str(), checkpoint.c_str(), hold.c_str());
    return 0;
  }

  // As root: a user id of its own, owner of the scratch folder alone, and
  // of the decoy's folder nothing; the decoy's folder is open to all, so
  // that only the name layer keeps the program out of it.
  const bool root = geteuid() == 0;
  const uid_t uid = root ? static_cast<uid_t>(61000 + getpid() % 4000) : geteuid();
  if (root) {
    for (const auto& entry : fs::recursive_directory_iterator(scratch))
      if (lchown(entry.path().c_str(), uid, uid) != 0) std::perror("lchown");
    if (chown(scratch.c_str(), uid, uid) != 0) std::perror("chown");
    chmod(outside.c_str(), 0777);
  }
  std::map<std::string, int64_t> before;
  Snapshot(scratch, before);
  chmod((scratch / "LOCKED").c_str(), 0333);
  chmod((scratch / "SHUT").c_str(), 0);
  struct stat decoyBefore;
  stat((outside / "DECOY.DPC").c_str(), &decoyBefore);
  const std::string decoyBytes = Slurp(outside / "DECOY.DPC");
  const time_t started = time(nullptr);
  const auto realStart = std::chrono::steady_clock::now();

  const fs::path outFile = run / "stdout.txt", errFile = run / "stderr.txt";
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    if (chdir(scratch.c_str()) != 0) _exit(127);
    setenv("PELMORA_DRIVE_C", scratch.c_str(), 1);
    setenv("PELMORA_DRIVE_D", (scratch / "DRIVED").c_str(), 1);
    unsetenv("PELMORA_DRIVE_A");
    unsetenv("PELMORA_DRIVE_B");
    setenv("PELMORA_DATA", data.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // The undo history's cache in a hidden folder of the scratch folder,
    // which the dialogs do not list.
    setenv("PELMORA_CACHE", (scratch / ".cache").c_str(), 1);
    // A report stops the run; the leak check runs at its end. A small
    // quarantine keeps freed memory from counting as growth: the sanitizer
    // holds up to 256 MB of freed blocks by default, which fills and is
    // recycled over tens of thousands of passes, so that the memory in use
    // swings by tens of megabytes. 1 MB still holds the blocks freed in the
    // last passes, where a use after free is caught. Options the caller
    // gives come first, and the quarantine is added unless they set it (a
    // later option wins).
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "halt_on_error=1:detect_leaks=1";
    if (asan.find("quarantine_size_mb") == std::string::npos) asan += ":quarantine_size_mb=1";
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1", 0);
    if (root && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)) _exit(126);
    execl(program.c_str(), program.c_str(), "--settings", settingsFile.c_str(), "--script", scriptFile.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }

  // The checkpoints: each is one writer of the checkpoint pipe; its end is
  // the moment to read the program's memory. The program then waits to
  // open the hold pipe, which has no reader until the memory is read, so
  // that it is still there (also after the last checkpoint) and does no
  // more than open a file meanwhile.
  std::vector<Memory> memory;
  std::string states;
  int status = 0;
  bool exited = false;
  int fd = open(checkpoint.c_str(), O_RDONLY | O_NONBLOCK);
  const auto deadline = realStart + std::chrono::seconds(120 + o.passes / 50);
  bool timedOut = false;
  // False once the program has ended or has been stopped.
  auto running = [&]() {
    if (waitpid(child, &status, WNOHANG) == child) exited = true;
    else if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      exited = timedOut = true;
    }
    return !exited;
  };
  // A reader for the hold pipe lets the program's open of it return; what
  // it writes there is taken until it closes it.
  auto release = [&]() {
    const int h = open(hold.c_str(), O_RDONLY | O_NONBLOCK);
    if (h < 0) return;
    for (;;) {
      pollfd p{h, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buffer[4096];
        if (read(h, buffer, sizeof buffer) == 0 && (p.revents & POLLHUP)) break;
      } else if (!running()) {
        break;
      }
    }
    close(h);
  };
  while (!exited) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 100);
    if (ready > 0) {
      char buffer[4096];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) states.append(buffer, static_cast<size_t>(n));
      if (n == 0 && (p.revents & POLLHUP)) {
        if (states.find("PicWidth=") != std::string::npos) memory.push_back(ReadMemory(child));
        states.clear();
        close(fd);
        fd = open(checkpoint.c_str(), O_RDONLY | O_NONBLOCK);
        release();
      }
      continue;
    }
    running();
  }
  close(fd);
  chmod((scratch / "LOCKED").c_str(), 0755);
  chmod((scratch / "SHUT").c_str(), 0755);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();

  // ---- the verdict
  std::vector<std::string> faults;
  const std::string err = Slurp(errFile), out = Slurp(outFile);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (timedOut) faults.push_back("the run took longer than its time and was stopped");
  if (code != 0) faults.push_back("exit status " + std::to_string(code));
  if (!err.empty() && err != "script ended\n")
    faults.push_back("standard error: " + err.substr(0, 2000));
  if (memory.size() < checkpoints.size())
    faults.push_back("the run ended after " + std::to_string(memory.size()) + " of its " +
                     std::to_string(checkpoints.size()) + " checkpoints (pass " +
                     std::to_string(memory.empty() ? 0 : checkpoints[memory.size() - 1]) + ")");
  for (size_t i = 0; i < memory.size(); ++i)
    if (memory[i].rssKb < 0) {
      faults.push_back("the program's memory could not be read at pass " + std::to_string(checkpoints[i]));
      break;
    }
  {
    std::ofstream series(run / "memory.txt");
    series << "# pass VmRSS_kB VmHWM_kB\n";
    for (size_t i = 0; i < memory.size(); ++i)
      series << checkpoints[i] << " " << memory[i].rssKb << " " << memory[i].hwmKb << "\n";
  }
  long growth = 0;
  const long allowance = o.growthKb > 0 ? o.growthKb : DefaultGrowthKb;
  if (memory.size() >= 2 && memory.size() == checkpoints.size()) {
    growth = memory.back().rssKb - memory.front().rssKb;
    if (growth > allowance)
      faults.push_back("memory grew by " + std::to_string(growth) + " kB from pass " + std::to_string(checkpoints[0]) +
                       " to pass " + std::to_string(checkpoints.back()) + " (allowed " + std::to_string(allowance) +
                       " kB)");
  }

  struct stat decoyAfter;
  std::vector<std::string> outsideFiles;
  for (const auto& entry : fs::directory_iterator(outside))
    if (entry.path().filename() != "DECOY.DPC") outsideFiles.push_back(entry.path().string());
  if (stat((outside / "DECOY.DPC").c_str(), &decoyAfter) != 0 || decoyAfter.st_mtime != decoyBefore.st_mtime ||
      Slurp(outside / "DECOY.DPC") != decoyBytes)
    outsideFiles.push_back((outside / "DECOY.DPC").string() + " (changed)");
  if (root) {
    for (const char* open : {"/tmp", "/var/tmp", "/dev/shm", "/run/lock"})
      if (fs::exists(open)) FilesOf(uid, open, scratch, outsideFiles);
    FilesOf(uid, o.source, scratch, outsideFiles);
    FilesOf(uid, data, scratch, outsideFiles);
  }
  ChangedSince(o.source, fs::path(o.source) / "build", started, root ? &uid : nullptr, outsideFiles);
  for (const auto& entry : fs::recursive_directory_iterator(home))
    outsideFiles.push_back(entry.path().string() + " (in the program's HOME)");
  for (const std::string& f : outsideFiles) faults.push_back("written outside the scratch folder: " + f);

  std::map<std::string, int64_t> after;
  Snapshot(scratch, after);
  size_t written = 0;
  for (const auto& [path, stamp] : after) {
    const auto was = before.find(path);
    written += was == before.end() || was->second != stamp;
  }

  std::printf("soak: seed %llu, %llu passes (%.0f s of program time) in %.1f s, %zu checkpoints\n",
              static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(checkpoints.back()),
              static_cast<double>(checkpoints.back()) * 0.05, seconds, memory.size());
  if (!memory.empty())
    std::printf("soak: VmRSS %ld kB at pass %llu, %ld kB at pass %llu (growth %ld kB, allowed %ld); peak VmHWM %ld kB\n",
                memory.front().rssKb, static_cast<unsigned long long>(checkpoints.front()), memory.back().rssKb,
                static_cast<unsigned long long>(checkpoints[memory.size() - 1]), growth, allowance,
                memory.back().hwmKb);
  std::printf("soak: %zu files written in the scratch folder, %zu outside it; the program ran as %s\n", written,
              outsideFiles.size(), root ? ("user id " + std::to_string(uid)).c_str() : "this user");
  if (faults.empty()) {
    std::printf("soak: ok\n");
    if (!o.keep) fs::remove_all(run);
    else std::printf("soak: kept %s\n", run.c_str());
    return 0;
  }
  for (const std::string& f : faults) std::printf("soak: FAILED: %s\n", f.c_str());
  std::printf("soak: the script that reproduces it: %s (seed %llu, %llu passes); the run's folder %s is kept\n",
              scriptFile.c_str(), static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.passes),
              run.c_str());
  std::printf("soak: again: %s --seed %llu --passes %llu; with --prepare it makes the same folder and script "
              "and says how to run the program on them by hand\n",
              argv[0], static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.passes));
  return 1;
}
