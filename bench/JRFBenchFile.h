// The big binary JRF file of the JRF benchmarks (10^6 nodes, 10^6 hexahedra, 10 scalar
// steps, uncompressed), generated once into a temporary folder by a byte writer of its own,
// other grids of hexahedra made the same way, and the plain fread pass over the same bytes
// the benchmarks compare with.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace jrfbench
{
constexpr int kSteps = 10;

// The corners of a unit hexahedron, bottom face then top face, counter-clockwise seen from
// above.
constexpr int kCornerOffset[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

class ByteWriter
{
public:
    void Int(int32_t v) { Put(&v); }
    void Float(float v) { Put(&v); }
    void Text80(const char* text)
    {
        char field[80] = {};
        strncpy(field, text, 79);
        m_bytes.insert(m_bytes.end(), field, field + 80);
    }
    size_t Size() const { return m_bytes.size(); }
    const std::vector<char>& Bytes() const { return m_bytes; }

private:
    void Put(const void* v)
    {
        const char* p = static_cast<const char*>(v);
        m_bytes.insert(m_bytes.end(), p, p + 4);
    }
    std::vector<char> m_bytes;
};

// One block: type code, ID, header record (size and data size first), data, end marker.
inline void WriteBlock(FILE* out, int typeIndex, int id, const ByteWriter& fields,
                       const ByteWriter& data)
{
    ByteWriter head;
    head.Int(1001 + typeIndex);
    head.Int(id);
    head.Int(static_cast<int32_t>(8 + fields.Size()));
    head.Int(static_cast<int32_t>(data.Size()));
    fwrite(head.Bytes().data(), 1, head.Size(), out);
    fwrite(fields.Bytes().data(), 1, fields.Size(), out);
    fwrite(data.Bytes().data(), 1, data.Size(), out);
    const int32_t marker = -999;
    fwrite(&marker, 4, 1, out);
}

// The file header: magic numbers and the format version.
inline void WriteHeader(FILE* out)
{
    ByteWriter header;
    for (int32_t v : {231272, -160871, 251271, 1})
        header.Int(v);
    fwrite(header.Bytes().data(), 1, header.Size(), out);
}

// The binary codes of the element types the generated files hold, with their corner counts.
struct ElementKind
{
    int32_t code;
    int corners;
};
constexpr ElementKind kQuadrilateral = {5, 4};
constexpr ElementKind kHexahedron = {9, 8};

// Element block 1 on node block 1: one part "solid" of count elements of one kind;
// corners(e, c) fills the 1-based corner nodes of element e.
template <class Corners> void WriteElements(FILE* out, ElementKind kind, int count, Corners corners)
{
    ByteWriter fields, data;
    fields.Int(1); // node block
    fields.Text80("solid");
    for (int c = 0; c < 3; ++c)
        fields.Float(-1.0f);
    for (int32_t v : {0, 1, 1, -1, 0}) // no IDs, one group, extended, part ID, indices
        fields.Int(v);
    for (int32_t v : {20, kind.code, count, -1, -1})
        data.Int(v);
    int32_t corner[8];
    for (int e = 0; e < count; ++e)
    {
        corners(e, corner);
        for (int c = 0; c < kind.corners; ++c)
            data.Int(corner[c]);
    }
    WriteBlock(out, 6, 1, fields, data);
}

// Geometry 1 made of element block 1.
inline void WriteGeometry(FILE* out)
{
    ByteWriter fields, data;
    fields.Text80("geometry");
    for (int32_t v : {1, 1, 1})
        fields.Int(v);
    data.Int(1);
    data.Text80("");
    data.Float(0.0f);
    for (int32_t v : {1, 0, 0, -1, 1, 1, 1})
        data.Int(v);
    WriteBlock(out, 7, 1, fields, data);
}

// Node block 1 without IDs: coordinate(i, axis) of node i.
template <class Coordinate> void WriteNodes(FILE* out, int nodes, Coordinate coordinate)
{
    ByteWriter fields, data;
    fields.Int(0);
    fields.Int(nodes);
    for (int i = 0; i < nodes; ++i)
        for (int axis = 0; axis < 3; ++axis)
            data.Float(coordinate(i, axis));
    WriteBlock(out, 0, 1, fields, data);
}

// Result blocks 1 to steps of a nodal scalar on node block 1, value(s, i) at node i in step
// s, and scalar result 1 of that name over them, step s in state s.
template <class Value>
void WriteNodalScalar(FILE* out, const char* name, int nodes, int steps, Value value)
{
    for (int s = 1; s <= steps; ++s)
    {
        ByteWriter fields, data;
        for (int32_t v : {1, 1, 0, 0, nodes}) // dimension, node block, per node, no IDs
            fields.Int(v);
        for (int i = 0; i < nodes; ++i)
            data.Float(value(s, i));
        WriteBlock(out, 8, s, fields, data);
    }

    ByteWriter fields, data;
    fields.Text80(name);
    for (int32_t v : {steps, -1, -1, 1})
        fields.Int(v);
    for (int s = 1; s <= steps; ++s)
    {
        data.Int(s);
        data.Text80("");
        data.Float(static_cast<float>(s));
        data.Int(1); // one result block
        data.Int(s); // state ID
        data.Int(s); // the result block
    }
    WriteBlock(out, 9, 1, fields, data);
}

// A structured grid of m x m x m nodes with n x n x n hexahedra and `steps` states of a nodal
// scalar, into a new temporary folder. With n = m the hexahedra wrap around, so that there
// are exactly as many as nodes; with n = m - 1 they fill a plain block.
inline std::string GenerateGrid(int m, int n, int steps)
{
    const char* base = getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/kavjrfbench-XXXXXX";
    if (!mkdtemp(dir.data()))
        return {};
    const std::string path = dir + "/big.jrf";
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return {};

    WriteHeader(out);

    const int nodes = m * m * m;
    const int hexahedra = n * n * n;
    WriteNodes(out, nodes,
               [m](int i, int axis)
               {
                   const int along[3] = {i % m, i / m % m, i / (m * m)};
                   return static_cast<float>(along[axis]);
               });

    WriteElements(out, kHexahedron, hexahedra,
                  [m, n](int e, int32_t node[8])
                  {
                      const int x = e % n, y = e / n % n, z = e / (n * n);
                      for (int c = 0; c < 8; ++c)
                      {
                          const int* o = kCornerOffset[c];
                          node[c] =
                              1 + (x + o[0]) % m + (y + o[1]) % m * m + (z + o[2]) % m * m * m;
                      }
                  });
    WriteGeometry(out);

    WriteNodalScalar(out, "Temperature", nodes, steps,
                     [](int s, int i)
                     { return static_cast<float>(s) + 0.001f * static_cast<float>(i % 1000); });

    return fclose(out) == 0 ? path : std::string();
}

inline std::string Generate()
{
    return GenerateGrid(100, 100, kSteps);
}

// A generated file, removed with its folder when this ends.
struct GeneratedFile
{
    std::string path;
    explicit GeneratedFile(std::string generated) : path(std::move(generated)) {}
    GeneratedFile(const GeneratedFile&) = delete;
    GeneratedFile& operator=(const GeneratedFile&) = delete;
    ~GeneratedFile()
    {
        if (path.empty())
            return;
        remove(path.c_str());
        rmdir(path.substr(0, path.rfind('/')).c_str());
    }
};

inline const std::string& BigFile()
{
    static const GeneratedFile file(Generate());
    return file.path;
}

inline void FreadSameBytes(benchmark::State& state)
{
    const std::string& path = BigFile();
    if (path.empty())
    {
        state.SkipWithError("cannot generate the JRF file");
        return;
    }
    for (auto _ : state)
    {
        FILE* in = fopen(path.c_str(), "rb");
        if (!in)
        {
            state.SkipWithError("cannot open the JRF file");
            return;
        }
        // A fresh (not zero-filled) buffer per pass, as the parser makes room for each read.
        fseek(in, 0, SEEK_END);
        const long size = ftell(in);
        rewind(in);
        std::unique_ptr<char[]> all(new char[static_cast<size_t>(size)]);
        const size_t got = fread(all.get(), 1, static_cast<size_t>(size), in);
        fclose(in);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(all.get());
    }
}
} // namespace jrfbench
