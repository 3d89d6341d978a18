// Broken JRF files: each gives its error code and message, found while parsing or while the
// named block is read, without reading past the file or allocating what a forged count
// asks for.
#include "BKOJRFBlockBase.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFParser.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using kavtest::JRFBlockFrame;
using kavtest::JRFBytes;
using kavtest::JRFFileOptions;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
// Fits a signed 32-bit int, whose largest value is 2147483647, but already doubling it does not. A
// count or size of this value therefore also exposes size arithmetic done in 32 bits.
constexpr int kHuge = 2000000000;

// Tells the test which call must fail and so which object holds the error: the parser for Parse,
// the block for Read.
enum class Stage
{
    Parse,   // ParseFile fails
    Read,    // ParseFile succeeds, reading the block fails
    Either,  // one of the two fails (the block decides when it looks at its data)
    Success, // a file that looks broken but is read
};

// One broken file and the failure it must give. The last two fields name the block to read and
// matter only when parsing succeeds; left out, they name node block 1.
struct InvalidFile
{
    const char* name;
    // A function, so the bytes are built when the test reaches the case and not while the table is
    // set up.
    std::function<std::string()> bytes;
    Stage stage;
    int code;
    // Looked for as a part of the error chain. An empty string is found in any text, so such a
    // case checks the code alone.
    const char* message;
    int blockType = JRF_NODES;
    int blockID = 1;
};

// A builder without a file header, for cases that write their own. The flag must agree with the
// byte order of the JRFBytes added to it, which carry their own order.
JRFFixtureBuilder Raw(bool bigEndian = false)
{
    return JRFFixtureBuilder({.bigEndian = bigEndian, .noHeader = true});
}

// A node block with one node; the frame breaks it.
std::string WithNodeBlock(JRFFixtureBuilder file, const JRFBlockFrame& frame = {})
{
    // The second header int is the node count and the data is one node of 12 bytes, so the block
    // is good as long as the frame is left at its defaults. The builder is taken by value; the
    // caller's own one stays as it was.
    file.Block(JRF_NODES, 1, file.NewBytes().Int(0).Int(1), file.NewBytes().Vec(1, 2, 3), frame);
    return file.Bytes();
}

std::string NodeBlockWith(const JRFFileOptions& options, const JRFBlockFrame& frame)
{
    return WithNodeBlock(JRFFixtureBuilder(options), frame);
}

// Lets a case change single fields of a default frame inside one expression; the fields it does
// not touch keep their defaults.
JRFBlockFrame Frame(std::function<void(JRFBlockFrame&)> set)
{
    JRFBlockFrame frame;
    set(frame);
    return frame;
}

// A block of an unknown type code, then a good node block.
std::string UnknownBlock(bool bigEndian, int code, int headerSize, int marker)
{
    // The good node block behind it is what a Success case finds and reads: that works only if the
    // parser has stepped over the unknown block correctly.
    JRFFixtureBuilder file({.bigEndian = bigEndian});
    // The type passed here is 0; the frame's typeCode puts the wanted code in its place. Id 5 is
    // the one the expected messages quote.
    file.Block(0, 5, file.NewBytes().Int(0), file.NewBytes().Int(42),
               Frame(
                   [&](JRFBlockFrame& f)
                   {
                       f.typeCode = code;
                       f.endMarker = marker;
                       // 0 means that the frame's own header size stays, so a header size of 0
                       // cannot be asked for through this helper.
                       if (headerSize)
                           f.headerSize = headerSize;
                   }));
    return WithNodeBlock(file);
}

// The data is 400 nodes of 12 bytes, 4800 in all, whatever count says. A count of 400 is therefore
// right, and other trouble must come from the count or the frame.
std::string NodeSection(bool compressed, int count, const JRFBlockFrame& frame)
{
    JRFFixtureBuilder file({.compressed = compressed});
    JRFBytes data = file.NewBytes();
    for (int i = 0; i < 400; ++i)
        data.Vec(static_cast<float>(i), 0, 1);
    file.Block(JRF_NODES, 1, file.NewBytes().Int(0).Int(count), data, frame);
    return file.Bytes();
}

