// Every block class reads a JRFVs file as it reads the same plain binary file, and writes it
// back in the JRFVs form: the text fixtures are written as plain binary files, turned into
// JRFVs files by rewriting only the file header and the end markers, and read through both
// parsers.
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "JRFVsParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int kVendor = 77;

class Words
{
public:
    Words(std::string& bytes, bool bigEndian) : m_bytes(bytes), m_big(bigEndian) {}
    int32_t Get(size_t at) const
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t b = static_cast<unsigned char>(m_bytes.at(at + i));
            w |= b << (m_big ? 8 * (3 - i) : 8 * i);
        }
        return static_cast<int32_t>(w);
    }
    void Set(size_t at, int32_t value)
    {
        const std::string word = kavtest::JRFBytes(m_big).Int(value).Str();
        m_bytes.replace(at, 4, word);
    }

private:
    std::string& m_bytes;
    bool m_big;
};

// The JRFVs form of a plain binary file: the JRFVs header in place of the plain one, and
// marker after every block. Walks only the block framing.
std::string ToVessa(std::string plain, int vendor, int marker)
{
    const bool big = plain.size() >= 4 && plain[0] == 0;
    Words in(plain, big);
    const int32_t version = in.Get(12);
    size_t at = 16;
    if (version >= 2)
        at += 4 + static_cast<size_t>(in.Get(16));
    kavtest::JRFBytes header(big);
    header.Ints({231272, -160871, -251271, -7897451, 8871211, vendor});
    std::string out = header.Str() + plain.substr(12, at - 12);
    const size_t headerEnd = out.size();
    out += plain.substr(at);
    Words words(out, big);
    for (size_t block = headerEnd; block < out.size();)
    {
        const int64_t headerSize = words.Get(block + 8);
        const int64_t dataSize = words.Get(block + 12);
        const size_t end = block + 8 + static_cast<size_t>(headerSize + dataSize);
        EXPECT_EQ(words.Get(end), -999) << "block framing at " << block;
        words.Set(end, marker);
        block = end + 4;
    }
    return out;
}

// Each block, in database order, as read: keyword, ID, read result, count and description.
std::string Digest(JRFParser& parser, std::set<int>* types = nullptr)
{
    std::string text;
    for (int n = 0; JRFBlock* block = parser.GetBlockByIndex(n); ++n)
    {
        const bool read = block->ReadBlock();
        text += kavtest::U8(block->GetKeyword()) + " " + std::to_string(block->GetID()) +
                (read ? " read " : " not read ") + std::to_string(block->GetNumEntries()) + "\n" +
                kavtest::U8(block->GetDescription()) + "\n";
        if (types && read)
            types->insert(block->GetBlockType());
    }
    return text;
}

bool HasBinaryForm(JRFBlock& block)
{
    const int type = block.GetBlockType();
    return type != JRF_UNKNOWN && !JRFBlockTypeIsTextOnly(type) && block.ReadBlock();
}

// Whether the block can be written into a binary file (text fixtures hold blocks that have
// no binary form); leaves no error behind.
bool WritesBinary(JRFParser& parser, JRFBlock& block, bool compressed)
{
    const std::string path = kavtest::SandboxDir() + "/probe.jrf";
    parser.SetOutputFileName(BKString(path.c_str()));
    const bool ok = parser.CreateOutputFile(true, compressed) && block.WriteBlock();
    parser.CloseOutputFile();
    block.ClearError();
    parser.ClearError();
    return ok;
}

// The blocks that read and have a binary form, written by the parser into a new binary
// file; empty when there is none. With onlyWritable, blocks that cannot be written are
// left out.
std::string WriteBack(JRFParser& parser, bool compressed, const std::string& name,
                      bool onlyWritable = false)
{
    // All are read before the first output file switches a text parser to binary.
    std::vector<JRFBlock*> blocks;
    for (int n = 0; JRFBlock* block = parser.GetBlockByIndex(n); ++n)
        if (HasBinaryForm(*block))
            blocks.push_back(block);
    if (onlyWritable)
        std::erase_if(blocks, [&](JRFBlock* b) { return !WritesBinary(parser, *b, compressed); });
    if (blocks.empty())
        return {};
    const std::string path = kavtest::SandboxDir() + "/" + name;
    parser.SetOutputFileName(BKString(path.c_str()));
    EXPECT_TRUE(parser.CreateOutputFile(true, compressed)) << kavtest::JRFErrorChain(parser);
    for (JRFBlock* block : blocks)
        EXPECT_TRUE(block->WriteBlock()) << name << " " << kavtest::U8(block->GetDescription())
                                         << kavtest::JRFErrorChain(*block);
    EXPECT_TRUE(parser.CloseOutputFile());
    return kavtest::ReadFileBytes(path);
}

