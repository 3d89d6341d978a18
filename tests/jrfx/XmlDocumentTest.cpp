// The XML wrappers on elements the TinyXML parser made: typed attribute readers and
// writers, children and texts, int lists, matrices, declarations and root lookups, and the
// guarded parse of an entry's text.
#include "BKOXmlDocument.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{

// A document parsed from text: its elements are plain TiXmlElement objects.
struct Parsed
{
    // Meant for texts that parse: an error becomes a test failure here. Tests that expect a parse
    // to fail call BKXmlParseText themselves.
    explicit Parsed(const std::string& text)
    {
        BKXmlParseError error;
        EXPECT_TRUE(BKXmlParseText(document, text.data(), text.size(), &error))
            << kavtest::U8(error.sDescription);
    }
    // An empty name accepts whatever the first root element is called. The element belongs to the
    // document, so the pointer is good only while this object lives, and it is null when there is
    // no element.
    TiXmlElement* Root() { return document.FindRootElement(""); }
    JRFxXmlDocument document{false};
};

// An element with the attribute v holding text (no attribute when text is null).
struct OneAttribute
{
    // The text is pasted into the markup as it is, so it must not contain a double quote, and
    // entities such as &amp; are decoded by the parser before a reader sees them.
    explicit OneAttribute(const char* text)
        : parsed(text ? "<e v=\"" + std::string(text) + "\"/>" : std::string("<e/>"))
    {
    }
    const TiXmlElement* Element() { return parsed.Root(); }
    Parsed parsed;
};

std::string Print(const TiXmlNode& node)
{
    std::string text;
    BKXmlPrintText(node, text);
    return text;
}

// Reads through TinyXML itself rather than the typed readers, so a writer is checked independently
// of its reader. The marker keeps an absent attribute apart from an empty one and avoids building
// a string from null.
std::string Attribute(const TiXmlElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? text : "<missing>";
}

} // namespace

