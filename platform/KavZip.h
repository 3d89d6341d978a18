// ZIP archives over libzip: open by path or from memory, list and find entries, unpack them,
// add entries from memory (optionally WinZip AES-256 encrypted) and write one new entry in
// pieces. Entry names are UTF-8; they are reported with '\' as the folder separator and
// looked up with '\' or '/' alike, ignoring letter case.
//
// Every libzip failure discards the archive (nothing more is written, the file stays as it
// was) and keeps libzip's description in GetErrorText(); the object can then be opened
// again. The password is held only here, wiped when it is replaced, at every close and on
// destruction, and never appears in an error text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;
struct zip_file;

// Compression methods and encryption methods as the ZIP format numbers them.
inline constexpr int kKavZipStored = 0;
inline constexpr int kKavZipDeflated = 8;
inline constexpr int kKavZipBzip2 = 12;
// The method a WinZip AES entry's records name (the real one is in its extra field).
inline constexpr int kKavZipAesMethod = 99;
inline constexpr int kKavZipNoEncryption = 0;
inline constexpr int kKavZipTraditionalPkware = 1;
inline constexpr int kKavZipAes256 = 0x0103;

// Add flags: store entries of at most 4 bytes uncompressed; never encrypt empty entries
// and folders. kKavZipAddDefault holds both.
inline constexpr int kKavZipAddStoreSmall = 1;
inline constexpr int kKavZipAddPlainEmpty = 2;
inline constexpr int kKavZipAddDefault = 7;

// The most an entry may declare before it is unpacked: the smaller of 2^31 - 1 bytes and
// half of the machine's memory.
uint64_t KavZipUnpackBudget();

// The version text of the libzip linked (zip_libzip_version).
const char* KavZipLibraryVersion();

// True when the file opens as a ZIP archive and has an entry whose name (in '\' form) is
// exactly name, letter case included. Uses a handle of its own; records nothing.
bool KavZipHasEntryNamed(const std::string& path, const std::string& name);

struct KavZipHeader
{
    std::string name;            // '\' as separator; a folder entry ends with '\'
    uint64_t size = 0;           // uncompressed
    uint64_t compressedSize = 0; // the uncompressed size for entries not written yet
    int compressionMethod = kKavZipStored;
    int encryptionMethod = kKavZipNoEncryption;
    // As the archive's records declare it; 0 for entries added in this session.
    uint32_t crc = 0;
    bool IsFolder() const { return !name.empty() && name.back() == '\\'; }
};

// Where an entry of the archive as opened lies, as its central directory record says.
struct KavZipLocation
{
    uint64_t headerOffset = 0; // of its local header
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint32_t crc = 0;
    int compressionMethod = kKavZipStored;
    // The method inside a WinZip AES entry (its extra field); -1 for other entries.
    int aesInnerMethod = -1;
    bool encrypted = false;
    // The bytes the local header, the name and the data take at the least.
    uint64_t End(uint64_t nameLength) const
    {
        return headerOffset + 30 + nameLength + compressedSize;
    }
};

class KavZipArchive
{
public:
    enum Mode
    {
        kModify = 0,
        kReadOnly = 1,
        kCreate = 2
    };
    enum AddResult
    {
        kAdded,
        // An entry of that name exists and replace was not asked for; the archive stays open.
        kRefused,
        // libzip failed; the archive is discarded.
        kFailed
    };

    KavZipArchive();
    KavZipArchive(const KavZipArchive&) = delete;
    KavZipArchive& operator=(const KavZipArchive&) = delete;
    ~KavZipArchive();

    // Modify and read-only need an existing file; create starts an empty archive that is
    // written at Close (an archive left empty is never written). Modify and create write
    // through a temporary file beside the archive. An archive two of whose entries share
    // bytes (overlapping records) is refused.
    bool Open(const std::string& path, Mode mode);
    // Read-only over the caller's bytes, which must stay alive until the archive is closed.
    bool OpenMemory(const void* data, size_t size);
    bool IsOpen() const { return m_pZip != nullptr; }
    bool IsReadOnly() const { return m_bReadOnly; }
    // Writes the changes of a modified archive. A failure discards the archive and keeps
    // libzip's description. True when nothing was open.
    bool Close();
    // Closes without writing anything.
    void Discard();

    // Entries in archive order; entries removed in this session are not counted.
    int64_t GetCount() const;
    bool GetHeader(int64_t index, KavZipHeader& header);
    // Index of the entry with that whole path ('\' or '/', letter case ignored; an entry
    // whose name matches in case too comes first), -1 when there is none.
    int64_t Find(const std::string& name);

    // Unpacks the whole entry into out (resized to the declared size), checking that the
    // entry holds exactly the bytes its header declares. Entries declared beyond
    // KavZipUnpackBudget() are refused before anything is allocated (the archive stays open).
    bool Unpack(int64_t index, std::vector<uint8_t>& out);
    // Unpacks exactly size bytes into destination; the entry must hold exactly size bytes.
    // The caller checks size against the header (and the budget) first.
    bool UnpackInto(int64_t index, void* destination, uint64_t size);
    // Unpacks the entry in pieces of at most chunk bytes handed to sink in order; a sink
    // answering false stops with a failure. The declared size is checked as by Unpack.
    bool UnpackChunks(int64_t index, const std::function<bool(const uint8_t*, size_t)>& sink,
                      size_t chunk = size_t(1) << 20);

