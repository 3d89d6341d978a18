// Shared by the tests of the legacy settings blocks and their import: files of hand-made
// legacy blocks in either byte order, the blocks parsed over the parser's unknown blocks,
// records filled with a distinct value in every word, and the groups an import makes.
#pragma once

#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOAPIProperties.h"
#include "BKOArray.h"
#include "BKOError.h"
#include "BKOInfoHandler.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFLegacyBlocks.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "JRFFixtureBuilder.h"
#include "JRFLegacyFixtures.h"
#include "JRFVsParser.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace jrflegacy
{
using kavtest::AddLegacyModel;
using kavtest::JRFLegacyBytes;
using Kind = JRFLegacyBytes::Kind;

// Every word of the record set to a value of its own kind that no default has: ints 1000 +
// word, floats word + 0.25, texts "text<word>".
inline JRFLegacyBytes Filled(Kind kind)
{
    JRFLegacyBytes record(kind);
    for (int w = 1; w < record.NumWords(); ++w)
    {
        if (record.IsText(w))
        {
            record.Text(w, "text" + std::to_string(w));
            w += 19;
        }
        else if (record.IsFloat(w))
            record.Float(w, static_cast<float>(w) + 0.25f);
        else
            record.Int(w, 1000 + w);
    }
    return record;
}

// The words of a record the block read: the file's words below readWords, the table's
// defaults beyond.
template <class RECORD>
void ExpectWords(const RECORD& read, const JRFLegacyBytes& written, int readWords,
                 const std::string& what)
{
    const JRFLegacyBytes defaults(written.GetKind());
    ASSERT_EQ(RECORD::kNumWords, written.NumWords()) << what;
    for (int w = 0; w < RECORD::kNumWords; ++w)
        EXPECT_EQ(read.aiWords[w], w < readWords ? written.IntAt(w) : defaults.IntAt(w))
            << what << ", word " << w;
}

// The parser's warnings, one text each.
class WarningLog : public BKInfoHandler
{
public:
    void Output(int type, const BKString& text) override
    {
        if (type == WARNING)
            lines.push_back(kavtest::U8(text));
    }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }
    std::vector<std::string> lines;
};

// A parsed file and the legacy blocks over its unknown blocks.
class LegacyFile
{
public:
    explicit LegacyFile(const std::string& path, BKInfoHandler* info = nullptr)
        : m_parser(info, BKString(path.c_str()))
    {
        m_bParsed = m_parser.ParseFile(nullptr);
    }
    bool Parsed() const { return m_bParsed; }
    JRFParser& Parser() { return m_parser; }

    JRFUnknownBlock* Unknown(int keywordType)
    {
        for (int i = 0; i < m_parser.GetNumBlocks(JRF_UNKNOWN); ++i)
            if (auto* block = dynamic_cast<JRFUnknownBlock*>(m_parser.GetBlock(JRF_UNKNOWN, i));
                block && block->GetKeywordType() == keywordType)
                return block;
        return nullptr;
    }
    // The block of the class over the first unknown block of its keyword type, parsed.
    template <class BLOCK> std::unique_ptr<BLOCK> Parse(bool* parsed = nullptr)
    {
        auto block = std::make_unique<BLOCK>(&m_parser, 1);
        JRFUnknownBlock* source = Unknown(block->GetBlockType());
        EXPECT_NE(source, nullptr);
        const bool ok = source && block->ParseAt(source);
        if (parsed)
            *parsed = ok;
        return block;
    }

private:
    JRFVsParserJRF m_parser;
    bool m_bParsed = false;
};

// The held error's message, and its first line (a block's own message).
inline std::string Message(BKErrorBase& holder)
{
    BKError error;
    return holder.GetError(error, false) ? kavtest::U8(error.GetMessage()) : std::string();
}
inline std::string FirstLine(BKErrorBase& holder)
{
    const std::string message = Message(holder);
    return message.substr(0, message.find('\n'));
}
// Tests over files in both byte orders, with the library's error echo off.
class ByteOrderTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        m_bReporting = BKIsErrorReporting();
        BKSetErrorReporting(false);
    }
    void TearDown() override { BKSetErrorReporting(m_bReporting); }

    kavtest::JRFFixtureBuilder NewFile() const
    {
        return kavtest::JRFFixtureBuilder({.bigEndian = GetParam()});
    }
    std::string Save(const kavtest::JRFFixtureBuilder& file, const std::string& name) const
    {
        return file.Save(name + (GetParam() ? "-be" : "-le") + ".jrf");
    }

