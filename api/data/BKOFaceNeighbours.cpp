#include "BKOFaceNeighbours.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "BKOParallel.h"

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

// Walks the faces of elements first .. last - 1 in rising face order: visit(element, face,
// local face); returns how many faces it visited. The faces of an element end where the
// next element with faces starts, in the range or not.
template <class Visit>
int64_t ForEachFace(const BKElementFaceStarts& starts, int numFaces, int first, int last,
                    Visit visit)
{
    int64_t visited = 0;
    const int numElements = starts.GetCount();
    int i = first;
    while (i < last && starts[i] < 0)
        ++i;
    while (i < last)
    {
        int next = i + 1;
        while (next < numElements && starts[next] < 0)
            ++next;
        const int begin = std::max(starts[i], 0);
        const int end = std::min(next < numElements ? starts[next] : numFaces, numFaces);
        for (int face = begin; face < end; ++face)
            visit(i, face, face - begin);
        visited += std::max(end - begin, 0);
        i = next;
    }
    return visited;
}

// The elements in fixed parts for the parallel passes (the parts depend on the count alone).
struct ElementParts
{
    explicit ElementParts(int numElements)
        : m_iElements(numElements),
          m_iParts(static_cast<int>(std::clamp<int64_t>(numElements / 16384, 1, 64)))
    {
    }
    int Count() const { return m_iParts; }
    int Begin(int64_t p) const { return static_cast<int>(int64_t(m_iElements) * p / m_iParts); }

    int m_iElements;
    int m_iParts;
};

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

