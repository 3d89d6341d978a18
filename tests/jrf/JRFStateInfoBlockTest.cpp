#include "BKOJRFNodeBlocks.h"
#include "BKOJRFParser.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
struct State
{
    int id, step;
    std::string name;
    float ref;
    int refType;
    bool group;
    int parent;
};

std::unique_ptr<JRFParser> Parse(const std::string& path, bool expectOk = true)
{
    auto parser = std::make_unique<JRFParser>(nullptr, BKString(path.c_str()));
    EXPECT_EQ(parser->ParseFile(nullptr), expectOk) << kavtest::JRFErrorChain(*parser);
    return parser;
}

JRFKavrioStateInfoBlock* StateBlock(JRFParser& parser, int id)
{
    return dynamic_cast<JRFKavrioStateInfoBlock*>(parser.FindBlock(JRF_KAVRIOSTATEINFO, id));
}

void ExpectStates(JRFKavrioStateInfoBlock& block, const std::vector<State>& expected)
{
    ASSERT_EQ(block.GetNumEntries(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "state " << i);
        const JRFStateInfoRecord* s = block.GetState(static_cast<int>(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_iStateID, expected[i].id);
        EXPECT_EQ(s->m_iStep, expected[i].step);
        EXPECT_EQ(kavtest::U8(s->m_strName), expected[i].name);
        EXPECT_EQ(s->m_fRefValue, expected[i].ref);
        EXPECT_EQ(s->m_iRefType, expected[i].refType);
        EXPECT_EQ(s->m_bGroup, expected[i].group);
        EXPECT_EQ(s->m_iParent, expected[i].parent);
    }
}

// One binary state record of the given size (at least 100): the 112-byte layout, cut or
// padded with 0x55 bytes.
void AddRecord(JRFBytes& data, int size, int id, int step, const std::string& name, float ref,
               int refType, int group, int parent)
{
    JRFBytes record(data.BigEndian());
    record.Int(size).Int(0).Int(id).Int(step).C80(name).Float(ref).Int(refType).Int(group).Int(
        parent);
    std::string bytes = record.Str();
    bytes.resize(static_cast<size_t>(size), '\x55');
    data.Raw(bytes);
}
} // namespace

TEST(JRFStateInfoBlock, TextDirectivesFillTheStatesInOrder)
{
    auto parser = Parse(kavtest::DataPath("jrf/node/stateinfo.jrf"));
    JRFKavrioStateInfoBlock* block = StateBlock(*parser, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNumEntries(), 4) << "counted by the parse";
    EXPECT_EQ(block->GetState(0), nullptr);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ExpectStates(*block, {{3, 2, "State 3", 0.5f, 1, false, -1},
                          {10, 3, "Load case A", FLT_MAX, 2, true, 3},
                          {4, 4, "State 4", 1.25e-3f, 3, false, -1},
                          {0, -1, "State 0", FLT_MAX, 0, false, -1}});
    EXPECT_EQ(block->GetState(4), nullptr);
    EXPECT_EQ(block->GetState(-1), nullptr);

    ASSERT_TRUE(block->FreeBlock());
    EXPECT_EQ(block->GetState(0), nullptr);
    EXPECT_EQ(block->GetNumEntries(), 4);
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_EQ(kavtest::U8(block->GetState(1)->m_strName), "Load case A");
}

TEST(JRFStateInfoBlock, TextDirectiveBeforeTheFirstStateIDFailsTheRead)
{
    for (const char* directive :
         {"%STEP 1", "%STATE_NAME \"a\"", "%REF_VALUE 1", "%REF_TIME", "%REF_FREQUENCY",
          "%REF_LOADCASE", "%REF_OTHER", "%GROUP", "%PARENT 2"})
    {
        const std::string path = kavtest::SandboxDir() + "/early.jrf";
        ASSERT_TRUE(kavtest::WriteFileBytes(path, std::string("*JRF-1.00\n*KAVRIOSTATEINFO 2\n") +
                                                      directive + "\n%STATE_ID 1\n"));
        auto parser = Parse(path);
        JRFKavrioStateInfoBlock* block = StateBlock(*parser, 2);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock()) << directive;
        const std::string word = std::string(directive).substr(0, std::string(directive).find(' '));
        EXPECT_THAT(kavtest::JRFErrorChain(*block),
                    HasSubstr("STATE_ID not defined before " + word +
                              "\nBlock Type: *KAVRIOSTATEINFO. ID: 2"));
    }
}