// Builds a file with one uncompressed block of id 1, the default blockID of a case. The parameters
// are plain function pointers, so the lambdas given here must not capture anything.
std::string Block(int type, JRFBytes (*fields)(JRFBytes), JRFBytes (*data)(JRFBytes))
{
    JRFFixtureBuilder file;
    file.Block(type, 1, fields(file.NewBytes()), data(file.NewBytes()));
    return file.Bytes();
}

// One state record with a free step number. Its first int is its own length: 4 ints, 80
// characters, a float and 3 ints make 16 + 80 + 4 + 12 = 112 bytes.
std::string StateRecord(int step)
{
    JRFFixtureBuilder file;
    JRFBytes data = file.NewBytes();
    data.Ints({112, 0, 1, step}).C80("s").Float(0).Ints({0, 0, -1});
    file.Block(JRF_KAVRIOSTATEINFO, 1, file.NewBytes().Int(1), data);
    return file.Bytes();
}

// Takes the text as it is and adds no header line, because several cases are about a broken
// header.
std::string Text(const char* text)
{
    return text;
}

// The groups follow the way through a file: file header, block framing, counts, compressed
// sections, and last the limits on ids and step numbers. A case that fails in ParseFile needs no
// block, so only cases that may reach ReadBlock on something other than nodes name one.
const InvalidFile kInvalidFiles[] = {
    // File headers.
    {"bad magic",
     [] {
         // The outer Raw is the helper above and the inner one the builder's member. Only the
         // third int, 99, differs from the 251271 used in the header extension case, so two right
         // ints are not enough.
         return WithNodeBlock(Raw().Raw(JRFBytes().Ints({231272, -160871, 99, 1})));
     },
     Stage::Parse, 1001, "\"has an error in the header."},
    {"bad magic, other byte order",
     [] {
         // Written in big-endian order, with the second int positive where the cases around it
         // have -160871.
         return WithNodeBlock(Raw(true).Raw(JRFBytes(true).Ints({231272, 160871, 251271, 1})));
     },
     Stage::Parse, 1001, "\"has an error in the header."},
    {"binary version 3", [] { return NodeBlockWith({.version = 3}, {}); }, Stage::Parse, 1202,
     "has an error in the header."},
    {"binary version 3, other byte order",
     [] { return NodeBlockWith({.bigEndian = true, .version = 3}, {}); }, Stage::Parse, 1202,
     "has an error in the header."},
    {"header extension longer than the file",
     [] {
         // The magic ints are right and the fifth int gives the extension size. It has to be
         // compared with the file before it is used, since only one int follows it.
         return WithNodeBlock(Raw().Raw(JRFBytes().Ints({231272, -160871, 251271, 2, kHuge, 1})));
     },
     Stage::Parse, 1105, "Illegal header extension size"},
    {"header cut after two magic ints",
     [] {
         // The 8 bytes present are right, so this ends as a failed read with code 1105 and not as
         // bad magic with 1001.
         return Raw().Raw(JRFBytes().Ints({231272, -160871})).Bytes();
     },
     Stage::Parse, 1105, "has an error in the header."},
    {"binary header only", [] { return JRFFixtureBuilder().Bytes(); }, Stage::Parse, 1204, ""},
    {"compressed header only", [] { return JRFFixtureBuilder({.compressed = true}).Bytes(); },
     Stage::Parse, 1204, ""},
    {"text version 3", [] { return Text("*JRF-3.00\n*NODES 1\n1 2 3\n"); }, Stage::Parse, 1202,
     "has an error in the header."},
    {"text header without *JRF", [] { return Text("*JRX-1.00\n*NODES 1\n1 2 3\n"); }, Stage::Parse,
     1203, "has an error in the header."},
    {"leading blank before the header", [] { return Text(" *JRF-1.00\n*NODES 1\n1 2 3\n"); },
     Stage::Parse, 1203, "has an error in the header."},
    {"empty file", [] { return Text(""); }, Stage::Parse, 1203, "has an error in the header."},
    {"text header only", [] { return Text("*JRF-1.00\n"); }, Stage::Parse, 1204, ""},
    {"text header and comments only", [] { return Text("# a\n*JRF-1.00\n\n! b\n;c\n"); },
     Stage::Parse, 1204, ""},
    {"text data line where a block is expected", [] { return Text("*JRF-1.00\n1 2 3\n"); },
     Stage::Parse, 1200, "Block Not Found."},
    {"text appended header not followed by a block",
     [] { return Text("*JRF-1.00\n*NODES 1\n1 2 3\n*JRF-1.00\n4 5 6\n"); }, Stage::Parse, 1207, ""},
    {"text reserved keyword", [] { return Text("*JRF-1.00\n*DUMMY1 1\n"); }, Stage::Parse, 1205,
     ""},

    // Block framing.
    {"unknown type code with its end marker", [] { return UnknownBlock(false, 1040, 0, -999); },
     Stage::Success, 0, ""},
    {"unknown type code with a wrong end marker", [] { return UnknownBlock(false, 1040, 0, 7); },
     Stage::Parse, 1206, "Unknown block.\nType: 1040, ID: 5. End marker found: 7."},
    {"unknown type code with a wrong end marker, other byte order",
     [] { return UnknownBlock(true, 1500, 0, -998); }, Stage::Parse, 1206,
     "Unknown block.\nType: 1500, ID: 5. End marker found: -998."},
    {"unknown type code with a header past the end of the file",
     [] { return UnknownBlock(false, 1040, kHuge, -999); }, Stage::Parse, 1206, "Unknown block."},
    {"unknown type code with a header size below 8",
     [] { return UnknownBlock(false, 1037, 4, -999); }, Stage::Parse, 1206, "Unknown block."},
    {"type code 1000", [] { return UnknownBlock(false, 1000, 0, -999); }, Stage::Parse, 1205,
     "Illegal block type found: 1000. Legal range: 1001 - 1500"},
    {"type code 1501", [] { return UnknownBlock(false, 1501, 0, -999); }, Stage::Parse, 1205,
     "Illegal block type found: 1501. Legal range: 1001 - 1500"},
    {"type code 0", [] { return UnknownBlock(false, 0, 0, -999); }, Stage::Parse, 1205, ""},
    {"reserved type code", [] { return UnknownBlock(false, 1002, 0, -999); }, Stage::Parse, 1205,
     ""},
    {"end marker 4 bytes after the data",
     [] { return NodeBlockWith({}, Frame([](JRFBlockFrame& f) { f.dataSize = 8; })); },
     Stage::Parse, 1200,
     "End of block marker not found at expected position.\nBlock Type: *NODES. ID: 1"},
    {"wrong end marker value",
     [] {
         // One off the -999 that the accepted unknown block carries, and big-endian, so the marker
         // has to be compared after its bytes are put in order.
         return NodeBlockWith({.bigEndian = true},
                              Frame([](JRFBlockFrame& f) { f.endMarker = -998; }));
     },
     Stage::Parse, 1200, "End of block marker not found at expected position."},
    {"end marker missing at the end of the file",
     [] { return NodeBlockWith({}, Frame([](JRFBlockFrame& f) { f.writeEndMarker = false; })); },
     Stage::Parse, 1200, "Illegal data size found."},
    {"data size past the end of the file",
     [] { return NodeBlockWith({}, Frame([](JRFBlockFrame& f) { f.dataSize = kHuge; })); },
     Stage::Parse, 1200, "Illegal data size found."},
    {"negative data size",
     [] { return NodeBlockWith({}, Frame([](JRFBlockFrame& f) { f.dataSize = -4; })); },
     Stage::Parse, 1200, "Illegal data size found."},
    {"header size below the minimum",
     [] { return NodeBlockWith({}, Frame([](JRFBlockFrame& f) { f.headerSize = 15; })); },
     Stage::Parse, 1200, "Illegal header size found.\nBlock Type: *NODES. ID: 1"},
    {"header size above 1024",
     [] { return NodeBlockWith({}, Frame([](JRFBlockFrame& f) { f.headerSize = 1025; })); },
     Stage::Parse, 1200, "Illegal header size found."},
    {"huge header size",
     []
     {
         // The same limit as for 1025, with a size that would be costly if memory were taken
         // before the check.
         return NodeBlockWith({.compressed = true},
                              Frame([](JRFBlockFrame& f) { f.headerSize = kHuge; }));
     },
     Stage::Parse, 1200, "Illegal header size found."},
    {"state info header size below the minimum",
     []
     {
         // The block has no header fields at all, so the state count is missing and the header is
         // too short for this type.
         return Block(
             JRF_KAVRIOSTATEINFO, [](JRFBytes b) { return b.Zeros(0); },
             [](JRFBytes b) { return b; });
     },
     Stage::Parse, 1200, "Illegal header size found.\nBlock Type: *KAVRIOSTATEINFO. ID: 1"},
    {"file ends inside a header record",
     [] {
         // A complete file header, then only three ints of a block, so reading the rest of the
         // header record runs into the end of the file.
         return Raw().Raw(JRFFixtureBuilder().Bytes()).Raw(JRFBytes().Ints({1001, 1, 16})).Bytes();
     },
     Stage::Parse, 1200, "File read error"},

    // Counts the data cannot hold.
    {"node count beyond the data", [] { return NodeSection(false, kHuge, {}); }, Stage::Read, 1200,
     "do not fit into the data section"},
    {"node count beyond the data, compressed", [] { return NodeSection(true, kHuge, {}); },
     Stage::Read, 1200, "do not fit into the data section"},
    {"negative node count", [] { return NodeSection(false, -1, {}); }, Stage::Parse, 1200,
     "Illegal node count found."},
    {"state count beyond the data",
     []
     {
         // One zeroed record of 112 bytes is all the data there is for two billion counted states.
         JRFFixtureBuilder file;
         file.Block(JRF_KAVRIOSTATEINFO, 1, file.NewBytes().Int(kHuge), file.NewBytes().Zeros(112));
         return file.Bytes();
     },
     Stage::Read, 1200, "do not fit into the data section", JRF_KAVRIOSTATEINFO},
    {"result value count beyond the data",
     []
     {
         return Block(
             JRF_RESULTS,
             [](JRFBytes b) {
                 // The last int is the value count; the data holds a single float.
                 return b.Ints({1, 1, 0, 0, kHuge});
             },
             [](JRFBytes b) { return b.Float(1); });
     },
     Stage::Either, 1200, "", JRF_RESULTS},
    {"element count beyond the data",
     []
     {
         return Block(
             JRF_ELEMENTS,
             [](JRFBytes b) {
                 return b.Int(1).C80("e").Vec(-1, -1, -1).Ints({0, 1, 1, -1, 0});
             },
             [](JRFBytes b) {
                 // The group record starts with its length, 5 ints x 4 = 20 bytes. The third int
                 // is the element count, while the 8 node ids that follow serve one element.
                 return b.Ints({20, 9, kHuge, -1, -1, 1, 2, 3, 4, 5, 6, 7, 8});
             });
     },
     Stage::Either, 1200, "", JRF_ELEMENTS},
    {"element group count beyond the data",
     []
     {
         return Block(
             JRF_ELEMENTS,
             [](JRFBytes b) {
                 // Here the second header int, the group count, is the forged one.
                 return b.Int(1).C80("e").Vec(-1, -1, -1).Ints({0, kHuge, 1, -1, 0});
             },
             [](JRFBytes b) {
                 // The same record as in the case above but with its true count of 1, so only the
                 // group count in the header is wrong.
                 return b.Ints({20, 9, 1, -1, -1, 1, 2, 3, 4, 5, 6, 7, 8});
             });
     },
     Stage::Either, 1200, "", JRF_ELEMENTS},
    {"scalar step count beyond the data",
     []
     {
         return Block(
             JRF_KAVRIOSCALAR,
             [](JRFBytes b) {
                 // The step count follows the title directly; the data holds one step.
                 return b.C80("T").Ints({kHuge, -1, -1, 1});
             },
             [](JRFBytes b) {
                 return b.Int(1).C80("").Float(0).Ints({1, 1, 1});
             });
     },
     Stage::Either, 1200, "", JRF_KAVRIOSCALAR},
    {"geometry step count beyond the data",
     []
     {
         return Block(
             JRF_KAVRIOGEOMETRY,
             [](JRFBytes b) {
                 // The step count stands first after the title here as well, against data for a
                 // single step.
                 return b.C80("g").Ints({kHuge, 1, 1});
             },
             [](JRFBytes b) {
                 return b.Int(1).C80("").Float(0).Ints({1, 0, 0, -1, 1, 1, 1});
             });
     },
     Stage::Either, 1200, "", JRF_KAVRIOGEOMETRY},

    // Compressed data sections.
    {"compressed stream cut short",
     [] { return NodeSection(true, 400, Frame([](JRFBlockFrame& f) { f.cutSection = 30; })); },
     Stage::Read, 1200, "Error reading data section of a block into memory"},
    {"size word far above what the stream holds",
     [] { return NodeSection(true, 400, Frame([](JRFBlockFrame& f) { f.sizeWord = kHuge; })); },
     Stage::Read, 1200, "Error reading data section of a block into memory"},
    {"size word below what the stream holds",
     [] { return NodeSection(true, 400, Frame([](JRFBlockFrame& f) { f.sizeWord = 4000; })); },
     Stage::Read, 1200, "Error reading data section of a block into memory"},
    {"compressed section shorter than its size word",
     []
     {
         // Data size 2: not even the size word is there.
         JRFFixtureBuilder file({.compressed = true});
         // Two bytes of payload, with 4 bytes cut from the end of the section.
         file.Block(JRF_NODES, 1, file.NewBytes().Int(0).Int(1), file.NewBytes().Raw("ab"),
                    Frame([](JRFBlockFrame& f) { f.cutSection = 4; }));
         return file.Bytes();
     },
     Stage::Read, 1200, "Error reading data section of a block into memory"},
    {"raw section with fewer nodes than counted",
     []
     {
         // The count of 400 is right for the nodes written; the frame then takes some of them
         // away.
         return NodeSection(true, 400,
                            Frame(
                                [](JRFBlockFrame& f)
                                {
                                    // Stored without compression inside a compressed file, so
                                    // nothing is inflated and the failure has to come from the
                                    // check of the count.
                                    f.section = kavtest::JRFSection::Raw;
                                    // One node is 12 bytes, so 399 of the 400 counted nodes are
                                    // left.
                                    f.cutSection = 12;
                                }));
     },
     Stage::Read, 1200, "do not fit into the data section"},

    // Id ranges and step numbers beyond the limits.
    {"geometry id range of two billion",
     [] { return Text("*JRF-1.00\n*KAVRIOGEOMETRY 1\n%STEP 1\n%ELEMENTS\n1-2000000000\n"); },
     Stage::Either, 1200, "Too many ids in list (more than 1000000).", JRF_KAVRIOGEOMETRY},
    {"scalar id range of two billion",
     [] { return Text("*JRF-1.00\n*KAVRIOSCALAR 1\n%STEP 1\n1-2000000000\n"); }, Stage::Either,
     1200, "Too many ids in list (more than 1000000).", JRF_KAVRIOSCALAR},
    {"scalar step number of two billion",
     [] { return Text("*JRF-1.00\n*KAVRIOSCALAR 1\n%STEP 2000000000\n1\n"); }, Stage::Either, 1200,
     "Step number 2000000000 too large (at most 1000000).", JRF_KAVRIOSCALAR},
    {"geometry step number of two billion",
     [] { return Text("*JRF-1.00\n*KAVRIOGEOMETRY 1\n%STEP 2000000000\n%ELEMENTS\n1\n"); },
     Stage::Either, 1200, "Step number 2000000000 too large (at most 1000000).",
     JRF_KAVRIOGEOMETRY},
    {"state step number of two billion",
     [] { return Text("*JRF-1.00\n*KAVRIOSTATEINFO 1\n%STATE_ID 1\n%STEP 2000000000\n"); },
     Stage::Read, 1200, "Step number 2000000000 too large (at most 1000000).", JRF_KAVRIOSTATEINFO},
    {"binary state step number of two billion", [] { return StateRecord(kHuge); }, Stage::Read,
     1200, "Step number 2000000000 too large (at most 1000000).", JRF_KAVRIOSTATEINFO},
};
} // namespace

