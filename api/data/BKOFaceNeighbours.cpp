#include "BKOFaceNeighbours.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace
{

// Differences are counted in a small open-addressed table; a model whose neighbours lie at
// more distinct distances than it holds is not one the byte codes would suit anyway.
constexpr int kTableBits = 10;
constexpr int kTableSize = 1 << kTableBits;
constexpr int kMaxCodes = 254;
// The side table costs 8 bytes a face, so it may take at most this share of the faces.
constexpr int kMaxEscapedShare = 64;

struct DifferenceTable
{
    int32_t m_aiKey[kTableSize];
    int64_t m_aiCount[kTableSize] = {};
    uint8_t m_aiCode[kTableSize] = {};
    bool m_abUsed[kTableSize] = {};
    int m_iUsed = 0;

    static unsigned Hash(int32_t key)
    {
        return (static_cast<uint32_t>(key) * 2654435761u) >> (32 - kTableBits);
    }
    // The slot holding key, made when there is room; -1 when the table is full.
    int Slot(int32_t key)
    {
        for (unsigned h = Hash(key), probes = 0; probes < kTableSize;
             h = (h + 1) & (kTableSize - 1), ++probes)
        {
            if (!m_abUsed[h])
            {
                if (m_iUsed * 4 >= kTableSize * 3)
                    return -1;
                m_abUsed[h] = true;
                m_aiKey[h] = key;
                ++m_iUsed;
                return static_cast<int>(h);
            }
            if (m_aiKey[h] == key)
                return static_cast<int>(h);
        }
        return -1;
    }
    // The slot holding key, or -1.
    int Find(int32_t key) const
    {
        for (unsigned h = Hash(key), probes = 0; probes < kTableSize && m_abUsed[h];
             h = (h + 1) & (kTableSize - 1), ++probes)
        {
            if (m_aiKey[h] == key)
                return static_cast<int>(h);
        }
        return -1;
    }
};

// Walks the faces of every element in rising face order: visit(element, face, local face);
// returns how many faces it visited.
template <class Visit>
int64_t ForEachFace(const BKElementFaceStarts& starts, int numFaces, Visit visit)
{
    int64_t visited = 0;
    const int numElements = starts.GetCount();
    int i = 0;
    while (i < numElements && starts[i] < 0)
        ++i;
    while (i < numElements)
    {
        int next = i + 1;
        while (next < numElements && starts[next] < 0)
            ++next;
        const int first = std::max(starts[i], 0);
        const int end = std::min(next < numElements ? starts[next] : numFaces, numFaces);
        for (int face = first; face < end; ++face)
            visit(i, face, face - first);
        visited += std::max(end - first, 0);
        i = next;
    }
    return visited;
}

bool FitsShort(int64_t difference)
{
    return difference != 0 && difference > INT16_MIN && difference <= INT16_MAX;
}

} // namespace

// ---- face starts

void BKElementFaceStarts::Assign(BKIntArray& starts, int numFacesEach)
{
    m_aiStarts.Free();
    m_iCount = starts.GetCount();
    m_iStride = -1;
    bool stride = numFacesEach >= 0;
    for (int i = 0; stride && i < m_iCount; ++i)
        stride = starts[i] == (numFacesEach == 0 ? -1 : i * numFacesEach);
    if (stride)
    {
        m_iStride = numFacesEach;
        starts.Free();
        return;
    }
    m_aiStarts.Attach(starts.Detach(), m_iCount);
}

bool BKElementFaceStarts::Copy(const BKElementFaceStarts& other)
{
    if (this == &other)
        return true;
    m_aiStarts = other.m_aiStarts;
    m_iCount = other.m_iCount;
    m_iStride = other.m_iStride;
    if (m_aiStarts.GetCount() == other.m_aiStarts.GetCount())
        return true;
    m_aiStarts.Free();
    m_iCount = 0;
    m_iStride = -1;
    return false;
}

// ---- face neighbours

void BKFaceNeighbourArray::ClearCoded()
{
    m_Bytes.Free();
    m_Shorts = {};
    m_EscapedFaces = {};
    m_EscapedNeighbours = {};
    m_eStorage = Storage::Ints;
}

