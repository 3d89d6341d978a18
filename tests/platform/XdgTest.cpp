/*
 * Checks the Linux desktop helpers: Exec quoting and value escaping, the XDG base folders, desktop
 * entries, MIME packages, mimeapps.list, bounded and atomic file access, and running programs.
 * Most tests walk a table of inputs and expected results, and file formats are compared byte for
 * byte, so a change in spacing or order counts as a failure. Files are written below the test
 * sandbox. The folder and update tests also change environment variables, which belong to the
 * whole process.
 */
#include "KavXdg.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Only joins the path and creates nothing.
std::string Sandbox(const std::string& name)
{
    return kavtest::SandboxDir() + "/" + name;
}

// A null value removes the variable, which is a different state from one that is set to an empty
// text. The 1 makes setenv replace a value inherited from the shell.
void SetOrUnset(const char* variable, const char* value)
{
    if (value)
        setenv(variable, value, 1);
    else
        unsetenv(variable);
}
} // namespace

// What an Exec argument becomes, first quoted for the command line and then escaped as a
// desktop entry value: the written form is what lands in the file.
TEST(XdgExecTest, ArgumentsAreQuotedThenEscaped)
{
    // The two steps add up. An argument /a\b has one backslash; quoting makes it two and escaping
    // the value makes it four. For /a"b, quoting puts one backslash before the quote and escaping
    // doubles that one. A percent sign is doubled by quoting, as a single one starts a field code
    // such as %f, but it does not by itself force quotes: /100%/x becomes /100%%/x.
    struct Case
    {
        const char* arg;
        const char* quoted;
        const char* written;
    } cases[] = {
        {"/usr/bin/kavprim", "/usr/bin/kavprim", "/usr/bin/kavprim"},
        {"/opt/My App/kav", "\"/opt/My App/kav\"", "\"/opt/My App/kav\""},
        {"/a\"b", "\"/a\\\"b\"", "\"/a\\\\\"b\""},
        {"/a\\b", "\"/a\\\\b\"", "\"/a\\\\\\\\b\""},
        {"/a$b", "\"/a\\$b\"", "\"/a\\\\$b\""},
        {"/a`b", "\"/a\\`b\"", "\"/a\\\\`b\""},
        {"/a'b", "\"/a'b\"", "\"/a'b\""},
        {"/100%/x", "/100%%/x", "/100%%/x"},
        {"/5 %", "\"/5 %%\"", "\"/5 %%\""},
        {"", "\"\"", "\"\""},
        {"a\nb", "\"a\nb\"", "\"a\\nb\""},
        {"a\tb;c", "\"a\tb;c\"", "\"a\\tb;c\""},
        {"/a=b,c", "/a=b,c", "/a=b,c"},
    };
    // Unescaping undoes the second step only, so it must give back the quoted form, not the bare
    // argument.
    for (const Case& c : cases)
    {
        std::string quoted = KavXdgQuoteExecArg(c.arg);
        EXPECT_EQ(quoted, c.quoted) << c.arg;
        EXPECT_EQ(KavXdgEscapeValue(quoted), c.written) << c.arg;
        EXPECT_EQ(KavXdgUnescapeValue(c.written), quoted) << c.arg;
    }
}

