/*
 * Decodes binary blocks of size-prefixed records with the help of tables that give the type and
 * default of each word of a record kind. ParseBlock takes the record counts from the block header;
 * ReadBlock then checks them against the data section, allocates the arrays and reads the records
 * in file order, so it depends on the counts ParseBlock left. A record is filled with defaults
 * when constructed, and ReadRecord overwrites what the declared size covers while counting down
 * the bytes left in the section. A change to a record's fields has to reach its run table, its
 * layout and its record type in the header together.
 */
#include "BKOJRFLegacyBlocks.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <span>

namespace
{
enum class Word : uint8_t
{
    Int,
    Float,
    Text
};

// Fields of one kind from a word on, each at the default before reading; a text field is 80
// bytes (20 words) of zero bytes.
struct FieldRun
{
    // A word index, whereas numFields counts fields: the run {1, 3, Text} covers words 1 to 60, so
    // the run after it starts at 61.
    int16_t first;
    int16_t numFields;
    Word kind;
    // A double holds each int32_t and each float exactly, FLT_MAX included, so one member serves
    // both kinds without rounding.
    double value;
};

constexpr int kTextWords = 20;

int FieldWords(Word kind)
{
    return kind == Word::Text ? kTextWords : 1;
}

// How a record is laid out and which declared sizes it accepts: sizes from minSize on (only
// minSize when exact); fields lying inside min(size, fullSize) are read, or, allOrNothing,
// every field when the size reaches fullSize and none otherwise.
struct Layout
{
    // Must equal the WORDS argument of the matching record type, because defaults and reads are
    // written into its array by these word indices.
    int numWords;
    // In bytes, with the size word included.
    int minSize;
    bool exact;
    bool allOrNothing;
    // The record name of the messages about its counts.
    const char16_t* name;
    const char16_t* sizeMessage;
    std::span<const FieldRun> runs;

