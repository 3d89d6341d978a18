// The guarded parse's pre-scan against TinyXML itself: the depth of the tree the parser
// builds (it links what it made even when it stops at an error) is the depth it recursed to,
// and the scan must never tell less; and its refusals of too many attributes and of texts
// beyond the memory budget.
#include "BKOXmlDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

int TreeDepth(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlElement* child = node->FirstChildElement(); child;
         child = child->NextSiblingElement())
        deepest = std::max(deepest, 1 + TreeDepth(child));
    return deepest;
}

// The depth TinyXML reaches on the text, parsed as BKXmlParseText has it parse.
int ParsedDepth(const std::string& text)
{
    TiXmlDocument document;
    std::string buffer = text;
    buffer.append(4, '\0');
    document.Parse(buffer.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return TreeDepth(&document);
}

// The smallest limit the scan accepts (scan depth), found by its answers.
int ScannedDepth(const std::string& text)
{
    int depth = 0;
    while (depth < 1000 && !BKXmlNestingWithin(text.data(), text.size(), depth))
        ++depth;
    return depth;
}

std::string Nested(int levels, const std::string& inner = "")
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<e a=\"" + std::to_string(i) + "\">";
    text += inner;
    for (int i = 0; i < levels; ++i)
        text += "</e>";
    return text;
}

struct NestingCase
{
    const char* label;
    std::string text;
    int depth;
};

} // namespace

TEST(XmlNesting, ScanTellsTheDepthTheParserReaches)
{
    const std::vector<NestingCase> cases = {
        {"empty", "", 0},
        {"text only", "hello", 0},
        {"one element", "<a/>", 1},
        {"siblings", "<a><b/><c><d/></c></a>", 3},
        {"declaration first", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a><b/></a>", 2},
        {"comment hides tags", "<a><!-- <b><c><d> --></a>", 1},
        {"comment needs its own dashes", "<a><!--><b>--><c/></a>", 2},
        {"CDATA hides tags", "<a><![CDATA[<b><c>]]><d/></a>", 2},
        {"doctype ends at the first >", "<a><!DOCTYPE x [<b>]><c/></a>", 2},
        {"processing instruction ends at the first >", "<?pi <b><c> ?><a/>", 2},
        {"attribute holds >", "<a t=\">\"><b/></a>", 2},
        {"attribute holds />", "<a t='/>'><b><c/></b></a>", 3},
        {"attribute holds the other quote", "<a t='\"'><b/></a>", 2},
        {"attribute holds a comment start", "<a t=\"<!--\"><b/></a>", 2},
        {"end tag at the top level", "</x><a><b/></a>", 2},
        {"unterminated tag", "<a><b t=\"", 2},
        {"unterminated comment", "<a><b><!-- <c><d>", 2},
        {"unterminated element", "<a><b><c>", 3},
        {"digit after < is no element", "<a><1><b/></a>", 2},
        {"underscore starts an element", "<a><_b/></a>", 2},
        {"high byte starts an element", "<a><\xc3\xa9/></a>", 2},
        {"self-closed at depth", Nested(3, "<x/>"), 4},
        // A lead byte takes the quote behind it into its character once UTF-8 is on.
        {"utf-8 lead byte before a quote",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a t=\"\xe2\"<!--\"><b><c/></b>-->\"/></a>", 3},
        {"byte order mark selects utf-8", "\xef\xbb\xbf<a t=\"\xe2\"<!--\"><b><c/></b>\"/></a>", 3},
        {"without declaration bytes stand alone", "<a t=\"\xe2\"><b/></a>", 2},
        {"legacy encoding stands alone",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"\xe2\"><b/></a>", 2},
        {"encoding through an entity",
         "<?xml encoding=\"&#85;TF-8\"?><a t=\"\xe2\"<!--\"><b><c/></b>-->\"/></a>", 3},
        {"lead byte before < in text", "<?xml version=\"1.0\"?><a>\xe2<b><c/></a>", 2},
        {"byte order mark inside a declaration",
         "\xef\xbb\xbf<a><?xml \xef\xbb\xbfversion=\"><!--\"?><b><c/></b></a>", 3},
        {"declaration in capitals", "<?XML version='><!--'?><a><b/></a>-->", 2},
        {"byte order mark outweighs the declaration",
         "\xef\xbb\xbf<?xml encoding='latin1'?><a t=\"\xe2\"<!--\"><b><c/></b>-->\"/></a>", 3},
        {"declaration value holds >", "<?xml version=\"><!--\"?><a><b/></a>-->", 2},
        {"text after an embedded NUL is not parsed", std::string("<a/>\0<b><c/></b>", 16), 1},
    };
    for (const NestingCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ParsedDepth(c.text), c.depth);
        EXPECT_EQ(ScannedDepth(c.text), c.depth);
    }
}

TEST(XmlNesting, ParseRefusesTextsDeeperThanTheLimit)
{
    struct
    {
        int levels;
        bool parsed;
    } const cases[] = {{BK_XML_MAX_NESTING, true}, {BK_XML_MAX_NESTING + 1, false}, {300, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.levels);
        for (const std::string& text : {Nested(c.levels), Nested(c.levels - 1, "<x/>")})
        {
            BKXmlDocument document(false);
            BKXmlParseError error;
            EXPECT_EQ(BKXmlParseText(document, text.data(), text.size(), &error), c.parsed);
            EXPECT_EQ(error.bTooDeep, !c.parsed);
            // Refused before parsing: the document stays empty.
            EXPECT_EQ(document.FirstChild() == nullptr, !c.parsed);
        }
    }
    // Unterminated deep openings count as well.
    std::string open;
    for (int i = 0; i < 300; ++i)
        open += "<a>";
    EXPECT_FALSE(BKXmlNestingWithin(open.data(), open.size(), BK_XML_MAX_NESTING));
}

