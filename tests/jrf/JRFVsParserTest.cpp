// The JRFVs parser: recognition, header checks, the second end-of-block marker, appended
// headers and the JRFVs writer, on files made by the byte-level builder; plain files read
// through it as through the plain parser.
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include "BKOInfoHandler.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFNodeBlocks.h"
#include "BKOJRFParser.h"
#include "JRFVsParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using kavtest::JRFBlockFrame;
using kavtest::JRFBytes;
using kavtest::JRFFileOptions;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
// The marker the JRFVs writer puts after a block, where plain files have -999. The JRFVs parser
// accepts both on reading, so tests that mean one of them must name it.
constexpr int kVsMarker = JRFVsParserJRF::kVsEndOfBlockMarker;

// A failed write is reported here but the path is still returned, so the caller's own checks run
// on and fail as well.
std::string SaveFile(const std::string& name, const std::string& bytes)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, bytes));
    return path;
}

// What one parse left behind, copied out so that it can be compared after the parser is reset or
// used again.
struct ParseRun
{
    bool ok;
    int code;
    std::string chain;
};

// Reset comes first, so one parser can be led through several files in turn without carrying over
// the state of the last. The code and the chain are taken right after the parse, before later
// calls on the parser can add errors of their own.
ParseRun Parse(JRFParser& parser, const std::string& path)
{
    parser.Reset();
    parser.SetFileName(BKString(path.c_str()));
    const bool ok = parser.ParseFile(nullptr);
    return {ok, kavtest::JRFErrorCode(parser), kavtest::JRFErrorChain(parser)};
}

// Counts the messages of type WARNING and drops the rest, so a test can require an exact number of
// warnings from a parse that succeeds.
class CountWarnings : public BKInfoHandler
{
public:
    void Output(int type, const BKString&) override { warnings += type == WARNING ? 1 : 0; }
    int warnings = 0;
};

// Spells out the options a failing form was built with. The text goes into assertion messages,
// since the forms run in a loop and would otherwise look alike.
std::string FormName(const JRFFileOptions& o)
{
    return std::string(o.bigEndian ? "big-endian" : "little-endian") + ", version " +
           std::to_string(o.version) + (o.compressed ? ", compressed" : "") + ", marker " +
           std::to_string(o.endMarker);
}

struct Node
{
    int id;
    float x, y, z;
};

// The result depends on the count alone, so a test calls it once to build a file and again to
// check it. IDs start at 7 and go up by 2, which keeps them apart from the indices: Grid(3) has
// IDs 7, 9, 11 with x 0, 0.25, 0.5. A smaller grid is the start of a larger one.
std::vector<Node> Grid(int count)
{
    std::vector<Node> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back(
            {7 + 2 * i, 0.25f * static_cast<float>(i), -1.5f, 1e-3f * static_cast<float>(i)});
    return nodes;
}

// The header fields are 1 and the node count, and each node adds 16 bytes of data: its ID and
// three floats. Grid(3) gives 48 bytes, Grid(400) gives 6400. The frame replaces single parts of
// the block's framing, such as its end marker, for this block alone.
void AddNodes(JRFFixtureBuilder& file, int id, const std::vector<Node>& nodes,
              const JRFBlockFrame& frame = {})
{
    JRFBytes data = file.NewBytes();
    for (const Node& n : nodes)
        data.Int(n.id).Vec(n.x, n.y, n.z);
    file.Block(JRF_NODES, id, file.NewBytes().Int(1).Int(static_cast<int>(nodes.size())), data,
               frame);
}

