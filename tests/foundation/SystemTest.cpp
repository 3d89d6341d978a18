/*
 * Checks file type registration by the files it leaves in a sandbox, then the system facts
 * (processor, OS, memory, module path, temporary folder) and the font description. The
 * registration tests go through a fixed order: RegisterFileType writes a desktop entry for a
 * ProgID, SetRegistryDefault points an extension at it through a MIME package and mimeapps.list,
 * and BKRegistryClearDefault takes that back. Tests that ask xdg-mime must call Notify after each
 * change; the others compare file bytes directly. Those exact comparisons rely on a sandbox
 * without leftovers from an earlier test. Tests that need desktop tools skip themselves when a
 * tool is not installed.
 */
#include "BKOSystem.h"

#include "KavXdg.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using kavtest::U8;

std::string Sandbox(const std::string& rel)
{
    return kavtest::SandboxDir() + "/" + rel;
}

// RegisterFileType writes this file. It outlives BKRegistryClearDefault, which takes just the
// MimeType line out of it.
std::string EntryPath(const std::string& progId)
{
    return Sandbox("data/applications/" + progId + ".desktop");
}

// SetRegistryDefault writes this file and BKRegistryClearDefault removes it. It is named after the
// ProgID, not after the extension.
std::string PackagePath(const std::string& progId)
{
    return Sandbox("data/mime/packages/" + progId + ".xml");
}

std::string MimeAppsPath()
{
    return Sandbox("config/mimeapps.list");
}