bool ParseFile(JRFParser& parser, const std::string& path)
{
    parser.Reset();
    parser.SetFileName(BKString(path.c_str()));
    return parser.ParseFile(nullptr);
}

std::vector<std::string> TextFixtures()
{
    std::vector<std::string> paths;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(kavtest::DataPath("jrf")))
        if (entry.is_regular_file() && entry.path().extension() == ".jrf")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}
} // namespace

TEST(JRFVsParserBlocks, TextFixturesReadAsWithThePlainParser)
{
    for (const std::string& path : TextFixtures())
    {
        JRFParser plain;
        JRFVsParserJRF vs;
        const bool ok = ParseFile(plain, path);
        EXPECT_EQ(ParseFile(vs, path), ok) << path;
        EXPECT_EQ(kavtest::JRFErrorChain(vs), kavtest::JRFErrorChain(plain)) << path;
        EXPECT_EQ(Digest(vs), Digest(plain)) << path;
        EXPECT_FALSE(vs.IsVessaFile()) << path;
        EXPECT_EQ(vs.GetVendorID(), -1) << path;
    }
}

TEST(JRFVsParserBlocks, EveryBlockClassReadsAndWritesJRFVsFiles)
{
    std::set<int> types;
    for (const std::string& path : TextFixtures())
        for (bool compressed : {false, true})
        {
            const std::string where = path + (compressed ? " (compressed)" : "");
            JRFParser text;
            if (!ParseFile(text, path))
                continue;
            const std::string plainBytes = WriteBack(text, compressed, "plain.jrf", true);
            if (plainBytes.empty())
                continue;
            const std::string vsBytes =
                ToVessa(plainBytes, kVendor, JRFVsParserJRF::kVsEndOfBlockMarker);
            const std::string plainPath = kavtest::SandboxDir() + "/plain.jrf";
            const std::string vsPath = kavtest::SandboxDir() + "/vs.jrf";
            ASSERT_TRUE(kavtest::WriteFileBytes(vsPath, vsBytes));

            JRFParser plain;
            JRFVsParserJRF plainThroughVs;
            JRFVsParserJRF vs;
            ASSERT_TRUE(ParseFile(plain, plainPath)) << where << kavtest::JRFErrorChain(plain);
            ASSERT_TRUE(ParseFile(plainThroughVs, plainPath)) << where;
            ASSERT_TRUE(ParseFile(vs, vsPath)) << where << kavtest::JRFErrorChain(vs);
            EXPECT_TRUE(vs.IsVessaFile()) << where;
            EXPECT_EQ(vs.GetVendorID(), kVendor) << where;
            EXPECT_FALSE(plainThroughVs.IsVessaFile()) << where;
            const std::string expected = Digest(plain, &types);
            EXPECT_EQ(Digest(plainThroughVs), expected) << where;
            EXPECT_EQ(Digest(vs), expected) << where;

            // The JRFVs writer keeps the vendor read and writes its own marker.
            const std::string plainAgain = WriteBack(plain, compressed, "plain-again.jrf");
            EXPECT_EQ(WriteBack(vs, compressed, "vs-again.jrf"),
                      ToVessa(plainAgain, kVendor, JRFVsParserJRF::kVsEndOfBlockMarker))
                << where;
        }
    // Kinds without a binary writer are read from builder-made files in the next test.
    const std::set<int> expected = {JRF_NODES,
                                    JRF_INDEXEDFACESET,
                                    JRF_ELEMENTS,
                                    JRF_KAVRIOGEOMETRY,
                                    JRF_RESULTS,
                                    JRF_KAVRIOSCALAR,
                                    JRF_KAVRIOVECTOR,
                                    JRF_2DPLOTSERIES,
                                    JRF_INTERNALSTRING,
                                    JRF_POSITIONRESULTS,
                                    JRF_KAVRIOPOSITIONRESULT,
                                    JRF_TRANSFORMATIONRESULT,
                                    JRF_KAVRIOTRANSFORMATION,
                                    JRF_CROSSECTIONS,
                                    JRF_DIRECTIONS,
                                    JRF_KAVRIOSTATEINFO,
                                    JRF_KAVRIODISPLACEMENT,
                                    JRF_SET,
                                    JRF_2DPLOTDATA,
                                    JRF_ELEMENTPROPERTIES};
    EXPECT_EQ(types, expected);
}

