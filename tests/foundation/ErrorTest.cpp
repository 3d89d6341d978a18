#include "BKOError.h"
#include "BKOTrace.h"

#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
std::u16string Text(const BKString& s)
{
    return s.GetText() ? s.GetText() : u"";
}

BKString Location(const char* file, const char* function, int line)
{
    return BKMakeLocation(file, function, line);
}

// A holder as the library's classes embed it.
class Holder : public BKErrorBase
{
public:
    explicit Holder(bool overwrite = false) : BKErrorBase(overwrite) {}
};

BKError Held(Holder& holder)
{
    BKError record;
    holder.GetError(record);
    return record;
}

int CauseCode(const BKError& record, int depth = 1)
{
    const BKError* cause = &record;
    for (int i = 0; i < depth && cause; ++i)
        cause = cause->GetCause();
    return cause ? cause->GetCode() : -1;
}

class ErrorTest : public testing::Test
{
protected:
    void SetUp() override { BKSetErrorReporting(false); }
    void TearDown() override { BKSetErrorReporting(true); }
};

TEST(ErrorCodes, TextOfEveryKindOfCode)
{
    const struct
    {
        int code;
        const char16_t* text;
    } cases[] = {
        {0, u"No error."},
        {1001, u"General error"},
        {1007, u"Inconsistent data"},
        {1114, u"Mandatory keyword is missing"},
        {1202, u"The JRF file uses a newer version of the JRF format than this program supports"},
        {1203, u"Error in header. *JRF not found on first line"},
        {1211, u"Unknown error"},
        {1214, u"Illegal ID Specified."},
        {1253, u"Error extracting (reading) data files in archive"},
        {1303, u"Failed to detect image file format"},
        {1401, u"Error in IFS interface"},
        {1506, u"No element result found or specified"},
        {1801, u"Error in image module"},
        {1803, u"Unknown error"},
        {1808, u"File not open"},
        {1907, u"X server does not support the GLX extension"},
        {2001, u"Operation aborted by user"},
        {2002, u"Method not implemented"},
        {3000, u"Unknown error"},
        {-5, u"Unknown error"},
        {89999, u"Unknown error"},
        {90000, u"User defined error"},
        {123456, u"User defined error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(BKErrorGetText(c.code)), c.text) << c.code;
}

TEST(ErrorLocation, ParsesTheThreePartsOrFallsBack)
{
    const struct
    {
        BKString location;
        const char16_t* file;
        const char16_t* function;
        int line;
    } cases[] = {
        {Location("api/parts/BKOPart.cpp", "BKPart::CopyMembers()", 120), u"api/parts/BKOPart.cpp",
         u"BKPart::CopyMembers()", 120},
        {BKString(u"%a.cpp\nF()\n-3"), u"a.cpp", u"F()", -3},
        {BKString(u"%a.cpp\nF()\nabc"), u"a.cpp", u"F()", 0},
        {BKString(u"%a.cpp"), u"a.cpp", u"", 0},
        {BKString(u""), u"UNKNOWN", u"UNKNOWN", -1},
        {BKString(), u"UNKNOWN", u"UNKNOWN", -1},
        {BKString(u" \t\r\n"), u"UNKNOWN", u"UNKNOWN", -1},
        {BKString(u"plain.cpp\nF()\n3"), u"plain.cpp\nF()\n3", u"UNKNOWN", -1},
    };
    for (const auto& c : cases)
    {
        BKError record;
        record.SetCode(1104);
        record.SetMessage(BKString(u"kept"));
        record.SetLocation(c.location);
        EXPECT_EQ(Text(record.GetFile()), c.file) << Text(c.location).size();
        EXPECT_EQ(Text(record.GetFunction()), c.function);
        EXPECT_EQ(record.GetLine(), c.line);
        EXPECT_EQ(record.GetCode(), 1104);
        EXPECT_EQ(Text(record.GetMessage()), u"kept");
    }

    BKError here;
    int line = __LINE__ + 1;
    here.SetLocation(BK_LOCATION("ErrorTest::Here()"));
    EXPECT_EQ(Text(here.GetFile()), Text(BKString(__FILE__)));
    EXPECT_EQ(Text(here.GetFunction()), u"ErrorTest::Here()");
    EXPECT_EQ(here.GetLine(), line);
}

class ErrorText : public testing::Test
{
protected:
    // 1101 "x" <- 1104 "inner" <- 1105 (no message)
    void SetUp() override
    {
        BKError* deepest = new BKError;
        deepest->SetCode(1105);
        deepest->SetLocation(Location("c.cpp", "C::Read()", 3));
        BKError* inner = new BKError;
        inner->SetCode(1104);
        inner->SetMessage(BKString(u"inner"));
        inner->SetLocation(Location("b.cpp", "B::Open()", 2));
        inner->SetCause(deepest);
        m_record.SetCode(1101);
        m_record.SetMessage(BKString(u"x"));
        m_record.SetLocation(Location("a.cpp", "A::Load()", 1));
        m_record.SetCause(inner);
    }

    BKError m_record;
};

TEST_F(ErrorText, DepthDecidesHowManyCausesFollow)
{
    const std::u16string top = u"File not found\nx\n  -Function name: A::Load()"
                               u"\n  -File name: a.cpp\n  -Line number: 1";
    const std::u16string middle = u"File open error\ninner\n  -Function name: B::Open()"
                                  u"\n  -File name: b.cpp\n  -Line number: 2";
    const std::u16string bottom = u"File read error\n  -Function name: C::Read()"
                                  u"\n  -File name: c.cpp\n  -Line number: 3";
    const std::u16string sep = u"\n------------\n";
    const struct
    {
        int depth;
        std::u16string text;
    } cases[] = {
        {0, top},
        {1, top + sep + middle},
        {2, top + sep + middle + sep + bottom},
        {5, top + sep + middle + sep + bottom},
        {-1, top + sep + middle + sep + bottom},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(m_record.GetText(true, c.depth)), c.text) << c.depth;

    EXPECT_EQ(Text(m_record.GetText(false, -1)),
              u"File not found\nx" + sep + u"File open error\ninner" + sep + u"File read error");
}

TEST_F(ErrorText, CopiesAreDeepAndClearDropsTheChain)
{
    BKError copy(m_record);
    BKError assigned;
    assigned = m_record;
    BKError::Clear(&m_record);
    EXPECT_FALSE(BKError::IsSet(&m_record));
    EXPECT_EQ(m_record.GetCause(), nullptr);
    EXPECT_EQ(m_record.GetLine(), -1);
    EXPECT_EQ(m_record.GetFile(), BKString(u""));
    EXPECT_EQ(m_record.GetFunction(), BKString(u""));
    EXPECT_EQ(m_record.GetMessage(), BKString(u""));
    for (const BKError* c : {&copy, &assigned})
    {
        EXPECT_EQ(c->GetCode(), 1101);
        EXPECT_EQ(CauseCode(*c, 1), 1104);
        EXPECT_EQ(CauseCode(*c, 2), 1105);
        EXPECT_EQ(Text(c->GetCause()->GetMessage()), u"inner");
    }
    BKError::Clear(nullptr);
    EXPECT_FALSE(BKError::IsSet(nullptr));
}

TEST_F(ErrorText, CopyFromOwnCauseAndCauseFromOwnChainStayValid)
{
    m_record.Copy(*m_record.GetCause());
    EXPECT_EQ(m_record.GetCode(), 1104);
    EXPECT_EQ(CauseCode(m_record, 1), 1105);
    EXPECT_EQ(CauseCode(m_record, 2), -1);

    BKError* deepest = const_cast<BKError*>(m_record.GetCause());
    BKError outer;
    outer.SetCause(new BKError(m_record));
    outer.SetCause(const_cast<BKError*>(outer.GetCause()->GetCause()));
    EXPECT_EQ(CauseCode(outer, 1), 1105);
    EXPECT_EQ(CauseCode(outer, 2), -1);
    EXPECT_EQ(deepest->GetCode(), 1105);
}

TEST_F(ErrorTest, FirstErrorStaysUnlessOverwriting)
{
    for (bool overwrite : {false, true})
    {
        Holder holder(overwrite);
        EXPECT_FALSE(holder.HasError());
        EXPECT_EQ(holder.GetErrorCode(), 0);
        holder.SetErrorChained(Location("a.cpp", "A::F()", 1), 1100, u"cause");
        EXPECT_FALSE(holder.SetError(Location("a.cpp", "A::F()", 2), 1104, u"first"));
        EXPECT_FALSE(holder.SetError(Location("b.cpp", "B::G()", 3), 1105, u"second"));

        BKError record = Held(holder);
        EXPECT_EQ(record.GetCode(), overwrite ? 1105 : 1100) << overwrite;
        EXPECT_EQ(Text(record.GetMessage()), overwrite ? u"second" : u"cause");
        EXPECT_EQ(record.GetLine(), overwrite ? 3 : 1);
        EXPECT_EQ(record.GetCause(), nullptr);

        holder.ClearError();
        EXPECT_FALSE(holder.HasError());
        holder.SetError(Location("c.cpp", "C::H()", 4), 1106, u"after clear");
        EXPECT_EQ(holder.GetErrorCode(), 1106);
    }

    Holder overwriting(true);
    overwriting.SetError(Location("a.cpp", "A::F()", 1), 1104, u"first");
    overwriting.SetErrorChained(Location("a.cpp", "A::F()", 2), 1200, u"chained");
    overwriting.SetError(Location("b.cpp", "B::G()", 3), 1105, u"replaces");
    BKError record = Held(overwriting);
    EXPECT_EQ(record.GetCode(), 1105);
    EXPECT_EQ(Text(record.GetFile()), u"b.cpp");
    EXPECT_EQ(CauseCode(record), 1104);
}

// Each scenario acts on a fresh holder (overwrite false) and a fresh other holder.
TEST_F(ErrorTest, SettingRules)
{
    const BKString loc = Location("s.cpp", "S::Run()", 9);
    const struct
    {
        const char* name;
        std::function<void(Holder&, Holder&)> act;
        int code;
        const char16_t* message;
        int causeCode;      // -1: no cause
        int deepCauseCode;  // cause of the cause
        int otherCodeAfter; // -1: other has no record
    } cases[] = {
        {"chained on a holder with an error",
         [&](Holder& h, Holder&)
         {
             h.SetError(loc, 1104, u"open");
             h.SetErrorChained(loc, 1200, u"parse");
         },
         1200, u"parse", 1104, -1, -1},
        {"chained keeps the older chain below the copy",
         [&](Holder& h, Holder&)
         {
             h.SetError(loc, 1104, u"open");
             h.SetErrorChained(loc, 1200, u"parse");
             h.SetErrorChained(loc, 1300, u"interface");
         },
         1300, u"interface", 1200, 1104, -1},
        {"chained on a cleared holder has no cause",
         [&](Holder& h, Holder&)
         {
             h.SetError(loc, 1104, u"open");
             h.ClearError();
             h.SetErrorChained(loc, 1200, u"parse");
         },
         1200, u"parse", -1, -1, -1},
        {"keep code without an error records 1001",
         [&](Holder& h, Holder&) { h.SetErrorKeepCode(loc, u"general"); }, 1001, u"general", -1, -1,
         -1},
        {"keep code chains with the held code",
         [&](Holder& h, Holder&)
         {
             h.SetError(loc, 1105, u"read");
             h.SetErrorKeepCode(loc, u"again");
         },
         1105, u"again", 1105, -1, -1},
        {"from takes over and clears the other",
         [&](Holder& h, Holder& o)
         {
             o.SetError(loc, 1104, u"open");
             o.SetErrorChained(loc, 1105, u"read");
             h.SetErrorFrom(loc, &o, 1300, u"reader failed");
         },
         1300, u"reader failed", 1105, 1104, 0},
        {"from keeps an earlier error but replaces its cause",
         [&](Holder& h, Holder& o)
         {
             h.SetError(loc, 1100, u"earlier");
             h.SetErrorChained(loc, 1101, u"chained");
             o.SetError(loc, 1104, u"open");
             h.SetErrorFrom(loc, &o, 1300, u"dropped");
         },
         1101, u"chained", 1104, -1, 0},
        {"from a holder without a record only records",
         [&](Holder& h, Holder& o) { h.SetErrorFrom(loc, &o, 1300, u"no cause"); }, 1300,
         u"no cause", -1, -1, -1},
        {"from a null holder only records",
         [&](Holder& h, Holder&) { h.SetErrorFrom(loc, nullptr, 1300, u"null"); }, 1300, u"null",
         -1, -1, -1},
        {"propagate takes the other's code",
         [&](Holder& h, Holder& o)
         {
             o.SetError(loc, 1201, u"magic");
             h.PropagateError(loc, &o, u"up");
         },
         1201, u"up", 1201, -1, 0},
        {"propagate from a holder that never failed records a general error",
         [&](Holder& h, Holder& o) { h.PropagateError(loc, &o, u"up"); }, 1001, u"up", -1, -1, -1},
        {"propagate from a cleared holder records a general error",
         [&](Holder& h, Holder& o)
         {
             o.SetError(loc, 1201, u"magic");
             o.ClearError();
             h.PropagateError(loc, &o, u"up");
         },
         1001, u"up", 0, -1, 0},
        {"propagate from itself keeps the error",
         [&](Holder& h, Holder&)
         {
             h.SetError(loc, 1104, u"open");
             h.PropagateError(loc, &h, u"self");
         },
         1104, u"open", -1, -1, -1},
        {"alloc error", [&](Holder& h, Holder&) { h.SetAllocError(loc); }, 1002, u"", -1, -1, -1},
    };
    for (const auto& c : cases)
    {
        Holder holder;
        Holder other;
        c.act(holder, other);
        BKError record = Held(holder);
        EXPECT_TRUE(holder.HasError()) << c.name;
        EXPECT_EQ(record.GetCode(), c.code) << c.name;
        EXPECT_EQ(Text(record.GetMessage()), c.message) << c.name;
        EXPECT_EQ(Text(record.GetFunction()), u"S::Run()") << c.name;
        EXPECT_EQ(CauseCode(record, 1), c.causeCode) << c.name;
        EXPECT_EQ(CauseCode(record, 2), c.deepCauseCode) << c.name;
        BKError otherRecord;
        EXPECT_FALSE(other.GetError(otherRecord));
        if (c.otherCodeAfter >= 0)
        {
            EXPECT_EQ(other.GetErrorCode(), c.otherCodeAfter) << c.name;
        }
    }
}

TEST_F(ErrorTest, EverySetterReturnsFalse)
{
    const BKString loc = Location("s.cpp", "S::Run()", 9);
    Holder h(true);
    Holder o;
    EXPECT_FALSE(h.SetError(loc, 1104, u"a"));
    EXPECT_FALSE(h.SetError(loc, 1104, BKString(u"a")));
    EXPECT_FALSE(h.SetError(loc, 1104, "a"));
    EXPECT_FALSE(h.SetAllocError(loc));
    EXPECT_FALSE(h.SetErrorChained(loc, 1104, u"a"));
    EXPECT_FALSE(h.SetErrorKeepCode(loc, "a"));
    EXPECT_FALSE(h.SetErrorFrom(loc, &o, 1104, BKString(u"a")));
    EXPECT_FALSE(h.PropagateError(loc, &o, "a"));
}

TEST_F(ErrorTest, MessageForms)
{
    const BKString loc = Location("s.cpp", "S::Run()", 9);
    const struct
    {
        const char* name;
        std::function<void(Holder&)> set;
        const char16_t* message;
    } cases[] = {
        {"16-bit format", [&](Holder& h) { h.SetError(loc, 1105, u"%d of %s", 3, u"ä"); },
         u"3 of ä"},
        {"8-bit format takes 16-bit %s",
         [&](Holder& h) { h.SetErrorChained(loc, 1105, "%d of %s", 4, u"€"); }, u"4 of €"},
        {"ready text is no format",
         [&](Holder& h) { h.SetErrorFrom(loc, nullptr, 1105, BKString(u"100% %d %s")); },
         u"100% %d %s"},
        {"ready text in keep code", [&](Holder& h) { h.SetErrorKeepCode(loc, BKString(u"%n%s")); },
         u"%n%s"},
    };
    for (const auto& c : cases)
    {
        Holder holder;
        c.set(holder);
        EXPECT_EQ(Text(Held(holder).GetMessage()), c.message) << c.name;
    }
}

TEST_F(ErrorTest, GetErrorCopiesAndClearsOnRequest)
{
    const BKString loc = Location("s.cpp", "S::Run()", 9);
    Holder holder;
    BKError out;
    out.SetCode(77);
    EXPECT_FALSE(holder.GetError(out));
    EXPECT_EQ(out.GetCode(), 0);

    holder.SetError(loc, 1104, u"open");
    holder.SetErrorChained(loc, 1200, u"parse");
    EXPECT_TRUE(holder.GetError(out, true));
    EXPECT_EQ(out.GetCode(), 1200);
    EXPECT_EQ(CauseCode(out), 1104);
    EXPECT_FALSE(holder.HasError());
    EXPECT_FALSE(holder.GetError(out));
    EXPECT_EQ(out.GetCode(), 0);
    EXPECT_EQ(out.GetCause(), nullptr);

    holder.SetError(loc, 1106, u"write");
    EXPECT_EQ(holder.GetErrorCode(true), 1106);
    EXPECT_EQ(holder.GetErrorCode(), 0);
}

TEST_F(ErrorTest, CopiedHolderStartsEmpty)
{
    Holder holder;
    holder.SetError(Location("s.cpp", "S::Run()", 9), 1104, u"open");
    Holder copy(holder);
    EXPECT_FALSE(copy.HasError());
    copy.SetError(Location("s.cpp", "S::Run()", 10), 1105, u"read");
    copy = holder;
    EXPECT_EQ(copy.GetErrorCode(), 1105);
    EXPECT_EQ(holder.GetErrorCode(), 1104);
}

TEST(ErrorReporting, RecordedErrorsAreEchoedWhileReportingIsOn)
{
    kavtest::ConsoleCapture console;
    const BKString loc = Location("s.cpp", "S::Run()", 9);
    EXPECT_TRUE(BKIsErrorReporting());

    Holder holder;
    holder.SetError(loc, 1104, BKString(u"50% done"));
    const std::string record = "\n" + std::string(79, '-') +
                               "\n!!!ERROR  message : \nFile open error\n50% done"
                               "\n  -Function name: S::Run()\n  -File name: s.cpp"
                               "\n  -Line number: 9\n\n\n";
    EXPECT_EQ(console.Err(), record);

    console.Clear();
    holder.SetError(loc, 1105, u"dropped");
    EXPECT_EQ(console.Err(), "");

    BKSetErrorReporting(false);
    EXPECT_FALSE(BKIsErrorReporting());
    holder.SetErrorChained(loc, 1105, u"silent");
    EXPECT_EQ(console.Err(), "");
    BKSetErrorReporting(true);
}
} // namespace
