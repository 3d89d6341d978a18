// The legacy part attributes, settings and items blocks read from hand-made binary files in
// both byte orders: which fields of a record are read for its declared size, the sizes
// refused, the text form refused, and counts and sizes that do not fit the data section.
#include "JRFLegacyTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace jrflegacy;
using kavtest::JRFBlockFrame;
using kavtest::JRFFixtureBuilder;
using kavtest::JRFLegacyItems;
using kavtest::JRFLegacyPartAttributes;
using kavtest::JRFLegacySettings;

namespace
{
// Adds nothing to its base. It gives the parameterized tests a suite name of their own, which the
// instantiation further down runs once for each value of the byte order parameter.
class JRFLegacyBlocksTest : public ByteOrderTest
{
};

// Keeps the filled words of the kind and changes only the size the record declares, so a test can
// make that size disagree with the usual layout.
JRFLegacyBytes Sized(Kind kind, int32_t size)
{
    return Filled(kind).Size(size);
}
} // namespace

// Each file holds one settings, one scalar and one vector record in that order. A reader that
// steps by anything but the declared settings size would therefore find wrong words in the two
// records behind it.
TEST_P(JRFLegacyBlocksTest, SettingsRecordReadsTheFieldsInsideItsDeclaredSize)
{
    struct Case
    {
        int32_t size;
        // Words read: every field that lies wholly inside the size, at most 1224 bytes.
        int readWords;
    };
    // A size is divided by 4 and rounded down: 948 gives 237 words, and 1001 gives 250 because its
    // odd last byte fills no word. 1300 would give 325, but reading stops at 1224 / 4 = 306.
    const Case cases[] = {{948, 237}, {1000, 250}, {1001, 250}, {1224, 306}, {1300, 306}};
    for (const Case& c : cases)
    {
        const std::string what = "settings record of " + std::to_string(c.size) + " bytes";
        JRFLegacySettings block;
        block.settings = Sized(Kind::Settings, c.size);
        block.scalars = {Filled(Kind::Scalar)};
        block.vectors = {Filled(Kind::Vector)};
        JRFFixtureBuilder file = NewFile();
        file.Legacy(7, block);
        // The parser object is declared before the block parsed from it, so it is destroyed after
        // the block. Blocks are built on a pointer to the parser and must not outlive it.
        LegacyFile legacy(Save(file, "settings" + std::to_string(c.size)));
        ASSERT_TRUE(legacy.Parsed()) << kavtest::JRFErrorChain(legacy.Parser());
        bool parsed = false;
        auto settings = legacy.Parse<JRFSettingsBlock>(&parsed);
        ASSERT_TRUE(parsed) << what << "\n" << kavtest::JRFErrorChain(*settings);
        // Asserted rather than expected, because the record pointers used below are null when a
        // read is refused early.
        ASSERT_TRUE(settings->ReadBlock()) << what << "\n" << kavtest::JRFErrorChain(*settings);
        EXPECT_EQ(settings->GetID(), 1);
        EXPECT_TRUE(settings->HasSettingsRecord());
        ExpectWords(settings->GetSettingsRecord(), *block.settings, c.readWords, what);
        // The next records begin where the declared size ends.
        ExpectWords(settings->GetScalarRecords()[0], block.scalars[0], 7, what + ", scalar");
        ExpectWords(settings->GetVectorRecords()[0], block.vectors[0], 18, what + ", vector");
        // One settings, one scalar and one vector record: 1 + 1 + 1.
        EXPECT_EQ(settings->GetNumEntries(), 3);
    }
}

