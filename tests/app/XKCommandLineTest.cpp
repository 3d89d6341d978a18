#include "BKOQString.h"
#include "KavConsole.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKSnaphotInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct ParseResult
{
    bool ok = false;
    bool software = false, associate = false, associateAndQuit = false, help = false,
         snapshot = false;
    BKString fileName, language;
    XKSnapshotInfo info;
};

ParseResult Parse(const std::vector<const char*>& args)
{
    QStringList list{QStringLiteral("/usr/bin/KavPrim")};
    for (const char* a : args)
        list << QString::fromUtf8(a);
    ParseResult r;
    // Outputs hold stale values first: the parser must reset every one.
    r.software = r.associate = r.associateAndQuit = r.help = r.snapshot = true;
    r.fileName = BKString(u"stale");
    r.language = BKString(u"stale");
    r.info.m_iWidth = 5;
    r.ok =
        XKApplication::parseCommandLine(list, r.software, r.fileName, r.associate,
                                        r.associateAndQuit, r.help, r.snapshot, r.info, r.language);
    return r;
}

std::string g_console;
void CaptureConsole(KavConsoleStream, const char* text, size_t size)
{
    g_console.append(text, size);
}

struct Expect
{
    std::vector<const char*> args;
    const char* fileName;
    const char* snapshotFile;
    bool snapshot;
    int width = 1024, height = 768, stateID = -1, caseID = -1;
    float zoom = -1.0f;
    const char* language = "";
    bool software = false, associate = false, associateAndQuit = false, help = false;
};

