// JRFx2DPlotDataBlock: variables and their value entries in text and binary form, the read's
// errors, the writer and its refusal of a variable without values; and the factory rows and
// write failures of the three block classes of this family.
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksCrossSections.h"
#include "BKOJRFxBlocksPlot.h"
#include "BKOJRFxBlocksPrecomputed.h"
#include "BKOJRFxDatabase.h"

#include "JRFxPlotBlockTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kavtest::FloatText;
using kavtest::JRFxEntry;
using kavtest::PlotsFolder;
using kavtest::U8;
using kavtest::WrittenFolder;

namespace
{
using Variable = JRFx2DPlotDataBlock::Variable;

// "name: var#id v v v; ..." of a plot.
std::string Describe(const JRFx2DPlotDataBlock& block)
{
    // The colon is added before any variable is looked at, so a plot with no name and no variables
    // gives ":" alone.
    std::string out = U8(block.GetName()) + ":";
    for (int i = 0; i < block.GetNumVariables(); ++i)
    {
        const Variable* variable = block.GetVariable(i);
        // The first variable gets only a space and later ones "; ", so two variables read "P: A#1
        // 0; B#2 1".
        out += std::string(i ? ";" : "") + " " + U8(variable->m_sName) + "#" +
               std::to_string(variable->m_iID);
        // Undefined values come out as "U", so a value that loses its undefined state on the way
        // through a file shows up as a different text.
        for (int k = 0; k < variable->m_aValues.GetCount(); ++k)
            out += " " + FloatText(variable->m_aValues[k]);
    }
    return out;
}

Variable* MakeVariable(const char16_t* name, int id, const std::vector<float>& values)
{
    // Each caller passes the returned object straight to AddVariable and keeps no pointer to it;
    // nothing here deletes it.
    auto* variable = new Variable;
    variable->m_sName = name;
    variable->m_iID = id;
    // Setting the element at index GetCount() appends one value. An empty list leaves the variable
    // with no values, which the refusal test below depends on.
    for (float value : values)
        variable->m_aValues.SetGrow(variable->m_aValues.GetCount(), value);
    return variable;
}

TEST(JRFxBlockFactoryRows, CrossSectionsPlotAndPrecomputedClasses)
{
    // The database has no archive behind it, so whatever passes here needs no file. It serves as
    // the owner whose address the blocks must report.
    JRFxDatabase database(nullptr);
    using Check = bool (*)(JRFxBlock*);
    // Lambdas without captures convert to plain function pointers, so checks for three different
    // classes fit in one table.
    const struct
    {
        int type;
        Check isClass;
    } cases[] = {
        {JRFX_BT_CROSS_SECTIONS,
         [](JRFxBlock* b) { return dynamic_cast<JRFxCrossSectionsBlock*>(b) != nullptr; }},
        {JRFX_BT_PLOT_2D,
         [](JRFxBlock* b) { return dynamic_cast<JRFx2DPlotDataBlock*>(b) != nullptr; }},
        {JRFX_BT_PRECOMPUTED_ITEM,
         [](JRFxBlock* b) { return dynamic_cast<JRFxPrecomputedItemBlock*>(b) != nullptr; }},
    };
    for (const auto& c : cases)
    {
        JRFxBlock* block = JRFxBlockFactory(c.type, &database, 4);
        ASSERT_NE(block, nullptr) << c.type;
        // The reference is taken before the checks and given back at the end of the loop body. The
        // checks in between are EXPECTs, which do not leave the function, so the release is
        // reached even when one of them fails.
        BKRefCountClass::AddRef(block);
        EXPECT_TRUE(c.isClass(block)) << c.type;
        EXPECT_EQ(block->GetType(), c.type);
        EXPECT_EQ(block->GetID(), 4);
        EXPECT_EQ(block->GetDatabase(), &database);
        // None of the three has metadata of its own.
        EXPECT_TRUE(block->ReadMetaData());
        // The two flags are separate: after the metadata read the block still counts as having no
        // data, and a ReadBlock would have work to do.
        EXPECT_TRUE(block->IsMetaDataRead());
        EXPECT_FALSE(block->IsDataRead());
        BKRefCountClass::Release(block);
    }
}

TEST(JRFxPlotRead, VariablesFromTextAndBinaryEntries)
{
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(kavtest::ArchivePath("jrfxblk-plots.zip").c_str()), 1));
    JRFxDatabase database(&access);
    ASSERT_TRUE(database.Parse(u"DB1\\Database.xml", nullptr)) << kavtest::ErrorText(database);
    // The cast gives null both for an ID that is not found and for a block of another class, so
    // the null checks below cover both.
    auto* text = dynamic_cast<JRFx2DPlotDataBlock*>(database.FindBlock(JRFX_BT_PLOT_2D, 1));
    auto* binary = dynamic_cast<JRFx2DPlotDataBlock*>(database.FindBlock(JRFX_BT_PLOT_2D, 2));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(binary, nullptr);
    ASSERT_TRUE(text->ReadBlock()) << kavtest::ErrorText(*text);
    // Two variables of one name are both kept; the empty text entry gives no values.
    EXPECT_EQ(Describe(*text), "Energy over time: Time#10 0 0.5 U; Energy#11 1.25 -3 7.5; "
                               "Energy#-1");
    // With three variables the valid indices are 0 to 2. The indices just outside each end must
    // give null.
    EXPECT_EQ(text->GetVariable(-1), nullptr);
    EXPECT_EQ(text->GetVariable(3), nullptr);
    ASSERT_TRUE(binary->ReadBlock()) << kavtest::ErrorText(*binary);
    EXPECT_EQ(Describe(*binary), "Binary: X#1 0.25 -1 U 1000");

    // Reading a block that is already read succeeds and must not append its variables again, which
    // would give 6 instead of 3.
    ASSERT_TRUE(text->ReadBlock());
    EXPECT_EQ(text->GetNumVariables(), 3);
    // Freeing drops the variables and clears the read flag together. If the flag stayed set, the
    // next ReadBlock could return without filling the block again.
    text->FreeBlock();
    EXPECT_EQ(text->GetNumVariables(), 0);
    EXPECT_FALSE(text->IsDataRead());
    ASSERT_TRUE(text->ReadBlock());
    EXPECT_EQ(text->GetNumVariables(), 3);
}

