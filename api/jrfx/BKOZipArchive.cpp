/*
 * Opens a zip archive from a file or from memory, reads and writes its entries, and turns library
 * failures into numeric error codes with a text. The read methods for raw data, typed arrays,
 * strings, images and XML end in ReadEntry, which hands over a buffer unpacked earlier by Prefetch
 * or unpacks the entry on the spot. Writes go through WriteDataRaw or WriteXmlFile to the
 * library's Add. Prefetched buffers are keyed by entry index and belong to one state of the
 * archive: NoteChange moves the change count on, and once it differs from m_iPrefetchChange the
 * buffers are dropped before use. An archive has to be closed before it can be opened again.
 */
#include "BKOZipArchive.h"

#include "BKOFile.h"
#include "BKOImage.h"
#include "BKOImageJPEG.h"
#include "BKOParallel.h"
#include "BKOXmlDocument.h"
#include "KavZip.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kGeneralError = 1001;
constexpr int kIllegalParameters = 1004;
constexpr int kNoData = 1006;
constexpr int kFileNotFound = 1101;
constexpr int kFileCreationError = 1102;
constexpr int kNoFileName = 1103;
constexpr int kFileOpenError = 1104;
constexpr int kFileReadError = 1105;
constexpr int kFileWriteError = 1106;
constexpr int kExtractError = 1253;
constexpr int kFileReadOnly = 1254;

constexpr const char* kLibraryError = "Error returned from file access library : ";
// Entries of a method without a bounded ratio above this size grow as they are unpacked.
constexpr uint64_t kGrownUnpackAbove = uint64_t(16) << 20;

// UTF-8 of a text; the buffer is wiped before it is released (it may hold a password).
std::string ToUtf8(const BKString& text)
{
    // The reported length is taken to include the closing zero, so a text of 3 bytes reports 4 and
    // the string receives 3. The max keeps a length of 0 from turning into a huge size_t.
    int length = 0;
    char* bytes = text.ToUTF8(&length);
    if (!bytes)
        return std::string();
    std::string result(bytes, size_t(std::max(length - 1, 0)));
    // A plain memset just before delete[] could be optimized away as a dead store; explicit_bzero
    // is guaranteed to stay.
    if (length > 0)
        explicit_bzero(bytes, size_t(length));
    delete[] bytes;
    return result;
}

BKString FromUtf8(const std::string& text)
{
    BKString result;
    // SetUTF8 takes an int length, so a longer text is cut at INT_MAX rather than passed on as a
    // negative number.
    result.SetUTF8(text.c_str(), int(std::min<size_t>(text.size(), INT_MAX)));
    return result;
}

// Stored values are little-endian; a big-endian host swaps every 4-byte value.
void SwapWords(void* data, size_t words)
{
    if constexpr (std::endian::native == std::endian::big)
    {
        uint32_t* w = static_cast<uint32_t*>(data);
        for (size_t i = 0; i < words; ++i)
            w[i] = __builtin_bswap32(w[i]);
    }
    else
    {
        (void)data;
        (void)words;
    }
}

// Looks at the last four characters without regard to case, so "map.RAW" passes. The length is
// tested first because Mid would otherwise get a negative start for a shorter name.
bool HasRawExtension(const BKString& name)
{
    const int length = name.GetLength();
    return length >= 4 && name.Mid(length - 4).CompareNoCase(BKString(".raw")) == 0;
}

// The buffers of entries unpacked together are faulted in on the worker threads in pieces
// of this size.
constexpr uint64_t kFaultPiece = uint64_t(1) << 20;
// Entries of this size and more have their CRC computed in such pieces on the worker threads
// once they are unpacked.
constexpr uint64_t kCrcPiecesAbove = uint64_t(4) << 20;

// Asks the kernel for the bytes' whole pages, for writing. Nothing happens on kernels
// without the advice: the inflation then faults them in itself.
void FaultIn(uint8_t* bytes, uint64_t count)
{
#ifdef MADV_POPULATE_WRITE
    // sysconf returns -1 when it fails; the lower bound of 1 keeps the divisions below from using
    // a zero or negative page size.
    static const uintptr_t page = uintptr_t(std::max<long>(sysconf(_SC_PAGESIZE), 1));
    // The range is rounded inwards, so partial pages at either end are left to fault in normally.
    // With pages of 4096, bytes at address 5000 and a count of 10000, from is 8192 and to is
    // 12288: one page is requested. A range without a whole page gives to <= from, and nothing is
    // asked for.
    const uintptr_t from = (uintptr_t(bytes) + page - 1) / page * page;
    const uintptr_t to = (uintptr_t(bytes) + count) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)bytes;
    (void)count;
#endif
}

// Puts the value together byte by byte, which works on a host of either byte order and at an
// unaligned address. The bytes are widened to unsigned first, so that shifting the top one by 24
// cannot overflow a signed int. The bytes 1, 2, 0, 0 give 513.
int32_t ReadInt32LE(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}
} // namespace

// With nothrow the library object may be null when memory is short. IsClosed counts that as closed
// and SetLibraryError has its own text for it, so other methods must pass an IsClosed test before
// they use m_pZip.
BKZipArchive::BKZipArchive() : BKErrorBase(true), m_pZip(new (std::nothrow) KavZipArchive)
{
    SetClassName("BKZipArchive");
    SetCompressionSettings(-1, kKavZipAddDefault, 65536);
}

BKZipArchive::~BKZipArchive()
{
    BKZipArchive::Close();
    DropPrefetched();
}

// The level and flags take effect for entries added afterwards. WriteDataRaw ignores them for an
// empty entry.
void BKZipArchive::SetCompressionSettings(int level, int flags, int bufferSize)
{
    m_iCompressionLevel = level;
    m_iAddFlags = flags;
    m_iAddBufferSize = bufferSize;
}

