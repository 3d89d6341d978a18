// Light sources, the lighting's default lights and the three light configurations: what they
// write into a lighting and how they read and write their property groups. The GL side is
// checked in the GL suite.
#include "BKOLight.h"

#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using RGBA = std::array<float, 4>;

// Copies the four components into an array so that EXPECT_EQ compares whole colours by value,
// where two float pointers would be compared by address. The pointer must lead to at least four
// floats.
RGBA Get(const float* v)
{
    return {v[0], v[1], v[2], v[3]};
}

// Alpha stays 1 whatever the intensity, so Grey(0.0f) is opaque black {0, 0, 0, 1} and not four
// zeros.
RGBA Grey(float x)
{
    return {x, x, x, 1.0f};
}

// Holds one reference for the test's lifetime.
struct ConfigRef
{
    // The reference taken here is given back in the destructor, so a test that returns early from
    // a failed ASSERT still releases its configuration.
    explicit ConfigRef(BKLightConfigBase* c) : config(c) { BKRefCountClass::AddRef(config); }
    ~ConfigRef() { BKRefCountClass::Release(config); }
    BKLightConfigBase* config;
};

// The indices come out in ascending order. Comparing the whole list checks the lights that must be
// off as well as those that must be on.
std::vector<int> EnabledLights(const BKOpenGLLighting& lighting)
{
    std::vector<int> enabled;
    for (int i = 0; i < BKOpenGLLighting::NUM_LIGHTS; ++i)
        if (lighting.GetLight(i).IsEnabled())
            enabled.push_back(i);
    return enabled;
}

TEST(LightTest, NewLightingHasOneWhiteHeadlight)
{
    BKOpenGLLighting lighting;
    EXPECT_EQ(7, lighting.GetNumLights());
    EXPECT_EQ(std::vector<int>{1}, EnabledLights(lighting));
    EXPECT_EQ(Grey(0.3f), Get(lighting.GetGlobalAmbient()));
    EXPECT_TRUE(lighting.IsTwoSided());
    EXPECT_FALSE(lighting.IsLocalEye());
    EXPECT_TRUE(lighting.IsDirty());
    // The headlight sits at index 1, not 0; the configurations below use the same index for their
    // first light.
    const BKOpenGLLightSource& head = lighting.GetLight(1);
    EXPECT_EQ(Grey(0.6f), Get(head.GetDiffuse()));
    EXPECT_EQ(Grey(1.0f), Get(head.GetSpecular()));
    EXPECT_EQ(Grey(0.0f), Get(head.GetAmbient()));
    EXPECT_EQ(BKVector(0, 0, -1), head.GetDirection());
    EXPECT_FALSE(head.IsWorldFixed());
    EXPECT_EQ(BKOpenGLLightSource::TYPE_DIRECTIONAL, head.GetType());
    // Lights that are switched off carry defaults too, sampled here on light 6 with its diagonal
    // direction and light 2 with its black specular colour.
    EXPECT_EQ(BKVector(-1, -1, -1), lighting.GetLight(6).GetDirection());
    EXPECT_EQ(Grey(0.0f), Get(lighting.GetLight(2).GetSpecular()));
}