// Runs each case through ParseFile and, if that succeeds, through ReadBlock on the named block.
// The stage decides where the failure must appear; code and message are then taken from the object
// whose call failed.
TEST(JRFInvalidFiles, EachFailsWithItsCodeAndMessage)
{
    for (const InvalidFile& c : kInvalidFiles)
    {
        SCOPED_TRACE(c.name);
        // The same file is rewritten for each case. That works because the parser is local to the
        // loop body and gone before the next write.
        const std::string path = kavtest::SandboxDir() + "/invalid.jrf";
        ASSERT_TRUE(kavtest::WriteFileBytes(path, c.bytes()));
        JRFParser parser(nullptr, BKString(path.c_str()));
        const bool parsed = parser.ParseFile(nullptr);
        // An Either case that failed to parse is checked like a Parse case. If it did parse, it
        // falls through and ReadBlock must fail instead, with the same code and message.
        if (c.stage == Stage::Parse || (c.stage == Stage::Either && !parsed))
        {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(kavtest::JRFErrorCode(parser), c.code) << kavtest::JRFErrorChain(parser);
            EXPECT_THAT(kavtest::JRFErrorChain(parser), HasSubstr(c.message));
            continue;
        }
        ASSERT_TRUE(parsed) << kavtest::JRFErrorChain(parser);
        // A file accepted by ParseFile must not leave an error behind on the parser, not even when
        // one of its blocks is broken.
        EXPECT_FALSE(parser.HasError()) << kavtest::JRFErrorChain(parser);
        // In the Success case this is the node block behind the unknown one.
        JRFBlock* block = parser.FindBlock(c.blockType, c.blockID);
        ASSERT_NE(block, nullptr);
        if (c.stage == Stage::Success)
        {
            EXPECT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
            continue;
        }
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_EQ(kavtest::JRFErrorCode(*block), c.code) << kavtest::JRFErrorChain(*block);
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        EXPECT_FALSE(parser.IsInMemory()) << "a failed read ends its data section";
    }
}

