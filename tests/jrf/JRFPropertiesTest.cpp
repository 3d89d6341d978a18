/*
 * Checks how property blocks of JRF files are parsed, read, written, freed and described. Tests of
 * the reader build block bytes by hand with a fixture builder, save them and parse them, and they
 * run once per binary form, as a pair of byte order and compression. Tests of the writer fill a
 * property group, write it through a block and either parse the result back or compare the raw
 * bytes. Work happens in two stages: parsing takes in the block header and reports its errors, and
 * a later ReadBlock() loads contexts and values into the block's group. A test must therefore
 * expect a bad header to fail the parse, and bad data to fail the read of a block that was found.
 */
#include "BKOJRFPropertyBlocks.h"
#include "BKOPropertyGroup.h"
#include "JRFMiscTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using jrfmisc::BinaryForm;
using jrfmisc::Find;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
// A property record: record header (record size, value size, ID, file type), any extra
// record-header bytes, then the value bytes.
JRFBytes& Record(JRFBytes& data, int valueSize, int id, int type, const JRFBytes& value,
                 int extraHeaderBytes = 0)
{
    // The record size covers the four ints written here, 4 * 4 = 16 bytes, plus the extra header
    // bytes, but not the value. With 8 extra bytes it is 24.
    data.Int(16 + extraHeaderBytes)
        .Int(valueSize)
        .Int(id)
        .Int(type)
        .Zeros(static_cast<size_t>(extraHeaderBytes));
    // Returns the buffer passed in, not a copy. Callers may also pass a chained expression such as
    // d.Int(1).Int(5), which puts the context list in front of the record.
    return data.Append(value);
}

// Header fields after header size and data size.
JRFBytes Header(const JRFFixtureBuilder& file, int classType, int numProperties, int contextSize)
{
    // The buffer comes from the builder of the file it goes into, because the builder is what
    // holds the byte order. contextSize counts the bytes of the whole context part: an int for the
    // number of lists plus an int per context.
    return file.NewBytes().Int(classType).Int(numProperties).Int(contextSize);
}

// Holds one reference to the block's group while a test looks at it.
struct GroupRef
{
    // The reference is tied to scope, so it is given back even when a failing ASSERT_ macro
    // returns from the test early.
    explicit GroupRef(BKPropertyGroupAPI* g) : group(g) { BKRefCountClass::AddRef(group); }
    ~GroupRef() { BKRefCountClass::Release(group); }
    BKPropertyGroupAPI* group;
};

class JRFPropertiesBinary : public testing::TestWithParam<BinaryForm>
{
protected:
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
};

