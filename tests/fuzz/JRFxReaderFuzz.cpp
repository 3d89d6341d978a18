// Fuzz target of the JRFx reader, run on an archive held in memory. The input is either a
// ZIP archive as it is (it starts with "PK") or a bundle of entries that are stored
// uncompressed into an archive built here:
//   "@@ " name "\n" bytes, repeated; an entry's bytes run up to the next "\n@@ " or the end.
// Every database the main document lists (the first few, each ID once) is opened through a
// data-model database whose reader reads the memory archive and adopts the main document the
// first reader parsed, as the application opens them: metadata, every state with every result,
// section, displacement and transformation, the sets, queries on the first geometry, the 2D
// plots, the precomputed items, the case properties and the file-level getters, then a
// close, a reopen of the archive and a second metadata read. An encrypted archive is tried
// with the passwords of the examples and of the test fixtures. With JRFX_READER_FUZZ_TRACE
// set the outcome of each step goes to stderr.
#include "BKODataInterfaceJRFx.h"
#include "BKODataValueCollection.h"
#include "BKODatabase.h"
#include "BKOError.h"
#include "BKOFEMPart.h"
#include "BKOImage.h"
#include "BKOJRFxAccess.h"
#include "BKOMetaData.h"
#include "BKOPropertyGroup.h"
#include "BKOZipArchive.h"
#if __has_include("BKOFeatureSettings.h")
#include "BKODisplayFeatures.h"
#include "BKOFeatureSettings.h"
#define KAV_FUZZ_PRECOMPUTED 1
#endif

#include "FuzzStoredZip.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Bounds on the work of one input.
constexpr int kMaxDatabases = 3;
constexpr int kMaxStates = 6;
constexpr int kMaxResults = 8;
constexpr int kMaxRecords = 4;
constexpr size_t kMaxEntries = 128;

const char* const kPasswords[] = {"hexblock-example", "Kav-Secret-42"};

bool Tracing()
{
    static const bool on = getenv("JRFX_READER_FUZZ_TRACE") != nullptr;
    return on;
}

void Trace(const char* step, bool ok, BKErrorBase* holder = nullptr)
{
    if (!Tracing())
        return;
    BKError record;
    std::string text;
    if (!ok && holder && holder->GetError(record))
    {
        BKString message = record.GetText(false, -1);
        const char* ascii = message.GetAscii();
        text = ascii ? ascii : "";
    }
    fprintf(stderr, "%-28s %s %s\n", step, ok ? "ok" : "failed", text.c_str());
}

// The bundle's entries as a stored archive; empty when the input holds no entry.
std::vector<uint8_t> BundleArchive(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    kavfuzz::StoredZip zip;
    size_t count = 0;
    size_t at = input.rfind("@@ ", 0) == 0 ? 0 : input.find("\n@@ ");
    if (at != std::string::npos && at != 0)
        ++at;
    while (at != std::string::npos && count < kMaxEntries)
    {
        const size_t nameStart = at + 3;
        const size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string::npos)
            break;
        const size_t next = input.find("\n@@ ", nameEnd);
        const size_t end = next == std::string::npos ? input.size() : next;
        zip.Add(input.substr(nameStart, nameEnd - nameStart),
                input.substr(nameEnd + 1, end - (nameEnd + 1)));
        ++count;
        at = next == std::string::npos ? next : next + 1;
    }
    if (count == 0)
        return {};
    return zip.Finish();
}

// The reader a data-model database uses, opening the memory archive instead of a file.
class MemoryReader : public BKDataJRFxInterface
{
public:
    explicit MemoryReader(BKZipMemorySource* source)
        : BKDataJRFxInterface(nullptr), m_pSource(source)
    {
    }
    bool Open(const BKStringArray& files, BKProgress* progress) override
    {
        if (files.GetCount() != 1)
            return BKDataJRFxInterface::Open(files, progress);
        return OpenMemory(m_pSource, files[0], progress);
    }

private:
    BKZipMemorySource* m_pSource;
};

BKStringArray OneName(const std::string& name)
{
    BKStringArray names;
    names.SetGrow(0, BKString(name.c_str()));
    return names;
}

// Every (result ID, section ID) pair of the infos, -1 for a result without sections.
void AddResultPairs(const BKDataResultInfoINPArray& infos, BKIntPairArray& pairs)
{
    for (int i = 0; i < infos.GetCount() && pairs.GetCount() < kMaxResults; ++i)
    {
        const BKDataResultInfo* info = infos.Get(i);
        if (info->m_aiSectionIDs.GetCount() == 0)
            pairs.Add(BKIntPair(info->GetID(), -1));
        for (int k = 0; k < info->m_aiSectionIDs.GetCount() && pairs.GetCount() < kMaxResults; ++k)
            pairs.Add(BKIntPair(info->GetID(), info->m_aiSectionIDs[k]));
    }
}

