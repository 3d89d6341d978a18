// The stored settings of JRFx cases (fixture tests/data/jrfxrd-caseprops, database 4): the
// property groups read and completed with textures, cube faces, the logo and the geometry of
// cut surfaces, the images shared through the registry, and the failures with their texts.
#include "BKOArray.h"
#include "BKOClassType.h"
#include "BKODataImageManager.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKOIFSGeometry.h"
#include "BKOImage.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONodes.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using kavtest::U8;

namespace
{
constexpr int kDatabaseID = 4;

class JRFxReaderCasePropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_instance.Init()); }

    // Opens database 4 of the fixture (or its encrypted twin) in the reader.
    void Open(BKDataJRFxInterface& reader, const char* archive = "jrfxrd-caseprops.zip",
              const char16_t* password = nullptr)
    {
        if (password)
            reader.SetPassword(BKString(password));
        BKStringArray names;
        names.SetGrow(0, Name(archive));
        ASSERT_TRUE(reader.Open(names, nullptr)) << kavtest::ErrorText(reader);
    }
    static BKString Name(const char* archive)
    {
        return BKString(
            (kavtest::JRFxArchive(archive) + "|" + std::to_string(kDatabaseID)).c_str());
    }

    BKDataImageManager& Registry() { return *m_instance.GetDataManager()->GetDataImageManager(); }
    BKString ArchiveFile() const
    {
        return BKString(kavtest::JRFxArchive("jrfxrd-caseprops.zip").c_str());
    }

    BKKavrioAPIInstance m_instance{1};
    BKDataJRFxInterface m_reader{&m_instance};
};

BKPropertyGroupAPI* Child(const BKPropertyGroupAPI& root, int index)
{
    return dynamic_cast<BKPropertyGroupAPI*>(root.GetChildGroup(index));
}

// The image a value holds, null for anything else.
BKRGBImage* ImageOf(const BKPropertyGroup& group, int id)
{
    const BKPropertyValue* value = group.GetPropertyByID(id);
    return value ? dynamic_cast<BKRGBImage*>(value->GetObject()) : nullptr;
}

std::vector<int> Ints(const BKIntArray& array)
{
    std::vector<int> out;
    for (int i = 0; i < array.GetCount(); ++i)
        out.push_back(array[i]);
    return out;
}

std::string Pixel(const BKRGBImage& image, int x, int y)
{
    const BKRGBColor c = image.GetPixel(x, y);
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// How many values of the group carry the id.
int CountValues(const BKPropertyGroup& group, int id)
{
    int count = 0;
    for (int at = group.FindPropertyIndex(id, 0); at >= 0; at = group.FindPropertyIndex(id, at + 1))
        ++count;
    return count;
}
} // namespace