// Counts as a change of the archive because a failing library call may have closed it: buffers
// prefetched before the failure must not serve a later read. The result of SetError is passed back
// so that callers can return this call directly.
bool BKZipArchive::SetLibraryError(const BKString& location, int code)
{
    NoteChange();
    const std::string text = m_pZip ? m_pZip->GetErrorText() : std::string("No archive object");
    return SetError(location, code, BKString(kLibraryError) + FromUtf8(text));
}

// The state is asked of the library each time and not remembered here, since the library can close
// the archive by itself when a read fails.
bool BKZipArchive::IsClosed() const
{
    return !m_pZip || !m_pZip->IsOpen();
}

// Opens an archive held in memory. Just the pointer to the source is kept for Reopen, so the
// source object has to live for as long as Reopen may be called. A null source or a mode out of
// range opens nothing and ends in the "still closed" error.
bool BKZipArchive::Open(BKZipMemorySource* source, int mode)
{
    const BKString location = BK_LOCATION("BKZipArchive::Open");
    if (!IsClosed())
        return SetError(location, kFileOpenError, "The archive is open, close it before opening.");
    NoteChange();
    m_strFileName = BKString(u"");
    m_pMemorySource = source;
    // Archives in memory are read-only whatever the mode says, so WriteDataRaw and WriteXmlFile
    // refuse them and Prefetch accepts them. The mode merely chooses the error code below.
    m_bReadOnly = true;
    if (m_pZip && source && mode >= kModify && mode <= kCreate)
    {
        if (!m_pZip->OpenMemory(source->m_pData, source->m_nSize))
            return SetLibraryError(location, mode == kCreate ? kFileCreationError : kFileReadError);
    }
    if (IsClosed())
        return SetError(location, kFileOpenError, "File still closed after opening it.");
    return true;
}

// Creating needs no existing file, while modifying and reading do, and their absence is reported
// as file not found before the library is asked. A mode that is none of the three leaves tried
// false, so nothing is opened and the last check reports it.
bool BKZipArchive::Open(const BKString& fileName, int mode)
{
    const BKString location = BK_LOCATION("BKZipArchive::Open");
    if (!IsClosed())
        return SetError(location, kFileOpenError, "The archive is open, close it before opening.");
    if (fileName.IsBlank())
        return SetError(location, kNoFileName, BKString());
    NoteChange();
    // Set before the file is looked at, so that a Reopen after a failed Open tries the same name
    // again.
    m_strFileName = fileName;
    m_pMemorySource = nullptr;
    std::string path;
    if (!BKFileSystemName(fileName, path))
        return SetError(location, kFileNotFound, "File name '%s'", fileName.GetText());
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    bool tried = false;
    if (mode == kCreate)
    {
        m_bReadOnly = false;
        tried = true;
    }
    else if (mode == kModify || mode == kReadOnly)
    {
        if (!exists)
            return SetError(location, kFileNotFound, "File name '%s'", fileName.GetText());
        m_bReadOnly = mode == kReadOnly;
        tried = true;
    }
    // The mode is handed on by its number, so the values of this class's modes and of
    // KavZipArchive::Mode have to agree.
    if (tried && m_pZip && !m_pZip->Open(path, KavZipArchive::Mode(mode)))
        return SetLibraryError(location, mode == kCreate ? kFileCreationError : kFileReadError);
    if (IsClosed())
        return SetError(location, kFileOpenError, "File still closed after opening it.");
    return true;
}

// Prefetched buffers are released even if the archive is closed already, because the library may
// have closed it on an error while buffers were still held. Closing a closed archive succeeds.
bool BKZipArchive::Close()
{
    DropPrefetched();
    if (IsClosed())
        return true;
    NoteChange();
    if (!m_pZip->Close())
        return SetLibraryError(BK_LOCATION("BKZipArchive::Close"), kFileWriteError);
    return true;
}

// Opens the last source again with the access it had. An archive opened with kCreate comes back as
// kModify, since creating it anew would lose the entries written so far. Open refuses while the
// archive is open, so Close has to come first.
bool BKZipArchive::Reopen()
{
    const int mode = m_bReadOnly ? kReadOnly : kModify;
    if (m_pMemorySource)
        return Open(m_pMemorySource, mode);
    return Open(m_strFileName, mode);
}

// The archive must be open, as the password is given to the library object directly. The local
// UTF-8 copy is wiped once the library has been called, and the change count moves on so that
// entries prefetched under the earlier password are dropped.
bool BKZipArchive::SetPassword(const BKString& password)
{
    const BKString location = BK_LOCATION("BKZipArchive::SetPassword");
    if (IsClosed())
        return SetError(location, kGeneralError, "File is closed");
    NoteChange();
    std::string text = ToUtf8(password);
    m_pZip->SetPassword(text);
    if (!text.empty())
        explicit_bzero(text.data(), text.size());
    return true;
}

// One encrypted entry is enough for true. Entries whose header cannot be read are passed over, and
// a closed archive counts as not encrypted.
bool BKZipArchive::IsEncrypted()
{
    if (IsClosed())
        return false;
    KavZipHeader header;
    for (int64_t i = 0; i < m_pZip->GetCount(); ++i)
    {
        if (m_pZip->GetHeader(i, header) && header.encryptionMethod != kKavZipNoEncryption)
            return true;
    }
    return false;
}

// Looks a name up with slashes turned into backslashes, so "sub/a.bin" is searched as "sub\a.bin".
// A closed archive or a blank name sets an error; a name that is simply absent gives a negative
// index without one, and it is for the caller to decide whether that is a failure.
int BKZipArchive::FindFile(const BKString& name)
{
    const BKString location = BK_LOCATION("BKZipArchive::FindFile");
    BKString path = name;
    path.ReplaceChar(u'/', u'\\');
    if (IsClosed())
    {
        SetError(location, kFileOpenError, "Archive is not open.");
        return -1;
    }
    if (path.IsBlank())
    {
        SetError(location, kNoFileName, "No such file name: '%s'", path.GetText());
        return -1;
    }
    if (m_pZip->GetCount() == 0)
        return -1;
    const int64_t index = m_pZip->Find(ToUtf8(path));
    // The library counts in 64 bits and this method returns an int; an index that does not fit is
    // treated as not found rather than truncated to some other entry.
    if (index > INT_MAX)
        return -1;
    return int(index);
}