// Finds the block, loads it and compares count, IDs and coordinates. The ASSERT macros return from
// this function only, so after a fatal failure the calling test goes on, and the block is then not
// freed here.
void ExpectNodes(JRFParser& parser, int id, const std::vector<Node>& expected,
                 const std::string& where)
{
    auto* block = dynamic_cast<JRFNodeBlock*>(parser.FindBlock(JRF_NODES, id));
    // A missing block and a block of another class both end here, as dynamic_cast gives null for
    // either.
    ASSERT_NE(block, nullptr) << where;
    ASSERT_TRUE(block->ReadBlock()) << where << kavtest::JRFErrorChain(*block);
    // The count has to be right before the loop, which indexes the block's arrays up to the
    // expected size.
    ASSERT_EQ(block->GetNumEntries(), static_cast<int>(expected.size())) << where;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int k = static_cast<int>(i);
        EXPECT_EQ(block->GetNodeIDs()[k], expected[i].id) << where << " node " << i;
        EXPECT_EQ(block->GetNodes()[k], BKVector(expected[i].x, expected[i].y, expected[i].z))
            << where << " node " << i;
    }
    // Gives the data back once compared, so the next check of this block has to load it from the
    // file again.
    block->FreeBlock();
}

// Writes one state under the fixed ID 1, so a file can take one such block if FindBlock is to be
// unambiguous. The name goes in as the bytes given, which lets a test pass UTF-8.
void AddState(JRFFixtureBuilder& file, const std::string& name, float ref)
{
    JRFBytes data = file.NewBytes();
    data.Ints({112, 0, 3, 1}).C80(name).Float(ref).Ints({1, 0, -1});
    file.Block(JRF_KAVRIOSTATEINFO, 1, file.NewBytes().Int(1), data);
}

// A JRFVs header by hand: magic, vendor, version, then any further ints.
std::string VsHeader(bool bigEndian, int vendor, std::initializer_list<int32_t> rest,
                     int32_t magic3 = -251271)
{
    // The five magic ints fill bytes 0 to 19, the vendor 20 to 23, and the version starts at 24.
    // With an empty rest the header therefore ends after 24 bytes, and cutting it to 20 leaves the
    // magic without a vendor. Tests pass another magic3 to damage the third int.
    JRFBytes b(bigEndian);
    b.Ints({231272, -160871, magic3, -7897451, 8871211, vendor}).Ints(rest);
    return b.Str();
}
} // namespace

TEST(JRFVsParserSniff, RecognisesPlainAndJRFVsFiles)
{
    // A header followed by one small block, so that the bytes after the header look like those of
    // a real file.
    auto withBlock = [](JRFFileOptions options)
    {
        JRFFixtureBuilder b(options);
        b.Block(JRF_PARTATTRIBUTES, 1, b.NewBytes(), b.NewBytes().Int(1));
        return b.Bytes();
    };
    const std::string vs = withBlock({.vessa = true, .vendor = 12});
    std::string vsWrongFourth = vs;
    // Byte 12 is the lowest byte of the fourth int in this little-endian file. Flipping its low
    // bit turns -7897451 into -7897452 and leaves the other ints as they were.
    vsWrongFourth[12] ^= 0x01;
    // The two short headers mark the limit of recognition: 24 bytes, magic and vendor without a
    // version, are enough, while the 20 bytes of the magic alone are not. A file that is not
    // recognised must also come back with the vessa flag false.
    struct Case
    {
        const char* name;
        std::string bytes;
        bool expected;
        bool vessa;
    } cases[] = {
        {"plain text", "*JRF-1.00\n*NODES 1\n", true, false},
        {"plain binary", withBlock({}), true, false},
        {"plain binary, big-endian", withBlock({.bigEndian = true}), true, false},
        {"plain compressed", withBlock({.compressed = true}), true, false},
        {"JRFVs", vs, true, true},
        {"JRFVs, big-endian, compressed",
         withBlock({.bigEndian = true, .compressed = true, .vessa = true, .vendor = -7}), true,
         true},
        {"JRFVs header without the version", VsHeader(false, 3, {}), true, true},
        {"JRFVs header of five ints", vs.substr(0, 20), false, false},
        {"JRFVs with a wrong fourth magic int", vsWrongFourth, false, false},
        {"JRFVs magic in a text file", "*JRV-1.00 231272 -160871 -251271 -7897451 8871211 0\n",
         false, false},
        {"other text", "hello\n", false, false},
        {"empty file", "", false, false},
    };
    JRFVsParserJRF parser;
    JRFParser plain;
    for (const Case& c : cases)
    {
        const std::string path = SaveFile("sniff.jrf", c.bytes);
        // Starts as the opposite of the expected value, so a sniff that left the flag untouched
        // would fail, also for files it rejects.
        bool vessa = !c.vessa;
        EXPECT_EQ(parser.IsJRFFile(BKString(path.c_str()), &vessa), c.expected) << c.name;
        EXPECT_EQ(vessa, c.vessa) << c.name;
        EXPECT_TRUE(parser.IsJRFFile(BKString(path.c_str())) == c.expected) << c.name;
        // The plain sniff knows no JRFVs file.
        EXPECT_EQ(plain.IsJRFFile(BKString(path.c_str())), c.expected && !c.vessa) << c.name;
    }
    // A file that cannot be opened gives a plain false and no error, and the flag pointer may be
    // null. The checks below cover all the sniffs made through this one parser.
    EXPECT_FALSE(parser.IsJRFFile(BKString("/nonexistent/file.jrf"), nullptr));
    EXPECT_FALSE(parser.HasInputFile());
    EXPECT_FALSE(parser.HasError());
    EXPECT_FALSE(parser.IsVessaFile()) << "the sniff leaves the parser as it was";
}

