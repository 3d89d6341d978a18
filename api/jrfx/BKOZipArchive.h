// BKZipArchive: access to the ZIP archive of a JRFx file. Opens it by name or from memory,
// finds and lists entries (names with '\' as separator, letter case ignored), reads entries
// into memory as bytes, text, int, float and vector arrays, XML documents and images, writes
// them back, and sets the WinZip AES-256 password. Typed entries are values packed
// little-endian without a header.
//
// Every failure is recorded in the error holder and answered with false, -1 or null; a
// failure of the ZIP library closes the archive (Reopen opens it again). Entries are never
// unpacked beyond what their header declares, nor when that is more than
// KavZipUnpackBudget() bytes.
#pragma once

#include "BKOArray.h"
#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class BKRGBImage;
class BKXmlDocument;
class KavZipArchive;

// An archive held in memory: the caller keeps the bytes (and this record) alive while the
// archive is open, and for Reopen.
struct BKZipMemorySource
{
    const uint8_t* m_pData = nullptr;
    size_t m_nSize = 0;
};

class BKZipArchive : public BKObject, public BKErrorBase
{
public:
    enum OpenMode
    {
        kModify = 0,
        kReadOnly = 1,
        kCreate = 2
    };

    BKZipArchive();
    BKZipArchive(const BKZipArchive&) = delete;
    BKZipArchive& operator=(const BKZipArchive&) = delete;
    ~BKZipArchive() override;

    // From memory the archive is always opened read-only, whatever the mode.
    virtual bool Open(BKZipMemorySource* source, int mode);
    // Mode 0 modify and 1 read-only need an existing file; 2 creates the archive, which is
    // written when closed (an archive left empty is never written).
    virtual bool Open(const BKString& fileName, int mode);
    // Writes the changes of a modified archive. True, or false with 1106 when they could not
    // be written (the archive is closed either way).
    virtual bool Close();
    // Opens what was opened last again: read-only when that was read-only, else modify.
    bool Reopen();
    bool IsClosed() const;
    bool IsReadOnly() const { return m_bReadOnly; }
    BKString GetFileName() const { return m_strFileName; }
    static char16_t GetPathSeparator() { return u'\\'; }

    // The password for encrypted entries, and for encrypting entries added from now on; an
    // empty one removes it. Held in memory only until the archive is closed.
    bool SetPassword(const BKString& password);
    // True when the archive is open and an entry is encrypted.
    bool IsEncrypted();

    // Index of the entry, -1 when absent (nothing recorded) or on error.
    int FindFile(const BKString& name);
    // Appends the names of the entries in folder (given with '\'): those directly in it, or
    // with recursive also those of its subfolders.
    bool FindFiles(const BKString& folder, bool recursive, BKStringArray* files);
    // The folder part of the entry's name ("" at the top level); false without such entry.
    bool GetEntryFolder(int index, BKString& folder);

    // The unpacked size the entry declares; false (nothing recorded) when there is no such
    // entry.
    bool GetDeclaredSize(const BKString& name, uint64_t& size);
    // The bytes of an entry of at most mostBytes that is stored or deflated and not
    // encrypted, unpacked without libzip: nothing is recorded and the archive stays as it
    // was, also when false (for every other entry and on a failure).
    bool PeekEntry(const BKString& name, uint64_t mostBytes, std::string& bytes);

    // Entries that reads will ask for next, each with the most bytes it may declare.
    struct PrefetchRequest
    {
        BKString name;
        uint64_t mostBytes = 0;
    };
    // Unpacks the entries of a read-only archive at once, one worker thread per entry (as
    // many as BKGetParallelThreads allows), those of known size that fit the prefetch budget
    // together; every other entry is left to its read. The reads of these entries then take
    // their bytes (a failure as the read itself would have met it) instead of unpacking them.
    // Entries ahead are those that later requests are expected to read: they are unpacked
    // with the others only when the first of them is not held yet (a new round of reading
    // ahead), and they survive DropPrefetched(true). What an earlier call left and either
    // list names stays (it is not unpacked again); the rest is released. Nothing is recorded
    // here.
    void Prefetch(const std::vector<PrefetchRequest>& entries,
                  const std::vector<PrefetchRequest>& ahead = {});
    // Releases what no read took, but for the entries ahead with keepAhead.
    void DropPrefetched(bool keepAhead = false);
    // The most bytes the entries of one Prefetch hold: a quarter of the unpack budget, at
    // most 512 MiB.
    static uint64_t GetPrefetchBudget();

