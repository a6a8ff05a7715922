// The Filters menu's commands, by key, in the planned program.
#pragma once

// Once the pass's key is read: T TransColor, G MagicColor, H FreakColor,
// J ColorMatch, M MeltImage, < Smudge, > Explosion (letters in either case),
// each on the selection if there is one, else on the whole picture, as one
// undo step; I with a selection inverts just the selection. A key taken
// becomes "~". Nothing in the classic program.
void FilterKeys();
