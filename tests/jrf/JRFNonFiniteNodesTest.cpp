// Node coordinates that are NaN or infinite: refused by the node block of every file form
// (text, binary in both byte orders, compressed, JRFVs) and by the reader on the way into
// the data model, including nodes that displacements move.
#include "BKODataInterface.h"
#include "BKOJRFNodeBlocks.h"
#include "JRFReaderTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>

using kavtest::JRFBytes;
using kavtest::JRFFileOptions;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;
using namespace jrfreader;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::unique_ptr<JRFParser> ParseWith(const std::string& path, bool vessa)
{
    const BKString name(path.c_str());
    std::unique_ptr<JRFParser> parser = vessa ? std::make_unique<JRFVsParserJRF>(nullptr, name)
                                              : std::make_unique<JRFParser>(nullptr, name);
    EXPECT_TRUE(parser->ParseFile(nullptr)) << kavtest::JRFErrorChain(*parser);
    return parser;
}

// Reads node block 1 and checks the outcome: refused with the node's number (and ID), or
// read with the given second node.
void ExpectNodeRead(JRFParser& parser, const char* refusal, const BKVector& second)
{
    auto* block = dynamic_cast<JRFNodeBlock*>(parser.FindBlock(JRF_NODES, 1));
    ASSERT_NE(block, nullptr);
    if (!refusal)
    {
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ASSERT_EQ(block->GetNodes().GetCount(), 3);
        EXPECT_EQ(block->GetNodes()[1], second);
        return;
    }
    EXPECT_FALSE(block->ReadBlock());
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
    const std::string chain = kavtest::JRFErrorChain(*block);
    EXPECT_THAT(chain, HasSubstr(refusal));
    EXPECT_THAT(chain, HasSubstr("not a finite number (NaN or infinity)"));
    EXPECT_THAT(chain, HasSubstr("Block Type: *NODES. ID: 1"));
    // Nothing of the refused coordinates stays for a caller to draw.
    EXPECT_EQ(block->GetNodes().GetCount(), 0);
}
} // namespace

