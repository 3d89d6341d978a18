// The text JRF file of the application benchmarks: kParts parts of one quadrilateral each in
// a row of a 2 x (kParts + 1) node strip, one geometry of all parts and kStates states of a
// nodal scalar.
#pragma once

#include <fstream>
#include <string>

namespace stripbench
{
constexpr int kParts = 1000;
constexpr int kStates = 100;

// The file at the path; empty when it could not be written.
inline std::string WriteFile(const std::string& path)
{
    std::ofstream out(path);
    const int nodes = 2 * (kParts + 1);
    out << "*JRF-1.00\n\n*NODES 1\n";
    for (int i = 0; i <= kParts; ++i)
        out << i << " 0 0\n" << i << " 1 0\n";
    for (int p = 0; p < kParts; ++p)
    {
        const int a = 1 + 2 * p;
        out << "*ELEMENTS " << 10 + p << "\n%NODES #1\n%NAME \"Part " << p + 1 << "\"\n%PART_ID "
            << p + 1 << "\n%MAP_NODE_INDICES\n%QUADS\n"
            << a << " " << a + 2 << " " << a + 3 << " " << a + 1 << "\n";
    }
    out << "*KAVRIOGEOMETRY 1\n%NAME \"Strip\"\n%ELEMENTS\n10-" << 10 + kParts - 1 << "\n";
    for (int s = 0; s < kStates; ++s)
    {
        out << "*RESULTS " << 100000 + s << "\n%PER_NODE #1\n%DIMENSION 1\n";
        for (int i = 0; i < nodes; ++i)
            out << float(s + i % 7) << "\n";
    }
    out << "*KAVRIOSCALAR 1\n%NAME \"Value\"\n";
    for (int s = 0; s < kStates; ++s)
        out << "%STEP " << s + 1 << "\n" << 100000 + s << "\n";
    return out.good() ? path : std::string();
}

} // namespace stripbench