// Takes the part of the name before the last backslash: "a\b\c.txt" gives "a\b", and "c.txt" gives
// an empty folder.
bool BKZipArchive::GetEntryFolder(int index, BKString& folder)
{
    KavZipHeader header;
    if (IsClosed() || !m_pZip->GetHeader(index, header))
        return false;
    const size_t last = header.name.rfind('\\');
    folder = FromUtf8(last == std::string::npos ? std::string() : header.name.substr(0, last));
    return true;
}

// Appends the full names of the matching entries to what the array already holds. The folder is
// compared as given, so it needs backslashes between its parts and none at its end. A closed
// archive yields no names and no error.
bool BKZipArchive::FindFiles(const BKString& folder, bool recursive, BKStringArray* files)
{
    const BKString location = BK_LOCATION("BKZipArchive::FindFiles");
    if (!files)
        return SetError(location, kNoData, "Array with filenames is NULL");
    if (IsClosed())
        return true;
    const int folderLength = folder.GetLength();
    const int folderDepth = folder.CountChar(u'\\');
    for (int64_t i = 0; i < m_pZip->GetCount() && i <= INT_MAX; ++i)
    {
        BKString part;
        KavZipHeader header;
        if (!m_pZip->GetHeader(i, header) || !GetEntryFolder(int(i), part))
        {
            // A header that cannot be read is skipped, unless the failure made the library close
            // the archive: then the rest of the list cannot be had and the call fails.
            if (IsClosed())
                return SetLibraryError(location, kFileReadError);
            continue;
        }
        bool pass;
        if (folderLength > 0)
        {
            // An entry belongs to the folder if its own folder is the same or goes on with a
            // backslash right after it. For "maps" that takes in "maps\north" but not "maps2",
            // which shares just the leading letters.
            pass = part == folder ||
                   (part.GetLength() > folderLength && part.Compare(folder, folderLength) == 0 &&
                    part.GetText()[folderLength] == u'\\');
            // A subfolder has at least one backslash more than the folder asked for, so equal
            // depth leaves just the entries directly in it.
            if (pass && !recursive)
                pass = part.CountChar(u'\\') == folderDepth;
        }
        else
        {
            pass = recursive || part.CountChar(u'\\') == 0;
        }
        if (pass && !files->SetGrow(files->GetCount(), FromUtf8(header.name)))
            return SetAllocError(location);
    }
    return true;
}

// Unlike FindFile this sets no error: a closed archive, a blank or an unknown name gives false and
// a size of 0. The size is what the header declares; nothing is unpacked to confirm it.
bool BKZipArchive::GetDeclaredSize(const BKString& name, uint64_t& size)
{
    size = 0;
    if (IsClosed())
        return false;
    BKString path = name;
    path.ReplaceChar(u'/', u'\\');
    const int64_t index = path.IsBlank() ? -1 : m_pZip->Find(ToUtf8(path));
    KavZipHeader header;
    if (index < 0 || !m_pZip->GetHeader(index, header))
        return false;
    size = header.size;
    return true;
}

// A quarter of the unpack budget, but at most 512 MiB: a budget of 1 GiB gives 256 MiB, and one of
// 4 GiB gives the full 512 MiB.
uint64_t BKZipArchive::GetPrefetchBudget()
{
    return std::min<uint64_t>(KavZipUnpackBudget() / 4, uint64_t(512) << 20);
}

