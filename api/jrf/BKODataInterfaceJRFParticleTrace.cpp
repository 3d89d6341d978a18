// Precomputed particle traces: per state the "*RESULTS" blocks of a trace's points and of its
// times, scalars and vectors, named by the trace's item directory in an "*INTERNALSTRING"
// block.
#include "BKODataInterfaceJRF.h"

#include "BKODataInterfaceJRFInternal.h"
#include "BKODisplayFeatures.h"
#include "BKOJRFItemDirectory.h"
#include "BKOJRFMiscBlocks.h"
#include "BKOJRFStepBlocks.h"
#include "BKOJRFWords.h"
#include "BKOParticleTraceSettings.h"

using namespace jrfinterface;

namespace
{
const char* const kFunction = "BKDataJRFInterface::GetParticleTrace()";

// The blocks of a state line "state p,t,s,v".
enum : int
{
    FIELD_POSITIONS,
    FIELD_TIMES,
    FIELD_SCALARS,
    FIELD_VECTORS,
    NUM_FIELDS,
};

// The comma-separated fields after the state ID; an empty, unreadable or missing field
// reads 0.
void ReadTraceFields(const BKString& line, int32_t (&fields)[NUM_FIELDS])
{
    const char16_t* p = nullptr;
    const char16_t* end = nullptr;
    JRFLineBounds(line, p, end);
    int stateID = 0;
    if (!p || !JRFScanInt(p, end, stateID))
        return;
    for (int k = 0; k < NUM_FIELDS && p < end; ++k)
    {
        const char16_t* fieldEnd = p;
        while (fieldEnd < end && *fieldEnd != u',')
            ++fieldEnd;
        const char16_t* cursor = p;
        int value = 0;
        fields[k] = JRFScanInt(cursor, fieldEnd, value) ? value : 0;
        p = fieldEnd < end ? fieldEnd + 1 : end;
    }
}
} // namespace

bool BKDataJRFInterface::GetParticleTrace(BKFrame*, BKParticleTraceSettings* settings, int stateID,
                                          BKDisplayParticleTrace* out, bool)
{
    if (!settings || !out || !m_pParser)
        return false;
    JRFInternalStringBlock* directory = FindItemDirectory(u"%PARTICLETRACE", settings->GetID());
    BKString line;
    if (!directory || !JRFFindItemStateLine(directory->GetText(), stateID, line))
        return false;
    int32_t fields[NUM_FIELDS] = {0, 0, 0, 0};
    ReadTraceFields(line, fields);
    const BKString location = BK_LOCATION(kFunction);
    auto* positions = FindTyped<JRFResultBlock>(m_pParser, JRF_RESULTS, fields[FIELD_POSITIONS]);
    if (!positions)
        return SetError(location, kBlockNotFound, u"Could not find particle trace position block");
    if (!positions->ReadBlock())
        return SetErrorFrom(location, positions, kFileReadError, BKString());
    if (positions->GetDimension() != 3)
        return SetError(location, kInconsistentData, BKString());
    JRFResultBlock* values[NUM_FIELDS] = {};
    for (int k = FIELD_TIMES; k < NUM_FIELDS; ++k)
    {
        if (fields[k] < 0)
            continue;
        values[k] = FindTyped<JRFResultBlock>(m_pParser, JRF_RESULTS, fields[k]);
        if (!values[k])
            return SetError(location, kBlockNotFound, u"Could not find particle trace time block");
        if (!values[k]->ReadBlock())
            return SetErrorFrom(location, values[k], kFileReadError, BKString());
    }
    auto scalars = [&](int k) { return values[k] ? values[k]->GetScalarArray() : nullptr; };
    const BKVectorArray* vectors =
        values[FIELD_VECTORS] ? values[FIELD_VECTORS]->GetVectorArray() : nullptr;
    if (!out->Set(*positions->GetVectorArray(), scalars(FIELD_TIMES), scalars(FIELD_SCALARS),
                  vectors))
        return SetError(location, kAllocError, BKString());
    return true;
}