private:
    bool m_bReporting = false;
};

inline std::string ByteOrderName(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "BigEndian" : "LittleEndian";
}

// ---------------------------------------------------------------------------------------
// Files with a model and legacy blocks, read through the registered reader.

// A result step block of the type (scalar 9, vector 10) with result ID 1 and one step that
// names no values.
inline void AddResultBlock(kavtest::JRFFixtureBuilder& file, int typeIndex, int id)
{
    kavtest::JRFBytes step = file.NewBytes();
    step.Int(1).C80("").Float(1).Int(0);
    file.Block(typeIndex, id, file.NewBytes().C80("Result").Int(1).Int(1).Int(-1).Int(0), step);
}

// The reader over a file; the root of its groups.
class LegacyReader
{
public:
    explicit LegacyReader(const std::string& path, BKInfoHandler* info = nullptr) : reader(nullptr)
    {
        if (info)
            reader.GetParser()->SetInfoHandler(info);
        BKStringArray files;
        files.SetGrow(0, BKString(path.c_str()));
        opened = reader.Open(files, nullptr);
        root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
    }
    ~LegacyReader() { BKRefCountClass::Release(root); }
    LegacyReader(const LegacyReader&) = delete;
    LegacyReader& operator=(const LegacyReader&) = delete;

    bool Properties() { return reader.GetProperties(root); }
    // Null beyond the root's children.
    BKPropertyGroupAPI* Group(int i) const
    {
        return i >= 0 && i < root->GetNumChildGroups()
                   ? static_cast<BKPropertyGroupAPI*>(root->GetChildGroup(i))
                   : nullptr;
    }
    // The class type of child i; -1 beyond the children.
    int ClassAt(int i) const { return Group(i) ? Group(i)->GetClassType() : -1; }

    BKAUInterfaceJRFKavrio6 reader;
    bool opened = false;
    BKPropertyGroupAPI* root = nullptr;
};

// The id of a registry name, or the number itself for a user property.
inline int PropertyID(const std::string& name)
{
    if (!name.empty() && name[0] >= '0' && name[0] <= '9')
        return std::atoi(name.c_str());
    const BKPropertyDoc* doc = BKGetAPIProperties().FindByName(BKString(name.c_str()));
    EXPECT_NE(doc, nullptr) << name << " is not in the registry";
    return doc ? doc->GetID() : -1;
}

// One expected value: its property and its value, of the type the variant holds.
struct Color
{
    int r, g, b;
};
struct Pair
{
    int first, second;
};
struct Vec
{
    float x, y, z;
};
using Matrix = std::array<float, 16>;
using Value = std::variant<bool, int, float, Vec, Color, std::string, Pair, Matrix>;
struct Expected
{
    std::string name;
    Value value;
};
struct ExpectedGroup
{
    int classType;
    std::vector<int> contexts;
    std::vector<Expected> values;
};

inline std::string Describe(const BKPropertyValue& v)
{
    BKVector vector;
    BKRGBColor color;
    BKIntPair pair;
    switch (v.GetType())
    {
    case BK_PT_BOOL:
        return v.GetBool() ? "true" : "false";
    case BK_PT_INT:
        return std::to_string(v.GetInt());
    case BK_PT_FLOAT:
        return std::to_string(v.GetFloat());
    case BK_PT_VECTOR:
        v.GetVector(vector);
        return "(" + std::to_string(vector.x) + ", " + std::to_string(vector.y) + ", " +
               std::to_string(vector.z) + ")";
    case BK_PT_COLOR:
        v.GetColor(color);
        return "rgb(" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " +
               std::to_string(color.b) + ")";
    case BK_PT_STRING:
        return "\"" + kavtest::U8(v.GetString()) + "\"";
    case BK_PT_INT_PAIR:
        v.GetIntPair(pair);
        return "(" + std::to_string(pair.first) + ", " + std::to_string(pair.second) + ")";
    case BK_PT_MATRIX:
    {
        BKMatrix4 m;
        v.GetMatrix(m);
        std::string text = "[";
        for (int i = 0; i < 16; ++i)
            text += std::to_string(m[i]) + (i < 15 ? " " : "]");
        return text;
    }
    default:
        return "type " + std::to_string(v.GetType());
    }
}