// Reads a small entry without touching this object's error state: the library's description lands
// in a local string and is discarded. The limit and the check of the declared size come before the
// resize, so a header alone cannot cause a large allocation. On false, bytes is empty.
bool BKZipArchive::PeekEntry(const BKString& name, uint64_t mostBytes, std::string& bytes)
{
    bytes.clear();
    if (IsClosed())
        return false;
    BKString path = name;
    path.ReplaceChar(u'/', u'\\');
    const int64_t index = path.IsBlank() ? -1 : m_pZip->Find(ToUtf8(path));
    KavZipHeader header;
    if (index < 0 || !m_pZip->GetHeader(index, header) || header.size > mostBytes ||
        !m_pZip->CanHoldDeclaredSize(index))
        return false;
    try
    {
        bytes.resize(size_t(header.size));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    std::string error;
    if (m_pZip->UnpackConcurrent(index, bytes.data(), header.size, error) ==
        KavZipArchive::kUnpacked)
        return true;
    bytes.clear();
    return false;
}

// The map holds raw pointers, so each buffer has to be freed before its entry is erased. Failed
// entries hold a null buffer, which free accepts. With keepAhead the entries marked as fetched
// ahead stay.
void BKZipArchive::DropPrefetched(bool keepAhead)
{
    for (auto entry = m_aPrefetched.begin(); entry != m_aPrefetched.end();)
    {
        if (keepAhead && entry->second.ahead)
        {
            ++entry;
            continue;
        }
        std::free(entry->second.buffer);
        entry = m_aPrefetched.erase(entry);
    }
}

// Runs three parallel rounds, each finished before the next begins: fault in pages and read the
// biggest entry's packed bytes, inflate, then compute the CRCs of big entries. A worker writes
// just to the job or piece it was given, so the results need no lock. The outcome is left in each
// job's handled, ok and error.
void BKZipArchive::UnpackTogether(std::vector<TogetherJob>& jobs) const
{
    const KavZipArchive* zip = m_pZip.get();
    if (!zip)
        return;
    // The entries go to the workers one at a time, the biggest first, so that the longest
    // inflation starts at once and the others share the rest.
    std::vector<size_t> order(jobs.size());
    // Indices are sorted instead of the jobs, because Prefetch keeps a second list that runs
    // parallel to jobs. Sizes of 5, 40 and 12 give the order 1, 2, 0.
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&jobs](size_t a, size_t b) { return jobs[a].size > jobs[b].size; });

    // First the pages, all buffers' pieces at once (faulting them in beside the inflations
    // measured slower: the two contend for the process's memory map), and the packed bytes
    // of the biggest entry, whose inflation all others wait for, read in pieces beside them.
    struct Piece
    {
        uint8_t* bytes;
        uint64_t count;
        uint64_t readFrom; // archive offset; UINT64_MAX to fault the bytes in
    };
    std::vector<Piece> pieces;
    // A buffer of 2.5 MiB becomes pieces of 1, 1 and 0.5 MiB. A job without a buffer adds none.
    for (const TogetherJob& job : jobs)
        for (uint64_t at = 0; job.buffer && at < job.size; at += kFaultPiece)
            pieces.push_back({job.buffer + at, std::min(kFaultPiece, job.size - at), UINT64_MAX});
    std::unique_ptr<uint8_t, decltype(&std::free)> leadPacked(nullptr, &std::free);
    KavZipArchive::ConcurrentHelp leadHelp;
    if (!order.empty())
    {
        const TogetherJob& lead = jobs[order.front()];
        KavZipArchive::PackedPlace place;
        std::string error;
        // Reading ahead pays only if the packed bytes are not in memory already and fill more than
        // one piece. Holding the count to the unpacked size bounds the extra allocation by one
        // that was already accepted. If malloc fails, leadPacked stays null, no read pieces are
        // added and the inflation reads for itself.
        if (lead.buffer && zip->LocatePacked(lead.index, place, error) && !place.memory &&
            place.deflated && place.count > kFaultPiece && place.count <= lead.size)
            leadPacked.reset(static_cast<uint8_t*>(std::malloc(size_t(place.count))));
        for (uint64_t at = 0; leadPacked && at < place.count; at += kFaultPiece)
            pieces.push_back({leadPacked.get() + at, std::min(kFaultPiece, place.count - at),
                              place.offset + at});
    }
    // Atomic because several workers may report a failed read at the same time.
    std::atomic<bool> readFailed{false};
    BKParallelSlices(int(pieces.size()),
                     [&](int k)
                     {
                         const Piece& piece = pieces[size_t(k)];
                         if (piece.readFrom == UINT64_MAX)
                             FaultIn(piece.bytes, piece.count);
                         else if (!zip->ReadPacked(piece.readFrom, piece.bytes, piece.count))
                             readFailed = true;
                     });
    // A failed read is left to the inflation's own, which then meets and reports it.
    if (leadPacked && !readFailed)
        leadHelp.packed = leadPacked.get();

    // Big entries leave their CRC to the pieces below.
    const auto checksHere = [](const TogetherJob& job) { return job.size < kCrcPiecesAbove; };
    // One slice is started per thread, or per entry if there are fewer, and each slice takes the
    // next position until none is left. The atomic increment hands out each position once, so a
    // thread with small entries simply takes more of them.
    std::atomic<size_t> next{0};
    BKParallelSlices(int(std::min<size_t>(order.size(), size_t(BKGetParallelThreads()))),
                     [&](int)
                     {
                         for (size_t k = next++; k < order.size(); k = next++)
                         {
                             TogetherJob& job = jobs[order[k]];
                             KavZipArchive::ConcurrentHelp help;
                             if (k == 0)
                                 help = leadHelp;
                             // Set after the copy of leadHelp, which would otherwise overwrite the
                             // choice for the biggest entry.
                             help.checkCrc = checksHere(job);
                             const KavZipArchive::ConcurrentResult result =
                                 zip->UnpackConcurrent(job.index, job.buffer, job.size, job.error,
                                                       help);
                             // kOther means that this path did not deal with the entry; Prefetch
                             // then forgets it and a later read unpacks it in the ordinary way.
                             // Any other result counts as handled, including a failure.
                             job.handled = result != KavZipArchive::kOther;
                             job.ok = result == KavZipArchive::kUnpacked;
                         }
                     });
    // The packed bytes are needed by the inflation of the first entry alone, and that round is
    // over, so their memory goes back before the CRC round.
    leadPacked.reset();

    // The CRCs of the big entries, in pieces on all threads, joined in order.
    struct CrcPiece
    {
        TogetherJob* job;
        uint64_t at;
        uint64_t count;
        uint32_t crc;
    };
    std::vector<CrcPiece> crcPieces;
    for (TogetherJob& job : jobs)
        for (uint64_t at = 0; job.ok && !checksHere(job) && at < job.size; at += kFaultPiece)
            crcPieces.push_back({&job, at, std::min(kFaultPiece, job.size - at), 0});
    BKParallelSlices(int(crcPieces.size()),
                     [&crcPieces](int k)
                     {
                         CrcPiece& piece = crcPieces[size_t(k)];
                         piece.crc = KavZipArchive::Crc32(0, piece.job->buffer + piece.at,
                                                          size_t(piece.count));
                     });
    // The pieces were added job by job and in order, so those of one entry lie next to each other;
    // the inner loop joins them and moves k on to the next entry. Joining needs the length of the
    // second part, hence the count. A 5 MiB entry is joined from five pieces.
    for (size_t k = 0; k < crcPieces.size();)
    {
        TogetherJob& job = *crcPieces[k].job;
        uint32_t crc = 0;
        for (; k < crcPieces.size() && crcPieces[k].job == &job; ++k)
            crc = KavZipArchive::Crc32Join(crc, crcPieces[k].crc, crcPieces[k].count);
        // A mismatch turns an entry that inflated well into a failed one with its own description,
        // which ReadEntry later reports as if the read itself had met it.
        job.ok = zip->MatchesCrc(job.index, crc, job.error);
    }
}

