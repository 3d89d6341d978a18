/*
 * Checks the table of 599 API property records: its order, ids, names, types, default texts and
 * lookups. Most tests read the one shared registry through a const reference; the name lookup test
 * builds a registry of its own so that it can add a record. The count and address are also
 * captured during static initialisation and compared later, which shows that the registry is
 * complete however early it is asked for. ExpandRanges and ClassCode turn the compact expectation
 * tables into ids and class codes to compare with the records.
 */
#include "BKOAPIProperties.h"

#include "BKOString.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using kavtest::U8;

namespace
{
// Read while the test program's own statics are made, in an order relative to the
// library's statics that the language leaves open.
const int g_iCountDuringStaticInit = BKGetAPIProperties().GetCount();
// Kept so that a test can confirm that a call made before main and one made later refer to the
// same object.
const BKAPIProperties* g_pRegistryDuringStaticInit = &BKGetAPIProperties();

const BKAPIProperties& Registry()
{
    return BKGetAPIProperties();
}

// "1001-1030, 1033" -> every id of the ranges.
std::vector<int> ExpandRanges(const std::string& text)
{
    std::vector<int> ids;
    size_t pos = 0;
    while (pos < text.size())
    {
        // Without a further comma the item runs to the end of the text. pos then becomes one more
        // than the size, which ends the loop.
        size_t comma = text.find(',', pos);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(pos, comma - pos);
        const size_t dash = item.find('-');
        // Without a dash, substr takes the whole item and last falls back to first, so "1033"
        // yields one id. atoi skips leading blanks, so a space after a comma does no harm. A dash
        // always separates two ids here, so negative ids cannot be written.
        const int first = std::atoi(item.substr(0, dash).c_str());
        const int last =
            dash == std::string::npos ? first : std::atoi(item.substr(dash + 1).c_str());
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
        pos = comma + 1;
    }
    return ids;
}

// The third token of a property name, its class code.
std::string ClassCode(const BKPropertyDoc& doc)
{
    // In "BK_PI_BG_TYPE" the underscores are at 2, 5 and 8, so two characters from position 6 give
    // "BG". If a third underscore is absent, the length becomes huge and substr cuts it at the end
    // of the name.
    const std::string name = U8(doc.m_sName);
    const size_t first = name.find('_');
    const size_t second = name.find('_', first + 1);
    const size_t third = name.find('_', second + 1);
    return name.substr(second + 1, third - second - 1);
}
} // namespace

TEST(PropertyRegistry, IsBuiltBeforeMainAndShared)
{
    // The full count matters, not just a valid object: a registry caught half built during static
    // initialisation would give a smaller number.
    EXPECT_EQ(g_iCountDuringStaticInit, 599);
    EXPECT_EQ(g_pRegistryDuringStaticInit, &Registry());
    EXPECT_EQ(std::u16string(Registry().GetClassName()), u"BKAPIProperties");
}

