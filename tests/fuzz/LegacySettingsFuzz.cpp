// Fuzz target of the legacy settings import: the input is the content of a JRF file, binary
// in either byte order (or text). The registered reader opens it, converts its legacy
// settings blocks into property groups and takes the default displacement scale from them.
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKOError.h"
#include "BKOMetaData.h"
#include "BKOPropertyGroup.h"
#include "JRFFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Errors are expected here; echoing each would only slow the run down.
    static const bool quiet = (BKSetErrorReporting(false), true);
    (void)quiet;
    static const std::string input = JRFFuzzTempPath("legacy-settings-fuzz");
    if (!JRFFuzzWriteFile(input, data, size))
        return 0;
    BKAUInterfaceJRFKavrio6 reader(nullptr);
    BKStringArray files;
    files.SetGrow(0, BKString(input.c_str()));
    if (reader.Open(files, nullptr))
    {
        auto* root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
        reader.GetProperties(root);
        // A second query continues the group IDs and finds the cached model box.
        reader.GetProperties(root);
        BKRefCountClass::Release(root);
        BKDatabaseMetaData meta(nullptr);
        reader.GetDisplacementInfo(meta);
        reader.Close();
    }
    remove(input.c_str());
    return 0;
}