TEST(XmlAttributes, BoolReader)
{
    // nullopt: the default comes back.
    struct
    {
        // A leading number decides first, by its integer part: "0.5" reads as 0 and gives false.
        // Words may have blanks around them and any case, but have to match whole, so "truest"
        // falls back to the default. A blank before the digit is not accepted: " 1" gives the
        // default too. The found flag only tells that the text is not blank, not that it was
        // understood.
        const char* text;
        std::optional<bool> value;
        bool found;
    } const cases[] = {
        {"1abc", true, true},
        {"0.5", false, true},
        {" 1", std::nullopt, true},
        {"  TRUE  ", true, true},
        {"Yes", true, true},
        {"on", true, true},
        {"\tOff\r\n", false, true},
        {"no", false, true},
        {"FALSE", false, true},
        {"maybe", std::nullopt, true},
        {"truest", std::nullopt, true},
        {"", std::nullopt, false},
        {"  ", std::nullopt, false},
        {nullptr, std::nullopt, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        OneAttribute e(c.text);
        // Both defaults are tried: rows without a value have to follow the default, the others
        // have to ignore it.
        for (bool defaultValue : {false, true})
        {
            // Starting from the opposite of the expected answer shows that the reader really
            // writes the flag.
            bool found = !c.found;
            EXPECT_EQ(BKXmlElement::GetAttributeBool(e.Element(), "v", defaultValue, &found),
                      c.value.value_or(defaultValue));
            EXPECT_EQ(found, c.found);
        }
    }
}

TEST(XmlAttributes, IntReader)
{
    struct
    {
        // Reading stops at the first character that is no digit, so "0x10" gives 0 and "12abc"
        // gives 12. Numbers out of range are held at INT_MAX or INT_MIN. Unlike the bool reader,
        // found is false when no number was read, as for "abc" or a sign parted from its digit.
        const char* text;
        int value;
        bool found;
    } const cases[] = {
        {"12abc", 12, true},
        {"abc", -5, false},
        {"0x10", 0, true},
        {" -7", -7, true},
        {"+5", 5, true},
        {"- 5", -5, false},
        {"99999999999", INT_MAX, true},
        {"-99999999999", INT_MIN, true},
        {"", -5, false},
        {"   ", -5, false},
        {nullptr, -5, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        OneAttribute e(c.text);
        bool found = !c.found;
        EXPECT_EQ(BKXmlElement::GetAttributeInt(e.Element(), "v", -5, &found), c.value);
        EXPECT_EQ(found, c.found);
    }
    // An element without an ID and a null element both give -1, so the two cannot be told apart by
    // the result.
    Parsed withID("<e ID=\"17\"><f/></e>");
    EXPECT_EQ(BKXmlElement::GetID(withID.Root()), 17);
    EXPECT_EQ(BKXmlElement::GetID(BKXmlElement::FirstChildElement(withID.Root())), -1);
    EXPECT_EQ(BKXmlElement::GetID(nullptr), -1);
}

TEST(XmlAttributes, FloatReader)
{
    // No row holds this number, so getting it back means that the default was used.
    const float def = -9.0f;
    struct
    {
        // The whole text has to be a number here, with blanks around it allowed: "1.5x" gives the
        // default where the int reader would take the leading part. Only the exact spelling
        // "Undefined" gives FLT_MAX; another case or a trailing blank gives the default. Too large
        // a number becomes infinite and too small a one 0. As with bool, found is true for any
        // text that is not blank.
        const char* text;
        float value;
        bool found;
    } const cases[] = {
        {"Undefined", FLT_MAX, true},
        {"undefined", def, true},
        {"Undefined ", def, true},
        {"1.5", 1.5f, true},
        {" -2.5e3 ", -2500.0f, true},
        {".5", 0.5f, true},
        {"7.", 7.0f, true},
        {"+3", 3.0f, true},
        {"1.5x", def, true},
        {"1,5", def, true},
        {"1e", def, true},
        {"inf", def, true},
        {"nan", def, true},
        {"0x10", def, true},
        {".", def, true},
        {"1e39", HUGE_VALF, true},
        {"-1e400", -HUGE_VALF, true},
        {"1e-50", 0.0f, true},
        {"0.000000000000000000000000000000000000000000000000000000000001", 0.0f, true},
        {"", def, false},
        {" \t", def, false},
        {nullptr, def, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        OneAttribute e(c.text);
        bool found = !c.found;
        EXPECT_EQ(BKXmlElement::GetAttributeFloat(e.Element(), "v", def, &found), c.value);
        EXPECT_EQ(found, c.found);
    }
}

TEST(XmlAttributes, ColorAndStringReaders)
{
    const BKRGBColor def(9, 8, 7);
    struct
    {
        // Each single blank ends a word, so "1  2 3" splits into "1", "" and "2" and gives 1, 0,
        // 2. Empty, missing or non-numeric words count as 0 and words after the third are ignored.
        // A component keeps only its low eight bits: 256 becomes 0 and -1 becomes 255.
        const char* text;
        BKRGBColor value;
        bool found;
    } const colors[] = {
        {"255 0 128", {255, 0, 128}, true},
        {"256 1 2", {0, 1, 2}, true},
        {"10 20", {10, 20, 0}, true},
        {"-1 x 7", {255, 0, 7}, true},
        {"1  2 3", {1, 0, 2}, true},
        {"4 5 6 7", {4, 5, 6}, true},
        {"  ", def, false},
        {nullptr, def, false},
    };
    for (const auto& c : colors)
    {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        OneAttribute e(c.text);
        bool found = !c.found;
        const BKRGBColor got = BKXmlElement::GetAttributeColor(e.Element(), "v", def, &found);
        EXPECT_EQ(got.r, c.value.r);
        EXPECT_EQ(got.g, c.value.g);
        EXPECT_EQ(got.b, c.value.b);
        EXPECT_EQ(found, c.found);
    }

    struct
    {
        // A text of blanks alone counts as missing and gives the default, but in any other text
        // the blanks around it are kept.
        const char* text;
        const char* value;
        bool found;
    } const strings[] = {
        {"  ", "default", false},
        {" a ", " a ", true},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", true},
        {"a&amp;b", "a&b", true},
        {"", "default", false},
        {nullptr, "default", false},
    };
    for (const auto& c : strings)
    {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        OneAttribute e(c.text);
        bool found = !c.found;
        EXPECT_EQ(kavtest::U8(BKXmlElement::GetAttributeString(e.Element(), "v",
                                                               BKString(u"default"), &found)),
                  c.value);
        EXPECT_EQ(found, c.found);
    }
    // Names given as BKString reach the same attribute.
    OneAttribute e("x");
    EXPECT_EQ(
        kavtest::U8(BKXmlElement::GetAttributeString(e.Element(), BKString(u"v"), BKString())),
        "x");
}

TEST(XmlAttributes, WritersUseTheFileForms)
{
    Parsed parsed("<e/>");
    TiXmlElement* e = parsed.Root();
    // Values are written with six decimals, so 1e-7 is lost as "0.000000". The limit for
    // "Undefined" lies below FLT_MAX: 3e38 is already written as the word, while 2.99e38 below is
    // still a number.
    struct
    {
        float value;
        const char* text;
    } const floats[] = {{FLT_MAX, "Undefined"}, {3e38f, "Undefined"}, {1.5f, "1.500000"},
                        {-0.25f, "-0.250000"},  {0.0f, "0.000000"},   {1e-7f, "0.000000"}};
    for (const auto& c : floats)
    {
        SCOPED_TRACE(c.text);
        BKXmlElement::SetAttributeFloat(e, "f", c.value);
        EXPECT_EQ(Attribute(e, "f"), c.text);
    }
    // 2.99e38 itself is a number, written in full and read back exactly.
    BKXmlElement::SetAttributeFloat(e, "f", 2.99e38f);
    // The nearest float to 2.99e38 is slightly smaller, so its digits begin with 298. The length
    // is 39 digits before the point plus the seven characters of ".000000".
    const std::string big = Attribute(e, "f");
    EXPECT_EQ(big.substr(0, 3), "298");
    EXPECT_EQ(big.size(), 39u + 7u);
    EXPECT_EQ(big.substr(big.size() - 7), ".000000");
    EXPECT_EQ(BKXmlElement::GetAttributeFloat(e, "f", 0.0f), 2.99e38f);

    BKXmlElement::SetAttributeInt(e, "i", -12);
    BKXmlElement::SetAttributeBool(e, "t", true);
    BKXmlElement::SetAttributeBool(e, "n", false);
    BKXmlElement::SetAttributeColor(e, "c", BKRGBColor(1, 2, 255));
    BKXmlElement::SetAttributeString(e, "s", BKString(u"\u00e9 <&>"));
    // A high surrogate without its partner has no UTF-8 form. The whole text is then written as
    // empty; the "a" before it is not kept.
    const char16_t lone[] = {u'a', 0xd800, 0};
    BKXmlElement::SetAttributeString(e, "bad", BKString(lone));
    EXPECT_EQ(Attribute(e, "i"), "-12");
    EXPECT_EQ(Attribute(e, "t"), "true");
    EXPECT_EQ(Attribute(e, "n"), "false");
    EXPECT_EQ(Attribute(e, "c"), "1 2 255");
    EXPECT_EQ(Attribute(e, "s"), "\xc3\xa9 <&>");
    EXPECT_EQ(Attribute(e, "bad"), "");
    // Attributes keep the order they were set in, and the text escapes the markup.
    EXPECT_EQ(Print(*e), "<e f=\"298999996626677133819221699003739537408.000000\" i=\"-12\" "
                         "t=\"true\" n=\"false\" c=\"1 2 255\" s=\"\xc3\xa9 &lt;&amp;&gt;\" "
                         "bad=\"\" />\n");

    // Writers on a null element do nothing.
    BKXmlElement::SetAttributeInt(nullptr, "i", 1);
    BKXmlElement::SetText(nullptr, BKString(u"x"));
}

TEST(XmlChildren, NavigationSkipsOtherNodes)
{
    // A comment, a text and a processing instruction stand between the elements, so stepping by
    // plain nodes would return something that is no element.
    Parsed parsed("<r><!--c--><a i=\"0\"/>text<b i=\"1\"/><a i=\"2\"/><?pi x?><a i=\"3\"/></r>");
    TiXmlElement* r = parsed.Root();
    std::vector<int> all;
    // The elements carry "i" and no "ID", so GetID has to give -1 for each; any other answer would
    // put -2 into the list.
    for (TiXmlElement* e = BKXmlElement::FirstChildElement(r); e;
         e = BKXmlElement::NextSiblingElement(e))
        all.push_back(BKXmlElement::GetID(e) == -1 ? BKXmlElement::GetAttributeInt(e, "i", -1)
                                                   : -2);
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3}));
    std::vector<int> named;
    // The same name has to be given to both calls: the first finds the start, the second skips the
    // b between the a elements.
    for (const TiXmlElement* e = BKXmlElement::FirstChildElement(r, "a"); e;
         e = BKXmlElement::NextSiblingElement(e, "a"))
        named.push_back(BKXmlElement::GetAttributeInt(e, "i", -1));
    EXPECT_EQ(named, (std::vector<int>{0, 2, 3}));
    // Element names are compared with case.
    EXPECT_EQ(BKXmlElement::FirstChildElement(r, "A"), nullptr);

    struct
    {
        // The index counts elements only, from 0, so 3 is the last of the four. Beyond the end or
        // below zero the result is null, shown as -9 because -1 would mean an element without the
        // attribute.
        int index;
        int i;
    } const positions[] = {{0, 0}, {1, 1}, {3, 3}, {4, -9}, {-1, -9}};
    for (const auto& c : positions)
    {
        SCOPED_TRACE(c.index);
        const TiXmlElement* e = BKXmlElement::GetChildElement(r, c.index);
        EXPECT_EQ(e ? BKXmlElement::GetAttributeInt(e, "i", -1) : -9, c.i);
    }
    // The null has a type so that the compiler can choose between the const and non-const forms.
    const TiXmlNode* none = nullptr;
    EXPECT_EQ(BKXmlElement::FirstChildElement(none), nullptr);
    EXPECT_EQ(BKXmlElement::NextSiblingElement(static_cast<TiXmlElement*>(nullptr)), nullptr);
    EXPECT_EQ(BKXmlElement::GetChildElement(none, 0), nullptr);
}