// Covers sizes that are shorter or longer than the usual record and are still accepted. Words
// behind the usual layout are skipped, and fields that do not fit are not read.
TEST_P(JRFLegacyBlocksTest, ScalarAndAuxiliaryRecordsByTheirDeclaredSize)
{
    struct Case
    {
        Kind kind;
        int32_t size;
        int readWords;
    };
    // A scalar record of 24 to 27 bytes has no room for its last field; an auxiliary record
    // below 428 bytes carries none but its size.
    const Case cases[] = {{Kind::Scalar, 28, 7},       {Kind::Scalar, 32, 7},
                          {Kind::Scalar, 24, 6},       {Kind::Scalar, 27, 6},
                          {Kind::Auxiliary, 428, 107}, {Kind::Auxiliary, 500, 107},
                          {Kind::Auxiliary, 400, 1}};
    // For scalars, 24 / 4 and 27 / 4 both give 6 words, while 32 bytes still give only the 7 known
    // ones. The auxiliary record does not shrink this way: 400 bytes would hold 100 words, but
    // only the first is read, since the size lies below 428.
    for (const Case& c : cases)
    {
        const std::string what = (c.kind == Kind::Scalar ? "scalar record of " : "auxiliary of ") +
                                 std::to_string(c.size);
        JRFLegacySettings block;
        // The second, ordinary scalar shows where the reader goes next. After a record of 27 bytes
        // it has to start at byte 27, which is not a multiple of 4, so records cannot be assumed
        // to be aligned.
        if (c.kind == Kind::Scalar)
            block.scalars = {Sized(Kind::Scalar, c.size), Filled(Kind::Scalar)};
        else
            block.auxiliary = Sized(Kind::Auxiliary, c.size);
        // A block without a settings record starts its data with the next record.
        JRFFixtureBuilder file = NewFile();
        file.Legacy(1002, block);
        LegacyFile legacy(Save(file, "records"));
        auto settings = legacy.Parse<JRFSettingsBlock>();
        ASSERT_TRUE(settings->ReadBlock()) << what << "\n" << kavtest::JRFErrorChain(*settings);
        EXPECT_FALSE(settings->HasSettingsRecord());
        if (c.kind == Kind::Scalar)
        {
            ExpectWords(settings->GetScalarRecords()[0], block.scalars[0], c.readWords, what);
            ExpectWords(settings->GetScalarRecords()[1], block.scalars[1], 7, what + ", next");
        }
        else
            ExpectWords(settings->GetAuxiliaryRecord(), *block.auxiliary, c.readWords, what);
    }
}

TEST_P(JRFLegacyBlocksTest, PartAndItemRecordsReadWordByWord)
{
    JRFLegacyPartAttributes parts;
    // The second record differs from the first in word 1 and in the text at word 30, so a reader
    // that returned the first record twice would fail.
    parts.parts = {Filled(Kind::Part), Filled(Kind::Part).Int(1, 5).Text(30, "steel.bmp")};
    JRFLegacyItems items;
    // Six item records in all: one cut plane, two iso surfaces, one particle trace, one trace and
    // one node plot. The entry count expected below is 1 + 2 + 1 + 1 = 5.
    items.cutPlanes = {Filled(Kind::CutPlane)};
    items.isoSurfaces = {Filled(Kind::IsoSurface), Filled(Kind::IsoSurface).Float(1, -3.5f)};
    items.particleTraces = {Filled(Kind::ParticleTrace)};
    items.traces = {Filled(Kind::Trace)};
    items.nodePlots = {Filled(Kind::NodePlot)};
    JRFFixtureBuilder file = NewFile();
    file.Legacy(0, parts).Legacy(5, items);
    LegacyFile legacy(Save(file, "records"));
    ASSERT_TRUE(legacy.Parsed()) << kavtest::JRFErrorChain(legacy.Parser());

    auto attributes = legacy.Parse<JRFPartAttributesBlock>();
    ASSERT_TRUE(attributes->ReadBlock()) << kavtest::JRFErrorChain(*attributes);
    ASSERT_EQ(attributes->GetNumPartRecords(), 2);
    EXPECT_EQ(attributes->GetNumEntries(), 2);
    for (int i = 0; i < 2; ++i)
        ExpectWords(attributes->GetPartRecords()[i], parts.parts[static_cast<size_t>(i)], 55,
                    "part " + std::to_string(i));
    // The text is fetched by the index of the word it starts in, the same 30 it was stored under.
    EXPECT_EQ(kavtest::U8(attributes->GetPartRecords()[1].GetText(30)), "steel.bmp");

    auto block = legacy.Parse<JRFItemsBlock>();
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ExpectWords(block->GetCutPlaneRecords()[0], items.cutPlanes[0], 11, "cut plane");
    ExpectWords(block->GetIsoSurfaceRecords()[1], items.isoSurfaces[1], 2, "iso surface");
    ExpectWords(block->GetParticleTraceRecords()[0], items.particleTraces[0], 11, "trace seeds");
    ExpectWords(block->GetTraceRecords()[0], items.traces[0], 3, "trace");
    ExpectWords(block->GetNodePlotRecords()[0], items.nodePlots[0], 3, "node plot");
    // The particle trace records are not counted.
    EXPECT_EQ(block->GetNumEntries(), 5);

    // Released and read again: the same records.
    block->FreeBlock();
    // Freeing drops the records but leaves the block parsed, so it can be read again without a new
    // parse. Pointers taken from it earlier must not be used after this.
    EXPECT_EQ(block->GetCutPlaneRecords(), nullptr);
    ASSERT_TRUE(block->ReadBlock());
    ExpectWords(block->GetIsoSurfaceRecords()[1], items.isoSurfaces[1], 2, "iso surface again");
}

