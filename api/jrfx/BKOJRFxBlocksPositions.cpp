// JRFxPositionResultValuesBlock: element results at free positions inside the elements of
// one element block, with the "ElementIndices", "Positions", "ScalarResult", "VectorResult"
// and "VectorTypes" entries.
#include "BKOJRFxBlocksPositions.h"

#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <new>
#include <string>

namespace
{
// Carries results given at free positions between five parallel arrays and the database. The XML
// root holds the attributes and, for each array, a reference element naming the data entry with
// its values; the dimension decides whether the scalar array or the pair of vector and vector type
// arrays takes part. Reading loads the entries first and compares their lengths afterwards, while
// writing compares the lengths first, then stores the entries and finally the document. The
// data-read flag is set only when a read has passed every check, and FreeBlock() clears it.
constexpr int kIllegalParameters = 1004;
constexpr int kInconsistentData = 1007;
constexpr int kFileWriteError = 1106;
constexpr int kInvalidFileStructure = 1252;
constexpr int kInvalidXml = 1256;

// The block classes report under the block base's source file.
BKString BlockLocation(const char* function, int line)
{
    std::string file = __FILE__;
    const size_t slash = file.find_last_of('/');
    // Only the part after the last slash is replaced, so the directory of this source file stays
    // in the reported location; without a slash the whole text is replaced.
    file.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                 "BKOJRFxBlocks.cpp");
    return BKMakeLocation(file.c_str(), function, line);
}
#define BK_BLOCK_LOCATION(function) BlockLocation(function, __LINE__)

// The entries' suffixes after the block's base name, and their reference elements.
constexpr const char16_t* kPositionsSuffix = u"-Positions";
// This suffix differs from the element name "ElementIndices". That does no harm to reading, which
// takes the entry name from the reference element; the suffixes serve WriteBlock() alone.
constexpr const char16_t* kIndicesSuffix = u"-PositionIDs";
constexpr const char16_t* kScalarSuffix = u"-ScalarResult";
constexpr const char16_t* kVectorSuffix = u"-VectorResult";
constexpr const char16_t* kTypesSuffix = u"-VectorTypes";
// ReadBlock() and WriteBlock() both look these names up or create them, so changing one makes
// documents written earlier unreadable.
constexpr const char* kPositionsElement = "Positions";
constexpr const char* kIndicesElement = "ElementIndices";
constexpr const char* kScalarElement = "ScalarResult";
constexpr const char* kVectorElement = "VectorResult";
constexpr const char* kTypesElement = "VectorTypes";
} // namespace

JRFxPositionResultValuesBlock::JRFxPositionResultValuesBlock(JRFxDatabase* database, int id)
    : JRFxBlock(database, id)
{
    SetClassName("JRFxPositionResultValuesBlock");
    SetType(JRFX_BT_POSITION_RESULT_VALUES);
}

JRFxPositionResultValuesBlock::~JRFxPositionResultValuesBlock() = default;

bool JRFxPositionResultValuesBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_BLOCK_LOCATION("JRFxPositionResultValuesBlock::ReadBlock()");
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, kInvalidXml, u"");

    // The fallback -1 is not 1, so a document without "Dimension" is read as vector data and must
    // have the "VectorResult" and "VectorTypes" entries. WriteBlock() would refuse that dimension
    // until a writer sets 1 or 3.
    m_iDimension = BKXmlElement::GetAttributeInt(root, "Dimension", -1);
    m_iMapToBlockID = BKXmlElement::GetAttributeInt(root, "MapToBlockID", -1);
    m_bGlobalPositions = BKXmlElement::GetAttributeBool(root, "GlobalPositions", true);
    m_bGlobalResults = BKXmlElement::GetAttributeBool(root, "GlobalResults", true);
    m_vectorColor = BKXmlElement::GetAttributeColor(root, "VectorColor", BKRGBColor(255, 255, 255));
    m_fScalingFactor = BKXmlElement::GetAttributeFloat(root, "ScalingFactor", 1.0f);

    JRFxDatabase* database = GetDatabase();
    BKString fileName;
    int numItems = -1;
    if (!database->GetFileInfo(root, kIndicesElement, &fileName, &numItems))
        return SetError(location, kInvalidFileStructure,
                        u"No element indices specified for position result values");
    if (!database->ReadDataInt(fileName, &m_aElementIndices, numItems))
        return PropagateError(location, database, u"Error reading position data");

    // Reset before each lookup, so that the item count of the previous entry cannot pass into the
    // next read.
    numItems = -1;
    if (!database->GetFileInfo(root, kPositionsElement, &fileName, &numItems))
        return SetError(location, kInvalidFileStructure,
                        u"No positions specified for position result values");
    if (!database->ReadDataVector(fileName, &m_aPositions, numItems))
        return PropagateError(location, database, u"Error reading position data");

    // Decides which entries are required. With dimension 1 the vector entries are not looked up,
    // and with any other value the scalar entry is not.
    const bool scalar = m_iDimension == 1;
    numItems = -1;
    if (scalar)
    {
        if (!database->GetFileInfo(root, kScalarElement, &fileName, &numItems))
            return SetError(location, kInvalidFileStructure,
                            u"No scalar values specified for position result values");
        if (!database->ReadDataFloat(fileName, &m_aScalarResults, numItems))
            return PropagateError(location, database, u"Error reading position data");
    }
    else
    {
        if (!database->GetFileInfo(root, kVectorElement, &fileName, &numItems))
            return SetError(location, kInvalidFileStructure,
                            u"No vector values specified for position result values");
        if (!database->ReadDataVector(fileName, &m_aVectorResults, numItems))
            return PropagateError(location, database, u"Error reading position data");
        numItems = -1;
        if (!database->GetFileInfo(root, kTypesElement, &fileName, &numItems))
            return SetError(location, kInvalidFileStructure,
                            u"No vector types specified for position result values");
        if (!database->ReadDataInt(fileName, &m_aVectorTypes, numItems))
            return PropagateError(location, database, u"Error reading position data");
    }

    // Position i is entry i of every array, so each must number the positions.
    const int numPositions = m_aPositions.GetCount();
    if (m_aElementIndices.GetCount() != numPositions)
        return SetError(location, kInconsistentData,
                        u"Number of element indices (%d) differs from number of positions (%d)",
                        m_aElementIndices.GetCount(), numPositions);
    // The values are counted in the array that the dimension selected. With 4 positions, 4 element
    // indices and 3 vectors, the index check passes and this one fails with "Number of values (3)
    // differs from number of positions (4)".
    const int numValues = scalar ? m_aScalarResults.GetCount() : m_aVectorResults.GetCount();
    if (numValues != numPositions)
        return SetError(location, kInconsistentData,
                        u"Number of values (%d) differs from number of positions (%d)", numValues,
                        numPositions);
    if (!scalar && m_aVectorTypes.GetCount() != numPositions)
        return SetError(location, kInconsistentData,
                        u"Number of vector types (%d) differs from number of positions (%d)",
                        m_aVectorTypes.GetCount(), numPositions);

    // Set last: after any failure above the flag stays clear, and the next call reads everything
    // again instead of returning true on partly filled arrays.
    SetDataRead(true);
    return true;
}