// Random texts of the pieces that decide where nodes end: the scan may count deeper than
// the parser, never shallower.
TEST(XmlNesting, ScanNeverCountsShallowerThanTheParser)
{
    // The pieces, separated by "|".
    const std::string table =
        "<a>|<b x='1'>|</a>|</b>|<c/>|<!--|-->|<![CDATA[|]]>|\"|'|>|/>|<|=| |\t|t|"
        "<?xml version='1.0' encoding='UTF-8'?>|<?xml encoding=\"latin1\"?>|"
        "<?xml encoding=\"&#85;TF8\"?>|<?xml version=\"|<?XML standalone='|<!DOCTYPE d>|<?p ?>|"
        "\xe2|\xc3|\xf0|\xef\xbb\xbf|&#34;|&quot;|&#x;|&|<d e=\"|<d e='";
    std::vector<std::string> pieces;
    for (size_t start = 0, bar; start <= table.size(); start = bar + 1)
    {
        bar = table.find('|', start);
        if (bar == std::string::npos)
            bar = table.size();
        pieces.push_back(table.substr(start, bar - start));
    }
    std::mt19937 random(12345);
    for (int round = 0; round < 50000; ++round)
    {
        std::string text;
        const int n = 1 + static_cast<int>(random() % 40);
        for (int k = 0; k < n; ++k)
            text += pieces[random() % pieces.size()];
        const int parsed = ParsedDepth(text);
        if (parsed > 0 && BKXmlNestingWithin(text.data(), text.size(), parsed - 1))
        {
            ADD_FAILURE() << "scan counts less than " << parsed << " on: " << text;
            return;
        }
    }
}

// The parser checks each attribute against those before it: elements with very many
// attributes are refused before it runs.
TEST(XmlNesting, ParseRefusesElementsWithTooManyAttributes)
{
    auto element = [](int attributes, const std::string& value)
    {
        std::string text = "<r><e";
        for (int i = 0; i < attributes; ++i)
            text += " a" + std::to_string(i) + "=\"" + value + "\"";
        return text + "/></r>";
    };
    struct
    {
        std::string text;
        bool parsed;
    } const cases[] = {
        {element(BK_XML_MAX_ATTRIBUTES, "1"), true},
        {element(BK_XML_MAX_ATTRIBUTES + 1, "1"), false},
        // Signs inside quoted values are no attributes.
        {element(1, std::string(1000, '=')), true},
        {"<r>" + std::string(1000, '=') + "</r>", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 40));
        BKXmlDocument document(false);
        BKXmlParseError error;
        EXPECT_EQ(BKXmlParseText(document, c.text.data(), c.text.size(), &error), c.parsed);
        EXPECT_EQ(error.bTooManyAttributes, !c.parsed);
        EXPECT_FALSE(error.bTooDeep);
        EXPECT_EQ(document.FirstChild() == nullptr, !c.parsed);
    }
}

// A parsed node takes some hundred bytes: texts of many small nodes are refused when their
// document would not fit the memory budget.
TEST(XmlNesting, ParseRefusesDocumentsBeyondTheMemoryBudget)
{
    std::string text = "<r>";
    for (int i = 0; i < 1000; ++i)
        text += "<a b=''/>x<!---->";
    text += "</r>";
    struct
    {
        uint64_t budget;
        bool parsed;
    } const cases[] = {{10000, false}, {100000, false}, {10000000, true}, {0, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.budget);
        BKXmlDocument document(false);
        BKXmlParseError error;
        EXPECT_EQ(BKXmlParseText(document, text.data(), text.size(), &error, c.budget), c.parsed);
        EXPECT_EQ(error.bTooLarge, !c.parsed);
        EXPECT_EQ(document.FirstChild() == nullptr, !c.parsed);
    }
}

// The scan's bound of a parsed document's memory is never below what the parser takes.
TEST(XmlNesting, MemoryBoundCoversTheParsedDocument)
{
    for (const char* piece : {"<a/>", "<a b='' c='1'/>", "<a>x</a>", "<!---->", "<?p?>",
                              "<a>a text longer than the short-string buffer</a>",
                              "<a b='a value longer than the short-string buffer'/>"})
    {
        SCOPED_TRACE(piece);
        std::string text = "<r>";
        for (int i = 0; i < 2000; ++i)
            text += piece;
        text += "</r>";
        const size_t before = mallinfo2().uordblks;
        auto document = std::make_unique<BKXmlDocument>(false);
        ASSERT_TRUE(BKXmlParseText(*document, text.data(), text.size(), nullptr));
        const size_t used = mallinfo2().uordblks - before;
        document.reset();
        if (used == 0)
            GTEST_SKIP() << "no heap statistics under this allocator";
        BKXmlDocument refused(false);
        BKXmlParseError error;
        EXPECT_FALSE(BKXmlParseText(refused, text.data(), text.size(), &error, used - 1));
        EXPECT_TRUE(error.bTooLarge);
    }
}
