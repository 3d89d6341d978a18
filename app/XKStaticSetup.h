// Static objects of the application layer built before main: the hints (registered with
// the hint registry in a fixed order), the cursor strip of the view widgets and the drag
// format of case-tree items.
#pragma once

#include <QString>

// The cursor strip: an XPM picture of 14 cells of 32 x 32 pixels side by side, in black
// and white on a ground of none and grey (192, 192, 192), both transparent.
extern const char* const* const XKCursorStripXPM;
constexpr int XKCursorCellSize = 32;
constexpr int XKCursorCellCount = 14;

// A cell of the strip and the hot spot of the cursor made from it; (-1, -1) is the centre.
struct XKCursorCell
{
    int iCell;
    int iHotX;
    int iHotY;
};
// The cursor of each mouse-action code 0 to 15, and the zoom cursor in walk mode.
extern const XKCursorCell XKActionCursorCells[16];
extern const XKCursorCell XKWalkCursorCell;

// MIME type of a case dragged from the case tree: name, case id and database id as lines.
extern const QString XKCaseItemMimeType;
