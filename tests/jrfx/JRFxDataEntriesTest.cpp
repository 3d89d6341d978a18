// The data entries of a database folder: text and binary int, float and vector entries read
// from hand-made archives, the writers' exact bytes and round trips, and the "File" and
// named reference elements.
#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::JRFxEntry;
using kavtest::U8;

namespace
{
enum class Kind
{
    Int,
    Float,
    Vector
};

const char* KindName(Kind kind)
{
    return kind == Kind::Int ? "int" : (kind == Kind::Float ? "float" : "vector");
}

// A database on folder "DB" of a hand-made read-only archive.
struct HandMade
{
    explicit HandMade(std::initializer_list<JRFxEntry> entries)
        : archive(entries), db(&archive.Access())
    {
        db.SetFolder(BKString(u"DB"));
    }
    kavtest::JRFxTestArchive archive;
    JRFxDatabase db;
};

// The items read, flattened (vectors as x, y, z), and the read's answer.
struct Read
{
    bool ok = false;
    std::vector<double> values;
    int capacity = 0;
};

Read ReadEntry(JRFxDatabase& db, Kind kind, const std::string& name, int expected)
{
    Read r;
    const BKString entry(name.c_str());
    if (kind == Kind::Int)
    {
        BKIntArray a;
        r.ok = db.ReadDataInt(entry, &a, expected);
        for (int i = 0; i < a.GetCount(); ++i)
            r.values.push_back(a[i]);
        r.capacity = a.GetCapacity();
    }
    else if (kind == Kind::Float)
    {
        BKFloatArray a;
        r.ok = db.ReadDataFloat(entry, &a, expected);
        for (int i = 0; i < a.GetCount(); ++i)
            r.values.push_back(a[i]);
        r.capacity = a.GetCapacity();
    }
    else
    {
        BKVectorArray a;
        r.ok = db.ReadDataVector(entry, &a, expected);
        for (int i = 0; i < a.GetCount(); ++i)
        {
            r.values.push_back(a[i].x);
            r.values.push_back(a[i].y);
            r.values.push_back(a[i].z);
        }
        r.capacity = a.GetCapacity();
    }
    return r;
}

std::string Sequence(int from, int to, const char* after)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += std::to_string(i) + after;
    return text;
}

std::vector<double> Range(int from, int to)
{
    std::vector<double> values;
    for (int i = from; i <= to; ++i)
        values.push_back(i);
    return values;
}

constexpr double kU = FLT_MAX;

struct TextCase
{
    const char* what;
    Kind kind;
    std::string bytes;
    int expected;
    int code; // 0: the read succeeds
    std::vector<double> values;
    std::string message = {}; // the error's own message, when given
};