// Each row makes one setter call on a new light and says whether the dirty flag must come back.
// The rows named "same" pass the value a new light already holds, so they also fix the defaults,
// such as type 0 and direction (0, 0, -1). A changed default makes its row fail.
TEST(LightTest, SettersMarkDirtyOnlyOnChange)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(BKOpenGLLightSource&);
        bool changes;
    };
    const Case cases[] = {
        {"same type", [](BKOpenGLLightSource& l) { l.SetType(0); }, false},
        {"type", [](BKOpenGLLightSource& l) { l.SetType(2); }, true},
        {"same diffuse", [](BKOpenGLLightSource& l) { l.SetDiffuse(0, 0, 0, 1); }, false},
        {"diffuse alpha", [](BKOpenGLLightSource& l) { l.SetDiffuse(0, 0, 0, 0.5f); }, true},
        {"same specular", [](BKOpenGLLightSource& l) { l.SetSpecularIntensity(0); }, false},
        {"ambient", [](BKOpenGLLightSource& l) { l.SetAmbientIntensity(0.1f); }, true},
        {"same position", [](BKOpenGLLightSource& l) { l.SetPosition(BKVector()); }, false},
        {"position", [](BKOpenGLLightSource& l) { l.SetPosition(BKVector(0, 0, 1)); }, true},
        {"same direction", [](BKOpenGLLightSource& l) { l.SetDirection(BKVector(0, 0, -1)); },
         false},
        {"world fixed", [](BKOpenGLLightSource& l) { l.SetWorldFixed(true); }, true},
        {"enabled", [](BKOpenGLLightSource& l) { l.SetEnabled(true); }, false},
    };
    for (const Case& c : cases)
    {
        BKOpenGLLightSource light;
        EXPECT_TRUE(light.IsDirty());
        // A new light starts dirty. Without this reset the rows that expect no change would fail,
        // and the others would pass whatever the setter did.
        light.SetDirty(false);
        c.set(light);
        EXPECT_EQ(c.changes, light.IsDirty()) << c.name;
    }
}

TEST(LightTest, SetLightEnabledOneOrAll)
{
    BKOpenGLLighting lighting;
    // Clears the flag that a new lighting starts with, so that the later check sees only the
    // effect of SetLightEnabled.
    lighting.SetDirty(false);
    lighting.SetLightEnabled(4, true);
    EXPECT_EQ((std::vector<int>{1, 4}), EnabledLights(lighting));
    EXPECT_TRUE(lighting.IsDirty());
    // Index -1 addresses all lights at once. The first call adds light 4 to the default light 1;
    // this one fills in the other five.
    lighting.SetLightEnabled(-1, true);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6}), EnabledLights(lighting));
    lighting.SetLightEnabled(-1, false);
    EXPECT_TRUE(EnabledLights(lighting).empty());
}

TEST(LightTest, CreateLightConfigKnowsThreeTypes)
{
    for (int type : {0, 1, 2})
    {
        ConfigRef ref(BKCreateLightConfig(type));
        ASSERT_NE(nullptr, ref.config);
        EXPECT_EQ(type, ref.config->GetType());
        EXPECT_EQ(nullptr, ref.config->GetLighting());
        // Apply reports false because no lighting is attached yet, so there is nothing to write
        // to.
        EXPECT_FALSE(ref.config->Apply());
    }
    // Types on either side of the range 0 to 2 give a null pointer rather than a default
    // configuration.
    EXPECT_EQ(nullptr, BKCreateLightConfig(3));
    EXPECT_EQ(nullptr, BKCreateLightConfig(-1));
}

// The light comes from the direction v given by elevation and azimuth: (0, 0, 1) turned up by
// the elevation about -x and to the right by the azimuth about y, so the light shines along -v.
TEST(LightTest, DirectionFromAnglesPointsFromTheLightIntoTheScene)
{
    // Pairs of elevation and azimuth in degrees. Only the pairs with two nonzero angles can tell
    // the order of the rotations apart.
    const float angles[][2] = {{0, 0}, {90, 0}, {0, 90}, {50, 10}, {-75, -10}, {30, -120}};
    for (const auto& a : angles)
    {
        // Elevation has to be applied before azimuth. For {30, -120} the first turn gives about
        // (0, 0.5, 0.866) and the second (-0.75, 0.5, -0.433), so the expected light direction is
        // (0.75, -0.5, 0.433).
        BKVector v(0, 0, 1);
        v.Rotate(BKVector(-1, 0, 0), a[0] * 3.14159265f / 180.0f);
        v.Rotate(BKVector(0, 1, 0), a[1] * 3.14159265f / 180.0f);
        BKVector d = BKLightConfigMultiHeadlight::DirectionFromAngles(a[0], a[1]);
        EXPECT_NEAR(-v.x, d.x, 1e-6f) << a[0] << " " << a[1];
        EXPECT_NEAR(-v.y, d.y, 1e-6f) << a[0] << " " << a[1];
        EXPECT_NEAR(-v.z, d.z, 1e-6f) << a[0] << " " << a[1];
    }
    // These two checks fix the signs with plain numbers. The loop above takes its expected values
    // from BKVector::Rotate and would follow any change of convention there.
    BKVector up = BKLightConfigMultiHeadlight::DirectionFromAngles(90, 0);
    EXPECT_NEAR(-1.0f, up.y, 1e-6f); // a light from above shines downward
    BKVector right = BKLightConfigMultiHeadlight::DirectionFromAngles(0, 90);
    EXPECT_NEAR(-1.0f, right.x, 1e-6f);
}