TEST_F(JRFxReaderCasePropertiesTest, GroupsAreCompleted)
{
    Open(m_reader);
    BKPropertyGroupAPI root;
    ASSERT_TRUE(m_reader.GetCaseProperties(1, &root)) << kavtest::ErrorText(m_reader);
    EXPECT_EQ(root.GetID(), 1);
    EXPECT_EQ(root.GetClassType(), BK_CT_VIEW_CASE);
    // Two view-settings groups: nothing is appended for the logo.
    ASSERT_EQ(root.GetNumChildGroups(), 11);

    // Frame generators show model 1; a stored value is reused, not repeated.
    for (int index : {1, 2})
    {
        EXPECT_EQ(Child(root, index)->GetInt(12003, -1), 1) << index;
        EXPECT_EQ(CountValues(*Child(root, index), 12003), 1) << index;
    }
    // Every part belongs to model 1, with or without a texture.
    for (int index = 3; index <= 6; ++index)
        EXPECT_EQ(Child(root, index)->GetContext(2), 1) << index;

    // Two parts name one texture: one image, names unchanged.
    BKRGBImage* wood = Registry().GetImageByName(BKString(u"Images\\wood.raw"));
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(Pixel(*wood, 0, 0), "120 80 40");
    for (int index : {3, 4})
        EXPECT_EQ(U8(Child(root, index)->GetPropertyByID(16106)->GetString()), "Images\\wood.raw");

    // Cube faces: a named entry becomes the registered image, a number and a blank text a
    // null object, a face the group lacks stays absent.
    const BKPropertyGroupAPI& cube = *Child(root, 7);
    BKRGBImage* face = ImageOf(cube, 23021);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(U8(face->GetName()), "1_face.raw");
    EXPECT_EQ(Registry().GetImageByName(BKString(u"1_face.raw")), face);
    EXPECT_EQ(Pixel(*face, 0, 0), "0 0 255");
    for (int id : {23022, 23023})
    {
        ASSERT_NE(cube.GetPropertyByID(id), nullptr) << id;
        EXPECT_EQ(cube.GetPropertyByID(id)->GetType(), BK_PT_OBJECT) << id;
        EXPECT_EQ(cube.GetPropertyByID(id)->GetObject(), nullptr) << id;
    }
    EXPECT_EQ(cube.GetPropertyByID(23024), nullptr);

    // Cut surfaces: the face set of the named block over the whole node block (4 nodes, no
    // compaction); node IDs 40, 30, 10 of the mapped block become indices 3, 2, 0.
    const struct
    {
        int index;
        std::vector<int> connectivity;
        int polygons;
    } surfaces[] = {{8, {0, 1, 2, 0, 2, 3}, 2}, {9, {3, 2, 0}, 1}};
    // Both surfaces lie over node block 9: they share its one copy.
    EXPECT_EQ(Child(root, 8)->GetPropertyByID(18008)->GetObject(),
              Child(root, 9)->GetPropertyByID(18008)->GetObject());
    for (const auto& s : surfaces)
    {
        const BKPropertyGroupAPI& group = *Child(root, s.index);
        auto* ifs = dynamic_cast<BKPartIFS*>(group.GetPropertyByID(18007)->GetObject());
        auto* nodes = dynamic_cast<BKNodes*>(group.GetPropertyByID(18008)->GetObject());
        ASSERT_NE(ifs, nullptr) << s.index;
        ASSERT_NE(nodes, nullptr) << s.index;
        EXPECT_EQ(Ints(ifs->GetConnectivity()), s.connectivity) << s.index;
        EXPECT_EQ(ifs->GetNumPolygons(), s.polygons) << s.index;
        ASSERT_EQ(nodes->GetNumNodes(), 4) << s.index;
        EXPECT_EQ(nodes->GetNodeIDs(), nullptr) << s.index;
        const BKVector last = (*nodes->GetCoordinates())[3];
        EXPECT_EQ(last.x, 0.0f);
        EXPECT_EQ(last.y, 1.0f);
        EXPECT_EQ(last.z, 0.5f);
    }

    // The last view-settings group takes the logo; "Undefined" reads as FLT_MAX.
    EXPECT_EQ(Child(root, 0)->GetPropertyByID(1401), nullptr);
    const BKPropertyGroupAPI& view = *Child(root, 10);
    EXPECT_TRUE(view.GetBool(1401, false));
    BKRGBImage* logo = ImageOf(view, 1402);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetName(), ArchiveFile() + u'|' + BKString(u"Images\\logo.raw"));
    EXPECT_EQ(Pixel(*logo, 1, 0), "0 255 0");
    EXPECT_EQ(view.GetInt(1403, -1), 3);
    EXPECT_EQ(view.GetFloat(1404, 0.0f), 0.5f);
    EXPECT_EQ(view.GetFloat(1405, 0.0f), FLT_MAX);
    EXPECT_EQ(view.GetInt(1406, -1), 7);
    EXPECT_EQ(view.GetInt(1407, -1), 9);
    EXPECT_EQ(Registry().GetNumImages(), 3);
}

