// The XML documents of JRFx files: typed access to TinyXML elements and documents, the list
// and matrix forms of the files, and the guarded parse of an entry's text.
//
// The TinyXML parser makes plain TiXmlElement objects, so every element operation is a
// static member that takes the TinyXML element (or node) as its first argument and uses
// only TinyXML's interface; it works alike on parsed elements and on the BKXmlElement
// objects the writers make. No operation records an error: missing nodes and attributes
// give null, false or the caller's default. Numbers are written and read with the "C" rules
// whatever the process locale is. User texts are UTF-8 in the document.
#pragma once

#include "BKOArray.h"
#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

class BKPropertyGroup;

// Deepest element nesting that BKXmlParseText lets TinyXML parse (its parser, printer and
// destructor recurse once per level).
constexpr int BK_XML_MAX_NESTING = 256;
// Most attributes BKXmlParseText lets one element have (the parser checks each new
// attribute against all before it, so their cost grows with the square of the count).
constexpr int BK_XML_MAX_ATTRIBUTES = 256;

// An element or attribute name, or a fixed ASCII text, given as 8-bit UTF-8 or as BKString.
// Meant as a by-reference argument only; a BKString that cannot be converted gives "".
class BKXmlName
{
public:
    BKXmlName(const char* text) : m_pText(text ? text : "") {}
    BKXmlName(const char16_t* text);
    BKXmlName(const BKString& text);
    BKXmlName(const BKXmlName&) = delete;
    BKXmlName& operator=(const BKXmlName&) = delete;

    const char* Get() const { return m_pText; }
    // Empty or only space, tab, CR and LF.
    bool IsBlank() const;

private:
    void SetFrom(const BKString& text);

    std::string m_sStorage;
    const char* m_pText;
};

class BKXmlElement : public TiXmlElement
{
public:
    explicit BKXmlElement(const BKXmlName& name);
    ~BKXmlElement() override;

    // Writers. A null element is left alone.
    static void SetAttributeBool(TiXmlElement* element, const BKXmlName& name, bool value);
    // The UTF-8 form of the text; "" when it cannot be converted.
    static void SetAttributeString(TiXmlElement* element, const BKXmlName& name,
                                   const BKString& value);
    static void SetAttributeInt(TiXmlElement* element, const BKXmlName& name, int value);
    // "%f", or "Undefined" above 2.99e38.
    static void SetAttributeFloat(TiXmlElement* element, const BKXmlName& name, float value);
    // "%d %d %d" of r, g, b.
    static void SetAttributeColor(TiXmlElement* element, const BKXmlName& name,
                                  const BKRGBColor& value);

    // Readers. found (may be null) is false on entry and true once the attribute held a
    // text that is not blank; a null element reads as one without the attribute.
    // "1..." true, "0..." false, else yes/on/true or no/off/false (any case, trimmed); other
    // texts give the default.
    static bool GetAttributeBool(const TiXmlElement* element, const BKXmlName& name,
                                 bool defaultValue, bool* found = nullptr);
    // The decoded text with its blanks; the default for a missing or blank attribute.
    static BKString GetAttributeString(const TiXmlElement* element, const BKXmlName& name,
                                       const BKString& defaultValue, bool* found = nullptr);
    // The leading decimal integer (saturated); the default, not found, when there is none.
    static int GetAttributeInt(const TiXmlElement* element, const BKXmlName& name, int defaultValue,
                               bool* found = nullptr);
    // "Undefined" is FLT_MAX; otherwise a decimal number followed by nothing but white
    // space, else the default (found all the same).
    static float GetAttributeFloat(const TiXmlElement* element, const BKXmlName& name,
                                   float defaultValue, bool* found = nullptr);
    // The leading integers of the first three blank-separated tokens, low 8 bits each (0 for
    // a missing or bad token).
    static BKRGBColor GetAttributeColor(const TiXmlElement* element, const BKXmlName& name,
                                        const BKRGBColor& defaultValue, bool* found = nullptr);
    // The int attribute "ID", -1 when missing.
    static int GetID(const TiXmlElement* element);

    // Navigation over element children, skipping other node kinds; a blank name matches
    // every element. Null in, null out.
    static TiXmlElement* FirstChildElement(TiXmlNode* node, const BKXmlName& name = "");
    static const TiXmlElement* FirstChildElement(const TiXmlNode* node, const BKXmlName& name = "");
    static TiXmlElement* NextSiblingElement(TiXmlElement* element, const BKXmlName& name = "");
    static const TiXmlElement* NextSiblingElement(const TiXmlElement* element,
                                                  const BKXmlName& name = "");
    // The element child at the 0-based position among the element children; null when
    // there are fewer or the position is negative.
    static TiXmlElement* GetChildElement(TiXmlNode* node, int index);
    static const TiXmlElement* GetChildElement(const TiXmlNode* node, int index);

    // The first text child wherever it stands among the children, decoded; "" when none.
    static BKString GetText(const TiXmlElement* element);
    // Sets the first text child, or appends one; a text that cannot be converted gives "".
    static void SetText(TiXmlElement* element, const BKString& text);