TEST(XKCommandLine, OptionsAndPatterns)
{
    const Expect cases[] = {
        {{}, "", "", false},
        {{"file.jrf"}, "file.jrf", "", false},
        {{"  file.jrf\t"}, "file.jrf", "", false},
        // Only the first argument can be the file; a blank first argument sets none.
        {{"   ", "file.jrf"}, "", "", false},
        {{"-"}, "-", "", false},
        {{"file.jrf", "-help"},
         "file.jrf",
         "",
         false,
         1024,
         768,
         -1,
         -1,
         -1.0f,
         "",
         false,
         false,
         false,
         true},
        {{"-HELP", "file.jrf"},
         "",
         "",
         false,
         1024,
         768,
         -1,
         -1,
         -1.0f,
         "",
         false,
         false,
         false,
         true},
        {{"file.jrf", "-SOFTWARE"}, "file.jrf", "", false, 1024, 768, -1, -1, -1.0f, "", true},
        {{"file.jrf", "-associatejrf"},
         "file.jrf",
         "",
         false,
         1024,
         768,
         -1,
         -1,
         -1.0f,
         "",
         false,
         true},
        {{"file.jrf", "-associateJRFAndQuit"},
         "file.jrf",
         "",
         false,
         1024,
         768,
         -1,
         -1,
         -1.0f,
         "",
         false,
         false,
         true},
        {{"file.jrf", "-snapshot", "out.jpg", "w800", "h600", "bc0xffffff", "tc0x000000", "c2",
          "s5", "z1.5"},
         "file.jrf",
         "out.jpg",
         true,
         800,
         600,
         5,
         2,
         1.5f},
        // A pattern converts only when nothing but its number follows.
        {{"file.jrf", "-snapshot", "c1.jpg"}, "file.jrf", "c1.jpg", true},
        {{"file.jrf", "-snapshot", "s5x", "c2"}, "file.jrf", "s5x", true, 1024, 768, -1, 2},
        {{"file.jrf", "-snapshot", "o.jpg", "wabc", "znan", "zinf"}, "file.jrf", "o.jpg", true},
        // The snapshot option needs a file before it and an argument after it.
        {{"file.jrf", "-snapshot"}, "file.jrf", "", false},
        {{"-snapshot", "out.jpg"}, "", "", false},
        {{"file.jrf", "w800", "-snapshot", "out.jpg"}, "file.jrf", "out.jpg", true},
        {{"file.jrf", "-snapshot", "o.jpg", "-snapshot"}, "file.jrf", "o.jpg", false},
        // The language option takes the next argument as its code, and only that.
        {{"file.jrf", "-snapshot", "-lang", "de", "out.jpg"},
         "file.jrf",
         "out.jpg",
         true,
         1024,
         768,
         -1,
         -1,
         -1.0f,
         "de"},
        {{"file.jrf", "-language", "fr"}, "file.jrf", "", false, 1024, 768, -1, -1, -1.0f, "fr"},
        {{"file.jrf", "-LANG", "de"}, "file.jrf", "", false},
        {{"file.jrf", "-lang"}, "file.jrf", "", false},
        {{"-lang", "de", "file.jrf"}, "", "", false, 1024, 768, -1, -1, -1.0f, "de"},
        {{"file.jrf", "-associateJRFandquit", "-snapshot", "out.jpg"},
         "file.jrf",
         "out.jpg",
         true,
         1024,
         768,
         -1,
         -1,
         -1.0f,
         "",
         false,
         false,
         true},
        // Integer forms of the ids: decimal, hexadecimal, octal, negative.
        {{"f.jrf", "-snapshot", "o.jpg", "s0x10", "c010"},
         "f.jrf",
         "o.jpg",
         true,
         1024,
         768,
         16,
         8},
        {{"f.jrf", "-snapshot", "o.jpg", "s-1", "c-3", "z0"},
         "f.jrf",
         "o.jpg",
         true,
         1024,
         768,
         -1,
         -3,
         0.0f},
        {{"f.jrf", "-snapshot", "o.jpg", "w1", "h16384", "z-2"},
         "f.jrf",
         "o.jpg",
         true,
         1,
         16384,
         -1,
         -1,
         -2.0f},
        {{"f.jrf", "-snapshot", "o.jpg", "w 640", "c99999999999"}, "f.jrf", "o.jpg", true, 640},
        // Three separate words: ep1 converts one number only and becomes the file name.
        {{"f.jrf", "-snapshot", "ep1", "2", "3"}, "f.jrf", "ep1", true},
    };
    for (const Expect& e : cases)
    {
        std::string label;
        for (const char* a : e.args)
            label += std::string("[") + a + "] ";
        SCOPED_TRACE(label);
        g_console.clear();
        KavConsoleSetSink(CaptureConsole);
        ParseResult r = Parse(e.args);
        KavConsoleSetSink(nullptr);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(kavtest::U8(r.fileName), e.fileName);
        EXPECT_EQ(kavtest::U8(r.language), e.language);
        EXPECT_EQ(r.snapshot, e.snapshot);
        EXPECT_EQ(r.software, e.software);
        EXPECT_EQ(r.associate, e.associate);
        EXPECT_EQ(r.associateAndQuit, e.associateAndQuit);
        EXPECT_EQ(r.help, e.help);
        EXPECT_EQ(!g_console.empty(), e.help);
        EXPECT_EQ(kavtest::U8(r.info.m_strFileName), e.snapshotFile);
        EXPECT_EQ(r.info.m_iWidth, e.width);
        EXPECT_EQ(r.info.m_iHeight, e.height);
        EXPECT_EQ(r.info.m_iStateID, e.stateID);
        EXPECT_EQ(r.info.m_iCaseID, e.caseID);
        EXPECT_EQ(r.info.m_fZoomFactor, e.zoom);
        EXPECT_FALSE(r.info.HasError());

        // The question asked before the application exists answers alike and prints nothing.
        QStringList list{QStringLiteral("/usr/bin/KavPrim")};
        for (const char* a : e.args)
            list << QString::fromUtf8(a);
        g_console.clear();
        KavConsoleSetSink(CaptureConsole);
        EXPECT_EQ(XKApplication::asksForSnapshot(list), e.snapshot);
        KavConsoleSetSink(nullptr);
        EXPECT_TRUE(g_console.empty());
    }
}

