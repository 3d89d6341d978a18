// The cut-edge order table of the surface intersectors, made by a walk over the faces of the
// element types: for every way the corners of a tetrahedron, pentahedron, hexahedron,
// pyramid, triangle or quadrilateral fall on the two sides of a surface, the cut edges (an
// edge is cut when its corners differ) are joined where they share a face, and every cycle
// of that walk is one polygon. The row of a mask (bit k = edge k cut) lists its polygons one
// after the other; a bit of the row's start mask marks each entry that begins a polygon.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kavcasetable
{

constexpr int kNumMasks = 4096;
constexpr int kRowLength = 12;

struct CaseRow
{
    std::array<int, kRowLength> edges;
    // Bit i: entry i starts a polygon.
    uint16_t starts = 0;
    // The element type whose walk made the row.
    int type = -1;

    CaseRow() { edges.fill(-1); }
    bool operator==(const CaseRow& other) const
    {
        return edges == other.edges && starts == other.starts;
    }
};

// Every row of the table; false with the masks on which two element types would need
// different rows.
bool MakeCaseTable(std::vector<CaseRow>& rows, std::string& error);

// The table as the source file api/features/BKOIntersectionCaseTable.cpp holds it.
std::string FormatCaseTableSource(const std::vector<CaseRow>& rows);

} // namespace kavcasetable