// A wrong size does not stop the file or the block from being located. It shows only in ReadBlock,
// which then fails and leaves the block without data.
TEST_P(JRFLegacyBlocksTest, RecordSizesRefusedWithTheirMessages)
{
    struct Case
    {
        Kind kind;
        int32_t size;
        const char* message;
    };
    // Part records must match exactly: 219 and 224 lie on either side of the accepted 55 * 4 =
    // 220. Settings fail one word below the smallest accepted size, 948. Item records are refused
    // when too long as well as too short: a cut plane has 11 words, or 44 bytes, and 48 is
    // refused.
    const Case cases[] = {
        {Kind::Part, 219, "Wrong size of Part Attributes struct"},
        {Kind::Part, 224, "Wrong size of Part Attributes struct"},
        {Kind::Settings, 944, "Wrong size of Kavrio Settings struct."},
        {Kind::Scalar, 20, "Wrong size of Scalar Settings struct."},
        {Kind::Vector, 68, "Wrong size of Vector Settings struct."},
        {Kind::CutPlane, 48, "Wrong size of Cutplane struct."},
        {Kind::IsoSurface, 12, "Wrong size of Iso Surface struct."},
        {Kind::ParticleTrace, 40, "Wrong size of Particle Traces struct."},
        {Kind::Trace, 16, "Wrong size of Trace struct."},
        {Kind::NodePlot, 8, "Wrong size of Node Plot struct."},
    };
    for (const Case& c : cases)
    {
        // Room for a whole record behind it, so that only its size is wrong.
        JRFLegacyBytes record = Sized(c.kind, c.size);
        // Written sets how many bytes are stored, apart from the size declared. With 3 words, a
        // declared size of 8 is stored as 12 bytes and a declared size of 16 as 16.
        record.Written(std::max(c.size, 4 * record.NumWords()));
        JRFFixtureBuilder file = NewFile();
        if (c.kind == Kind::Part)
            file.Legacy(0, JRFLegacyPartAttributes{{record}});
        else if (c.kind == Kind::Settings || c.kind == Kind::Scalar || c.kind == Kind::Vector)
        {
            JRFLegacySettings block;
            if (c.kind == Kind::Settings)
                block.settings = record;
            if (c.kind == Kind::Scalar)
                block.scalars = {record};
            if (c.kind == Kind::Vector)
                block.vectors = {record};
            file.Legacy(1002, block);
        }
        else
        {
            JRFLegacyItems block;
            // The reference matters: the choice yields one of the block's own lists, and the
            // assignment below fills it. A copy would leave the block empty and nothing would be
            // refused.
            auto& list = c.kind == Kind::CutPlane        ? block.cutPlanes
                         : c.kind == Kind::IsoSurface    ? block.isoSurfaces
                         : c.kind == Kind::ParticleTrace ? block.particleTraces
                         : c.kind == Kind::Trace         ? block.traces
                                                         : block.nodePlots;
            list = {record};
            file.Legacy(1001, block);
        }
        LegacyFile legacy(Save(file, "refused"));
        ASSERT_TRUE(legacy.Parsed()) << c.message;
        // Held through the base class, so that the checks below are the same for all three block
        // types.
        std::unique_ptr<JRFBlock> block;
        if (c.kind == Kind::Part)
            block = legacy.Parse<JRFPartAttributesBlock>();
        else if (c.kind == Kind::Settings || c.kind == Kind::Scalar || c.kind == Kind::Vector)
            block = legacy.Parse<JRFSettingsBlock>();
        else
            block = legacy.Parse<JRFItemsBlock>();
        EXPECT_FALSE(block->ReadBlock()) << c.message;
        EXPECT_FALSE(block->IsDataRead());
        // The refusals share one error code, so only the message tells which record was wrong. The
        // block ID follows in the text after the first line.
        EXPECT_EQ(block->GetErrorCode(), 1200);
        EXPECT_EQ(FirstLine(*block), c.message);
        EXPECT_NE(Message(*block).find("ID: 1"), std::string::npos) << Message(*block);
    }
}

