// Fuzz target of the JRF reader's precomputed items: the input is the content of a JRF file.
// It is opened by the JRF data interface, its property groups are read twice (cut-surface
// groups are completed from the file's blocks), and every getter of precomputed cut planes,
// cut surfaces and iso surfaces is asked for the definitions with IDs 0 to 3 over every state
// (the first few) and the state IDs 0 to 3, with a carpet plane and a moved cut surface among
// the definitions. With JRF_PRECOMPUTED_FUZZ_TRACE set each answer goes to stderr.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODisplayFeatures.h"
#include "BKOError.h"
#include "BKOFeatureSettings.h"
#include "BKOFrame.h"
#include "BKOJRFParser.h"
#include "BKOPropertyGroup.h"
#include "JRFFuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kMaxStates = 6;
constexpr int kItemIDs = 4;

void Trace(const char* getter, int id, int state, bool served, BKErrorBase& reader)
{
    static const bool on = getenv("JRF_PRECOMPUTED_FUZZ_TRACE") != nullptr;
    if (!on)
        return;
    BKError error;
    BKString text;
    if (reader.GetError(error))
        text = error.GetText(false, -1);
    fprintf(stderr, "%s %d state %d: %s %s\n", getter, id, state, served ? "served" : "no",
            text.GetAscii() ? text.GetAscii() : "");
}

void AskEveryGetter(BKDataJRFInterface& reader, BKFrame& frame, int stateID)
{
    for (int id = 0; id < kItemIDs; ++id)
    {
        BKCutPlaneSettings plane;
        plane.SetID(id);
        plane.SetNormal(BKVector(0.0f, 0.6f, 0.8f));
        plane.SetVectorResultAsDisplacement(id == 1);
        plane.SetMapScalarResultID(BKIntPair(1, -1));
        BKDisplayCutPlane cutPlane(&frame);
        Trace("cut plane", id, stateID,
              reader.GetCutPlane(&frame, &plane, stateID, id, &cutPlane, false), reader);
        reader.ClearError();

        BKCutSurfaceSettings surface;
        surface.SetID(id);
        if (id == 2)
        {
            BKMatrix4 shift;
            shift.Translate(1.0f, 0.0f, -2.0f);
            surface.SetMatrix(shift);
        }
        BKDisplayCutSurface cutSurface;
        Trace("cut surface", id, stateID,
              reader.GetCutSurface(&frame, &surface, stateID, id, &cutSurface, false), reader);
        reader.ClearError();

        BKIsoSurfaceSettings iso;
        iso.SetID(id);
        BKDisplayIsoSurface isoSurface;
        Trace("iso surface", id, stateID,
              reader.GetIsoSurface(&frame, &iso, stateID, id, &isoSurface, false), reader);
        reader.ClearError();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    static const std::string input = JRFFuzzTempPath("jrf-precomputed-fuzz");
    if (!JRFFuzzWriteFile(input, data, size))
        return 0;
    BKAUInterfaceJRFKavrio6 reader(nullptr);
    BKStringArray files;
    files.SetGrow(0, BKString(input.c_str()));
    if (!reader.Open(files, nullptr))
        return 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        auto* root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
        reader.GetProperties(root);
        BKRefCountClass::Release(root);
        reader.ClearError();
    }
    BKFrame frame;
    for (int stateID = 0; stateID < kItemIDs; ++stateID)
        AskEveryGetter(reader, frame, stateID);
    for (int i = 0; i < reader.GetNumStateRecords() && i < kMaxStates; ++i)
    {
        const int stateID = reader.GetStateRecord(i)->m_iStateID;
        if (stateID < 0 || stateID >= kItemIDs)
            AskEveryGetter(reader, frame, stateID);
    }
    reader.Close();
    return 0;
}
