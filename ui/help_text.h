// The text of the help's topic pages, kept apart from the window that shows
// it so that it reads as text.
#pragma once

#include <cstdint>

// The help's pages: the index, the key and mouse table, the about page and
// the topics written out in HelpTopics.
constexpr uint8_t HelpPageIndex = 1;
constexpr uint8_t HelpPageKeys = 2;
constexpr uint8_t HelpPageAbout = 3;
constexpr uint8_t HelpPagePainting = 4;
constexpr uint8_t HelpPageFiles = 5;
constexpr uint8_t HelpPagePalette = 6;
constexpr uint8_t HelpPageFilters = 7;
constexpr uint8_t HelpPageOptions = 8;
constexpr uint8_t HelpPageCount = 8;

// A page's title (in the window's band and in the index) and, for a written
// topic, its body: paragraphs separated by "\n", each wrapped to the window;
// a paragraph that starts with "# " is a heading, an empty one a blank line.
// The index, keys and about pages are built by the window and have no body.
struct HelpText {
  uint8_t page;
  const char* title;
  const char* body;
};

// Every page, the index's topics in the order the index lists them (the
// index itself first, not listed).
extern const HelpText HelpPages[HelpPageCount];

// The page's entry, or the index's for a number that names no page.
const HelpText& HelpPageText(uint8_t page);
