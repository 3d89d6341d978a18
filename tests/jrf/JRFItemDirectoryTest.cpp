// Item directories of precomputed items: which directory serves a definition, which state
// line serves a state, and what a surface state line holds.
#include "BKOJRFItemDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const kDirectory = "%CUTPLANE 1 3\n"
                               "1 0\n"
                               "3 1 7,-1,-1,-1\n"
                               "3 2 8,-1,-1,-1 9,-1,-1,-1\n"
                               "5 0\n";

std::vector<int> Fields(const JRFPrecomputedSurfacePart& p)
{
    return {p.m_iSurfaceBlockID, p.m_iFringesBlockID, p.m_iContourBlockID, p.m_iVectorBlockID,
            p.m_iFringesMapping};
}
} // namespace

TEST(JRFItemDirectory, KeywordAndItemIDNameTheDirectory)
{
    const BKString text(kDirectory);
    EXPECT_TRUE(JRFItemDirectoryNames(text, u"%CUTPLANE", 1));
    EXPECT_FALSE(JRFItemDirectoryNames(text, u"%CUTPLANE", 2));
    EXPECT_FALSE(JRFItemDirectoryNames(text, u"%ISOSURFACE", 1));
    EXPECT_FALSE(JRFItemDirectoryNames(BKString("%cutplane 1 1\n"), u"%CUTPLANE", 1));
    EXPECT_FALSE(JRFItemDirectoryNames(BKString("%CUTPLANEX 1 1\n"), u"%CUTPLANE", 1));
    // A comma also ends a word; an ID that is no number reads 0.
    EXPECT_TRUE(JRFItemDirectoryNames(BKString("%CUTPLANE,4,1\n"), u"%CUTPLANE", 4));
    EXPECT_TRUE(JRFItemDirectoryNames(BKString("%CUTPLANE x 1\n"), u"%CUTPLANE", 0));
    EXPECT_FALSE(JRFItemDirectoryNames(BKString(""), u"%CUTPLANE", 0));
    EXPECT_FALSE(JRFItemDirectoryNames(BKString("%CUTPLANE\n"), u"%CUTPLANE", 0));
}

TEST(JRFItemDirectory, TheFirstOfTheCountedStateLinesServesAState)
{
    const BKString text(kDirectory);
    BKString line;
    ASSERT_TRUE(JRFFindItemStateLine(text, 3, line));
    EXPECT_EQ(line, u"3 1 7,-1,-1,-1");
    EXPECT_FALSE(JRFFindItemStateLine(text, 2, line)) << "not listed";
    // Line 5 lies past the three counted ones.
    EXPECT_FALSE(JRFFindItemStateLine(text, 5, line));
    EXPECT_FALSE(JRFFindItemStateLine(BKString("%CUTPLANE 1 -4\n1 0\n"), 1, line));
    EXPECT_FALSE(JRFFindItemStateLine(BKString("%CUTPLANE 1 9\n1 0"), 2, line))
        << "more lines counted than held";
    ASSERT_TRUE(JRFFindItemStateLine(BKString("%CUTPLANE 1 1\r\n1 0\r\n"), 1, line));
    JRFPrecomputedSurfaceState state;
    ASSERT_TRUE(JRFReadSurfaceStateLine(line, true, state));
    EXPECT_EQ(state.m_iNumParts, 0) << "a CR ends the last word";
}

TEST(JRFItemDirectory, SurfaceStateLinesGiveTheirPartsAndGrid)
{
    struct Case
    {
        const char* line;
        bool cutPlane;
        int stateID;
        int numParts;
        std::vector<std::vector<int>> parts;
        // I and J of the grid; empty without one.
        std::vector<int> grid;
    };
    const Case cases[] = {
        {"3 2 101,201,-1,-1,1 102,202,-1,-1,6 GRID: 110,20,10,210,211,-1",
         true,
         3,
         2,
         {{101, 201, -1, -1, 1}, {102, 202, -1, -1, 6}},
         {110, 20, 10, 210, 211, -1}},
        // Empty fields read 0; an absent mapping is 1, an empty one 0.
        {"4 2 7,,, 8,1,2,3,", true, 4, 2, {{7, 0, 0, 0, 1}, {8, 1, 2, 3, 0}}, {}},
        // Iso and cut surfaces have no mapping field and no grid.
        {"4 1 7,1,2,3,6 GRID: 1,2,3,4,5,6", false, 4, 1, {{7, 1, 2, 3, 1}}, {}},
        // Tabs and runs of blanks separate entries too.
        {"1\t2  7,-1,-1,-1\t\t8,-1,-1,-1  ",
         true,
         1,
         2,
         {{7, -1, -1, -1, 1}, {8, -1, -1, -1, 1}},
         {}},
        // The grid word ends the part list of a cut plane; its missing fields read 0.
        {"1 3 7,-1,-1,-1 GRID: 5,2", true, 1, 3, {{7, -1, -1, -1, 1}}, {5, 2, 0, 0, 0, 0}},
        {"1 2 7,-1,-1,-1", true, 1, 2, {{7, -1, -1, -1, 1}}, {}},
        // Entries beyond the count are not read, and a grid after them is not found.
        {"1 1 7,-1,-1,-1 8,-1,-1,-1 GRID: 5,2,2,6,-1,-1", true, 1, 1, {{7, -1, -1, -1, 1}}, {}},
        {"1 -3 7,-1,-1,-1", true, 1, -3, {}, {}},
        {"1 0 GRID: 5,2,2,6,-1,-1", true, 1, 0, {}, {5, 2, 2, 6, -1, -1}},
        {"grid", true, 0, 0, {}, {}},
        {"", true, 0, 0, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        JRFPrecomputedSurfaceState state;
        ASSERT_TRUE(JRFReadSurfaceStateLine(BKString(c.line), c.cutPlane, state));
        EXPECT_EQ(state.m_iStateID, c.stateID);
        EXPECT_EQ(state.m_iNumParts, c.numParts);
        std::vector<std::vector<int>> parts;
        for (int k = 0; k < state.m_aParts.GetCount(); ++k)
            parts.push_back(Fields(state.m_aParts[k]));
        EXPECT_EQ(parts, c.parts);
        ASSERT_EQ(state.m_bHasGrid, !c.grid.empty());
        if (state.m_bHasGrid)
        {
            const JRFPrecomputedGridEntry& g = state.m_grid;
            EXPECT_EQ((std::vector<int>{g.m_iNodeBlockID, g.m_iNumI, g.m_iNumJ, g.m_iFlagBlockID,
                                        g.m_iScalarBlockID, g.m_iVectorBlockID}),
                      c.grid);
        }
    }
}
