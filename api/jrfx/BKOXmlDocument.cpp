#include "BKOXmlDocument.h"

#include "BKOSystem.h"
#include "BKOTextCodec.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

bool IsBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The white space a number may start or end with.
bool IsNumberSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsBlankText(const char* text)
{
    for (; *text; ++text)
        if (!IsBlankByte(*text))
            return false;
    return true;
}

// The attribute's text, null when the element or the attribute is missing.
const char* AttributeText(const TiXmlElement* element, const BKXmlName& name)
{
    return element ? element->Attribute(name.Get()) : nullptr;
}

// The attribute's text when it is present and not blank; null otherwise. Resets found.
const char* UsableText(const TiXmlElement* element, const BKXmlName& name, bool* found)
{
    if (found)
        *found = false;
    const char* text = AttributeText(element, name);
    return text && !IsBlankText(text) ? text : nullptr;
}

// The leading decimal integer of [p, end): white space, an optional sign, digits; the value
// saturates at the int range. False when no digit follows.
bool ParseLeadingInt(const char* p, const char* end, int& value)
{
    while (p < end && IsNumberSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p >= end || *p < '0' || *p > '9')
        return false;
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    int64_t v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
    {
        v = v * 10 + (*p - '0');
        if (v > limit)
            v = limit;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

bool ParseLeadingInt(const char* text, int& value)
{
    return ParseLeadingInt(text, text + std::strlen(text), value);
}

// A decimal float filling [p, end) but for white space around it: sign, digits with an
// optional fraction, an optional exponent. Values beyond the float range become infinite.
bool ParseWholeFloat(const char* p, const char* end, float& value)
{
    while (p < end && IsNumberSpace(*p))
        ++p;
    const char* start = p;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    while (p < end && *p >= '0' && *p <= '9')
        ++p;
    bool any = p > digits;
    if (p < end && *p == '.')
    {
        const char* fraction = ++p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        any = any || p > fraction;
    }
    if (!any)
        return false;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        const char* expDigits = q;
        while (q < end && *q >= '0' && *q <= '9')
            ++q;
        if (q > expDigits)
            p = q;
    }
    const char* numberEnd = p;
    while (p < end && IsNumberSpace(*p))
        ++p;
    if (p != end)
        return false;
    // from_chars takes no '+'; the sign is applied afterwards.
    const bool negative = *start == '-';
    const char* first = (*start == '+' || *start == '-') ? start + 1 : start;
    double d = 0.0;
    const auto result = std::from_chars(first, numberEnd, d, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Beyond the double range: the C library's rounding to infinity or zero.
        const std::string copy(first, numberEnd);
        d = strtod_l(copy.c_str(), nullptr, BKGetCLocale());
    }
    else if (result.ec != std::errc() || result.ptr != numberEnd)
        return false;
    if (negative)
        d = -d;
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
        value = d < 0 ? -HUGE_VALF : HUGE_VALF;
    else
        value = static_cast<float>(d);
    return true;
}

// The float form of the attribute reader: "Undefined" or a whole decimal number.
bool ParseFloatText(const char* p, const char* end, float& value)
{
    static const char s_undefined[] = "Undefined";
    const size_t n = sizeof(s_undefined) - 1;
    if (static_cast<size_t>(end - p) == n && std::memcmp(p, s_undefined, n) == 0)
    {
        value = BK_UNDEFINED_FLOAT;
        return true;
    }
    return ParseWholeFloat(p, end, value);
}

// "%d" and "%f" with the "C" rules.
std::string FormatInt(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string FormatFloat(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

// The UTF-8 form of the text; "" when it cannot be converted.
std::string ToUtf8(const BKString& text)
{
    int n = 0;
    char* bytes = text.ToUTF8(&n);
    if (!bytes || n <= 0)
    {
        delete[] bytes;
        return std::string();
    }
    std::string out(bytes, static_cast<size_t>(n - 1));
    delete[] bytes;
    return out;
}

BKString FromUtf8(const char* text)
{
    BKString out;
    if (text && *text)
        out.SetUTF8(text, static_cast<int>(std::strlen(text)));
    else
        out = u"";
    return out;
}

// The first text child of the element wherever it stands (CDATA included), or null.
const TiXmlText* FirstTextChild(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
        if (const TiXmlText* text = child->ToText())
            return text;
    return nullptr;
}

bool NameMatches(const TiXmlElement* element, const BKXmlName& name)
{
    return name.IsBlank() || std::strcmp(element->Value(), name.Get()) == 0;
}

} // namespace

// ---- BKXmlName

BKXmlName::BKXmlName(const char16_t* text) : m_pText("")
{
    SetFrom(BKString(text));
}

BKXmlName::BKXmlName(const BKString& text) : m_pText("")
{
    SetFrom(text);
}

void BKXmlName::SetFrom(const BKString& text)
{
    m_sStorage = ToUtf8(text);
    m_pText = m_sStorage.c_str();
}

bool BKXmlName::IsBlank() const
{
    return IsBlankText(m_pText);
}

// ---- BKXmlElement

BKXmlElement::BKXmlElement(const BKXmlName& name) : TiXmlElement(name.Get()) {}

BKXmlElement::~BKXmlElement() = default;

void BKXmlElement::SetAttributeBool(TiXmlElement* element, const BKXmlName& name, bool value)
{
    if (element)
        element->SetAttribute(name.Get(), value ? "true" : "false");
}

void BKXmlElement::SetAttributeString(TiXmlElement* element, const BKXmlName& name,
                                      const BKString& value)
{
    if (element)
        element->SetAttribute(name.Get(), ToUtf8(value).c_str());
}

void BKXmlElement::SetAttributeInt(TiXmlElement* element, const BKXmlName& name, int value)
{
    if (element)
        element->SetAttribute(name.Get(), FormatInt(value).c_str());
}

void BKXmlElement::SetAttributeFloat(TiXmlElement* element, const BKXmlName& name, float value)
{
    if (!element)
        return;
    if (BKIsUndefinedFloat(value))
        element->SetAttribute(name.Get(), "Undefined");
    else
        element->SetAttribute(name.Get(), FormatFloat(value).c_str());
}

void BKXmlElement::SetAttributeColor(TiXmlElement* element, const BKXmlName& name,
                                     const BKRGBColor& value)
{
    if (!element)
        return;
    const std::string text =
        FormatInt(value.r) + " " + FormatInt(value.g) + " " + FormatInt(value.b);
    element->SetAttribute(name.Get(), text.c_str());
}

bool BKXmlElement::GetAttributeBool(const TiXmlElement* element, const BKXmlName& name,
                                    bool defaultValue, bool* found)
{
    const char* text = UsableText(element, name, found);
    if (!text)
        return defaultValue;
    if (found)
        *found = true;
    if (text[0] == '1')
        return true;
    if (text[0] == '0')
        return false;
    const char* first = text;
    const char* last = text + std::strlen(text);
    while (first < last && IsNumberSpace(*first))
        ++first;
    while (last > first && IsNumberSpace(last[-1]))
        --last;
    const size_t n = static_cast<size_t>(last - first);
    auto is = [&](const char* word)
    {
        if (std::strlen(word) != n)
            return false;
        for (size_t k = 0; k < n; ++k)
        {
            char c = first[k];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != word[k])
                return false;
        }
        return true;
    };
    if (is("yes") || is("on") || is("true"))
        return true;
    if (is("no") || is("off") || is("false"))
        return false;
    return defaultValue;
}

BKString BKXmlElement::GetAttributeString(const TiXmlElement* element, const BKXmlName& name,
                                          const BKString& defaultValue, bool* found)
{
    const char* text = UsableText(element, name, found);
    if (!text)
        return defaultValue;
    if (found)
        *found = true;
    return FromUtf8(text);
}

int BKXmlElement::GetAttributeInt(const TiXmlElement* element, const BKXmlName& name,
                                  int defaultValue, bool* found)
{
    const char* text = UsableText(element, name, found);
    int value = 0;
    if (!text || !ParseLeadingInt(text, value))
        return defaultValue;
    if (found)
        *found = true;
    return value;
}

float BKXmlElement::GetAttributeFloat(const TiXmlElement* element, const BKXmlName& name,
                                      float defaultValue, bool* found)
{
    const char* text = UsableText(element, name, found);
    if (!text)
        return defaultValue;
    if (found)
        *found = true;
    float value = 0.0f;
    return ParseFloatText(text, text + std::strlen(text), value) ? value : defaultValue;
}

BKRGBColor BKXmlElement::GetAttributeColor(const TiXmlElement* element, const BKXmlName& name,
                                           const BKRGBColor& defaultValue, bool* found)
{
    const char* text = UsableText(element, name, found);
    if (!text)
        return defaultValue;
    if (found)
        *found = true;
    uint8_t bytes[3] = {0, 0, 0};
    const char* p = text;
    for (int k = 0; k < 3 && p; ++k)
    {
        const char* blank = std::strchr(p, ' ');
        const char* end = blank ? blank : p + std::strlen(p);
        int value = 0;
        if (ParseLeadingInt(p, end, value))
            bytes[k] = static_cast<uint8_t>(value & 0xff);
        p = blank ? blank + 1 : nullptr;
    }
    return BKRGBColor(bytes[0], bytes[1], bytes[2]);
}

int BKXmlElement::GetID(const TiXmlElement* element)
{
    return GetAttributeInt(element, "ID", -1);
}

TiXmlElement* BKXmlElement::FirstChildElement(TiXmlNode* node, const BKXmlName& name)
{
    return const_cast<TiXmlElement*>(FirstChildElement(static_cast<const TiXmlNode*>(node), name));
}

const TiXmlElement* BKXmlElement::FirstChildElement(const TiXmlNode* node, const BKXmlName& name)
{
    if (!node)
        return nullptr;
    const TiXmlElement* child = node->FirstChildElement();
    while (child && !NameMatches(child, name))
        child = child->NextSiblingElement();
    return child;
}

TiXmlElement* BKXmlElement::NextSiblingElement(TiXmlElement* element, const BKXmlName& name)
{
    return const_cast<TiXmlElement*>(
        NextSiblingElement(static_cast<const TiXmlElement*>(element), name));
}

const TiXmlElement* BKXmlElement::NextSiblingElement(const TiXmlElement* element,
                                                     const BKXmlName& name)
{
    if (!element)
        return nullptr;
    const TiXmlElement* next = element->NextSiblingElement();
    while (next && !NameMatches(next, name))
        next = next->NextSiblingElement();
    return next;
}

TiXmlElement* BKXmlElement::GetChildElement(TiXmlNode* node, int index)
{
    return const_cast<TiXmlElement*>(GetChildElement(static_cast<const TiXmlNode*>(node), index));
}

const TiXmlElement* BKXmlElement::GetChildElement(const TiXmlNode* node, int index)
{
    if (!node || index < 0)
        return nullptr;
    const TiXmlElement* child = node->FirstChildElement();
    for (; child && index > 0; --index)
        child = child->NextSiblingElement();
    return child;
}

BKString BKXmlElement::GetText(const TiXmlElement* element)
{
    const TiXmlText* text = FirstTextChild(element);
    return FromUtf8(text ? text->Value() : nullptr);
}

void BKXmlElement::SetText(TiXmlElement* element, const BKString& text)
{
    if (!element)
        return;
    const std::string bytes = ToUtf8(text);
    if (TiXmlText* child = const_cast<TiXmlText*>(FirstTextChild(element)))
    {
        child->SetValue(bytes);
        return;
    }
    if (TiXmlText* child = new (std::nothrow) TiXmlText(bytes))
        element->LinkEndChild(child);
}

BKXmlElement* BKXmlElement::AddChildElement(TiXmlNode* parent, const BKXmlName& name, int id,
                                            const BKString& nameSpace)
{
    if (!parent)
        return nullptr;
    BKXmlElement* element = new (std::nothrow) BKXmlElement(name);
    if (!element)
        return nullptr;
    if (!nameSpace.IsBlank())
        SetAttributeString(element, "xmlns", nameSpace);
    if (id >= 0)
        SetAttributeInt(element, "ID", id);
    parent->LinkEndChild(element);
    return element;
}

BKXmlElement* BKXmlElement::AddTextElement(TiXmlNode* parent, const BKXmlName& name,
                                           const BKString& text)
{
    if (!parent)
        return nullptr;
    BKXmlElement* element = new (std::nothrow) BKXmlElement(name);
    if (!element)
        return nullptr;
    if (text.GetLength() > 0)
    {
        TiXmlText* child = new (std::nothrow) TiXmlText(ToUtf8(text));
        if (!child)
        {
            delete element;
            return nullptr;
        }
        element->LinkEndChild(child);
    }
    parent->LinkEndChild(element);
    return element;
}

bool BKXmlElement::ReadIntList(const TiXmlElement* element, BKIntArray& values)
{
    for (const TiXmlElement* child = FirstChildElement(element); child;
         child = child->NextSiblingElement())
    {
        // TinyXML's element text: the first child, when it is a text node.
        const char* text = child->GetText();
        int value = 0;
        if (text && !ParseLeadingInt(text, value))
            value = 0;
        if (!values.Add(value))
            return false;
    }
    return true;
}

bool BKXmlElement::WriteIntList(TiXmlNode* parent, const BKIntArray& values)
{
    for (int i = 0; i < values.GetCount(); ++i)
    {
        const std::string name = "Value" + FormatInt(i);
        if (!AddTextElement(parent, name.c_str(), BKString(FormatInt(values[i]).c_str())))
            return false;
    }
    return true;
}

bool BKXmlElement::ReadMatrix(const TiXmlElement* element, BKMatrix4& matrix)
{
    static const char* const s_rows[4] = {"Row1", "Row2", "Row3", "Row4"};
    for (int i = 0; i < 4; ++i)
    {
        const TiXmlElement* row = FirstChildElement(element, s_rows[i]);
        if (!row)
            continue;
        const TiXmlText* textNode = FirstTextChild(row);
        const char* p = textNode ? textNode->Value() : "";
        const char* end = p + std::strlen(p);
        while (end > p && (end[-1] == '\r' || end[-1] == '\n'))
            --end;
        auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
        for (int j = 0; j < 4; ++j)
        {
            while (p < end && isSeparator(*p))
                ++p;
            const char* word = p;
            while (p < end && !isSeparator(*p))
                ++p;
            float value = BK_UNDEFINED_FLOAT;
            if (p == word || !ParseFloatText(word, p, value))
                value = BK_UNDEFINED_FLOAT;
            matrix.m[4 * j + i] = value;
        }
    }
    return true;
}

bool BKXmlElement::WriteMatrix(TiXmlNode* parent, const BKMatrix4& matrix)
{
    static const char* const s_rows[4] = {"Row1", "Row2", "Row3", "Row4"};
    for (int i = 0; i < 4; ++i)
    {
        const std::string text = FormatFloat(matrix.m[i]) + " " + FormatFloat(matrix.m[4 + i]) +
                                 " " + FormatFloat(matrix.m[8 + i]) + " " +
                                 FormatFloat(matrix.m[12 + i]);
        if (!AddTextElement(parent, s_rows[i], BKString(text.c_str())))
            return false;
    }
    return true;
}

// ---- BKXmlDocument

BKXmlDocument::BKXmlDocument(bool declaration)
{
    if (declaration)
        SetDeclaration("1.0", "UTF-8", "yes");
}

BKXmlDocument::~BKXmlDocument() = default;

void BKXmlDocument::SetDeclaration(const BKXmlName& version, const BKXmlName& encoding,
                                   const BKXmlName& standalone)
{
    const TiXmlDeclaration values(version.Get(), encoding.Get(), standalone.Get());
    if (TiXmlNode* first = FirstChild())
    {
        if (TiXmlDeclaration* declaration = first->ToDeclaration())
        {
            *declaration = values;
            return;
        }
    }
    if (TiXmlDeclaration* declaration = new (std::nothrow) TiXmlDeclaration(values))
        LinkEndChild(declaration);
}

TiXmlElement* BKXmlDocument::FindRootElement(const BKXmlName& name)
{
    return const_cast<TiXmlElement*>(
        static_cast<const BKXmlDocument*>(this)->FindRootElement(name));
}

const TiXmlElement* BKXmlDocument::FindRootElement(const BKXmlName& name) const
{
    const TiXmlElement* root = TiXmlNode::FirstChildElement();
    return root && NameMatches(root, name) ? root : nullptr;
}

// ---- JRFxXmlDocument

JRFxXmlDocument::JRFxXmlDocument(bool declaration) : BKXmlDocument(declaration) {}

JRFxXmlDocument::~JRFxXmlDocument() = default;

TiXmlElement* JRFxXmlDocument::GetDatabasesElement()
{
    return BKXmlElement::FirstChildElement(FindRootElement("JRF"), "Databases");
}

const TiXmlElement* JRFxXmlDocument::GetDatabasesElement() const
{
    return BKXmlElement::FirstChildElement(FindRootElement("JRF"), "Databases");
}

TiXmlElement* JRFxXmlDocument::GetCasesElement()
{
    return BKXmlElement::FirstChildElement(FindRootElement("JRF"), "Cases");
}

const TiXmlElement* JRFxXmlDocument::GetCasesElement() const
{
    return BKXmlElement::FirstChildElement(FindRootElement("JRF"), "Cases");
}

// ---- the nesting pre-scan
//
// TinyXML's parser recurses once per element level, so a hostile entry could overflow the
// stack; this scan walks the text the way that parser does and tells the depth it would
// reach, without recursing or allocating.
//
// It mirrors the parser of TinyXML 2.6.2 in the points that decide where a node ends:
// - "<" followed by a letter, "_" or a byte from 127 up starts an element; inside its tag a
//   quote opens a value that runs to the same quote, "/>" closes the element at once and
//   ">" opens its content; "</" in content ends the element (or the parse).
// - "<?xml" (any case) is a declaration: it ends at ">", but the quoted values of
//   attributes whose names begin with version, encoding or standalone may hold ">".
// - "<!--" runs to "-->", "<![CDATA[" to "]]>", any other "<!", "<?" or "<" node to ">".
// - Text runs to "<". In UTF-8 mode, texts and quoted values step over a multi-byte
//   character as a whole (so a quote or "<" right behind a lead byte belongs to it); the
//   mode is on after a byte order mark, or from the first top-level declaration whose
//   encoding is empty or begins with UTF-8 or UTF8.
// At the top level, where the parser stops at the first text, the scan just looks for the
// next "<": it can only count more there, never less.

namespace
{

// TinyXML's white space: the ctype class of the byte, and CR and LF.
bool IsXmlSpace(unsigned char c)
{
    return std::isspace(c) || c == '\n' || c == '\r';
}

bool IsNameStart(unsigned char c)
{
    return c >= 127 || std::isalpha(c) || c == '_';
}

bool IsNameChar(unsigned char c)
{
    return c >= 127 || std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Bytes a character takes in TinyXML's UTF-8 mode, by its first byte.
int Utf8Step(unsigned char c)
{
    if (c >= 0xc2 && c <= 0xdf)
        return 2;
    if (c >= 0xe0 && c <= 0xef)
        return 3;
    if (c >= 0xf0 && c <= 0xf4)
        return 4;
    return 1;
}

// TinyXML's case folding in its comparisons: tolower of the (signed) char.
int FoldCase(char c)
{
    return std::tolower(static_cast<int>(c));
}

// Whether the first bytes of an encoding value (n of them, at most 5 kept) select UTF-8 as
// the parser decides it: empty, or beginning with UTF-8 or UTF8 in any case.
bool SelectsUtf8(const char* head, int n)
{
    auto startsWith = [&](const char* tag)
    {
        int k = 0;
        for (; tag[k]; ++k)
            if (k >= n || FoldCase(head[k]) != FoldCase(tag[k]))
                return false;
        return true;
    };
    return n == 0 || head[0] == 0 || startsWith("UTF-8") || startsWith("UTF8");
}

// What the scan found.
enum class ScanResult
{
    Within,
    TooDeep,
    TooManyAttributes,
};

class NestingScan
{
public:
    NestingScan(const char* text, size_t length, int maxDepth, int maxAttributes)
        : m_p(text), m_end(text + length), m_iMax(maxDepth), m_iMaxAttributes(maxAttributes)
    {
    }

    ScanResult Run();

private:
    bool AtEnd() const { return m_p >= m_end; }
    bool StartsWith(const char* tag, bool ignoreCase) const;
    // Moves behind the first occurrence of tag (at the end when there is none).
    void SkipPast(const char* tag);
    void SkipSpace();
    // Quoted text from behind the opening quote to behind the closing one, stepping by
    // characters. With check, remembers whether the value selects UTF-8.
    void SkipQuoted(char quote, bool check);
    // From "<" to behind the node's end; false when it is an element start instead.
    bool SkipNonElement(bool topLevel);
    // From behind the element name to behind the tag; true when the element has content.
    // Counts the "=" outside quoted values, which bounds the attributes of the tag.
    bool ScanTag(int& equalSigns);
    // From behind "<?xml" to behind the declaration.
    void ScanDeclaration();
    // The text of the content up to the next "<".
    void SkipText();

    const char* m_p;
    const char* m_end;
    int m_iMax;
    int m_iMaxAttributes;
    int m_iDepth = 0;
    bool m_bUtf8 = false;
    // Whether the top-level encoding has been decided (by a byte order mark or a
    // declaration).
    bool m_bDecided = false;
    // What the last declaration's encoding value says.
    bool m_bEncodingSeen = false;
    bool m_bEncodingUtf8 = true;
    // Nodes the parser would make: elements, and attributes, texts and other nodes.
    uint64_t m_uElements = 0;
    uint64_t m_uSmallNodes = 0;

public:
    // Heap bytes the parsed document takes at most, as TinyXML 2.6.2 lays out its nodes
    // (about 224 bytes an element, 128 an attribute or text), and the text's own bytes.
    uint64_t GetDocumentBytes(size_t length) const
    {
        return 256 * m_uElements + 128 * m_uSmallNodes + length;
    }
};

bool NestingScan::StartsWith(const char* tag, bool ignoreCase) const
{
    const char* q = m_p;
    for (; *tag; ++tag, ++q)
    {
        if (q >= m_end)
            return false;
        if (ignoreCase ? FoldCase(*q) != FoldCase(*tag) : *q != *tag)
            return false;
    }
    return true;
}

void NestingScan::SkipPast(const char* tag)
{
    const size_t n = std::strlen(tag);
    while (m_p < m_end)
    {
        if (static_cast<size_t>(m_end - m_p) < n)
        {
            m_p = m_end;
            return;
        }
        if (std::memcmp(m_p, tag, n) == 0)
        {
            m_p += n;
            return;
        }
        ++m_p;
    }
}

void NestingScan::SkipSpace()
{
    while (m_p < m_end)
    {
        // In UTF-8 mode the parser also skips byte order marks and U+FFFE, U+FFFF.
        if (m_bUtf8 && m_end - m_p >= 3 && static_cast<unsigned char>(m_p[0]) == 0xef &&
            ((static_cast<unsigned char>(m_p[1]) == 0xbb &&
              static_cast<unsigned char>(m_p[2]) == 0xbf) ||
             (static_cast<unsigned char>(m_p[1]) == 0xbf &&
              (static_cast<unsigned char>(m_p[2]) == 0xbe ||
               static_cast<unsigned char>(m_p[2]) == 0xbf))))
        {
            m_p += 3;
            continue;
        }
        if (!IsXmlSpace(static_cast<unsigned char>(*m_p)))
            return;
        ++m_p;
    }
}

// The value an entity reference stands for, as TinyXML decodes it outside UTF-8 mode: the
// five named ones, "&#...;" and "&#x...;" (low byte); an unknown "&" is dropped. Sets the
// characters read (0: none) and the length of the reference.
int DecodeEntity(const char* p, const char* end, int& length)
{
    length = 1;
    if (end - p >= 3 && p[1] == '#')
    {
        const bool hex = p[2] == 'x';
        const char* q = p + (hex ? 3 : 2);
        unsigned long value = 0;
        for (; q < end && *q != ';'; ++q)
        {
            const char c = *q;
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return -1;
            value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        }
        if (q >= end)
            return -1;
        length = static_cast<int>(q - p) + 1;
        return static_cast<unsigned char>(static_cast<char>(value));
    }
    static const struct
    {
        const char* text;
        char value;
    } s_entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& e : s_entities)
    {
        const size_t n = std::strlen(e.text);
        if (static_cast<size_t>(end - p) >= n && std::memcmp(p, e.text, n) == 0)
        {
            length = static_cast<int>(n);
            return static_cast<unsigned char>(e.value);
        }
    }
    return -2;
}

void NestingScan::SkipQuoted(char quote, bool check)
{
    // The first characters of the decoded value, enough to compare with "utf-8".
    char head[5];
    int headLength = 0;
    while (m_p < m_end && *m_p != quote)
    {
        const unsigned char c = static_cast<unsigned char>(*m_p);
        int step = m_bUtf8 ? Utf8Step(c) : 1;
        int value = c;
        if (step == 1 && c == '&')
        {
            value = DecodeEntity(m_p, m_end, step);
            if (value == -1)
            {
                // The parser gives up here; go on as if the value were plain text.
                step = 1;
                value = c;
            }
        }
        if (check && value >= 0 && headLength < 5)
            head[headLength++] = static_cast<char>(value);
        if (m_end - m_p <= step)
        {
            m_p = m_end;
            return;
        }
        m_p += step;
    }
    if (m_p < m_end)
        ++m_p;
    if (check)
    {
        m_bEncodingSeen = true;
        m_bEncodingUtf8 = SelectsUtf8(head, headLength);
    }
}

void NestingScan::ScanDeclaration()
{
    while (m_p < m_end)
    {
        if (*m_p == '>')
        {
            ++m_p;
            return;
        }
        SkipSpace();
        if (AtEnd())
            return;
        const bool isEncoding = StartsWith("encoding", true);
        if (StartsWith("version", true) || isEncoding || StartsWith("standalone", true))
        {
            // An attribute: name, "=", then a quoted or a bare value.
            while (m_p < m_end && IsNameChar(static_cast<unsigned char>(*m_p)))
                ++m_p;
            SkipSpace();
            if (m_p < m_end && *m_p == '=')
            {
                ++m_p;
                SkipSpace();
            }
            if (m_p < m_end && (*m_p == '"' || *m_p == '\''))
            {
                const char quote = *m_p++;
                SkipQuoted(quote, isEncoding);
            }
            else
            {
                // A bare value, taken byte by byte.
                const char* start = m_p;
                while (m_p < m_end && !IsXmlSpace(static_cast<unsigned char>(*m_p)) &&
                       *m_p != '/' && *m_p != '>')
                    ++m_p;
                if (isEncoding)
                {
                    m_bEncodingSeen = true;
                    const long n = m_p - start;
                    m_bEncodingUtf8 = SelectsUtf8(start, n < 5 ? static_cast<int>(n) : 5);
                }
            }
        }
        else
        {
            while (m_p < m_end && *m_p != '>' && !IsXmlSpace(static_cast<unsigned char>(*m_p)))
                ++m_p;
        }
    }
}

bool NestingScan::SkipNonElement(bool topLevel)
{
    ++m_uSmallNodes;
    if (StartsWith("<?xml", true))
    {
        m_p += 5;
        m_bEncodingSeen = false;
        m_bEncodingUtf8 = true;
        ScanDeclaration();
        if (topLevel && !m_bDecided)
        {
            m_bDecided = true;
            m_bUtf8 = !m_bEncodingSeen || m_bEncodingUtf8;
        }
        return true;
    }
    if (StartsWith("<!--", false))
    {
        m_p += 4;
        SkipPast("-->");
        return true;
    }
    if (StartsWith("<![CDATA[", false))
    {
        m_p += 9;
        SkipPast("]]>");
        return true;
    }
    if (m_end - m_p >= 2 && IsNameStart(static_cast<unsigned char>(m_p[1])))
        return false;
    // "<!...", "<?...", "</..." at the top level and "<" before anything else.
    ++m_p;
    SkipPast(">");
    return true;
}

bool NestingScan::ScanTag(int& equalSigns)
{
    equalSigns = 0;
    while (m_p < m_end)
    {
        const char c = *m_p;
        if (c == '"' || c == '\'')
        {
            ++m_p;
            SkipQuoted(c, false);
        }
        else if (c == '=')
        {
            ++equalSigns;
            ++m_p;
        }
        else if (c == '>')
        {
            ++m_p;
            return true;
        }
        else if (c == '/' && m_end - m_p >= 2 && m_p[1] == '>')
        {
            m_p += 2;
            return false;
        }
        else
            ++m_p;
    }
    return false;
}

void NestingScan::SkipText()
{
    if (m_p < m_end && *m_p != '<')
        ++m_uSmallNodes;
    while (m_p < m_end && *m_p != '<')
    {
        const int step = m_bUtf8 ? Utf8Step(static_cast<unsigned char>(*m_p)) : 1;
        if (m_end - m_p <= step)
        {
            m_p = m_end;
            return;
        }
        m_p += step;
    }
}

ScanResult NestingScan::Run()
{
    if (m_end - m_p >= 3 && std::memcmp(m_p, "\xef\xbb\xbf", 3) == 0)
    {
        m_bUtf8 = true;
        m_bDecided = true;
    }
    while (m_p < m_end)
    {
        if (m_iDepth == 0)
        {
            while (m_p < m_end && *m_p != '<')
                ++m_p;
            if (AtEnd())
                break;
        }
        else
        {
            SkipText();
            if (AtEnd())
                break;
            if (StartsWith("</", false))
            {
                --m_iDepth;
                SkipPast(">");
                continue;
            }
        }
        if (SkipNonElement(m_iDepth == 0))
            continue;
        // An element: one level deeper while its tag is read.
        if (m_iDepth >= m_iMax)
            return ScanResult::TooDeep;
        ++m_p;
        int equalSigns = 0;
        const bool content = ScanTag(equalSigns);
        if (equalSigns > m_iMaxAttributes)
            return ScanResult::TooManyAttributes;
        ++m_uElements;
        m_uSmallNodes += static_cast<uint64_t>(equalSigns);
        if (content)
            ++m_iDepth;
    }
    return ScanResult::Within;
}

// The text up to its first NUL, scanned; documentBytes (may be null) gets the scan's bound
// of the parsed document's memory.
ScanResult ScanText(const char* text, size_t length, int maxDepth, int maxAttributes,
                    uint64_t* documentBytes = nullptr)
{
    if (documentBytes)
        *documentBytes = 0;
    if (!text)
        return ScanResult::Within;
    if (const void* nul = std::memchr(text, 0, length))
        length = static_cast<size_t>(static_cast<const char*>(nul) - text);
    NestingScan scan(text, length, maxDepth < 0 ? 0 : maxDepth, maxAttributes);
    const ScanResult result = scan.Run();
    if (documentBytes)
        *documentBytes = scan.GetDocumentBytes(length);
    return result;
}

// Half the machine's memory, the share a parsed document may take by default.
uint64_t DefaultMemoryBudget()
{
    const uint64_t total = BKGetTotalPhysicalMemory();
    return total ? total / 2 : UINT64_C(1) << 31;
}

} // namespace

bool BKXmlNestingWithin(const char* text, size_t length, int maxDepth)
{
    return ScanText(text, length, maxDepth, INT_MAX) == ScanResult::Within;
}

// ---- parsing and printing

bool BKXmlParseText(TiXmlDocument& document, const char* text, size_t length,
                    BKXmlParseError* error, uint64_t memoryBudget)
{
    BKXmlParseError local;
    BKXmlParseError& e = error ? *error : local;
    e = BKXmlParseError();
    if (!text)
        length = 0;
    if (length > 0)
        if (const void* nul = std::memchr(text, 0, length))
            length = static_cast<size_t>(static_cast<const char*>(nul) - text);
    uint64_t documentBytes = 0;
    switch (ScanText(text, length, BK_XML_MAX_NESTING, BK_XML_MAX_ATTRIBUTES, &documentBytes))
    {
    case ScanResult::Within:
        if (documentBytes > (memoryBudget ? memoryBudget : DefaultMemoryBudget()))
        {
            e.bTooLarge = true;
            e.sDescription = u"The parsed document would not fit in memory";
            return false;
        }
        break;
    case ScanResult::TooDeep:
        e.bTooDeep = true;
        e.sDescription =
            BKString::Formatted("Elements nested deeper than %d levels", BK_XML_MAX_NESTING);
        return false;
    case ScanResult::TooManyAttributes:
        e.bTooManyAttributes = true;
        e.sDescription =
            BKString::Formatted("An element with more than %d attributes", BK_XML_MAX_ATTRIBUTES);
        return false;
    }
    // The parser may step up to three bytes past the last character of a truncated
    // multi-byte sequence: it reads NULs there.
    std::string buffer;
    try
    {
        buffer.reserve(length + 4);
        buffer.assign(text ? text : "", length);
        buffer.append(4, '\0');
    }
    catch (const std::bad_alloc&)
    {
        e.sDescription = u"Out of memory";
        return false;
    }
    try
    {
        document.Parse(buffer.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    }
    catch (const std::bad_alloc&)
    {
        // What was linked stays in the document; the node being parsed is lost.
        e.iErrorId = TiXmlBase::TIXML_ERROR;
        e.sDescription = u"Out of memory";
        return false;
    }
    if (!document.Error())
        return true;
    e.iErrorId = document.ErrorId();
    e.sDescription = FromUtf8(document.ErrorDesc());
    e.iRow = document.ErrorRow();
    e.iColumn = document.ErrorCol();
    return false;
}

void BKXmlPrintText(const TiXmlNode& node, std::string& out)
{
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    node.Accept(&printer);
    out = printer.Str();
}