// Unpacks entries needed now and entries expected later, together and within a budget, for
// ReadEntry to collect. It works on read-only archives alone, where an entry's index keeps its
// meaning. It reports no errors: whatever it passes over is read normally, and a failure is stored
// for the read that asks for that entry.
void BKZipArchive::Prefetch(const std::vector<PrefetchRequest>& entries,
                            const std::vector<PrefetchRequest>& ahead)
{
    if (IsClosed() || !m_bReadOnly || GetChangeCount() != m_iPrefetchChange)
        DropPrefetched();
    if (IsClosed() || !m_bReadOnly)
        return;
    const auto indexOf = [this](const PrefetchRequest& request)
    {
        BKString path = request.name;
        path.ReplaceChar(u'/', u'\\');
        return path.IsBlank() ? int64_t(-1) : m_pZip->Find(ToUtf8(path));
    };
    // What stays from the last call: the entries either list names.
    std::unordered_map<int64_t, Prefetched> kept;
    // The ahead list is unpacked a whole round at a time, when its first entry is not held yet.
    // With B and C held, a call whose ahead list is C, D fetches nothing for it, and one that
    // starts with D begins a new round. This has to be worked out before the loop below takes
    // entries out of the map.
    const bool newRound = !ahead.empty() && !m_aPrefetched.count(indexOf(ahead.front()));
    for (const auto* list : {&entries, &ahead})
        for (const PrefetchRequest& request : *list)
        {
            const auto held = m_aPrefetched.find(indexOf(request));
            if (held == m_aPrefetched.end())
                continue;
            // An entry named in both lists is found through the first one and is gone from the map
            // by the second pass, so it counts as needed now. Extracting moves the map node, so
            // the unpacked bytes are not copied.
            held->second.ahead = list == &ahead;
            kept.insert(m_aPrefetched.extract(held));
        }
    // What is still in the map was named by neither list and is freed; only then may the kept
    // entries take its place.
    DropPrefetched();
    m_aPrefetched.swap(kept);
    uint64_t total = 0;
    for (const auto& [index, entry] : m_aPrefetched)
        total += entry.size;

    std::vector<TogetherJob> jobs;
    std::vector<bool> jobAhead;
    const uint64_t budget = GetPrefetchBudget();
    for (const auto* list : {&entries, &ahead})
        for (const PrefetchRequest& request : *list)
        {
            if (list == &ahead && !newRound)
                break;
            const int64_t index = indexOf(request);
            KavZipHeader header;
            // Entries that are held, empty, too big for the request or the remaining budget,
            // encrypted, or packed by another method are passed over. The loop goes on after one
            // that does not fit, as a smaller one may: with 12 MiB left, a 20 MiB entry is skipped
            // and a 10 MiB one after it is still taken.
            if (index < 0 || m_aPrefetched.count(index) || !m_pZip->GetHeader(index, header) ||
                header.size == 0 || header.size > request.mostBytes ||
                header.size > budget - total || header.encryptionMethod != kKavZipNoEncryption ||
                (header.compressionMethod != kKavZipStored &&
                 header.compressionMethod != kKavZipDeflated) ||
                !m_pZip->CanHoldDeclaredSize(index))
                continue;
            // The map is filled only after the unpacking, so a name that occurs twice in the lists
            // has to be looked for among the jobs as well; otherwise two jobs would produce the
            // same entry.
            bool listed = false;
            for (const TogetherJob& job : jobs)
                listed = listed || job.index == index;
            // In huge pages where big, as the arrays' own blocks: fewer faults to fill them
            // and fewer pages to give back.
            uint8_t* buffer =
                listed ? nullptr : static_cast<uint8_t*>(BKMallocLarge(size_t(header.size)));
            if (!buffer)
                continue;
            TogetherJob job;
            job.index = index;
            job.size = header.size;
            job.buffer = buffer;
            jobs.push_back(std::move(job));
            jobAhead.push_back(list == &ahead);
            total += header.size;
        }
    UnpackTogether(jobs);
    // Ties the buffers to the present state of the archive; Prefetch and ReadEntry compare against
    // this number before they use them.
    m_iPrefetchChange = GetChangeCount();
    for (size_t k = 0; k < jobs.size(); ++k)
    {
        TogetherJob& job = jobs[k];
        if (!job.handled)
        {
            std::free(job.buffer);
            continue;
        }
        // A failed entry is stored too, with its description and a null buffer, so that the
        // failure shows up when the entry is read and not during the prefetch.
        Prefetched& entry = m_aPrefetched[job.index];
        entry.ok = job.ok;
        entry.size = job.size;
        entry.ahead = jobAhead[k];
        entry.buffer = entry.ok ? job.buffer : nullptr;
        entry.error = job.error;
        if (!entry.ok)
            std::free(job.buffer);
    }
}