TEST_P(JRFLegacyBlocksTest, CountsAndSizesThatDoNotFitTheDataSection)
{
    struct Case
    {
        const char* what;
        JRFLegacySettings settings;
        // Empty when the block reads.
        std::string message;
        // Whether room was made for the records before the failure.
        bool allocated;
    };
    // Sets the header counts independently of the records stored, so a header can announce more
    // than the section holds. The first three counts are those of the settings, scalar and vector
    // records.
    auto settingsWith = [](std::array<int32_t, 4> header, std::vector<JRFLegacyBytes> scalars)
    {
        JRFLegacySettings block;
        block.header = header;
        block.scalars = std::move(scalars);
        return block;
    };
    // Two stages are told apart. A count that cannot fit is refused before any list remains: with
    // 2147483647 vectors, even the one scalar that fits has no list afterwards. That count times a
    // record size overflows 32 bits, so the check needs a wider type or a division. A bad record
    // size is found later, with the scalar list already made. In the last case 24 bytes would be
    // an accepted size, but the record declares 40.
    const std::vector<Case> cases = {
        {"scalar count beyond the section",
         settingsWith({0, 3, 0, 0}, {Filled(Kind::Scalar), Filled(Kind::Scalar)}),
         "The data section cannot hold 3 Scalar Settings records.", false},
        {"huge vector count", settingsWith({0, 1, 0x7FFFFFFF, 0}, {Filled(Kind::Scalar)}),
         "The data section cannot hold 2147483647 Vector Settings records.", false},
        {"settings record announced without room", settingsWith({1, 0, 0, 0}, {}),
         "The data section cannot hold 1 Kavrio Settings records.", false},
        {"negative counts hold no records", settingsWith({0, -5, -2147483647, -1}, {}), "", false},
        {"record size past the section",
         settingsWith({0, 1, 0, 0}, {Sized(Kind::Scalar, 1 << 30).Written(28)}),
         "Wrong size of Scalar Settings struct.", true},
        {"last record longer than what is left",
         settingsWith({0, 2, 0, 0}, {Filled(Kind::Scalar), Sized(Kind::Scalar, 40).Written(24)}),
         "Wrong size of Scalar Settings struct.", true},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file = NewFile();
        file.Legacy(1002, c.settings);
        LegacyFile legacy(Save(file, "hostile"));
        ASSERT_TRUE(legacy.Parsed()) << c.what;
        auto block = legacy.Parse<JRFSettingsBlock>();
        const bool read = block->ReadBlock();
        EXPECT_EQ(read, c.message.empty()) << c.what << "\n" << Message(*block);
        EXPECT_EQ(block->GetScalarRecords() != nullptr, c.allocated) << c.what;
        // Null in every case: the vector count is zero, negative or refused.
        EXPECT_EQ(block->GetVectorRecords(), nullptr) << c.what;
        if (!c.message.empty())
            EXPECT_EQ(FirstLine(*block), c.message) << c.what;
    }
}