// Every JRFVs form: byte order, version 1 and 2 (compressed or not), either end marker.
TEST(JRFVsParserRead, EveryFormReadsItsBlocksAndVendor)
{
    struct Form
    {
        JRFFileOptions options;
        int nodes;
    };
    // Two byte orders times two markers times three shapes make twelve forms. The three shapes of
    // a pair share a vendor, taken in turn: 17 and -3 for little-endian, INT_MAX and INT_MIN for
    // big-endian, so both ends of the int range pass through the header.
    std::vector<Form> forms;
    const int vendors[] = {17, -3, INT_MAX, INT_MIN, 0};
    int v = 0;
    for (bool big : {false, true})
        for (int marker : {kVsMarker, -999})
        {
            const int vendor = vendors[v++ % 5];
            forms.push_back({{.bigEndian = big,
                              .vessa = true,
                              .vendor = vendor,
                              .version = 1,
                              .endMarker = marker},
                             3});
            forms.push_back({{.bigEndian = big,
                              .vessa = true,
                              .vendor = vendor,
                              .version = 2,
                              .endMarker = marker},
                             3});
            // 400 nodes: a section above 4096 bytes, so bzip2-compressed.
            forms.push_back({{.bigEndian = big,
                              .compressed = true,
                              .vessa = true,
                              .vendor = vendor,
                              .version = 2,
                              .endMarker = marker},
                             400});
        }
    for (const Form& form : forms)
    {
        JRFFixtureBuilder file(form.options);
        const std::string where = FormName(form.options);
        const std::vector<Node> nodes = Grid(form.nodes);
        AddNodes(file, 4, nodes);
        // The name holds a two-byte UTF-8 character. It must come back as the same bytes, whatever
        // the byte order or compression of the file.
        AddState(file, "Zustand \xC3\xA4", 2.5f);
        JRFBlockFrame unknown;
        // The frame's type code takes the place of the one derived from the type index 0. The
        // parser has to warn about 1040, step over the block by its sizes and still find the
        // settings block behind it.
        unknown.typeCode = 1040;
        file.Block(0, 9, file.NewBytes().Int(5), file.NewBytes().Ints({1, 2}), unknown);
        file.Block(JRF_SETTINGS, 3, file.NewBytes(), file.NewBytes().Int(8));

        // Declared before the parser that holds its address, so it is destroyed after it.
        CountWarnings warnings;
        JRFVsParserJRF parser(&warnings);
        const ParseRun run = Parse(parser, file.Save("vs.jrf"));
        ASSERT_TRUE(run.ok) << where << run.chain;
        EXPECT_FALSE(parser.HasError()) << where;
        EXPECT_TRUE(parser.IsVessaFile()) << where;
        EXPECT_EQ(parser.GetVendorID(), form.options.vendor) << where;
        EXPECT_TRUE(parser.IsBinary()) << where;
        EXPECT_EQ(parser.IsSwapBytes(), form.options.bigEndian) << where;
        EXPECT_EQ(parser.IsCompressed(), form.options.compressed) << where;
        EXPECT_EQ(parser.GetVersion(), form.options.version) << where;
        // Exactly one warning: the settings block, also looked up as unknown below, must not add a
        // second.
        EXPECT_EQ(warnings.warnings, 1) << where << ": the unknown type code";
        ExpectNodes(parser, 4, nodes, where);
        auto* states =
            dynamic_cast<JRFKavrioStateInfoBlock*>(parser.FindBlock(JRF_KAVRIOSTATEINFO, 1));
        ASSERT_NE(states, nullptr) << where;
        ASSERT_TRUE(states->ReadBlock()) << where << kavtest::JRFErrorChain(*states);
        ASSERT_EQ(states->GetNumEntries(), 1) << where;
        EXPECT_EQ(kavtest::U8(states->GetState(0)->m_strName), "Zustand \xC3\xA4") << where;
        EXPECT_EQ(states->GetState(0)->m_fRefValue, 2.5f) << where;
        // The block was written with ID 3 but is found as JRF_UNKNOWN with ID 1002, so for such a
        // block the ID in the file is not the one to search by.
        JRFBlock* settings = parser.FindBlock(JRF_UNKNOWN, 1002);
        ASSERT_NE(settings, nullptr) << where;
        EXPECT_TRUE(settings->ReadBlock()) << where;

        // The plain parser refuses the JRFVs header.
        JRFParser plain;
        EXPECT_EQ(Parse(plain, file.Save("vs.jrf")).code, 1001) << where;
    }
}

