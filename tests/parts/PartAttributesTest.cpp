#include "BKOClassType.h"
#include "BKODataImageManager.h"
#include "BKODataManager.h"
#include "BKOImage.h"
#include "BKOMaterial.h"
#include "BKOPartAttributes.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "BKOString.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// The frame set side: records every reported id.
struct FakeOwner : BKPartAttributesOwner
{
    void OnPartAttributeChanged(int id) override { ids.push_back(id); }
    BKDataManager* GetDataManager() const override { return manager; }

    std::vector<int> ids;
    BKDataManager* manager = nullptr;
};

std::vector<float> Floats(const float* rgb)
{
    return {rgb[0], rgb[1], rgb[2]};
}

std::vector<float> Floats(const BKRGBColor& c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}

std::unique_ptr<BKPropertyValue> Value(int id, const std::function<void(BKPropertyValue&)>& set)
{
    auto value = std::make_unique<BKPropertyValue>(id);
    set(*value);
    return value;
}
} // namespace

TEST(PartAttributesTest, NewRecordHasTheDefaults)
{
    BKFrameSetPartAttributes a;
    EXPECT_EQ(BKString(a.GetClassName()), BKString(u"BKFrameSetPartA"));
    const BKPartDrawAttributes& d = a.GetDrawAttributes();
    const BKPartMaterialAttributes& m = a.GetMaterialAttributes();
    const BKPartTextureAttributes& t = a.GetTextureAttributes();
    const BKPartFringeAttributes& f = a.GetFringeAttributes();
    EXPECT_TRUE(d.GetVisible());
    EXPECT_EQ(d.GetDrawStyle(), 0);
    EXPECT_EQ(d.GetPolygonStipple(), 99);
    EXPECT_EQ(d.GetLineStipple(), 0);
    EXPECT_EQ(d.GetExpandedElementScale(), 1.0f);
    EXPECT_EQ(d.GetMaxVisibleDistance(), FLT_MAX);
    EXPECT_EQ(Floats(m.GetAmbient(true)), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(Floats(m.GetDiffuse(true)), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(Floats(m.GetSpecular(true)), (std::vector<float>{0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(m.GetAlpha(true), 127);
    EXPECT_EQ(m.GetShininess(true), 10);
    EXPECT_EQ(Floats(m.GetDiffuse(false)), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(m.GetAlpha(false), 0);
    EXPECT_EQ(t.GetTileFactor(), 4.0f);
    EXPECT_EQ(t.GetTextureWrapMode(), 10497);
    EXPECT_EQ(t.GetTexturePlane(), 4);
    EXPECT_EQ(t.GetTextureCoordBox(), BKBoundingBox(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(f.GetFringesType(), 3);
    EXPECT_EQ(f.GetContourSingleColor(), BKRGBColor(255, 255, 255));
    EXPECT_EQ(f.GetAllUndefinedColor(), BKRGBColor(150, 150, 150));
    EXPECT_FALSE(a.GetVectorAttributes().GetVectorsNodeAverage());
    int part = 0;
    int model = 0;
    a.GetPartIDs(&part, &model);
    EXPECT_EQ(part, -1);
    EXPECT_EQ(model, -1);
    BKMatrix4 matrix;
    matrix.Zero();
    EXPECT_FALSE(a.GetMatrix(matrix));
    EXPECT_TRUE(matrix.IsIdentity());
}

TEST(PartAttributesTest, PaletteAndDefaultsByIndex)
{
    struct Case
    {
        int index;
        BKRGBColor color;
    } cases[] = {{-7, {255, 0, 0}},   {0, {255, 0, 0}}, {1, {0, 255, 0}},
                 {7, {64, 128, 255}}, {9, {0, 255, 0}}, {16, {255, 0, 0}}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(BKGetDefaultPartColor(c.index), c.color) << c.index;
        BKFrameSetPartAttributes a;
        a.SetDefaults(c.index);
        EXPECT_EQ(Floats(a.GetMaterialAttributes().GetDiffuse(true)), Floats(c.color)) << c.index;
    }

    BKMaterial material;
    BKGetDefaultPartMaterial(9, material);
    EXPECT_FALSE(material.m_bTwoSided);
    EXPECT_EQ(std::vector<float>(material.m_afFrontDiffuse, material.m_afFrontDiffuse + 4),
              (std::vector<float>{0, 1, 0, 127}));
    EXPECT_EQ(std::vector<float>(material.m_afFrontSpecular, material.m_afFrontSpecular + 4),
              (std::vector<float>{0.4f, 0.4f, 0.4f, 127}));
    EXPECT_EQ(std::vector<float>(material.m_afFrontEmission, material.m_afFrontEmission + 4),
              (std::vector<float>{0, 0, 0, 127}));
    EXPECT_EQ(material.m_ucFrontShininess, 10);
}

// Defaults applied again with an owner go through the setters: only real changes reach it.
TEST(PartAttributesTest, DefaultsReportWhatTheyChange)
{
    BKFrameSetPartAttributes a;
    FakeOwner owner;
    a.SetFrameSet(&owner);
    a.SetDefaults(-1);
    EXPECT_TRUE(owner.ids.empty());
    a.GetDrawAttributes().SetMesh(true);
    owner.ids.clear();
    a.SetDefaults(1);
    EXPECT_EQ(owner.ids, (std::vector<int>{16025, 16026, 16006}));
}

TEST(PartAttributesTest, SettersCompareBeforeTheyReport)
{
    struct Case
    {
        const char* name;
        std::function<bool(BKFrameSetPartAttributes&)> set;
        bool result;
        std::vector<int> reported;
    } cases[] = {
        {"bool unchanged",
         [](auto& a) { return a.GetDrawAttributes().SetVisible(true); },
         false,
         {}},
        {"bool changed",
         [](auto& a) { return a.GetDrawAttributes().SetVisible(false); },
         true,
         {16001}},
        {"int changed",
         [](auto& a) { return a.GetDrawAttributes().SetDrawStyle(3); },
         true,
         {16002}},
        {"shrink factor exact",
         [](auto& a) { return a.GetDrawAttributes().SetShrinkFactor(0.3000001f); },
         true,
         {16021}},
        {"visible distance relative",
         [](auto& a) { return a.GetDrawAttributes().SetMaxVisibleDistance(FLT_MAX * 0.999999f); },
         false,
         {}},
        {"alpha unchanged still true",
         [](auto& a) { return a.GetMaterialAttributes().SetAlpha(127, true); },
         true,
         {}},
        {"colour unchanged still true",
         [](auto& a)
         {
             const float red[3] = {1, 0, 0};
             return a.GetMaterialAttributes().SetAmbient(red, true);
         },
         true,
         {}},
        {"both sides",
         [](auto& a)
         {
             const float grey[3] = {0.5f, 0.5f, 0.5f};
             return a.GetMaterialAttributes().SetColor(grey);
         },
         true,
         {16025, 16026, 16031, 16032}},
        {"two-sided flag unchanged",
         [](auto& a) { return a.GetMaterialAttributes().SetDifferentFrontAndBack(false); },
         false,
         {}},
        {"tile factor not above 0",
         [](auto& a) { return a.GetTextureAttributes().SetTileFactor(-2.0f); },
         true,
         {16105}},
        {"coordinate box",
         [](auto& a)
         { return a.GetTextureAttributes().SetTextureCoordBox(BKBoundingBox(0, 0, 0, 2, 1, 1)); },
         true,
         {16111, 16112}},
        {"image scale",
         [](auto& a) { return a.GetTextureAttributes().SetTextureImageScale(1, 3); },
         true,
         {16114, 16115}},
        {"tile off",
         [](auto& a) { return a.GetTextureAttributes().SetTextureTile(false); },
         true,
         {16104}},
        {"rgb colour",
         [](auto& a)
         { return a.GetFringeAttributes().SetAllUndefinedColor(BKRGBColor(150, 150, 151)); },
         true,
         {16047}},
        {"vector flag",
         [](auto& a) { return a.GetVectorAttributes().SetVectorsNodeAverage(true); },
         true,
         {16052}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKFrameSetPartAttributes a;
        FakeOwner owner;
        a.SetFrameSet(&owner);
        EXPECT_EQ(c.set(a), c.result);
        EXPECT_EQ(owner.ids, c.reported);
    }

    BKFrameSetPartAttributes a;
    ASSERT_TRUE(a.GetTextureAttributes().SetTileFactor(-2.0f));
    EXPECT_EQ(a.GetTextureAttributes().GetTileFactor(), 4.0f);
    ASSERT_TRUE(a.GetTextureAttributes().SetTextureTile(false));
    EXPECT_EQ(a.GetTextureAttributes().GetTextureWrapMode(), 10496);
}

// Stipple indices and byte-sized material values read from files are kept in range: an
// unknown stipple is off, shininess and alpha are clamped.
TEST(PartAttributesTest, OutOfRangeValuesAreTamed)
{
    struct Case
    {
        int id;
        int input;
        int stored;
    } cases[] = {
        {16057, 8, 8},     {16057, 16, 16}, {16057, 17, 99},   {16057, -1, 99},
        {16057, 98, 99},   {16058, 3, 3},   {16058, 9, 0},     {16058, -4, 0},
        {16029, 300, 128}, {16029, -5, 0},  {16030, 256, 255}, {16036, -1, 0},
    };
    for (const Case& c : cases)
    {
        BKFrameSetPartAttributes a;
        BKPropertyValue value(c.id);
        value.SetInt(c.input);
        a.ApplyProperty(value);
        BKPropertyValue out(0);
        ASSERT_TRUE(a.GetProperty(c.id, out));
        EXPECT_EQ(out.GetInt(), c.stored) << c.id << " " << c.input;
    }
}

TEST(PartAttributesTest, ApplyPropertyDispatchesById)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<BKPropertyValue> value;
        bool result;
        bool notHandled;
        std::vector<int> reported;
    };
    Case cases[] = {
        {"bool", Value(16001, [](auto& v) { v.SetBool(false); }), true, false, {16001}},
        {"alpha unchanged", Value(16030, [](auto& v) { v.SetInt(127); }), true, false, {}},
        {"part colour",
         Value(16056, [](auto& v) { v.SetColor(BKRGBColor(0, 255, 0)); }),
         true,
         false,
         {16025, 16026}},
        {"material colour as bytes",
         Value(16033, [](auto& v) { v.SetColor(BKRGBColor(51, 102, 255)); }),
         true,
         false,
         {16033}},
        {"tile factor", Value(16105, [](auto& v) { v.SetFloat(-2.0f); }), true, false, {16105}},
        {"model scale",
         Value(16109, [](auto& v) { v.SetVector(BKVector(2, 1, 1)); }),
         true,
         false,
         {16109}},
        {"box corner alone",
         Value(16111, [](auto& v) { v.SetVector(BKVector(1, 1, 1)); }),
         false,
         true,
         {}},
        {"image scale alone", Value(16114, [](auto& v) { v.SetFloat(2.0f); }), false, true, {}},
        {"wrong type", Value(16001, [](auto& v) { v.SetInt(0); }), false, true, {}},
        {"other class", Value(1001, [](auto& v) { v.SetString(BKString(u"x")); }), false, true, {}},
        {"user id", Value(50000, [](auto& v) { v.SetInt(1); }), false, true, {}},
        {"texture name without a registry",
         Value(16106, [](auto& v) { v.SetString(BKString(u"steel")); }),
         false,
         true,
         {}},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKFrameSetPartAttributes a;
        FakeOwner owner;
        a.SetFrameSet(&owner);
        bool notHandled = !c.notHandled;
        EXPECT_EQ(a.ApplyProperty(*c.value, &notHandled), c.result);
        EXPECT_EQ(notHandled, c.notHandled);
        EXPECT_EQ(owner.ids, c.reported);
    }

    BKFrameSetPartAttributes a;
    ASSERT_TRUE(a.ApplyProperty(*Value(16056, [](auto& v) { v.SetColor(BKRGBColor(0, 255, 0)); })));
    EXPECT_EQ(Floats(a.GetMaterialAttributes().GetAmbient(true)), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(Floats(a.GetMaterialAttributes().GetDiffuse(true)), (std::vector<float>{0, 1, 0}));
}

TEST(PartAttributesTest, TextureNamesResolveThroughTheOwnersRegistry)
{
    BKDataManager manager(nullptr);
    auto* steel = new BKRGBImage;
    steel->SetName(BKString(u"steel"));
    ASSERT_GE(manager.GetDataImageManager()->AddImage(steel), 0);
    FakeOwner owner;
    owner.manager = &manager;
    const int held = BKRefCountClass::GetRefCount(steel);
    {
        BKFrameSetPartAttributes a;
        a.SetFrameSet(&owner);
        BKPropertyValue name(16106);
        name.SetString(BKString(u"steel"));
        bool notHandled = true;
        EXPECT_TRUE(a.ApplyProperty(name, &notHandled));
        EXPECT_FALSE(notHandled);
        EXPECT_EQ(a.GetTextureAttributes().GetTextureImage(), steel);
        EXPECT_EQ(BKRefCountClass::GetRefCount(steel), held + 1);
        // The same image again changes nothing and is no failure.
        EXPECT_FALSE(a.ApplyProperty(name, &notHandled));
        EXPECT_FALSE(notHandled);

        BKPropertyValue missing(16106);
        missing.SetString(BKString(u"wood"));
        EXPECT_FALSE(a.ApplyProperty(missing, &notHandled));
        EXPECT_TRUE(notHandled);
        EXPECT_EQ(a.GetTextureAttributes().GetTextureImage(), steel);

        BKPropertyValue out(0);
        ASSERT_TRUE(a.GetProperty(16106, out));
        EXPECT_EQ(out.GetString(), BKString(u"steel"));

        BKFrameSetPartAttributes copy;
        copy.CopyFrom(a);
        EXPECT_EQ(BKRefCountClass::GetRefCount(steel), held + 2);
    }
    EXPECT_EQ(owner.ids, (std::vector<int>{16106}));
    EXPECT_EQ(BKRefCountClass::GetRefCount(steel), held);
}

TEST(PartAttributesTest, GetPropertyCoversTheSingleValues)
{
    BKFrameSetPartAttributes a;
    for (int id : {16056, 16111, 16112, 16114, 16115, 16059, 16099, 16117})
    {
        BKPropertyValue value(7);
        value.SetInt(5);
        EXPECT_FALSE(a.GetProperty(id, value)) << id;
        EXPECT_EQ(value.GetID(), 7);
        EXPECT_EQ(value.GetInt(), 5);
    }
    BKPropertyValue tile(0);
    ASSERT_TRUE(a.GetProperty(16104, tile));
    EXPECT_EQ(tile.GetID(), 16104);
    EXPECT_EQ(tile.GetType(), BK_PT_BOOL);
    EXPECT_TRUE(tile.GetBool());
    BKPropertyValue specular(0);
    ASSERT_TRUE(a.GetProperty(16027, specular));
    BKRGBColor color;
    EXPECT_EQ(specular.GetColor(color), BKRGBColor(102, 102, 102));
    BKPropertyValue image(0);
    ASSERT_TRUE(a.GetProperty(16106, image));
    EXPECT_EQ(image.GetType(), BK_PT_STRING);
    EXPECT_TRUE(image.GetString().IsEmpty());
}

TEST(PartAttributesTest, PropertyGroupRoundTrip)
{
    BKFrameSetPartAttributes source;
    source.SetPartIDs(12, 3);
    BKPartDrawAttributes& d = source.GetDrawAttributes();
    d.SetDrawStyle(3);
    d.SetMesh(true);
    d.SetPolygonStipple(8);
    d.SetLineStipple(2);
    d.SetMinVisibleDistance(5.0f);
    d.SetShrinkFactor(0.25f);
    const float blue[3] = {0, 0, 1};
    source.GetMaterialAttributes().SetColor(blue);
    source.GetMaterialAttributes().SetDifferentFrontAndBack(true);
    source.GetMaterialAttributes().SetAlpha(40, false);
    source.GetTextureAttributes().SetTextureCoordBox(BKBoundingBox(-1, 0, 0, 2, 3, 4));
    source.GetTextureAttributes().SetTextureImageScale(2, 0.5f);
    source.GetTextureAttributes().SetTextureTile(false);
    source.GetFringeAttributes().SetContourSingleColor(BKRGBColor(1, 2, 3));
    source.GetVectorAttributes().SetVectorsNodeAverage(true);

    BKPropertyGroupAPI group;
    ASSERT_TRUE(source.GetPropertyGroup(group, 7, 2));
    EXPECT_EQ(group.GetClassType(), BK_CT_PART_ATTRIBUTES);
    ASSERT_EQ(group.GetNumContexts(), 4);
    EXPECT_EQ(group.GetContext(0), 7);
    EXPECT_EQ(group.GetContext(1), 2);
    EXPECT_EQ(group.GetContext(2), 3);
    EXPECT_EQ(group.GetContext(3), 12);
    EXPECT_EQ(group.GetNumProperties(), 69);
    EXPECT_EQ(group.GetProperty(0)->GetID(), 16001);
    EXPECT_EQ(group.GetProperty(68)->GetID(), 16116);
    for (int id : {16053, 16054, 16055, 16056, 16057, 16058})
        EXPECT_EQ(group.GetPropertyByID(id), nullptr) << id;
    ASSERT_NE(group.GetPropertyByID(16106), nullptr);
    EXPECT_TRUE(group.GetPropertyByID(16106)->GetString().IsEmpty());

    // Exporting again overwrites the values instead of adding new ones.
    ASSERT_TRUE(source.GetPropertyGroup(group, 7, 2));
    EXPECT_EQ(group.GetNumProperties(), 69);

    BKFrameSetPartAttributes target;
    FakeOwner owner;
    target.SetFrameSet(&owner);
    ASSERT_TRUE(target.ApplyPropertyGroup(group));
    BKPropertyGroupAPI again;
    ASSERT_TRUE(target.GetPropertyGroup(again, 7, 2));
    ASSERT_EQ(again.GetNumProperties(), group.GetNumProperties());
    for (int k = 0; k < group.GetNumProperties(); ++k)
        EXPECT_TRUE(*again.GetProperty(k) == *group.GetProperty(k))
            << group.GetProperty(k)->GetID();
    // What the group does not carry stays.
    EXPECT_EQ(target.GetDrawAttributes().GetPolygonStipple(), 99);
    EXPECT_EQ(target.GetDrawAttributes().GetLineStipple(), 0);
    EXPECT_EQ(target.GetDrawAttributes().GetMinVisibleDistance(), FLT_MAX);
    EXPECT_FALSE(owner.ids.empty());
}

TEST(PartAttributesTest, GroupPairsDefaultToTheCurrentValues)
{
    BKFrameSetPartAttributes a;
    a.GetTextureAttributes().SetTextureCoordBox(BKBoundingBox(0, 0, 0, 5, 5, 5));
    a.GetTextureAttributes().SetTextureImageScale(2, 3);
    BKPropertyGroup group(0, BK_CT_PART_ATTRIBUTES);
    group.AddPropertyVector(16111, BKVector(-1, -2, -3), false);
    group.AddPropertyFloat(16115, 9.0f, false);
    // A corner of another type is not read.
    group.AddPropertyInt(16112, 1, false);
    ASSERT_TRUE(a.ApplyPropertyGroup(group));
    EXPECT_EQ(a.GetTextureAttributes().GetTextureCoordBox(), BKBoundingBox(-1, -2, -3, 5, 5, 5));
    EXPECT_EQ(a.GetTextureAttributes().GetTextureImageScaleI(), 2.0f);
    EXPECT_EQ(a.GetTextureAttributes().GetTextureImageScaleJ(), 9.0f);
}

TEST(PartAttributesTest, CopyFromKeepsStipplesOwnerAndReportsNothing)
{
    BKFrameSetPartAttributes source;
    source.SetPartIDs(4, 5);
    source.GetDrawAttributes().SetPolygonStipple(8);
    source.GetDrawAttributes().SetLineStipple(3);
    source.GetDrawAttributes().SetLighting(false);
    source.GetMaterialAttributes().SetShininess(77, false);
    source.GetFringeAttributes().SetContourLines(true);
    source.GetTextureAttributes().SetTexturePlane(1);
    source.GetVectorAttributes().SetVectorsNodeAverage(true);
    BKMatrix4 shift;
    shift.SetIdentity();
    shift[12] = 3.0f;
    ASSERT_TRUE(source.SetMatrix(&shift));

    BKFrameSetPartAttributes target;
    FakeOwner owner;
    target.SetFrameSet(&owner);
    target.GetDrawAttributes().SetLineStipple(1);
    owner.ids.clear();
    target.CopyFrom(source);
    EXPECT_TRUE(owner.ids.empty());
    EXPECT_EQ(target.GetFrameSet(), &owner);
    int part = 0;
    target.GetPartIDs(&part, nullptr);
    EXPECT_EQ(part, 4);
    EXPECT_EQ(target.GetDrawAttributes().GetPolygonStipple(), 99);
    EXPECT_EQ(target.GetDrawAttributes().GetLineStipple(), 1);
    EXPECT_FALSE(target.GetDrawAttributes().GetLighting());
    EXPECT_EQ(target.GetMaterialAttributes().GetShininess(false), 77);
    EXPECT_TRUE(target.GetFringeAttributes().GetContourLines());
    EXPECT_EQ(target.GetTextureAttributes().GetTexturePlane(), 1);
    EXPECT_TRUE(target.GetVectorAttributes().GetVectorsNodeAverage());
    BKMatrix4 copied;
    ASSERT_TRUE(target.GetMatrix(copied));
    EXPECT_EQ(copied, shift);
    // Setters of the copy still report to the target's owner, not the source's.
    target.GetDrawAttributes().SetMesh(true);
    EXPECT_EQ(owner.ids, (std::vector<int>{16006}));

    // A source without matrix removes the target's.
    BKFrameSetPartAttributes plain;
    target.CopyFrom(plain);
    EXPECT_FALSE(target.GetMatrix(copied));
}

TEST(PartAttributesTest, MaterialOfTheRecord)
{
    BKFrameSetPartAttributes a;
    BKPartMaterialAttributes& m = a.GetMaterialAttributes();
    const float green[3] = {0, 1, 0};
    m.SetBackColor(green);
    m.SetAlpha(51, false);
    m.SetShininess(20, false);
    BKMaterial material;
    m.GetMaterial(material);
    EXPECT_FALSE(material.m_bTwoSided);
    EXPECT_EQ(std::vector<float>(material.m_afFrontAmbient, material.m_afFrontAmbient + 4),
              (std::vector<float>{1, 0, 0, 127 / 255.0f}));
    EXPECT_EQ(material.m_afFrontEmission[3], 127 / 255.0f);
    EXPECT_EQ(material.m_ucFrontShininess, 10);

    m.SetDifferentFrontAndBack(true);
    m.GetMaterial(material);
    EXPECT_TRUE(material.m_bTwoSided);
    EXPECT_EQ(std::vector<float>(material.m_afBackDiffuse, material.m_afBackDiffuse + 4),
              (std::vector<float>{0, 1, 0, 51 / 255.0f}));
    EXPECT_EQ(material.m_ucBackShininess, 20);
}