TEST(JRFStateInfoBlock, BinaryRecordsInBothByteOrders)
{
    const std::string name80(80, 'n');
    for (bool bigEndian : {false, true})
        for (bool compressed : {false, true})
        {
            SCOPED_TRACE(testing::Message()
                         << "bigEndian " << bigEndian << " compressed " << compressed);
            JRFFixtureBuilder file({.bigEndian = bigEndian, .compressed = compressed});
            JRFBytes data = file.NewBytes();
            AddRecord(data, 112, 5, 1, "first", 0.25f, 0, 0, -1);
            AddRecord(data, 1024, -1, 7, name80, FLT_MAX, 1, 0x101, 5); // rest skipped
            AddRecord(data, 100, 9, 2, "", 3.5f, 2, 1, 4);              // short: defaults
            AddRecord(data, 112, 6, 3, "  ", -1, 3, 0x100, 0);          // low byte 0: no group
            for (int i = 0; i < 40 && compressed; ++i)                  // past 4096 bytes: bzip2
                AddRecord(data, 112, 100 + i, 10 + i, "more", 0, 0, 0, -1);
            const int count = compressed ? 44 : 4;
            file.Block(JRF_KAVRIOSTATEINFO, 3, file.NewBytes().Int(count), data);

            auto parser = Parse(file.Save("states.jrf"));
            JRFKavrioStateInfoBlock* block = StateBlock(*parser, 3);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->GetNumEntries(), count);
            ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
            ASSERT_EQ(block->GetNumEntries(), count);
            std::vector<State> expected = {{5, 1, "first", 0.25f, 0, false, -1},
                                           {7, 7, name80, FLT_MAX, 1, true, 5},
                                           {9, 2, "State 9", 3.5f, 0, false, -1},
                                           {6, 3, "State 6", -1, 3, false, 0}};
            for (int i = 4; i < count; ++i)
                expected.push_back({96 + i, 6 + i, "more", 0, 0, false, -1});
            ExpectStates(*block, expected);
        }
}

TEST(JRFStateInfoBlock, BinarySizesOutsideTheLimitsFail)
{
    const struct
    {
        int headerSize, count, recordSize;
        bool parses, reads;
        const char* message;
    } cases[] = {
        {12, 1, 99, true, false, "Illegal header size found."},
        {12, 1, 1025, true, false, "Illegal header size found."},
        {12, 1, -112, true, false, "Illegal header size found."},
        {11, 1, 112, false, false, "Illegal header size found."},
        {1025, 1, 112, false, false, "Illegal header size found."},
        {12, -1, 112, false, false, "Illegal state count found."},
        {12, 2, 112, true, false, "do not fit into the data section"},
        {12, 2000000000, 112, true, false, "do not fit into the data section"},
        {1024, 1, 112, true, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.headerSize << " " << c.count << " " << c.recordSize);
        JRFFixtureBuilder file;
        JRFBytes fields = file.NewBytes().Int(c.count);
        if (c.headerSize > 12)
            fields.Zeros(static_cast<size_t>(c.headerSize - 12));
        JRFBytes data = file.NewBytes();
        AddRecord(data, 112, 1, 1, "s", 0, 0, 0, -1);
        std::string bytes = data.Str();
        JRFBytes size = file.NewBytes().Int(c.recordSize);
        bytes.replace(0, 4, size.Str());
        kavtest::JRFBlockFrame frame;
        frame.headerSize = c.headerSize;
        file.Block(JRF_KAVRIOSTATEINFO, 1, fields, file.NewBytes().Raw(bytes), frame);

        auto parser = Parse(file.Save("sizes.jrf"), c.parses);
        if (!c.parses)
        {
            EXPECT_EQ(kavtest::JRFErrorCode(*parser), 1200);
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr(c.message));
            continue;
        }
        JRFKavrioStateInfoBlock* block = StateBlock(*parser, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->ReadBlock(), c.reads);
        EXPECT_FALSE(parser->IsInMemory());
        if (!c.reads)
        {
            EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
            EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        }
    }
}