    int FullSize() const { return numWords * 4; }
    // The smallest number of bytes a record of the kind takes in the data section.
    int SmallestSize() const { return std::max(minSize, 4); }
};

// Default of floats for which -1 or 0 is not used; code that tests for an unread field has to
// compare with exactly this value.
constexpr double kUndefined = FLT_MAX;

// Runs have to rise without gaps, since the record constructor sets its words through them alone
// and a skipped word would stay uninitialized. Here 1 + 11 + 13 + 1 + 4 words lead up to the text
// at 30, its 20 words end at 50, and five ints complete 55 words, or 220 bytes.
constexpr FieldRun kPartRuns[] = {{0, 1, Word::Int, 220},      {1, 11, Word::Int, -1},
                                  {12, 13, Word::Float, -1.0}, {25, 1, Word::Int, 0},
                                  {26, 4, Word::Float, -1.0},  {30, 1, Word::Text, 0},
                                  {50, 5, Word::Int, -1}};
const Layout kPart{
    55, 220, true, false, u"Part Attributes", u"Wrong size of Part Attributes struct", kPartRuns};

constexpr FieldRun kSettingsRuns[] = {{0, 1, Word::Int, 1224},
                                      {1, 12, Word::Int, -1},
                                      {13, 21, Word::Float, -1.0},
                                      {34, 3, Word::Int, -1},
                                      {37, 9, Word::Float, -1.0},
                                      {46, 2, Word::Int, -1},
                                      {48, 1, Word::Text, 0},
                                      {68, 13, Word::Int, -1},
                                      {81, 4, Word::Float, kUndefined},
                                      {85, 10, Word::Int, -1},
                                      {95, 15, Word::Float, kUndefined},
                                      {110, 1, Word::Text, 0},
                                      {130, 2, Word::Float, kUndefined},
                                      {132, 1, Word::Text, 0},
                                      {152, 1, Word::Int, -1},
                                      {153, 1, Word::Text, 0},
                                      {173, 1, Word::Int, -1},
                                      {174, 2, Word::Float, kUndefined},
                                      {176, 1, Word::Text, 0},
                                      {196, 2, Word::Int, -1},
                                      {198, 2, Word::Float, kUndefined},
                                      {200, 6, Word::Int, -1},
                                      {206, 8, Word::Float, kUndefined},
                                      {214, 16, Word::Int, -1},
                                      {230, 1, Word::Float, kUndefined},
                                      {231, 2, Word::Int, -1},
                                      {233, 1, Word::Int, -999},
                                      {234, 2, Word::Int, -1},
                                      {236, 2, Word::Float, kUndefined},
                                      {238, 10, Word::Int, -1},
                                      {248, 3, Word::Float, -1.0},
                                      {251, 1, Word::Int, -1},
                                      {252, 48, Word::Float, kUndefined},
                                      {300, 6, Word::Int, -1}};
// The full record takes 306 * 4 = 1224 bytes, but 948 are enough. A record of 948 bytes ends after
// word 236, so word 237 and those behind it keep their defaults.
const Layout kSettings{
    306,          948, false, false, u"Kavrio Settings", u"Wrong size of Kavrio Settings struct.",
    kSettingsRuns};

constexpr FieldRun kScalarRuns[] = {{0, 1, Word::Int, 28},
                                    {1, 2, Word::Float, kUndefined},
                                    {3, 2, Word::Int, -1},
                                    {5, 2, Word::Float, kUndefined}};
// A record of 24 bytes lacks the last float, word 6, which then stays at kUndefined; one of 28
// bytes fills the layout.
const Layout kScalar{
    7, 24, false, false, u"Scalar Settings", u"Wrong size of Scalar Settings struct.", kScalarRuns};

constexpr FieldRun kVectorRuns[] = {{0, 1, Word::Int, 72},
                                    {1, 1, Word::Float, kUndefined},
                                    {2, 1, Word::Int, -1},
                                    {3, 1, Word::Float, kUndefined},
                                    {4, 3, Word::Float, -1.0},
                                    {7, 3, Word::Int, -1},
                                    {10, 3, Word::Float, kUndefined},
                                    {13, 1, Word::Int, -1},
                                    {14, 2, Word::Float, kUndefined},
                                    {16, 2, Word::Int, -1}};
// The minimum is already the full 18 * 4 = 72 bytes, so a shorter record is refused, while a
// longer one is accepted and its surplus skipped.
const Layout kVector{
    18,         72, false, false, u"Vector Settings", u"Wrong size of Vector Settings struct.",
    kVectorRuns};

// Any declared size is taken; only one of 428 bytes or more carries the fields.
constexpr FieldRun kAuxiliaryRuns[] = {{0, 1, Word::Int, 428},  {1, 3, Word::Text, 0},
                                       {61, 4, Word::Int, -1},  {65, 2, Word::Float, -1.0},
                                       {67, 14, Word::Int, -1}, {81, 7, Word::Float, -1.0},
                                       {88, 6, Word::Int, -1},  {94, 3, Word::Float, 0.0},
                                       {97, 3, Word::Int, -1},  {100, 7, Word::Float, 0.0}};
// INT_MIN lets even zero and negative sizes pass the size test, which is why ReadRecord and
// SmallestSize treat anything below 4 as the 4 bytes of the size word.
const Layout kAuxiliary{107,
                        INT_MIN,
                        false,
                        true,
                        u"Auxiliary Settings",
                        u"Wrong size of Auxiliary Settings struct.",
                        kAuxiliaryRuns};

constexpr FieldRun kCutPlaneRuns[] = {
    {0, 1, Word::Int, 44}, {1, 6, Word::Float, kUndefined}, {7, 4, Word::Int, -1}};
// Being exact, this layout accepts 44 bytes and nothing else: a record of 48 is refused rather
// than read with its tail skipped.
const Layout kCutPlane{
    11, 44, true, false, u"Cutplane", u"Wrong size of Cutplane struct.", kCutPlaneRuns};

constexpr FieldRun kIsoSurfaceRuns[] = {{0, 1, Word::Int, 8}, {1, 1, Word::Float, kUndefined}};
const Layout kIsoSurface{
    2, 8, true, false, u"Iso Surface", u"Wrong size of Iso Surface struct.", kIsoSurfaceRuns};

constexpr FieldRun kParticleTraceRuns[] = {
    {0, 1, Word::Int, 44}, {1, 4, Word::Int, -1}, {5, 6, Word::Float, kUndefined}};
const Layout kParticleTrace{11,
                            44,
                            true,
                            false,
                            u"Particle Traces",
                            u"Wrong size of Particle Traces struct.",
                            kParticleTraceRuns};

constexpr FieldRun kTraceRuns[] = {{0, 1, Word::Int, 12}, {1, 2, Word::Int, -1}};
const Layout kTrace{3, 12, true, false, u"Trace", u"Wrong size of Trace struct.", kTraceRuns};

constexpr FieldRun kNodePlotRuns[] = {{0, 1, Word::Int, 12}, {1, 2, Word::Int, -1}};
const Layout kNodePlot{
    3, 12, true, false, u"Node Plot", u"Wrong size of Node Plot struct.", kNodePlotRuns};

const Layout& LayoutOf(JRFLegacyRecordKind kind)
{
    // The default branch serves node plots. A new kind needs a case of its own, or its records
    // would be handled with the node plot layout.
    switch (kind)
    {
    case JRFLegacyRecordKind::Part:
        return kPart;
    case JRFLegacyRecordKind::Settings:
        return kSettings;
    case JRFLegacyRecordKind::Scalar:
        return kScalar;
    case JRFLegacyRecordKind::Vector:
        return kVector;
    case JRFLegacyRecordKind::Auxiliary:
        return kAuxiliary;
    case JRFLegacyRecordKind::CutPlane:
        return kCutPlane;
    case JRFLegacyRecordKind::IsoSurface:
        return kIsoSurface;
    case JRFLegacyRecordKind::ParticleTrace:
        return kParticleTrace;
    case JRFLegacyRecordKind::Trace:
        return kTrace;
    default:
        return kNodePlot;
    }
}
} // namespace

