/*
 * Exercises BKInfoHandler by sending messages through its static functions and through Output,
 * then comparing what comes out. The fixture installs CaptureConsole as the console sink before a
 * test and takes it out afterwards, so console text lands in g_out or g_err. SwitchedHandler turns
 * on the two protected switches to let text through to the console, while RecordingHandler
 * replaces Output to show what the static functions hand over. Both globals are shared by the
 * tests, so they must be emptied before text is compared.
 */
#include "BKOInfoHandler.h"

#include "KavConsole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
std::string g_out;
std::string g_err;

// Appends by size, so the sink does not rely on a terminating zero, and a line that arrives in
// several pieces still adds up.
void CaptureConsole(KavConsoleStream stream, const char* utf8, size_t size)
{
    (stream == KavConsoleStream::Out ? g_out : g_err).append(utf8, size);
}

// The library never switches the handler on; a derived handler can.
class SwitchedHandler : public BKInfoHandler
{
public:
    SwitchedHandler(bool output, bool debug)
    {
        m_bOutputOn = output;
        m_bDebugOn = debug;
    }
};

// Records what reaches Output instead of writing it.
class RecordingHandler : public BKInfoHandler
{
public:
    explicit RecordingHandler(bool debug) { m_bDebugOn = debug; }
    void Output(int type, const BKString& text) override
    {
        types.push_back(type);
        // The text is taken from a copy because the parameter is const. A null from GetAscii is
        // stored as an empty string, since std::string cannot be built from a null pointer.
        BKString copy(text);
        texts.push_back(copy.GetAscii() ? copy.GetAscii() : "");
    }
    std::vector<int> types;
    std::vector<std::string> texts;
};

class InfoHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_out.clear();
        g_err.clear();
        KavConsoleSetSink(CaptureConsole);
    }
    void TearDown() override { KavConsoleSetSink(nullptr); }
};

TEST_F(InfoHandlerTest, StartsSilent)
{
    BKInfoHandler handler;
    EXPECT_EQ(std::u16string(handler.GetClassName()), u"BKInfoHandler");
    EXPECT_FALSE(handler.IsDebugInfoOn());
    BKInfoHandler::Info(&handler, u"one %d", 1);
    BKInfoHandler::Info(&handler, BKString(u"two"));
    BKInfoHandler::Warning(&handler, u"three");
    BKInfoHandler::DebugInfo(&handler, u"four");
    // Calling Output directly is silent as well, so the output switch has to be honoured there and
    // not just in the static functions.
    handler.Output(BKInfoHandler::WARNING, BKString(u"five"));
    EXPECT_EQ(g_out, "");
    EXPECT_EQ(g_err, "");
}

TEST_F(InfoHandlerTest, ConsoleLinesCarryTheTypePrefix)
{
    struct Case
    {
        const char* name;
        bool output;
        bool debug;
        std::function<void(BKInfoHandler*)> send;
        const char* expected;
    };
    // Literals with arguments are formatted once, while BKString text passes through as it is:
    // "100% %s %d" keeps its percent signs. The expected UTF-8 for the non-ASCII case is split
    // before the "e", which would otherwise be read as another hex digit of \x9f.
    const Case cases[] = {
        {"warning off", false, false,
         [](BKInfoHandler* h) { BKInfoHandler::Warning(h, u"disk full"); }, ""},
        {"warning on", true, false,
         [](BKInfoHandler* h) { BKInfoHandler::Warning(h, u"disk %d%% full", 90); },
         "WARNING: disk 90% full\n"},
        {"info formats", true, false,
         [](BKInfoHandler* h) { BKInfoHandler::Info(h, u"%s=%d", u"steps", 3); },
         "INFO: steps=3\n"},
        {"ready text keeps its percent signs", true, false,
         [](BKInfoHandler* h) { BKInfoHandler::Info(h, BKString(u"100% %s %d")); },
         "INFO: 100% %s %d\n"},
        {"formatted argument keeps its percent signs", true, false,
         [](BKInfoHandler* h) { BKInfoHandler::Warning(h, u"%s", u"50%d"); }, "WARNING: 50%d\n"},
        {"debug with debug switch off", true, false,
         [](BKInfoHandler* h) { BKInfoHandler::DebugInfo(h, u"hidden"); }, ""},
        {"debug text with debug switch off", true, false,
         [](BKInfoHandler* h) { BKInfoHandler::DebugInfo(h, BKString(u"hidden")); }, ""},
        {"debug on", true, true,
         [](BKInfoHandler* h) { BKInfoHandler::DebugInfo(h, u"frame %d", 7); },
         "INFO_D: frame 7\n"},
        {"debug text on", true, true,
         [](BKInfoHandler* h) { BKInfoHandler::DebugInfo(h, BKString(u"blocked")); },
         "INFO_D: blocked\n"},
        {"debug on but output off", false, true,
         [](BKInfoHandler* h) { BKInfoHandler::DebugInfo(h, u"hidden"); }, ""},
        {"other types have no prefix", true, false,
         [](BKInfoHandler* h) { h->Output(5, BKString(u"plain %s")); }, "plain %s\n"},
        {"non-ASCII text", true, false,
         [](BKInfoHandler* h) { BKInfoHandler::Warning(h, u"Gr\u00f6\u00dfe"); },
         "WARNING: Gr\xc3\xb6\xc3\x9f"
         "e\n"},
        {"empty text", true, false, [](BKInfoHandler* h) { BKInfoHandler::Info(h, BKString()); },
         "INFO: \n"},
    };
    for (const Case& c : cases)
    {
        // Emptied for each case so that the comparison sees one message. g_err is left to collect,
        // which lets the single check after the loop cover every case.
        g_out.clear();
        SwitchedHandler handler(c.output, c.debug);
        EXPECT_EQ(handler.IsDebugInfoOn(), c.debug) << c.name;
        c.send(&handler);
        EXPECT_EQ(g_out, c.expected) << c.name;
    }
    EXPECT_EQ(g_err, "");
}

TEST_F(InfoHandlerTest, MessageFormsReachTheVirtualOutputWithTheirType)
{
    RecordingHandler handler(false);
    BKInfoHandler::Info(&handler, u"a%d", 1);
    BKInfoHandler::Info(&handler, BKString(u"b%d"));
    BKInfoHandler::Warning(&handler, u"c");
    BKInfoHandler::DebugInfo(&handler, u"skipped");
    // Info arrives as type 0, debug as 1 and warning as 10. The output switch is off here, yet the
    // messages arrive, so it does not filter before Output; the debug switch does, which is why
    // "skipped" is absent.
    EXPECT_EQ(handler.types, (std::vector<int>{0, 0, 10}));
    EXPECT_EQ(handler.texts, (std::vector<std::string>{"a1", "b%d", "c"}));

    RecordingHandler debug(true);
    BKInfoHandler::DebugInfo(&debug, u"d%d", 2);
    BKInfoHandler::DebugInfo(&debug, BKString(u"e"));
    EXPECT_EQ(debug.types, (std::vector<int>{1, 1}));
    EXPECT_EQ(debug.texts, (std::vector<std::string>{"d2", "e"}));
}

TEST_F(InfoHandlerTest, NullHandlerDoesNothing)
{
    BKInfoHandler::Info(nullptr, u"x %d", 1);
    BKInfoHandler::Info(nullptr, BKString(u"x"));
    BKInfoHandler::DebugInfo(nullptr, u"x");
    BKInfoHandler::DebugInfo(nullptr, BKString(u"x"));
    BKInfoHandler::Warning(nullptr, u"x");
    EXPECT_EQ(g_out, "");
}
} // namespace
