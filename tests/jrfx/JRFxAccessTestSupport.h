// Helpers of the JRFxAccess tests: the zipped fixtures, small archives of hand-written
// entries made for one test, and the error holder's code and texts.
#pragma once

#include "BKOError.h"
#include "BKOJRFxAccess.h"
#include "KavZip.h"
#include "TestArchives.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kavtest
{
// The password of the encrypted fixtures (made by 7z).
inline constexpr const char* kJRFxPassword = "Kav-Secret-42";

inline int ErrorCode(BKErrorBase& holder)
{
    BKError record;
    holder.GetError(record);
    return record.GetCode();
}

// The held error's own message; "" when nothing is held.
inline std::string ErrorMessage(BKErrorBase& holder)
{
    BKError record;
    if (!holder.GetError(record))
        return "";
    return U8(record.GetMessage());
}

// The whole chain with locations, for failure output and for searching it.
inline std::string ErrorText(BKErrorBase& holder)
{
    BKError record;
    if (!holder.GetError(record))
        return "";
    return U8(record.GetText(true, -1));
}

inline int CauseCode(BKErrorBase& holder)
{
    BKError record;
    if (!holder.GetError(record) || !record.GetCause())
        return 0;
    return record.GetCause()->GetCode();
}

// One entry: name with '/' or '\\', the bytes, the compression level (-1 deflated, 0 stored).
struct JRFxEntry
{
    std::string name;
    std::string bytes;
    int level = -1;
};

// Writes the entries in order (AES-256 with a non-empty password) to a new file in the
// sandbox, through libzip alone; false on failure.
inline bool WriteJRFxArchive(const std::string& path, const std::vector<JRFxEntry>& entries,
                             const std::string& password = "")
{
    KavZipArchive zip;
    if (!zip.Open(path, KavZipArchive::kCreate))
        return false;
    zip.SetPassword(password);
    for (const JRFxEntry& e : entries)
        if (zip.Add(e.name, e.bytes.data(), e.bytes.size(), e.level) != KavZipArchive::kAdded)
            return false;
    return zip.Close();
}

// A small archive of hand-written entries, opened read-only (or for modification).
class JRFxTestArchive
{
public:
    JRFxTestArchive(std::initializer_list<JRFxEntry> entries, int mode = 1)
        : JRFxTestArchive(std::vector<JRFxEntry>(entries), mode)
    {
    }
    explicit JRFxTestArchive(const std::vector<JRFxEntry>& entries, int mode = 1)
    {
        static int s_iCount = 0;
        m_sPath = SandboxDir() + "/work/made-" + std::to_string(++s_iCount) + ".zip";
        EXPECT_TRUE(WriteJRFxArchive(m_sPath, entries)) << m_sPath;
        EXPECT_TRUE(m_access.Open(BKString(m_sPath.c_str()), mode)) << ErrorText(m_access);
    }

    JRFxAccess& Access() { return m_access; }
    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
    JRFxAccess m_access;
};

// Path of a zipped fixture of tests/data (made before the tests run).
inline std::string JRFxArchive(const std::string& name)
{
    return ArchivePath(name);
}
} // namespace kavtest