namespace
{
// A block whose compressed data section holds its payload, and with extra bytes behind it a
// payload longer than the block's counts let it read.
struct LongSection
{
    // Goes into the trace, together with a note when the extra bytes are added.
    const char* name;
    int type;
    int id;
    // Both functions append to a JRFBytes made by the file's builder and return it, so the table
    // itself need not know the byte order.
    JRFBytes (*header)(JRFBytes);
    JRFBytes (*payload)(JRFBytes);
    // Enough bytes to pass the longest payload the counts allow.
    size_t extra;
};

// Step blocks may list as many ids as a million (or the file's blocks of the listed kind).
constexpr size_t kBeyondIDBudget = size_t(4) << 20;

// In most entries extra is small, often the size of one more entry: 124 bytes for a viewpoint are
// 4 + 80 + 4 + 36. Blocks that list ids need more, since their lists may be long without being
// wrong: kBeyondIDBudget is 4194304 bytes, above the 4000000 that a million ids of 4 bytes take.
const LongSection kLongSections[] = {
    {"nodes", JRF_NODES, 1,
     [](JRFBytes b) {
         // Two nodes need 24 bytes. The 12 extra bytes make it 36, one node more than the count
         // lets the block read.
         return b.Ints({0, 2});
     },
     [](JRFBytes b) { return b.Vec(1, 2, 3).Vec(4, 5, 6); }, 12},
    {"results", JRF_RESULTS, 1,
     [](JRFBytes b) {
         // The last int allows two values, 8 bytes; 4 more are one value too many.
         return b.Ints({1, 7, 0, 0, 2});
     },
     [](JRFBytes b) { return b.Float(1).Float(2); }, 4},
    {"face set", JRF_INDEXEDFACESET, 1,
     [](JRFBytes b) {
         // The first int names node block 7, which the test adds to each file it builds.
         return b.Int(7).C80("").Vec(-1, -1, -1).Ints({0, 1, 3, -1, 0});
     },
     [](JRFBytes b) {
         return b.Ints({1, 2, -3});
     },
     4},
    {"directions", JRF_DIRECTIONS, 1, [](JRFBytes b) { return b.Int(1); },
     [](JRFBytes b) { return b.Vec(0, 0, 1); }, 12},
    {"element properties", JRF_ELEMENTPROPERTIES, 1,
     [](JRFBytes b) { return b.Int(2).Int(10).C80("p"); },
     [](JRFBytes b) {
         return b.Ints({3, 4});
     },
     4},
    {"position results", JRF_POSITIONRESULTS, 1,
     [](JRFBytes b) {
         // One entry is a point and a value, 12 + 4 = 16 bytes, and extra adds exactly one more.
         return b.Ints({1, 0, 7, 0, 0, 0, 1, 255, 0, 0}).Float(1);
     },
     [](JRFBytes b) { return b.Vec(0, 0, 0).Float(1); }, 16},
    {"viewpoints", JRF_VIEWPOINTS, 1, [](JRFBytes b) { return b.C80("v").Int(1); },
     [](JRFBytes b) { return b.Int(1).C80("").Float(0).Vec(0, 0, 5).Vec(0, 0, 0).Vec(0, 1, 0); },
     124},
    {"texture", JRF_TEXTURES, 1, [](JRFBytes b) { return b.C80("t").Int(2).Int(1); },
     [](JRFBytes b) { return b.Raw("abcdef"); }, 1},
    {"2D plot data", JRF_2DPLOTDATA, 1, [](JRFBytes b) { return b.C80("d").Int(1).Int(2); },
     [](JRFBytes b) { return b.C80("x").Int(0).Float(1).Float(2); }, 4},
    {"state info", JRF_KAVRIOSTATEINFO, 1, [](JRFBytes b) { return b.Int(1); },
     [](JRFBytes b) {
         // One record of 112 bytes, laid out as in StateRecord.
         return b.Ints({112, 0, 1, 1}).C80("s").Float(0).Ints({0, 0, -1});
     },
     1024},
    {"scalar steps", JRF_KAVRIOSCALAR, 1,
     [](JRFBytes b) {
         return b.C80("s").Ints({1, -1, -1, 1});
     },
     [](JRFBytes b) {
         return b.Int(1).C80("").Float(0).Ints({1, 1, 100});
     },
     kBeyondIDBudget},
    {"visibility steps", JRF_KAVRIOVISIBILITY, 1,
     [](JRFBytes b) {
         return b.C80("v").Ints({1, 1});
     },
     [](JRFBytes b) {
         // After the step number, title and float come the number of ids and then the ids, here
         // the single id 100.
         return b.Int(1).C80("").Float(0).Ints({1, 100});
     },
     kBeyondIDBudget},
    {"element result steps", JRF_KAVRIOPOSITIONRESULT, 1,
     [](JRFBytes b) { return b.Int(6).C80("e").Int(1); },
     [](JRFBytes b) {
         return b.Int(1).C80("").Float(0).Ints({1, 30});
     },
     kBeyondIDBudget},
    {"geometry steps", JRF_KAVRIOGEOMETRY, 1,
     [](JRFBytes b) {
         return b.C80("g").Ints({1, 1, 1});
     },
     [](JRFBytes b) {
         // Six ints close the fixed part of the step and the ids come behind them. The first int
         // announces one id, the 10 at the end.
         return b.Int(1).C80("").Float(0).Ints({1, 0, 0, -1, 1, 1, 10});
     },
     kBeyondIDBudget},
};
} // namespace