TEST(XdgExecTest, ValueEscapesRoundTrip)
{
    // Only a blank at the start is written as \s, because blanks after the equals sign are dropped
    // on reading; inner and trailing blanks stay. A literal backslash followed by s gets its
    // backslash doubled, otherwise it would read back as a blank.
    struct Case
    {
        const char* value;
        const char* escaped;
    } cases[] = {
        {" leading blank", "\\sleading blank"},
        {"inner blank ", "inner blank "},
        {"line\nbreak\r", "line\\nbreak\\r"},
        {"literal \\s", "literal \\\\s"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(KavXdgEscapeValue(c.value), c.escaped);
        EXPECT_EQ(KavXdgUnescapeValue(c.escaped), c.value);
    }
    // Unknown escapes and a trailing backslash stay as they are.
    EXPECT_EQ(KavXdgUnescapeValue("a\\;b\\"), "a\\;b\\");
}

TEST(XdgFoldersTest, VariablesAndFallbacks)
{
    // The fallbacks are built from HOME, so it is fixed here to make the expected paths
    // independent of the user running the tests.
    setenv("HOME", "/home/kav", 1);
    // One value goes into both variables, and the two columns hold what each lookup then returns.
    struct Case
    {
        const char* value;
        const char* data;
        const char* config;
    } cases[] = {
        {"/x/y", "/x/y", "/x/y"},
        {nullptr, "/home/kav/.local/share", "/home/kav/.config"},
        {"", "/home/kav/.local/share", "/home/kav/.config"},
        // Relative values are invalid and ignored.
        {"rel/dir", "/home/kav/.local/share", "/home/kav/.config"},
    };
    for (const Case& c : cases)
    {
        SetOrUnset("XDG_DATA_HOME", c.value);
        SetOrUnset("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(KavXdgDataHome(), c.data) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(KavXdgConfigHome(), c.config) << (c.value ? c.value : "(unset)");
    }

    // The search lists are split at colons and the first absolute path wins: in rel:/sys/a:/sys/b
    // the relative part is passed over and /sys/a is taken. A list with nothing usable, such as
    // two bare colons, falls back to the default.
    struct ListCase
    {
        const char* value;
        const char* data;
        const char* config;
    } lists[] = {
        {nullptr, "/usr/local/share", "/etc/xdg"},
        {"rel:/sys/a:/sys/b", "/sys/a", "/sys/a"},
        {"::", "/usr/local/share", "/etc/xdg"},
    };
    for (const ListCase& c : lists)
    {
        SetOrUnset("XDG_DATA_DIRS", c.value);
        SetOrUnset("XDG_CONFIG_DIRS", c.value);
        EXPECT_EQ(KavXdgDataDir(), c.data);
        EXPECT_EQ(KavXdgConfigDir(), c.config);
    }
}

TEST(XdgDesktopEntryTest, WrittenValuesReadBack)
{
    std::string path = Sandbox("data/applications/t.desktop");
    // Values are given unescaped, and Exec is already quoted by the caller: the writer escapes but
    // does not quote. The two backslashes in this Exec value become four in the file.
    std::vector<KavXdgEntry> entries{
        {"Name", " Open with Kav"}, {"Exec", "\"/a b/c\\\\d\" %f"}, {"Comment", "line\nnext"}};
    ASSERT_TRUE(KavXdgWriteDesktopEntry(path, entries));
    EXPECT_EQ(kavtest::ReadFileBytes(path), "[Desktop Entry]\n"
                                            "Name=\\sOpen with Kav\n"
                                            "Exec=\"/a b/c\\\\\\\\d\" %f\n"
                                            "Comment=line\\nnext\n");
    std::vector<KavXdgEntry> back;
    // Reading must undo the escaping and keep the order of the entries, so the loop below compares
    // them by index.
    ASSERT_TRUE(KavXdgReadDesktopEntry(path, back));
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < back.size(); ++i)
    {
        EXPECT_EQ(back[i].key, entries[i].key);
        EXPECT_EQ(back[i].value, entries[i].value);
    }

    // Only the [Desktop Entry] group counts; comments and other groups are skipped.
    ASSERT_TRUE(kavtest::WriteFileBytes(path, "# c\r\n[Desktop Action x]\r\nName=No\r\n"
                                              "[Desktop Entry]\r\nName = Yes\r\n#Icon=no\r\n"
                                              "[Other]\r\nIcon=no\r\n"));
    // back still holds the three entries of the first read; a size of 1 afterwards shows that
    // reading replaces the contents instead of appending. The file also covers CRLF line ends and
    // blanks around the equals sign.
    ASSERT_TRUE(KavXdgReadDesktopEntry(path, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].key, "Name");
    EXPECT_EQ(back[0].value, "Yes");

    EXPECT_FALSE(KavXdgReadDesktopEntry(Sandbox("missing.desktop"), back));
}

TEST(XdgMimePackageTest, TextsAreXmlEscaped)
{
    // The comment text holds all of &, <, > and the double quote, each of which has to become an
    // entity.
    std::string path = Sandbox("data/mime/packages/t.xml");
    ASSERT_TRUE(KavXdgWriteMimePackage(
        path, {"application/x-jrfx", "A & B <File> \"x\"", "Kav-2", "*.jrfx", "application/zip"}));
    // The order of the elements differs from that of the fields passed in: the parent type is
    // given last but written before the glob.
    EXPECT_EQ(kavtest::ReadFileBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-jrfx\">\n"
              "    <comment>A &amp; B &lt;File&gt; &quot;x&quot;</comment>\n"
              "    <icon name=\"Kav-2\"/>\n"
              "    <sub-class-of type=\"application/zip\"/>\n"
              "    <glob pattern=\"*.jrfx\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
}

// Edits of mimeapps.list: ours goes first in the type's default line, removal takes out only
// ours, and every other line stays (line ends become LF).
TEST(XdgMimeAppsTest, EditsKeepOtherLines)
{
    // A file as another program might leave it: CRLF line ends, a default line without a final
    // semicolon, and our id under Added Associations, where it is not a default and must be left
    // alone.
    const char* foreign = "# user file\r\n"
                          "[Default Applications]\r\n"
                          "text/plain=editor.desktop;\r\n"
                          "application/x-jrf=viewer.desktop;other.desktop\r\n"
                          "\r\n"
                          "[Added Associations]\r\n"
                          "application/x-jrf=ours.desktop;viewer.desktop;\r\n";
    // Worked example for setting: viewer.desktop;other.desktop becomes
    // ours.desktop;viewer.desktop;other.desktop; with the missing final semicolon added. An id
    // that is already in the line is moved, not repeated. Where a removal finds nothing of ours,
    // the expected text is the input itself, CRLF included, so the file must not be rewritten at
    // all.
    struct Case
    {
        const char* name;
        const char* before; // null: no file
        bool set;
        const char* id;
        const char* after; // null: no file
    } cases[] = {
        {"set into no file", nullptr, true, "ours.desktop",
         "[Default Applications]\napplication/x-jrf=ours.desktop;\n"},
        {"set before a foreign default", foreign, true, "ours.desktop",
         "# user file\n[Default Applications]\ntext/plain=editor.desktop;\n"
         "application/x-jrf=ours.desktop;viewer.desktop;other.desktop;\n\n"
         "[Added Associations]\napplication/x-jrf=ours.desktop;viewer.desktop;\n"},
        {"set moves ours to the front",
         "[Default Applications]\napplication/x-jrf=a.desktop;ours.desktop;\n", true,
         "ours.desktop", "[Default Applications]\napplication/x-jrf=ours.desktop;a.desktop;\n"},
        {"set adds a line to the group before its blank separator",
         "[Default Applications]\ntext/plain=e.desktop;\n\n[Other]\nk=v\n", true, "ours.desktop",
         "[Default Applications]\ntext/plain=e.desktop;\napplication/x-jrf=ours.desktop;\n\n"
         "[Other]\nk=v\n"},
        {"set adds the group", "[Added Associations]\na/b=c.desktop;", true, "ours.desktop",
         "[Added Associations]\na/b=c.desktop;\n\n[Default Applications]\n"
         "application/x-jrf=ours.desktop;\n"},
        {"remove leaves the foreign default",
         "[Default Applications]\napplication/x-jrf=ours.desktop;viewer.desktop;\nx/y=z;\n", false,
         "ours.desktop", "[Default Applications]\napplication/x-jrf=viewer.desktop;\nx/y=z;\n"},
        {"remove drops a line left empty",
         "[Default Applications]\napplication/x-jrf=ours.desktop;\nx/y=z;\n", false, "ours.desktop",
         "[Default Applications]\nx/y=z;\n"},
        {"remove of a foreign default changes nothing", foreign, false, "ours.desktop", foreign},
        {"remove with no file", nullptr, false, "ours.desktop", nullptr},
        {"remove of any default",
         "[Default Applications]\napplication/x-jrf=a.desktop;b.desktop;\nx/y=z;\n", false, "",
         "[Default Applications]\nx/y=z;\n"},
    };
    std::string path = Sandbox("config/mimeapps.list");
    for (const Case& c : cases)
    {
        // All cases share one path, so the result of the previous case has to go first; removing a
        // file that does not exist is no error here.
        std::filesystem::remove(path);
        if (c.before)
        {
            ASSERT_TRUE(kavtest::WriteFileBytes(path, c.before));
        }
        bool ok = c.set ? KavXdgSetDefaultApp(path, "application/x-jrf", c.id)
                        : KavXdgRemoveDefaultApp(path, "application/x-jrf", c.id);
        // Success is expected in every row, also for a removal without a file: the wanted state is
        // already there.
        EXPECT_TRUE(ok) << c.name;
        // With no expected text the file must still be absent, so a removal may not create an
        // empty list.
        if (c.after)
            EXPECT_EQ(kavtest::ReadFileBytes(path), c.after) << c.name;
        else
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
}

TEST(XdgMimeAppsTest, DefaultIsTheFirstOfTheDefaultGroup)
{
    std::string path = Sandbox("config/mimeapps.list");
    // Filled beforehand to show that the call replaces the old text. A missing list counts as
    // success without a default, not as a failure.
    std::string id = "stale";
    ASSERT_TRUE(KavXdgGetDefaultApp(path, "application/x-jrf", id));
    EXPECT_EQ(id, "");
    // The type also appears in an earlier group, whose value must not be taken. Blanks around the
    // equals sign and the semicolons are trimmed, which gives first.desktop.
    ASSERT_TRUE(kavtest::WriteFileBytes(path, "[Added Associations]\napplication/x-jrf=no;\n"
                                              "[Default Applications]\n"
                                              "application/x-jrf = first.desktop ; second;\n"));
    ASSERT_TRUE(KavXdgGetDefaultApp(path, "application/x-jrf", id));
    EXPECT_EQ(id, "first.desktop");
    // The listed type is a prefix of this one; types have to match as a whole.
    ASSERT_TRUE(KavXdgGetDefaultApp(path, "application/x-jrfx", id));
    EXPECT_EQ(id, "");
}

TEST(XdgMimeAppsTest, OversizedListIsLeftAlone)
{
    std::string path = Sandbox("config/mimeapps.list");
    // One comment line of 2,097,152 bytes pushes the file over the size the list functions accept.
    std::string big = "[Default Applications]\n" + std::string(2 << 20, '#') + "\n";
    ASSERT_TRUE(kavtest::WriteFileBytes(path, big));
    std::string id;
    EXPECT_FALSE(KavXdgGetDefaultApp(path, "application/x-jrf", id));
    // Setting and removing must refuse as well: rewriting the list from a partly read file would
    // lose the rest of the user's lines. The size check at the end shows that nothing was written.
    EXPECT_FALSE(KavXdgSetDefaultApp(path, "application/x-jrf", "ours.desktop"));
    EXPECT_FALSE(KavXdgRemoveDefaultApp(path, "application/x-jrf", ""));
    EXPECT_EQ(kavtest::ReadFileBytes(path).size(), big.size());
}

TEST(XdgFileTest, BoundedReads)
{
    std::string path = Sandbox("bytes");
    ASSERT_TRUE(kavtest::WriteFileBytes(path, "0123456789"));
    std::string bytes;
    // The limit is inclusive: 10 bytes fit a limit of 10, while a limit of 9 fails and hands back
    // nothing of the file.
    EXPECT_TRUE(KavReadFileBounded(path, 10, bytes));
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_FALSE(KavReadFileBounded(path, 9, bytes));
    EXPECT_EQ(bytes, "");
    // The last argument turns the limit into a cut: the call succeeds with the first 4 bytes
    // instead of failing.
    EXPECT_TRUE(KavReadFileBounded(path, 4, bytes, true));
    EXPECT_EQ(bytes, "0123");
    // A folder can be opened for reading on Linux but is not a file to read, so it has to be
    // refused.
    EXPECT_FALSE(KavReadFileBounded(kavtest::SandboxDir(), 100, bytes));
    EXPECT_FALSE(KavReadFileBounded(Sandbox("missing"), 100, bytes));
    // /proc files report size 0 and are read to their end.
    ASSERT_TRUE(KavReadFileBounded("/proc/self/status", 1 << 20, bytes));
    EXPECT_EQ(bytes.rfind("Name:", 0), 0u);
    // The limit must hold for the bytes actually read; a check of the reported size alone would
    // let this file through.
    EXPECT_FALSE(KavReadFileBounded("/proc/self/status", 8, bytes));
}

TEST(XdgFileTest, AtomicWriteCreatesFoldersAndFollowsLinks)
{
    // The folders a and a/b are not made beforehand; the writer has to create them.
    std::string nested = Sandbox("a/b/c.txt");
    ASSERT_TRUE(KavWriteFileAtomic(nested, "x"));
    EXPECT_EQ(kavtest::ReadFileBytes(nested), "x");

    std::string target = Sandbox("real.list");
    std::string link = Sandbox("link.list");
    ASSERT_TRUE(kavtest::WriteFileBytes(target, "old"));
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // Renaming a new file over the link's own path would replace the link with a plain file. The
    // writer must resolve the link and replace its target, so that a list linked from elsewhere
    // stays linked.
    ASSERT_TRUE(KavWriteFileAtomic(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(kavtest::ReadFileBytes(target), "new");

    // No temporary files are left behind.
    for (const auto& e : std::filesystem::directory_iterator(kavtest::SandboxDir()))
        EXPECT_EQ(e.path().filename().string().find(".list."), std::string::npos);
    // A file where a folder should be.
    ASSERT_TRUE(kavtest::WriteFileBytes(Sandbox("plain"), ""));
    // The parent path is a plain file, so no folder can be made there and the write must report
    // failure.
    EXPECT_FALSE(KavWriteFileAtomic(Sandbox("plain/x"), "y"));
}

TEST(XdgRunTest, ArgumentsReachTheProgramVerbatim)
{
    std::string output, error;
    // printf repeats its format for each further argument, so every pair of brackets encloses
    // exactly one argument as the program got it. A shell in between would split, expand or run
    // parts of this text.
    ASSERT_TRUE(KavRunProgram({"printf", "[%s]", "a b", "$HOME", "*", "`id`", "'q' \"d\"", ";|&"},
                              &output, error))
        << error;
    EXPECT_EQ(output, "[a b][$HOME][*][`id`]['q' \"d\"][;|&]");
    EXPECT_EQ(error, "");

    // Output beyond the limit is cut, 4 of 10 bytes here, and the run still counts as a success.
    ASSERT_TRUE(KavRunProgram({"printf", "0123456789"}, &output, error, 4));
    EXPECT_EQ(output, "0123");
    // Output that nobody reads is discarded, not left to block the program.
    EXPECT_TRUE(KavRunProgram({"head", "-c", "200000", "/dev/zero"}, nullptr, error)) << error;
}

TEST(XdgRunTest, FailuresAreReported)
{
    // The expected text is searched for within the message, because the system's own reason
    // follows after "cannot run ...: ". In the first row the program's stderr becomes part of the
    // message; in the second the shell sends SIGTERM, number 15, to itself.
    struct Case
    {
        std::vector<std::string> argv;
        const char* expected; // part of the failure text
    } cases[] = {
        {{"sh", "-c", "echo first >&2; echo 'bad thing' >&2; exit 3"},
         "sh exited with status 3: first\nbad thing"},
        {{"sh", "-c", "kill -TERM $$"}, "sh was ended by signal 15"},
        {{"kav-no-such-program-xyz"}, "cannot run kav-no-such-program-xyz: "},
        {{}, "no program given"},
        {{""}, "no program given"},
    };
    for (const Case& c : cases)
    {
        std::string output = "stale", error;
        EXPECT_FALSE(KavRunProgram(c.argv, &output, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(XdgRunTest, UpdateFailureNamesTheTool)
{
    // An empty PATH leaves no tool to run for the folders that exist.
    std::string data = Sandbox("upd");
    // Only the applications folder exists, so only the desktop database tool is needed; the
    // message must not name the MIME tool.
    std::filesystem::create_directories(data + "/applications");
    const char* path = std::getenv("PATH");
    // Copied before the variable changes, since setenv may invalidate the pointer that getenv
    // returned.
    std::string saved = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    std::string error;
    // The result is kept and checked after PATH is restored, so that later code in this process
    // finds its programs again.
    bool ok = KavXdgUpdateDatabases(data, error);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("update-desktop-database"), std::string::npos) << error;
    EXPECT_EQ(error.find("update-mime-database"), std::string::npos) << error;

    // Nothing to update is no failure.
    EXPECT_TRUE(KavXdgUpdateDatabases(Sandbox("empty"), error)) << error;
}