TEST(XmlChildren, TextsOfElements)
{
    // The text of an element is its first direct text child. A comment or element before it is
    // skipped, "second" is not joined to "first", and the text inside x does not count for b.
    // CDATA counts as text, with its markup characters taken literally.
    Parsed parsed("<r><a><!--c-->first<x/>second</a><b><x>inner</x></b><c><x/>after</c>"
                  "<d><![CDATA[<raw>]]></d><e>\xc3\xa9</e></r>");
    TiXmlElement* r = parsed.Root();
    struct
    {
        const char* name;
        const char* text;
    } const cases[] = {
        {"a", "first"}, {"b", ""}, {"c", "after"}, {"d", "<raw>"}, {"e", "\xc3\xa9"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kavtest::U8(BKXmlElement::GetText(BKXmlElement::FirstChildElement(r, c.name))),
                  c.text);
    }
    EXPECT_EQ(kavtest::U8(BKXmlElement::GetText(nullptr)), "");

    // SetText replaces the first text child, or appends one.
    TiXmlElement* a = BKXmlElement::FirstChildElement(r, "a");
    BKXmlElement::SetText(a, BKString(u"new"));
    TiXmlElement* b = BKXmlElement::FirstChildElement(r, "b");
    BKXmlElement::SetText(b, BKString(u"\u00e9"));
    // In a, the comment and the later text stay where they were. In b, the text inside x is not a
    // child of b, so the new text is appended behind x.
    EXPECT_EQ(Print(*a), "<a>\n\t<!--c-->\n\tnew\n\t<x />\n\tsecond\n</a>\n");
    EXPECT_EQ(Print(*b), "<b>\n\t<x>inner</x>\n\t\xc3\xa9\n</b>\n");
}