    // The entry's bytes handed to sink in pieces as they are unpacked, never held whole; a
    // sink answering false stops the read. Errors as ReadDataRaw records them.
    bool ReadDataPieces(const BKString& name,
                        const std::function<bool(const uint8_t*, size_t)>& sink);
    // A malloc'd buffer with the entry's bytes (release with free) and its size; null (size
    // 0) on failure and for an empty entry.
    uint8_t* ReadDataRaw(const BKString& name, int* size = nullptr);
    bool ReadData(const BKString& name, BKUbyteArray* data);
    // The entry's UTF-8 text; one trailing NUL is dropped. An empty entry fails with 1253.
    bool ReadDataString(const BKString& name, BKString* text);
    bool ReadIntData(const BKString& name, BKIntArray* data);
    bool ReadFloatData(const BKString& name, BKFloatArray* data);
    bool ReadVector(const BKString& name, BKVectorArray* data);
    // ".raw" entries (width, height, then RGB rows as the image stores them) or JPEG files.
    bool ReadImage(const BKString& name, BKRGBImage* image);
    // Parses the entry's text (a final byte other than '>', normally the line feed, is
    // dropped) and appends its nodes to the document. Nesting deeper than
    // BK_XML_MAX_NESTING is refused before parsing.
    bool ReadXmlFile(const BKString& name, BKXmlDocument* document);

    // An empty entry when data is null or count 0. With replace an entry of that name is
    // removed first; without it an existing name is refused with 1106.
    bool WriteDataRaw(const BKString& name, const void* data, size_t count, bool replace);
    bool WriteDataInt(const BKString& name, const BKIntArray& data);
    bool WriteDataFloat(const BKString& name, const BKFloatArray& data);
    bool WriteDataVector(const BKString& name, const BKVectorArray& data);
    // The printed document (a tab per level, a line feed after every line). An existing
    // entry is replaced with overwrite, else refused with 1102.
    bool WriteXmlFile(const BKString& name, const BKXmlDocument& document, bool overwrite);

protected:
    // Level -1: the library's default; flags: kKavZipAdd* of KavZip.h; the buffer size is
    // kept for the callers that ask (libzip chooses its own).
    void SetCompressionSettings(int level, int flags, int bufferSize);
    // Records code with "Error returned from file access library : " and the library's
    // description of its last failure.
    bool SetLibraryError(const BKString& location, int code);
    // A buffer for the declared size of an entry, or null when it cannot be made.
    using Allocator = std::function<uint8_t*(uint64_t size)>;
    // Takes over a malloc'd buffer of the size holding the entry (true), or declines (false).
    using Adopter = std::function<bool(uint8_t* buffer, uint64_t size)>;
    // Finds name and unpacks the whole entry into the buffer that allocate gives for its
    // declared size (not called for an empty entry); errors as ReadDataRaw records them. A
    // prefetched entry is offered to adopt first, when given, and else copied.
    bool ReadEntry(const BKString& name, const Allocator& allocate, uint64_t& size,
                   const Adopter* adopt = nullptr);

    // One entry unpacked beside others (UnpackTogether) into a buffer of its declared size.
    struct TogetherJob
    {
        int64_t index = -1;
        uint8_t* buffer = nullptr;
        uint64_t size = 0;
        // False for entries only the sequential reads unpack (encrypted, bzip2, ...).
        bool handled = false;
        bool ok = false;
        std::string error;
    };
    // Unpacks the entries of the archive as opened on the worker threads, the biggest first,
    // after faulting in the pages of their fresh buffers together (one thread faulting in
    // those of a big entry takes half as long as inflating it). Nothing is recorded here.
    void UnpackTogether(std::vector<TogetherJob>& jobs) const;

    // Counts the opens, closes, password changes, writes and library failures: what was
    // read from the archive holds while the count stays.
    uint64_t GetChangeCount() const { return m_iChangeCount; }
    void NoteChange() { ++m_iChangeCount; }

    std::unique_ptr<KavZipArchive> m_pZip;
    int m_iCompressionLevel = -1;
    int m_iAddFlags = 7;
    int m_iAddBufferSize = 65536;

private:
    template <class Array, class Value>
    bool ReadTyped(const BKString& name, Array* data, const char* function, const char* nullText);
    template <class Value>
    bool WriteTyped(const BKString& name, const Value* values, int count, const char* function,
                    const char* swapText, const char* failText);

    // What Prefetch unpacked and no read took yet, by entry index, for this change count.
    struct Prefetched
    {
        uint8_t* buffer = nullptr;
        uint64_t size = 0;
        bool ok = false;
        bool ahead = false;
        std::string error;
    };
    std::unordered_map<int64_t, Prefetched> m_aPrefetched;
    uint64_t m_iPrefetchChange = 0;

    BKString m_strFileName;
    BKZipMemorySource* m_pMemorySource = nullptr;
    bool m_bReadOnly = false;
    uint64_t m_iChangeCount = 0;
};
