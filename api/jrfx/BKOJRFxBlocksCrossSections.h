// JRFxCrossSectionsBlock: the beam cross sections of a database (block type "CrossSections").
// Each section has a shape code and named float parameters; an element block refers to the
// block by ID and each beam element to a section by its 0-based position in the list. The
// block has a block document and no data entries.
#pragma once

#include "BKOArray.h"
#include "BKOJRFxBlocks.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

class TiXmlElement;

// Shape codes of a section; any other code is written "UNKNOWN".
constexpr int JRFX_CS_IORH = 0;
constexpr int JRFX_CS_PIPE = 1;
constexpr int JRFX_CS_BOX = 2;
constexpr int JRFX_CS_CYLINDER = 3;
constexpr int JRFX_CS_L = 4;
constexpr int JRFX_CS_CHANNEL = 5;
constexpr int JRFX_CS_BAR = 6;
constexpr int JRFX_CS_UNSYMMETRIC_I = 7;
constexpr int JRFX_CS_CONE = 8;
// A "Type" text that names no known shape.
constexpr int JRFX_CS_UNKNOWN = -999;

// The code of a "Type" text: trimmed, upper-cased and compared whole with the shape names;
// JRFX_CS_UNKNOWN for every other text ("UNKNOWN" and "" included).
int JRFxCrossSectionTypeFromName(const BKString& name);
// "IORH", "PIPE", ... for codes 0 to 8, "UNKNOWN" for every other code.
const char16_t* JRFxCrossSectionTypeToName(int type);

// One section. The first two values of every shape are "OffsetY" and "OffsetZ"; the shape's
// own parameters follow by position.
struct JRFxCrossSection
{
    int32_t m_iSectionType = JRFX_CS_UNKNOWN;
    // In document order; FLT_MAX for a value that is undefined or not a number.
    BKFloatArray m_aParameterValues;
    // The attribute names, parallel to the values.
    BKStringArray m_aParameterNames;
};

class JRFxCrossSectionsBlock : public JRFxBlock
{
public:
    JRFxCrossSectionsBlock(JRFxDatabase* database, int id);
    ~JRFxCrossSectionsBlock() override;

    // Reads every "CrossSection" of the document; true at once while the data is in memory.
    bool ReadBlock() override;
    // Writes the block document from the sections in memory.
    bool WriteBlock() override;
    // Deletes the sections and clears the data-read flag.
    void FreeBlock() override;

    int GetNumCrossSections() const { return m_apSections.GetCount(); }
    // Null when the index lies outside 0 to count-1.
    const JRFxCrossSection* GetCrossSection(int index) const;
    // For writers: appends a section the block then owns. False when the list cannot grow;
    // the caller keeps the section then.
    bool AddCrossSection(JRFxCrossSection* section);

    // Fills the record's names and values from the element's attributes after the first
    // (whatever the first is named); false only when an array cannot grow.
    static bool ReadParameters(JRFxCrossSection& section, const TiXmlElement* element);
    // Sets one float attribute per name that has a value (the shorter list decides).
    static bool WriteParameters(const JRFxCrossSection& section, TiXmlElement* element);

private:
    BKAEX<JRFxCrossSection, BKANRC, BKADP, BKANP> m_apSections;
};

// The factory's maker of type "CrossSections".
JRFxBlock* JRFxMakeCrossSectionsBlock(JRFxDatabase* database, int id);