void BKElementFaceStarts::AssignStride(int count, int numFacesEach)
{
    m_aiStarts.Free();
    m_iCount = count > 0 ? count : 0;
    m_iStride = numFacesEach > 0 ? numFacesEach : 0;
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
    const ElementParts parts(starts.GetCount());
    const int numParts = parts.Count();

    // Count the differences (neighbour - element), part by part in parallel, each part in a
    // table of its own, merged in part order. Consecutive elements of a meshed model repeat
    // the difference of each of their faces, so the last slot per local face is tried before
    // the table.
    struct PartCount
    {
        int64_t m_iWithNeighbour = 0;
        int64_t m_iNotShort = 0;
        int64_t m_iVisited = 0;
        std::unique_ptr<DifferenceTable> m_pTable;
    };
    auto table = std::unique_ptr<DifferenceTable>(new (std::nothrow) DifferenceTable);
    std::vector<PartCount> counts;
    bool tables = table != nullptr;
    try
    {
        counts.resize(static_cast<size_t>(numParts));
        for (PartCount& c : counts)
        {
            c.m_pTable.reset(new (std::nothrow) DifferenceTable);
            tables = tables && c.m_pTable;
        }
    }
    catch (const std::bad_alloc&)
    {
        tables = false;
    }
    if (m_iCount > 0 && tables)
    {
        BKParallelFor(numParts, 1,
                      [&](int64_t pb, int64_t pe)
                      {
                          for (int64_t p = pb; p < pe; ++p)
                          {
                              PartCount& c = counts[static_cast<size_t>(p)];
                              DifferenceTable& partTable = *c.m_pTable;
                              int32_t lastKey[8] = {};
                              int lastSlot[8];
                              std::fill(lastSlot, lastSlot + 8, -1);
                              c.m_iVisited =
                                  ForEachFace(starts, m_iCount, parts.Begin(p), parts.Begin(p + 1),
                                              [&](int element, int face, int localFace)
                                              {
                                                  const int32_t n = entries[face];
                                                  if (n == -1)
                                                      return;
                                                  ++c.m_iWithNeighbour;
                                                  const int64_t difference = int64_t(n) - element;
                                                  if (n < -1 || !FitsShort(difference))
                                                  {
                                                      ++c.m_iNotShort;
                                                      if (n < -1 || difference < INT32_MIN ||
                                                          difference > INT32_MAX)
                                                          return;
                                                  }
                                                  const int32_t key =
                                                      static_cast<int32_t>(difference);
                                                  const int local = std::min(localFace, 7);
                                                  if (lastSlot[local] >= 0 && lastKey[local] == key)
                                                  {
                                                      ++partTable.m_aiCount[lastSlot[local]];
                                                      return;
                                                  }
                                                  const int slot = partTable.Slot(key);
                                                  if (slot < 0)
                                                      return;
                                                  ++partTable.m_aiCount[slot];
                                                  lastKey[local] = key;
                                                  lastSlot[local] = slot;
                                              });
                          }
                      });
        int64_t withNeighbour = 0;
        int64_t notShort = 0;
        int64_t visited = 0;
        for (const PartCount& c : counts)
        {
            withNeighbour += c.m_iWithNeighbour;
            notShort += c.m_iNotShort;
            visited += c.m_iVisited;
            for (int s = 0; s < kTableSize; ++s)
            {
                if (!c.m_pTable->m_abUsed[s])
                    continue;
                const int slot = table->Slot(c.m_pTable->m_aiKey[s]);
                if (slot >= 0)
                    table->m_aiCount[slot] += c.m_pTable->m_aiCount[s];
            }
        }
        counts.clear();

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
            // Escaped faces per part, in rising face order, joined in part order.
            std::vector<std::vector<int32_t>> partFaces;
            std::vector<std::vector<int32_t>> partNeighbours;
            if (wanted != Storage::Ints)
            {
                partFaces.resize(static_cast<size_t>(numParts));
                partNeighbours.resize(static_cast<size_t>(numParts));
            }
            std::atomic<bool> failed{false};
            auto escape = [&](int64_t p, int face, int32_t n)
            {
                try
                {
                    partFaces[static_cast<size_t>(p)].push_back(face);
                    partNeighbours[static_cast<size_t>(p)].push_back(n);
                }
                catch (const std::bad_alloc&)
                {
                    failed.store(true, std::memory_order_relaxed);
                }
            };
            const DifferenceTable& codes = *table;
            if (wanted == Storage::Bytes)
            {
                if (!m_Bytes.Alloc(m_iCount, -1, true))
                    throw std::bad_alloc();
                uint8_t* bytes = m_Bytes.GetData();
                // Zeroed in parallel too: the pages fill on several threads.
                BKParallelFor(m_iCount, 1 << 16,
                              [bytes](int64_t begin, int64_t end)
                              { std::fill(bytes + begin, bytes + end, uint8_t(0)); });
                BKParallelFor(numParts, 1,
                              [&](int64_t pb, int64_t pe)
                              {
                                  for (int64_t p = pb; p < pe; ++p)
                                  {
                                      int64_t lastDifference[8];
                                      uint8_t lastCode[8] = {};
                                      const int first = parts.Begin(p);
                                      const int last = parts.Begin(p + 1);
                                      ForEachFace(
                                          starts, m_iCount, first, last,
                                          [&](int element, int face, int localFace)
                                          {
                                              const int32_t n = entries[face];
                                              if (n == -1)
                                                  return;
                                              const int64_t difference = int64_t(n) - element;
                                              const int local = std::min(localFace, 7);
                                              uint8_t code = 0;
                                              if (lastCode[local] != 0 &&
                                                  lastDifference[local] == difference && n >= 0)
                                                  code = lastCode[local];
                                              else if (n >= 0 && FitsShort(difference))
                                              {
                                                  const int slot =
                                                      codes.Find(static_cast<int32_t>(difference));
                                                  code = slot >= 0 ? codes.m_aiCode[slot] : 0;
                                                  lastDifference[local] = difference;
                                                  lastCode[local] = code;
                                              }
                                              if (code == 0)
                                              {
                                                  bytes[face] = kEscapeCode;
                                                  escape(p, face, n);
                                              }
                                              else
                                                  bytes[face] = code;
                                          });
                                  }
                              });
            }
            else if (wanted == Storage::Shorts)
            {
                m_Shorts.assign(count, INT16_MIN);
                BKParallelFor(numParts, 1,
                              [&](int64_t pb, int64_t pe)
                              {
                                  for (int64_t p = pb; p < pe; ++p)
                                      ForEachFace(
                                          starts, m_iCount, parts.Begin(p), parts.Begin(p + 1),
                                          [&](int element, int face, int)
                                          {
                                              const int32_t n = entries[face];
                                              if (n == -1)
                                                  return;
                                              const int64_t difference = int64_t(n) - element;
                                              if (n < -1 || !FitsShort(difference))
                                              {
                                                  m_Shorts[static_cast<size_t>(face)] = 0;
                                                  escape(p, face, n);
                                              }
                                              else
                                                  m_Shorts[static_cast<size_t>(face)] =
                                                      static_cast<int16_t>(difference);
                                          });
                              });
            }
            if (failed.load())
                throw std::bad_alloc();
            if (wanted != Storage::Ints)
            {
                size_t escapes = 0;
                for (const std::vector<int32_t>& faces : partFaces)
                    escapes += faces.size();
                m_EscapedFaces.reserve(escapes);
                m_EscapedNeighbours.reserve(escapes);
                for (size_t p = 0; p < partFaces.size(); ++p)
                {
                    m_EscapedFaces.insert(m_EscapedFaces.end(), partFaces[p].begin(),
                                          partFaces[p].end());
                    m_EscapedNeighbours.insert(m_EscapedNeighbours.end(), partNeighbours[p].begin(),
                                               partNeighbours[p].end());
                }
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