TEST(PropertyRegistry, RecordsAreUniqueTypedAndFoundByIdAndName)
{
    const BKAPIProperties& registry = Registry();
    ASSERT_EQ(registry.GetCount(), 599);
    // Valid indexes are 0 to 598. The values just outside on either side must give null.
    EXPECT_EQ(registry.GetPropertyDoc(-1), nullptr);
    EXPECT_EQ(registry.GetPropertyDoc(599), nullptr);

    // insert reports false in second when the element is already present, so a repeated id or name
    // fails at its own record.
    std::set<int> ids;
    std::set<std::string> names;
    std::set<int> hashes;
    for (int i = 0; i < registry.GetCount(); ++i)
    {
        const BKPropertyDoc* doc = registry.GetPropertyDoc(i);
        ASSERT_NE(doc, nullptr) << i;
        const std::string name = U8(doc->m_sName);
        SCOPED_TRACE(name);
        EXPECT_TRUE(ids.insert(doc->m_iID).second);
        EXPECT_TRUE(names.insert(name).second);
        // Only collected here; the size of the set is compared after the loop.
        hashes.insert(doc->m_iNameHash);
        EXPECT_NE(doc->m_iType, 0);
        // The stored type must be the one derived from the name, so a record whose name prefix and
        // type disagree is caught here.
        EXPECT_EQ(doc->m_iType, BKAPIProperties::GetTypeFromName(doc->m_sName));
        EXPECT_EQ(doc->m_iNameHash, doc->m_sName.GetHash());
        // Registered ids must stay out of the ranges reserved for user properties, or a user
        // property could share an id with an API property.
        EXPECT_FALSE(BKIsUserPropertyID(doc->m_iID));
        EXPECT_NE(doc->m_sDescription.GetText(), nullptr);
        EXPECT_FALSE(doc->m_sDescription.IsEmpty());
        // Pointers are compared, so each lookup has to return this very record and not another one
        // with equal contents.
        EXPECT_EQ(registry.FindByID(doc->m_iID), doc);
        EXPECT_EQ(registry.FindByName(doc->m_sName), doc);
        EXPECT_EQ(BKGetPropertyName(doc->m_iID), doc->m_sName);
    }
    // Every name has its own hash, so a hash match alone never picks the wrong record.
    EXPECT_EQ(hashes.size(), 599u);
}

// Class by class in registration order, each with its record count and the ids it owns.
TEST(PropertyRegistry, ClassesComeInOrderWithTheirIdRanges)
{
    struct ClassBlock
    {
        const char* code;
        int count;
        // Ranges in the form ExpandRanges reads, both ends included. For "CL", 9001-9013 gives 13
        // ids and 9016-9035 gives 20, together the 33 of its count.
        const char* ids;
    };
    const ClassBlock blocks[] = {
        {"VS", 107,
         "1001-1030,1033-1041,1043,1046,1048-1050,1060-1068,1080-1096,1098-1110,1301-1308,"
         "1401-1408,1501-1507,1901"},
        {"BG", 7, "2001-2007"},
        {"NC", 30, "23001-23030"},
        {"AC", 8, "3001-3008"},
        {"AF", 4, "3501-3504"},
        {"NS", 12, "4001-4012"},
        {"LT", 16, "5001-5002,5101-5102,5201-5205,5301-5307"},
        {"FS", 15, "6001-6015"},
        {"SA", 10, "7001-7010"},
        {"VA", 24, "8001-8008,8010-8025"},
        {"CL", 33, "9001-9013,9016-9035"},
        {"LL", 10, "9501-9510"},
        {"CS", 5, "10001-10005"},
        {"SE", 1, "11001"},
        {"FG", 20, "12002-12014,12016-12017,12019-12023"},
        {"CP", 20, "13001-13012,13030-13037"},
        {"CU", 8, "18001-18008"},
        {"IS", 6, "14001-14006"},
        {"PT", 15, "15001-15015"},
        {"TA", 36, "15501-15531,15541-15545"},
        {"TM", 9, "15751-15759"},
        {"PA", 75, "16001-16058,16100-16116"},
        {"MI", 21, "17001-17021"},
        {"VT", 13, "19001-19013"},
        {"AN", 65, "20001-20013,20015-20019,20030-20045,20060,20062-20068,20090-20112"},
        {"EP", 22, "21001-21022"},
        {"EC", 7, "22001-22007"},
    };
    const BKAPIProperties& registry = Registry();
    // Runs on across the blocks and is not reset, so the blocks must follow each other without
    // gaps: "VS" takes 0 to 106, "BG" 107 to 113 and "NC" starts at 114.
    int index = 0;
    for (const ClassBlock& block : blocks)
    {
        SCOPED_TRACE(block.code);
        const std::vector<int> expected = ExpandRanges(block.ids);
        // Checks the expectation table against itself first, so a mistyped range is not mistaken
        // for a fault in the registry.
        ASSERT_EQ(static_cast<int>(expected.size()), block.count);
        std::set<int> got;
        for (int k = 0; k < block.count; ++k, ++index)
        {
            const BKPropertyDoc* doc = registry.GetPropertyDoc(index);
            ASSERT_NE(doc, nullptr);
            EXPECT_EQ(ClassCode(*doc), block.code) << U8(doc->m_sName);
            got.insert(doc->m_iID);
        }
        // Compared as sets, so the order of ids within a class is left open; only the order of the
        // classes is fixed.
        EXPECT_EQ(got, std::set<int>(expected.begin(), expected.end()));
    }
    // Ending exactly at the total shows that no record lies outside the listed classes.
    EXPECT_EQ(index, 599);
}