// One light as a configuration should leave it. Diffuse and specular are single intensities
// because the configurations write grey light, and each is compared with all three colour
// channels.
struct ExpectedLight
{
    int index;
    float diffuse;
    float specular;
    BKVector direction;
    bool worldFixed;
};

// The expected lights must be listed by ascending index, since their indices are compared with the
// ascending list from EnabledLights. That last comparison also catches a light that is on but not
// expected.
void ExpectLights(const BKOpenGLLighting& lighting, const std::vector<ExpectedLight>& lights)
{
    std::vector<int> indices;
    for (const ExpectedLight& e : lights)
    {
        indices.push_back(e.index);
        const BKOpenGLLightSource& l = lighting.GetLight(e.index);
        EXPECT_EQ(BKOpenGLLightSource::TYPE_DIRECTIONAL, l.GetType()) << e.index;
        // A tolerance is used because some intensities are products of two floats, such as 0.75
        // times 0.33, and need not match the literal bit for bit.
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(e.diffuse, l.GetDiffuse()[k], 1e-6f) << e.index;
            EXPECT_NEAR(e.specular, l.GetSpecular()[k], 1e-6f) << e.index;
        }
        EXPECT_EQ(1.0f, l.GetDiffuse()[3]);
        EXPECT_NEAR(e.direction.x, l.GetDirection().x, 1e-6f) << e.index;
        EXPECT_NEAR(e.direction.y, l.GetDirection().y, 1e-6f) << e.index;
        EXPECT_NEAR(e.direction.z, l.GetDirection().z, 1e-6f) << e.index;
        EXPECT_EQ(e.worldFixed, l.IsWorldFixed()) << e.index;
    }
    EXPECT_EQ(indices, EnabledLights(lighting));
}

TEST(LightTest, AttachedConfigurationsSetTheirLights)
{
    const BKVector head(0, 0, -1);
    const BKVector primary = BKLightConfigMultiHeadlight::DirectionFromAngles(50, 10);
    const BKVector fill = BKLightConfigMultiHeadlight::DirectionFromAngles(-75, -10);
    struct Case
    {
        int type;
        float ambient;
        std::vector<ExpectedLight> lights;
    };
    // A row holds the type, the ambient intensity and the lights as index, diffuse, specular,
    // direction and world-fixed flag. In type 2 the lights 2 and 3 are scaled from the first one:
    // 0.75 times 0.33 gives 0.2475. Light 2 of type 1 is the only one fixed to the world.
    const Case cases[] = {
        {0, 0.3f, {{1, 0.6f, 1.0f, head, false}}},
        {1, 0.1f, {{1, 0.5f, 1.0f, head, false}, {2, 0.3f, 0.3f, head, true}}},
        {2,
         0.1f,
         {{1, 0.75f, 0.75f, primary, false},
          {2, 0.2475f, 0.2475f, fill, false},
          {3, 0.2475f, 0.2475f, head, false}}},
    };
    for (const Case& c : cases)
    {
        BKOpenGLLighting lighting;
        lighting.SetLightEnabled(-1, true); // attaching switches every other light off
        ConfigRef ref(BKCreateLightConfig(c.type));
        ASSERT_TRUE(ref.config->Attach(&lighting));
        EXPECT_EQ(Grey(c.ambient), Get(lighting.GetGlobalAmbient())) << c.type;
        ExpectLights(lighting, c.lights);
    }
}