TEST(XKCommandLine, ColoursAndViewpoint)
{
    ParseResult r = Parse({"f.jrf", "-snapshot", "o.jpg", "tc0x12345678", "bc0xA0b0C0", "ep1 2 3",
                           "rp-1.5\t0  +2e1", "up0 0 1"});
    ASSERT_TRUE(r.ok);
    // The colour is the low 24 bits: red 16 to 23, green 8 to 15, blue 0 to 7.
    EXPECT_EQ(r.info.m_TextColor, BKRGBColor(0x34, 0x56, 0x78));
    EXPECT_EQ(r.info.m_BackgroundColor, BKRGBColor(0xa0, 0xb0, 0xc0));
    EXPECT_EQ(r.info.m_Viewpoint.m_EyePoint, BKVector(1, 2, 3));
    EXPECT_EQ(r.info.m_Viewpoint.m_ViewReferencePoint, BKVector(-1.5f, 0, 20));
    EXPECT_EQ(r.info.m_Viewpoint.m_UpVector, BKVector(0, 0, 1));
    EXPECT_TRUE(r.info.m_Viewpoint.IsValid());

    // Two numbers, or a fourth one, convert nothing.
    r = Parse({"f.jrf", "-snapshot", "o.jpg", "ep1 2", "rp1 2 3 4"});
    EXPECT_EQ(r.info.m_Viewpoint.m_EyePoint, BKVector());
    EXPECT_EQ(r.info.m_Viewpoint.m_ViewReferencePoint, BKVector());
    EXPECT_FALSE(r.info.m_Viewpoint.IsValid());
}

TEST(XKCommandLine, UnusableSnapshotRequestsAreErrors)
{
    struct Case
    {
        std::vector<const char*> args;
        int code;
    };
    const Case cases[] = {
        {{"f.jrf", "-snapshot", "w800"}, 1103},
        {{"f.jrf", "-snapshot", "   ", "c2"}, 1103},
        {{"f.jrf", "-snapshot", "o.jpg", "w0"}, 1004},
        {{"f.jrf", "-snapshot", "o.jpg", "h16385"}, 1004},
        {{"f.jrf", "-snapshot", "o.jpg", "w-640"}, 1004},
        {{"f.jrf", "-snapshot", "o.jpg", "w99999999999999999999"}, 1004},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.back());
        ParseResult r = Parse(c.args);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.snapshot);
        EXPECT_EQ(r.info.GetErrorCode(), c.code);
        // A refused size keeps the default.
        if (c.code == 1004)
        {
            EXPECT_EQ(r.info.m_iWidth, 1024);
            EXPECT_EQ(r.info.m_iHeight, 768);
        }
    }
    // Without a snapshot run nothing of the snapshot parameters matters.
    ParseResult r = Parse({"f.jrf", "-snapshot", "o.jpg", "w0", "-snapshot"});
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.info.HasError());
}

TEST(XKCommandLine, HelpText)
{
    g_console.clear();
    KavConsoleSetSink(CaptureConsole);
    XKApplication::printCommandLineHelp();
    KavConsoleSetSink(nullptr);
    const std::string pad(23, ' ');
    size_t legalEnd = g_console.find('\n', g_console.find('\n') + 1);
    ASSERT_NE(legalEnd, std::string::npos);
    EXPECT_EQ(g_console.substr(0, g_console.find('\n')), "Kavrio Vessa 9.0.17");
    EXPECT_EQ(g_console.substr(legalEnd + 1),
              "\n-- Syntax:\n"
              "KavPrim.exe <filename.jrf/.jrfx> <command line options>\n"
              "\n-- Command line options:\n"
              "-help                : Overview of command line options.\n"
              "-associateJRF        : Associate with .jrf and .jrfx files.\n"
              "-associateJRFAndQuit : Associate with .jrf and .jrfx files and quit.\n"
              "-snapshot <file.jpg> : Save JPG snapshot to given file and quit.\n" +
                  pad + "Requires that a JRF or JRFx file is supplied.\n" + pad +
                  "Optional additional parameters are listed below.\n" + pad +
                  "Default values apply if these are not specified.\n"
                  "\n" +
                  pad + "[w%d] [h%d] - Snapshot image size\n" + pad + "[tc%x] - Text color\n" +
                  pad + "[bc%x] - Background color\n" + pad + "[c%d] - Case ID\n" + pad +
                  "[s%d] - State ID\n" + pad + "[ep%f %f %f] - Eye point\n" + pad +
                  "[rp%f %f %f] - Reference point\n" + pad + "[up%f %f %f] - Up vector\n" + pad +
                  "[z%f] - Zoom factor\n"
                  "\n\n");
}
} // namespace