TEST_F(JRFxReaderCasePropertiesTest, ImagesAreShared)
{
    Open(m_reader);
    BKPropertyGroupAPI first;
    ASSERT_TRUE(m_reader.GetCaseProperties(1, &first)) << kavtest::ErrorText(m_reader);
    const int images = Registry().GetNumImages();

    // Reading a case again registers nothing new.
    BKPropertyGroupAPI again;
    ASSERT_TRUE(m_reader.GetCaseProperties(1, &again)) << kavtest::ErrorText(m_reader);
    EXPECT_EQ(Registry().GetNumImages(), images);
    EXPECT_EQ(ImageOf(*Child(again, 10), 1402), ImageOf(*Child(first, 10), 1402));

    // A logo without view settings gets a new group with the next free id and the
    // defaults; the image is the one case 1 read.
    BKPropertyGroupAPI root;
    ASSERT_TRUE(m_reader.GetCaseProperties(6, &root)) << kavtest::ErrorText(m_reader);
    ASSERT_EQ(root.GetNumChildGroups(), 3);
    const BKPropertyGroupAPI& view = *Child(root, 2);
    EXPECT_EQ(view.GetClassType(), BK_CT_VIEW_SETTINGS);
    EXPECT_EQ(view.GetID(), 9);
    EXPECT_EQ(ImageOf(view, 1402), ImageOf(*Child(first, 10), 1402));
    EXPECT_TRUE(view.GetBool(1401, false));
    EXPECT_EQ(view.GetInt(1403, -1), 2);
    EXPECT_EQ(view.GetFloat(1404, 0.0f), 1.0f);
    EXPECT_EQ(view.GetFloat(1405, 0.0f), 1.0f);
    EXPECT_EQ(view.GetInt(1406, -1), 5);
    EXPECT_EQ(view.GetInt(1407, -1), 5);
    EXPECT_EQ(Registry().GetNumImages(), images);

    // Cube faces are registered per case: case 4's two groups share one image, case 5 has
    // its own.
    BKPropertyGroupAPI four;
    BKPropertyGroupAPI five;
    ASSERT_TRUE(m_reader.GetCaseProperties(4, &four)) << kavtest::ErrorText(m_reader);
    ASSERT_TRUE(m_reader.GetCaseProperties(5, &five)) << kavtest::ErrorText(m_reader);
    BKRGBImage* negZ = ImageOf(*Child(four, 0), 23026);
    ASSERT_NE(negZ, nullptr);
    EXPECT_EQ(ImageOf(*Child(four, 1), 23025), negZ);
    EXPECT_EQ(U8(negZ->GetName()), "4_face.raw");
    BKRGBImage* negY = ImageOf(*Child(five, 0), 23024);
    ASSERT_NE(negY, nullptr);
    EXPECT_EQ(U8(negY->GetName()), "5_face.raw");
    EXPECT_NE(negY, negZ);
    EXPECT_EQ(Registry().GetNumImages(), images + 2);
}

TEST_F(JRFxReaderCasePropertiesTest, TakenTextureNameGetsVariant)
{
    // Another image already holds the texture's name.
    auto* other = new BKRGBImage;
    ASSERT_TRUE(other->SetRGBData(nullptr, 1, 1));
    other->SetName(BKString(u"Images\\bark.raw"));
    ASSERT_GE(Registry().AddImage(other), 0);

    Open(m_reader);
    for (int round = 0; round < 2; ++round)
    {
        BKPropertyGroupAPI root;
        ASSERT_TRUE(m_reader.GetCaseProperties(16, &root)) << kavtest::ErrorText(m_reader);
        // Both parts name the texture; both get the one variant.
        for (int index : {0, 1})
            EXPECT_EQ(U8(Child(root, index)->GetPropertyByID(16106)->GetString()),
                      "Images\\bark.raw_2")
                << round << ' ' << index;
        const BKRGBImage* bark = Registry().GetImageByName(BKString(u"Images\\bark.raw_2"));
        ASSERT_NE(bark, nullptr) << round;
        EXPECT_EQ(bark->GetHeight(), 2) << round;
        EXPECT_EQ(Pixel(*bark, 0, 1), "80 50 20") << round;
        // The second read finds its own image under the variant.
        EXPECT_EQ(Registry().GetNumImages(), 2) << round;
    }
    EXPECT_EQ(Registry().GetImageByName(BKString(u"Images\\bark.raw")), other);
}

TEST_F(JRFxReaderCasePropertiesTest, DocumentWithoutGroups)
{
    Open(m_reader);
    // What the root held before is dropped.
    BKPropertyGroupAPI root;
    kavtest::AddChildGroup(root, BK_CT_VIEW_SETTINGS, {});
    ASSERT_TRUE(root.AddPropertyInt(1403, 4, false));
    ASSERT_TRUE(m_reader.GetCaseProperties(3, &root)) << kavtest::ErrorText(m_reader);
    EXPECT_EQ(root.GetID(), 1);
    EXPECT_EQ(root.GetClassType(), BK_CT_VIEW_CASE);
    EXPECT_EQ(root.GetNumChildGroups(), 0);
    EXPECT_EQ(root.GetNumProperties(), 0);
    EXPECT_EQ(Registry().GetNumImages(), 0);
}

