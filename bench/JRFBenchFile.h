// The big binary JRF files of the JRF benchmarks (10^6 nodes, 10^6 hexahedra, 10 scalar
// steps, uncompressed; the plate of 1000 x 1000 quadrilaterals with two states; the block of
// 10^6 hexahedra with one state), generated once into a temporary folder by a byte writer of
// its own, other grids of hexahedra made the same way, and the plain fread pass over the same
// bytes the benchmarks compare with.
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

// Element block 1 on node block 1: one part of count elements of one type (binary type
// code, nodes per element); corners(e, c) fills the 1-based corner nodes of element e.
template <class Corners>
void WriteElements(FILE* out, const char* name, int typeCode, int nodesPerElement, int count,
                   Corners corners)
{
    ByteWriter fields, data;
    fields.Int(1); // node block
    fields.Text80(name);
    for (int c = 0; c < 3; ++c)
        fields.Float(-1.0f);
    for (int32_t v : {0, 1, 1, -1, 0}) // no IDs, one group, extended, part ID, indices
        fields.Int(v);
    for (int32_t v : {20, typeCode, count, -1, -1})
        data.Int(v);
    std::vector<int32_t> corner(static_cast<size_t>(nodesPerElement));
    for (int e = 0; e < count; ++e)
    {
        corners(e, corner.data());
        for (int32_t node : corner)
            data.Int(node);
    }
    WriteBlock(out, 6, 1, fields, data);
}

// One part "solid" of count hexahedra; corners(e, c) fills the eight 1-based corner nodes of
// hexahedron e.
template <class Corners> void WriteHexahedra(FILE* out, int count, Corners corners)
{
    WriteElements(out, "solid", 9, 8, count, corners);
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

// A new file `name` in a new temporary folder, its header written; null when it cannot be
// made.
inline FILE* NewFile(const char* name, std::string& path)
{
    const char* base = getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/kavjrfbench-XXXXXX";
    if (!mkdtemp(dir.data()))
        return nullptr;
    path = dir + "/" + name;
    FILE* out = fopen(path.c_str(), "wb");
    if (out)
        WriteHeader(out);
    return out;
}

// Node block 1 of count nodes; position(i, p) fills the coordinates of node i.
template <class Position> void WriteNodes(FILE* out, int count, Position position)
{
    ByteWriter fields, data;
    fields.Int(0);
    fields.Int(count);
    for (int i = 0; i < count; ++i)
    {
        float p[3];
        position(i, p);
        for (float c : p)
            data.Float(c);
    }
    WriteBlock(out, 0, 1, fields, data);
}

// `steps` result blocks of a nodal result of `dimension` floats per node over the nodes of
// node block 1, fill(s, i, values) the values of node i in step s, and the block of type
// infoType (9 scalar, 10 vector) named `name` that makes step s state s.
template <class Fill>
void WriteNodalResultSteps(FILE* out, const char* name, int steps, int nodes, int dimension,
                           int infoType, Fill fill)
{
    ByteWriter fields, data;
    std::vector<float> values(static_cast<size_t>(dimension));
    for (int s = 1; s <= steps; ++s)
    {
        fields = ByteWriter();
        data = ByteWriter();
        for (int32_t v : {dimension, 1, 0, 0, nodes}) // node block 1, per node, no IDs
            fields.Int(v);
        for (int i = 0; i < nodes; ++i)
        {
            fill(s, i, values.data());
            for (float v : values)
                data.Float(v);
        }
        WriteBlock(out, 8, s, fields, data);
    }

    fields = ByteWriter();
    data = ByteWriter();
    fields.Text80(name);
    for (int32_t v : {steps, -1, -1, 1})
        fields.Int(v);
    for (int s = 1; s <= steps; ++s)
    {
        data.Int(s);
        data.Text80("");
        data.Float(static_cast<float>(s));
        for (int32_t v : {1, s, s}) // one result block, state ID, the result block
            data.Int(v);
    }
    WriteBlock(out, infoType, 1, fields, data);
}

// A nodal scalar, value(s, i) the value of node i in step s.
template <class Value>
void WriteNodalSteps(FILE* out, const char* name, int steps, int nodes, Value value)
{
    WriteNodalResultSteps(out, name, steps, nodes, 1, 9,
                          [&value](int s, int i, float* v) { v[0] = value(s, i); });
}

// A nodal vector, vector(s, i, v) filling the three components of node i in step s.
template <class Vector>
void WriteNodalVectorSteps(FILE* out, const char* name, int steps, int nodes, Vector vector)
{
    WriteNodalResultSteps(out, name, steps, nodes, 3, 10, vector);
}

// Closes the file: its path when everything was written, else empty.
inline std::string Finish(FILE* out, const std::string& path)
{
    const bool written = !ferror(out);
    return fclose(out) == 0 && written ? path : std::string();
}

// A structured grid of m x m x m nodes with n x n x n hexahedra and `steps` states of a nodal
// scalar, into a new temporary folder. With n = m the hexahedra wrap around, so that there
// are exactly as many as nodes; with n = m - 1 they fill a plain block.
inline std::string GenerateGrid(int m, int n, int steps)
{
    std::string path;
    FILE* out = NewFile("big.jrf", path);
    if (!out)
        return {};
    const int nodes = m * m * m;
    WriteNodes(out, nodes,
               [m](int i, float p[3])
               {
                   p[0] = static_cast<float>(i % m);
                   p[1] = static_cast<float>(i / m % m);
                   p[2] = static_cast<float>(i / (m * m));
               });
    WriteHexahedra(out, n * n * n,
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
    WriteNodalSteps(out, "Temperature", steps, nodes,
                    [](int s, int i)
                    { return static_cast<float>(s) + 0.001f * static_cast<float>(i % 1000); });
    return Finish(out, path);
}

// A plate of nx x ny quadrilaterals on (nx + 1) x (ny + 1) nodes in the plane z = 0, with
// `steps` states of a nodal scalar, into a new temporary folder.
inline std::string GeneratePlate(int nx, int ny, int steps)
{
    std::string path;
    FILE* out = NewFile("plate.jrf", path);
    if (!out)
        return {};
    const int row = nx + 1;
    const int nodes = row * (ny + 1);
    WriteNodes(out, nodes,
               [row](int i, float p[3])
               {
                   p[0] = static_cast<float>(i % row);
                   p[1] = static_cast<float>(i / row);
                   p[2] = 0.0f;
               });
    WriteElements(out, "Plate", 5, 4, nx * ny,
                  [nx](int e, int32_t node[4])
                  {
                      const int a = 1 + e % nx + (nx + 1) * (e / nx);
                      node[0] = a;
                      node[1] = a + 1;
                      node[2] = a + 2 + nx;
                      node[3] = a + 1 + nx;
                  });
    WriteGeometry(out);
    WriteNodalSteps(out, "Sum", steps, nodes,
                    [row](int s, int i) { return static_cast<float>(s * (i % row + i / row)); });
    return Finish(out, path);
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

// The plate of 1000 x 1000 quadrilaterals with two states of a nodal scalar.
inline const std::string& PlateFile()
{
    static const GeneratedFile file(GeneratePlate(1000, 1000, 2));
    return file.path;
}

// The block of 100 x 100 x 100 hexahedra on 101^3 nodes with one state of a nodal scalar.
inline const std::string& HexBlockFile()
{
    static const GeneratedFile file(GenerateGrid(101, 100, 1));
    return file.path;
}

inline void FreadSameBytes(benchmark::State& state, const std::string& path)
{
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