// Called from the record constructor, so a freshly allocated array already holds valid defaults
// before ReadRecord touches it. Word 0 receives the full size as its default.
void JRFSetLegacyDefaults(JRFLegacyRecordKind kind, int32_t* words)
{
    for (const FieldRun& run : LayoutOf(kind).runs)
    {
        const int numWords = run.numFields * FieldWords(run.kind);
        for (int w = run.first; w < run.first + numWords; ++w)
        {
            if (run.kind == Word::Int)
                words[w] = static_cast<int32_t>(run.value);
            else if (run.kind == Word::Float)
                words[w] = std::bit_cast<int32_t>(static_cast<float>(run.value));
            else
                words[w] = 0;
        }
    }
}

BKString JRFLegacyText(const int32_t* field)
{
    // One byte more than the field, because a text that fills all 80 bytes carries no zero byte of
    // its own.
    char text[kTextWords * 4 + 1];
    std::memcpy(text, field, kTextWords * 4);
    text[kTextWords * 4] = 0;
    return BKString(text);
}

// ---------------------------------------------------------------------------------------

JRFLegacyBlock::JRFLegacyBlock(JRFParser* parser, int blockID, int typeIndex,
                               const char16_t* asciiMessage, const char16_t* writeMessage)
    : JRFBlock(parser, blockID), m_pszAsciiMessage(asciiMessage), m_pszWriteMessage(writeMessage)
{
    m_iBlockType = typeIndex;
}

bool JRFLegacyBlock::WriteBlock()
{
    return Error(m_pszWriteMessage);
}

bool JRFLegacyBlock::ParseHeader(int32_t* fields, int numFields)
{
    return ParseHere(
        [&]
        {
            if (m_pParser->IsASCII())
                return Error(m_pszAsciiMessage);
            int headerSize = 0;
            int dataSize = 0;
            // 8 bytes for the two sizes plus 4 per field: a single count makes 12 bytes, five
            // counts make 28.
            if (!ReadRecordStart(8 + 4 * numFields, headerSize, dataSize))
                return false;
            for (int i = 0; i < numFields; ++i)
                fields[i] = m_pParser->ReadOneInt();
            // A header longer than the known fields is skipped to its end first, so that the data
            // section is then skipped from its true start.
            return SkipRecordRest(headerSize) && SkipDataAndCheckEnd(dataSize);
        });
}