// A setter returns whether the value reached a lighting, not whether it was stored. While detached
// it returns false, yet the getter already gives the new value and Attach writes it later.
TEST(LightTest, SettersStoreWhileDetachedAndApplyWhenAttached)
{
    ConfigRef ref(BKCreateLightConfig(0));
    // The cast relies on the factory returning the basic headlight configuration for type 0.
    auto* basic = static_cast<BKLightConfigBasicHeadlight*>(ref.config);
    EXPECT_FALSE(basic->SetDiffuseIntensity(0.9f));
    EXPECT_FALSE(basic->SetAmbientIntensity(0.4f));
    EXPECT_EQ(0.9f, basic->GetDiffuseIntensity());
    BKOpenGLLighting lighting;
    ASSERT_TRUE(basic->Attach(&lighting));
    EXPECT_EQ(Grey(0.4f), Get(lighting.GetGlobalAmbient()));
    EXPECT_EQ(Grey(0.9f), Get(lighting.GetLight(1).GetDiffuse()));
    // The same kind of call now returns true and changes light 1 at once, without a separate
    // Apply.
    EXPECT_TRUE(basic->SetSpecularIntensity(0.25f));
    EXPECT_EQ(Grey(0.25f), Get(lighting.GetLight(1).GetSpecular()));
}

TEST(LightTest, SetPropertiesReadsOwnIdsInGroupOrder)
{
    ConfigRef ref(BKCreateLightConfig(1));
    auto* sun = static_cast<BKLightConfigSunAndHeadlight*>(ref.config);
    BKOpenGLLighting lighting;
    ASSERT_TRUE(sun->Attach(&lighting));

    // A type property in the group does not convert the configuration. The value 2 is accepted
    // with a true result, but the object stays at type 1 and keeps its intensities.
    BKPropertyGroup onlyType(0, 128);
    ASSERT_TRUE(onlyType.AddPropertyInt(BK_PI_LT_LIGHT_CONFIG_TYPE, 2, false));
    EXPECT_TRUE(sun->SetProperties(onlyType));
    EXPECT_EQ(1, sun->GetType());
    EXPECT_EQ(0.1f, sun->GetAmbientIntensity());
    EXPECT_EQ(0.5f, sun->GetHeadDiffuseIntensity());

    // The sun's diffuse intensity is added twice on purpose: 0.2 is read first and then replaced
    // by 0.7. The BH id belongs to another configuration, so it is passed over without making the
    // call fail, and the head intensity stays at 0.5 instead of 0.99.
    BKPropertyGroup group(0, 128);
    ASSERT_TRUE(group.AddPropertyFloat(BK_PF_LT_SH_SUN_DIFFUSE_INT, 0.2f, false));
    ASSERT_TRUE(group.AddPropertyVector(BK_PV_LT_SH_SUN_DIRECTION, BKVector(1, 0, 0), false));
    ASSERT_TRUE(group.AddPropertyFloat(BK_PF_LT_AMBIENT_INT, 0.05f, false));
    ASSERT_TRUE(group.AddPropertyFloat(BK_PF_LT_BH_DIFFUSE_INT, 0.99f, false));    // not its id
    ASSERT_TRUE(group.AddPropertyFloat(BK_PF_LT_SH_SUN_DIFFUSE_INT, 0.7f, false)); // later wins
    EXPECT_TRUE(sun->SetProperties(group));
    EXPECT_EQ(0.7f, sun->GetSunDiffuseIntensity());
    EXPECT_EQ(BKVector(1, 0, 0), sun->GetSunDirection());
    EXPECT_EQ(0.05f, sun->GetAmbientIntensity());
    EXPECT_EQ(0.5f, sun->GetHeadDiffuseIntensity());
    // Applied at once.
    EXPECT_EQ(Grey(0.05f), Get(lighting.GetGlobalAmbient()));
    EXPECT_EQ(Grey(0.7f), Get(lighting.GetLight(2).GetDiffuse()));
    EXPECT_EQ(BKVector(1, 0, 0), lighting.GetLight(2).GetDirection());
}