namespace
{
// One block of each binary kind that has no writer (or no text fixture): viewpoints,
// visibility, old transformations, textures, user and properties blocks.
void AddOtherKinds(kavtest::JRFFixtureBuilder& file, int marker)
{
    kavtest::JRFBytes view = file.NewBytes();
    view.Int(3).C80("Top").Float(1.5f).Vec(0, 0, 5).Vec(0, 0, 0).Vec(0, 1, 0);
    file.Block(JRF_VIEWPOINTS, 2, file.NewBytes().C80("Camera").Int(1), view);

    kavtest::JRFBytes visible = file.NewBytes();
    visible.Int(1).C80("first").Float(0.5f).Int(2).Int(4).Int(5);
    file.Block(JRF_KAVRIOVISIBILITY, 1, file.NewBytes().C80("shown").Int(1).Int(1), visible);

    // The old transformation block keeps its data raw in compressed files too.
    kavtest::JRFBytes steps = file.NewBytes();
    steps.Int(3).C80("up").Float(0.25f).Int(1).Int(0).Int(11);
    for (int k = 0; k < 12; ++k)
        steps.Float(static_cast<float>(k) * 0.5f);
    const kavtest::JRFBytes fields = file.NewBytes().C80("Crank").Int(1).Int(1);
    file.Raw(file.NewBytes()
                 .Ints({JRF_TRANSFORMATIONS + 1001, 6, static_cast<int>(8 + fields.Size()),
                        static_cast<int>(steps.Size())})
                 .Append(fields)
                 .Append(steps)
                 .Int(marker));

    file.Block(JRF_TEXTURES, 8, file.NewBytes().C80("thumb").Int(2).Int(1).Int(1),
               file.NewBytes().Raw("\x10\x20\x30\x40\x50\x60"));
    file.Block(JRF_USER, 1, file.NewBytes().Zeros(32), file.NewBytes().Zeros(1000));

    kavtest::JRFBytes records = file.NewBytes();
    // One context list of class 119's four entries, then two records.
    records.Ints({1, 3, 0, 1, 7})
        .Ints({16, 4, 16001, 1, -42})
        .Ints({16, 12, 16004, 4})
        .Vec(1, 2, 3);
    file.Block(JRF_PROPERTIES, 12, file.NewBytes().Int(119).Int(2).Int(20), records);
}
} // namespace

TEST(JRFVsParserBlocks, KindsWithoutAWriterReadAlikeInBothByteOrders)
{
    const kavtest::JRFFileOptions forms[] = {
        {}, {.bigEndian = true}, {.compressed = true}, {.bigEndian = true, .compressed = true}};
    for (kavtest::JRFFileOptions options : forms)
    {
        const std::string where = std::string(options.bigEndian ? "big-endian" : "little-endian") +
                                  (options.compressed ? ", compressed" : "");
        kavtest::JRFFixtureBuilder plainFile(options);
        AddOtherKinds(plainFile, -999);
        options.vessa = true;
        options.vendor = kVendor;
        options.endMarker = JRFVsParserJRF::kVsEndOfBlockMarker;
        kavtest::JRFFixtureBuilder vsFile(options);
        AddOtherKinds(vsFile, options.endMarker);

        JRFParser plain;
        JRFVsParserJRF vs;
        ASSERT_TRUE(ParseFile(plain, plainFile.Save("plain.jrf")))
            << where << kavtest::JRFErrorChain(plain);
        ASSERT_TRUE(ParseFile(vs, vsFile.Save("vs.jrf"))) << where << kavtest::JRFErrorChain(vs);
        std::set<int> types;
        const std::string expected = Digest(plain, &types);
        EXPECT_EQ(types.size(), 6u) << where << expected;
        EXPECT_EQ(Digest(vs), expected) << where;
        EXPECT_EQ(vs.GetVendorID(), kVendor) << where;
    }
}