bool JRFLegacyBlock::CheckCounts(std::initializer_list<std::pair<JRFLegacyRecordKind, int>> counts)
{
    // A running total in 64 bits, as a count near INT_MAX times a record size is far beyond an
    // int. With 100 data bytes, two cut planes need 88 and two iso surfaces raise that to 104, so
    // the error names the iso surfaces.
    int64_t needed = 0;
    for (const auto& [kind, count] : counts)
    {
        const Layout& layout = LayoutOf(kind);
        // Records turns a negative count into 0, so it cannot lower the total and make room for
        // another kind.
        needed += static_cast<int64_t>(Records(count)) * layout.SmallestSize();
        if (needed > m_iDataSize)
            return Error(BKString::Formatted(u"The data section cannot hold %d %s records.", count,
                                             layout.name));
    }
    return true;
}

int JRFLegacyBlock::SumCounts(std::initializer_list<int> counts)
{
    // Adds the counts as the header gave them, in 64 bits, and clamps only the final sum, so the
    // result does not depend on their order.
    int64_t sum = 0;
    for (int count : counts)
        sum += count;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

bool JRFLegacyBlock::ReadRecord(JRFLegacyRecordKind kind, int32_t* words)
{
    const Layout& layout = LayoutOf(kind);
    // Without 4 bytes left there is no size word to read, and reading one would run into whatever
    // follows the data section.
    if (m_iSectionLeft < 4)
        return Error(layout.sizeMessage);
    // Restarts the byte count ahead of the size word, so that the count later compares directly
    // with the declared size, which includes that word.
    m_pParser->SetReadCount(0);
    const int32_t size = m_pParser->ReadOneInt();
    if (m_pParser->HasError())
        return FileError(layout.sizeMessage);
    m_iSectionLeft -= 4;
    const bool accepted = layout.exact ? size == layout.minSize : size >= layout.minSize;
    // The size word is already taken from m_iSectionLeft, hence the 4 less on this side. The
    // subtraction is done in 64 bits because an auxiliary record may declare a size near INT_MIN.
    if (!accepted || static_cast<int64_t>(size) - 4 > m_iSectionLeft)
        return Error(layout.sizeMessage);
    words[0] = size;

    // A limit of 4 covers just the size word, so no field passes the test below: an auxiliary
    // record of 427 bytes yields none, one of 428 yields all. Other kinds stop at the full layout,
    // so a settings record of 1300 bytes is read up to 1224.
    const int limit = layout.allOrNothing ? (size >= layout.FullSize() ? size : 4)
                                          : std::min(size, layout.FullSize());
    // The fields in file order up to the first one that does not lie wholly inside.
    [&]
    {
        for (const FieldRun& run : layout.runs)
        {
            const int width = FieldWords(run.kind);
            // Starts at word 1 at the earliest, since word 0 has been read as the size, and
            // advances by whole fields, 20 words for a text.
            for (int word = std::max<int>(run.first, 1); word < run.first + run.numFields * width;
                 word += width)
            {
                // Leaves both loops at once, as later fields lie further back still. A text that
                // is cut off is not read in part but keeps its zero bytes.
                if (4 * (word + width) > limit)
                    return;
                if (run.kind == Word::Text)
                    m_pParser->ReadC80(reinterpret_cast<char*>(words + word));
                else if (run.kind == Word::Float)
                    words[word] = std::bit_cast<int32_t>(m_pParser->ReadOneFloat());
                else
                    words[word] = m_pParser->ReadOneInt();
            }
        }
    }();
    if (m_pParser->HasError())
        return FileError(u"Error reading the block data");
    // What the fields did not consume: 76 bytes for a settings record of 1300, 2 for a scalar
    // record of 26. It is negative for an auxiliary size below 4, and then nothing is skipped.
    const int64_t rest = static_cast<int64_t>(size) - m_pParser->GetReadCount();
    if (rest > 0 && !m_pParser->SkipBytes(rest))
        return FileError(layout.sizeMessage);
    // The next record starts here, so the whole declared size is taken off, less the size word
    // deducted earlier. Sizes below 4 take off nothing more.
    m_iSectionLeft -= std::max<int64_t>(size, 4) - 4;
    return true;
}

// ---------------------------------------------------------------------------------------

JRFPartAttributesBlock::JRFPartAttributesBlock(JRFParser* parser, int blockID)
    : JRFLegacyBlock(parser, blockID, JRF_PARTATTRIBUTES,
                     u"ASCII version of Part Attributes Block is not implemented yet.",
                     u"JRFPartAttributesBlock::WriteBlock, not implemented yet")
{
    SetClassName("JRFPartAttributesBlock");
}

bool JRFPartAttributesBlock::ParseBlock()
{
    // The count member itself serves as the array of one field, so the header value lands in it
    // directly.
    return ParseHeader(&m_iNumPartRecords, 1);
}

bool JRFPartAttributesBlock::ReadBlock()
{
    // Allocate succeeds with a null array for a count of 0 or less; the added pointer test turns
    // that into a failure. The read step therefore runs with a positive count and can pass it on
    // unchanged.
    return ReadLegacyData(
        {{JRFLegacyRecordKind::Part, m_iNumPartRecords}},
        // A block without records has nothing to read either.
        [this] { return Allocate(m_pPartRecords, m_iNumPartRecords) && m_pPartRecords; },
        [this] { return ReadRecords(m_pPartRecords.get(), m_iNumPartRecords); });
}

int JRFPartAttributesBlock::GetNumEntries()
{
    return m_iNumPartRecords;
}

bool JRFPartAttributesBlock::FreeBlock()
{
    // The count is left alone here, so GetNumEntries still answers from the header, but pointers
    // obtained from GetPartRecords are no longer valid.
    m_pPartRecords.reset();
    return JRFBlock::FreeBlock();
}

// ---------------------------------------------------------------------------------------

JRFSettingsBlock::JRFSettingsBlock(JRFParser* parser, int blockID)
    : JRFLegacyBlock(parser, blockID, JRF_SETTINGS,
                     u"ASCII version of Kavrio Settings Block is not implemented yet.",
                     u"JRFSettingsBlock::WriteBlock, not implemented yet.")
{
    SetClassName("JRFSettingsBlock");
}

bool JRFSettingsBlock::ParseBlock()
{
    // Read into a local array first, so a failed parse leaves the members as they were.
    int32_t fields[4] = {0, 0, 0, 0};
    if (!ParseHeader(fields, 4))
        return false;
    // Only the low byte is the flag, as in GetFlag: a field of 1 is true, one of 256 is false.
    m_bHasSettings = (fields[0] & 0xFF) != 0;
    m_iNumScalarRecords = fields[1];
    m_iNumVectorRecords = fields[2];
    m_iNumAuxiliaryRecords = fields[3];
    return true;
}

bool JRFSettingsBlock::ReadBlock()
{
    // The kinds are listed in the order they are stored. The auxiliary count acts as a yes or no:
    // 3 still stands for a single record, both in this check and in the read.
    return ReadLegacyData(
        {{JRFLegacyRecordKind::Settings, m_bHasSettings ? 1 : 0},
         {JRFLegacyRecordKind::Scalar, m_iNumScalarRecords},
         {JRFLegacyRecordKind::Vector, m_iNumVectorRecords},
         {JRFLegacyRecordKind::Auxiliary, m_iNumAuxiliaryRecords > 0 ? 1 : 0}},
        [this]
        {
            // Only the arrays need room; the settings and auxiliary records are members of the
            // block.
            return Allocate(m_pScalarRecords, m_iNumScalarRecords) &&
                   Allocate(m_pVectorRecords, m_iNumVectorRecords);
        },
        [this]
        {
            // The && chain runs from left to right and so fixes the reading order, which must
            // remain that of the file. A record that is not declared is passed over without
            // reading, and the first failure ends the chain.
            return (!m_bHasSettings ||
                    ReadRecord(JRFLegacyRecordKind::Settings, m_Settings.aiWords)) &&
                   ReadRecords(m_pScalarRecords.get(), Records(m_iNumScalarRecords)) &&
                   ReadRecords(m_pVectorRecords.get(), Records(m_iNumVectorRecords)) &&
                   (m_iNumAuxiliaryRecords <= 0 ||
                    ReadRecord(JRFLegacyRecordKind::Auxiliary, m_Auxiliary.aiWords));
        });
}

int JRFSettingsBlock::GetNumEntries()
{
    // An auxiliary record is left out: with a settings record, 2 scalar, 1 vector and 1 auxiliary
    // record the result is 4.
    return SumCounts({m_bHasSettings ? 1 : 0, m_iNumScalarRecords, m_iNumVectorRecords});
}

bool JRFSettingsBlock::FreeBlock()
{
    m_pScalarRecords.reset();
    m_pVectorRecords.reset();
    return JRFBlock::FreeBlock();
}

// ---------------------------------------------------------------------------------------

JRFItemsBlock::JRFItemsBlock(JRFParser* parser, int blockID)
    : JRFLegacyBlock(parser, blockID, JRF_ITEMS,
                     u"ASCII version of Items Block is not implemented yet.",
                     u"JRFItemsBlock::WriteBlock, not implemented yet.")
{
    SetClassName("JRFItemsBlock");
}

bool JRFItemsBlock::ParseBlock()
{
    // Zeroed as a group and copied to the members only after the whole header has been parsed.
    int32_t fields[5] = {0, 0, 0, 0, 0};
    if (!ParseHeader(fields, 5))
        return false;
    m_iNumCutPlanes = fields[0];
    m_iNumIsoSurfaces = fields[1];
    m_iNumParticleTraces = fields[2];
    m_iNumTraces = fields[3];
    m_iNumNodePlots = fields[4];
    return true;
}

bool JRFItemsBlock::ReadBlock()
{
    // This list, the allocations and the reads name the same kinds; a kind missing from the list
    // would escape the size check, and one missing from the allocations would be read through a
    // null pointer.
    return ReadLegacyData(
        {{JRFLegacyRecordKind::CutPlane, m_iNumCutPlanes},
         {JRFLegacyRecordKind::IsoSurface, m_iNumIsoSurfaces},
         {JRFLegacyRecordKind::ParticleTrace, m_iNumParticleTraces},
         {JRFLegacyRecordKind::Trace, m_iNumTraces},
         {JRFLegacyRecordKind::NodePlot, m_iNumNodePlots}},
        [this]
        {
            // If one allocation fails the later ones are not tried, while the arrays already made
            // stay owned by their members.
            return Allocate(m_pCutPlanes, m_iNumCutPlanes) &&
                   Allocate(m_pIsoSurfaces, m_iNumIsoSurfaces) &&
                   Allocate(m_pParticleTraces, m_iNumParticleTraces) &&
                   Allocate(m_pTraces, m_iNumTraces) && Allocate(m_pNodePlots, m_iNumNodePlots);
        },
        [this]
        {
            // Records carry no tag for their kind, so position alone tells them apart, and
            // swapping two of these calls would read one kind's bytes with another's layout.
            return ReadRecords(m_pCutPlanes.get(), Records(m_iNumCutPlanes)) &&
                   ReadRecords(m_pIsoSurfaces.get(), Records(m_iNumIsoSurfaces)) &&
                   ReadRecords(m_pParticleTraces.get(), Records(m_iNumParticleTraces)) &&
                   ReadRecords(m_pTraces.get(), Records(m_iNumTraces)) &&
                   ReadRecords(m_pNodePlots.get(), Records(m_iNumNodePlots));
        });
}

int JRFItemsBlock::GetNumEntries()
{
    // With 2 cut planes, 1 iso surface, 5 particle traces, 3 traces and no node plots this gives
    // 6.
    return SumCounts({m_iNumCutPlanes, m_iNumIsoSurfaces, m_iNumTraces, m_iNumNodePlots});
}

bool JRFItemsBlock::FreeBlock()
{
    // Ends the life of the arrays behind the record getters, which return null from here on, while
    // the counts keep their parsed values in this method.
    m_pCutPlanes.reset();
    m_pIsoSurfaces.reset();
    m_pParticleTraces.reset();
    m_pTraces.reset();
    m_pNodePlots.reset();
    return JRFBlock::FreeBlock();
}
