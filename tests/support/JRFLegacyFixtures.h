// Files of the older exporter for the tests of the legacy import, of the program and of
// the fuzz target: a small plate with legacy settings blocks, laid out byte by byte, and
// damaged or hostile variants of those blocks.
#pragma once

#include "JRFFixtureBuilder.h"

#include <string>
#include <vector>

namespace kavtest
{
// Nodes 1 to 4 of the rectangle (0, 0) to (side, sideY) at z 0 (a square when sideY is 0)
// as face set 10 (part 1) of every state of the geometry, whose steps 1 to numStates are
// the states.
void AddLegacyModel(JRFFixtureBuilder& file, int numStates = 1, float side = 2.0f,
                    float sideY = 0.0f);

// One file of the plate and its sound legacy blocks (a red part, a settings record with a
// scalar and a vector record, an iso surface) with one damage or oddity.
struct JRFLegacyFixture
{
    std::string name;
    std::string bytes;
    // Texts the warnings contain, each in one warning, in this order; none: no warning.
    std::vector<std::string> warnings;
    // Class types of the sound blocks' groups (part attributes 119, scalar 108, vector 109,
    // view 101, iso surface 116) that the damage leaves out.
    std::vector<int> leftOut;
};
std::vector<JRFLegacyFixture> JRFLegacyMalformedFixtures(bool bigEndian);

// Legacy blocks only: a red plate 1 wide (x) and 4 long (y), unlit, on a background from
// blue at the bottom to yellow at the top, mirrored in the plane x = 0, seen along -z from
// above the middle of its long side with x up: the plate lies across the picture just above
// its middle, the mirror copy just below. Parallel projection, clip planes at 2 and 80,
// without legend, info box, state text, axis cross, rotation point or fog.
std::string JRFLegacyOldStyleFile(bool bigEndian);
} // namespace kavtest