TEST(PropertyRegistry, SampleRecordsOfEveryTable)
{
    struct Row
    {
        int index; // position in registration order, -1 when not checked
        int id;
        const char16_t* name;
        int type;
        const char16_t* defaultText;
        const char16_t* description; // null when not checked
    };
    // The indexes that are given pin block borders: 106 is the last "VS" record, 107 the first
    // "BG" record, 114 the first "NC" record and 598 the last record of all. Default texts are
    // compared letter for letter, including remarks in parentheses, since they are kept as text
    // and not as parsed values.
    const Row rows[] = {
        {0, 1001, u"BK_PS_VS_VIEW_TITLE", 6, u"",
         u"The name of the view. Can be shown in the 3D view and in the info box."},
        {2, 1009, u"BK_PB_VS_SHOW_DESCRIPTION", 3, u"BK_FALSE", nullptr},
        {-1, 1082, u"BK_PI_VS_AX_FIXED_ANCHOR", 1, u"3: (Bottom Left)", nullptr},
        {-1, 1402, u"BK_PG_VS_LO_LOGO_IMAGE", 9, u"NULL",
         u"A pointer to the BKRGBImage storing the view logo"},
        {106, 1901, u"BK_PS_VS_IB_CUSTOMTEXT", 6, u"", u"Infobox: Custom text"},
        {107, 2001, u"BK_PI_BG_TYPE", 1, u"0 (SINGLE)", nullptr},
        {114, 23001, u"BK_PB_NC_ENABLE", 3, u"BK_FALSE", nullptr},
        {-1, 23017, u"BK_PC_NC_X_AXIS_COLOR", 7, u"Red", u"The color of the X axis arrow"},
        {-1, 3504, u"BK_PI_AF_FRAME_SET_ID", 1, u"-1", nullptr},
        {-1, 4001, u"BK_PM_NS_NAVIGATION_MATRIX", 5, u"Identity", nullptr},
        {-1, 5203, u"BK_PV_LT_SH_SUN_DIRECTION", 4, u"0 0 -1", nullptr},
        {-1, 6001, u"BK_PF_FS_OUTLINE_CREASE_ANGLE", 2, u"1.047196 (60 deg)",
         u"Outline crease angle in radians"},
        {-1, 10005, u"BK_PB_CS_ENABLE_PLANE", 3, u"BK_TRUE", nullptr},
        {-1, 11001, u"BK_PC_SE_SET_COLOR", 7, u"Auto", nullptr},
        {-1, 12007, u"BK_PR_FG_FRINGE_RESULT_ID", 8, u"-1", nullptr},
        {-1, 17014, u"BK_PV_MI_ORIETATION_PLANE_1", 4, u"<0,1,0>", nullptr},
        {-1, 7009, u"BK_PI_SA_NUM_CONTOUR_LEVELS", 1, u"17", nullptr},
        {-1, 8025, u"BK_PV_VA_DISPLAY_OFFSET_VECTOR", 4, u"0 0 0", nullptr},
        {-1, 9016, u"BK_PS_CL_DESCRIPTION", 6, u"",
         u"Description text of the legend. Shown above the legend. Can contain many lines: use "
         u"\\n to mark a new line"},
        {-1, 9510, u"BK_PI_LL_BOTTOM_ALPHA", 1, u"255", nullptr},
        {-1, 16027, u"BK_PC_PA_SPECULAR_FRONT", 7, u"<0.4,0.4,0.4>", nullptr},
        {-1, 16053, u"BK_PF_PA_MIN_VISIBLE_DISTANCE", 2, u"BK_UNDEFINED_FLOAT", nullptr},
        {-1, 16116, u"BK_PB_PA_TX_AUTO_IMAGE_SCALE", 3, u"BK_TRUE", nullptr},
        {-1, 13037, u"BK_PI_CP_ATTACH_TO_PART_INDEX", 1, u"-1", nullptr},
        {-1, 18007, u"BK_PP_CU_PART_IFS_PTR", 9, u"NULL", nullptr},
        {-1, 18008, u"BK_PN_CU_NODES_PTR", 9, u"NULL", nullptr},
        {-1, 14003, u"BK_PR_IS_ISO_SCALAR_RESULT_ID", 8, u"-1", nullptr},
        {-1, 15011, u"BK_PF_PT_POINT_ON_SURF_THRESHOLD", 2, u"1e-6", nullptr},
        {-1, 15545, u"BK_PF_TA_RIBBON_REL_THICKNESS", 2, u"0.1667", nullptr},
        {-1, 15759, u"BK_PV_TM_M_GRAVITY", 4, u"<0,0,-9.81>", u"Gravity acceleration vector"},
        {-1, 19008, u"BK_PT_VT_BACKGROUND_COLOR", 11, u"<1,0,1,1>", nullptr},
        {-1, 20016, u"BK_PA_AN_NOTE_ANC_PART_ITEM", 12, u"<-1,-1,-1,-1,-1,0>", nullptr},
        {-1, 21004, u"BK_PF_EP_X_MIN", 2, u"",
         u"The min value of the X axis. Do not specify for auto scale"},
        {598, 22007, u"BK_PC_EC_POINT_MARKER_COLOR", 7, u"<254,254,254>", u"Point marker color"},
    };
    const BKAPIProperties& registry = Registry();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        const BKPropertyDoc* byId = registry.FindByID(row.id);
        const BKPropertyDoc* byName = registry.FindByName(BKString(row.name));
        // Fatal because the checks below dereference byId. byName needs no check of its own, as it
        // must equal byId.
        ASSERT_NE(byId, nullptr);
        EXPECT_EQ(byName, byId);
        EXPECT_EQ(U8(byId->m_sName), U8(BKString(row.name)));
        EXPECT_EQ(byId->m_iType, row.type);
        EXPECT_EQ(U8(byId->m_sDefault), U8(BKString(row.defaultText)));
        if (row.description)
        {
            EXPECT_EQ(U8(byId->m_sDescription), U8(BKString(row.description)));
        }
        if (row.index >= 0)
        {
            EXPECT_EQ(registry.GetPropertyDoc(row.index), byId);
        }
        EXPECT_EQ(BKGetPropertyName(row.id), BKString(row.name));
    }
}