TEST_P(JRFLegacyBlocksTest, EmptyBlocksAndWriting)
{
    JRFFixtureBuilder file = NewFile();
    file.Legacy(0, JRFLegacyPartAttributes{}).Legacy(1001, JRFLegacyItems{});
    LegacyFile legacy(Save(file, "empty"));
    ASSERT_TRUE(legacy.Parsed());
    // No part records: nothing to read.
    auto parts = legacy.Parse<JRFPartAttributesBlock>();
    EXPECT_FALSE(parts->ReadBlock());
    EXPECT_EQ(FirstLine(*parts), "Out of memory.");
    // No items: read, and empty.
    auto items = legacy.Parse<JRFItemsBlock>();
    EXPECT_TRUE(items->ReadBlock()) << kavtest::JRFErrorChain(*items);
    EXPECT_EQ(items->GetNumEntries(), 0);
    // A list with no records is a null pointer, not an empty array, so callers must go by the
    // count before they index it.
    EXPECT_EQ(items->GetCutPlaneRecords(), nullptr);

    const char* writeMessages[] = {"JRFPartAttributesBlock::WriteBlock, not implemented yet",
                                   "JRFItemsBlock::WriteBlock, not implemented yet."};
    // Borrowed pointers, in the same order as the messages above; the two blocks stay owned by
    // their smart pointers.
    JRFBlock* blocks[] = {parts.get(), items.get()};
    for (int i = 0; i < 2; ++i)
    {
        // The part attributes block still carries the error of its failed read. Without clearing
        // it, the first line might not be that of the write.
        blocks[i]->ClearError();
        EXPECT_FALSE(blocks[i]->WriteBlock());
        EXPECT_EQ(FirstLine(*blocks[i]), writeMessages[i]);
    }
    // The file has no settings block to parse, so one is built directly on the parser with ID 1.
    // Writing is refused without a prior parse or read.
    JRFSettingsBlock settings(&legacy.Parser(), 1);
    EXPECT_FALSE(settings.WriteBlock());
    EXPECT_EQ(FirstLine(settings), "JRFSettingsBlock::WriteBlock, not implemented yet.");
}

// Without this line the parameterized tests above would not run. The plain tests below use another
// suite name, because GoogleTest does not allow TEST and TEST_P in one suite.
INSTANTIATE_TEST_SUITE_P(ByteOrders, JRFLegacyBlocksTest, ::testing::Bool(), ByteOrderName);

TEST(JRFLegacyBlocks, TextFilesCannotHoldThem)
{
    // The reporting switch is shared by the whole process, so its old value is kept and put back
    // at the end. It is off in between because errors are expected here.
    const bool reporting = BKIsErrorReporting();
    BKSetErrorReporting(false);
    const std::string path = kavtest::SandboxDir() + "/legacy-text.jrf";
    ASSERT_TRUE(kavtest::WriteFileBytes(path, "*JRF-1.00\n*PARTATTRIBUTES 0\n1 2 3\n*SETTINGS 4\n"
                                              "5\n*ITEMS 1\n6\n*NODES 1\n0 0 0\n"));
    LegacyFile legacy(path);
    // The text file as a whole is accepted. The refusal comes from each legacy block when it is
    // parsed itself.
    ASSERT_TRUE(legacy.Parsed()) << kavtest::JRFErrorChain(legacy.Parser());
    struct Case
    {
        std::unique_ptr<JRFBlock> block;
        const char* message;
    };
    Case cases[] = {
        {legacy.Parse<JRFPartAttributesBlock>(),
         "ASCII version of Part Attributes Block is not implemented yet."},
        {legacy.Parse<JRFSettingsBlock>(),
         "ASCII version of Kavrio Settings Block is not implemented yet."},
        {legacy.Parse<JRFItemsBlock>(), "ASCII version of Items Block is not implemented yet."},
    };
    // Taken by reference because a case owns its block and cannot be copied.
    for (Case& c : cases)
    {
        // Text blocks fail already at the parse, unlike binary ones with a bad size. The message
        // is checked before ReadBlock is tried on the unparsed block.
        EXPECT_FALSE(c.block->IsParsed()) << c.message;
        EXPECT_EQ(FirstLine(*c.block), c.message);
        EXPECT_FALSE(c.block->ReadBlock());
    }
    BKSetErrorReporting(reporting);
}

TEST(JRFLegacyBlocks, CompressedDataSectionsAreNotDecompressed)
{
    const bool reporting = BKIsErrorReporting();
    BKSetErrorReporting(false);
    // The size word of the stored section is read as the record's size.
    JRFFixtureBuilder file({.compressed = true});
    JRFLegacySettings block;
    // The record itself is well formed and of a usual size, so the refusal below can come only
    // from the compressed storage.
    block.settings = Filled(Kind::Settings);
    file.Legacy(1002, block);
    LegacyFile legacy(file.Save("legacy-compressed.jrf"));
    ASSERT_TRUE(legacy.Parsed());
    auto settings = legacy.Parse<JRFSettingsBlock>();
    // The file and its block are still found. The failure appears when the record's size is
    // checked.
    EXPECT_FALSE(settings->ReadBlock());
    EXPECT_EQ(FirstLine(*settings), "Wrong size of Kavrio Settings struct.");
    BKSetErrorReporting(reporting);
}
