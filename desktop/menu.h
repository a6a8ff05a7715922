// The seven pull-down menus below the menu bar and the dispatch of a click on
// their items. A menu stays open across passes of the main loop until a click
// closes it; while it is open the item under the pointer is highlighted. A
// click selects a tool, or injects the key of the keyboard command that does
// the same job, which the main loop then carries out in the same pass.
#pragma once

#include <cstdint>
#include <string>

// The item under the pointer in the open menu, counted from 1; 0 over none.
// Recomputed by every call of PullDownMenu.
extern uint8_t MenuItem;

// The picture command that Edit's Flip, Mirror or Rotate chose in the last
// call of PullDownMenu: 'F', 'D' or 'S', else 0. The main loop carries it
// out straight after the call (the undo snapshot, the operation, the
// redraw), so that the key the pass read keeps its own command.
extern char MenuEditCommand;

// Draw the open menu MenuNumber (1 File, 2 Edit, 3 Tools, 4 Filters,
// 5 Palette, 6 Options, 7 Help) into target, its title and the hovered item's
// bar in the highlight colour; then, when ClickState is above 1, act on the
// hovered item and close the menu (Filters, Options and Help stay open on an
// item). Closing sets MenuNumber and MenuItem to 0 and calls RedrawScreen,
// which erases the menu from the ScreenBuffer. A MenuNumber outside 1 to 7
// draws nothing and is set back to 0. Nothing is written outside the plane.
void PullDownMenu(uint8_t highlight, uint8_t* target);

// The menu whose title the menu bar shows at column x (1 File to 7 Help), 0
// beside them: where a click on the bar opens a menu.
uint8_t MenuTitleAt(int x);

// What a host's own list of a menu's entries needs (the page's list for a
// finger): the menu's title, its entries that a click can choose (File's
// line of the previous picture's name too) with their texts as the menu
// shows them, the screen pixel where a click chooses each, and one beside
// the entries where a click closes the menu. A menu outside 1 to 7 has no
// title and no entries; an item outside 1 to the count has no text and the
// point (0, 0).
std::string MenuTitleText(uint8_t menu);
int MenuEntryCount(uint8_t menu);
std::string MenuEntryText(uint8_t menu, int item);
void MenuEntryPoint(uint8_t menu, int item, int& x, int& y);
void MenuClosePoint(uint8_t menu, int& x, int& y);
// Close the open menu at once, as a click beside its items does (MenuNumber
// and MenuItem 0, the screen redrawn); nothing when no menu is open.
void CloseOpenMenu();