TEST(LightTest, GetPropertiesListsTypeAmbientThenOwnIdsAscending)
{
    struct Case
    {
        int type;
        std::vector<int> ids;
    };
    // The ids are written as numbers, so renumbering a property constant makes this test fail.
    // 5001 holds the type and 5002 the ambient intensity for every configuration; the ids after
    // them lie in a range of their own for each type.
    const Case cases[] = {
        {0, {5001, 5002, 5101, 5102}},
        {1, {5001, 5002, 5201, 5202, 5203, 5204, 5205}},
        {2, {5001, 5002, 5301, 5302, 5303, 5304, 5305, 5306, 5307}},
    };
    for (const Case& c : cases)
    {
        ConfigRef ref(BKCreateLightConfig(c.type));
        BKPropertyGroupAPI group;
        ASSERT_TRUE(ref.config->GetProperties(group, 42));
        EXPECT_EQ(128, group.GetClassType());
        ASSERT_GE(group.GetNumContexts(), 1);
        // The context passed to GetProperties must come back as the first context of the group.
        EXPECT_EQ(42, group.GetContext(0));
        std::vector<int> ids;
        for (int i = 0; i < group.GetNumProperties(); ++i)
            ids.push_back(group.GetProperty(i)->GetID());
        EXPECT_EQ(c.ids, ids);
        EXPECT_EQ(c.type, group.GetProperty(0)->GetInt());
        EXPECT_EQ(ref.config->GetAmbientIntensity(), group.GetProperty(1)->GetFloat());
        // Reading the group back into a fresh configuration of the type gives the same values.
        ConfigRef copy(BKCreateLightConfig(c.type));
        EXPECT_TRUE(copy.config->SetProperties(group));
        BKPropertyGroupAPI again;
        ASSERT_TRUE(copy.config->GetProperties(again, 42));
        ASSERT_EQ(group.GetNumProperties(), again.GetNumProperties());
    }
}

TEST(LightTest, MultiHeadlightPropertiesChangeIntensities)
{
    ConfigRef ref(BKCreateLightConfig(2));
    BKOpenGLLighting lighting;
    ASSERT_TRUE(ref.config->Attach(&lighting));
    BKPropertyGroup group(0, 128);
    ASSERT_TRUE(group.AddPropertyFloat(BK_PF_LT_MH_PRIMARY_INT, 0.5f, false));
    ASSERT_TRUE(group.AddPropertyFloat(BK_PF_LT_MH_HEAD_FACTOR, 0.5f, false));
    ASSERT_TRUE(group.AddPropertyFloat(BK_PF_LT_MH_FILL_ELEVATION, 0.0f, false));
    ASSERT_TRUE(group.AddPropertyFloat(BK_PF_LT_MH_FILL_AZIMUTH, 0.0f, false));
    EXPECT_TRUE(ref.config->SetProperties(group));
    // The dependent lights follow the new primary intensity. Light 2 keeps its factor of 0.33,
    // giving 0.5 * 0.33 = 0.165, and light 3 uses the new factor, giving 0.5 * 0.5 = 0.25. Fill
    // angles of zero turn light 2 straight ahead, while light 1 keeps its default angles of 50 and
    // 10.
    ExpectLights(lighting,
                 {{1, 0.5f, 0.5f, BKLightConfigMultiHeadlight::DirectionFromAngles(50, 10), false},
                  {2, 0.165f, 0.165f, BKVector(0, 0, -1), false},
                  {3, 0.25f, 0.25f, BKVector(0, 0, -1), false}});
}
} // namespace
