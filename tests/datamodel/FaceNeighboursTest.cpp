/*
 * Checks that face neighbour entries kept as bytes, shorts or ints read back exactly as the plain
 * ints they came from. Generators build a Plain set; the main test turns it into arrays, assigns
 * the face starts first and the neighbours with their help, then compares the entries of the array
 * and of a copy with the plain ones. A case also names the storage expected, so a change in how
 * storage is chosen fails here even if the entries still read back right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "BKOArray.h"
#include "BKOFaceNeighbours.h"

namespace
{

using Storage = BKFaceNeighbourArray::Storage;

// Face starts and plain neighbour entries of a synthetic element set.
struct Plain
{
    // starts[e] is the index in neighbours of the first face of element e, or -1 if the element
    // has no faces.
    std::vector<int> starts;
    std::vector<int> neighbours;
    int facesEach = -1; // the stride a set of one type would pass, -1 for mixed types
};

BKIntArray ToArray(const std::vector<int>& values)
{
    BKIntArray a;
    // A failed Alloc is accepted only for an empty input, which needs no storage.
    EXPECT_TRUE(a.Alloc(static_cast<int>(values.size()), -1, true) || values.empty());
    for (size_t k = 0; k < values.size(); ++k)
        a[static_cast<int>(k)] = values[k];
    return a;
}

// n^3 elements of six faces numbered x fastest, each face naming the element beyond it.
Plain MappedBlock(int n)
{
    Plain p;
    p.facesEach = 6;
    // Index steps to the elements beyond the faces, in pairs for x, y and z. With x running
    // fastest, one step in y is n elements and one in z is n * n.
    const int steps[6] = {-1, 1, -n, n, -n * n, n * n};
    for (int e = 0; e < n * n * n; ++e)
    {
        p.starts.push_back(e * 6);
        // Splits the element number into x, y and z: with n = 20, element 421 is at 1, 1, 1.
        const int c[3] = {e % n, e / n % n, e / (n * n)};
        for (int f = 0; f < 6; ++f)
        {
            const int axis = f / 2;
            const int to = c[axis] + (f % 2 ? 1 : -1);
            // The border test uses the coordinate, not the element number. With n = 20, element 19
            // ends its row, so face 1 gives -1 although element 20 exists; it starts the next row.
            p.neighbours.push_back(to < 0 || to >= n ? -1 : e + steps[f]);
        }
    }
    return p;
}

// Elements of six faces whose neighbours come from pick(element, random).
Plain Scattered(int elements, const std::function<int(int, std::mt19937&)>& pick)
{
    Plain p;
    p.facesEach = 6;
    // The fixed seed repeats the same entries on each run, which the expected storage depends on.
    std::mt19937 random(7);
    for (int e = 0; e < elements; ++e)
    {
        p.starts.push_back(e * 6);
        for (int f = 0; f < 6; ++f)
            p.neighbours.push_back(pick(e, random));
    }
    return p;
}

struct Case
{
    const char* name;
    std::function<Plain()> make;
    Storage storage;
};

} // namespace

// Whatever the storage chosen, every face answers its plain entry, and so does a copy.
TEST(FaceNeighbourArray, AnswersThePlainEntries)
{
    const std::vector<Case> cases = {
        {"mapped block", [] { return MappedBlock(20); }, Storage::Bytes},
        // Big enough to be coded in several parts.
        {"mapped block with a few far neighbours",
         []
         {
             // The block has 384000 entries, of which 2560 are made far; so few must not cost the
             // set its byte storage.
             Plain p = MappedBlock(40);
             for (size_t k = 0; k < p.neighbours.size(); k += 150)
                 p.neighbours[k] = 7000000 + static_cast<int>(k);
             return p;
         },
         Storage::Bytes},
        {"entries below -1 kept as they are",
         []
         {
             Plain p = MappedBlock(12);
             // Entry 5 is face 5 of element 0, entry 600 is face 0 of element 100. The difference
             // from INT32_MIN to 100 does not fit a 32-bit int, so that entry cannot be kept as a
             // plain difference.
             p.neighbours[5] = -5;
             p.neighbours[600] = INT32_MIN;
             return p;
         },
         Storage::Bytes},
        {"hundreds of distinct near differences",
         []
         {
             // The differences run from 1 to 600, more values than one byte can tell apart.
             return Scattered(20000, [](int e, std::mt19937& r)
                              { return e + 1 + static_cast<int>(r() % 600); });
         },
         Storage::Shorts},
        {"neighbours up to 30000 away",
         []
         {
             return Scattered(40000,
                              [](int e, std::mt19937& r) {
                                  // Differences lie between -15000 and 15000. Elements below 15000
                                  // get -1, as their neighbour numbers could otherwise turn
                                  // negative, and so does about a quarter of the other entries.
                                  return e >= 15000 && r() % 4
                                             ? e + static_cast<int>(r() % 30001) - 15000
                                             : -1;
                              });
         },
         Storage::Shorts},
        {"random numbering",
         [] {
             return Scattered(20000,
                              [](int, std::mt19937& r) { return static_cast<int>(r() % 2000000); });
         },
         Storage::Ints},
        {"mixed face counts and elements without faces",
         []
         {
             Plain p;
             int running = 0;
             for (int e = 0; e < 70000; ++e)
             {
                 // Elements 3, 10, 17 and so on have no faces and a start of -1; the others have
                 // four to six. Element 0 gets the entries -1, 1, -2, 3, so values below -1 occur
                 // here too.
                 const int faces = e % 7 == 3 ? 0 : 4 + e % 3;
                 p.starts.push_back(faces ? running : -1);
                 for (int f = 0; f < faces; ++f)
                     p.neighbours.push_back(f == 0 ? -1 : e + (f % 2 ? 1 : -1) * f);
                 running += faces;
             }
             return p;
         },
         Storage::Bytes},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Kept unchanged as the reference to compare with, since Assign empties the neighbour
        // array it is given.
        const Plain plain = c.make();
        BKIntArray starts = ToArray(plain.starts);
        BKIntArray neighbours = ToArray(plain.neighbours);
        BKElementFaceStarts faceStarts;
        faceStarts.Assign(starts, plain.facesEach);
        EXPECT_EQ(faceStarts.IsStride(), plain.facesEach >= 0);
        BKFaceNeighbourArray array;
        array.Assign(neighbours, faceStarts);
        EXPECT_EQ(array.GetStorage(), c.storage);
        EXPECT_EQ(neighbours.GetCount(), 0) << "the plain entries are taken over";

        BKFaceNeighbourArray copy;
        ASSERT_TRUE(copy.Copy(array));
        BKElementFaceStarts startsCopy;
        ASSERT_TRUE(startsCopy.Copy(faceStarts));
        int wrong = 0;
        for (int e = 0; e < static_cast<int>(plain.starts.size()); ++e)
        {
            EXPECT_EQ(faceStarts[e], plain.starts[static_cast<size_t>(e)]);
            EXPECT_EQ(startsCopy[e], plain.starts[static_cast<size_t>(e)]);
            const int start = plain.starts[static_cast<size_t>(e)];
            if (start < 0)
                continue;
            // The faces of e end where the next element with faces starts, or at the end of the
            // entries. In the mixed case the starts begin 0, 4, 9, -1, 15: element 2 has to look
            // past element 3 and ends at 15.
            size_t end = plain.neighbours.size();
            for (size_t next = static_cast<size_t>(e) + 1; next < plain.starts.size(); ++next)
                if (plain.starts[next] >= 0)
                {
                    end = static_cast<size_t>(plain.starts[next]);
                    break;
                }
            for (size_t f = static_cast<size_t>(start); f < end; ++f)
            {
                // Mismatches are summed, so a broken coding reports one number and not a failure
                // for each of many thousands of faces.
                wrong += array.Get(e, static_cast<int>(f)) != plain.neighbours[f];
                wrong += copy.Get(e, static_cast<int>(f)) != plain.neighbours[f];
            }
        }
        EXPECT_EQ(wrong, 0);
        // Outside the arrays: no neighbour, no faces.
        EXPECT_EQ(array.Get(0, -1), -1);
        EXPECT_EQ(array.Get(0, array.GetCount()), -1);
        EXPECT_EQ(faceStarts[-1], -1);
        EXPECT_EQ(faceStarts[faceStarts.GetCount()], -1);
    }
}

// A set of one type whose starts are not the plain stride keeps them as they are.
TEST(ElementFaceStarts, StrideOnlyWhenTheStartsAreOne)
{
    // A stride of 6 would need 0, 6, 12, 18. The 13 breaks it, so the starts are kept one by one.
    BKIntArray starts = ToArray({0, 6, 13, 19});
    BKElementFaceStarts a;
    a.Assign(starts, 6);
    EXPECT_FALSE(a.IsStride());
    EXPECT_EQ(a[2], 13);

    BKIntArray none = ToArray({-1, -1, -1});
    BKElementFaceStarts b;
    // No faces at all is a stride too, but its starts read as -1, not as multiples of 0.
    b.Assign(none, 0);
    EXPECT_TRUE(b.IsStride());
    EXPECT_EQ(b.GetCount(), 3);
    EXPECT_EQ(b[1], -1);
}
