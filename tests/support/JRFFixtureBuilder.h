// Byte-level builder of binary JRF test files, independent of the production writer and
// parser, so that a mistake made the same way on both sides still shows.
//
// Usage:
//   kavtest::JRFFixtureBuilder file({.bigEndian = true, .compressed = true});
//   kavtest::JRFBytes data = file.NewBytes();
//   data.Int(7).Vec(1.5f, 2, 3);                            // one node with its ID
//   file.Block(0, 1, file.NewBytes().Int(1).Int(1), data);  // "*NODES" 1: with IDs, 1 node
//   std::string path = file.Save("nodes.jrf");              // in the test's sandbox
//
// Block() writes type code (type index + 1001), block ID, the header record (header size and
// data size computed, then the given fields), the data section (in compressed files with its
// size word; payloads above 4096 bytes bzip2-compressed) and the end marker (-999 unless
// the file options give another).
// JRFBlockFrame overrides any of these to build broken blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BKErrorBase;
class BKPropertyGroupAPI;

namespace kavtest
{
// Binary values in a chosen byte order (little-endian, or reversed when bigEndian).
class JRFBytes
{
public:
    explicit JRFBytes(bool bigEndian = false) : m_bigEndian(bigEndian) {}

    JRFBytes& Int(int32_t value);
    JRFBytes& Ints(std::initializer_list<int32_t> values);
    JRFBytes& Float(float value);
    JRFBytes& Vec(float x, float y, float z);
    // An 80-byte text field: the text's bytes, cut at 80, zero-filled.
    JRFBytes& C80(std::string_view text);
    JRFBytes& Raw(std::string_view bytes);
    JRFBytes& Zeros(size_t count);
    JRFBytes& Append(const JRFBytes& other) { return Raw(other.m_bytes); }

    const std::string& Str() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }
    bool BigEndian() const { return m_bigEndian; }

private:
    bool m_bigEndian;
    std::string m_bytes;
};

struct JRFFileOptions
{
    bool bigEndian = false;
    // Version-2 header with compressed flag 1: data sections carry a size word.
    bool compressed = false;
    // The JRFVs header (longer magic, vendor field); vendor is its value.
    bool vessa = false;
    int32_t vendor = 0;
    // -1: 1, or 2 when compressed. A version of 2 or more writes the header extension.
    int32_t version = -1;
    // Writes no header at all (for hand-made broken headers through Raw()).
    bool noHeader = false;
    // The marker that ends each block unless its frame gives one (JRFVs writers use
    // -47474747).
    int32_t endMarker = -999;
};

// How a data section is stored in a compressed file.
enum class JRFSection
{
    Auto,       // raw with size word -1 up to 4096 bytes, bzip2 above
    Raw,        // always size word -1 and the raw payload
    Compressed, // always size word = payload length and a bzip2 stream
};

// Overrides of the computed framing of one block; the defaults build a correct block.
struct JRFBlockFrame
{
    static constexpr int64_t kAuto = INT64_MIN;
    int64_t typeCode = kAuto;   // default: type index + 1001
    int64_t headerSize = kAuto; // default: 8 + size of the header fields
    int64_t dataSize = kAuto;   // default: length of the stored data section
    int64_t sizeWord = kAuto;   // compressed files: default -1 (raw) or the payload length
    int64_t endMarker = kAuto;  // default: the file's end marker
    bool writeEndMarker = true;
    JRFSection section = JRFSection::Auto;
    // Bytes cut off the end of the stored section (after the size word), data size
    // following unless it is given: a short or damaged compressed stream.
    size_t cutSection = 0;
};

// One record of the legacy settings blocks ("*PARTATTRIBUTES", "*SETTINGS", "*ITEMS"),
// word by word with the defaults of the format's record tables: 4-byte ints and floats, and
// 80-byte texts over 20 words. It is written with its declared size (word 0): cut there, or
// padded with zero bytes beyond its table.
class JRFLegacyBytes
{
public:
    enum class Kind
    {
        Part,
        Settings,
        Scalar,
        Vector,
        Auxiliary,
        CutPlane,
        IsoSurface,
        ParticleTrace,
        Trace,
        NodePlot
    };

    explicit JRFLegacyBytes(Kind kind);

    JRFLegacyBytes& Int(int word, int32_t value);
    JRFLegacyBytes& Float(int word, float value);
    // Floats from word on.
    JRFLegacyBytes& Floats(int word, std::initializer_list<float> values);
    JRFLegacyBytes& Text(int word, std::string_view text);
    // The declared size in bytes (word 0), also the length written unless Written gives
    // another (a record that runs past its block).
    JRFLegacyBytes& Size(int32_t bytes);
    JRFLegacyBytes& Written(int32_t bytes);

