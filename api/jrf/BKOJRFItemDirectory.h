// Item directories: texts of "*INTERNALSTRING" blocks that describe a precomputed item of
// the file (a cut plane, cut surface, iso surface or particle trace) state by state through
// the blocks that hold it. The first line names the item: keyword, item ID and the number n
// of state lines that follow ("%CUTPLANE 1 2"); each state line starts with its state ID.
// Words end at blanks, tabs and commas; a number that cannot be read counts as 0.
#pragma once

#include "BKOArray.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

// The directory's keyword is keyword (case counts) and its second word is the item ID.
bool JRFItemDirectoryNames(const BKString& text, const char16_t* keyword, int itemID);

// The first of the n state lines whose state ID is stateID, without its line end; false
// when the directory lists none.
bool JRFFindItemStateLine(const BKString& text, int stateID, BKString& line);

// One surface part of a state line: the ID shared by its face-set and node blocks and the
// IDs of its "*RESULTS" blocks (-1 none).
struct JRFPrecomputedSurfacePart
{
    int32_t m_iSurfaceBlockID = 0;
    int32_t m_iFringesBlockID = 0;
    int32_t m_iContourBlockID = 0;
    int32_t m_iVectorBlockID = 0;
    // The data model's mapping code of the fringe values (cut planes only).
    int32_t m_iFringesMapping = 1;
};

// The regular grid of a cut plane's state line: its points' node block, size, and the
// "*RESULTS" blocks of the point flags, scalars and vectors (-1 none for the last two).
struct JRFPrecomputedGridEntry
{
    int32_t m_iNodeBlockID = 0;
    int32_t m_iNumI = 0;
    int32_t m_iNumJ = 0;
    int32_t m_iFlagBlockID = 0;
    int32_t m_iScalarBlockID = 0;
    int32_t m_iVectorBlockID = 0;
};

// A state line of a surface item: "3 2 101,201,-1,-1,1 102,202,-1,-1,1 GRID: 110,20,10,210,-1,-1".
struct JRFPrecomputedSurfaceState
{
    int32_t m_iStateID = 0;
    // As the line declares it.
    int32_t m_iNumParts = 0;
    // The entries the line holds, at most the declared number.
    BKOArray<JRFPrecomputedSurfacePart> m_aParts;
    bool m_bHasGrid = false;
    JRFPrecomputedGridEntry m_grid;
};

// Reads a state line. Part entries are separated by blanks or tabs, their fields by commas
// (empty fields read 0); cut planes read the fifth field (the mapping, 1 when absent) and
// the grid entry "GRID:" after the parts, which also ends the part list. False only when
// memory runs out.
bool JRFReadSurfaceStateLine(const BKString& line, bool cutPlane, JRFPrecomputedSurfaceState& out);
