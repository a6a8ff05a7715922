#include "ui/glyph.h"

ScreenButton ButtonTable[ButtonSlots + 1];
