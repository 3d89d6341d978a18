/*
 * Checks how paths are split, joined and resolved, and how files are found and deleted by pattern.
 * Most tests run a table of inputs through one function and compare the results as UTF-8, which
 * also makes failures readable. Slash and backslash both count as separators throughout. The file
 * tests work in folders below the working directory, which their fixtures rebuild before each
 * test, so a test does not depend on what an earlier one left there.
 */
#include "BKOFile.h"
#include "BKOString.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using kavtest::U8;

BKString FromU8(const std::string& s)
{
    return BKString(s.c_str());
}

// The flag is passed straight to the tested function: it keeps the trailing separator for
// GetDirectory and the extension for GetFileName.
struct NameCase
{
    const char16_t* path;
    bool flag;
    const char16_t* expected;
};

TEST(PathTest, GetDirectory)
{
    // The cut is at the last separator of either kind, so a\b/c gives a\b/ with the separator and
    // a/b\c gives a/b without it. Quotes around the path are dropped.
    const NameCase cases[] = {
        {u"C:\\dir\\f", true, u"C:\\dir\\"},
        {u"C:\\dir\\f", false, u"C:\\dir"},
        {u"/dir/f", true, u"/dir/"},
        {u"/dir/f", false, u"/dir"},
        {u"f", true, u""},
        {u"f", false, u""},
        {u"", true, u""},
        // Bare network roots have no directory part.
        {u"\\\\server", true, u""},
        {u"//server", false, u""},
        {u"\\\\server\\share", true, u"\\\\server\\"},
        {u"//server/share", false, u"//server"},
        // Without the separator at least the first character stays.
        {u"\\f", false, u"\\"},
        {u"/f", false, u"/"},
        {u"/f", true, u"/"},
        {u"a\\b/c", true, u"a\\b/"},
        {u"a/b\\c", false, u"a/b"},
        {u"\"C:\\my dir\\f.txt\"", true, u"C:\\my dir\\"},
        {u"\"/my dir/f.txt\"", false, u"/my dir"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(U8(BKString::GetDirectory(c.path, c.flag)), U8(c.expected))
            << U8(c.path) << " with separator " << c.flag;
}

TEST(PathTest, GetFileName)
{
    // The extension starts at the last point of the last part, so c.d.e becomes c.d and the point
    // in dir.x\file is ignored. A name whose one point comes first, like .profile, has no
    // extension to drop.
    const NameCase cases[] = {
        {u"C:\\a.b\\c.d.e", false, u"c.d"},
        {u"C:\\a.b\\c.d.e", true, u"c.d.e"},
        {u"/a.b/c.d.e", false, u"c.d"},
        {u"/a.b/c.d.e", true, u"c.d.e"},
        {u"C:\\a.b\\c", false, u"c"},
        {u"/a.b/c", false, u"c"},
        {u"dir.x\\file", false, u"file"},
        {u"dir.x/file", false, u"file"},
        {u"a\\b/c.x", true, u"c.x"},
        {u"a/b\\c.x", false, u"c"},
        {u"c.d.e", false, u"c.d"},
        {u".profile", false, u".profile"},
        {u"/home/.profile", false, u".profile"},
        {u"C:\\dir\\", true, u""},
        {u"\\\\server", true, u""},
        {u"//server", false, u""},
        {u"\\\\server\\share.x", false, u"share"},
        // Quotes go after a separator; without one the whole path stays as it is.
        {u"\"C:\\dir\\f.txt\"", true, u"f.txt"},
        {u"\"/dir/f.txt\"", false, u"f"},
        {u"\"f.txt\"", true, u"\"f.txt\""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(U8(BKString::GetFileName(c.path, c.flag)), U8(c.expected))
            << U8(c.path) << " with extension " << c.flag;
}

TEST(PathTest, GetExtension)
{
    // The result includes the point, so "f." gives "." alone. Unlike GetFileName and
    // RemoveExtension, this function takes the whole of .profile as the extension. Points in a
    // directory or in a bare server name don't count.
    const struct
    {
        const char16_t* path;
        const char16_t* expected;
    } cases[] = {
        {u"C:\\a.b\\c", u""},
        {u"/a.b/c", u""},
        {u"C:\\a.b\\c.d.e", u".e"},
        {u"/a.b/c.d.e", u".e"},
        {u"a\\b.c/d", u""},
        {u"a/b.c\\d", u""},
        {u"", u""},
        {u"f.", u"."},
        {u".profile", u".profile"},
        {u"//server", u""},
        {u"\\\\server.x", u""},
        {u"\"C:\\x\\f.txt\"", u".txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(BKString::GetExtension(c.path)), U8(c.expected)) << U8(c.path);
}

TEST(PathTest, RemoveAndReplaceExtension)
{
    // The string is edited in place, and the result tells whether anything was cut; on false the
    // text is unchanged.
    const struct
    {
        const char16_t* path;
        bool removed;
        const char16_t* afterRemove;
    } cases[] = {
        {u".profile", false, u".profile"},
        {u"dir.x\\file", false, u"dir.x\\file"},
        {u"dir.x/file", false, u"dir.x/file"},
        {u"a\\b.c/d", false, u"a\\b.c/d"},
        {u"a.txt", true, u"a"},
        {u"C:\\a.b\\c.d.e", true, u"C:\\a.b\\c.d"},
        {u"/a.b/c.d.e", true, u"/a.b/c.d"},
        {u"", false, u""},
    };
    for (const auto& c : cases)
    {
        BKString s(c.path);
        EXPECT_EQ(s.RemoveExtension(), c.removed) << U8(c.path);
        EXPECT_EQ(U8(s), U8(c.afterRemove)) << U8(c.path);
    }

    // The new extension may come with or without its point. A path without an extension gets none,
    // and an empty or blank new extension changes nothing; both return false.
    const struct
    {
        const char16_t* path;
        const char16_t* ext;
        bool replaced;
        const char16_t* expected;
    } replaceCases[] = {
        {u"a.txt", u"jrf", true, u"a.jrf"},
        {u"/d.x/a.txt", u".jrf", true, u"/d.x/a.jrf"},
        {u"C:\\d.x\\a.txt", u"jrf", true, u"C:\\d.x\\a.jrf"},
        // Nothing to replace: the name stays without extension.
        {u"/d.x/a", u"jrf", false, u"/d.x/a"},
        {u"a.txt", u"  ", false, u"a.txt"},
        {u"a.txt", u"", false, u"a.txt"},
    };
    for (const auto& c : replaceCases)
    {
        BKString s(c.path);
        EXPECT_EQ(s.ReplaceExtension(c.ext), c.replaced) << U8(c.path) << " " << U8(c.ext);
        EXPECT_EQ(U8(s), U8(c.expected)) << U8(c.path) << " " << U8(c.ext);
    }
}

TEST(PathTest, SetExtension)
{
    // Without force the extension is appended, a.doc becoming a.doc.txt, unless the path already
    // ends in it in any case; then it takes the given spelling, as a.TXT becomes a.txt. With force
    // an existing extension is replaced. An empty or blank extension leaves the path alone, even
    // with force.
    const struct
    {
        const char16_t* path;
        const char16_t* ext;
        bool force;
        const char16_t* expected;
    } cases[] = {
        {u"a.TXT", u"txt", false, u"a.txt"},
        {u"a.doc", u".txt", false, u"a.doc.txt"},
        {u"a.doc", u".txt", true, u"a.txt"},
        {u"a", u"txt", false, u"a.txt"},
        {u"a", u"txt", true, u"a.txt"},
        {u"a.txt", u"", true, u"a.txt"},
        {u"a.txt", u" ", false, u"a.txt"},
        {u"C:\\d.x\\a", u"txt", false, u"C:\\d.x\\a.txt"},
        {u"/d.x/a", u"txt", true, u"/d.x/a.txt"},
        {u"/d.x/a.doc", u"jrf", true, u"/d.x/a.jrf"},
        {u"C:\\d.x\\a.JRF", u".jrf", false, u"C:\\d.x\\a.jrf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(BKString::SetExtension(c.path, c.ext, c.force)), U8(c.expected))
            << U8(c.path) << " " << U8(c.ext) << " force " << c.force;
}

TEST(PathTest, MakePathAndBackslashes)
{
    // A separator is added when the directory is not empty and does not end in one of either kind.
    // It is a backslash for C:\dir, but a slash for dir, which has none, and for C:\dir/sub, which
    // mixes both.
    const struct
    {
        const char16_t* directory;
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {u"C:\\dir", u"f", u"C:\\dir\\f"},
        {u"C:\\dir\\", u"f", u"C:\\dir\\f"},
        {u"", u"f", u"f"},
        {u"/dir", u"f", u"/dir/f"},
        {u"/dir/", u"f", u"/dir/f"},
        {u"dir", u"f", u"dir/f"},
        {u"/dir\\", u"f", u"/dir\\f"},
        {u"C:\\dir/sub", u"f", u"C:\\dir/sub/f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(BKMakePath(c.directory, c.name)), U8(c.expected)) << U8(c.directory);

    EXPECT_EQ(U8(BKString::ToBackslashes(u"/a/b\\c/")), "\\a\\b\\c\\");
    EXPECT_EQ(U8(BKString::ToBackslashes(u"")), "");
}

TEST(PathTest, GetFullPath)
{
    // Relative paths are resolved against the working directory, so their expected values are
    // built from it at run time.
    std::string cwd = fs::current_path().string();
    // The paths need not exist. Repeated and trailing separators vanish, and ".." at the root
    // stays there: /../../x gives /x.
    const struct
    {
        const char16_t* path;
        std::string expected;
    } cases[] = {
        {u"/a/./b//c/../d", "/a/b/d"},
        {u"\\a\\b\\", "/a/b"},
        {u"/a\\b/../c", "/a/c"},
        {u"/..", "/"},
        {u"/../../x", "/x"},
        {u"//", "/"},
        {u"f.txt", cwd + "/f.txt"},
        {u"./sub/../f.txt", cwd + "/f.txt"},
        {u"sub\\f.txt", cwd + "/sub/f.txt"},
        {u"..", fs::path(cwd).parent_path().string()},
    };
    for (const auto& c : cases)
    {
        // The old text makes a call that returns true without writing its result fail the
        // comparison.
        BKString out(u"old");
        ASSERT_TRUE(BKString(c.path).GetFullPath(out)) << U8(c.path);
        EXPECT_EQ(U8(out), c.expected) << U8(c.path);
    }

    BKString out(u"old");
    // An empty path is refused and not taken as the working directory.
    EXPECT_FALSE(BKString(u"").GetFullPath(out));
    EXPECT_FALSE(BKString().GetFullPath(out));

    // The 1500 parts add up to 16890 characters, well beyond the 4096 of PATH_MAX on Linux, so a
    // fixed buffer of that size would not do. The added "/./x/.." cancels itself out.
    std::string longPath;
    for (int i = 0; i < 1500; ++i)
        longPath += "/segment" + std::to_string(i);
    ASSERT_TRUE(FromU8(longPath + "/./x/..").GetFullPath(out));
    EXPECT_EQ(U8(out), longPath);
}

class FindFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Removing a folder that isn't there is no error, so the first run works as well.
        fs::remove_all("find");
        fs::create_directory("find");
        // b.qm is created before a.qm, so creation order would give the wrong first match. x1.dat
        // is the name that x[1].dat would match if brackets meant a set of characters.
        for (const char* name : {"b.qm", "a.qm", "c.txt", "noext", "x1.dat", "x[1].dat"})
            ASSERT_TRUE(kavtest::WriteFileBytes(std::string("find/") + name, "x"));
        fs::create_directory("find/sub.dir");
    }
};

TEST_F(FindFileTest, FirstMatchInByteOrder)
{
    // The name comes back without its folder. Directories match too, as sub.dir shows, and ".*"
    // also accepts a name without a point, as noext does. A missing folder or an empty pattern
    // gives an empty name.
    const struct
    {
        const char16_t* pattern;
        const char16_t* expected;
    } cases[] = {
        {u"find/*.qm", u"a.qm"},
        {u"find\\*.qm", u"a.qm"},
        {u"find/b.*", u"b.qm"},
        {u"find/?.qm", u"a.qm"},
        // "." and ".." are no matches.
        {u"find/*", u"a.qm"},
        {u"find/noext.*", u"noext"},
        {u"find/*.dir", u"sub.dir"},
        // Brackets are plain characters in these patterns.
        {u"find/x[1].dat", u"x[1].dat"},
        {u"find/*.none", u""},
        {u"missing/*", u""},
        {u"find/", u""},
    };
    for (const auto& c : cases)
    {
        // The handle starts as a dummy that isn't null, so a failed search has to reset it itself
        // to pass the check below.
        BKFindHandle handle = reinterpret_cast<BKFindHandle>(1);
        BKString name = BKFindFirstFile(handle, c.pattern);
        EXPECT_EQ(U8(name), U8(c.expected)) << U8(c.pattern);
        // The handle is set exactly when a name was found.
        EXPECT_EQ(handle != nullptr, !name.IsEmpty()) << U8(c.pattern);
        // Closing also succeeds after a miss, when the handle is already null, and it leaves the
        // caller's variable null.
        EXPECT_TRUE(BKFindClose(handle));
        EXPECT_EQ(handle, nullptr);
    }

    std::string absolute = fs::absolute("find").string() + "/c.*";
    BKFindHandle handle = nullptr;
    EXPECT_EQ(U8(BKFindFirstFile(handle, FromU8(absolute))), "c.txt");
    // This variant takes the address of the handle. A second close on the nulled handle and a null
    // address both count as success.
    EXPECT_TRUE(BKFindCloseHandle(&handle));
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(BKFindCloseHandle(&handle));
    EXPECT_TRUE(BKFindCloseHandle(nullptr));
}

class DeleteFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all("del");
        fs::remove_all("outside");
        // remove_all does not follow symbolic links, so this drops the link that
        // RefusesUnsafeFolders makes and leaves the root directory behind it alone. A replacement
        // that follows links would be disastrous here.
        fs::remove_all("rootlink");
        // The path is absolute because BKDeleteFiles refuses relative folders.
        m_folder = fs::absolute("del").string();
        // The directory itself matches *.tmp, so deleting by name alone would hit it.
        fs::create_directories(m_folder + "/sub.tmp");
        fs::create_directories("outside");
        for (const char* name : {"a.tmp", "b.tmp", "keep.txt", "noext", "sub.tmp/inner.tmp"})
            ASSERT_TRUE(kavtest::WriteFileBytes(m_folder + "/" + name, "x"));
        ASSERT_TRUE(kavtest::WriteFileBytes("outside/target.tmp", "x"));
        // The targets are absolute since a relative one would be looked up from the folder of the
        // link, not from the working directory.
        fs::create_symlink(fs::absolute("outside/target.tmp"), m_folder + "/link.tmp");
        fs::create_directory_symlink(fs::absolute("outside"), m_folder + "/dirlink.tmp");
    }

    // symlink_status looks at the link itself, so a link still counts as present when its target
    // is gone.
    bool Exists(const std::string& name) const
    {
        return fs::exists(fs::symlink_status(m_folder + "/" + name));
    }

    std::string m_folder;
};

TEST_F(DeleteFilesTest, DeletesOnlyMatchingRegularFiles)
{
    // Matching directories and links stay, the search does not go down into sub.tmp, and the file
    // behind the link survives.
    EXPECT_TRUE(BKDeleteFiles(FromU8(m_folder), u"*.tmp"));
    EXPECT_FALSE(Exists("a.tmp"));
    EXPECT_FALSE(Exists("b.tmp"));
    EXPECT_TRUE(Exists("keep.txt"));
    EXPECT_TRUE(Exists("noext"));
    EXPECT_TRUE(Exists("sub.tmp/inner.tmp"));
    EXPECT_TRUE(Exists("link.tmp"));
    EXPECT_TRUE(Exists("dirlink.tmp"));
    EXPECT_TRUE(fs::exists("outside/target.tmp"));

    // "*.*" takes names without a point too; a trailing separator and '\\' are accepted.
    EXPECT_TRUE(BKDeleteFiles(FromU8(m_folder + "\\"), u"*.*"));
    EXPECT_FALSE(Exists("keep.txt"));
    EXPECT_FALSE(Exists("noext"));
    EXPECT_TRUE(Exists("sub.tmp/inner.tmp"));
    EXPECT_TRUE(Exists("link.tmp"));
    EXPECT_TRUE(fs::exists("outside/target.tmp"));
}

TEST_F(DeleteFilesTest, RefusesUnsafeFolders)
{
    // The working directory holds a matching file that a refused call must leave alone.
    ASSERT_TRUE(kavtest::WriteFileBytes("victim.tmp", "x"));
    // Gives the root a harmless-looking absolute name, so the refusal must look at where the path
    // leads and not just at its text.
    fs::create_directory_symlink("/", "rootlink");
    std::string cwd = fs::current_path().string();
    // Relative folders are refused even when they exist, like del. With an absolute folder the
    // pattern must be a plain name: an empty one is refused, and so is one with a separator, which
    // could reach other folders.
    const struct
    {
        std::string folder;
        const char16_t* pattern;
    } cases[] = {
        {"", u"*"},
        {".", u"*.tmp"},
        {"./", u"*.tmp"},
        {"del", u"*.tmp"},
        {"..", u"*.tmp"},
        // The root in any spelling; the pattern matches nothing there in case of a fault.
        {"/", u"kavtest-never-matches-*"},
        {"//", u"kavtest-never-matches-*"},
        {"\\", u"kavtest-never-matches-*"},
        {"/tmp/..", u"kavtest-never-matches-*"},
        {cwd + "/rootlink", u"kavtest-never-matches-*"},
        {cwd + "/missing", u"*"},
        {cwd, u""},
        {cwd, u"../*.tmp"},
        {cwd, u"del/*.tmp"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(BKDeleteFiles(FromU8(c.folder), c.pattern))
            << "'" << c.folder << "' " << U8(c.pattern);
    EXPECT_TRUE(fs::exists("victim.tmp"));
    EXPECT_TRUE(Exists("a.tmp"));
}
} // namespace