TEST(PropertyRegistry, AbsentIdsAndNames)
{
    const BKAPIProperties& registry = Registry();
    // Covers gaps inside classes such as 1031 and 1097, the neighbours of ranges such as 2000 and
    // 16059, ids in the user ranges such as 15900 and 50000, and the limits of int.
    for (int id : {1031, 1032, 1042, 1097, 2000, 12001, 12015, 15900, 16000, 16059, 50000, 0, -1,
                   INT_MAX, INT_MIN})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(registry.FindByID(id), nullptr);
        EXPECT_EQ(U8(BKGetPropertyName(id)), "N/A");
    }
    // The near misses are one letter short, one blank too long, in lower case or with another type
    // letter, so the lookup must match exactly. "N/A", the answer for an unknown id, must not
    // itself be found as a name.
    for (const char16_t* name :
         {u"", u"BK_PI_BG_TYP", u"BK_PI_BG_TYPE ", u"bk_pi_bg_type", u"BK_PF_BG_TYPE", u"N/A"})
        EXPECT_EQ(registry.FindByName(BKString(name)), nullptr) << U8(BKString(name));
    EXPECT_EQ(registry.FindByName(BKString()), nullptr);
}

// "BK_PI_BG_ENCUQFJ" has the same RS hash as the registered "BK_PI_BG_TYPE".
TEST(PropertyRegistry, NameLookupComparesTextAfterHash)
{
    const BKString registered(u"BK_PI_BG_TYPE");
    const BKString imposter(u"BK_PI_BG_ENCUQFJ");
    // Precondition of the whole test. If the hash function changes, it stops here instead of
    // passing without a collision to examine.
    ASSERT_EQ(imposter.GetHash(), registered.GetHash());

    EXPECT_EQ(Registry().FindByName(imposter), nullptr);

    // A new registry already holds the 599 standard records, so the added one lands at index 599.
    BKAPIProperties local;
    ASSERT_TRUE(local.AddPropertyDoc(99001, 0, imposter, BKString(u"7"), BKString(u"same hash")));
    const BKPropertyDoc* added = local.GetPropertyDoc(599);
    ASSERT_NE(added, nullptr);
    // The type is stored as passed, 0, until SetTypesFromNames derives it from the name; the "PI"
    // token then gives 1.
    EXPECT_EQ(added->m_iType, 0);
    local.SetTypesFromNames();
    EXPECT_EQ(added->m_iType, 1);
    EXPECT_EQ(added->m_iNameHash, registered.GetHash());

    // Two records now share a hash, and each name must still lead to its own: 99001 for the added
    // one and 2001 for the registered one.
    const BKPropertyDoc* found = local.FindByName(imposter);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_iID, 99001);
    ASSERT_NE(local.FindByName(registered), nullptr);
    EXPECT_EQ(local.FindByName(registered)->m_iID, 2001);
    EXPECT_EQ(local.FindByID(99001), added);
}