TEST_F(JRFxReaderCasePropertiesTest, FailuresNameTheirCause)
{
    Open(m_reader);
    const struct
    {
        int caseID;
        int code;
        std::string message;
        // The cause's message, when the failure is passed on from a read below.
        std::string cause;
    } cases[] = {
        {99, 1001, "", ""},
        {17, 1105, "Cannot read Case.xml file for case ID 17.", ""},
        {8, 1251, "Invalid Case.xml file (case ID 8)", ""},
        // Without the attribute the entry is the folder and a backslash alone.
        {2, 1105, "Cannot read Properties.xml file for case ID 2", ""},
        {9, 1105, "Unable to load textures for case properties (case ID 9)",
         "Error reading texture 'Images\\missing.raw' for part ID 33"},
        {7, 1105, "Unable to read texture image", ""},
        {10, 1105, "Unable to read texture image", ""},
        {11, 1210, "Cannot find IFS block 99 for cut surface 4. (case ID 11) (DB ID 4)", ""},
        {12, 1210, "Cannot find nodes block 98 for cut surface 4. (case ID 12) (DB ID 4)", ""},
        // A group without the node block's ID names none.
        {15, 1210, "Cannot find nodes block -1 for cut surface 4. (case ID 15) (DB ID 4)", ""},
        // Face-set references are checked against the node block, as node IDs when mapped.
        {13, 1200,
         "Node block (block ID 9) referenced by IFS block (block ID 5) does not contain node ID "
         "25. (DB ID 4)",
         ""},
        {14, 1200,
         "Node block (block ID 9) referenced by IFS block (block ID 6) does not contain node Idx "
         "4. (DB ID 4)",
         ""},
    };
    for (const auto& c : cases)
    {
        m_reader.ClearError();
        BKPropertyGroupAPI root;
        EXPECT_FALSE(m_reader.GetCaseProperties(c.caseID, &root)) << c.caseID;
        BKError error;
        ASSERT_TRUE(m_reader.GetError(error)) << c.caseID;
        EXPECT_EQ(error.GetCode(), c.code) << c.caseID << ' ' << kavtest::ErrorText(m_reader);
        EXPECT_EQ(U8(error.GetMessage()), c.message) << c.caseID;
        if (!c.cause.empty())
        {
            ASSERT_NE(error.GetCause(), nullptr) << c.caseID;
            EXPECT_EQ(U8(error.GetCause()->GetMessage()), c.cause) << c.caseID;
        }
        EXPECT_NE(U8(error.GetFunction()).find("BKDataJRFxInterface::"), std::string::npos)
            << c.caseID;
    }
    // Case 9's first texture was registered before the second failed.
    EXPECT_NE(Registry().GetImageByName(BKString(u"Images\\wood.raw")), nullptr);
}

TEST_F(JRFxReaderCasePropertiesTest, EncryptedArchive)
{
    Open(m_reader, "jrfxrd-caseprops-aes.zip", u"Kav-Secret-42");
    // The data interface's own properties are those of the first case.
    BKPropertyGroupAPI root;
    ASSERT_TRUE(m_reader.GetProperties(&root)) << kavtest::ErrorText(m_reader);
    ASSERT_EQ(root.GetNumChildGroups(), 11);
    EXPECT_EQ(Pixel(*ImageOf(*Child(root, 7), 23021), 0, 0), "0 0 255");
    auto* ifs = dynamic_cast<BKPartIFS*>(Child(root, 9)->GetPropertyByID(18007)->GetObject());
    ASSERT_NE(ifs, nullptr);
    EXPECT_EQ(Ints(ifs->GetConnectivity()), (std::vector<int>{3, 2, 0}));
}

TEST_F(JRFxReaderCasePropertiesTest, ReaderWithoutRegistry)
{
    // Images need the library's registry; a case without images does not.
    BKDataJRFxInterface reader(nullptr);
    Open(reader);
    BKPropertyGroupAPI root;
    EXPECT_TRUE(reader.GetCaseProperties(3, &root)) << kavtest::ErrorText(reader);
    EXPECT_FALSE(reader.GetCaseProperties(1, &root));
    EXPECT_EQ(kavtest::ErrorCode(reader), 1001);
    EXPECT_FALSE(reader.GetCaseProperties(1, nullptr));
}