TEST_P(JRFPropertiesBinary, ReadsEveryValueType)
{
    // Covers in one block the records that give a value and those that give none. Of 16 records,
    // 12 become values: 16009, 16010, 16014 and 16015 leave nothing behind, and the reader must
    // still find the start of the record after each of them.
    JRFFixtureBuilder file = NewFile();
    JRFBytes data = file.NewBytes();
    // One list count and four contexts make 5 ints, which is the context size of 20 passed to
    // Header() below.
    data.Int(1).Ints({3, 0, 1, 7}); // one context list of class 119's four entries
    auto v = [&] { return file.NewBytes(); };
    // Counts records, not values, as the block header does. Each Record() call must be paired with
    // an increment, or the header would disagree with the data.
    int n = 0;
    Record(data, 4, 16001, 1, v().Int(-42)), ++n;
    Record(data, 4, 16002, 2, v().Float(2.5f)), ++n;
    Record(data, 4, 16003, 3, v().Int(2)), ++n; // any nonzero int is true
    Record(data, 12, 16004, 4, v().Vec(1, 2, 3)), ++n;
    JRFBytes matrix = v();
    for (int k = 0; k < 16; ++k)
        matrix.Float(static_cast<float>(k));
    Record(data, 64, 16005, 5, matrix), ++n;
    // The explicit length of 4 keeps the terminating zero, which the value size counts. Built from
    // the literal alone, the std::string would stop at three characters.
    Record(data, 4, 16006, 6, v().Raw(std::string("abc\0", 4))), ++n;
    Record(data, 12, 16007, 7, v().Ints({255, 128, 1})), ++n;
    Record(data, 8, 16008, 8, v().Ints({5, 6})), ++n;
    // Raw and object values are record headers only; their bytes are not stored.
    Record(data, 100, 16009, 9, v()), ++n;
    // The declared sizes of 16009 and 16014 are 100 and 8, yet no value bytes follow. A reader
    // that skipped by the declared size would land inside later records.
    Record(data, 0, 16010, -1, v()), ++n;
    Record(data, 16, 16011, 10, v().Float(0.1f).Float(0.2f).Float(0.3f).Float(1)), ++n;
    Record(data, 24, 16012, 11, v().Ints({4, 3, 2, 1, 9, 300})), ++n;
    // A longer record header: its extra bytes are skipped before the value.
    Record(data, 4, 16013, 1, v().Int(13), 8), ++n;
    // A repeated ID gives a second value.
    Record(data, 4, 16001, 1, v().Int(43)), ++n;
    // A known type whose size does not match, and an unknown type: nothing added.
    Record(data, 8, 16014, 1, v()), ++n;
    Record(data, 0, 16015, 42, v()), ++n;
    file.Block(JRF_PROPERTIES, 12, Header(file, 119, n, 20), data);
    auto parser = jrfmisc::Parse(file.Save("props.jrf"));
    auto* block = Find<JRFPropertiesBlock>(*parser, JRF_PROPERTIES, 12);
    ASSERT_NE(block, nullptr);
    // Checked before ReadBlock(), so the count of 16 must come from the block header.
    EXPECT_EQ(block->GetNumEntries(), n);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    const BKPropertyGroupAPI& g = *block->GetGroup();
    EXPECT_EQ(g.GetClassType(), 119);
    EXPECT_EQ(g.GetID(), 12);
    ASSERT_EQ(g.GetNumContexts(), 4);
    const int contexts[] = {3, 0, 1, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.GetContext(i), contexts[i]);

    ASSERT_EQ(g.GetNumProperties(), 12);
    // Indexes count stored values, not records. After 16008 at index 7 the two records without a
    // value drop out, so 16011 is at index 8 and the second 16001 at index 11.
    auto at = [&](int i) { return g.GetProperty(i); };
    EXPECT_EQ(at(0)->GetInt(), -42);
    EXPECT_EQ(at(1)->GetFloat(), 2.5f);
    EXPECT_TRUE(at(2)->GetBool());
    BKVector vec;
    EXPECT_EQ(at(3)->GetVector(vec), BKVector(1, 2, 3));
    BKMatrix4 m;
    at(4)->GetMatrix(m);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(m[k], static_cast<float>(k));
    EXPECT_EQ(kavtest::U8(at(5)->GetString()), "abc");
    BKRGBColor c;
    at(6)->GetColor(c);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 128);
    EXPECT_EQ(c.b, 1);
    BKIntPair pair;
    EXPECT_EQ(at(7)->GetIntPair(pair).second, 6);
    BKColorRGBAFloat f4;
    at(8)->GetFloat4(f4);
    EXPECT_EQ(f4.g, 0.2f);
    EXPECT_EQ(f4.a, 1.0f);
    // Six ints: FEM model, state, geometry, part, item, sub-item.
    EXPECT_EQ(kavtest::U8(at(9)->GetAsString()), "1 2 3 4 9 44");
    // The first four ints, stored as 4 3 2 1, are printed in reverse order. The sixth was stored
    // as 300 and shows as 44, which is 300 - 256, its low eight bits.
    EXPECT_EQ(at(10)->GetID(), 16013);
    EXPECT_EQ(at(10)->GetInt(), 13);
    EXPECT_EQ(at(11)->GetID(), 16001);
    EXPECT_EQ(at(11)->GetInt(), 43);
}