// Finds the entry, checks its declared size against the budget before anything is allocated, and
// then takes one of three ways: a prefetched buffer, growing storage, or unpacking straight into
// the caller's memory. allocate is called at most once, and adopt is offered prefetched buffers
// alone. size stays 0 unless the read succeeds.
bool BKZipArchive::ReadEntry(const BKString& name, const Allocator& allocate, uint64_t& size,
                             const Adopter* adopt)
{
    const BKString location = BK_LOCATION("BKZipArchive::ReadDataRaw");
    size = 0;
    const int index = FindFile(name);
    if (index < 0)
        return SetErrorChained(location, kFileReadError,
                               "Unable to read raw data from '%s', file not found.",
                               name.GetText());
    KavZipHeader header;
    if (!m_pZip->GetHeader(index, header))
        return SetLibraryError(location, kFileReadError);
    if (header.size > KavZipUnpackBudget() || !m_pZip->CanHoldDeclaredSize(index))
        return SetError(location, kFileReadError,
                        "Entry '%s' declares %llu bytes, more than can be unpacked", name.GetText(),
                        static_cast<unsigned long long>(header.size));
    if (GetChangeCount() != m_iPrefetchChange)
        DropPrefetched();
    const auto prefetched = m_aPrefetched.find(index);
    if (prefetched != m_aPrefetched.end())
    {
        // The entry leaves the map before it is used, so a prefetched buffer serves one read;
        // reading the same name again unpacks it anew.
        Prefetched entry = std::move(prefetched->second);
        m_aPrefetched.erase(prefetched);
        if (!entry.ok)
        {
            // As the read would have met it: the archive is closed with the description.
            m_pZip->FailWith(entry.error);
            return SetLibraryError(location, kFileReadError);
        }
        // If adopt returns true, the buffer belongs to the caller and must not be freed here.
        // Without adopt, or if it declines, the bytes are copied into the caller's memory and the
        // buffer is released, also when that allocation failed.
        if (!adopt || !(*adopt)(entry.buffer, entry.size))
        {
            uint8_t* copy = allocate(entry.size);
            if (copy)
                std::memcpy(copy, entry.buffer, size_t(entry.size));
            std::free(entry.buffer);
            if (!copy)
                return SetAllocError(location);
        }
        size = entry.size;
        return true;
    }
    // Other methods (bzip2, encrypted entries) may unpack to far more than their data:
    // such an entry is unpacked into storage that grows with what it really holds, so that
    // what it declares is allocated only once it is there.
    if (header.size > kGrownUnpackAbove && !m_pZip->HasBoundedRatio(index))
    {
        std::vector<uint8_t> grown;
        const bool unpacked =
            m_pZip->UnpackChunks(index,
                                 [&grown](const uint8_t* bytes, size_t n)
                                 {
                                     // Running out of memory is turned into a false result, so
                                     // that no exception travels through the library's unpacking
                                     // loop.
                                     try
                                     {
                                         grown.insert(grown.end(), bytes, bytes + n);
                                     }
                                     catch (const std::bad_alloc&)
                                     {
                                         return false;
                                     }
                                     return true;
                                 });
        if (!unpacked)
            return SetLibraryError(location, kFileReadError);
        uint8_t* copy = allocate(header.size);
        if (!copy)
            return SetAllocError(location);
        std::memcpy(copy, grown.data(), size_t(header.size));
        size = header.size;
        return true;
    }
    // allocate is not called for an empty entry. The local byte gives it a valid address, because
    // a null destination means a failed allocation, and UnpackInto still gets to examine the
    // entry.
    uint8_t empty = 0;
    uint8_t* destination = header.size ? allocate(header.size) : &empty;
    if (!destination)
        return SetAllocError(location);
    if (!m_pZip->UnpackInto(index, destination, header.size))
        return SetLibraryError(location, kFileReadError);
    size = header.size;
    return true;
}

// Passes the entry on in pieces without holding it whole, so the unpack budget is not applied and
// prefetched buffers are not consulted. The sink may already have received pieces when the read
// fails, so the caller must discard them on false.
bool BKZipArchive::ReadDataPieces(const BKString& name,
                                  const std::function<bool(const uint8_t*, size_t)>& sink)
{
    const BKString location = BK_LOCATION("BKZipArchive::ReadDataRaw");
    const int index = FindFile(name);
    if (index < 0)
        return SetErrorChained(location, kFileReadError,
                               "Unable to read raw data from '%s', file not found.",
                               name.GetText());
    if (!m_pZip->CanHoldDeclaredSize(index))
        return SetError(location, kFileReadError,
                        "Entry '%s' declares more bytes than its data can hold", name.GetText());
    if (!m_pZip->UnpackChunks(index, sink))
        return SetLibraryError(location, kFileReadError);
    return true;
}

// Returns a buffer that the caller releases with free. Null stands for a failure and also for an
// empty entry; the error state tells them apart. A prefetched buffer is adopted without a copy,
// which works because it too is released with free.
uint8_t* BKZipArchive::ReadDataRaw(const BKString& name, int* size)
{
    if (size)
        *size = 0;
    uint8_t* buffer = nullptr;
    uint64_t read = 0;
    const Adopter adopt = [&buffer](uint8_t* bytes, uint64_t)
    {
        buffer = bytes;
        return true;
    };
    const bool ok = ReadEntry(
        name,
        [&buffer](uint64_t n)
        {
            buffer = static_cast<uint8_t*>(std::malloc(size_t(n)));
            return buffer;
        },
        read, &adopt);
    if (!ok || read == 0)
    {
        std::free(buffer);
        return nullptr;
    }
    if (size)
        *size = int(read);
    return buffer;
}

