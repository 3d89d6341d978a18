// The recent-files list: menu order and texts, the bound on entries, and what the settings
// store keeps between runs.
#include "XKRecentFilesList.h"
#include "BKOQString.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const BKString s_strPrefix(u"9.0/RecentFiles/");

std::vector<std::string> MenuPaths(const QMenu& menu)
{
    std::vector<std::string> paths;
    for (const QAction* action : menu.actions())
        paths.push_back(action->data().toString().toStdString());
    return paths;
}

std::vector<std::string> GroupPaths(const XKRecentFilesList& list)
{
    std::vector<std::string> paths;
    for (const QAction* action : list.actions())
        paths.push_back(action->data().toString().toStdString());
    return paths;
}

BKString Path(const std::string& path)
{
    return BKString(path.c_str());
}

class XKRecentFiles : public ::testing::Test
{
protected:
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
};

TEST_F(XKRecentFiles, NewestOnTopBoundedAndWithoutDuplicates)
{
    QMenu menu;
    XKRecentFilesList list(nullptr, 3, 50);
    list.addFile(Path("/before/menu.jrf"));
    list.setMenu(&menu);
    EXPECT_TRUE(menu.actions().isEmpty()) << "added before the menu was set";
    list.addFile(Path("/a.jrf"));
    list.addFile(Path(" \t\r\n"));
    list.addFile(Path("/b.jrf"));
    list.addFile(Path("/a.jrf"));
    EXPECT_EQ(MenuPaths(menu), (std::vector<std::string>{"/b.jrf", "/a.jrf"}))
        << "a listed file keeps its place; blanks are ignored";

    list.addFile(Path("/c.jrf"));
    EXPECT_EQ(GroupPaths(list), (std::vector<std::string>{"/a.jrf", "/b.jrf", "/c.jrf"}))
        << "the oldest made room";
    EXPECT_EQ(MenuPaths(menu), (std::vector<std::string>{"/c.jrf", "/b.jrf", "/a.jrf"}));

    list.removeFile(Path("/b.jrf"));
    list.removeFile(Path("/B.jrf"));
    EXPECT_EQ(GroupPaths(list), (std::vector<std::string>{"/a.jrf", "/c.jrf"}));
    EXPECT_EQ(MenuPaths(menu), (std::vector<std::string>{"/c.jrf", "/a.jrf"}));

    list.removeFile(Path("/a.jrf"));
    list.removeFile(Path("/c.jrf"));
    EXPECT_FALSE(list.hasFiles());
    EXPECT_TRUE(menu.actions().isEmpty());

    XKRecentFilesList single(nullptr, 0, 0);
    single.addFile(Path("/x.jrf"));
    single.addFile(Path("/y.jrf"));
    EXPECT_EQ(GroupPaths(single), (std::vector<std::string>{"/y.jrf"})) << "at least one entry";
    EXPECT_EQ(single.menuText(Path("/0123456789/abc.jrf")).toStdString(), "/01234...c.jrf")
        << "at least ten characters";
}

TEST_F(XKRecentFiles, LongPathsAreShortenedInTheMenuOnly)
{
    struct Case
    {
        std::string path;
        std::string text;
    };
    const std::string p52 = "/" + std::string(45, 'd') + "/a.jrf";
    const std::string p53 = "/" + std::string(46, 'd') + "/a.jrf";
    const Case cases[] = {
        {p52, p52},
        {p53, p53.substr(0, 26) + "..." + p53.substr(53 - 25)},
        {"/R&D/a.jrf", "/R&&D/a.jrf"},
    };
    ASSERT_EQ(p52.size(), 52u);
    ASSERT_EQ(p53.size(), 53u);
    QMenu menu;
    XKRecentFilesList list(nullptr, 8, 50);
    list.setMenu(&menu);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        list.addFile(Path(c.path));
        const QAction* action = menu.actions().first();
        EXPECT_EQ(action->text().toStdString(), c.text);
        EXPECT_EQ(action->data().toString().toStdString(), c.path);
    }
}

TEST_F(XKRecentFiles, LoadAndSaveThroughTheSettings)
{
    {
        QSettings settings;
        settings.setValue("9.0/RecentFiles/0", "/old.jrf");
        settings.setValue("9.0/RecentFiles/1", "invalid");
        settings.setValue("9.0/RecentFiles/3", "/old.jrf");
        settings.setValue("9.0/RecentFiles/4", "/new.jrf");
        settings.setValue("9.0/RecentFiles/5", "/gone.jrf");
    }
    QMenu menu;
    XKRecentFilesList list(nullptr, 8, 50);
    list.setMenu(&menu);
    list.load(s_strPrefix);
    EXPECT_EQ(MenuPaths(menu), (std::vector<std::string>{"/gone.jrf", "/new.jrf", "/old.jrf"}));

    // The file failed to open: it must not come back with the next start.
    list.removeFile(Path("/gone.jrf"));
    list.save(s_strPrefix);
    {
        QSettings settings;
        EXPECT_EQ(settings.value("9.0/RecentFiles/0").toString(), "/old.jrf");
        EXPECT_EQ(settings.value("9.0/RecentFiles/1").toString(), "/new.jrf");
        for (int i = 2; i < 6; ++i)
            EXPECT_FALSE(settings.contains(QStringLiteral("9.0/RecentFiles/%1").arg(i))) << i;
    }
    XKRecentFilesList again(nullptr, 8, 50);
    again.load(s_strPrefix);
    EXPECT_EQ(GroupPaths(again), (std::vector<std::string>{"/old.jrf", "/new.jrf"}));
}
} // namespace