TEST(XmlChildren, AddedElements)
{
    Parsed parsed("<r/>");
    TiXmlElement* r = parsed.Root();
    // The optional arguments are an id and a namespace. An id of 0 is written like any other,
    // leaving it out writes no ID, and a blank namespace writes no xmlns, as the printed text
    // below shows for C, D and E.
    BKXmlElement* child = BKXmlElement::AddChildElement(r, "C", 4, BKString(u"urn:x"));
    ASSERT_NE(child, nullptr);
    EXPECT_NE(BKXmlElement::AddChildElement(r, "D"), nullptr);
    EXPECT_NE(BKXmlElement::AddChildElement(r, BKString(u"E"), 0, BKString(u"  ")), nullptr);
    ASSERT_NE(BKXmlElement::AddTextElement(child, "Empty", BKString(u"")), nullptr);
    // Only an empty text leaves the element without a text node; a single blank gets one and is
    // printed.
    ASSERT_NE(BKXmlElement::AddTextElement(child, "Blank", BKString(u" ")), nullptr);
    // The document itself can be the parent, which makes a second top-level element. A null parent
    // gives null.
    ASSERT_NE(BKXmlElement::AddTextElement(&parsed.document, "Top", BKString(u"t")), nullptr);
    EXPECT_EQ(BKXmlElement::AddTextElement(nullptr, "None", BKString(u"t")), nullptr);
    EXPECT_EQ(BKXmlElement::AddChildElement(nullptr, "None"), nullptr);

    const TiXmlElement* empty = BKXmlElement::FirstChildElement(child, "Empty");
    const TiXmlElement* blank = BKXmlElement::FirstChildElement(child, "Blank");
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(empty->FirstChild(), nullptr);
    ASSERT_NE(blank->FirstChild(), nullptr);
    EXPECT_NE(blank->FirstChild()->ToText(), nullptr);
    EXPECT_EQ(Print(parsed.document), "<r>\n"
                                      "\t<C xmlns=\"urn:x\" ID=\"4\">\n"
                                      "\t\t<Empty />\n"
                                      "\t\t<Blank> </Blank>\n"
                                      "\t</C>\n"
                                      "\t<D />\n"
                                      "\t<E ID=\"0\" />\n"
                                      "</r>\n"
                                      "<Top>t</Top>\n");
}

