#include "IntersectionCaseTable.h"

#include "BKOElementType.h"

#include <algorithm>
#include <cstdio>

namespace kavcasetable
{
namespace
{

// The types whose corners and edges the table serves; the quadratic, brick and thick-shell
// types share these corners and edges.
constexpr int kTypes[] = {BK_ELEMENT_HEXAHEDRON, BK_ELEMENT_PENTAHEDRON, BK_ELEMENT_TETRAHEDRON,
                          BK_ELEMENT_TRIANGLE,   BK_ELEMENT_QUAD,        BK_ELEMENT_PYRAMID};

int FindEdge(const BKElementTypeInfo& info, int a, int b)
{
    for (int k = 0; k < info.m_iNumEdges; ++k)
    {
        const BKElementEdge& e = info.m_pEdges[k];
        if ((e.m_iNodeA == a && e.m_iNodeB == b) || (e.m_iNodeA == b && e.m_iNodeB == a))
            return k;
    }
    return -1;
}

// The cut edges of one face, paired where the section crosses the face: two cut edges form
// one pair; the four of a face whose corners alternate form two, the pair at the face's
// lowest-numbered corner and the other (a rule of the numbering alone, so a configuration
// and its complement pair alike).
void PairFaceEdges(const BKElementTypeInfo& info, const BKElementFace& face, unsigned inside,
                   std::vector<std::pair<int, int>>& pairs)
{
    const int n = face.m_iNumNodes;
    std::vector<int> sides; // side j runs from face corner j to j + 1
    for (int j = 0; j < n; ++j)
    {
        const int a = face.m_aiNodes[j], b = face.m_aiNodes[(j + 1) % n];
        if (((inside >> a) & 1) != ((inside >> b) & 1))
            sides.push_back(j);
    }
    auto edgeOf = [&](int j)
    { return FindEdge(info, face.m_aiNodes[j], face.m_aiNodes[(j + 1) % n]); };
    if (sides.size() == 2)
    {
        pairs.emplace_back(edgeOf(sides[0]), edgeOf(sides[1]));
        return;
    }
    if (sides.size() != 4)
        return;
    int lowest = 0;
    for (int j = 1; j < n; ++j)
    {
        if (face.m_aiNodes[j] < face.m_aiNodes[lowest])
            lowest = j;
    }
    // The sides that meet at the lowest corner: the one ending there and the one leaving it.
    const int before = (lowest + n - 1) % n, after = lowest;
    const int other1 = (lowest + 1) % n, other2 = (lowest + 2) % n;
    pairs.emplace_back(edgeOf(before), edgeOf(after));
    pairs.emplace_back(edgeOf(other1), edgeOf(other2));
}

// The cycles of the walk, each from its smallest edge toward the smaller of that edge's
// two neighbours, cycles in order of their smallest edge. False when the walk does not
// close into cycles.
bool Cycles(int numEdges, const std::vector<std::pair<int, int>>& pairs,
            std::vector<std::vector<int>>& cycles)
{
    std::vector<std::vector<int>> neighbours(static_cast<size_t>(numEdges));
    for (const auto& p : pairs)
    {
        if (p.first < 0 || p.second < 0)
            return false;
        neighbours[static_cast<size_t>(p.first)].push_back(p.second);
        neighbours[static_cast<size_t>(p.second)].push_back(p.first);
    }
    std::vector<bool> done(static_cast<size_t>(numEdges), false);
    for (int start = 0; start < numEdges; ++start)
    {
        const auto& first = neighbours[static_cast<size_t>(start)];
        if (done[static_cast<size_t>(start)] || first.empty())
            continue;
        if (first.size() != 2)
            return false;
        std::vector<int> cycle{start};
        done[static_cast<size_t>(start)] = true;
        int previous = start;
        int current = std::min(first[0], first[1]);
        while (current != start)
        {
            const auto& next = neighbours[static_cast<size_t>(current)];
            if (next.size() != 2 || done[static_cast<size_t>(current)])
                return false;
            cycle.push_back(current);
            done[static_cast<size_t>(current)] = true;
            const int following = next[0] == previous ? next[1] : next[0];
            previous = current;
            current = following;
        }
        cycles.push_back(cycle);
    }
    return true;
}

// The row of one corner configuration of a type.
bool MakeRow(const BKElementTypeInfo& info, unsigned inside, int& mask, CaseRow& row)
{
    mask = 0;
    for (int k = 0; k < info.m_iNumEdges; ++k)
    {
        const BKElementEdge& e = info.m_pEdges[k];
        if (((inside >> e.m_iNodeA) & 1) != ((inside >> e.m_iNodeB) & 1))
            mask |= 1 << k;
    }
    std::vector<std::pair<int, int>> pairs;
    for (int f = 0; f < info.m_iNumFaces; ++f)
        PairFaceEdges(info, info.m_pCornerFaces[f], inside, pairs);
    std::vector<std::vector<int>> cycles;
    if (info.m_bSolid)
    {
        if (!Cycles(info.m_iNumEdges, pairs, cycles))
            return false;
    }
    else
    {
        // A 2D element's section is made of segments: each pair is one.
        for (const auto& p : pairs)
            cycles.push_back({std::min(p.first, p.second), std::max(p.first, p.second)});
        std::sort(cycles.begin(), cycles.end());
    }
    row = CaseRow();
    row.type = info.m_iType;
    int i = 0;
    for (const auto& cycle : cycles)
    {
        row.starts |= static_cast<uint16_t>(1u << i);
        for (int edge : cycle)
            row.edges[static_cast<size_t>(i++)] = edge;
    }
    return i == __builtin_popcount(static_cast<unsigned>(mask));
}

} // namespace

bool MakeCaseTable(std::vector<CaseRow>& rows, std::string& error)
{
    rows.assign(kNumMasks, CaseRow());
    error.clear();
    for (int type : kTypes)
    {
        const BKElementTypeInfo& info = BKElementTypeTable[type];
        const unsigned all = (1u << info.m_iNumCornerNodes) - 1;
        for (unsigned inside = 1; inside < all; ++inside)
        {
            int mask = 0;
            CaseRow row;
            if (!MakeRow(info, inside, mask, row))
            {
                error += "type " + std::to_string(type) + " corners " + std::to_string(inside) +
                         ": the faces do not close into cycles\n";
                continue;
            }
            CaseRow& held = rows[static_cast<size_t>(mask)];
            if (held.type < 0)
                held = row;
            else if (!(held == row))
                error += "mask " + std::to_string(mask) + ": type " + std::to_string(type) +
                         " needs another row than type " + std::to_string(held.type) + "\n";
        }
    }
    return error.empty();
}

std::string FormatCaseTableSource(const std::vector<CaseRow>& rows)
{
    std::string out =
        "// The rows of the surface intersectors' cut-edge order table, written by\n"
        "// tools/casetable (MakeIntersectionCaseTable) from a walk over the faces of the\n"
        "// element types: mask (bit k = edge k cut), start mask (bit i = entry i begins a\n"
        "// polygon), the cut edges polygon by polygon. Masks that no element type produces\n"
        "// are not listed.\n"
        "#pragma once\n"
        "\n"
        "#include <cstdint>\n"
        "\n"
        "struct BKIntersectionCaseRow\n"
        "{\n"
        "    uint16_t mask;\n"
        "    uint16_t starts;\n"
        "    int8_t edges[12];\n"
        "};\n"
        "\n"
        "// clang-format off\n"
        "inline constexpr BKIntersectionCaseRow BKIntersectionCaseRows[] = {\n";
    char line[160];
    for (int mask = 0; mask < kNumMasks; ++mask)
    {
        const CaseRow& row = rows[static_cast<size_t>(mask)];
        if (row.type < 0)
            continue;
        int n = std::snprintf(line, sizeof(line), "    {%d, 0x%03x, {", mask, row.starts);
        for (int i = 0; i < kRowLength; ++i)
            n += std::snprintf(line + n, sizeof(line) - static_cast<size_t>(n), "%s%d",
                               i ? ", " : "", row.edges[static_cast<size_t>(i)]);
        std::snprintf(line + n, sizeof(line) - static_cast<size_t>(n), "}},\n");
        out += line;
    }
    out += "};\n// clang-format on\n";
    return out;
}

} // namespace kavcasetable