TEST_P(JRFPropertiesBinary, ClassWithoutContextCountReadsNoValues)
{
    JRFFixtureBuilder file = NewFile();
    JRFBytes data = file.NewBytes();
    // The data is well formed, with one context list and one int record. The read has to succeed
    // and still leave the group without contexts and values, although the header announces one
    // property.
    Record(data.Int(1).Int(5), 4, 16001, 1, file.NewBytes().Int(1));
    file.Block(JRF_PROPERTIES, 1, Header(file, 106, 1, 8), data);
    auto parser = jrfmisc::Parse(file.Save("props.jrf"));
    auto* block = Find<JRFPropertiesBlock>(*parser, JRF_PROPERTIES, 1);
    ASSERT_TRUE(block && block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    EXPECT_EQ(block->GetGroup()->GetNumProperties(), 0);
    EXPECT_EQ(block->GetGroup()->GetNumContexts(), 0);
}

TEST_P(JRFPropertiesBinary, HeaderErrorsFailTheParse)
{
    struct Case
    {
        int classType, numProperties, contextSize;
        int64_t headerSize; // kAuto: computed
        const char* message;
    };
    const int64_t computed = kavtest::JRFBlockFrame::kAuto;
    // The valid context sizes are 4 + 4 * 4 = 20 for class 119 and 4 + 1 * 4 = 8 for class 101, so
    // 16 and 4 are each one int short. The last two cases use the right size, so that the property
    // count or the header size is the only thing wrong.
    const Case cases[] = {
        {119, 0, 16, computed, "Illegal context size specified"},
        {101, 0, 4, computed, "Illegal context size specified"},
        {101, -3, 8, computed, "Illegal number of properties: -3"},
        {101, 0, 8, 16, "Illegal header size found."},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file = NewFile();
        kavtest::JRFBlockFrame frame;
        frame.headerSize = c.headerSize;
        file.Block(JRF_PROPERTIES, 1, Header(file, c.classType, c.numProperties, c.contextSize),
                   file.NewBytes().Int(1).Int(0), frame);
        // No block is looked up here, since these errors already stop the parse.
        EXPECT_THAT(jrfmisc::ParseFailure(file.Save("props.jrf")), HasSubstr(c.message));
    }
}

TEST_P(JRFPropertiesBinary, DataErrorsFailTheReadWithoutReadingOutside)
{
    struct Case
    {
        const char* what;
        int numProperties;
        // Receives the builder as well as the buffer, so that value bytes are made for the same
        // file form as the rest.
        std::function<void(JRFBytes&, const JRFFixtureBuilder&)> data;
        const char* message;
    };
    // All cases have a valid header for class 101 with a context size of 8. In the second, 1000
    // records are announced but the data holds 8 + 16 + 4 = 28 bytes, so the first record reads
    // well and the next one has to be refused.
    const Case cases[] = {
        {"two context lists", 0, [](JRFBytes& d, const JRFFixtureBuilder&) { d.Int(2).Int(5); },
         "One and only one context per group supported."},
        {"more records than data", 1000,
         [](JRFBytes& d, const JRFFixtureBuilder& f)
         { Record(d.Int(1).Int(5), 4, 16001, 1, f.NewBytes().Int(1)); },
         "reach past the end of the data section"},
        {"string longer than the data", 1,
         [](JRFBytes& d, const JRFFixtureBuilder& f)
         { Record(d.Int(1).Int(5), 1000000, 16001, 6, f.NewBytes().Raw("ab")); },
         "reach past the end of the data section"},
        {"string of negative size", 1,
         [](JRFBytes& d, const JRFFixtureBuilder& f)
         { Record(d.Int(1).Int(5), -5, 16001, 6, f.NewBytes().Raw("ab")); },
         "reach past the end of the data section"},
        {"record size too large", 1,
         [](JRFBytes& d, const JRFFixtureBuilder&) {
             // Written as plain ints because Record() works out the record size itself and would
             // add matching extra bytes. Here 2000 is declared while only 20 bytes are present.
             d.Int(1).Int(5).Ints({2000, 4, 1, 1, 7});
         },
         "Illegal header size found."},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file = NewFile();
        JRFBytes data = file.NewBytes();
        c.data(data, file);
        file.Block(JRF_PROPERTIES, 1, Header(file, 101, c.numProperties, 8), data);
        auto parser = jrfmisc::Parse(file.Save("props.jrf"));
        auto* block = Find<JRFPropertiesBlock>(*parser, JRF_PROPERTIES, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock()) << c.what;
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message)) << c.what;
        // A failed read must not leave the block marked as loaded, even if some records were read
        // before the error.
        EXPECT_FALSE(block->IsDataRead());
        // The data section was ended: the parser reads from the file again.
        EXPECT_FALSE(parser->IsInMemory()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFPropertiesBinary, testing::ValuesIn(jrfmisc::kBinaryForms),
                         jrfmisc::FormName);

// A group of class 119 with one value of each type and a repeated ID.
void FillGroup(BKPropertyGroupAPI& g)
{
    g.SetClassType(119);
    for (int i = 0; i < 4; ++i)
        g.SetContext(i, 10 + i);
    BKMatrix4 m;
    // One element is set apart so that the matrix comparison depends on more than default
    // contents.
    m[12] = 7.5f;
    g.AddPropertyInt(16001, 5, false);
    g.AddPropertyFloat(16002, -0.25f, false);
    g.AddPropertyBool(16003, true, false);
    g.AddPropertyVector(16004, BKVector(1, -2, 3), false);
    g.AddPropertyMatrix(16005, m, false);
    g.AddPropertyString(16006, BKString(u"Gr\u00FC\u00DFe"), false);
    g.AddPropertyColor(16007, BKRGBColor(1, 2, 3), false);
    g.AddPropertyIntPair(16008, BKIntPair(-1, 4), false);
    g.AddPropertyFloat4(16011, BKColorRGBAFloat(0.5f, 0.25f, 0, 1), false);
    g.AddPropertyPartItem(16012, BKPartItem(1, 2, 3, 4, 5, 6), false);
    g.AddPropertyInt(16001, 6, false);
    // Must stay the last value added. The round trip test compares values by index and expects
    // just the final one to be absent; anywhere else, the later values would shift by one.
    g.AddPropertyObject(16010, nullptr, false);
}

std::unique_ptr<JRFParser>
WriteGroups(const std::string& name, bool compressed,
            const std::vector<std::pair<int, const BKPropertyGroupAPI*>>& groups)
{
    JRFParser writer;
    jrfmisc::WriteFile(writer, name, true, compressed,
                       [&]
                       {
                           bool ok = true;
                           for (const auto& [id, group] : groups)
                           {
                               JRFPropertiesBlock block(&writer, id);
                               // The write stands on the left of && so that it runs even after an
                               // earlier group failed. With the operands swapped, the remaining
                               // groups would be skipped.
                               ok = block.WritePropertiesBlock(group) && ok;
                               EXPECT_FALSE(block.HasError()) << kavtest::JRFErrorChain(block);
                           }
                           return ok;
                       });
    return jrfmisc::Parse(kavtest::SandboxDir() + "/" + name);
}

TEST(JRFPropertiesBlock, GroupsWrittenAndReadBackKeepTheirValues)
{
    for (bool compressed : {false, true})
    {
        BKPropertyGroupAPI group;
        FillGroup(group);
        BKPropertyGroupAPI plot;
        plot.SetClassType(125);
        plot.SetContext(0, 1);
        plot.SetContext(1, 2);
        plot.AddPropertyString(21001, BKString(u""), false);
        // The two groups differ in class, number of contexts and ID, and the second holds an empty
        // string, which has to come back as a value rather than vanish.
        auto parser = WriteGroups("props.jrf", compressed, {{4, &group}, {9, &plot}});
        for (const auto& [id, original] :
             std::vector<std::pair<int, const BKPropertyGroupAPI*>>{{4, &group}, {9, &plot}})
        {
            // Class 125 and above use the newer keyword, filed with the others.
            auto* block = Find<JRFPropertiesBlock>(*parser, JRF_PROPERTIES, id);
            ASSERT_TRUE(block && block->ReadBlock()) << kavtest::JRFErrorChain(*block);
            const BKPropertyGroupAPI& g = *block->GetGroup();
            EXPECT_EQ(g.GetClassType(), original->GetClassType());
            ASSERT_EQ(g.GetNumContexts(), original->GetNumContexts());
            for (int i = 0; i < g.GetNumContexts(); ++i)
                EXPECT_EQ(g.GetContext(i), original->GetContext(i));
            // Object references cannot be stored: all values but the last come back.
            const int expected = id == 4 ? original->GetNumProperties() - 1 : 1;
            // Group 4 was filled with 12 values, the last an object reference, so 11 are expected.
            // Group 9 has its single string.
            ASSERT_EQ(g.GetNumProperties(), expected);
            for (int i = 0; i < expected; ++i)
                EXPECT_TRUE(*g.GetProperty(i) == *original->GetProperty(i))
                    << "value " << i << ": " << kavtest::U8(g.GetProperty(i)->GetAsString());
        }
    }
}

TEST(JRFPropertiesBlock, BinaryFormAsWritten)
{
    BKPropertyGroupAPI group;
    group.SetClassType(125);
    group.SetContext(0, 3);
    group.SetContext(1, 4);
    group.AddPropertyString(21001, BKString(u"abc"), false);
    group.AddPropertyBool(21002, true, false);
    // A value without a type is stored as a record header of type 0 only.
    ASSERT_NE(group.AddCreateProperty(21003, false), nullptr);
    JRFParser writer;
    const std::string written = jrfmisc::WriteFile(writer, "props.jrf", true, false,
                                                   [&]
                                                   {
                                                       JRFPropertiesBlock block(&writer, 6);
                                                       return block.WritePropertiesBlock(&group);
                                                   });
    JRFFixtureBuilder expected;
    JRFBytes data = expected.NewBytes();
    // Class 125 has two contexts, so the context part is 4 + 2 * 4 = 12 bytes, as given to
    // Header() below.
    data.Int(1).Ints({3, 4});
    Record(data, 4, 21001, 6, expected.NewBytes().Raw(std::string("abc\0", 4)));
    Record(data, 4, 21002, 3, expected.NewBytes().Int(1));
    // The untyped value still counts as a property: the header says 3, and this record is 16 bytes
    // with a value size of 0.
    Record(data, 0, 21003, 0, expected.NewBytes());
    expected.Block(JRF_PROPERTIES_NEW, 6, Header(expected, 125, 3, 12), data);
    EXPECT_EQ(written, expected.Bytes());
}

TEST(JRFPropertiesBlock, WriterRefusals)
{
    BKPropertyGroupAPI incomplete;
    incomplete.SetClassType(119);
    // Only one of the four contexts that class 119 needs is set, which is what makes the writer
    // refuse.
    incomplete.SetContext(0, 1);
    JRFParser writer;
    std::string written = jrfmisc::WriteFile(
        writer, "props.jrf", true, false,
        [&]
        {
            JRFPropertiesBlock block(&writer, 1);
            // The result is inverted because the callback reports success to WriteFile(), and here
            // success means that the block was refused.
            const bool refused = !block.WritePropertiesBlock(&incomplete);
            EXPECT_THAT(kavtest::JRFErrorChain(block),
                        HasSubstr("Property block (class: 119) has an illegal context"));
            return refused;
        });
    // An empty builder gives a file without blocks, so equality shows that the refused block left
    // no partial bytes behind.
    EXPECT_EQ(written, JRFFixtureBuilder().Bytes());

    BKPropertyGroupAPI group;
    FillGroup(group);
    // The group itself is complete this time. Only the switch from binary to text form, the third
    // argument, causes the refusal, and the output must hold nothing but the file's opening line
    // and a blank line.
    written = jrfmisc::WriteFile(writer, "props.jrf", false, false,
                                 [&]
                                 {
                                     JRFPropertiesBlock block(&writer, 1);
                                     const bool refused = !block.WritePropertiesBlock(&group);
                                     EXPECT_THAT(kavtest::JRFErrorChain(block),
                                                 HasSubstr("ASCII Settings not supported"));
                                     return refused;
                                 });
    EXPECT_EQ(written, "*JRF-1.00\n\n");
}

TEST(JRFPropertiesBlock, TextFileCannotHoldProperties)
{
    const std::string path = jrfmisc::SaveText("props.jrf", "*JRF-1.00\n*PROPERTIES 1\n");
    // The keyword alone is enough to fail the parse, before any block could be read.
    EXPECT_THAT(jrfmisc::ParseFailure(path), HasSubstr("ASCII Settings not supported"));
}

TEST(JRFPropertiesBlock, FreeGivesANewGroupAndKeepsTheOldOneIntact)
{
    BKPropertyGroupAPI group;
    FillGroup(group);
    auto parser = WriteGroups("props.jrf", false, {{2, &group}});
    auto* block = Find<JRFPropertiesBlock>(*parser, JRF_PROPERTIES, 2);
    ASSERT_TRUE(block && block->ReadBlock());
    // Keeps the first group alive across FreeBlock(). Without this reference the group could be
    // destroyed, the later checks on it would be invalid, and a new group might even get the same
    // address and defeat the pointer comparison.
    GroupRef handedOut(block->GetGroup());
    const int numValues = handedOut.group->GetNumProperties();
    ASSERT_TRUE(block->FreeBlock());
    EXPECT_FALSE(block->IsDataRead());
    ASSERT_NE(block->GetGroup(), handedOut.group);
    // The class type comes back in the new group at once, while values return only with the next
    // ReadBlock().
    EXPECT_EQ(block->GetGroup()->GetClassType(), 119);
    EXPECT_EQ(block->GetGroup()->GetNumProperties(), 0);
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_EQ(block->GetGroup()->GetNumProperties(), numValues);
    // FillGroup() sets context i to 10 + i, so index 3 holds 13.
    EXPECT_EQ(block->GetGroup()->GetContext(3), 13);
    // The second read must fill the new group only; the one handed out earlier keeps its own
    // values.
    EXPECT_EQ(handedOut.group->GetNumProperties(), numValues);
}

TEST(JRFPropertiesBlock, Description)
{
    BKPropertyGroupAPI group;
    group.SetClassType(101);
    group.SetContext(0, 1);
    group.AddPropertyInt(50001, 3, false);
    auto parser = WriteGroups("props.jrf", false, {{7, &group}});
    auto* block = Find<JRFPropertiesBlock>(*parser, JRF_PROPERTIES, 7);
    ASSERT_NE(block, nullptr);
    // Taken before the data is read, so it can show what the header holds, including the property
    // count, but no contexts or values.
    const std::string parsed = kavtest::U8(block->GetDescription());
    EXPECT_THAT(parsed, HasSubstr("*PROPERTIES - ID: 7\nID: 7\nNum properties: 1\nClass Type: "));
    EXPECT_THAT(parsed, HasSubstr(" (ID: 101)"));
    EXPECT_THAT(parsed, testing::Not(HasSubstr("Context")));
    ASSERT_TRUE(block->ReadBlock());
    // After the read the context and the value are appended. Matching the end of the text also
    // proves that nothing follows the last property.
    EXPECT_THAT(kavtest::U8(block->GetDescription()),
                testing::EndsWith("\nContext: [0]:1  \nN/A (50001) = 3"));
}
} // namespace