// The marker is checked block by block and does not depend on the header: a plain file may carry
// the JRFVs marker and the other way round. JRFParser accepts -999 alone, so one foreign marker is
// enough to make it fail.
TEST(JRFVsParserRead, EitherEndMarkerAfterAnyBlock)
{
    struct Case
    {
        const char* name;
        JRFFileOptions options;
        // In file order: the first node block, the unknown block, the second node block.
        int markers[3];
        bool plainReads; // whether JRFParser reads it too
    } cases[] = {
        {"JRFVs, markers mixed", {.vessa = true}, {kVsMarker, -999, kVsMarker}, false},
        {"JRFVs compressed, markers mixed",
         {.compressed = true, .vessa = true},
         {-999, kVsMarker, -999},
         false},
        {"plain with the JRFVs marker", {}, {kVsMarker, kVsMarker, kVsMarker}, false},
        {"plain big-endian with the JRFVs marker",
         {.bigEndian = true},
         {-999, kVsMarker, -999},
         false},
        {"plain with the plain marker", {}, {-999, -999, -999}, true},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file(c.options);
        AddNodes(file, 1, Grid(2), {.endMarker = c.markers[0]});
        // The middle block has a type code the parser does not know, so the marker is also tested
        // after a block that is passed over, not just after node blocks.
        JRFBlockFrame unknown{.typeCode = 1100, .endMarker = c.markers[1]};
        file.Block(0, 2, file.NewBytes(), file.NewBytes().Int(3), unknown);
        AddNodes(file, 2, Grid(3), {.endMarker = c.markers[2]});
        const std::string path = file.Save("markers.jrf");

        JRFVsParserJRF parser;
        const ParseRun run = Parse(parser, path);
        ASSERT_TRUE(run.ok) << c.name << run.chain;
        EXPECT_EQ(parser.IsVessaFile(), c.options.vessa) << c.name;
        ExpectNodes(parser, 1, Grid(2), c.name);
        ExpectNodes(parser, 2, Grid(3), c.name);
        // JRFParser refuses a JRFVs header whatever the markers are, so the comparison says
        // something about markers for plain headers only.
        if (!c.options.vessa)
        {
            JRFParser plain;
            EXPECT_EQ(Parse(plain, path).ok, c.plainReads) << c.name;
        }
    }
    JRFVsParserJRF parser;
    for (int marker : {-999, kVsMarker})
        EXPECT_TRUE(parser.IsEndOfBlockMarker(marker));
    // -998 lies next to the plain marker: the test is for equality, not for a range.
    for (int marker : {-998, 0, -47474746})
        EXPECT_FALSE(parser.IsEndOfBlockMarker(marker));
}