TEST(JRFNonFiniteNodes, TextLinesWithNaNOrInfinityAreRefused)
{
    struct Case
    {
        const char* name;
        const char* directive;
        const char* secondLine;
        // Null: the block reads, its second node being expected.
        const char* refusal;
        BKVector expected;
    };
    const Case cases[] = {
        {"finite values read", "%NO_ID", "1.5 -2 3e5", nullptr, BKVector(1.5f, -2, 3e5f)},
        {"finite values with IDs read", "%WITH_ID", "8 1 2 3", nullptr, BKVector(1, 2, 3)},
        {"nan x", "%NO_ID", "nan 0 0", "Node 2 has", {}},
        {"NaN y in capitals", "%NO_ID", "0 NaN 0", "Node 2 has", {}},
        {"inf z", "%NO_ID", "0 0 inf", "Node 2 has", {}},
        {"-infinity x", "%NO_ID", "-infinity 0 0", "Node 2 has", {}},
        {"overflow to infinity", "%NO_ID", "0 1e39 0", "Node 2 has", {}},
        {"negative overflow", "%NO_ID", "0 0 -3e40", "Node 2 has", {}},
        {"nan with its node ID", "%WITH_ID", "8 0 nan 0", "Node 2 (ID 8) has", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool withIDs = std::string(c.directive) == "%WITH_ID";
        const std::string body = std::string("*NODES 1\n") + c.directive + "\n" +
                                 (withIDs ? "7 0 0 0\n" : "0 0 0\n") + c.secondLine + "\n" +
                                 (withIDs ? "9 1 1 1\n" : "1 1 1\n");
        for (bool vessa : {false, true})
        {
            SCOPED_TRACE(vessa ? "JRFVs parser" : "JRF parser");
            auto parser = ParseWith(WriteText(body, "nodes.jrf"), vessa);
            ExpectNodeRead(*parser, c.refusal, c.expected);
        }
    }
}

TEST(JRFNonFiniteNodes, BinaryValuesWithNaNOrInfinityAreRefusedInEveryForm)
{
    struct Case
    {
        const char* name;
        bool withIDs;
        BKVector second;
        const char* refusal;
    };
    const Case cases[] = {
        {"finite values read", false, BKVector(1.5f, -2, 3e5f), nullptr},
        {"largest float reads", true, BKVector(3.4028235e38f, -3.4028235e38f, 0), nullptr},
        {"nan x", false, BKVector(kNaN, 0, 0), "Node 2 has"},
        {"inf y", false, BKVector(0, kInf, 0), "Node 2 has"},
        {"-inf z", false, BKVector(0, 0, -kInf), "Node 2 has"},
        {"nan with its node ID", true, BKVector(0, 0, kNaN), "Node 2 (ID 8) has"},
        {"inf with its node ID", true, BKVector(-kInf, 0, 0), "Node 2 (ID 8) has"},
    };
    struct Form
    {
        const char* name;
        JRFFileOptions options;
    };
    const Form forms[] = {
        {"little-endian", {}},
        {"big-endian", {.bigEndian = true}},
        {"compressed big-endian", {.bigEndian = true, .compressed = true}},
        {"JRFVs little-endian", {.vessa = true, .vendor = 17, .endMarker = -47474747}},
        {"JRFVs big-endian",
         {.bigEndian = true, .vessa = true, .vendor = 17, .endMarker = -47474747}},
    };
    for (const Case& c : cases)
    {
        for (const Form& form : forms)
        {
            SCOPED_TRACE(std::string(c.name) + ", " + form.name);
            JRFFixtureBuilder file(form.options);
            JRFBytes data = file.NewBytes();
            const BKVector nodes[3] = {BKVector(0, 0, 0), c.second, BKVector(1, 1, 1)};
            for (int i = 0; i < 3; ++i)
            {
                if (c.withIDs)
                    data.Int(7 + i);
                data.Vec(nodes[i].x, nodes[i].y, nodes[i].z);
            }
            file.Block(JRF_NODES, 1, file.NewBytes().Int(c.withIDs ? 1 : 0).Int(3), data);
            auto parser = ParseWith(file.Save("nodes.jrf"), form.options.vessa);
            ExpectNodeRead(*parser, c.refusal, c.second);
        }
    }
}

namespace
{
// Two quadrilaterals over six nodes, node 5 being the one a case spoils; one state.
std::string Strip(const char* node5)
{
    return std::string("*NODES 1\n0 0 0\n1 0 0\n2 0 0\n0 1 0\n") + node5 +
           "\n2 1 0\n"
           "*ELEMENTS 10\n%NODES #1\n%QUADS\n1 2 5 4\n2 3 6 5\n"
           "*KAVRIOGEOMETRY 1\n%ELEMENTS\n10\n";
}

class JRFNonFiniteModelTest : public ReaderFixture
{
};
} // namespace

TEST_F(JRFNonFiniteModelTest, AModelWithANonFiniteNodeIsNotLoaded)
{
    struct Case
    {
        const char* name;
        jrfreader::Form form;
        // Text: the fifth node's line. Binary: its z, put in place of a marker value.
        const char* node5;
        float z;
    };
    const Case cases[] = {
        {"text nan", jrfreader::Form::Text, "1 nan 0", 0},
        {"text infinity", jrfreader::Form::Text, "inf 1 0", 0},
        {"text overflow", jrfreader::Form::Text, "1 1 -1e39", 0},
        {"binary nan", jrfreader::Form::Binary, nullptr, kNaN},
        {"compressed infinity", jrfreader::Form::Compressed, nullptr, kInf},
        {"JRFVs -infinity", jrfreader::Form::Vessa, nullptr, -kInf},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path;
        if (c.node5)
            path = WriteText(Strip(c.node5), "strip.jrf");
        else
        {
            // The binary forms are written from a finite file; the marker's four bytes (the
            // writer's byte order) then become the case's value.
            const float marker = 12345.0f;
            path = Rewrite(WriteText(Strip("1 1 12345"), "strip.jrf"), c.form,
                           std::string("strip_") + FormName(c.form) + ".jrf");
            std::string bytes = kavtest::ReadFileBytes(path);
            const std::string from(reinterpret_cast<const char*>(&marker), 4);
            const size_t at = bytes.find(from);
            ASSERT_NE(at, std::string::npos);
            ASSERT_EQ(bytes.find(from, at + 1), std::string::npos);
            bytes.replace(at, 4, std::string(reinterpret_cast<const char*>(&c.z), 4));
            ASSERT_TRUE(kavtest::WriteFileBytes(path, bytes));
        }
        BKDatabase* db = Create(path);
        ASSERT_NE(db, nullptr);
        const bool loaded =
            db->Open(nullptr) && db->AddStates(StateIDs(*db), nullptr, false, nullptr);
        EXPECT_FALSE(loaded);
        const std::string chain = kavtest::JRFErrorChain(*db);
        EXPECT_THAT(chain, HasSubstr("Error reading node block: 1"));
        EXPECT_THAT(chain, HasSubstr("Node 5 has a coordinate that is not a finite number"));
        // The state has no geometry to draw.
        BKDataFEMModel* model = Model(*db, 1);
        EXPECT_EQ(model ? model->GetGeometry() : nullptr, nullptr);
        manager->DeleteAllDatabases();
    }
}

TEST_F(JRFNonFiniteModelTest, DisplacementsToNonFiniteCoordinatesAreRefused)
{
    struct Case
    {
        const char* name;
        const char* kind;
        // The value of the fifth node; every other node's value is 0 0 0.
        const char* value;
        // Null: the displaced nodes load; the fifth node's position is expected.
        const char* error;
        BKVector node5;
    };
    const Case cases[] = {
        {"finite relative displacement", "%RELATIVE", "0 0 1", nullptr, BKVector(1, 1, 1)},
        {"large finite position", "%ABSOLUTE", "1e30 0 0", nullptr, BKVector(1e30f, 0, 0)},
        {"nan relative displacement", "%RELATIVE", "0 nan 0", "Node 5 of part", {}},
        {"infinite absolute position", "%ABSOLUTE", "inf 0 0", "Node 5 of part", {}},
        {"overflow to infinity", "%RELATIVE", "0 0 -1e39", "Node 5 of part", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string results = "*RESULTS 50\n%PER_NODE #1\n%DIMENSION 3\n";
        for (int i = 1; i <= 6; ++i)
            results += i == 5 ? std::string(c.value) + "\n" : std::string("0 0 0\n");
        results += std::string("*KAVRIODISPLACEMENT 3\n") + c.kind + "\n%STEP 1\n50\n";
        BKDatabase* db = Open(WriteText(Strip("1 1 0") + results, "moved.jrf"));
        ASSERT_NE(db, nullptr);
        LoadSpec load({}, {}, {3});
        const bool loaded = db->AddStates(StateIDs(*db), &load.spec, false, nullptr);
        if (!c.error)
        {
            ASSERT_TRUE(loaded) << kavtest::JRFErrorChain(*db);
            BKDataDisplacements* displacement = Model(*db, 1)->GetDisplacement(3);
            ASSERT_NE(displacement, nullptr);
            const BKNodes* nodes = displacement->GetPartDisplacements(0)->GetNodes();
            ASSERT_NE(nodes, nullptr);
            EXPECT_EQ((*nodes->GetCoordinates())[4], c.node5);
        }
        else
        {
            EXPECT_FALSE(loaded);
            const std::string chain = kavtest::JRFErrorChain(*db);
            EXPECT_THAT(chain, HasSubstr(c.error));
            EXPECT_THAT(chain, HasSubstr("is displaced to a coordinate that is not a finite "
                                         "number (*RESULTS block 50)"));
            EXPECT_THAT(chain, HasSubstr("1007"));
        }
        manager->DeleteAllDatabases();
    }
}
