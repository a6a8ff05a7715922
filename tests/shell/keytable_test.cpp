// The key table: its rows as the help lists them, in step with README.md's
// table of keys, and its matching of keys.
#include "shell/keytable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/mode.h"
#include "display/shared.h"
#include "support/test_support.h"
#include "ui/help.h"

namespace {

// The mode of the table's questions while the object lives.
struct TableMode {
  explicit TableMode(Mode mode) : was(ProgramMode) { ProgramMode = mode; }
  ~TableMode() { ProgramMode = was; }
  Mode was;
};

// The cells of a Markdown table row, "\\" and "\|" read as "\" and "|".
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  bool open = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '|')) {
      cell += line[++i];
    } else if (c == '|') {
      if (open) cells.push_back(cell);
      cell.clear();
      open = true;
    } else {
      cell += c;
    }
  }
  for (std::string& text : cells) {
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  return cells;
}

// "Ctrl-B" and "Ctrl+B" name one key.
std::string KeyName(std::string name) {
  if (name.compare(0, 5, "Ctrl-") == 0) name[4] = '+';
  return name;
}

// The keys that the first column of README.md's key table names: a cell such
// as "F5, F6 / F7, F8" or "+ and -" names each of its keys.
std::set<std::string> ReadmeKeys(std::string& error) {
  const std::string text = ReadFileText(std::string(PELMORA_SOURCE_DIR) + "/README.md");
  std::set<std::string> keys;
  const size_t head = text.find("| key or mouse | what it does |");
  if (head == std::string::npos) {
    error = "README.md has no key table";
    return keys;
  }
  size_t at = text.find('\n', head);
  at = text.find('\n', at + 1);  // past the separator row
  while (at != std::string::npos && at + 1 < text.size() && text[at + 1] == '|') {
    const size_t end = text.find('\n', at + 1);
    const std::vector<std::string> cells = Cells(text.substr(at + 1, end - at - 1));
    if (!cells.empty()) {
      std::string cell = cells[0];
      for (const char* separator : {", ", " and ", " / "}) {
        size_t cut;
        while ((cut = cell.find(separator)) != std::string::npos)
          cell.replace(cut, std::string(separator).size(), "\n");
      }
      size_t from = 0;
      while (from <= cell.size()) {
        const size_t stop = cell.find('\n', from);
        keys.insert(KeyName(cell.substr(from, stop == std::string::npos ? std::string::npos : stop - from)));
        if (stop == std::string::npos) break;
        from = stop + 1;
      }
    }
    at = end;
  }
  if (keys.empty()) error = "README.md's key table has no rows";
  return keys;
}

TEST(KeyTable, ReadmeListsEveryKeyThePlannedHelpLists) {
  TableMode planned(Mode::Planned);
  std::string error;
  const std::set<std::string> readme = ReadmeKeys(error);
  ASSERT_EQ(error, "");
  std::string missing;
  for (int i = 0; i < KeyTableSize; ++i) {
    const KeyCommand& row = KeyTable[i];
    if (row.text == nullptr || !KeyCommandActive(row) || readme.count(KeyName(row.key))) continue;
    missing += std::string("| ") + row.key + " | " + row.text + " |\n";
  }
  EXPECT_EQ(missing, "") << "README.md's key table has no row for these keys";
}

TEST(KeyTable, ReadmeKeysAreReadCellByCell) {
  EXPECT_EQ(Cells("| \\\\ and \\| | rotate |"), (std::vector<std::string>{"\\ and |", "rotate"}));
  EXPECT_EQ(Cells("| F5, F6 / F7, F8 | colours |"), (std::vector<std::string>{"F5, F6 / F7, F8", "colours"}));
  EXPECT_EQ(KeyName("Ctrl-B"), "Ctrl+B");
}

TEST(KeyTable, EachKeyIsListedOnce) {
  std::set<std::string> seen;
  for (int i = 0; i < KeyTableSize; ++i) {
    const KeyCommand& row = KeyTable[i];
    if (row.text == nullptr) continue;
    EXPECT_TRUE(seen.insert(row.key).second) << row.key;
  }
}

// A row runs only at the point of the pass its stage names, and the stages
// stand in the table in the order of the pass, so that reading the table is
// reading the pass.
TEST(KeyTable, RowsStandInTheOrderOfThePass) {
  int last = 0;
  for (int i = 0; i < KeyTableSize; ++i) {
    const KeyCommand& row = KeyTable[i];
    if (row.stage == KeyStage::Text) {
      EXPECT_EQ(row.run, nullptr) << row.key;
      EXPECT_EQ(row.match, KeyMatch::Mouse) << row.key;
      continue;
    }
    EXPECT_NE(row.run, nullptr) << row.key;
    EXPECT_GE(static_cast<int>(row.stage), last) << row.key;
    last = static_cast<int>(row.stage);
  }
}

TEST(KeyTable, KeysMatchTheirRows) {
  struct Case {
    char key;
    char extended;
    const char* row;  // the first row that the key matches, "" for none
  };
  const Case cases[] = {
      {'z', KeyNone, "Z"},       {'Z', KeyNone, "Z"},     {25, KeyNone, "Ctrl+Y"}, {'8', KeyNone, "8"},
      {'q', KeyNone, "Q"},       {'?', KeyNone, "?"},     {'\\', KeyNone, "\\"},   {'|', KeyNone, "|"},
      {KeyNone, 62, "F4"},       {KeyNone, 83, ""},       {'w', KeyNone, "W"},     {'y', KeyNone, ""},
      {KeyEnter, KeyNone, "Enter"}, {2, KeyNone, "Ctrl+B"}, {'<', KeyNone, "<"},   {',', KeyNone, ""},
      {'e', KeyNone, "E"},       {'3', KeyNone, "3"},     {'0', KeyNone, "0"},
      // The left arrow's scan code is the code of "K", which is Other Opts.
      {KeyNone, 75, "arrow keys"}, {'K', KeyNone, "K"}, {'#', KeyNone, "#"},
  };
  const char keyWas = KeyChar, extendedWas = ExtKeyChar;
  for (const Case& c : cases) {
    KeyChar = c.key;
    ExtKeyChar = c.extended;
    std::string found;
    for (int i = 0; i < KeyTableSize && found.empty(); ++i)
      if (KeyTable[i].text != nullptr && KeyCommandMatches(KeyTable[i])) found = KeyTable[i].key;
    EXPECT_EQ(found, c.row) << int(c.key) << " " << int(c.extended);
  }
  KeyChar = keyWas;
  ExtKeyChar = extendedWas;
}

TEST(KeyTable, TheHelpListsTheRowsOfTheMode) {
  struct Case {
    Mode mode;
    int listed;
  };
  // Rows with a text: 62; the classic program has no Ctrl+Y, 0, 0 again, 3
  // again, C, X, V, E, T, G, H, J, M, < and >, P, ', :, L, K, W, #, ? and Q,
  // or F4, F9, F10 and the arrow keys.
  const Case cases[] = {{Mode::Planned, 62}, {Mode::Classic, 34}};
  for (const Case& c : cases) {
    TableMode mode(c.mode);
    ListKeysForHelp();
    EXPECT_EQ(HelpKeyCount(), c.listed) << ModeName();
  }
  ClearHelpKeys();
}

}  // namespace