TEST(XmlLists, IntListsBothWays)
{
    // The written names come from the position in the list, Value0 and Value1, not from the
    // values.
    BKXmlDocument written(false);
    TiXmlElement* list = BKXmlElement::AddChildElement(&written, "List");
    BKIntArray values;
    values.Add(7);
    values.Add(-1);
    ASSERT_TRUE(BKXmlElement::WriteIntList(list, values));
    EXPECT_EQ(Print(written), "<List>\n\t<Value0>7</Value0>\n\t<Value1>-1</Value1>\n</List>\n");

    // The reader takes every child element whatever its name; a child whose first node is
    // no text, or without digits, gives 0.
    Parsed parsed("<l><a>3</a><!--x--><b> -4x</b><c/><d><!--x-->5</d><e>abc</e>"
                  "<f>99999999999</f></l>");
    BKIntArray read;
    // The array is not empty before the read: 100 has to stay in front, since the reader appends
    // and clears nothing.
    read.Add(100);
    ASSERT_TRUE(BKXmlElement::ReadIntList(parsed.Root(), read));
    // In order: 100 was there, a gives 3, b gives -4 with the blank skipped and the x ignored, c
    // has no child, d begins with a comment, e has no digits, and f is held at INT_MAX. For d this
    // differs from GetText, which would look past the comment.
    EXPECT_EQ(std::vector<int>(read.GetData(), read.GetData() + read.GetCount()),
              (std::vector<int>{100, 3, -4, 0, 0, 0, INT_MAX}));
}