bool JRFxPositionResultValuesBlock::WriteBlock()
{
    const BKString location = BK_BLOCK_LOCATION("JRFxPositionResultValuesBlock::WriteBlock()");
    // Stricter than reading, which treats every value other than 1 as vector data.
    if (m_iDimension != 1 && m_iDimension != 3)
        return SetErrorKeepCode(location, u"Result has illegal dimension.");
    // Block ID 0 is valid. The initial -1 is refused, so a writer has to call SetMapToBlockID()
    // first.
    if (m_iMapToBlockID < 0)
        return SetErrorKeepCode(location, u"No map to block ID (element) specified.");

    // Nothing is written that the reader would refuse.
    const bool scalar = m_iDimension == 1;
    // The number of results is the yardstick for the checks below: once each other array matches
    // it, they all match one another. With 5 results, 5 element indices and 4 positions, the
    // position check is the one that fails.
    const int numValues = scalar ? m_aScalarResults.GetCount() : m_aVectorResults.GetCount();
    // Needed besides the comparisons, because a block with all arrays empty would pass them as 0
    // equals 0.
    if (m_aElementIndices.GetCount() == 0)
        return SetErrorChained(location, kIllegalParameters,
                               u"No element indices specified for position result values");
    if (m_aElementIndices.GetCount() != numValues)
        return SetErrorChained(location, kIllegalParameters, u"Num IDs differs from num. results");
    if (m_aPositions.GetCount() != numValues)
        return SetErrorChained(location, kIllegalParameters,
                               u"Num positions differs from num. results");
    // For dimension 1 the vector arrays are neither checked nor written, so whatever they hold
    // does not reach the database.
    if (!scalar && m_aVectorTypes.GetCount() != numValues)
        return SetErrorChained(location, kIllegalParameters,
                               u"Num vector types differs from num. results");

    JRFxDatabase* database = GetDatabase();
    if (!database)
        return SetError(location, kIllegalParameters, u"Block without database");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeInt(root, "Dimension", m_iDimension);
    BKXmlElement::SetAttributeInt(root, "MapToBlockID", m_iMapToBlockID);
    BKXmlElement::SetAttributeBool(root, "GlobalPositions", m_bGlobalPositions);
    BKXmlElement::SetAttributeBool(root, "GlobalResults", m_bGlobalResults);
    BKXmlElement::SetAttributeColor(root, "VectorColor", m_vectorColor);
    BKXmlElement::SetAttributeFloat(root, "ScalingFactor", m_fScalingFactor);

    const BKString base = GetXmlFileName();
    const BKString positions = base + BKString(kPositionsSuffix);
    const BKString indices = base + BKString(kIndicesSuffix);
    // Each entry is stored before the element that refers to it is added, and the && chain stops
    // at the first failure. No later database call then runs, so the error passed on below is that
    // of the failing call.
    bool ok = database->WriteDataVector(positions, m_aPositions) &&
              database->AddFileInfo(root, kPositionsElement, positions, m_aPositions.GetCount()) &&
              database->WriteDataInt(indices, m_aElementIndices, 1) &&
              database->AddFileInfo(root, kIndicesElement, indices, m_aElementIndices.GetCount());
    // When the shared entries failed, both branches are skipped; the second one runs only for
    // vector data.
    if (ok && scalar)
    {
        const BKString values = base + BKString(kScalarSuffix);
        ok = database->WriteDataFloat(values, m_aScalarResults) &&
             database->AddFileInfo(root, kScalarElement, values, m_aScalarResults.GetCount());
    }
    else if (ok)
    {
        const BKString values = base + BKString(kVectorSuffix);
        const BKString types = base + BKString(kTypesSuffix);
        ok = database->WriteDataVector(values, m_aVectorResults) &&
             database->AddFileInfo(root, kVectorElement, values, m_aVectorResults.GetCount()) &&
             database->WriteDataInt(types, m_aVectorTypes, 1) &&
             database->AddFileInfo(root, kTypesElement, types, m_aVectorTypes.GetCount());
    }
    if (!ok)
        return PropagateError(location, database, u"");

    // The document goes last, so it is not written when one of the entries it refers to could not
    // be stored.
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, u"");
    return true;
}

void JRFxPositionResultValuesBlock::FreeBlock()
{
    // All five arrays are freed whatever the dimension, since writers can fill any of them through
    // the non-const getters. With the flag cleared, the next ReadBlock() loads the data again.
    m_aElementIndices.Free();
    m_aPositions.Free();
    m_aScalarResults.Free();
    m_aVectorResults.Free();
    m_aVectorTypes.Free();
    SetDataRead(false);
}

JRFxBlock* JRFxMakePositionResultValuesBlock(JRFxDatabase* database, int id)
{
    // Gives null instead of throwing std::bad_alloc when there is no memory for the block.
    return new (std::nothrow) JRFxPositionResultValuesBlock(database, id);
}