template <class Infos> void AddIDs(const Infos& infos, BKIntArray& ids)
{
    for (int i = 0; i < infos.GetCount() && ids.GetCount() < kMaxResults; ++i)
        ids.Add(infos.Get(i)->GetID());
}

void LoadStates(BKDatabase& database, const BKDatabaseMetaData& meta)
{
    BKIntPairArray scalars, vectors, elements;
    BKIntArray displacements, transformations, sets;
    AddResultPairs(meta.m_apScalarInfo, scalars);
    AddResultPairs(meta.m_apVectorInfo, vectors);
    AddResultPairs(meta.m_apElementResultInfo, elements);
    AddIDs(meta.m_apDisplacementInfo, displacements);
    AddIDs(meta.m_apTransformationInfo, transformations);
    AddIDs(meta.m_apSetInfo, sets);

    BKDataStateSpec spec;
    spec.m_paScalarResults = &scalars;
    spec.m_paVectorResults = &vectors;
    spec.m_paElementResults = &elements;
    spec.m_paiDisplacements = &displacements;
    spec.m_paiTransformations = &transformations;
    for (int i = 0; i < meta.m_apStateInfo.GetCount() && i < kMaxStates; ++i)
    {
        const BKDataStateInfo* state = meta.m_apStateInfo.Get(i);
        if (!state->m_bGroup)
            Trace("AddState", database.AddState(state->GetID(), &spec, false, nullptr), &database);
    }
    Trace("AddSets", database.AddSets(sets), &database);
}

// Node and element items of the first parts, in the first states, for scalar and vector
// results.
void RunQueries(BKDataJRFxInterface& reader, BKDatabase& database, const BKDatabaseMetaData& meta)
{
    BKOArray<BKDataFEMGeometry*, BKDataFEMGeometry*> geometries;
    database.GetGeometries(geometries);
    BKDataFEMGeometry* geometry = geometries.GetCount() > 0 ? geometries[0] : nullptr;
    for (int dimension : {1, 3})
        for (int mapping : {1, 2})
        {
            BKFEMQuerySpec query;
            query.m_iModelID = 1;
            query.m_iDimension = dimension;
            query.m_iMapping = mapping;
            const BKDataResultInfoINPArray& results =
                dimension == 1 ? meta.m_apScalarInfo : meta.m_apVectorInfo;
            AddIDs(results, query.m_aiResultIDs);
            for (int i = 0; i < meta.m_apStateInfo.GetCount() && i < 2; ++i)
                query.m_aiStateIDs.Add(meta.m_apStateInfo.Get(i)->GetID());
            const int parts = geometry ? std::min(geometry->GetNumParts(), 2) : 1;
            for (int part = 0; part < parts; ++part)
                for (int item : {0, 1, 1000000})
                {
                    BKFEMQueryItem entry;
                    entry.m_iPartIndex = part;
                    entry.m_iItemIndex = item;
                    query.GetItems().SetAtGrow(query.GetNumItems(), entry);
                }
            query.SetGeometry(geometry);
            BKDataValueCollection values;
            Trace("Query", reader.Query(query, values, nullptr), &reader);
        }
}

void ReadPlots(BKDataJRFxInterface& reader)
{
    const int plots = reader.GetNumPlots();
    for (int p = -1; p <= plots && p < kMaxRecords; ++p)
    {
        reader.GetPlotName(p);
        reader.FindPlotIndex(p);
        const int xs = reader.GetNumPlotXVariables(p);
        const int ys = reader.GetNumPlotYVariables(p);
        reader.GetPlotXVariableNames(p);
        reader.GetPlotYVariableNames(p);
        reader.GetPlotXVariableUnits(p);
        reader.GetPlotYVariableUnits(p);
        for (int x = -1; x <= xs && x < kMaxRecords; ++x)
            for (int y = -1; y <= ys && y < kMaxRecords; ++y)
            {
                BKFloatArray xValues, yValues;
                reader.GetPlotValues(p, x, y, xValues, yValues);
            }
    }
    Trace("Plots", true);
}

void ReadPrecomputedItems(BKDataJRFxInterface& reader, const BKDatabaseMetaData& meta)
{
#ifdef KAV_FUZZ_PRECOMPUTED
    for (int i = 0; i < meta.m_apStateInfo.GetCount() && i < 2; ++i)
    {
        const int stateID = meta.m_apStateInfo.Get(i)->GetID();
        for (int id = 0; id < 3; ++id)
        {
            BKCutPlaneSettings plane;
            plane.SetID(id);
            plane.SetVectorResultAsDisplacement(id == 1);
            BKDisplayCutPlane cutPlane;
            Trace("GetCutPlane", reader.GetCutPlane(nullptr, &plane, stateID, id, &cutPlane, false),
                  &reader);
            BKCutSurfaceSettings surface;
            surface.SetID(id);
            BKDisplayCutSurface cutSurface;
            reader.GetCutSurface(nullptr, &surface, stateID, id, &cutSurface, false);
            BKIsoSurfaceSettings iso;
            iso.SetID(id);
            BKDisplayIsoSurface isoSurface;
            reader.GetIsoSurface(nullptr, &iso, stateID, id, &isoSurface, false);
            BKParticleTraceSettings trace;
            trace.SetID(id);
            BKDisplayParticleTrace particles;
            reader.GetParticleTrace(nullptr, &trace, stateID, &particles, false);
            reader.ClearError();
        }
    }
#else
    (void)reader;
    (void)meta;
#endif
}