// Whether the value holds what is expected: its type and value (floats by their float
// equality).
inline bool Matches(const BKPropertyValue& v, const Value& expected)
{
    BKVector vector;
    BKRGBColor color;
    BKIntPair pair;
    auto same = [](float a, float b)
    { return a == b || std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(b)); };
    if (const bool* b = std::get_if<bool>(&expected))
        return v.GetType() == BK_PT_BOOL && v.GetBool() == *b;
    if (const int* i = std::get_if<int>(&expected))
        return v.GetType() == BK_PT_INT && v.GetInt() == *i;
    if (const float* f = std::get_if<float>(&expected))
        return v.GetType() == BK_PT_FLOAT && same(v.GetFloat(), *f);
    if (const Vec* e = std::get_if<Vec>(&expected))
        return v.GetType() == BK_PT_VECTOR && (v.GetVector(vector), true) && same(vector.x, e->x) &&
               same(vector.y, e->y) && same(vector.z, e->z);
    if (const Color* c = std::get_if<Color>(&expected))
        return v.GetType() == BK_PT_COLOR && (v.GetColor(color), true) && color.r == c->r &&
               color.g == c->g && color.b == c->b;
    if (const std::string* s = std::get_if<std::string>(&expected))
        return v.GetType() == BK_PT_STRING && kavtest::U8(v.GetString()) == *s;
    if (const Matrix* m = std::get_if<Matrix>(&expected))
    {
        BKMatrix4 matrix;
        if (v.GetType() != BK_PT_MATRIX)
            return false;
        v.GetMatrix(matrix);
        for (int i = 0; i < 16; ++i)
            if (!same(matrix[i], (*m)[static_cast<size_t>(i)]))
                return false;
        return true;
    }
    const Pair& p = std::get<Pair>(expected);
    return v.GetType() == BK_PT_INT_PAIR && (v.GetIntPair(pair), true) && pair.first == p.first &&
           pair.second == p.second;
}

// The group as expected: class type, contexts, and exactly the values in order.
inline void ExpectGroup(const BKPropertyGroupAPI* group, const ExpectedGroup& expected,
                        const std::string& what)
{
    ASSERT_NE(group, nullptr) << what;
    EXPECT_EQ(group->GetClassType(), expected.classType) << what;
    std::vector<int> contexts;
    for (int i = 0; i < group->GetNumContexts(); ++i)
        contexts.push_back(group->GetContext(i));
    EXPECT_EQ(contexts, expected.contexts) << what;
    const size_t n =
        std::max(expected.values.size(), static_cast<size_t>(group->GetNumProperties()));
    for (size_t i = 0; i < n; ++i)
    {
        const BKPropertyValue* value = i < static_cast<size_t>(group->GetNumProperties())
                                           ? group->GetProperty(static_cast<int>(i))
                                           : nullptr;
        const std::string actual = value ? kavtest::U8(BKGetPropertyName(value->GetID())) + " (" +
                                               std::to_string(value->GetID()) +
                                               ") = " + Describe(*value)
                                         : "nothing";
        if (i >= expected.values.size())
        {
            ADD_FAILURE() << what << ": value " << i << " not expected: " << actual;
            continue;
        }
        const Expected& e = expected.values[i];
        EXPECT_TRUE(value && value->GetID() == PropertyID(e.name) && Matches(*value, e.value))
            << what << ": value " << i << " should be " << e.name << ", is " << actual;
    }
}

// The root's groups as expected, in order, with the IDs from firstID on.
inline void ExpectGroups(const BKPropertyGroupAPI& root, const std::vector<ExpectedGroup>& expected,
                         int firstID, const std::string& what)
{
    ASSERT_EQ(root.GetNumChildGroups(), static_cast<int>(expected.size())) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto* group =
            static_cast<const BKPropertyGroupAPI*>(root.GetChildGroup(static_cast<int>(i)));
        const std::string name = what + ", group " + std::to_string(i);
        ExpectGroup(group, expected[i], name);
        EXPECT_EQ(group->GetID(), firstID + static_cast<int>(i)) << name;
    }
}

// The groups of the class type among the root's children, in order.
inline std::vector<const BKPropertyGroupAPI*> GroupsOf(const BKPropertyGroupAPI& root,
                                                       int classType)
{
    std::vector<const BKPropertyGroupAPI*> out;
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
        if (root.GetChildGroup(i)->GetClassType() == classType)
            out.push_back(static_cast<const BKPropertyGroupAPI*>(root.GetChildGroup(i)));
    return out;
}
} // namespace jrflegacy