TEST(JRFVsParserRead, AppendedHeadersArePassedOver)
{
    const JRFFileOptions forms[] = {{.vessa = true, .vendor = 5},
                                    {.bigEndian = true, .compressed = true, .vessa = true},
                                    {.vessa = true, .version = 2},
                                    {.compressed = true}};
    for (const JRFFileOptions& options : forms)
    {
        const std::string where = FormName(options);
        JRFFixtureBuilder file(options);
        AddNodes(file, 1, Grid(2));
        file.FileHeader();
        AddNodes(file, 2, Grid(5));
        // A header with no block after it: the parse must also succeed when the file ends straight
        // after an appended header.
        file.FileHeader();
        JRFVsParserJRF parser;
        const ParseRun run = Parse(parser, file.Save("appended.jrf"));
        ASSERT_TRUE(run.ok) << where << run.chain;
        ExpectNodes(parser, 1, Grid(2), where);
        ExpectNodes(parser, 2, Grid(5), where);
    }
    // A header appended to a plain file is skipped as a plain one: the rest of a JRFVs
    // header is then read where a type code is expected.
    JRFFixtureBuilder plain;
    AddNodes(plain, 1, Grid(2));
    // A plain header of version 1 is 16 bytes long. Of these 28 bytes the first 16 are passed
    // over, with -7897451 standing where the version would be; as that is below 2, no extension
    // follows. The next int, 8871211, is then taken for a type code and gives error 1205.
    plain.Raw(VsHeader(false, 0, {1}));
    AddNodes(plain, 2, Grid(2));
    JRFVsParserJRF parser;
    const ParseRun run = Parse(parser, plain.Save("appended.jrf"));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.code, 1205) << run.chain;
    EXPECT_THAT(run.chain, HasSubstr("Illegal block type found: 8871211."));
}

TEST(JRFVsParserRead, SkipFileHeaderPassesOverOneHeader)
{
    for (const JRFFileOptions& options :
         {JRFFileOptions{.vessa = true},
          JRFFileOptions{.bigEndian = true, .compressed = true, .vessa = true}, JRFFileOptions{},
          JRFFileOptions{.compressed = true}})
    {
        JRFFixtureBuilder file(options);
        AddNodes(file, 1, Grid(1));
        JRFVsParserJRF parser;
        // The parse comes first because it opens the file and settles byte order and variant,
        // which the calls below rely on.
        ASSERT_TRUE(Parse(parser, file.Save("skip.jrf")).ok) << FormName(options);
        ASSERT_TRUE(parser.SetFilePosition(0));
        EXPECT_TRUE(parser.SkipFileHeader());
        // 1001 is the type code of a node block. Reading it shows that the position is exactly
        // behind the header and that the int is swapped in the big-endian form.
        EXPECT_EQ(parser.ReadOneInt(), 1001) << FormName(options) << ": the first type code";
        EXPECT_FALSE(parser.HasError());
    }
}