TEST(XmlLists, Matrices)
{
    BKMatrix4 m;
    // Every entry gets its own value, so a swapped row and column would show. The halves are exact
    // both as floats and with six decimals, which lets the matrix be compared for equality after
    // the round trip.
    for (int k = 0; k < 16; ++k)
        m.m[k] = static_cast<float>(k) - 2.5f;
    BKXmlDocument written(false);
    TiXmlElement* holder = BKXmlElement::AddChildElement(&written, "M");
    ASSERT_TRUE(BKXmlElement::WriteMatrix(holder, m));
    const TiXmlElement* row1 = BKXmlElement::FirstChildElement(holder, "Row1");
    // Row1 holds the entries 0, 4, 8 and 12: the array is stored by columns while the document is
    // written by rows.
    EXPECT_EQ(kavtest::U8(BKXmlElement::GetText(row1)), "-2.500000 1.500000 5.500000 9.500000");
    BKMatrix4 back;
    // Cleared first so that the equality below can only come from what was read.
    back.Zero();
    ASSERT_TRUE(BKXmlElement::ReadMatrix(holder, back));
    EXPECT_EQ(back, m);

    // Row2 missing keeps row 1 of the matrix; three words leave entry 0 of column 3
    // undefined; commas, tabs and a trailing line end separate words; bad words are
    // undefined.
    Parsed parsed("<M><Row1>1 2 3</Row1><Row3>9,\t8,,7 Undefined\r\n</Row3>"
                  "<Row4>x 1e2 2 3</Row4></M>");
    BKMatrix4 target;
    ASSERT_TRUE(BKXmlElement::ReadMatrix(parsed.Root(), target));
    const float u = FLT_MAX;
    // Listed by columns, so each document row is every fourth number: Row1 gives 1, 2, 3, u at 0,
    // 4, 8, 12; the missing Row2 keeps 0, 1, 0, 0; Row3 gives 9, 8, 7, u, the doubled comma making
    // no empty word; Row4 gives u, 100, 2, 3.
    const float expected[16] = {1, 0, 9, u, 2, 1, 8, 100, 3, 0, 7, 2, u, 0, u, 3};
    for (int k = 0; k < 16; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(target.m[k], expected[k]);
    }
}

TEST(XmlDocuments, DeclarationAndRoots)
{
    // The flag makes the document start with a declaration, so the element added next comes after
    // it.
    BKXmlDocument declared(true);
    BKXmlElement::AddChildElement(&declared, "JRF");
    const std::string text = Print(declared);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>");
    // A leading declaration takes new values; without one, the declaration goes last.
    declared.SetDeclaration("1.1", "ISO-8859-1", "no");
    EXPECT_EQ(Print(declared),
              "<?xml version=\"1.1\" encoding=\"ISO-8859-1\" standalone=\"no\" ?>\n<JRF />\n");
    BKXmlDocument plain(false);
    BKXmlElement::AddChildElement(&plain, "A");
    // An empty standalone value is left out of the printed declaration.
    plain.SetDeclaration("1.0", "UTF-8", "");
    EXPECT_EQ(Print(plain), "<A />\n<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");

    // The name is compared with the first root element only: JRF stands second here, so asking for
    // it gives null. Comments before the root are passed over, a blank name accepts any root, and
    // case counts.
    Parsed other("<!--c--><Other/><JRF/>");
    EXPECT_EQ(other.document.FindRootElement("JRF"), nullptr);
    ASSERT_NE(other.document.FindRootElement(""), nullptr);
    EXPECT_STREQ(other.document.FindRootElement(BKString(u" "))->Value(), "Other");
    Parsed lower("<jrf/>");
    EXPECT_EQ(lower.document.FindRootElement("JRF"), nullptr);
    EXPECT_EQ(BKXmlDocument(false).FindRootElement(""), nullptr);
}

