// JRFxCrossSectionsBlock: reads and writes the "CrossSection" elements of its document.
#include "BKOJRFxBlocksCrossSections.h"

#include "BKOJRFxDatabase.h"
#include "BKOMath.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace
{
constexpr int kIllegalParameters = 1004;
constexpr int kFileWriteError = 1106;
constexpr int kInvalidXml = 1256;
// Values above this are undefined.
constexpr float kUndefinedLimit = 2.99e38f;

// The block classes report as the block family's source.
BKString BlocksLocation(const char* function, int line)
{
    // Only the file name is exchanged: a source path ending in
    // "jrfx/BKOJRFxBlocksCrossSections.cpp" becomes one ending in "jrfx/BKOJRFxBlocks.cpp". A path
    // without a slash is replaced whole.
    std::string file = __FILE__;
    const size_t slash = file.find_last_of('/');
    file.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                 "BKOJRFxBlocks.cpp");
    return BKMakeLocation(file.c_str(), function, line);
}
// A macro, because __LINE__ has to expand where the location is made and not inside the helper.
#define BK_BLOCKS_LOCATION(function) BlocksLocation(function, __LINE__)

// The shape names by code.
const char16_t* const kShapeNames[] = {
    u"IORH", u"PIPE", u"BOX", u"CYLINDER", u"L", u"CHANNEL", u"BAR", u"UNSYMMETRIC_I", u"CONE",
};
// Taken from the table, so a new row is covered at once. A row's position is its code, so the rows
// must keep the order of the JRFX_CS_ constants 0 to 8.
constexpr int kNumShapes = static_cast<int>(sizeof(kShapeNames) / sizeof(kShapeNames[0]));

BKString FromUtf8(const char* text)
{
    // Null and empty text both end up as the empty string, so callers can pass an attribute's
    // value unchecked.
    BKString out(u"");
    if (text && *text)
        out.SetUTF8(text, static_cast<int>(std::strlen(text)));
    return out;
}

// A name the writer can set as an attribute that reads back as itself: not blank, made of
// name characters, not "Type" and not one of the names before it.
bool IsWritableName(const BKStringArray& names, int index)
{
    const BKString& name = names[index];
    const int length = name.GetLength();
    // "Type" is excluded because WriteBlock has already set that attribute; a parameter of the
    // same name would collide with the section's shape.
    if (length == 0 || name == u"Type")
        return false;
    for (int i = 0; i < length; ++i)
    {
        const char16_t c = name.GetText()[i];
        // Everything from 0x80 up passes as a letter, while digits, '-' and '.' pass only after
        // the first character. "Wall1" is accepted, "1Wall" fails at i = 0 and "Offset Y" fails at
        // the blank.
        const bool letter =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c >= 0x80;
        const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!letter && !(i > 0 && other))
            return false;
    }
    // An XML element can hold an attribute name once, so a repeated name would leave one of the
    // two values without a place.
    for (int i = 0; i < index; ++i)
        if (names[i] == name)
            return false;
    return true;
}
} // namespace

// Trimming and upper-casing come before the comparison, so " pipe " becomes "PIPE" and gives code
// 1, while "PIPES" gives JRFX_CS_UNKNOWN.
int JRFxCrossSectionTypeFromName(const BKString& name)
{
    BKString key = name.GetTrimmed();
    key.MakeUpper();
    for (int code = 0; code < kNumShapes; ++code)
        if (key == kShapeNames[code])
            return code;
    return JRFX_CS_UNKNOWN;
}

const char16_t* JRFxCrossSectionTypeToName(int type)
{
    // A section whose shape text was not recognised is written as "UNKNOWN", which reads back as
    // JRFX_CS_UNKNOWN; its first text is not kept.
    return type >= 0 && type < kNumShapes ? kShapeNames[type] : u"UNKNOWN";
}

JRFxCrossSectionsBlock::JRFxCrossSectionsBlock(JRFxDatabase* database, int id)
    : JRFxBlock(database, id)
{
    SetClassName("JRFxCrossSectionsBlock");
    SetType(JRFX_BT_CROSS_SECTIONS);
}

JRFxCrossSectionsBlock::~JRFxCrossSectionsBlock()
{
    JRFxCrossSectionsBlock::FreeBlock();
}

const JRFxCrossSection* JRFxCrossSectionsBlock::GetCrossSection(int index) const
{
    // The block keeps ownership. The pointer is valid until FreeBlock, or until a ReadBlock that
    // really reads, deletes the sections.
    return index >= 0 && index < m_apSections.GetCount() ? m_apSections.Get(index) : nullptr;
}

bool JRFxCrossSectionsBlock::AddCrossSection(JRFxCrossSection* section)
{
    return section && m_apSections.Add(section);
}

