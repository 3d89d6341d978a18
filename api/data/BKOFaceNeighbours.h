// The two neighbour arrays of an element set, kept small. A big solid model has several
// faces per element, so plain ints for them would cost more than the connectivity's share
// of the faces; but neighbouring elements of a meshed model mostly lie at a few fixed
// distances in the numbering (a mapped block: +-1, +-row, +-layer), and the face starts
// of a set of one element type are a plain stride. Both arrays answer exactly what the
// plain arrays would.
#pragma once

#include <cstdint>
#include <vector>

#include "BKOArray.h"

// Element index -> index of its first face, -1 for elements without faces (and for indices
// beyond the array).
class BKElementFaceStarts
{
public:
    // Takes the plain starts over; when numFacesEach is 0 or more (a set of one type with that
    // many faces per element) and the starts are that stride, only the stride is kept.
    void Assign(BKIntArray& starts, int numFacesEach);
    // count elements of numFacesEach faces each (none: -1 for all).
    void AssignStride(int count, int numFacesEach);
    bool Copy(const BKElementFaceStarts& other);
    int GetCount() const { return m_iCount; }
    bool IsStride() const { return m_iStride >= 0; }
    int operator[](int i) const
    {
        if (i < 0 || i >= m_iCount)
            return -1;
        if (m_iStride >= 0)
            return m_iStride == 0 ? -1 : i * m_iStride;
        return m_aiStarts[i];
    }

private:
    BKIntArray m_aiStarts;
    int m_iCount = 0;
    int m_iStride = -1;
};

// Global face index -> the element across the face, or -1.
class BKFaceNeighbourArray
{
public:
    enum class Storage
    {
        Bytes,  // a code per face: 0 none, else one of up to 254 differences, 255 escaped
        Shorts, // a 16-bit difference per face: INT16_MIN none, 0 escaped
        Ints,   // the plain entries
    };

    // Takes the plain entries over (one per face, in element order); the faces of element i
    // are those from starts[i] to the next element's first face.
    void Assign(BKIntArray& neighbours, const BKElementFaceStarts& starts);
    bool Copy(const BKFaceNeighbourArray& other);
    int GetCount() const { return m_iCount; }
    Storage GetStorage() const { return m_eStorage; }
    // Face of the given element; -1 for a face index outside the array.
    int Get(int element, int face) const
    {
        if (face < 0 || face >= m_iCount)
            return -1;
        switch (m_eStorage)
        {
        case Storage::Bytes:
        {
            const uint8_t code = m_Bytes.GetData()[face];
            if (code == 0)
                return -1;
            return code == kEscapeCode ? Escaped(face) : element + m_aiDifferences[code];
        }
        case Storage::Shorts:
        {
            const int16_t difference = m_Shorts[static_cast<size_t>(face)];
            if (difference == INT16_MIN)
                return -1;
            return difference == 0 ? Escaped(face) : element + difference;
        }
        case Storage::Ints:
            break;
        }
        return m_aiInts[face];
    }

private:
    static constexpr uint8_t kEscapeCode = 255;
    int Escaped(int face) const;
    // Drops the coded storage and falls back to the plain ints.
    void ClearCoded();

    Storage m_eStorage = Storage::Ints;
    int m_iCount = 0;
    BKIntArray m_aiInts;
    // From the large-block allocator: a byte per face of a big model is megabytes.
    BKUbyteArray m_Bytes;
    std::vector<int16_t> m_Shorts;
    int32_t m_aiDifferences[256] = {};
    // Faces that fit no code, in rising face order, with their neighbours.
    std::vector<int32_t> m_EscapedFaces;
    std::vector<int32_t> m_EscapedNeighbours;
};
