// A JRF file's properties blocks reaching what a shown case is made of: the example hex block
// with blocks written by the test's own byte builder, opened by the application, gives a
// view case and a view whose exports hold the file's groups; assigning another case to the
// view applies the view's groups again without copying its texts.
#include "AppTestSupport.h"
#include "BKOBackground.h"
#include "BKOClassType.h"
#include "BKOColorLegend.h"
#include "BKOJRFBlockBase.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"
#include "BKOView.h"
#include "BKOViewSettings.h"
#include "BKOViewTextManager.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewCase.h"
#include "XKViewports.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The groups the file carries, each with a context 0 the reader passes on unchanged.
struct FileGroups
{
    FileGroups()
    {
        BKRefCountClass::AddRef(root);
        Add(BK_CT_VIEW_SETTINGS, {0})
            .AddPropertyString(BK_PS_VS_VIEW_TITLE, BKString(u"From the file"), false);
        root->GetChildGroup(0)->AddPropertyInt(BK_PI_VS_AX_FIXED_ANCHOR_OFFSET_X, 50, false);
        root->GetChildGroup(0)->AddPropertyBool(BK_PB_VS_SHOW_LEGEND, false, false);
        Add(BK_CT_BACKGROUND, {0})
            .AddPropertyColor(BK_PC_BG_TOP_LEFT_COLOR, BKRGBColor(1, 2, 3), false);
        // Ids with a gap, the higher first.
        Add(BK_CT_VIEW_TEXT, {0, 4}).AddPropertyString(BK_PS_VT_TEXT, BKString(u"four"), false);
        Add(BK_CT_VIEW_TEXT, {0, 1}).AddPropertyString(BK_PS_VT_TEXT, BKString(u"one"), false);
        // The example's part 1 of geometry 1.
        Add(BK_CT_PART_ATTRIBUTES, {0, 0, 1, 1})
            .AddPropertyColor(BK_PC_PA_DIFFUSE_FRONT, BKRGBColor(9, 8, 7), false);
        Add(BK_CT_COLOR_LEGEND_SETTINGS, {0, 1, 0, -1})
            .AddPropertyString(BK_PS_CL_DESCRIPTION, BKString(u"Sets"), false);
    }
    ~FileGroups() { BKRefCountClass::Release(root); }
    FileGroups(const FileGroups&) = delete;
    FileGroups& operator=(const FileGroups&) = delete;

    BKPropertyGroupAPI& Add(int classType, const std::vector<int>& contexts)
    {
        return kavtest::AddChildGroup(*root, classType, contexts);
    }
    const BKPropertyGroupAPI& Group(int i) const
    {
        return *static_cast<const BKPropertyGroupAPI*>(root->GetChildGroup(i));
    }

    BKPropertyGroupAPI* root = new BKPropertyGroupAPI;
};

std::string SaveExampleWithProperties(const FileGroups& groups)
{
    kavtest::JRFFileOptions options;
    options.noHeader = true;
    kavtest::JRFFixtureBuilder file(options);
    file.Raw(kavtest::ReadFileBytes(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    for (int i = 0; i < groups.root->GetNumChildGroups(); ++i)
        file.PropertiesBlock(900 + i, groups.Group(i));
    return file.Save("with-properties.jrf");
}

// The exported tree has a group of the file group's class and contexts (after the first)
// holding each of its values.
void ExpectHeld(const BKPropertyGroup& exported, const BKPropertyGroupAPI& fileGroup)
{
    SCOPED_TRACE(fileGroup.GetClassType());
    for (int i = 0; i < exported.GetNumChildGroups(); ++i)
    {
        const auto* group = dynamic_cast<const BKPropertyGroupAPI*>(exported.GetChildGroup(i));
        if (!group || group->GetClassType() != fileGroup.GetClassType() ||
            group->GetNumContexts() != fileGroup.GetNumContexts())
            continue;
        bool same = true;
        for (int k = 1; k < group->GetNumContexts(); ++k)
            same = same && group->GetContext(k) == fileGroup.GetContext(k);
        if (!same)
            continue;
        for (int k = 0; k < fileGroup.GetNumProperties(); ++k)
        {
            const BKPropertyValue& value = *fileGroup.GetProperty(k);
            const BKPropertyValue* held = group->GetPropertyByID(value.GetID());
            ASSERT_NE(held, nullptr) << value.GetID();
            EXPECT_TRUE(*held == value)
                << value.GetID() << ": " << kavtest::U8(held->GetAsString());
        }
        return;
    }
    ADD_FAILURE() << "no exported group of the file's";
}

class XKCasePropertiesTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        window->openFile(BKString(SaveExampleWithProperties(groups).c_str()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000));
        ASSERT_EQ(app->cases().size(), 1);
        caseID = app->cases().firstKey();
        databaseID = app->cases().first().m_iDatabaseID;
    }

    FileGroups groups;
    int caseID = -1;
    int databaseID = -1;
};

TEST_F(XKCasePropertiesTest, TheShownCaseExportsTheFilesGroups)
{
    XKView* view = viewports()->view(0);
    auto* viewCase = dynamic_cast<XKViewCase*>(view->GetCurrentFrameSet());
    ASSERT_NE(viewCase, nullptr);
    auto* exported = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(exported);
    EXPECT_TRUE(viewCase->GetAllPropertyGroups(*exported));
    EXPECT_TRUE(view->GetAllPropertyGroups(*exported));
    for (int i = 0; i < groups.root->GetNumChildGroups(); ++i)
        ExpectHeld(*exported, groups.Group(i));
    BKRefCountClass::Release(exported);

    // Another case in the same view: the view's groups apply again, and the texts found by
    // their ids take them instead of being copied.
    viewports()->viewWidget(0)->assignCase(caseID + 1, databaseID, false);
    ASSERT_EQ(viewports()->view(0), view);
    const BKViewTextManager* texts = view->GetViewTextManager();
    ASSERT_EQ(texts->GetNumItems(), 2);
    EXPECT_EQ(texts->GetItem(0)->GetID(), 4);
    EXPECT_EQ(texts->GetItem(1)->GetText(), BKString(u"one"));
}
} // namespace