// Reads an entry as an array of Value without an intermediate buffer where possible. The two
// callbacks record in the locals how many whole values there are, whether the array could grow and
// whether a partial value follows, and the code after ReadEntry finishes from those.
template <class Array, class Value>
bool BKZipArchive::ReadTyped(const BKString& name, Array* data, const char* function,
                             const char* nullText)
{
    const BKString location = BKMakeLocation(__FILE__, function, __LINE__);
    if (!data)
        return SetError(location, kIllegalParameters, nullText);
    // Unpacked straight into the array: as many whole values as the entry holds, and room
    // for a partial one at the end, which is ignored (the value it lands on is put back).
    int values = 0;
    bool grown = true;
    bool partial = false;
    Value kept{};
    uint64_t size = 0;
    // A prefetched entry of whole values becomes the array's storage when the array is empty.
    const Adopter adopt = [&](uint8_t* bytes, uint64_t n)
    {
        // Declining makes ReadEntry copy the bytes instead: this is needed when they do not divide
        // into whole values, when the count exceeds an int, or when the array already has content
        // that Attach would replace.
        if (n % sizeof(Value) != 0 || n / sizeof(Value) > uint64_t(INT_MAX) ||
            data->GetCount() != 0)
            return false;
        values = int(n / sizeof(Value));
        data->Attach(reinterpret_cast<Value*>(bytes), values);
        return true;
    };
    ReadEntry(
        name,
        [&](uint64_t n) -> uint8_t*
        {
            // For 4-byte values an entry of 10 bytes gives a room of 3 and 2 values. The last 2
            // bytes land on the third element, which is saved first and put back after the read,
            // even if the read failed.
            const uint64_t room = (n + sizeof(Value) - 1) / sizeof(Value);
            values = int(n / sizeof(Value));
            if (room > uint64_t(data->GetCapacity()) && !data->Resize(int(room), -1, false))
            {
                grown = false;
                return nullptr;
            }
            partial = room > uint64_t(values);
            if (partial)
                std::memcpy(&kept, data->GetData() + values, sizeof(Value));
            return reinterpret_cast<uint8_t*>(data->GetData());
        },
        size, &adopt);
    if (partial)
        std::memcpy(data->GetData() + values, &kept, sizeof(Value));
    // ReadEntry sees just a null pointer from the callback; the flag lets a failed growth of the
    // array be reported with its own code instead of as a read error.
    if (!grown)
        return SetError(location, 1002, BKString());
    if (HasError())
        return SetErrorChained(location, kFileReadError, BKString());
    // An empty entry is a success that leaves the array without storage. The callbacks have not
    // run in this case, so values is still 0.
    if (size == 0)
    {
        data->Free();
        return true;
    }
    SwapWords(data->GetData(), size_t(values) * sizeof(Value) / 4);
    // The count is raised but never lowered: an array of 10 values that reads 4 keeps its 10, with
    // the first four replaced.
    data->SetCount(std::max(data->GetCount(), values));
    return !HasError();
}

bool BKZipArchive::ReadIntData(const BKString& name, BKIntArray* data)
{
    return ReadTyped<BKIntArray, int32_t>(name, data, "BKZipArchive::ReadIntData",
                                          "Pointer to destination array is NULL");
}

bool BKZipArchive::ReadFloatData(const BKString& name, BKFloatArray* data)
{
    return ReadTyped<BKFloatArray, float>(name, data, "BKZipArchive::ReadFloatData",
                                          "Pointer to destination float array is NULL");
}

bool BKZipArchive::ReadVector(const BKString& name, BKVectorArray* data)
{
    // The bytes are unpacked straight over the elements, so an element must have exactly the
    // stored size, without padding.
    static_assert(sizeof(BKVector) == 12, "vectors are stored as three floats");
    return ReadTyped<BKVectorArray, BKVector>(name, data, "BKZipArchive::ReadVector",
                                              "Pointer to destination array is NULL");
}

bool BKZipArchive::ReadData(const BKString& name, BKUbyteArray* data)
{
    return ReadTyped<BKUbyteArray, uint8_t>(name, data, "BKZipArchive::ReadData",
                                            "Pointer to destination unsigned byte array is NULL");
}