// Looks through PATH by hand, without starting a shell. For "/bin::/usr/bin" it tries /bin, skips
// the empty element and then tries /usr/bin.
bool HasProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    size_t start = 0;
    // The "<=" lets an empty PATH make one harmless pass with an empty element. The loop still
    // ends, because after the last element start becomes size() + 1.
    while (start <= list.size())
    {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string dir = list.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The names of the tools in the list that are not installed, for the skip message.
std::string MissingTools(std::initializer_list<const char*> tools)
{
    std::string missing;
    for (const char* t : tools)
        if (!HasProgram(t))
            missing += std::string(missing.empty() ? "" : ", ") + t;
    return missing;
}

// Strips newlines and blanks from the end of the output, so callers can compare it with the bare
// desktop file or type name.
std::string Query(const std::vector<std::string>& argv)
{
    std::string output, error;
    // ASSERT_TRUE works only in functions returning void, so a failed run is recorded here and
    // whatever output there was is still returned.
    EXPECT_TRUE(KavRunProgram(argv, &output, error)) << error;
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

// What the application's association does for both formats.
void Associate(const BKString& exe)
{
    // Each ProgID is registered before its extension points at it, so that the MIME package can
    // carry the description and icon given here. A failing ASSERT leaves just this helper; the
    // calling test goes on.
    ASSERT_TRUE(BKString::RegisterFileType(u"NlqKavPrim.jrf.8", u"KavPrim File", exe, 1, u"\"%1\"",
                                           u"&Open with KavPrim", true, true));
    ASSERT_TRUE(BKString::SetRegistryDefault(u".jrf", u"NlqKavPrim.jrf.8", true, true));
    ASSERT_TRUE(BKString::RegisterFileType(u"NlqKavPrim.jrfx.8", u"KavPrim File (JRFx)", exe, 2,
                                           u"\"%1\"", u"&Open with KavPrim", true, true));
    ASSERT_TRUE(BKString::SetRegistryDefault(u".jrfx", u"NlqKavPrim.jrfx.8", true, true));
}

// Passes our ProgIDs as the expected values, so a default that has since moved to another program
// would stay.
void Unassociate()
{
    BKRegistryClearDefault(u".jrf", u"NlqKavPrim.jrf.8", true);
    BKRegistryClearDefault(u".jrfx", u"NlqKavPrim.jrfx.8", true);
}

void Notify()
{
    // Starts with text in it, so that the check below proves a successful call empties the message
    // rather than leaving it untouched.
    BKString failure(u"stale");
    EXPECT_TRUE(BKNotifyFileTypesChanged(true, &failure)) << U8(failure);
    EXPECT_EQ(U8(failure), "");
}

// Another program already holds application/x-jrf here, both as default and as added association.
// The undo has to bring back these exact bytes, so registration may not lose the former default or
// touch the unrelated lines.
const char kForeignMimeApps[] = "[Default Applications]\n"
                                "text/plain=editor.desktop;\n"
                                "application/x-jrf=viewer.desktop;\n"
                                "\n"
                                "[Added Associations]\n"
                                "application/x-jrf=viewer.desktop;\n";
} // namespace

TEST(FileTypeRegistrationTest, AssociationBecomesTheDefaultAndIsUndoneCleanly)
{
    std::string missing =
        MissingTools({"xdg-mime", "update-mime-database", "update-desktop-database"});
    if (!missing.empty())
        GTEST_SKIP() << "needs " << missing
                     << " (packages xdg-utils, shared-mime-info, desktop-file-utils)";
    // Has to be in place before Associate, since the test is about taking over an existing default
    // and giving it back.
    ASSERT_TRUE(kavtest::WriteFileBytes(MimeAppsPath(), kForeignMimeApps));
    // xdg-mime accepts a default only when the program of its Exec line exists.
    BKString exe = BKString::GetModulePath(nullptr, false, false);
    Associate(exe);
    Notify();
    EXPECT_EQ(Query({"xdg-mime", "query", "default", "application/x-jrf"}),
              "NlqKavPrim.jrf.8.desktop");
    EXPECT_EQ(Query({"xdg-mime", "query", "default", "application/x-jrfx"}),
              "NlqKavPrim.jrfx.8.desktop");

    Unassociate();
    Notify();
    // The whole file is compared, so a leftover group, separator or reordered line fails as well.
    EXPECT_EQ(kavtest::ReadFileBytes(MimeAppsPath()), kForeignMimeApps);
    // Looks just for our name, because what xdg-mime answers instead depends on the desktop files
    // it can find; this test creates no viewer.desktop.
    for (const char* type : {"application/x-jrf", "application/x-jrfx"})
        EXPECT_EQ(Query({"xdg-mime", "query", "default", type}).find("NlqKavPrim"),
                  std::string::npos)
            << type;
    // The ProgIDs stay, pointing at no type.
    EXPECT_TRUE(std::filesystem::exists(EntryPath("NlqKavPrim.jrf.8")));
    EXPECT_EQ(kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8")).find("MimeType"),
              std::string::npos);
}

TEST(FileTypeRegistrationTest, AssociatedExtensionsResolveToOurTypes)
{
    // Without a desktop, xdg-mime asks file(1), which knows no registered types; under GNOME it
    // asks gio, which reads the shared-mime-info database.
    std::string missing = MissingTools({"xdg-mime", "update-mime-database", "gio"});
    if (!missing.empty())
        GTEST_SKIP() << "needs " << missing << " (gio is in the package libglib2.0-bin)";
    // Must be set before the first query, as it decides which detector xdg-mime uses.
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    Associate(BKString::GetModulePath(nullptr, false, false));
    Notify();
    ASSERT_TRUE(kavtest::WriteFileBytes("some.jrf", "JRF text\n"));
    // A JRFx file is a ZIP archive; its name makes it ours rather than plain ZIP.
    ASSERT_TRUE(
        kavtest::WriteFileBytes("some.jrfx", std::string("PK\x05\x06", 4) + std::string(18, '\0')));
    // Holds the same 22 bytes as some.jrfx, so the different answers below can come only from the
    // file name.
    ASSERT_TRUE(
        kavtest::WriteFileBytes("other.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0')));
    EXPECT_EQ(Query({"xdg-mime", "query", "filetype", "some.jrf"}), "application/x-jrf");
    EXPECT_EQ(Query({"xdg-mime", "query", "filetype", "some.jrfx"}), "application/x-jrfx");
    EXPECT_EQ(Query({"xdg-mime", "query", "filetype", "other.zip"}), "application/zip");

    Unassociate();
    Notify();
    // Checks just that the type is no longer ours; what the detector falls back to is its own
    // affair.
    EXPECT_NE(Query({"xdg-mime", "query", "filetype", "some.jrf"}), "application/x-jrf");
}

TEST(FileTypeRegistrationTest, DesktopEntryFollowsTheRegistration)
{
    struct Case
    {
        const char* name;
        const char16_t* description;
        // A negative index leaves out the Icon line. Zero is a real index: the result is the
        // program's file name, a dash and the number, as in "KavPrim-0".
        int icon;
        // "%1" becomes the field code %f, and a plain "%" is doubled because it starts a field
        // code in an Exec line. Empty arguments mean no command: the Exec line is dropped even
        // though a program is passed.
        const char16_t* arguments;
        // A single "&" marks the menu key and is removed, while "&&" stands for one "&": "Show &&
        // &Print" becomes "Show & Print". An empty verb gives "Open". Without a command the verb
        // is not used, and Name falls back to the description and then to the ProgID.
        const char16_t* verb;
        // The lines between the fixed head and the closing NoDisplay line.
        const char* entry;
    } cases[] = {
        {"the application's association", u"KavPrim File", 1, u"\"%1\"", u"&Open with KavPrim",
         "Name=Open with KavPrim\nComment=KavPrim File\nIcon=KavPrim-1\n"
         "Exec=/opt/kav/KavPrim %f\n"},
        {"no icon, empty verb", u"KavPrim File", -1, u"\"%1\"", u"",
         "Name=Open\nComment=KavPrim File\nExec=/opt/kav/KavPrim %f\n"},
        {"no command", u"KavPrim File", 0, u"", u"&Open with KavPrim",
         "Name=KavPrim File\nComment=KavPrim File\nIcon=KavPrim-0\n"},
        {"no command, no description", u"", -1, u"", u"", "Name=NlqKavPrim.jrf.8\n"},
        {"further arguments", u"D", -1, u"--view  \"%1\" \"two words\" 50%", u"Show && &Print",
         "Name=Show & Print\nComment=D\nExec=/opt/kav/KavPrim --view %f \"two words\" 50%%\n"},
    };
    // The cases rewrite one and the same ProgID, so each also proves that nothing of the one
    // before survives, such as the Icon line when the second case follows the first.
    for (const Case& c : cases)
    {
        ASSERT_TRUE(BKString::RegisterFileType(u"NlqKavPrim.jrf.8", c.description,
                                               u"/opt/kav/KavPrim", c.icon, c.arguments, c.verb,
                                               true, true))
            << c.name;
        // No MimeType line is expected yet, because no extension points at the ProgID.
        EXPECT_EQ(kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8")),
                  std::string("[Desktop Entry]\nType=Application\n") + c.entry + "NoDisplay=true\n")
            << c.name;
    }

    // Pointing the extension here adds the type; a later rewrite of the ProgID keeps it.
    ASSERT_TRUE(BKString::SetRegistryDefault(u".jrf", u"NlqKavPrim.jrf.8", true, true));
    ASSERT_TRUE(BKString::RegisterFileType(u"NlqKavPrim.jrf.8", u"KavPrim File",
                                           u"/opt/kav/KavPrim", 1, u"\"%1\"", u"&Open with KavPrim",
                                           true, true));
    // The rewrite passes no type, so the MimeType line can only have been carried over from the
    // existing entry.
    EXPECT_EQ(kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8")),
              "[Desktop Entry]\nType=Application\nName=Open with KavPrim\nComment=KavPrim File\n"
              "Icon=KavPrim-1\nExec=/opt/kav/KavPrim %f\nNoDisplay=true\n"
              "MimeType=application/x-jrf;\n");

    // An existing ProgID without overwrite is left as it is.
    std::string before = kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8"));
    // Returns true although nothing is written: an entry that is already there counts as success,
    // not as a failure.
    EXPECT_TRUE(BKString::RegisterFileType(u"NlqKavPrim.jrf.8", u"Other", u"/other", 3, u"x", u"y",
                                           false, true));
    EXPECT_EQ(kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8")), before);

    // Keys that are blank or would name a file elsewhere are refused.
    for (const char16_t* key : {u"", u"  ", u"../evil", u"a/b", u".hidden"})
        EXPECT_FALSE(BKString::RegisterFileType(key, u"D", u"/p", 1, u"\"%1\"", u"", true, true));
    // Joined to data/applications/, the key "../evil" would have ended up here.
    EXPECT_FALSE(std::filesystem::exists(Sandbox("data/evil.desktop")));
}

TEST(FileTypeRegistrationTest, ExtensionDefaultWritesTypeAndPackage)
{
    ASSERT_TRUE(BKString::RegisterFileType(u"NlqKavPrim.jrfx.8", u"KavPrim File (JRFx)",
                                           u"/opt/kav/KavPrim", 2, u"\"%1\"", u"&Open", true,
                                           true));
    // The extension is given in upper case, yet the type, the glob and the later lookup use lower
    // case.
    ASSERT_TRUE(BKString::SetRegistryDefault(u".JRFX", u"NlqKavPrim.jrfx.8", true, true));
    // Comment and icon come from the registration above, not from the arguments of
    // SetRegistryDefault. The icon name has to match the one in the desktop entry.
    EXPECT_EQ(kavtest::ReadFileBytes(PackagePath("NlqKavPrim.jrfx.8")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-jrfx\">\n"
              "    <comment>KavPrim File (JRFx)</comment>\n"
              "    <icon name=\"KavPrim-2\"/>\n"
              "    <sub-class-of type=\"application/zip\"/>\n"
              "    <glob pattern=\"*.jrfx\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    EXPECT_EQ(kavtest::ReadFileBytes(MimeAppsPath()),
              "[Default Applications]\napplication/x-jrfx=NlqKavPrim.jrfx.8.desktop;\n");
    EXPECT_TRUE(BKRegistryDefaultEquals(u".jrfx", u"NlqKavPrim.jrfx.8"));

    // Without overwrite an existing default stays; with none it is written.
    ASSERT_TRUE(kavtest::WriteFileBytes(MimeAppsPath(),
                                        "[Default Applications]\napplication/x-jrf=v.desktop;\n"));
    // This test never registers this ProgID; neither this call nor the later one for the system
    // folders needs it to be registered.
    EXPECT_TRUE(BKString::SetRegistryDefault(u".jrf", u"NlqKavPrim.jrf.8", false, true));
    EXPECT_EQ(kavtest::ReadFileBytes(MimeAppsPath()),
              "[Default Applications]\napplication/x-jrf=v.desktop;\n");
    // The file was just replaced and has no line for this type, so the call writes one even
    // without overwrite.
    EXPECT_TRUE(BKString::SetRegistryDefault(u".jrfx", u"NlqKavPrim.jrfx.8", false, true));
    EXPECT_TRUE(BKRegistryDefaultEquals(u".jrfx", u"NlqKavPrim.jrfx.8"));

    // What cannot be mapped onto a type and a desktop entry is refused.
    struct Bad
    {
        // Needs a leading dot, at least one character after it, and no slash.
        const char16_t* key;
        // Must not be empty or lead out of the folder, since it becomes a file name.
        const char16_t* value;
    } bad[] = {{u"", u"NlqKavPrim.jrf.8"},
               {u"jrf", u"NlqKavPrim.jrf.8"},
               {u".", u"NlqKavPrim.jrf.8"},
               {u".j/rf", u"NlqKavPrim.jrf.8"},
               {u".jrf", u""},
               {u".jrf", u"../x"}};
    // Overwrite is on, so a refusal cannot come from a default that already exists.
    for (const Bad& b : bad)
        EXPECT_FALSE(BKString::SetRegistryDefault(b.key, b.value, true, true))
            << U8(b.key) << " " << U8(b.value);

    // Without the user flag the system folders are written.
    setenv("XDG_DATA_DIRS", Sandbox("sysdata").c_str(), 1);
    // Both variables are pointed into the sandbox before the call, or it would go for the
    // machine's own folders.
    setenv("XDG_CONFIG_DIRS", Sandbox("sysconf").c_str(), 1);
    ASSERT_TRUE(BKString::SetRegistryDefault(u".jrf", u"NlqKavPrim.jrf.8", true, false));
    EXPECT_TRUE(std::filesystem::exists(Sandbox("sysdata/mime/packages/NlqKavPrim.jrf.8.xml")));
    EXPECT_EQ(kavtest::ReadFileBytes(Sandbox("sysconf/mimeapps.list")),
              "[Default Applications]\napplication/x-jrf=NlqKavPrim.jrf.8.desktop;\n");
}

TEST(FileTypeRegistrationTest, ClearDefaultTakesBackOnlyOurs)
{
    ASSERT_TRUE(BKString::RegisterFileType(u"NlqKavPrim.jrf.8", u"KavPrim File", u"/opt/kav/K", 1,
                                           u"\"%1\"", u"", true, true));
    ASSERT_TRUE(BKString::SetRegistryDefault(u".jrf", u"NlqKavPrim.jrf.8", true, true));
    // Kept to show that the calls below which do not match leave the file byte for byte the same.
    std::string ours = kavtest::ReadFileBytes(MimeAppsPath());

    EXPECT_TRUE(BKRegistryDefaultEquals(u".jrf", u"NlqKavPrim.jrf.8"));
    // The comparison is exact: another case, a mere prefix, an empty text and a blank are all
    // unequal.
    for (const char16_t* expected : {u"nlqkavprim.jrf.8", u"NlqKavPrim.jrf", u"", u" "})
        EXPECT_FALSE(BKRegistryDefaultEquals(u".jrf", expected)) << U8(expected);
    EXPECT_FALSE(BKRegistryDefaultEquals(u"", u"NlqKavPrim.jrf.8"));
    EXPECT_FALSE(BKRegistryDefaultEquals(u".jrfx", u"NlqKavPrim.jrf.8"));

    // Someone else's ProgID, or ours in another case, is left alone.
    BKRegistryClearDefault(u".jrf", u"Other.jrf.1", true);
    BKRegistryClearDefault(u".jrf", u"nlqkavprim.jrf.8", true);
    BKRegistryClearDefault(u"", u"NlqKavPrim.jrf.8", true);
    EXPECT_EQ(kavtest::ReadFileBytes(MimeAppsPath()), ours);
    EXPECT_TRUE(std::filesystem::exists(PackagePath("NlqKavPrim.jrf.8")));

    BKRegistryClearDefault(u".jrf", u"NlqKavPrim.jrf.8", true);
    // The group header stays when its last line goes.
    EXPECT_EQ(kavtest::ReadFileBytes(MimeAppsPath()), "[Default Applications]\n");
    EXPECT_FALSE(std::filesystem::exists(PackagePath("NlqKavPrim.jrf.8")));
    // The entry remains as registered but without its MimeType line. The empty verb gave "Open",
    // and the icon name comes from the program's file name, "K".
    EXPECT_EQ(kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8")),
              "[Desktop Entry]\nType=Application\nName=Open\nComment=KavPrim File\nIcon=K-1\n"
              "Exec=/opt/kav/K %f\nNoDisplay=true\n");

    // Nothing was associated: nothing changes.
    BKRegistryClearDefault(u".jrfx", u"NlqKavPrim.jrfx.8", true);
    EXPECT_EQ(kavtest::ReadFileBytes(MimeAppsPath()), "[Default Applications]\n");

    // A blank expected text takes back whatever the default is.
    ASSERT_TRUE(kavtest::WriteFileBytes(MimeAppsPath(),
                                        "[Default Applications]\napplication/x-jrf=v.desktop;\n"
                                        "text/plain=e.desktop;\n"));
    // Here blank works as a wildcard, unlike in BKRegistryDefaultEquals, where it matches nothing.
    // The line of the other type has to stay.
    BKRegistryClearDefault(u".jrf", u"", true);
    EXPECT_EQ(kavtest::ReadFileBytes(MimeAppsPath()),
              "[Default Applications]\ntext/plain=e.desktop;\n");
}

// The Exec line of a program whose path holds the characters the desktop entry rules treat
// specially, checked as text, by the validator, and by launching it. ('%' in the program
// path is written as "%%" too, see XdgTest, but GLib looks for the program before it
// expands "%%", so the launch could not find it.)
TEST(FileTypeRegistrationTest, ExecLineRunsAnOddlyNamedProgram)
{
    std::string dir = Sandbox("odd \"dir\" 'q' $HOME \\ `tick` ;&");
    std::string program = dir + "/kav prog";
    std::string out = Sandbox("launched.txt");
    std::filesystem::create_directories(dir);
    // Writes each argument on a line of its own, so the result shows where one ends and the next
    // begins.
    ASSERT_TRUE(kavtest::WriteFileBytes(
        program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n"));
    // The script can be launched only if it is executable.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    BKString path;
    path.SetUTF8(program.c_str(), -1);
    ASSERT_TRUE(BKString::RegisterFileType(u"NlqKavPrim.jrf.8", u"KavPrim File", path, 1,
                                           u"\"%1\" \"50% & $x\"", u"&Open with KavPrim", true,
                                           true));
    std::string entry = kavtest::ReadFileBytes(EntryPath("NlqKavPrim.jrf.8"));
    // Two layers of escaping apply. Inside the quotes, a double quote, backtick, dollar sign or
    // backslash gets a backslash; then the rules for string values double each backslash. So a
    // quote ends up with two backslashes in front and a single backslash becomes four. %f stays
    // outside the quotes and "%" is doubled.
    std::string exec =
        "Exec=\"" + kavtest::SandboxDir() +
        R"x(/odd \\"dir\\" 'q' \\$HOME \\\\ \\`tick\\` ;&/kav prog" %f "50%% & \\$x")x";
    // The added newline makes the match reach the end of the line, so trailing text would fail.
    EXPECT_NE(entry.find(exec + "\n"), std::string::npos) << entry;

    // Optional: without the validator just this check is left out. The gio check comes later so
    // that its skip does not hide the text comparison.
    if (HasProgram("desktop-file-validate"))
    {
        std::string output, error;
        EXPECT_TRUE(
            KavRunProgram({"desktop-file-validate", EntryPath("NlqKavPrim.jrf.8")}, &output, error))
            << error << output;
    }
    if (!HasProgram("gio"))
        GTEST_SKIP() << "launching the entry needs gio (package libglib2.0-bin)";
    // The blank in the name shows that the path arrives as one argument.
    std::string file = Sandbox("work/a file.jrf");
    std::string output, error;
    ASSERT_TRUE(
        KavRunProgram({"gio", "launch", EntryPath("NlqKavPrim.jrf.8"), file}, &output, error))
        << error;
    // gio does not wait for the program.
    for (int i = 0; i < 200 && kavtest::ReadFileBytes(out).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The wait above gives up after 200 rounds of 25 ms, five seconds. Two lines mean two
    // arguments; "%%" is a single "%" again, and no shell has expanded $x.
    EXPECT_EQ(kavtest::ReadFileBytes(out), file + "\n50% & $x\n");
}

TEST(SystemFactsTest, ProcessorFromCpuinfo)
{
    struct Case
    {
        const char* fixture;
        const char* vendor;
        const char* name;
        const char* identifier;
    } cases[] = {
        {"cpuinfo-x86", "GenuineIntel", "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz",
         "Family 6 Model 158 Stepping 10"},
        {"cpuinfo-arm64", "0x41", "N/A",
         "Implementer 0x41 Architecture 8 Variant 0x4 Part 0xd0c Revision 1"},
        // A present but empty field gives an empty text; missing ones stay as they were.
        {"cpuinfo-crlf-empty-name", "GenuineIntel", "", "N/A"},
    };
    for (const Case& c : cases)
    {
        // Set anew for each case: "N/A" tells a field that was not found from one that was found
        // empty.
        BKString vendor(u"N/A"), name(u"N/A"), identifier(u"N/A");
        ASSERT_TRUE(
            BKGetProcessorInfo(vendor, name, identifier,
                               kavtest::DataPath(std::string("system/") + c.fixture).c_str()))
            << c.fixture;
        EXPECT_EQ(U8(vendor), c.vendor) << c.fixture;
        EXPECT_EQ(U8(name), c.name) << c.fixture;
        EXPECT_EQ(U8(identifier), c.identifier) << c.fixture;
    }

    BKString vendor(u"N/A"), name(u"N/A"), identifier(u"N/A");
    EXPECT_FALSE(BKGetProcessorInfo(vendor, name, identifier, u"/nonexistent/cpuinfo"));
    // A file that cannot be read leaves the three texts as they were.
    EXPECT_EQ(U8(vendor) + U8(name) + U8(identifier), "N/AN/AN/A");
    // Without a path the running machine is read, so only success can be checked.
    EXPECT_TRUE(BKGetProcessorInfo(vendor, name, identifier));
}

TEST(SystemFactsTest, OSVersionFromOsRelease)
{
    struct Case
    {
        const char* fixture;
        // Blanks and line ends around it are trimmed. An empty one leaves out the kernel part, and
        // the comma appears only when there is an OS name as well.
        const char16_t* kernel;
        const char* text;
    } cases[] = {
        {"os-release-debian", u"6.1.0-18-amd64",
         "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64"},
        {"os-release-escaped", u"", "Kav \"Test\" OS \\ $5 `x`"},
        {"os-release-no-pretty", u" 5.10.0 \n", "Kav Linux 2.0 (Beta), kernel 5.10.0"},
        {"missing", u"6.1.0", "kernel 6.1.0"},
        {"missing", u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(BKGetOSVersionText(
                      kavtest::DataPath(std::string("system/") + c.fixture).c_str(), c.kernel)),
                  c.text)
            << c.fixture;

    // Without arguments the kernel release must be the one uname reports; the OS name varies by
    // machine and is not checked.
    struct utsname u;
    ASSERT_EQ(uname(&u), 0);
    std::string text = U8(BKGetOSVersionText());
    EXPECT_NE(text.find(std::string("kernel ") + u.release), std::string::npos) << text;
}

TEST(SystemFactsTest, MemoryMatchesTheKernelsTotal)
{
    std::string meminfo;
    ASSERT_TRUE(KavReadFileBounded("/proc/meminfo", 1 << 20, meminfo));
    // rfind with position 0 matches only at the very start, which the fixed offset in the next
    // line depends on.
    ASSERT_EQ(meminfo.rfind("MemTotal:", 0), 0u);
    // Skips the nine characters of "MemTotal:"; strtoull passes over the blanks and stops before
    // the unit.
    uint64_t kb = std::strtoull(meminfo.c_str() + 9, nullptr, 10);
    // The kernel's "kB" means 1024 bytes here.
    EXPECT_EQ(BKGetTotalPhysicalMemory(), kb * 1024);
}

TEST(SystemFactsTest, ModulePath)
{
    std::string full = U8(BKString::GetModulePath(nullptr, false, false));
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full.front(), '/');
    // Tied to the name of the test executable; renaming that target means changing it here and
    // below.
    EXPECT_EQ(std::filesystem::path(full).filename(), "foundation_tests");
    // The second flag cuts off the file name, and the third adds a slash at the end.
    std::string dir = U8(BKString::GetModulePath(nullptr, true, false));
    EXPECT_EQ(U8(BKString::GetModulePath(nullptr, true, true)), dir + "/");
    EXPECT_EQ(dir + "/foundation_tests", full);
    EXPECT_EQ(U8(BKGetShortPath(u"/a long/path")), "/a long/path");

    // An address names the module it lies in.
    static const int local = 0;
    // The variable is static so that its address lies in the executable's image; one on the stack
    // would belong to no module.
    EXPECT_EQ(U8(BKString::GetModulePath(&local, false, false)), full);
    // Expects a C library linked as a shared object; in a static build getpid would lie in the
    // test executable itself.
    std::string libc =
        U8(BKString::GetModulePath(reinterpret_cast<const void*>(&getpid), false, false));
    EXPECT_EQ(libc.front(), '/');
    EXPECT_NE(std::filesystem::path(libc).filename().string().find("libc"), std::string::npos)
        << libc;
    // No module is mapped at such a low address, and the answer is an empty text.
    EXPECT_EQ(U8(BKString::GetModulePath(reinterpret_cast<const void*>(16), false, false)), "");
}

// TEMP wins over TMPDIR, and /tmp is the last resort. An empty value counts as not set, and a
// slash at the end is cut unless it is the whole path.
TEST(SystemFactsTest, TempDirectoryOrder)
{
    struct Case
    {
        const char* temp;
        const char* tmpdir;
        const char* expected;
    } cases[] = {
        {"/t/temp", "/t/tmpdir", "/t/temp"},
        {"", "/t/tmpdir/", "/t/tmpdir"},
        {nullptr, "/t/tmpdir", "/t/tmpdir"},
        {nullptr, nullptr, "/tmp"},
        {"/", nullptr, "/"},
    };
    for (const Case& c : cases)
    {
        // A null value has to remove the variable; otherwise the one from the case before would
        // still be seen.
        for (auto [variable, value] : {std::pair{"TEMP", c.temp}, std::pair{"TMPDIR", c.tmpdir}})
        {
            if (value)
                setenv(variable, value, 1);
            else
                unsetenv(variable);
        }
        EXPECT_EQ(U8(BKGetTempDirectory()), c.expected);
    }
}

TEST(FontSpecTest, HeightWeightAndStyle)
{
    struct Case
    {
        int dpi;
        int tenths;
        int height;
        // A size in tenths of a point gives -(tenths * dpi / 720), rounded, whatever its sign: 120
        // * 96 / 720 = 16, so -16. The height argument counts only when tenths is 0 and is then
        // passed through, so the 5 in the third case has no effect.
        int expected;
    } cases[] = {
        {96, 120, 0, -16}, {96, -120, 0, -16},
        {72, 100, 5, -10}, {96, 110, 0, -15}, // 14.67 rounds up
        {96, 0, 13, 13},   {96, 0, -20, -20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKCreateFont(c.dpi, u"Arial", c.tenths, c.height, 0).iHeight, c.expected)
            << c.dpi << " " << c.tenths;

    BKFontSpec plain = BKCreateFont(96, u"Arial", 100, 0, 0);
    // Without the bold flag the weight is 0, not a number for normal weight; italic alone does not
    // change that.
    EXPECT_EQ(plain.iWeight, 0);
    EXPECT_FALSE(plain.bItalic || plain.bUnderline);
    EXPECT_EQ(U8(plain.strFaceName), "Arial");
    BKFontSpec styled =
        BKCreateFont(96, u"Arial", 100, 0, BK_FONT_BOLD | BK_FONT_ITALIC | BK_FONT_UNDERLINE);
    EXPECT_EQ(styled.iWeight, 700);
    EXPECT_TRUE(styled.bItalic && styled.bUnderline);
    EXPECT_EQ(BKCreateFont(96, u"Arial", 100, 0, BK_FONT_ITALIC).iWeight, 0);

    // A name of 40 characters is cut to 31.
    EXPECT_EQ(BKCreateFont(96, u"0123456789012345678901234567890123456789", 100, 0, 0)
                  .strFaceName.GetLength(),
              31);
    // 30 characters and a surrogate pair: the pair is not split.
    std::u16string face(30, u'a');
    // The pair takes units 31 and 32, so a cut at 31 would leave half of it; the name therefore
    // ends at 30.
    face += u"\U0001F600z";
    EXPECT_EQ(BKCreateFont(96, face.c_str(), 100, 0, 0).strFaceName.GetLength(), 30);
}