// Each case fails in the header check, so no block may be registered. The variant and the vendor
// are settled before the version is judged: a JRFVs file with a bad version or extension still
// reports its vendor, one cut off before the vendor does not.
TEST(JRFVsParserHeader, BadHeadersGiveTheirCodeAndMessage)
{
    // The builder writes no header of its own, so the given bytes stand at the start of the file.
    // The block is little-endian even behind a big-endian header, which does not matter as the
    // parse stops before it.
    auto withBlock = [](std::string header)
    {
        JRFFixtureBuilder b({.noHeader = true});
        b.Raw(header);
        b.Block(JRF_PARTATTRIBUTES, 1, b.NewBytes(), b.NewBytes(), {.endMarker = kVsMarker});
        return b.Bytes();
    };
    auto plainWithBlock = [](JRFFileOptions options)
    {
        JRFFixtureBuilder b(options);
        b.Block(JRF_PARTATTRIBUTES, 1, b.NewBytes(), b.NewBytes());
        return b.Bytes();
    };
    // Used at offset 16, the lowest byte of the fifth magic int in a little-endian header, where
    // it turns 8871211 into 8871210.
    auto flipped = [](std::string bytes, size_t at)
    {
        bytes[at] ^= 0x01;
        return bytes;
    };
    // Expected for damaged plain headers too: with 99 as the third int the header fits neither
    // variant, and the parser answers with this message.
    const char* const kNotVs = "This file is not a properly formatted JRF Vessa file";
    struct Case
    {
        const char* name;
        std::string bytes;
        int code;
        const char* message; // of the header check, below ParseFile's error
        // Cases with true here must use vendor 44, which the loop expects from GetVendorID; the
        // others must give -1.
        bool vessa;
    } cases[] = {
        {"JRFVs fifth magic int off by one", withBlock(flipped(VsHeader(false, 1, {1}), 16)), 1201,
         kNotVs, false},
        {"JRFVs third magic int off by one", withBlock(VsHeader(true, 1, {1}, -251272)), 1201,
         kNotVs, false},
        {"plain binary, wrong third magic int",
         withBlock(JRFBytes().Ints({231272, -160871, 99, 1}).Str()), 1201, kNotVs, false},
        {"plain binary version 3", plainWithBlock({.version = 3}), 1202, "", false},
        {"UTF-16 text",
         "\xFF\xFE" +
             std::string("*\0J\0R\0F\0-\0"
                         "9\0\n\0",
                         14) +
             std::string(20, 'a'),
         1202, "", false},
        {"JRFVs version 3", withBlock(VsHeader(false, 44, {3})), 1202, "", true},
        {"JRFVs version 70000, big-endian", withBlock(VsHeader(true, 44, {70000})), 1202, "", true},
        {"JRFVs negative extension size", withBlock(VsHeader(false, 44, {2, -8, 1})), 1105,
         "Illegal header extension size: -8", true},
        {"JRFVs extension past the end", withBlock(VsHeader(false, 44, {2, 2000000000, 1})), 1105,
         "Illegal header extension size: 2000000000", true},
        {"JRFVs header without the version", VsHeader(false, 44, {}), 1105, "", true},
        {"JRFVs header of five ints", VsHeader(false, 44, {}).substr(0, 20), 1105, "", false},
        {"text without *JRF", "hello\n*NODES 1\n", 1203, "", false},
        {"text version 3", "*JRF-3.00\n*NODES 1\n", 1202, "", false},
        {"empty file", "", 1203, "", false},
    };
    for (const Case& c : cases)
    {
        JRFVsParserJRF parser;
        const ParseRun run = Parse(parser, SaveFile("bad.jrf", c.bytes));
        EXPECT_FALSE(run.ok) << c.name;
        EXPECT_EQ(run.code, c.code) << c.name << run.chain;
        const std::string path = kavtest::SandboxDir() + "/bad.jrf";
        // The chain starts with ParseFile's error, which repeats the code of the header check,
        // followed by that check's own line. Only this prefix is compared, so for an empty message
        // the code is pinned down and the text after it is left open.
        const std::string expected = std::to_string(c.code) + ": JRF File : \"" + path +
                                     "\"has an error in the header.\n" + std::to_string(c.code) +
                                     ": " + c.message;
        EXPECT_EQ(run.chain.substr(0, expected.size()), expected) << c.name;
        EXPECT_EQ(parser.IsVessaFile(), c.vessa) << c.name;
        EXPECT_EQ(parser.GetVendorID(), c.vessa ? 44 : -1) << c.name;
        EXPECT_EQ(parser.GetNumBlocks(JRF_UNKNOWN), 0) << c.name;
    }
    JRFVsParserJRF parser;
    // With no input file set, the header check fails with an error of its own and not with one of
    // the header codes above.
    EXPECT_FALSE(parser.CheckFileHeader());
    EXPECT_EQ(parser.GetErrorCode(), 1808);
}