// The size word of a compressed section is checked against what the block's counts let it
// read before anything is inflated: a stream of a few bytes cannot make the reader inflate
// what the block would never read. The same blocks with the payload their counts need read.
TEST(JRFInvalidFiles, CompressedSectionsLongerThanTheCountsAllowAreRefused)
{
    // The node block of id 7 does not clash with the entries of the table, which all use id 1.
    for (const LongSection& c : kLongSections)
    {
        // The first pass is the control: the same block with exactly the bytes its counts need
        // must read. It shows that a failure in the second pass is due to the added bytes and not
        // to a badly built entry.
        for (size_t extra : {size_t(0), c.extra})
        {
            SCOPED_TRACE(std::string(c.name) + (extra ? " with more bytes" : ""));
            JRFFixtureBuilder file({.compressed = true});
            // The node block the face set names.
            file.Block(JRF_NODES, 7, file.NewBytes().Ints({0, 3}),
                       file.NewBytes().Vec(0, 0, 0).Vec(1, 0, 0).Vec(0, 1, 0));
            // Compression is asked for explicitly, so that even payloads of a few bytes go through
            // the size word and the inflating code.
            JRFBlockFrame frame;
            frame.section = kavtest::JRFSection::Compressed;
            // The zeros are added to the payload before it is compressed, so the size word
            // honestly states the longer length. Zeros compress well, so even 4 MB of them make a
            // small file.
            file.Block(c.type, c.id, c.header(file.NewBytes()),
                       c.payload(file.NewBytes()).Zeros(extra), frame);
            const std::string path = kavtest::SandboxDir() + "/long.jrf";
            ASSERT_TRUE(kavtest::WriteFileBytes(path, file.Bytes()));
            JRFParser parser(nullptr, BKString(path.c_str()));
            // Parsing must succeed in both passes, because the size word is judged only when the
            // block is read.
            ASSERT_TRUE(parser.ParseFile(nullptr)) << kavtest::JRFErrorChain(parser);
            JRFBlock* block = parser.FindBlock(c.type, c.id);
            ASSERT_NE(block, nullptr);
            if (extra == 0)
            {
                EXPECT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
                continue;
            }
            // For the node entry the counts allow 24 bytes and the size word says 36, so the
            // section is refused as a whole; the two good nodes are not read either.
            EXPECT_FALSE(block->ReadBlock());
            EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
            EXPECT_THAT(kavtest::JRFErrorChain(*block),
                        HasSubstr("Error reading data section of a block into memory"));
            EXPECT_FALSE(parser.IsInMemory());
        }
    }
}