TEST(PropertyRegistry, TypeFromSecondNameToken)
{
    struct Case
    {
        const char16_t* name;
        int type;
    };
    // The second token must match as a whole and in upper case, so "PIX", "P" and "pi" give 0. It
    // may end the name, as in "BK_PI", and the first token may be empty, as in "_PT_". In "BK__PI"
    // the second token is the empty one, so the later "PI" does not count. "PP", "PN" and "PG"
    // share type 9.
    const Case cases[] = {
        {u"BK_PI_X", 1}, {u"BK_PF_X", 2},  {u"BK_PB_X", 3},  {u"BK_PV_X", 4}, {u"BK_PM_X", 5},
        {u"BK_PS_X", 6}, {u"BK_PC_X", 7},  {u"BK_PR_X", 8},  {u"BK_PP_X", 9}, {u"BK_PN_X", 9},
        {u"BK_PG_X", 9}, {u"BK_PT_X", 11}, {u"BK_PA_X", 12}, {u"BK_PI", 1},   {u"_PT_", 11},
        {u"BK_PX_X", 0}, {u"BK_pi_X", 0},  {u"BK_PIX_X", 0}, {u"BK_P_X", 0},  {u"PI_BK_X", 0},
        {u"BK__PI", 0},  {u"BKPI", 0},     {u"", 0},         {u"BK_PD_X", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKAPIProperties::GetTypeFromName(BKString(c.name)), c.type)
            << U8(BKString(c.name));
    EXPECT_EQ(BKAPIProperties::GetTypeFromName(BKString()), 0);
}

TEST(PropertyRegistry, UserPropertyIdRanges)
{
    struct Case
    {
        int id;
        bool user;
    };
    // Both ends of 15900 to 16000 are included, and the second range runs from 50000 up to the
    // largest int. 16001 must be rejected because the registered "PA" ids begin there.
    const Case cases[] = {{15899, false}, {15900, true},  {15950, true},    {16000, true},
                          {16001, false}, {49999, false}, {50000, true},    {INT_MAX, true},
                          {0, false},     {-1, false},    {INT_MIN, false}, {1001, false}};
    for (const Case& c : cases)
        EXPECT_EQ(BKIsUserPropertyID(c.id), c.user) << c.id;
}