TEST(JRFxPlotRead, FailuresKeepTheVariablesReadBefore)
{
    // This variable stands both before and after the faulty one in every document. Only the first
    // copy may appear in the result, which shows that the read stops at the fault and does not go
    // on to later variables.
    const std::string good =
        "<Variable Name=\"A\"><File Filename=\"Plot2D\\a.txt\" NumItems=\"2\"/></Variable>";
    const struct
    {
        const char* label;
        std::string variable;
        // A code of 0 means the number is not fixed here. The missing entry uses it, and is held
        // only to having the same code as its cause.
        int code;
        const char* message;
    } cases[] = {
        {"no file", "<Variable Name=\"B\"/>", 1252, "No data file specified for plot"},
        {"blank file name", "<Variable><File Filename=\" \" NumItems=\"2\"/></Variable>", 1252,
         "No data file specified for plot"},
        {"fewer items than listed",
         "<Variable><File Filename=\"Plot2D\\b.txt\" NumItems=\"2\"/></Variable>", 1251,
         "Error reading plot data"},
        {"2^31 items claimed",
         "<Variable><File Filename=\"Plot2D\\a.txt\" NumItems=\"2147483647\"/></Variable>", 1251,
         "Error reading plot data"},
        {"negative count",
         "<Variable><File Filename=\"Plot2D\\a.txt\" NumItems=\"-1\"/></Variable>", 1251,
         "Error reading plot data"},
        {"missing entry",
         "<Variable><File Filename=\"Plot2D\\none.txt\" NumItems=\"2\"/></Variable>", 0,
         "Error reading plot data"},
        {"bad value", "<Variable><File Filename=\"Plot2D\\c.txt\" NumItems=\"2\"/></Variable>",
         1007, "Error reading plot data"},
    };
    for (const auto& c : cases)
    {
        // Each case gets its own archive and database, so neither an error record nor variables
        // kept from one case can reach the next. The entry b.txt holds one value against the two
        // its row claims, and c.txt has a second line that is no number.
        PlotsFolder folder = PlotsFolder::One(
            JRFX_BT_PLOT_2D, 1, "Name=\"P\"", good + c.variable + good,
            {{"Plot2D\\a.txt", "1\n2\n"}, {"Plot2D\\b.txt", "1\n"}, {"Plot2D\\c.txt", "1\nx\n"}});
        auto* block = folder.Block<JRFx2DPlotDataBlock>(JRFX_BT_PLOT_2D, 1);
        ASSERT_NE(block, nullptr) << c.label;
        EXPECT_FALSE(block->ReadBlock()) << c.label;
        if (c.code)
        {
            EXPECT_EQ(kavtest::ErrorCode(*block), c.code) << c.label << kavtest::ErrorText(*block);
        }
        EXPECT_EQ(kavtest::ErrorMessage(*block), c.message) << c.label;
        // A failed entry read is the database's error, its cause with the same code.
        if (std::string(c.message) == "Error reading plot data")
        {
            EXPECT_EQ(kavtest::CauseCode(*block), kavtest::ErrorCode(*block)) << c.label;
        }
        EXPECT_FALSE(block->IsDataRead()) << c.label;
        // The entry a.txt holds "1" and "2", and a variable without an ID attribute gets -1, hence
        // "A#-1 1 2". The faulty variable leaves no trace, not even its name.
        EXPECT_EQ(Describe(*block), "P: A#-1 1 2") << c.label;
    }
}