    Kind GetKind() const { return m_kind; }
    int NumWords() const { return static_cast<int>(m_words.size()); }
    // The word as its table has it: its int, or the bits of its float.
    int32_t IntAt(int word) const;
    float FloatAt(int word) const;
    bool IsFloat(int word) const { return m_kinds[static_cast<size_t>(word)] == 'f'; }
    bool IsText(int word) const { return m_kinds[static_cast<size_t>(word)] == 't'; }
    void AppendTo(JRFBytes& out) const;

private:
    Kind m_kind;
    std::vector<uint32_t> m_words;
    // 'i', 'f' or 't' per word.
    std::string m_kinds;
    std::optional<int32_t> m_written;
};

// The contents of the three legacy blocks. A header is written with the counts of the
// records given unless header gives other fields.
struct JRFLegacyPartAttributes
{
    std::vector<JRFLegacyBytes> parts;
    std::optional<int32_t> header;
};
struct JRFLegacySettings
{
    std::optional<JRFLegacyBytes> settings;
    std::vector<JRFLegacyBytes> scalars;
    std::vector<JRFLegacyBytes> vectors;
    std::optional<JRFLegacyBytes> auxiliary;
    // Present flag, scalar, vector and auxiliary counts.
    std::optional<std::array<int32_t, 4>> header;
};
struct JRFLegacyItems
{
    std::vector<JRFLegacyBytes> cutPlanes;
    std::vector<JRFLegacyBytes> isoSurfaces;
    std::vector<JRFLegacyBytes> particleTraces;
    std::vector<JRFLegacyBytes> traces;
    std::vector<JRFLegacyBytes> nodePlots;
    std::optional<std::array<int32_t, 5>> header;
};

class JRFFixtureBuilder
{
public:
    explicit JRFFixtureBuilder(const JRFFileOptions& options = {});

    // Values in this file's byte order.
    JRFBytes NewBytes() const { return JRFBytes(m_options.bigEndian); }

    // One block of the given type index (0 to 36; use frame.typeCode for other codes).
    JRFFixtureBuilder& Block(int typeIndex, int32_t id, const JRFBytes& headerFields,
                             const JRFBytes& data, const JRFBlockFrame& frame = {});
    // The legacy blocks (type codes 1017 to 1019) with the given block ID.
    JRFFixtureBuilder& Legacy(int32_t id, const JRFLegacyPartAttributes& block,
                              const JRFBlockFrame& frame = {});
    JRFFixtureBuilder& Legacy(int32_t id, const JRFLegacySettings& block,
                              const JRFBlockFrame& frame = {});
    JRFFixtureBuilder& Legacy(int32_t id, const JRFLegacyItems& block,
                              const JRFBlockFrame& frame = {});
    // A "*PROPERTIES" block of the group: class type, context list and one record per value
    // with the file's value type code (objects as bare records, as files store them).
    JRFFixtureBuilder& PropertiesBlock(int32_t id, const BKPropertyGroupAPI& group);
    // Any bytes at the current end (a broken header, a second file header, garbage).
    JRFFixtureBuilder& Raw(const JRFBytes& bytes);
    JRFFixtureBuilder& Raw(std::string_view bytes);
    // The file header of this builder's options again (an appended header).
    JRFFixtureBuilder& FileHeader();
    // Drops the last count bytes (a truncated file).
    JRFFixtureBuilder& Truncate(size_t count);

    // The stored form of a payload as Block() writes it: size word (compressed files) and
    // the raw or bzip2-compressed bytes.
    std::string Section(const std::string& payload, JRFSection section = JRFSection::Auto) const;

    const std::string& Bytes() const { return m_bytes; }
    bool Compressed() const { return m_options.compressed; }
    bool BigEndian() const { return m_options.bigEndian; }

    // Writes the file into the test's sandbox folder; answers its path.
    std::string Save(const std::string& name) const;

private:
    JRFFileOptions m_options;
    std::string m_bytes;
};

// The held error and its causes, one "code: message" line each (empty when none); the
// holder keeps its error.
std::string JRFErrorChain(BKErrorBase& holder);
// The code of the held error; 0 when none.
int JRFErrorCode(BKErrorBase& holder);

// bzip2 with block size 9 and work factor 30, as JRF writers store large sections.
std::string JRFBzip2(const std::string& payload);
} // namespace kavtest