bool JRFxCrossSectionsBlock::ReadParameters(JRFxCrossSection& section, const TiXmlElement* element)
{
    // The first attribute is the type, whatever it is named; an element without
    // attributes has no parameters.
    const TiXmlAttribute* attribute = element ? element->FirstAttribute() : nullptr;
    // Starts at the second attribute. Type="PIPE" OffsetY="0" OffsetZ="1.5" gives two parameters,
    // 0 and 1.5.
    for (attribute = attribute ? attribute->Next() : nullptr; attribute;
         attribute = attribute->Next())
    {
        // Not a number, "nan" and values beyond the undefined limit alike are undefined.
        float value = FromUtf8(attribute->Value()).ToFloat(BK_UNDEFINED_FLOAT);
        // NaN needs its own test because a comparison with it is false, so the limit alone would
        // let it through. A value of 3.0e38 exceeds the limit and becomes undefined.
        if (std::isnan(value) || value > kUndefinedLimit)
            value = BK_UNDEFINED_FLOAT;
        // Name and value are appended in the same step so that an index means the same parameter
        // in both arrays. After a failure the two may differ in length, and ReadBlock then deletes
        // the section.
        if (!section.m_aParameterNames.SetGrow(section.m_aParameterNames.GetCount(),
                                               FromUtf8(attribute->Name())) ||
            !section.m_aParameterValues.SetGrow(section.m_aParameterValues.GetCount(), value))
            return false;
    }
    return true;
}

bool JRFxCrossSectionsBlock::WriteParameters(const JRFxCrossSection& section, TiXmlElement* element)
{
    const int n =
        std::min(section.m_aParameterNames.GetCount(), section.m_aParameterValues.GetCount());
    // All names are checked before the first attribute is set, so a refusal leaves the element as
    // the caller passed it.
    for (int i = 0; i < n; ++i)
        if (!IsWritableName(section.m_aParameterNames, i))
            return false;
    for (int i = 0; i < n; ++i)
        BKXmlElement::SetAttributeFloat(element, section.m_aParameterNames[i],
                                        section.m_aParameterValues[i]);
    return true;
}

bool JRFxCrossSectionsBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_BLOCKS_LOCATION("JRFxCrossSectionsBlock::ReadBlock()");
    // What a failed read left goes first.
    m_apSections.DeleteItemsFrom(0, -1);
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    // GetRootElement has already recorded why the document was refused; this error is chained to
    // that one.
    if (!root)
        return SetErrorChained(location, kInvalidXml, u"");
    for (const TiXmlElement* element = BKXmlElement::FirstChildElement(root, "CrossSection");
         element; element = BKXmlElement::NextSiblingElement(element, "CrossSection"))
    {
        JRFxCrossSection* section = new (std::nothrow) JRFxCrossSection;
        if (!section)
            return SetAllocError(location);
        // A missing or unknown "Type" does not drop the section. Beam elements refer to sections
        // by position, so leaving one out would shift all that follow.
        section->m_iSectionType = JRFxCrossSectionTypeFromName(
            BKXmlElement::GetAttributeString(element, "Type", BKString(u"")));
        // On either failure the list has not taken the section, so it is deleted here. Sections
        // added before stay in the list with the data-read flag clear, and the next ReadBlock
        // removes them.
        if (!ReadParameters(*section, element) || !m_apSections.Add(section))
        {
            delete section;
            return SetAllocError(location);
        }
    }
    // Set only after the last section, so a partly read list is not taken for a complete one.
    SetDataRead(true);
    return true;
}

bool JRFxCrossSectionsBlock::WriteBlock()
{
    const BKString location = BK_BLOCKS_LOCATION("JRFxCrossSectionsBlock::WriteBlock()");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    // The sections are written in list order, because that order is what the element blocks'
    // mappings refer to.
    for (int i = 0; i < m_apSections.GetCount(); ++i)
    {
        const JRFxCrossSection* section = m_apSections.Get(i);
        TiXmlElement* element = BKXmlElement::AddChildElement(root, "CrossSection");
        if (!element)
            return SetAllocError(location);
        // "Type" first: the reader takes the parameters from the second attribute on.
        BKXmlElement::SetAttributeString(element, "Type",
                                         JRFxCrossSectionTypeToName(section->m_iSectionType));
        // The document is still in memory only, so refusing a name here leaves the stored block
        // document untouched.
        if (!WriteParameters(*section, element))
            return SetError(location, kIllegalParameters,
                            u"Cross section %d has a parameter name that cannot be written", i);
    }
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, u"");
    return true;
}

void JRFxCrossSectionsBlock::FreeBlock()
{
    m_apSections.DeleteItemsFrom(0, -1);
    SetDataRead(false);
}

JRFxBlock* JRFxMakeCrossSectionsBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxCrossSectionsBlock(database, id);
}