TEST(JRFxPlotRead, FramesAndEmptyPlots)
{
    {
        // A child element other than Variable is passed over without an error, and a root without
        // a Name gives an empty name.
        PlotsFolder folder = PlotsFolder::One(JRFX_BT_PLOT_2D, 1, "", "<Other/>");
        auto* block = folder.Block<JRFx2DPlotDataBlock>(JRFX_BT_PLOT_2D, 1);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::ErrorText(*block);
        EXPECT_EQ(Describe(*block), ":");
        EXPECT_EQ(block->GetVariable(0), nullptr);
    }
    // The table of contents says ID 1 but the document's root says 3. Parsing the database still
    // succeeds, and the mismatch comes out only when the block itself is read.
    PlotsFolder folder("<Plot2D ID=\"1\" File=\"p.xml\"/>",
                       {{"p.xml", "<Plot2D ID=\"3\" Name=\"P\"/>"}});
    auto* block = folder.Block<JRFx2DPlotDataBlock>(JRFX_BT_PLOT_2D, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->ReadBlock());
    EXPECT_EQ(kavtest::ErrorCode(*block), 1256);
    EXPECT_EQ(kavtest::ErrorMessage(*block), "");
    EXPECT_EQ(kavtest::CauseCode(*block), 1251);
}

TEST(JRFxPlotWrite, WrittenPlotsReadBackInBothDataModes)
{
    for (bool text : {false, true})
    {
        WrittenFolder folder(
            "jrfxblk-plot", text,
            [](JRFxDatabase& database)
            {
                // The block is a local of the callback and is gone before the folder closes its
                // archive. What is checked below can therefore come only from the stored entries.
                JRFx2DPlotDataBlock block(&database, 2);
                block.SetName(u"Force");
                block.AddVariable(MakeVariable(u"Time", 5, {0, 0.5f, 1.25f}));
                // This variable carries the awkward values: an ID of -1, which is written out like
                // any other, and an undefined value that has to survive both data modes.
                block.AddVariable(MakeVariable(u"F", -1, {BK_UNDEFINED_FLOAT, -2, 1000000}));
                ASSERT_TRUE(block.WriteBlock()) << kavtest::ErrorText(block);
            });
        const std::string ext = text ? ".txt" : ".dat";
        // Value entries are named by block ID and by the variable's place counted from 1, each
        // padded to four digits: the second variable of block 2 is Plot2D0002-0002. The names
        // leave out the folder "DB1", and the data mode changes only the extension.
        EXPECT_EQ(folder.Entry("Plot2D\\Plot2D0002.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                  "<Plot2D xmlns=\"urn:kavprim:jrfx:database\" ID=\"2\" Name=\"Force\">\n"
                  "\t<Variable Name=\"Time\" ID=\"5\">\n"
                  "\t\t<File Filename=\"Plot2D\\Plot2D0002-0001" +
                      ext +
                      "\" NumItems=\"3\" />\n"
                      "\t</Variable>\n"
                      "\t<Variable Name=\"F\" ID=\"-1\">\n"
                      "\t\t<File Filename=\"Plot2D\\Plot2D0002-0002" +
                      ext +
                      "\" NumItems=\"3\" />\n"
                      "\t</Variable>\n"
                      "</Plot2D>\n");
        auto* block = folder.Block<JRFx2DPlotDataBlock>(JRFX_BT_PLOT_2D, 2);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::ErrorText(*block);
        // The value 1000000 appears as 1e+06 because FloatText takes the shortest text that reads
        // back as the same float.
        EXPECT_EQ(Describe(*block), "Force: Time#5 0 0.5 1.25; F#-1 U -2 1e+06") << text;
    }
}

TEST(JRFxPlotWrite, AVariableWithoutValuesIsRefusedBeforeAnythingIsWritten)
{
    WrittenFolder folder("jrfxblk-plot-refused", true,
                         [](JRFxDatabase& database)
                         {
                             JRFx2DPlotDataBlock block(&database, 1);
                             // The first variable is valid on purpose. A writer that checked each
                             // variable only when its turn came would already have stored this
                             // one's entry before reaching the empty one.
                             block.AddVariable(MakeVariable(u"Time", 1, {1, 2}));
                             block.AddVariable(MakeVariable(u"Empty", 2, {}));
                             EXPECT_FALSE(block.WriteBlock());
                             EXPECT_EQ(kavtest::ErrorCode(block), 1004);
                             EXPECT_EQ(kavtest::ErrorMessage(block),
                                       "Plot variable 2 ('Empty') has no values");
                             // A refused block must not be listed in the table of contents either,
                             // or the folder would point to a document that does not exist.
                             EXPECT_EQ(kavtest::TocEntries(database), "");
                         });
    EXPECT_EQ(folder.Database().GetNumBlocks(JRFX_BT_PLOT_2D), 0);
    // FindFile gives a negative index for an entry that is not there. The folder is in text mode,
    // so the value entry would have ended in .txt.
    EXPECT_LT(folder.Access().FindFile(u"DB1\\Plot2D\\Plot2D0001-0001.txt"), 0);
    EXPECT_LT(folder.Access().FindFile(u"DB1\\Plot2D\\Plot2D0001.xml"), 0);
}

TEST(JRFxBlocksWrite, AFailedDocumentWriteIsAFileWriteErrorWithItsCause)
{
    // A read-only archive refuses every entry.
    kavtest::JRFxTestArchive archive({{"DB1\\x.txt", "x"}}, JRFxAccess::kReadOnly);
    JRFxDatabase database(&archive.Access());
    database.SetFolder(u"DB1");
    JRFxCrossSectionsBlock sections(&database, 1);
    JRFxPrecomputedItemBlock item(&database, 1);
    // A plot without variables is not refused as one with an empty variable is. It gets as far as
    // writing its document and fails there, while the plot below has a value entry to write first.
    JRFx2DPlotDataBlock emptyPlot(&database, 1);
    JRFx2DPlotDataBlock plot(&database, 2);
    plot.AddVariable(MakeVariable(u"T", 1, {1}));
    const struct
    {
        JRFxBlock* block;
        int code;
        const char* function;
    } cases[] = {
        {&sections, 1106, "JRFxCrossSectionsBlock::WriteBlock()"},
        {&item, 1106, "JRFxPrecomputedItemBlock::WriteBlock()"},
        {&emptyPlot, 1106, "JRFx2DPlotDataBlock::WriteBlock()"},
        // The value entry fails first: the database's error, its code kept.
        {&plot, 0, "JRFx2DPlotDataBlock::WriteBlock()"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(c.block->WriteBlock()) << c.function;
        BKError record;
        ASSERT_TRUE(c.block->GetError(record)) << c.function;
        EXPECT_EQ(U8(record.GetFunction()), c.function);
        // Only part of the path is compared, as the recorded file name may carry directories in
        // front of it.
        EXPECT_NE(U8(record.GetFile()).find("BKOJRFxBlocks.cpp"), std::string::npos);
        EXPECT_EQ(U8(record.GetMessage()), "");
        // The cause is dereferenced below when the code is 0, so the test has to stop here if
        // there is none.
        ASSERT_NE(record.GetCause(), nullptr) << c.function;
        if (c.code)
        {
            EXPECT_EQ(record.GetCode(), c.code) << c.function;
        }
        else
        {
            EXPECT_EQ(record.GetCode(), record.GetCause()->GetCode()) << c.function;
        }
    }
}
} // namespace
