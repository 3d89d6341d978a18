/*
 * Checks the starting values of the render switches and how driver names change two of them.
 * Vendor and renderer strings go into ApplyDriverRules, which can turn byte normals off or
 * finishing after drawing on. Matching ignores letter case, and some rules look for a certain
 * renderer as well as the vendor.
 */
#include "BKORenderSettings.h"
#include "BKOViewSettings.h"

#include "CountingView.h"

#include <gtest/gtest.h>

#include <vector>

using kavtest::CountingView;

TEST(RenderSettingsTest, Defaults)
{
    // Byte normals on and finishing off is also the state left when no driver rule matches.
    const BKRenderSettings rs;
    EXPECT_TRUE(rs.GetDithering());
    EXPECT_TRUE(rs.GetUseZBuffer());
    EXPECT_FALSE(rs.GetFastTransparency());
    EXPECT_FALSE(rs.GetPolygonOffset());
    EXPECT_TRUE(rs.GetByteNormals());
    EXPECT_FALSE(rs.GetDrawLinesOneAtATime());
    EXPECT_FALSE(rs.GetFinishAfterDrawing());
    EXPECT_FALSE(rs.GetFastSingleFrame());
    EXPECT_TRUE(rs.GetAutoDetectRenderer());
    EXPECT_FALSE(rs.GetReservedFlag());
    EXPECT_EQ(rs.GetReservedCount(), 60000);
}

TEST(RenderSettingsTest, DriverRules)
{
    struct Case
    {
        const char16_t* vendor;
        const char16_t* renderer;
        bool byteNormals;
        bool finish;
    };
    // A row ending in true, false expects no rule to apply. The vendor has to match in its longer
    // form: the row with the three-letter vendor has a fitting renderer, yet changes nothing.
    const std::vector<Case> cases = {
        {u"3Dlabs Inc.", u"Wildcat", false, false},
        {u"NVIDIA Corporation", u"GeForce Go 7300/PCI/SSE2", true, true},
        {u"nVidia", u"GEFORCE GO", true, true},
        // Without "go" a GeForce changes nothing; "go" anywhere after all counts.
        {u"NVIDIA Corporation", u"GeForce GTX 1080", true, false},
        {u"NVIDIA Corporation", u"GeForce 8600 GT (Gothic)", true, true},
        {u"NVIDIA Corporation", u"Quadro Go", true, false},
        {u"ATI Technologies Inc.", u"FIRE GL T2", false, false},
        // The product as one word does not match.
        {u"ATI Technologies Inc.", u"FireGL V3100", true, false},
        {u"ATI", u"Fire GL", true, false},
        {u"S3 Incorporated", u"ProSavage", false, false},
        {u"Intergraph Corporation", u"wcgdrv 1.0", false, false},
        {u"Intergraph Corporation", u"Realizm", true, false},
        {u"Mesa", u"llvmpipe (LLVM 15.0.6, 256 bits)", true, false},
        {u"", u"", true, false},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const Case& c = cases[i];
        // Rule effects stay in the settings, so each row starts with new ones. The view is
        // declared first and thus outlives the settings that were given its address.
        CountingView view;
        BKViewSettings settings;
        settings.SetView(&view);
        BKRenderSettings& rs = *settings.GetRenderSettings();
        rs.ApplyDriverRules(BKString(c.vendor), BKString(c.renderer));
        EXPECT_EQ(rs.GetByteNormals(), c.byteNormals) << i;
        EXPECT_EQ(rs.GetFinishAfterDrawing(), c.finish) << i;
        // The detection stamps nothing and leaves the other switches alone.
        EXPECT_EQ(view.stamps, 0);
        EXPECT_TRUE(rs.GetDithering());
        EXPECT_TRUE(rs.GetUseZBuffer());
    }
}

TEST(RenderSettingsTest, RulesNeverSwitchBack)
{
    // One object takes all three calls. The first clears byte normals, the second turns finishing
    // on without restoring them, and the third matches nothing and must not reset either switch.
    BKRenderSettings rs;
    rs.ApplyDriverRules(BKString(u"3dlabs"), BKString());
    rs.ApplyDriverRules(BKString(u"nvidia"), BKString(u"geforce go"));
    rs.ApplyDriverRules(BKString(u"Mesa"), BKString(u"llvmpipe"));
    EXPECT_FALSE(rs.GetByteNormals());
    EXPECT_TRUE(rs.GetFinishAfterDrawing());
}