TEST(JRFxDataEntriesTest, TextEntriesReadLineByLine)
{
    const std::string longLine = []
    {
        std::string line;
        for (int i = 0; i < 20; ++i)
            line += "-2147483648 ";
        return line + "\n";
    }();
    const std::vector<TextCase> cases = {
        {"floats, undefined, no final line feed",
         Kind::Float,
         "1.5\nUNDEF\n-2e-3",
         3,
         0,
         {1.5f, kU, -2e-3f}},
        {"floats, one item fewer than specified",
         Kind::Float,
         "1.5\nUNDEF\n-2e-3",
         4,
         1251,
         {1.5f, kU, -2e-3f},
         "Number of specified items (4) does not match number of items (3) in 'DB\\e.txt'"},
        {"floats: first number of the line, blanks before it",
         Kind::Float,
         "  2.5e38 7\n+4\r\nUx\n",
         3,
         0,
         {2.5e38f, 4, kU}},
        {"floats: U only as the first character", Kind::Float, " U\n", 1, 1007, {}},
        {"floats: at most 15 characters quoted",
         Kind::Float,
         "1\nabcdefghijklmnopqrst\n",
         2,
         1007,
         {1},
         "Could not read float value 'abcdefghijklmno' from file 'DB\\e.txt'"},
        {"ints: 20 of the 22 on a line", Kind::Int, Sequence(1, 22, " ") + "\n", 20, 0,
         Range(1, 20)},
        {"ints: conversion stops at a letter", Kind::Int, "7 a 9\n", 1, 0, {7}},
        {"ints: signs, tabs, CR LF", Kind::Int, "1\r\n-2\t+3\r\n", 3, 0, {1, -2, 3}},
        {"ints: a line of 240 characters is read whole", Kind::Int, longLine, 20, 0,
         std::vector<double>(20, INT_MIN)},
        {"ints: a line starting with a letter",
         Kind::Int,
         "a 1\n",
         1,
         1007,
         {},
         "Could not read integer values 'a 1' from file 'DB\\e.txt'"},
        {"ints: a blank line between values", Kind::Int, "1\n\n2\n", 2, 1007, {1}},
        {"ints: a value beyond the int range", Kind::Int, "2147483648\n", 1, 1007, {}},
        {"ints: nothing follows the final line feed", Kind::Int, "1\n2\n", 3, 1251, {1, 2}},
        {"vectors: undefined and CR LF",
         Kind::Vector,
         "U\n0.5 -1e3 7\r\n",
         2,
         0,
         {kU, kU, kU, 0.5, -1000, 7}},
        {"vectors: the fourth number ignored", Kind::Vector, "1 2 3 4\n", 1, 0, {1, 2, 3}},
        {"vectors: two numbers",
         Kind::Vector,
         "1 2\n",
         1,
         1007,
         {},
         "Could not read vector value '1 2' from file 'DB\\e.txt'"},
        {"empty ints", Kind::Int, "", 0, 0, {}},
        {"empty floats", Kind::Float, "", 0, 0, {}},
        {"empty vectors", Kind::Vector, "", 0, 0, {}},
        {"empty, one item specified", Kind::Vector, "", 1, 1251, {}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        HandMade folder({{"DB/e.txt", c.bytes}});
        const Read r = ReadEntry(folder.db, c.kind, "e.txt", c.expected);
        EXPECT_EQ(r.ok, c.code == 0) << kavtest::ErrorText(folder.db);
        EXPECT_EQ(ErrorCode(folder.db), c.code);
        EXPECT_EQ(r.values, c.values);
        if (!c.message.empty())
        {
            EXPECT_EQ(ErrorMessage(folder.db), c.message);
        }
    }
}

TEST(JRFxDataEntriesTest, TheNameChoosesTextOrBinary)
{
    // "1\n2\n" is two text lines or the one little-endian int 0x0a320a31.
    const struct
    {
        const char* name;
        bool text;
    } cases[] = {{"a.TXT", true},  {"a.txt", true}, {"a.Txt", true},     {"a.text", false},
                 {"a.dat", false}, {"a", false},    {"a.txt.dat", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HandMade folder({{std::string("DB/") + c.name, "1\n2\n"}});
        const Read r = ReadEntry(folder.db, Kind::Int, c.name, c.text ? 2 : 1);
        EXPECT_TRUE(r.ok) << kavtest::ErrorText(folder.db);
        EXPECT_EQ(r.values, (c.text ? std::vector<double>{1, 2} : std::vector<double>{0x0a320a31}));
    }
}

TEST(JRFxDataEntriesTest, BinaryEntriesArePackedLittleEndianWords)
{
    const std::string ints("\x01\x00\x00\x00\xff\xff\xff\xff\x07\x07", 10);
    const std::string floats("\x00\x00\xc0\x3f\xff\xff\x7f\x7f", 8);
    const std::string vectors = floats + std::string("\x00\x00\x80\xbf", 4) +
                                std::string("\x00\x00\x00\x00\x00\x00\x80\x3f", 8) + floats +
                                std::string(3, '\0');
    HandMade folder(
        {{"DB/i.dat", ints}, {"DB/f.dat", floats}, {"DB/v.dat", vectors}, {"DB/empty.dat", ""}});
    const struct
    {
        Kind kind;
        const char* name;
        int expected;
        std::vector<double> values;
    } cases[] = {
        // The last two bytes of the int entry make no int, the last three of the vectors none.
        {Kind::Int, "i.dat", 2, {1, -1}},
        {Kind::Float, "f.dat", 2, {1.5, kU}},
        {Kind::Vector, "v.dat", 2, {1.5, kU, -1, 0, 1, 1.5}},
        {Kind::Int, "empty.dat", 0, {}},
        {Kind::Float, "empty.dat", 0, {}},
        {Kind::Vector, "empty.dat", 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " " + c.name);
        const Read r = ReadEntry(folder.db, c.kind, c.name, c.expected);
        EXPECT_TRUE(r.ok) << kavtest::ErrorText(folder.db);
        EXPECT_EQ(r.values, c.values);
    }

    // The declared size already tells the count: the entry is refused before it is read.
    const Read wrong = ReadEntry(folder.db, Kind::Vector, "v.dat", 3);
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.values.size(), 0u);
    EXPECT_EQ(ErrorMessage(folder.db),
              "Number of specified items (3) does not match number of items (2) in 'DB\\v.dat'");
}

TEST(JRFxDataEntriesTest, MissingEntriesReportTheArchiveErrorAsCause)
{
    const struct
    {
        Kind kind;
        const char* name;
        const char* message;
        const char* function;
    } cases[] = {
        {Kind::Int, "none.txt", "Could not read ASCII int data", "JRFxDatabase::ReadDataInt()"},
        {Kind::Int, "none.dat", "Could not read binary int data", "JRFxDatabase::ReadDataInt()"},
        {Kind::Float, "none.txt", "Could not read ASCII float data",
         "JRFxDatabase::ReadDataFloat()"},
        {Kind::Float, "none.dat", "Could not read binary float data",
         "JRFxDatabase::ReadDataFloat()"},
        {Kind::Vector, "none.txt", "Could not read ASCII vector data",
         "JRFxDatabase::ReadDataVector()"},
        {Kind::Vector, "none.dat", "Could not read binary vector data",
         "JRFxDatabase::ReadDataVector()"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HandMade folder({{"DB/other.dat", "1234"}});
        EXPECT_FALSE(ReadEntry(folder.db, c.kind, c.name, 0).ok);
        BKError record;
        ASSERT_TRUE(folder.db.GetError(record));
        EXPECT_EQ(record.GetCode(), 1105);
        EXPECT_EQ(U8(record.GetMessage()), c.message);
        EXPECT_EQ(U8(record.GetFunction()), c.function);
        const std::string file = U8(record.GetFile());
        EXPECT_EQ(file.substr(file.find_last_of('/') + 1), "BKOJRFxDatabase.cpp");
        ASSERT_NE(record.GetCause(), nullptr);
        EXPECT_NE(U8(record.GetCause()->GetText(false, -1)).find("DB\\none"), std::string::npos);
    }
}

TEST(JRFxDataEntriesTest, TheSpecifiedCountReservesNoMoreThanTheBytesHold)
{
    // A "File" without "NumItems" specifies -1; a tiny entry may claim 2^31 - 1 items.
    const struct
    {
        Kind kind;
        int expected;
    } cases[] = {{Kind::Int, INT_MAX}, {Kind::Float, INT_MAX}, {Kind::Vector, INT_MAX},
                 {Kind::Int, -1},      {Kind::Float, INT_MIN}, {Kind::Vector, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " " + std::to_string(c.expected));
        HandMade folder({{"DB/e.txt", c.kind == Kind::Vector ? "1 2 3\n4 5 6\n" : "1\n2\n3\n"}});
        const Read r = ReadEntry(folder.db, c.kind, "e.txt", c.expected);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(ErrorCode(folder.db), 1251);
        EXPECT_LE(r.capacity, 6);
        const int items = c.kind == Kind::Vector ? 2 : 3;
        EXPECT_EQ(ErrorMessage(folder.db), "Number of specified items (" +
                                               std::to_string(c.expected) +
                                               ") does not match number of items (" +
                                               std::to_string(items) + ") in 'DB\\e.txt'");
    }
}

// Writes through a database on folder "DB" of a new archive, then reads the archive back.
class Written
{
public:
    explicit Written(bool text)
    {
        static int s_iCount = 0;
        m_sPath = kavtest::SandboxDir() + "/work/data-" + std::to_string(++s_iCount) + ".zip";
        EXPECT_TRUE(m_writing.Open(BKString(m_sPath.c_str()), 2)) << kavtest::ErrorText(m_writing);
        m_pWriter = std::make_unique<JRFxDatabase>(&m_writing);
        m_pWriter->SetFolder(BKString(u"DB"));
        m_pWriter->SetTextDataMode(text);
    }

    JRFxDatabase& Writer() { return *m_pWriter; }

    // Closes the written archive and opens it for reading.
    JRFxDatabase& Reader()
    {
        if (!m_pReader)
        {
            EXPECT_TRUE(m_writing.Close()) << kavtest::ErrorText(m_writing);
            EXPECT_TRUE(m_reading.Open(BKString(m_sPath.c_str()), 1))
                << kavtest::ErrorText(m_reading);
            m_pReader = std::make_unique<JRFxDatabase>(&m_reading);
            m_pReader->SetFolder(BKString(u"DB"));
        }
        return *m_pReader;
    }

    // The bytes of the written entry; "<missing>" when there is none.
    std::string Bytes(const char* name)
    {
        Reader();
        const BKString entry = BKString(u"DB\\") + BKString(name);
        if (m_reading.FindFile(entry) < 0)
            return "<missing>";
        BKUbyteArray bytes;
        EXPECT_TRUE(m_reading.ReadData(entry, &bytes));
        return std::string(bytes.GetData(), bytes.GetData() + bytes.GetCount());
    }

private:
    std::string m_sPath;
    JRFxAccess m_writing;
    JRFxAccess m_reading;
    std::unique_ptr<JRFxDatabase> m_pWriter;
    std::unique_ptr<JRFxDatabase> m_pReader;
};

BKIntArray Ints(int from, int to)
{
    BKIntArray a;
    for (int i = from; i <= to; ++i)
        a.Add(i);
    return a;
}

TEST(JRFxDataEntriesTest, TextWritersMakeTheDocumentedLines)
{
    Written w(true);
    JRFxDatabase& db = w.Writer();
    EXPECT_EQ(U8(db.GetDataFileName(BKString(u"Nodes\\Nodes0001-IDs"))),
              "Nodes\\Nodes0001-IDs.txt");
    EXPECT_TRUE(db.WriteDataInt(BKString(u"i45"), Ints(1, 45), 20));
    EXPECT_TRUE(db.WriteDataInt(BKString(u"i5"), Ints(1, 5), 20));
    EXPECT_TRUE(db.WriteDataInt(BKString(u"i3by1"), Ints(-1, 1), 1));
    EXPECT_TRUE(db.WriteDataInt(BKString(u"i3by0"), Ints(-1, 1), 0));
    BKIntArray extremes;
    for (int i = 0; i < 20; ++i)
        extremes.Add(INT_MIN);
    EXPECT_TRUE(db.WriteDataInt(BKString(u"iwide"), extremes, 20));
    BKFloatArray floats;
    for (float f : {3.0e38f, FLT_MAX, 2.5e38f, 1.23456789f, -0.5f, 100000.0f, 1e6f, 1e-5f})
        floats.SetGrow(floats.GetCount(), f);
    EXPECT_TRUE(db.WriteDataFloat(BKString(u"f"), floats));
    BKVectorArray vectors;
    vectors.SetGrow(0, BKVector(1, 2.5f, -3));
    vectors.SetGrow(1, BKVector(0.5f, FLT_MAX, 0));
    EXPECT_TRUE(db.WriteDataVector(BKString(u"v"), vectors));
    EXPECT_TRUE(db.WriteDataVector(BKString(u"vempty"), BKVectorArray()));
    EXPECT_FALSE(db.HasError()) << kavtest::ErrorText(db);

    EXPECT_EQ(w.Bytes("i45.txt"),
              Sequence(1, 20, " ") + "\n" + Sequence(21, 40, " ") + "\n" + Sequence(41, 45, "\n"));
    EXPECT_EQ(w.Bytes("i5.txt"), "1\n2\n3\n4\n5\n");
    EXPECT_EQ(w.Bytes("i3by1.txt"), "-1\n0\n1\n");
    EXPECT_EQ(w.Bytes("i3by0.txt"), "-1\n0\n1\n");
    EXPECT_EQ(w.Bytes("iwide.txt").size(), 241u);
    EXPECT_EQ(w.Bytes("f.txt"), "UNDEF\nUNDEF\n2.5e+38\n1.23457\n-0.5\n100000\n1e+06\n1e-05\n");
    EXPECT_EQ(w.Bytes("v.txt"), "1 2.5 -3\nUNDEF\n");
    EXPECT_EQ(w.Bytes("vempty.txt"), "");

    JRFxDatabase& reader = w.Reader();
    EXPECT_EQ(ReadEntry(reader, Kind::Int, "i45.txt", 45).values, Range(1, 45));
    EXPECT_EQ(ReadEntry(reader, Kind::Int, "iwide.txt", 20).values,
              std::vector<double>(20, INT_MIN));
    EXPECT_EQ(ReadEntry(reader, Kind::Float, "f.txt", 8).values,
              (std::vector<double>{kU, kU, 2.5e38f, 1.23457f, -0.5, 100000, 1e6, 1e-5f}));
    EXPECT_EQ(ReadEntry(reader, Kind::Vector, "v.txt", 2).values,
              (std::vector<double>{1, 2.5, -3, kU, kU, kU}));
    const Read empty = ReadEntry(reader, Kind::Vector, "vempty.txt", 0);
    EXPECT_TRUE(empty.ok) << kavtest::ErrorText(reader);
    EXPECT_TRUE(empty.values.empty());
}

TEST(JRFxDataEntriesTest, ItemsPerLineAbove20OrNegativeWriteNothing)
{
    for (int perLine : {21, -1})
    {
        SCOPED_TRACE(perLine);
        for (bool text : {true, false})
        {
            Written w(text);
            EXPECT_FALSE(w.Writer().WriteDataInt(BKString(u"i"), Ints(1, 3), perLine));
            EXPECT_EQ(ErrorCode(w.Writer()), 1004);
            EXPECT_EQ(ErrorMessage(w.Writer()), "Max number of items per line is 20, " +
                                                    std::to_string(perLine) + " were requested");
            // Something else is written so that the archive is made.
            EXPECT_TRUE(w.Writer().WriteDataInt(BKString(u"other"), Ints(1, 3), 1));
            EXPECT_EQ(w.Bytes(text ? "i.txt" : "i.dat"), "<missing>");
        }
    }
}

TEST(JRFxDataEntriesTest, BinaryWritersPackLittleEndianWords)
{
    Written w(false);
    JRFxDatabase& db = w.Writer();
    EXPECT_EQ(U8(db.GetDataFileName(BKString(u"x"))), "x.dat");
    BKIntArray ints(1, -1);
    BKFloatArray floats;
    floats.SetGrow(0, 1.5f);
    BKVectorArray vectors(BKVector(1.5f, -1, 0));
    EXPECT_TRUE(db.WriteDataInt(BKString(u"i"), ints, 20));
    EXPECT_TRUE(db.WriteDataFloat(BKString(u"f"), floats));
    EXPECT_TRUE(db.WriteDataVector(BKString(u"v"), vectors));
    EXPECT_TRUE(db.WriteDataInt(BKString(u"empty"), BKIntArray(), 1));
    EXPECT_EQ(w.Bytes("i.dat"), std::string("\x01\x00\x00\x00\xff\xff\xff\xff", 8));
    EXPECT_EQ(w.Bytes("f.dat"), std::string("\x00\x00\xc0\x3f", 4));
    EXPECT_EQ(w.Bytes("v.dat"),
              std::string("\x00\x00\xc0\x3f\x00\x00\x80\xbf\x00\x00\x00\x00", 12));
    EXPECT_EQ(w.Bytes("empty.dat"), "");
}

TEST(JRFxDataEntriesTest, BigEntriesRoundTripInBothForms)
{
    // More than one piece of text goes to the archive; the values need at most six digits.
    constexpr int n = 30000;
    BKIntArray ints;
    BKFloatArray floats;
    BKVectorArray vectors;
    for (int i = 0; i < n; ++i)
    {
        ints.Add(i * 7919 - 100000000);
        floats.SetGrow(i, i % 97 == 0 ? FLT_MAX : float(i) * 0.25f);
        vectors.SetGrow(i, BKVector(float(i), -float(i) * 0.5f, i % 89 == 0 ? FLT_MAX : 1e-3f));
    }
    for (bool text : {true, false})
    {
        SCOPED_TRACE(text ? "text" : "binary");
        Written w(text);
        for (int perLine : {20, 7, 1})
            EXPECT_TRUE(w.Writer().WriteDataInt(BKString(u"i") + perLine, ints, perLine));
        EXPECT_TRUE(w.Writer().WriteDataFloat(BKString(u"f"), floats));
        EXPECT_TRUE(w.Writer().WriteDataVector(BKString(u"v"), vectors));
        EXPECT_FALSE(w.Writer().HasError()) << kavtest::ErrorText(w.Writer());
        const char* ext = text ? ".txt" : ".dat";
        JRFxDatabase& reader = w.Reader();
        for (int perLine : {20, 7, 1})
        {
            BKIntArray back;
            EXPECT_TRUE(reader.ReadDataInt(BKString(u"i") + perLine + BKString(ext), &back, n));
            EXPECT_TRUE(back.IsEqual(ints)) << perLine;
        }
        BKFloatArray floatsBack;
        BKVectorArray vectorsBack;
        EXPECT_TRUE(reader.ReadDataFloat(BKString(u"f") + BKString(ext), &floatsBack, n));
        EXPECT_TRUE(reader.ReadDataVector(BKString(u"v") + BKString(ext), &vectorsBack, n));
        ASSERT_EQ(floatsBack.GetCount(), n);
        ASSERT_EQ(vectorsBack.GetCount(), n);
        int floatMismatches = 0;
        int vectorMismatches = 0;
        for (int i = 0; i < n; ++i)
        {
            const BKVector& a = vectors[i];
            const BKVector& b = vectorsBack[i];
            floatMismatches += floats[i] != floatsBack[i];
            // A text entry keeps an undefined vector as undefined in all three components.
            const bool undefined = text && a.z == FLT_MAX;
            vectorMismatches += undefined ? !(b.x == FLT_MAX && b.y == FLT_MAX && b.z == FLT_MAX)
                                          : !(a.x == b.x && a.y == b.y && a.z == b.z);
        }
        EXPECT_EQ(floatMismatches, 0);
        EXPECT_EQ(vectorMismatches, 0);
    }
}

// The attribute names of the element in document order, with their values.
std::string Attributes(const TiXmlElement* element)
{
    std::string text = element ? element->Value() : "<null>";
    for (const TiXmlAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next())
        text += std::string(" ") + a->Name() + "=" + a->Value();
    return text;
}

TEST(JRFxDataEntriesTest, ReferenceElementsAreWrittenInAttributeOrder)
{
    for (bool text : {true, false})
    {
        const std::string ext = text ? ".txt" : ".dat";
        JRFxAccess unopened;
        JRFxDatabase db(&unopened);
        db.SetTextDataMode(text);
        BKXmlElement root("Nodes");
        EXPECT_TRUE(
            db.AddFile(&root, BKString(u"Nodes\\Nodes0001"), 4, BKString(u"Nodes\\Nodes0001-IDs")));
        EXPECT_TRUE(db.AddFile(&root, BKString(u"Nodes\\Nodes0001-B"), 0, BKString()));
        EXPECT_TRUE(db.AddFileInfo(&root, "Directions", BKString(u"D"), -1));
        EXPECT_FALSE(db.AddFile(nullptr, BKString(u"x"), 1, BKString()));
        EXPECT_FALSE(db.AddFileInfo(nullptr, "Directions", BKString(u"x"), 1));
        EXPECT_FALSE(db.HasError());
        const TiXmlElement* first = BKXmlElement::GetChildElement(&root, 0);
        EXPECT_EQ(Attributes(first), "File Filename=Nodes\\Nodes0001" + ext +
                                         " NumItems=4 IDs=Nodes\\Nodes0001-IDs" + ext);
        EXPECT_EQ(Attributes(BKXmlElement::GetChildElement(&root, 1)),
                  "File Filename=Nodes\\Nodes0001-B" + ext + " NumItems=0");
        EXPECT_EQ(Attributes(BKXmlElement::GetChildElement(&root, 2)),
                  "Directions Filename=D" + ext + " NumItems=-1");
        EXPECT_EQ(first->FirstChild(), nullptr);
    }
}

TEST(JRFxDataEntriesTest, ReferenceElementsAreRead)
{
    const struct
    {
        const char* xml;
        const char* child; // null: GetFile
        bool answer;
        const char* name; // "?" left untouched
        int count;
        const char* ids;
    } cases[] = {
        {"<R><File Filename='a.dat' NumItems='3' IDs='b.dat'/></R>", nullptr, true, "a.dat", 3,
         "b.dat"},
        {"<R><Other/><File Filename='x.txt'/><File Filename='y.txt' NumItems='2'/></R>", nullptr,
         true, "x.txt", -1, ""},
        {"<R><File Filename='' NumItems='2' IDs='i.dat'/></R>", nullptr, false, "", 2, "i.dat"},
        {"<R><File Filename=' \t ' NumItems='2'/></R>", nullptr, false, "", 2, ""},
        {"<R><File NumItems='5'/></R>", nullptr, false, "", 5, ""},
        {"<R><Directions Filename='d.dat' NumItems='9'/></R>", nullptr, false, "?", -7, "?"},
        {"<R/>", nullptr, false, "?", -7, "?"},
        {"<R><File Filename='f'/><Directions Filename='d.dat' NumItems='9'/>"
         "<Directions Filename='e.dat' NumItems='1'/></R>",
         "Directions", true, "d.dat", 9, "?"},
        {"<R><Directions Filename=' ' NumItems='9'/></R>", "Directions", false, "", 9, "?"},
        {"<R><File Filename='f' NumItems='1'/></R>", "Directions", false, "?", -7, "?"},
    };
    JRFxAccess unopened;
    const JRFxDatabase db(&unopened);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        TiXmlDocument doc;
        doc.Parse(c.xml);
        ASSERT_FALSE(doc.Error());
        BKString name(u"?");
        BKString ids(u"?");
        int count = -7;
        const bool answer = c.child ? db.GetFileInfo(doc.RootElement(), c.child, &name, &count)
                                    : db.GetFile(doc.RootElement(), &name, &count, &ids);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(U8(name), c.name);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(U8(ids), c.ids);
    }
    // Outputs not asked for, and a null element.
    TiXmlDocument doc;
    doc.Parse("<R><File Filename='a.dat' NumItems='3'/></R>");
    EXPECT_TRUE(db.GetFile(doc.RootElement(), nullptr, nullptr, nullptr));
    EXPECT_FALSE(db.GetFile(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(db.GetFileInfo(nullptr, "File", nullptr, nullptr));
}

TEST(JRFxDataEntriesTest, AReferenceWithoutNumItemsCannotBeRead)
{
    HandMade folder({{"DB/a.txt", "1\n"}});
    TiXmlDocument doc;
    doc.Parse("<R><File Filename='a.txt'/></R>");
    BKString name;
    int count = 0;
    ASSERT_TRUE(folder.db.GetFile(doc.RootElement(), &name, &count, nullptr));
    BKIntArray data;
    EXPECT_FALSE(folder.db.ReadDataInt(name, &data, count));
    EXPECT_EQ(ErrorMessage(folder.db),
              "Number of specified items (-1) does not match number of items (1) in 'DB\\a.txt'");
}
} // namespace
