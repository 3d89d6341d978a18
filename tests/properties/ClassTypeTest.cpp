#include "BKOClassType.h"
#include "BKOString.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace
{
std::string Text(const char16_t* text)
{
    return kavtest::U8(BKString(text));
}

// Every named constant must be the id of the record of the same name.
#define KAV_CT(name)                                                                               \
    {                                                                                              \
        name, u"" #name                                                                            \
    }
struct NamedType
{
    int id;
    const char16_t* name;
};
const NamedType kNamedTypes[] = {
    KAV_CT(BK_CT_VIEW_SETTINGS),
    KAV_CT(BK_CT_BACKGROUND),
    KAV_CT(BK_CT_ANIMATION_CONTROL),
    KAV_CT(BK_CT_ANIMATION_FRAME),
    KAV_CT(BK_CT_NAVIGATION_SETUP),
    KAV_CT(BK_CT_FRAME_SET_ATTRIBUTES),
    KAV_CT(BK_CT_SCALAR_SETTINGS),
    KAV_CT(BK_CT_VECTOR_SETTINGS),
    KAV_CT(BK_CT_COLOR_LEGEND_SETTINGS),
    KAV_CT(BK_CT_COLOR_LEGEND_LEVEL),
    KAV_CT(BK_CT_CLIPPING_SETTINGS),
    KAV_CT(BK_CT_SET_ATTRIBUTES),
    KAV_CT(BK_CT_FRAME_GENERATOR_SETTINGS),
    KAV_CT(BK_CT_CUTPLANE),
    KAV_CT(BK_CT_ISO_SURFACE),
    KAV_CT(BK_CT_PARTICLE_TRACE),
    KAV_CT(BK_CT_PARTICLE_TRACE_ATTRIBUTES),
    KAV_CT(BK_CT_PART_ATTRIBUTES),
    KAV_CT(BK_CT_MIRROR_SETTINGS),
    KAV_CT(BK_CT_CUT_SURFACE),
    KAV_CT(BK_CT_VIEW_TEXT),
    KAV_CT(BK_CT_ANNOTATION),
    KAV_CT(BK_CT_PARTICLE_TRACE_METHOD),
    KAV_CT(BK_CT_EMBEDDED_2D_PLOT),
    KAV_CT(BK_CT_EMBEDDED_2D_PLOT_CURVE),
    KAV_CT(BK_CT_NAVIGATION_CUBE),
    KAV_CT(BK_CT_LIGHTING),
};
#undef KAV_CT
} // namespace

TEST(ClassTypeTest, ConstantsNameTheirRecords)
{
    static_assert(sizeof(kNamedTypes) / sizeof(kNamedTypes[0]) == BK_NUM_CLASS_TYPES);
    for (const NamedType& t : kNamedTypes)
        EXPECT_EQ(kavtest::U8(BKGetClassTypeName(t.id)), Text(t.name)) << t.id;
    EXPECT_EQ(BK_CT_VIEW_CASE, 100);
}

// The table covers 101..128 without 106, each id once, with distinct two-letter codes, and
// the context count of each type is the number of documented context entries, numbered
// "0: ", "1: ", ... in order.
TEST(ClassTypeTest, TableRecordsAgreeWithContextCounts)
{
    std::set<int> ids;
    std::set<std::string> codes;
    for (const BKClassTypeRecord& record : BKClassTypeTable)
    {
        SCOPED_TRACE(record.id);
        EXPECT_TRUE(ids.insert(record.id).second);
        EXPECT_GE(record.id, 101);
        EXPECT_LE(record.id, 128);
        EXPECT_NE(record.id, 106);

        const std::string code = Text(record.code);
        ASSERT_EQ(code.size(), 2u);
        EXPECT_TRUE(isupper(static_cast<unsigned char>(code[0])) &&
                    isupper(static_cast<unsigned char>(code[1])));
        EXPECT_TRUE(codes.insert(code).second);
        EXPECT_EQ(Text(record.name).rfind("BK_CT_", 0), 0u);
        EXPECT_FALSE(Text(record.description).empty());

        const std::string contexts = Text(record.contextText);
        int lines = 0;
        size_t start = 0;
        while (start <= contexts.size())
        {
            size_t end = contexts.find('\n', start);
            if (end == std::string::npos)
                end = contexts.size();
            const std::string line = contexts.substr(start, end - start);
            EXPECT_EQ(line.rfind(std::to_string(lines) + ": ", 0), 0u) << line;
            ++lines;
            start = end + 1;
        }
        EXPECT_EQ(BKGetClassTypeNumContexts(record.id), lines);
    }
    EXPECT_EQ(ids.size(), 27u);
}

TEST(ClassTypeTest, IdsOutsideTheTable)
{
    struct Case
    {
        int id;
        const char* name;
        int contexts;
    };
    const Case cases[] = {
        {100, "N/A", 1},
        {106, "N/A", -1},
        {99, "N/A", -1},
        {129, "N/A", -1},
        {500, "N/A", -1},
        {-1, "N/A", -1},
        {0, "N/A", -1},
        {INT_MIN, "N/A", -1},
        {INT_MAX, "N/A", -1},
        {101, "BK_CT_VIEW_SETTINGS", 1},
        {128, "BK_CT_LIGHTING", 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(kavtest::U8(BKGetClassTypeName(c.id)), c.name) << c.id;
        EXPECT_EQ(BKGetClassTypeNumContexts(c.id), c.contexts) << c.id;
    }
}