namespace
{
std::vector<JRFStateInfoRecord> WriterStates()
{
    JRFStateInfoRecord a; // all defaults: only the ID and the time line
    JRFStateInfoRecord b;
    b.m_iStateID = 4;
    b.m_iStep = 2;
    b.m_strName = u"Mode 1";
    b.m_fRefValue = 12.5f;
    b.m_iRefType = 1;
    b.m_bGroup = true;
    b.m_iParent = 0;
    JRFStateInfoRecord c;
    c.m_iStateID = 5;
    c.m_iStep = 0;
    c.m_iRefType = 7; // no reference-type line
    c.m_strName = u"   ";
    return {a, b, c};
}

std::string WriteStates(bool binary, bool compressed, const std::vector<JRFStateInfoRecord>& states)
{
    const std::string path = kavtest::SandboxDir() + "/written.jrf";
    JRFParser parser;
    parser.SetOutputFileName(BKString(path.c_str()));
    EXPECT_TRUE(parser.CreateOutputFile(binary, compressed));
    JRFKavrioStateInfoBlock block(&parser, 8);
    for (size_t i = 0; i < states.size(); ++i)
        EXPECT_TRUE(block.SetState(static_cast<int>(i), new JRFStateInfoRecord(states[i])));
    EXPECT_TRUE(block.WriteBlock()) << kavtest::JRFErrorChain(block);
    EXPECT_TRUE(parser.CloseOutputFile());
    return kavtest::ReadFileBytes(path);
}
} // namespace

TEST(JRFStateInfoBlock, TextWriterGolden)
{
    EXPECT_EQ(WriteStates(false, false, WriterStates()),
              "*JRF-1.00\n\n*KAVRIOSTATEINFO 8\n"
              "%STATE_ID -1\n%REF_TIME\n"
              "%STATE_ID 4\n%STEP 2\n%STATE_NAME \"Mode 1\"\n%REF_VALUE 12.5\n%REF_FREQUENCY\n"
              "%GROUP\n%PARENT 0\n"
              "%STATE_ID 5\n\n");
}

TEST(JRFStateInfoBlock, BinaryWriterMatchesTheFixtureBytes)
{
    std::vector<JRFStateInfoRecord> states = WriterStates();
    states[2].m_strName = BKString(std::string(100, 'x').c_str()); // stored as 79 bytes
    for (bool compressed : {false, true})
    {
        JRFFixtureBuilder expected({.compressed = compressed});
        JRFBytes data = expected.NewBytes();
        AddRecord(data, 112, -1, -1, "", FLT_MAX, 0, 0, -1);
        AddRecord(data, 112, 4, 2, "Mode 1", 12.5f, 1, 1, 0);
        AddRecord(data, 112, 5, 0, std::string(79, 'x'), FLT_MAX, 7, 0, -1);
        expected.Block(JRF_KAVRIOSTATEINFO, 8, expected.NewBytes().Int(3), data);
        EXPECT_EQ(WriteStates(true, compressed, states), expected.Bytes()) << compressed;
    }
}

TEST(JRFStateInfoBlock, WrittenFilesReadBack)
{
    for (bool binary : {false, true})
    {
        kavtest::WriteFileBytes(kavtest::SandboxDir() + "/back.jrf",
                                WriteStates(binary, binary, WriterStates()));
        auto parser = Parse(kavtest::SandboxDir() + "/back.jrf");
        JRFKavrioStateInfoBlock* block = StateBlock(*parser, 8);
        ASSERT_TRUE(block && block->ReadBlock()) << binary;
        // Reading completes negative IDs from the step and blank names from the ID.
        ExpectStates(*block, {{-1, -1, "State -1", FLT_MAX, 0, false, -1},
                              {4, 2, "Mode 1", 12.5f, 1, true, 0},
                              {5, binary ? 0 : -1, "State 5", FLT_MAX, binary ? 7 : 0, false, -1}});
    }
}

TEST(JRFStateInfoBlock, SetStateGrowsAndAnEmptyBlockIsNotWritten)
{
    JRFParser parser;
    parser.SetOutputFileName(BKString((kavtest::SandboxDir() + "/empty.jrf").c_str()));
    ASSERT_TRUE(parser.CreateOutputFile(false, false));
    JRFKavrioStateInfoBlock block(&parser, 1);
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_THAT(kavtest::JRFErrorChain(block), HasSubstr("No state info in block"));

    EXPECT_FALSE(block.SetState(-1, nullptr));
    auto* record = new JRFStateInfoRecord;
    record->m_iStateID = 42;
    ASSERT_TRUE(block.SetState(2, record));
    EXPECT_EQ(block.GetNumEntries(), 3);
    EXPECT_EQ(block.GetState(0), nullptr);
    EXPECT_EQ(block.GetState(2), record);
    ASSERT_TRUE(block.SetState(2, new JRFStateInfoRecord)); // replaces and deletes the old one
    EXPECT_EQ(block.GetState(2)->m_iStateID, -1);
}