// A newer JRFVs or plain file is refused exactly as the plain parser refuses a newer plain file.
TEST(JRFVsParserHeader, NewerVersionReportsAsThePlainParser)
{
    for (bool big : {false, true})
        for (int version : {3, 4, 1000})
        {
            JRFFixtureBuilder plainFile({.bigEndian = big, .version = version});
            AddNodes(plainFile, 1, Grid(1));
            JRFFixtureBuilder vsFile({.bigEndian = big, .vessa = true, .version = version});
            AddNodes(vsFile, 1, Grid(1));
            JRFParser plain;
            // Both files are saved as newer.jrf on purpose: the path is part of the error text, so
            // the chains can be equal only if the names are.
            const ParseRun expected = Parse(plain, plainFile.Save("newer.jrf"));
            JRFVsParserJRF parser;
            const ParseRun run = Parse(parser, vsFile.Save("newer.jrf"));
            const std::string where = std::to_string(version) + (big ? " big-endian" : "");
            EXPECT_FALSE(run.ok) << where;
            EXPECT_EQ(expected.code, 1202) << where;
            EXPECT_EQ(run.code, expected.code) << where;
            EXPECT_EQ(run.chain, expected.chain) << where;
            // The refused version stays readable, so a caller can tell which version the file has.
            EXPECT_EQ(parser.GetVersion(), version) << where;
            EXPECT_TRUE(parser.IsVessaFile()) << where;
            // A newer plain file read through the subclass is refused the plain way too.
            JRFVsParserJRF subclass;
            // Saved once more, because the JRFVs file has replaced the plain one under this name.
            const ParseRun plainRun = Parse(subclass, plainFile.Save("newer.jrf"));
            EXPECT_EQ(plainRun.code, 1202) << where;
            EXPECT_EQ(plainRun.chain, expected.chain) << where;
            EXPECT_FALSE(subclass.IsVessaFile()) << where;
        }
}

TEST(JRFVsParserRead, PlainFilesReadAsWithThePlainParser)
{
    const JRFFileOptions forms[] = {
        {}, {.bigEndian = true}, {.compressed = true}, {.bigEndian = true, .compressed = true}};
    for (const JRFFileOptions& options : forms)
    {
        JRFFixtureBuilder file(options);
        AddNodes(file, 3, Grid(400));
        JRFVsParserJRF parser;
        // Starts as true, so the sniff has to clear it for a plain file.
        bool vessa = true;
        const std::string path = file.Save("plain.jrf");
        EXPECT_TRUE(parser.IsJRFFile(BKString(path.c_str()), &vessa));
        EXPECT_FALSE(vessa);
        const ParseRun run = Parse(parser, path);
        ASSERT_TRUE(run.ok) << FormName(options) << run.chain;
        EXPECT_FALSE(parser.IsVessaFile());
        EXPECT_EQ(parser.GetVendorID(), -1);
        EXPECT_EQ(parser.IsCompressed(), options.compressed);
        ExpectNodes(parser, 3, Grid(400), FormName(options));
    }
    JRFVsParserJRF parser;
    // The text form has no binary header at all and must still go through the JRFVs parser as a
    // plain file.
    ASSERT_TRUE(Parse(parser, kavtest::DataPath("jrf/node/nodes_with_ids.jrf")).ok);
    EXPECT_TRUE(parser.IsASCII());
    EXPECT_FALSE(parser.IsVessaFile());
}

TEST(JRFVsParserRead, VendorAndVariantFollowTheFileAfterReset)
{
    JRFFixtureBuilder vs({.vessa = true, .vendor = 31});
    AddNodes(vs, 1, Grid(1));
    JRFFixtureBuilder plain;
    AddNodes(plain, 1, Grid(1));
    JRFVsParserJRF parser;
    ASSERT_TRUE(Parse(parser, vs.Save("vs.jrf")).ok);
    EXPECT_EQ(parser.GetVendorID(), 31);
    // The same parser goes from JRFVs to plain and back, so a vendor or variant left over from the
    // file before would show in either direction.
    ASSERT_TRUE(Parse(parser, plain.Save("plain.jrf")).ok);
    EXPECT_FALSE(parser.IsVessaFile());
    EXPECT_EQ(parser.GetVendorID(), -1) << "a plain file carries no vendor";
    ASSERT_TRUE(Parse(parser, vs.Save("vs.jrf")).ok);
    EXPECT_TRUE(parser.IsVessaFile());
    EXPECT_EQ(parser.GetVendorID(), 31);
}