    // False when the entry declares more bytes than its data can hold (deflate unpacks at
    // most 1032 bytes from a byte, stored data as many as it has): such an entry is refused
    // before anything is allocated or unpacked. True when that cannot be told.
    bool CanHoldDeclaredSize(int64_t index) const;
    // True when the entry's method bounds what its data unpacks to (stored and deflated), so
    // that its declared size can be allocated before it is unpacked.
    bool HasBoundedRatio(int64_t index) const;
    // Like UnpackInto, on any thread and beside other such calls (but not beside the other
    // operations): entries of the archive as opened that are stored or deflated and not
    // encrypted, read straight from the file and inflated whole (the CRC checked as libzip
    // checks it). kOther for every other entry, which only UnpackInto reads; a failure
    // leaves the archive open and puts the description into error.
    enum ConcurrentResult
    {
        kUnpacked,
        kUnpackFailed,
        kOther
    };
    // What the caller of UnpackConcurrent did itself: the entry's packed bytes read (from
    // LocatePacked's place, by ReadPacked), and whether the CRC is left to it (it compares
    // the Crc32 of the unpacked bytes with the header's by MatchesCrc).
    struct ConcurrentHelp
    {
        const uint8_t* packed = nullptr;
        bool checkCrc = true;
    };
    ConcurrentResult UnpackConcurrent(int64_t index, void* destination, uint64_t size,
                                      std::string& error, const ConcurrentHelp& help) const;
    ConcurrentResult UnpackConcurrent(int64_t index, void* destination, uint64_t size,
                                      std::string& error) const
    {
        return UnpackConcurrent(index, destination, size, error, ConcurrentHelp());
    }
    // Where the packed bytes of an entry that UnpackConcurrent reads lie in the archive, and
    // the bytes themselves when the archive is in memory (else null); false with the
    // description as UnpackConcurrent would fail.
    struct PackedPlace
    {
        uint64_t offset = 0;
        uint64_t count = 0;
        const uint8_t* memory = nullptr;
        bool deflated = false;
    };
    bool LocatePacked(int64_t index, PackedPlace& place, std::string& error) const;
    // Bytes of the archive as opened, on any thread.
    bool ReadPacked(uint64_t offset, void* destination, uint64_t count) const
    {
        return ReadAt(offset, destination, count);
    }
    // Whether crc is the one the entry's header declares; false (error set) when it is not.
    bool MatchesCrc(int64_t index, uint32_t crc, std::string& error) const;
    // The CRC-32 of the bytes after those of crc; of two pieces joined, from theirs.
    static uint32_t Crc32(uint32_t crc, const void* data, size_t count);
    static uint32_t Crc32Join(uint32_t first, uint32_t second, uint64_t secondCount);
    // A failure found beside the archive (by UnpackConcurrent): the archive is discarded and
    // the description kept, as for every failure of libzip.
    bool FailWith(const std::string& text) { return Fail(text); }

    // Adds an entry with a copy of the bytes. Level -1 deflates at libzip's default, 0
    // stores, 1..9 deflate at that level. A name ending in '\' or '/' with no bytes adds a
    // folder. With a password set, non-empty entries are encrypted with WinZip AES-256.
    AddResult Add(const std::string& name, const void* data, size_t count, int level = -1,
                  int flags = kKavZipAddDefault, bool replace = false);
    bool Remove(int64_t index);

    // The password for reading encrypted entries and encrypting added ones; empty: none.
    void SetPassword(const std::string& password);
    const std::string& GetPassword() const { return m_strPassword; }

    // One new entry written in pieces; it is added when closed. Opening a second one drops
    // an unfinished one.
    bool OpenNewEntry(const std::string& name, int level = -1);
    bool WriteNewEntry(const void* data, size_t count);
    AddResult CloseNewEntry();
    bool IsNewEntryOpen() const { return m_bNewEntryOpen; }

    // libzip's description of the last failure ("" after a successful open).
    const std::string& GetErrorText() const { return m_strError; }

private:
    bool Fail(const std::string& text);
    bool FailFromArchive();
    void ClearPassword();
    void RebuildIndex();
    int64_t ToLibIndex(int64_t index) const;
    struct Reader;
    bool BeginRead(int64_t index, Reader& reader);
    // Bytes read, 0 at the end, -1 on failure (the archive is then discarded).
    int64_t ReadSome(Reader& reader, uint8_t* destination, uint64_t count);
    void EndRead(Reader& reader);
    bool FinishRead(Reader& reader, uint64_t delivered);
    bool Authenticate(Reader& reader);
    // The central directory as the file holds it, for the entries' places; false when the
    // archive is not one libzip reads the same way or when two entries share bytes.
    bool IndexLocations(const uint8_t* memory, uint64_t size);
    bool ReadAt(uint64_t offset, void* destination, uint64_t count) const;
    void ForgetLocations();
    const KavZipLocation* LocationOf(int64_t index) const;

    // What entries added in this session will be once written (libzip reports them plain).
    // Their data stays readable from the copy handed to libzip until it is written.
    struct Added
    {
        int compressionMethod;
        int encryptionMethod;
        const uint8_t* data;
        uint64_t size;
    };

    zip* m_pZip = nullptr;
    bool m_bReadOnly = false;
    // Archive order -> libzip index, without removed entries; rebuilt after changes.
    std::vector<uint64_t> m_aIndex;
    bool m_bIndexDirty = false;
    std::unordered_map<uint64_t, Added> m_aAdded; // by libzip index
    // The entries of the archive as opened, by libzip index; the file (or the caller's
    // bytes) they are read from without libzip.
    std::vector<KavZipLocation> m_aLocations;
    int m_iFile = -1;
    const uint8_t* m_pMemory = nullptr;
    uint64_t m_nArchiveSize = 0;
    std::string m_strPassword;
    std::string m_strError;
    bool m_bNewEntryOpen = false;
    std::string m_strNewName;
    int m_iNewLevel = -1;
    std::vector<uint8_t> m_aNewData;
};