bool BKZipArchive::ReadDataString(const BKString& name, BKString* text)
{
    const BKString location = BK_LOCATION("BKZipArchive::ReadDataString");
    if (!text)
        return SetError(location, kIllegalParameters, "Pointer to destination string is NULL");
    int size = 0;
    uint8_t* bytes = ReadDataRaw(name, &size);
    if (!bytes)
        return SetErrorChained(location, kExtractError, BKString());
    // One closing zero is left out of the text, so "abc" stored in 4 bytes gives 3 characters. The
    // last byte exists, because ReadDataRaw returns null for an empty entry.
    if (bytes[size - 1] == 0)
        --size;
    text->SetUTF8(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return true;
}

bool BKZipArchive::ReadImage(const BKString& name, BKRGBImage* image)
{
    const BKString location = BK_LOCATION("BKZipArchive::ReadImage");
    if (!image)
        return SetError(location, kIllegalParameters, "Destination image is NULL");
    int size = 0;
    uint8_t* bytes = ReadDataRaw(name, &size);
    if (!bytes)
        return SetErrorChained(location, kFileReadError, "Error reading JPEG image from archive");
    bool ok = true;
    if (HasRawExtension(name))
    {
        // A raw image starts with its width and height as 4-byte little-endian numbers, followed
        // by 3 bytes per pixel: 2 x 2 pixels take 8 + 12 = 20 bytes. With fewer than 8 bytes both
        // sides count as 0, which the next test rejects. Extra bytes after the pixels are
        // accepted.
        const int32_t width = size >= 8 ? ReadInt32LE(bytes) : 0;
        const int32_t height = size >= 8 ? ReadInt32LE(bytes + 4) : 0;
        if (width < 1 || height < 1 || 8 + int64_t(width) * int64_t(height) * 3 > int64_t(size))
            ok = SetError(location, kFileReadError,
                          "Raw image '%s' of %d x %d pixels does not fit its %d bytes",
                          name.GetText(), int(width), int(height), size);
        else if (!image->SetRGBData(bytes + 8, width, height))
            ok = SetErrorFrom(location, image, kFileReadError,
                              "Raw image '%s' of %d x %d pixels cannot be made", name.GetText(),
                              int(width), int(height));
    }
    else if (!BKReadJPEGFromMemory(*image, bytes, size_t(size)))
    {
        ok = SetError(location, kGeneralError, "Error decoding JPEG image '%s'", name.GetText());
    }
    std::free(bytes);
    return ok;
}

// Adds one entry and checks access and name before the archive is touched. Null data or a count of
// 0 adds an empty entry with fixed settings, for which the replace argument is not used.
bool BKZipArchive::WriteDataRaw(const BKString& name, const void* data, size_t count, bool replace)
{
    const BKString location = BK_LOCATION("BKZipArchive::WriteDataRaw");
    if (IsClosed())
        return SetError(location, kFileOpenError, "Archive is not open.");
    if (m_bReadOnly)
        return SetError(location, kFileReadOnly, BKString());
    if (name.IsBlank())
        return SetError(location, kNoFileName, BKString());
    NoteChange();
    const std::string entry = ToUtf8(name);
    KavZipArchive::AddResult result;
    const bool empty = !data || count == 0;
    if (!empty)
        result = m_pZip->Add(entry, data, count, m_iCompressionLevel, m_iAddFlags, replace);
    else
        result = m_pZip->Add(entry, nullptr, 0, -1, kKavZipAddDefault, false);
    // A refusal is described here with the entry's name, while a failure takes its text from the
    // library and is treated as a possible change of the archive's state.
    if (result == KavZipArchive::kRefused)
        return SetError(location, kFileWriteError,
                        empty ? "Could not add empty file '%s' to archive"
                              : "Could not add file '%s' to archive",
                        name.GetText());
    if (result == KavZipArchive::kFailed)
        return SetLibraryError(location, kFileReadError);
    return true;
}

// Stores the values in little-endian order. On such a host the caller's memory is written
// directly; on a big-endian one a swapped copy is made, so the caller's data stays as it is. A
// negative count is treated as 0 and gives an empty entry. Replacing is never requested.
template <class Value>
bool BKZipArchive::WriteTyped(const BKString& name, const Value* values, int count,
                              const char* function, const char* swapText, const char* failText)
{
    const BKString location = BKMakeLocation(__FILE__, function, __LINE__);
    const size_t bytes = size_t(std::max(count, 0)) * sizeof(Value);
    const void* source = values;
    std::unique_ptr<uint8_t[]> swapped;
    if constexpr (std::endian::native == std::endian::big)
    {
        if (bytes)
        {
            swapped.reset(new (std::nothrow) uint8_t[bytes]);
            if (!swapped)
                return SetError(location, 1002, swapText);
            std::memcpy(swapped.get(), values, bytes);
            SwapWords(swapped.get(), bytes / 4);
            source = swapped.get();
        }
    }
    else
    {
        (void)swapText;
    }
    if (!WriteDataRaw(name, source, bytes, false))
        return SetErrorChained(location, kFileWriteError, failText);
    return true;
}

bool BKZipArchive::WriteDataInt(const BKString& name, const BKIntArray& data)
{
    return WriteTyped<int32_t>(name, data.GetData(), data.GetCount(), "BKZipArchive::WriteDataInt",
                               "Insufficient memory for temporary byte swap",
                               "Could not write integer data.");
}

bool BKZipArchive::WriteDataFloat(const BKString& name, const BKFloatArray& data)
{
    return WriteTyped<float>(name, data.GetData(), data.GetCount(), "BKZipArchive::WriteDataFloat",
                             "", "Could not write float data.");
}

bool BKZipArchive::WriteDataVector(const BKString& name, const BKVectorArray& data)
{
    return WriteTyped<BKVector>(name, data.GetData(), data.GetCount(),
                                "BKZipArchive::WriteDataVector", "",
                                "Could not write float vector data.");
}

bool BKZipArchive::ReadXmlFile(const BKString& name, BKXmlDocument* document)
{
    const BKString location = BK_LOCATION("BKZipArchive::ReadXmlFile");
    if (!document)
        return SetError(location, kIllegalParameters, "Destination Xml Document is NULL");
    BKString path = name;
    path.ReplaceChar(u'/', u'\\');
    int size = 0;
    uint8_t* bytes = ReadDataRaw(path, &size);
    if (!bytes)
        return SetErrorChained(location, kFileReadError, "Could not read Xml file");
    // The last byte is left out unless it closes a tag, which drops a single trailing zero or line
    // break: "<a/>" followed by a zero has 5 bytes and is parsed as 4.
    const size_t length = bytes[size - 1] == '>' ? size_t(size) : size_t(size - 1);
    BKXmlParseError error;
    const bool parsed =
        BKXmlParseText(*document, reinterpret_cast<const char*>(bytes), length, &error);
    // The text is released right after parsing and before the error is reported; the messages
    // below use just the error object and the path.
    std::free(bytes);
    if (parsed)
        return true;
    if (error.bTooDeep)
        return SetError(location, kFileReadError,
                        "Xml file '%s' nests elements deeper than %d levels", path.GetText(),
                        BK_XML_MAX_NESTING);
    return SetError(location, kFileReadError, "TinyXML error code %d for file '%s': %s",
                    error.iErrorId, path.GetText(), error.sDescription.GetText());
}

bool BKZipArchive::WriteXmlFile(const BKString& name, const BKXmlDocument& document, bool overwrite)
{
    const BKString location = BK_LOCATION("BKZipArchive::WriteXmlFile");
    if (IsClosed())
        return SetError(location, kFileOpenError,
                        "Cannot write Xml file '%s', archive is not open.", name.GetText());
    if (m_bReadOnly)
        return SetError(location, kFileReadOnly, BKString());
    if (name.IsBlank())
        return SetError(location, kNoFileName, BKString());
    const std::string entry = ToUtf8(name);
    // Looked up before NoteChange, so a refusal to overwrite leaves the archive and its change
    // count as they were.
    if (m_pZip->Find(entry) >= 0 && !overwrite)
        return SetError(location, kFileCreationError,
                        "Xml file '%s' exists in archive, and overwrite flag is not set",
                        name.GetText());
    NoteChange();
    std::string text;
    // The whole document is printed into memory first, because Add takes the entry as one block
    // with its size.
    BKXmlPrintText(document, text);
    const KavZipArchive::AddResult result =
        m_pZip->Add(entry, text.data(), text.size(), m_iCompressionLevel, m_iAddFlags, overwrite);
    if (result == KavZipArchive::kRefused)
        return SetError(location, kFileWriteError, "Could not write Xml file '%s' to archive",
                        name.GetText());
    if (result == KavZipArchive::kFailed)
        return SetLibraryError(location, kFileReadError);
    return true;
}