TEST(JRFVsParserWrite, HeaderAndMarkersWithTheVendorCode)
{
    struct Case
    {
        bool compressed;
        int vendor;
        // False leaves the vendor code alone after a plain file was read; -1 is then both what the
        // getter gives and what goes into the header.
        bool setVendor;
    } cases[] = {{false, 4711, true}, {true, -20, true}, {false, -1, false}};
    for (const Case& c : cases)
    {
        const std::string where = std::string(c.compressed ? "compressed" : "plain") + " vendor " +
                                  std::to_string(c.vendor);
        // Blocks to write, read from a plain file.
        JRFFixtureBuilder source({.compressed = c.compressed});
        // 6400 bytes of node data here and 48 in the next block lie on either side of the 4096
        // bytes above which a section is compressed, so the compressed case writes both kinds.
        AddNodes(source, 2, Grid(400));
        AddNodes(source, 5, Grid(3));
        JRFVsParserJRF writer;
        ASSERT_TRUE(Parse(writer, source.Save("source.jrf")).ok);
        // Set after the parse, since the writer takes over the vendor of a file it reads.
        if (c.setVendor)
            writer.SetVendorCode(c.vendor);
        EXPECT_EQ(writer.GetVendorCode(), c.vendor);
        JRFBlock* first = writer.FindBlock(JRF_NODES, 2);
        JRFBlock* second = writer.FindBlock(JRF_NODES, 5);
        // Both blocks are loaded from the source before the output file is created, so the writes
        // below work from data already in memory.
        ASSERT_TRUE(first->ReadBlock() && second->ReadBlock());
        const std::string out = kavtest::SandboxDir() + "/out.jrf";
        writer.SetOutputFileName(BKString(out.c_str()));
        ASSERT_TRUE(writer.CreateOutputFile(true, c.compressed)) << kavtest::JRFErrorChain(writer);
        ASSERT_TRUE(first->WriteBlock() && second->WriteBlock()) << kavtest::JRFErrorChain(*first);
        ASSERT_TRUE(writer.CloseOutputFile());

        // The builder makes the wanted file independently of the writer, with the blocks in the
        // order they were written. The comparison covers all bytes: header, vendor, framing, data
        // and markers.
        JRFFixtureBuilder expected({.compressed = c.compressed,
                                    .vessa = true,
                                    .vendor = c.vendor,
                                    .endMarker = kVsMarker});
        AddNodes(expected, 2, Grid(400));
        AddNodes(expected, 5, Grid(3));
        EXPECT_EQ(kavtest::ReadFileBytes(out), expected.Bytes()) << where;

        // A fresh parser, so nothing the writer still holds can stand in for what is in the file.
        JRFVsParserJRF reader;
        ASSERT_TRUE(Parse(reader, out).ok) << where;
        EXPECT_TRUE(reader.IsVessaFile()) << where;
        EXPECT_EQ(reader.GetVendorID(), c.vendor) << where;
        EXPECT_EQ(reader.IsCompressed(), c.compressed) << where;
        ExpectNodes(reader, 2, Grid(400), where);
        ExpectNodes(reader, 5, Grid(3), where);
    }
}

TEST(JRFVsParserWrite, TextOutputIsRefusedAndWritesNothing)
{
    JRFVsParserJRF writer;
    writer.SetVendorCode(9);
    const std::string out = kavtest::SandboxDir() + "/text.jrf";
    writer.SetOutputFileName(BKString(out.c_str()));
    EXPECT_FALSE(writer.CreateOutputFile(false, false));
    // The whole chain is compared, so the refusal must be a single error with none wrapped around
    // it.
    EXPECT_EQ(kavtest::JRFErrorChain(writer), "1209: Only binary JRF Vessa files supported\n");
    BKError record;
    writer.GetError(record);
    EXPECT_EQ(kavtest::U8(record.GetFunction()), "JRFVsParserJRF::WriteFileHeader()");
    // Reset comes before the file is read back, so the check looks at what is left after the
    // parser has finished with the refused output.
    writer.Reset();
    EXPECT_EQ(kavtest::ReadFileBytes(out), "");
}
