// Fuzz target of the JRFx container: the input is opened as an archive in memory. Every
// main-document read, the case snapshots, the signature check and every entry in every
// typed form, as an image and as an XML document (and that document as case properties)
// are read; after a failure that closed the archive it is opened again.
#include "BKOError.h"
#include "BKOImage.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxProperties.h"
#include "BKOPropertyGroup.h"
#include "BKOXmlDocument.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Bounds the work of one input; an archive may list far more entries than it holds.
constexpr int kMaxEntries = 64;
constexpr int kMaxRecords = 16;

void ReadMainDocument(JRFxAccess& access)
{
    BKString text;
    access.GetVendorName(text);
    access.GetVendorAppName(text);
    access.GetVendorID();
    JRFxAccess::ExportDate date;
    access.GetExportDate(&date);
    access.GetDigitalSignature(&text);
    bool flags[4];
    access.GetFileDetails(&flags[0], &flags[1], &flags[2], &flags[3]);
    JRFxAccess::ViewportConfiguration config;
    access.GetViewportConfiguration(config);
    for (const char16_t* key : {u"KavPrimShowInfo", u"Marlo_ReportFile", u"Marlo_AuxFile000"})
        access.GetCustomConfigurationItem(BKString(key));

    const int databases = access.GetNumDatabases();
    for (int i = 0; i < databases && i < kMaxRecords; ++i)
    {
        JRFxAccess::DatabaseInfo info;
        if (access.GetDatabase(i, info))
        {
            JRFxAccess::DatabaseInfo byID;
            access.GetDatabaseByID(info.m_iID, byID);
        }
    }
    const int cases = access.GetNumCases();
    for (int i = 0; i < cases && i < kMaxRecords; ++i)
    {
        JRFxAccess::CaseInfo info;
        if (!access.GetCase(i, info))
            continue;
        BKRGBImage snapshot;
        access.GetCaseSnapshot(info.m_iID, &snapshot);
        if (access.IsClosed())
            access.Reopen();
    }
    access.CheckDigitalSignature();
    if (access.IsClosed())
        access.Reopen();
}

void ReadEntry(JRFxAccess& access, const BKString& name)
{
    int size = 0;
    std::free(access.ReadDataRaw(name, &size));
    BKUbyteArray bytes;
    access.ReadData(name, &bytes);
    BKString text;
    access.ReadDataString(name, &text);
    BKIntArray ints;
    access.ReadIntData(name, &ints);
    BKFloatArray floats;
    access.ReadFloatData(name, &floats);
    BKVectorArray vectors;
    access.ReadVector(name, &vectors);
    BKRGBImage image;
    access.ReadImage(name, &image);
    JRFxXmlDocument document(false);
    if (access.ReadXmlFile(name, &document))
    {
        BKJRFxProperties reader;
        BKPropertyGroupAPI root;
        reader.BKXmlReadPropertyGroups(document, &root);
    }
    access.ClearError();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    BKZipMemorySource source;
    source.m_pData = data;
    source.m_nSize = size;
    JRFxAccess access;
    if (!access.Open(&source, 1))
        return 0;
    access.IsEncrypted();
    ReadMainDocument(access);

    BKStringArray names;
    access.FindFiles(BKString(u""), true, &names);
    for (int i = 0; i < names.GetCount() && i < kMaxEntries; ++i)
    {
        if (access.IsClosed() && !access.Reopen())
            break;
        ReadEntry(access, names[i]);
    }
    // Once more with a password: encrypted entries now decrypt (or fail to).
    if (access.IsClosed() && !access.Reopen())
        return 0;
    access.SetPassword(BKString(u"PW"));
    if (access.IsPasswordValid())
        ReadMainDocument(access);
    return 0;
}