    // Appends a new element as the last child; "xmlns" when the namespace is not blank,
    // then "ID" when id >= 0. Null when it cannot be made.
    static BKXmlElement* AddChildElement(TiXmlNode* parent, const BKXmlName& name, int id = -1,
                                         const BKString& nameSpace = BKString());
    // Appends a new element with a text child when the text is not empty (blanks count).
    // Null when the parent is null or a node cannot be made.
    static BKXmlElement* AddTextElement(TiXmlNode* parent, const BKXmlName& name,
                                        const BKString& text);

    // Appends the leading integer of each child element's TinyXML text (its first child
    // must be a text node); a child without text or digits gives 0. False when the array
    // cannot grow (the values read so far stay).
    static bool ReadIntList(const TiXmlElement* element, BKIntArray& values);
    // Appends Value0, Value1, ... with the decimal values; false as soon as a child cannot
    // be made.
    static bool WriteIntList(TiXmlNode* parent, const BKIntArray& values);
    // Rows from "Row1" .. "Row4": words at blanks, tabs and commas, each a float as the
    // attribute reader takes it with FLT_MAX as default; a missing row is left unchanged.
    static bool ReadMatrix(const TiXmlElement* element, BKMatrix4& matrix);
    // "Row1" .. "Row4", each "%f %f %f %f" of its row; false as soon as a row cannot be made.
    static bool WriteMatrix(TiXmlNode* parent, const BKMatrix4& matrix);

    // Appends the values of the "Property" children to the group (BKOJRFxProperties.cpp).
    // False for a null group or when a value cannot be made.
    static bool ReadPropertyValues(const TiXmlElement* element, BKPropertyGroup* group);
};

class BKXmlDocument : public TiXmlDocument
{
public:
    // With the flag, the document starts with the declaration 1.0, UTF-8, standalone yes.
    explicit BKXmlDocument(bool declaration);
    ~BKXmlDocument() override;

    // Gives a leading declaration the three values, or appends a new declaration.
    void SetDeclaration(const BKXmlName& version, const BKXmlName& encoding,
                        const BKXmlName& standalone);
    // The first element child, and only when a name that is not blank equals its name
    // exactly; null otherwise.
    TiXmlElement* FindRootElement(const BKXmlName& name);
    const TiXmlElement* FindRootElement(const BKXmlName& name) const;
};

// The document of every XML entry of a JRFx file.
class JRFxXmlDocument : public BKXmlDocument
{
public:
    explicit JRFxXmlDocument(bool declaration);
    ~JRFxXmlDocument() override;

    // The first "Databases" or "Cases" child of the root element "JRF"; null when missing.
    TiXmlElement* GetDatabasesElement();
    const TiXmlElement* GetDatabasesElement() const;
    TiXmlElement* GetCasesElement();
    const TiXmlElement* GetCasesElement() const;
};

// Whether TinyXML, parsing the text as BKXmlParseText has it parse (the bytes up to the
// first NUL, TinyXML's encoding detection), nests no element deeper than maxDepth levels.
// Follows the parser's own rules for comments, CDATA, declarations, other "<!" and "<?"
// nodes, quoted attribute values and multi-byte characters, and where it cannot tell it
// counts deeper, never shallower. Linear in the length; allocates nothing.
bool BKXmlNestingWithin(const char* text, size_t length, int maxDepth);

// Why BKXmlParseText failed.
struct BKXmlParseError
{
    // The text nests elements deeper than BK_XML_MAX_NESTING, or one of its elements has
    // more than BK_XML_MAX_ATTRIBUTES attributes; nothing was parsed.
    bool bTooDeep = false;
    bool bTooManyAttributes = false;
    // The parsed document would take more memory than the budget; nothing was parsed.
    bool bTooLarge = false;
    // TinyXML's error id, description and 1-based location; a refusal before parsing has id
    // 0 and a description of its own, running out of memory TIXML_ERROR and "Out of memory".
    int iErrorId = 0;
    BKString sDescription;
    int iRow = 0;
    int iColumn = 0;
};

// Parses length bytes (up to the first NUL; no terminator needed) into the document,
// appending the nodes to those it holds, with TinyXML's default encoding detection. Texts
// nested deeper than BK_XML_MAX_NESTING, or with an element of more than
// BK_XML_MAX_ATTRIBUTES attributes, are refused before TinyXML sees them, and so are
// texts whose nodes would take more memory than the budget (0: half the machine's memory;
// a node takes some hundred bytes, so a parsed text takes up to sixty times its size).
// False on any failure, with its details in error (may be null).
bool BKXmlParseText(TiXmlDocument& document, const char* text, size_t length,
                    BKXmlParseError* error, uint64_t memoryBudget = 0);

// The text of an XML entry: TinyXML's printer with one tab per level and a line feed after
// every line.
void BKXmlPrintText(const TiXmlNode& node, std::string& out);