void BKFaceNeighbourArray::Assign(BKIntArray& neighbours, const BKElementFaceStarts& starts)
{
    m_aiInts.Free();
    ClearCoded();
    m_iCount = neighbours.GetCount();
    const int32_t* entries = neighbours.GetData();

    // Count the differences (neighbour - element). Consecutive elements of a meshed model
    // repeat the difference of each of their faces, so the last slot per local face is tried
    // before the table.
    auto table = std::unique_ptr<DifferenceTable>(new (std::nothrow) DifferenceTable);
    if (m_iCount > 0 && table)
    {
        int64_t withNeighbour = 0;
        int64_t notShort = 0;
        int32_t lastKey[8] = {};
        int lastSlot[8];
        std::fill(lastSlot, lastSlot + 8, -1);
        const int64_t visited =
            ForEachFace(starts, m_iCount,
                        [&](int element, int face, int localFace)
                        {
                            const int32_t n = entries[face];
                            if (n == -1)
                                return;
                            ++withNeighbour;
                            const int64_t difference = int64_t(n) - element;
                            if (n < -1 || !FitsShort(difference))
                            {
                                ++notShort;
                                if (n < -1 || difference < INT32_MIN || difference > INT32_MAX)
                                    return;
                            }
                            const int32_t key = static_cast<int32_t>(difference);
                            const int local = std::min(localFace, 7);
                            if (lastSlot[local] >= 0 && lastKey[local] == key)
                            {
                                ++table->m_aiCount[lastSlot[local]];
                                return;
                            }
                            const int slot = table->Slot(key);
                            if (slot < 0)
                                return;
                            ++table->m_aiCount[slot];
                            lastKey[local] = key;
                            lastSlot[local] = slot;
                        });

        try
        {
            // The most frequent differences get the codes 1 to 254.
            std::vector<int> used;
            for (int s = 0; s < kTableSize; ++s)
                if (table->m_abUsed[s] && FitsShort(table->m_aiKey[s]))
                    used.push_back(s);
            std::sort(used.begin(), used.end(),
                      [&](int a, int b) { return table->m_aiCount[a] > table->m_aiCount[b]; });
            if (used.size() > kMaxCodes)
                used.resize(kMaxCodes);
            int64_t coded = 0;
            for (size_t c = 0; c < used.size(); ++c)
            {
                table->m_aiCode[used[c]] = static_cast<uint8_t>(c + 1);
                m_aiDifferences[c + 1] = table->m_aiKey[used[c]];
                coded += table->m_aiCount[used[c]];
            }
            const int64_t allowed = m_iCount / kMaxEscapedShare;
            const int64_t byteEscapes = withNeighbour - coded;
            // Faces that belong to no element's range would not be coded: keep the plain ints.
            Storage wanted = visited != m_iCount      ? Storage::Ints
                             : byteEscapes <= allowed ? Storage::Bytes
                             : notShort <= allowed    ? Storage::Shorts
                                                      : Storage::Ints;
            const size_t count = static_cast<size_t>(m_iCount);
            const size_t escapes =
                static_cast<size_t>(wanted == Storage::Bytes ? byteEscapes : notShort);
            if (wanted != Storage::Ints)
            {
                m_EscapedFaces.reserve(escapes);
                m_EscapedNeighbours.reserve(escapes);
            }
            auto escape = [this](int face, int32_t n)
            {
                m_EscapedFaces.push_back(face);
                m_EscapedNeighbours.push_back(n);
            };
            if (wanted == Storage::Bytes)
            {
                if (!m_Bytes.Alloc(m_iCount, -1, true))
                    throw std::bad_alloc();
                uint8_t* bytes = m_Bytes.GetData();
                std::fill(bytes, bytes + count, uint8_t(0));
                int64_t lastDifference[8];
                uint8_t lastCode[8] = {};
                ForEachFace(starts, m_iCount,
                            [&](int element, int face, int localFace)
                            {
                                const int32_t n = entries[face];
                                if (n == -1)
                                    return;
                                const int64_t difference = int64_t(n) - element;
                                const int local = std::min(localFace, 7);
                                uint8_t code = 0;
                                if (lastCode[local] != 0 && lastDifference[local] == difference &&
                                    n >= 0)
                                    code = lastCode[local];
                                else if (n >= 0 && FitsShort(difference))
                                {
                                    const int slot = table->Find(static_cast<int32_t>(difference));
                                    code = slot >= 0 ? table->m_aiCode[slot] : 0;
                                    lastDifference[local] = difference;
                                    lastCode[local] = code;
                                }
                                if (code == 0)
                                {
                                    bytes[face] = kEscapeCode;
                                    escape(face, n);
                                }
                                else
                                    bytes[face] = code;
                            });
            }
            else if (wanted == Storage::Shorts)
            {
                m_Shorts.assign(count, INT16_MIN);
                ForEachFace(starts, m_iCount,
                            [&](int element, int face, int)
                            {
                                const int32_t n = entries[face];
                                if (n == -1)
                                    return;
                                const int64_t difference = int64_t(n) - element;
                                if (n < -1 || !FitsShort(difference))
                                {
                                    m_Shorts[static_cast<size_t>(face)] = 0;
                                    escape(face, n);
                                }
                                else
                                    m_Shorts[static_cast<size_t>(face)] =
                                        static_cast<int16_t>(difference);
                            });
            }
            m_eStorage = wanted;
        }
        catch (const std::bad_alloc&)
        {
            // The plain entries are still at hand.
            ClearCoded();
        }
    }
    if (m_eStorage == Storage::Ints)
    {
        m_aiInts.Attach(neighbours.Detach(), m_iCount);
        return;
    }
    neighbours.Free();
}

bool BKFaceNeighbourArray::Copy(const BKFaceNeighbourArray& other)
{
    if (this == &other)
        return true;
    bool ok = true;
    try
    {
        m_aiInts = other.m_aiInts;
        m_Bytes = other.m_Bytes;
        m_Shorts = other.m_Shorts;
        m_EscapedFaces = other.m_EscapedFaces;
        m_EscapedNeighbours = other.m_EscapedNeighbours;
        ok = m_aiInts.GetCount() == other.m_aiInts.GetCount() &&
             m_Bytes.GetCount() == other.m_Bytes.GetCount();
    }
    catch (const std::bad_alloc&)
    {
        ok = false;
    }
    if (!ok)
    {
        // Left empty: no entries rather than some.
        ClearCoded();
        m_aiInts.Free();
        m_iCount = 0;
        return false;
    }
    std::copy(std::begin(other.m_aiDifferences), std::end(other.m_aiDifferences), m_aiDifferences);
    m_iCount = other.m_iCount;
    m_eStorage = other.m_eStorage;
    return true;
}

int BKFaceNeighbourArray::Escaped(int face) const
{
    const auto at = std::lower_bound(m_EscapedFaces.begin(), m_EscapedFaces.end(), face);
    if (at == m_EscapedFaces.end() || *at != face)
        return -1;
    return m_EscapedNeighbours[static_cast<size_t>(at - m_EscapedFaces.begin())];
}