void ReadFileLevel(BKDataJRFxInterface& reader)
{
    BKString text;
    reader.GetVendorName(text);
    reader.GetVendorAppName(text);
    reader.GetVendorID();
    JRFxAccess::ExportDate date;
    reader.GetExportDate(date);
    for (const char16_t* key : {u"KavPrimShowInfo", u"KavPrimOverrideInputID", u"Marlo_ReportFile"})
        reader.GetCustomConfigurationItem(BKString(key));
    const int databases = reader.GetNumDatabases();
    for (int i = 0; i < databases && i < kMaxRecords; ++i)
    {
        JRFxAccess::DatabaseInfo info;
        reader.GetDatabase(i, info);
    }
    const int cases = reader.GetNumCases();
    for (int i = 0; i < cases && i < kMaxRecords; ++i)
    {
        JRFxAccess::CaseInfo info;
        if (!reader.GetCase(i, info))
            continue;
        reader.GetCaseDescription(info.m_iID, text);
        BKRGBImage snapshot;
        reader.GetCaseSnapshot(info.m_iID, snapshot);
        BKPropertyGroupAPI group;
        Trace("GetCaseProperties", reader.GetCaseProperties(info.m_iID, &group), &reader);
        reader.ClearError();
        if (reader.GetAccess() && reader.GetAccess()->IsClosed())
            reader.OpenFile();
    }
    BKPropertyGroupAPI first;
    reader.GetProperties(&first);
    reader.ClearError();
}

void RunDatabase(BKZipMemorySource& source, int databaseID, const char* password,
                 const std::shared_ptr<const JRFxAccess::MainDocument>& main)
{
    auto* reader = new MemoryReader(&source);
    if (password)
        reader->SetPassword(BKString(password));
    reader->ShareMainDocument(main);
    BKDatabase database;
    database.SetInterface(reader);
    database.SetFileNames(OneName("memory.jrfx|" + std::to_string(databaseID)));
    const bool opened = database.Open(nullptr);
    Trace("Open", opened, &database);
    if (!opened)
        return;
    const BKDatabaseMetaData& meta = *database.GetMetaData();
    LoadStates(database, meta);
    RunQueries(*reader, database, meta);
    reader->ClearError();
    ReadPlots(*reader);
    reader->ClearError();
    ReadPrecomputedItems(*reader, meta);
    ReadFileLevel(*reader);

    reader->Close();
    Trace("OpenFile", reader->OpenFile(), reader);
    BKDatabaseMetaData again(nullptr);
    Trace("GetFileDetails again", reader->GetFileDetails(&again, nullptr), reader);
    reader->CloseFile();
    database.Close();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;

    std::vector<uint8_t> bytes;
    if (size >= 2 && data[0] == 'P' && data[1] == 'K')
        bytes.assign(data, data + size);
    else
        bytes = BundleArchive(data, size);
    if (bytes.empty())
        return 0;
    BKZipMemorySource source;
    source.m_pData = bytes.data();
    source.m_nSize = bytes.size();

    // The databases listed, read by a reader of the first one; an encrypted archive is
    // tried with each known password.
    // The passwords are tried only on an archive with encrypted entries (each try costs a
    // key derivation).
    bool encrypted = false;
    {
        JRFxAccess access;
        encrypted = access.Open(&source, JRFxAccess::kReadOnly) && access.IsEncrypted();
    }
    const char* password = nullptr;
    std::vector<int> ids;
    std::shared_ptr<const JRFxAccess::MainDocument> main;
    for (int attempt = 0; attempt <= (encrypted ? 2 : 0) && ids.empty(); ++attempt)
    {
        MemoryReader probe(&source);
        if (attempt > 0)
            probe.SetPassword(BKString(kPasswords[attempt - 1]));
        // A refused first database does not stop the others.
        Trace("Open first", probe.Open(OneName("memory.jrfx"), nullptr), &probe);
        const int count = probe.GetNumDatabases();
        for (int i = 0; i < count && i < kMaxDatabases; ++i)
        {
            JRFxAccess::DatabaseInfo info;
            if (probe.GetDatabase(i, info) &&
                std::find(ids.begin(), ids.end(), info.m_iID) == ids.end())
                ids.push_back(info.m_iID);
        }
        password = attempt > 0 ? kPasswords[attempt - 1] : nullptr;
        if (probe.GetAccess())
            main = probe.GetAccess()->ShareMainDocument();
    }
    for (int id : ids)
        RunDatabase(source, id, password, main);
    return 0;
}