TEST(XmlDocuments, MainDocumentSections)
{
    // Cases appears twice and the first one is returned, with ID 1. The order of the two kinds of
    // section does not matter.
    Parsed main("<?xml version=\"1.0\"?><JRF><Cases ID=\"1\"/><Databases ID=\"2\"/>"
                "<Cases ID=\"3\"/></JRF>");
    EXPECT_EQ(BKXmlElement::GetID(main.document.GetDatabasesElement()), 2);
    EXPECT_EQ(BKXmlElement::GetID(main.document.GetCasesElement()), 1);
    const JRFxXmlDocument& constMain = main.document;
    // The const form has to lead to the very same element, hence the comparison of pointers.
    EXPECT_EQ(constMain.GetCasesElement(), main.document.GetCasesElement());

    // Three ways to have no sections: a JRF root without them, sections below a root of another
    // name, and a document without any root. All give null.
    for (const char* text : {"<JRF><Other/></JRF>", "<Other><Cases/><Databases/></Other>", ""})
    {
        SCOPED_TRACE(text);
        JRFxXmlDocument document(false);
        // The result is ignored because the empty text is reported as a parse error, and the
        // lookups still have to work on that document.
        BKXmlParseText(document, text, std::strlen(text), nullptr);
        EXPECT_EQ(document.GetDatabasesElement(), nullptr);
        EXPECT_EQ(document.GetCasesElement(), nullptr);
    }
}

TEST(XmlParse, ErrorsLengthsAndAppending)
{
    // Each failing text has to report the parser's own error number along with a description; a
    // successful parse leaves the number 0 and the description empty.
    struct
    {
        std::string text;
        bool parsed;
        int errorId;
    } const cases[] = {
        {"<a><b></a>", false, TiXmlBase::TIXML_ERROR_READING_END_TAG},
        {"", false, TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY},
        {"<a t=\"1></a>", false, TiXmlBase::TIXML_ERROR_PARSING_ELEMENT},
        {"<a/>\n", true, 0},
        // A truncated multi-byte character at the very end once UTF-8 is on.
        {"\xef\xbb\xbf<a t=\"\xf0", false, TiXmlBase::TIXML_ERROR_PARSING_ELEMENT},
        {"\xef\xbb\xbf<a>x\xe2", false, TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Parsing appends, so each row needs a new document.
        BKXmlDocument document(false);
        BKXmlParseError error;
        EXPECT_EQ(BKXmlParseText(document, c.text.data(), c.text.size(), &error), c.parsed);
        EXPECT_FALSE(error.bTooDeep);
        EXPECT_EQ(error.iErrorId, c.errorId);
        EXPECT_EQ(error.sDescription.IsEmpty(), c.parsed);
    }

    // Only the given bytes count, up to the first NUL; nodes are appended.
    const char buffer[] = "<a/><b/>\0<c/>";
    BKXmlDocument document(true);
    // Four bytes cover just the first element. The second call passes all 13 bytes, including the
    // NUL and the element behind it, yet c does not appear in the result, while a appears twice
    // because the first parse is kept.
    ASSERT_TRUE(BKXmlParseText(document, buffer, 4, nullptr));
    ASSERT_TRUE(BKXmlParseText(document, buffer, sizeof(buffer) - 1, nullptr));
    EXPECT_EQ(Print(document), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                               "<a />\n<a />\n<b />\n");
    // A null text is refused even though a length is given.
    EXPECT_FALSE(BKXmlParseText(document, nullptr, 10, nullptr));
}