// Every step of a geometry block may name each part once, so a compressed section of many
// steps over many parts may hold far more than a million ids and still reads whole.
TEST(JRFInvalidFiles, CompressedGeometryStepsNamingEveryPartRead)
{
    // 1000 parts in 1100 steps are 1100000 ids, above the limit of 1000000 for one list. Each step
    // alone names only 1000, so the limit must not be applied to the sum over the block.
    constexpr int kParts = 1000;
    constexpr int kSteps = 1100;
    JRFFixtureBuilder file({.compressed = true});
    file.Block(JRF_NODES, 7, file.NewBytes().Ints({0, 3}),
               file.NewBytes().Vec(0, 0, 0).Vec(1, 0, 0).Vec(0, 1, 0));
    // The parts have to exist as blocks of the file, since the number of blocks of the listed kind
    // takes part in how many ids a step may name. They can all share node block 7.
    for (int id = 1; id <= kParts; ++id)
        file.Block(JRF_INDEXEDFACESET, id,
                   file.NewBytes().Int(7).C80("").Vec(-1, -1, -1).Ints({0, 1, 3, -1, 0}),
                   file.NewBytes().Ints({1, 2, -3}));
    JRFBytes steps = file.NewBytes();
    for (int s = 1; s <= kSteps; ++s)
    {
        // The second int announces the kParts ids that the inner loop appends. A step takes 4 + 80
        // + 4 + 24 + 4000 = 4112 bytes, the whole payload 4523200.
        steps.Int(s).C80("").Float(0).Ints({0, kParts, 0, -1, s, 1});
        for (int id = 1; id <= kParts; ++id)
            steps.Int(id);
    }
    JRFBlockFrame frame;
    frame.section = kavtest::JRFSection::Compressed;
    // kSteps in the header must equal the number of step records written above, or the section
    // would be longer or shorter than its count.
    file.Block(JRF_KAVRIOGEOMETRY, 1, file.NewBytes().C80("g").Ints({kSteps, 1, 1}), steps, frame);
    const std::string path = kavtest::SandboxDir() + "/parts_in_every_step.jrf";
    ASSERT_TRUE(kavtest::WriteFileBytes(path, file.Bytes()));
    JRFParser parser(nullptr, BKString(path.c_str()));
    ASSERT_TRUE(parser.ParseFile(nullptr)) << kavtest::JRFErrorChain(parser);
    // The type code passed to FindBlock is what makes this cast valid; a null result stays null
    // and is caught by the next line.
    auto* geometry = static_cast<JRFKavrioGeometryBlock*>(parser.FindBlock(JRF_KAVRIOGEOMETRY, 1));
    ASSERT_NE(geometry, nullptr);
    ASSERT_TRUE(geometry->ReadBlock()) << kavtest::JRFErrorChain(*geometry);
    ASSERT_EQ(geometry->GetNumSteps(), kSteps);
    // The last step lies at the end of the data, so it comes out right only if the steps before it
    // were read with their full length.
    EXPECT_EQ(geometry->GetStep(kSteps - 1)->m_aIFSBlockIDs.GetCount(), kParts);
}
