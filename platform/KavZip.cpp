/*
 * Reads and changes ZIP archives through libzip, with a second route of its own for unpacking. On
 * opening, the central directory is parsed again and checked against libzip's entries, which
 * yields the place of each entry's data. Plain stored and deflated entries are then read straight
 * from the file or memory and inflated by libdeflate, without touching libzip, while encrypted
 * entries, other methods and entries added in this session go through libzip's stream. Callers use
 * indexes without gaps that are mapped to libzip's own, and the mapping is rebuilt after an entry
 * was added or removed. Changes reach the file only on closing, and a failure reported through the
 * common error path discards the archive together with its pending changes.
 */
#include "KavZip.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace
{
// For codes without an archive to ask. The text belongs to the error object, so it is copied
// before the object is released.
std::string CodeText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Stored names use '/', as the format asks; we report and take '\'.
std::string ToStored(const std::string& name)
{
    std::string stored = name;
    std::replace(stored.begin(), stored.end(), '\\', '/');
    return stored;
}

std::string ToReported(const char* name)
{
    std::string reported = name ? name : "";
    std::replace(reported.begin(), reported.end(), '/', '\\');
    return reported;
}

constexpr const char* kImplausibleSize = "Entry declares more bytes than its data can hold";

// clear() alone would leave the characters in memory, so they are overwritten first;
// explicit_bzero is a call the compiler may not drop as a useless store.
void Wipe(std::string& text)
{
    if (!text.empty())
        explicit_bzero(text.data(), text.size());
    text.clear();
    text.shrink_to_fit();
}
} // namespace

const char* KavZipLibraryVersion()
{
    return zip_libzip_version();
}

// Half of the physical memory, at most 2147483647 bytes. With 262144 pages of 4096 bytes (1 GiB)
// the result is 536870912; when sysconf gives no answer the upper limit stands. Worked out once,
// on the first call.
uint64_t KavZipUnpackBudget()
{
    static const uint64_t budget = []
    {
        uint64_t bytes = uint64_t(INT32_MAX);
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages > 0 && pageSize > 0)
            bytes = std::min(bytes, uint64_t(pages) / 2 * uint64_t(pageSize));
        return bytes;
    }();
    return budget;
}

// Opens the archive on its own handle and compares the whole name, letter case included, in the
// form with '\'. An archive that cannot be opened gives the same false as a missing name.
bool KavZipHasEntryNamed(const std::string& path, const std::string& name)
{
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive)
        return false;
    bool found = false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Goes from the last entry to the first, so names near the end of the directory are found
    // soonest.
    for (zip_int64_t i = count - 1; i >= 0 && !found; --i)
    {
        const char* entry = zip_get_name(archive, zip_uint64_t(i), 0);
        found = entry && ToReported(entry) == name;
    }
    zip_discard(archive);
    return found;
}

KavZipArchive::KavZipArchive() = default;

// Changes that were not closed are lost here. Discard wipes the password only when an archive is
// open, so the second call covers one that was set without an archive.
KavZipArchive::~KavZipArchive()
{
    Discard();
    ClearPassword();
}

// Leaves no open archive behind: after a failure reported this way the indexes are void and the
// archive has to be opened again. The text is stored before Discard runs.
bool KavZipArchive::Fail(const std::string& text)
{
    m_strError = text;
    Discard();
    return false;
}

bool KavZipArchive::FailFromArchive()
{
    // The text belongs to the archive; turning it into the std::string that Fail takes copies it
    // before the archive is discarded.
    return Fail(m_pZip ? zip_error_strerror(zip_get_error(m_pZip)) : "Archive is not open");
}

// libzip is told as well, since it was given the password as the default for reading entries.
void KavZipArchive::ClearPassword()
{
    Wipe(m_strPassword);
    if (m_pZip)
        zip_set_default_password(m_pZip, nullptr);
}

bool KavZipArchive::Open(const std::string& path, Mode mode)
{
    // This also wipes the password of an archive that was open. Opening hands no password to
    // libzip, so SetPassword has to come after it for encrypted entries to be read.
    Discard();
    m_strError.clear();
    int flags = ZIP_RDONLY;
    if (mode == kModify)
        flags = 0;
    else if (mode == kCreate)
        flags = ZIP_CREATE | ZIP_TRUNCATE;
    int code = 0;
    m_pZip = zip_open(path.c_str(), flags, &code);
    if (!m_pZip)
    {
        m_strError = CodeText(code);
        return false;
    }
    m_bReadOnly = mode == kReadOnly;
    RebuildIndex();
    // A newly created archive holds no entries yet, so there are no places to look up and no
    // second handle is needed.
    if (mode == kCreate)
        return true;
    // The entries' places, read from a handle of our own (libzip's is not for threads).
    m_iFile = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (m_iFile < 0 || fstat(m_iFile, &st) != 0)
        return Fail(CodeText(ZIP_ER_OPEN));
    // The reason is already in m_strError; going through Fail closes what was opened so far.
    if (!IndexLocations(nullptr, uint64_t(st.st_size)))
        return Fail(m_strError);
    return true;
}

// The bytes are not copied: libzip and m_pMemory both refer to them, so the caller must keep them
// unchanged until the archive is closed or discarded.
bool KavZipArchive::OpenMemory(const void* data, size_t size)
{
    Discard();
    m_strError.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(size ? data : nullptr, size, 0, &error);
    if (source)
    {
        m_pZip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // A successful open takes over the source; only after a failure is it still ours to free.
        if (!m_pZip)
            zip_source_free(source);
    }
    if (!m_pZip)
    {
        m_strError = zip_error_strerror(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    m_bReadOnly = true;
    RebuildIndex();
    if (!IndexLocations(static_cast<const uint8_t*>(data), size))
        return Fail(m_strError);
    return true;
}

// An entry begun with OpenNewEntry but not finished is dropped, not written. True when nothing was
// open.
bool KavZipArchive::Close()
{
    m_bNewEntryOpen = false;
    m_aNewData.clear();
    if (!m_pZip)
        return true;
    // Wiping the password now does not affect what is written: added entries received theirs one
    // by one through zip_file_set_encryption.
    ClearPassword();
    // On failure libzip keeps the handle, so its error text can still be read and the handle still
    // has to be discarded; on success the handle is gone and must not be used again.
    if (zip_close(m_pZip) != 0)
        return FailFromArchive();
    m_pZip = nullptr;
    m_aIndex.clear();
    m_aAdded.clear();
    ForgetLocations();
    return true;
}

void KavZipArchive::Discard()
{
    m_bNewEntryOpen = false;
    m_aNewData.clear();
    if (m_pZip)
    {
        // Has to come before zip_discard, because it calls into the archive.
        ClearPassword();
        zip_discard(m_pZip);
        m_pZip = nullptr;
    }
    m_aIndex.clear();
    m_aAdded.clear();
    ForgetLocations();
}

// Closes our own file handle; the memory pointer is only dropped, as those bytes belong to the
// caller.
void KavZipArchive::ForgetLocations()
{
    if (m_iFile >= 0)
        close(m_iFile);
    m_iFile = -1;
    m_pMemory = nullptr;
    m_nArchiveSize = 0;
    m_aLocations.clear();
}

// Maps the caller's indexes to libzip's. With libzip entries 0 to 3 and entry 1 deleted, m_aIndex
// is {0, 2, 3}, so index 1 means libzip's 2. The list is ascending, which the binary search in
// Find needs.
void KavZipArchive::RebuildIndex()
{
    m_aIndex.clear();
    m_bIndexDirty = false;
    if (!m_pZip)
        return;
    const zip_int64_t count = zip_get_num_entries(m_pZip, 0);
    m_aIndex.reserve(size_t(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i)
    {
        // Entries removed in this session keep their index until the archive is written.
        if (zip_get_name(m_pZip, zip_uint64_t(i), 0))
            m_aIndex.push_back(uint64_t(i));
    }
}

// Gives -1 for an index out of range. After a discard the list is empty, so every index is refused
// and the callers do not reach libzip with a null archive.
int64_t KavZipArchive::ToLibIndex(int64_t index) const
{
    if (index < 0 || uint64_t(index) >= m_aIndex.size())
        return -1;
    return int64_t(m_aIndex[size_t(index)]);
}

// Also brings the mapping up to date, which is why other methods call it and ignore the result.
// After a removal the indexes of later entries move down by one, so a caller must not keep old
// ones.
int64_t KavZipArchive::GetCount() const
{
    if (!m_pZip)
        return 0;
    if (m_bIndexDirty)
        const_cast<KavZipArchive*>(this)->RebuildIndex();
    return int64_t(m_aIndex.size());
}

// An index out of range returns false without a new error text and leaves the archive open, while
// a failure inside libzip discards it.
bool KavZipArchive::GetHeader(int64_t index, KavZipHeader& header)
{
    GetCount();
    const int64_t lib = ToLibIndex(index);
    if (lib < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_pZip, zip_uint64_t(lib), 0, &st) != 0)
        return FailFromArchive();
    header.name = ToReported(st.name);
    // Each field counts only when its valid bit is set. An unknown packed size is reported as the
    // unpacked one, other missing values as 0 or no encryption.
    header.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    header.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : header.size;
    header.compressionMethod = (st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : 0;
    header.encryptionMethod =
        (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ? st.encryption_method : kKavZipNoEncryption;
    header.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
    // Entries added in this session are not compressed or encrypted before the archive is
    // written; report what they will be.
    const auto added = m_aAdded.find(uint64_t(lib));
    // Entries added in this session are known by their libzip index, which stays the same when
    // others are removed.
    if (added != m_aAdded.end())
    {
        header.compressionMethod = added->second.compressionMethod;
        header.encryptionMethod = added->second.encryptionMethod;
        header.crc = 0;
    }
    return true;
}

// Takes the name with '\' or '/' and falls back to ignoring letter case, so a result may differ
// from the name in its case.
int64_t KavZipArchive::Find(const std::string& name)
{
    if (!m_pZip || name.empty())
        return -1;
    GetCount();
    // libzip finds an exact name through its hash table but scans every entry when letter
    // case is ignored; names mostly come in the stored case, so that is tried first.
    const std::string stored = ToStored(name);
    zip_int64_t lib = zip_name_locate(m_pZip, stored.c_str(), 0);
    if (lib < 0)
        lib = zip_name_locate(m_pZip, stored.c_str(), ZIP_FL_NOCASE);
    if (lib < 0)
        return -1;
    // Turns libzip's index back into the caller's by its position in the ascending list; an index
    // that is not listed counts as not found.
    const auto it = std::lower_bound(m_aIndex.begin(), m_aIndex.end(), uint64_t(lib));
    if (it == m_aIndex.end() || *it != uint64_t(lib))
        return -1;
    return int64_t(it - m_aIndex.begin());
}

namespace
{
bool IsAes(int method)
{
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

// WinZip AES: PBKDF2-HMAC-SHA1 over the salt gives the AES key, the HMAC key and a 2-byte
// password check; the last 10 bytes of the entry are the HMAC-SHA1 of the encrypted data.
constexpr int kAesIterations = 1000;
constexpr size_t kAesAuthLength = 10;

// Expects one of the three AES methods; any other value would be treated as the 256-bit one, so
// IsAes has to be asked first.
size_t AesKeyLength(int method)
{
    return method == ZIP_EM_AES_128 ? 16 : method == ZIP_EM_AES_192 ? 24 : 32;
}
} // namespace

// The state of one pass through an entry: BeginRead fills it, ReadSome moves it on, and EndRead or
// FinishRead closes it. Either file is set, or the data comes from memory.
struct KavZipArchive::Reader
{
    zip_file* file = nullptr;
    // An entry added in this session: read from the copy libzip holds.
    const uint8_t* memory = nullptr;
    uint64_t memorySize = 0;
    uint64_t position = 0;
    // The size from the header; the readers hold the delivered bytes against it to detect entries
    // that are shorter or longer.
    uint64_t declared = 0;
    int64_t lib = -1;
    zip_stat_t st;
    // libzip 1.7.3 compares the CRC of WinZip AE-2 entries of 20 bytes and more with the 0
    // that AE-2 stores (7z and WinZip write such entries): its CRC failure at the end is no
    // verdict there, the HMAC is, and we check that ourselves.
    bool ownAuthentication = false;
};

// After true the caller must finish with EndRead or FinishRead, unless ReadSome returns -1, which
// has closed the reader already. A wrong index leaves the archive open; the other failures discard
// it.
bool KavZipArchive::BeginRead(int64_t index, Reader& reader)
{
    GetCount();
    reader.lib = ToLibIndex(index);
    if (reader.lib < 0)
    {
        m_strError = CodeText(ZIP_ER_INVAL);
        return false;
    }
    zip_stat_init(&reader.st);
    if (zip_stat_index(m_pZip, zip_uint64_t(reader.lib), 0, &reader.st) != 0)
        return FailFromArchive();
    reader.declared = (reader.st.valid & ZIP_STAT_SIZE) ? reader.st.size : 0;
    // Checked before any data is unpacked, so a size the packed bytes cannot produce is refused
    // early.
    if (!CanHoldDeclaredSize(index))
        return Fail(kImplausibleSize);
    const auto added = m_aAdded.find(uint64_t(reader.lib));
    // Such entries are still plain bytes in memory, so they need no password. memory may be null
    // for an empty one; ReadSome then delivers 0 bytes.
    if (added != m_aAdded.end())
    {
        reader.memory = added->second.data;
        reader.memorySize = added->second.size;
        return true;
    }
    // libzip 1.7.3 leaks the reader it began when it meets an encryption method it cannot
    // decrypt, so such entries are refused before it is asked.
    if ((reader.st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
        reader.st.encryption_method != ZIP_EM_NONE &&
        !zip_encryption_method_supported(reader.st.encryption_method, 0))
        return Fail(CodeText(ZIP_ER_ENCRNOTSUPP));
    reader.ownAuthentication =
        (reader.st.valid & ZIP_STAT_ENCRYPTION_METHOD) && IsAes(reader.st.encryption_method) &&
        (reader.st.valid & ZIP_STAT_CRC) && reader.st.crc == 0 && reader.declared >= 20;
    reader.file = zip_fopen_index(m_pZip, zip_uint64_t(reader.lib), 0);
    if (!reader.file)
        return FailFromArchive();
    return true;
}

// Returns the number of bytes, 0 at the end, or -1 after a failure; at -1 both the reader and the
// archive are closed, so the caller just returns.
int64_t KavZipArchive::ReadSome(Reader& reader, uint8_t* destination, uint64_t count)
{
    if (reader.memory || !reader.file)
    {
        const uint64_t n = std::min(count, reader.memorySize - reader.position);
        if (n)
            std::memcpy(destination, reader.memory + reader.position, size_t(n));
        reader.position += n;
        return int64_t(n);
    }
    const zip_int64_t got = zip_fread(reader.file, destination, count);
    if (got >= 0)
        return got;
    zip_error_t* error = zip_file_get_error(reader.file);
    // Reported as an ordinary end; FinishRead then lets Authenticate decide whether the entry is
    // accepted.
    if (reader.ownAuthentication && zip_error_code_zip(error) == ZIP_ER_CRC)
        return 0;
    // The error belongs to the open file, so its text is copied first; then the file is closed,
    // and the archive after it.
    const std::string text = zip_error_strerror(error);
    EndRead(reader);
    Fail(text);
    return -1;
}

void KavZipArchive::EndRead(Reader& reader)
{
    if (reader.file)
        zip_fclose(reader.file);
    reader.file = nullptr;
}

// Gives the final verdict on an entry, so data delivered earlier counts as good only when this
// returns true. The stream is closed first, as Authenticate opens the entry anew.
bool KavZipArchive::FinishRead(Reader& reader, uint64_t delivered)
{
    EndRead(reader);
    if (delivered < reader.declared)
        return Fail("Entry holds fewer bytes than its header declares");
    if (reader.ownAuthentication && !Authenticate(reader))
        return false;
    return true;
}

// Reads the raw entry (salt, password check, encrypted data, authentication code) and
// compares its HMAC-SHA1 with the stored code.
bool KavZipArchive::Authenticate(Reader& reader)
{
    const size_t keyLength = AesKeyLength(reader.st.encryption_method);
    const size_t saltLength = keyLength / 2;
    const uint64_t raw = (reader.st.valid & ZIP_STAT_COMP_SIZE) ? reader.st.comp_size : 0;
    // With AES-256 the salt takes 16 bytes, so anything below 16 + 2 + 10 = 28 is refused. The
    // subtraction for left further down relies on this.
    if (raw < saltLength + 2 + kAesAuthLength)
        return Fail(CodeText(ZIP_ER_INCONS));
    // This flag makes libzip deliver the bytes as they are stored, without decrypting them.
    zip_file* file = zip_fopen_index(m_pZip, zip_uint64_t(reader.lib), ZIP_FL_ENCRYPTED);
    if (!file)
        return FailFromArchive();
    // One zip_fread may give fewer bytes than asked for, so the call is repeated; an early end
    // counts as failure.
    auto readExactly = [file](uint8_t* p, uint64_t n)
    {
        while (n)
        {
            const zip_int64_t got = zip_fread(file, p, n);
            if (got <= 0)
                return false;
            p += got;
            n -= uint64_t(got);
        }
        return true;
    };
    uint8_t head[34];
    // Sized for AES-256: bytes 0 to 31 are the AES key, 32 to 63 the HMAC key, and 64 and 65 the
    // password check. Shorter keys move the later parts forward.
    uint8_t derived[2 * 32 + 2];
    bool ok = readExactly(head, saltLength + 2);
    ok = ok && PKCS5_PBKDF2_HMAC_SHA1(m_strPassword.data(), int(m_strPassword.size()), head,
                                      int(saltLength), kAesIterations, int(2 * keyLength + 2),
                                      derived) == 1;
    // A wrong password is nearly always noticed here, before the data is read. CRYPTO_memcmp takes
    // the same time wherever the bytes differ.
    ok = ok && CRYPTO_memcmp(derived + 2 * keyLength, head + saltLength, 2) == 0;
    EVP_MAC* mac = ok ? EVP_MAC_fetch(nullptr, "HMAC", nullptr) : nullptr;
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest[] = "SHA1";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0),
                           OSSL_PARAM_construct_end()};
    // ok may be assigned afresh: ctx exists only when mac does, and mac is fetched only when the
    // steps before succeeded.
    ok = ctx && EVP_MAC_init(ctx, derived + keyLength, keyLength, params) == 1;
    // The key has been handed to the MAC by now, so our copy is wiped at once, on success and
    // failure alike.
    explicit_bzero(derived, sizeof(derived));
    std::vector<uint8_t> buffer(size_t(1) << 16);
    // The authentication code covers the encrypted data alone. For a raw size of 1000 with AES-256
    // that is 1000 - 16 - 2 - 10 = 972 bytes.
    uint64_t left = raw - saltLength - 2 - kAesAuthLength;
    while (ok && left)
    {
        const uint64_t n = std::min<uint64_t>(left, buffer.size());
        ok = readExactly(buffer.data(), n) && EVP_MAC_update(ctx, buffer.data(), size_t(n)) == 1;
        left -= n;
    }
    uint8_t stored[kAesAuthLength];
    uint8_t computed[EVP_MAX_MD_SIZE];
    size_t computedLength = 0;
    ok = ok && readExactly(stored, kAesAuthLength) &&
         EVP_MAC_final(ctx, computed, &computedLength, sizeof(computed)) == 1 &&
         computedLength >= kAesAuthLength && CRYPTO_memcmp(computed, stored, kAesAuthLength) == 0;
    // Both free functions accept null, so a single exit serves every failure above.
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    zip_fclose(file);
    if (!ok)
        return Fail(CodeText(ZIP_ER_CRC));
    return true;
}

// destination must have room for size bytes, and size has to equal the header's. The direct route
// is tried first; only kOther, meaning that it does not handle the entry, leads on to libzip. A
// failure discards the archive.
bool KavZipArchive::UnpackInto(int64_t index, void* destination, uint64_t size)
{
    std::string error;
    switch (UnpackConcurrent(index, destination, size, error))
    {
    case kUnpacked:
        return true;
    case kUnpackFailed:
        return Fail(error);
    case kOther:
        break;
    }
    Reader reader;
    if (!BeginRead(index, reader))
        return false;
    if (reader.declared != size)
    {
        EndRead(reader);
        return Fail("Entry size differs from its header");
    }
    uint8_t* p = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < size)
    {
        // Each request is limited to 1 GiB; the loop carries on for larger entries and for short
        // reads.
        const int64_t got =
            ReadSome(reader, p + done, std::min<uint64_t>(size - done, uint64_t(1) << 30));
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += uint64_t(got);
    }
    // One more read must find the end, which is also where libzip checks the CRC or the AES
    // authentication code.
    uint8_t extra;
    // Asked only when the buffer is full. After an early end more is 0, and FinishRead reports the
    // missing bytes.
    const int64_t more = done == size ? ReadSome(reader, &extra, 1) : 0;
    if (more < 0)
        return false;
    if (more > 0)
    {
        EndRead(reader);
        return Fail("Entry holds more bytes than its header declares");
    }
    return FinishRead(reader, done);
}

bool KavZipArchive::Unpack(int64_t index, std::vector<uint8_t>& out)
{
    out.clear();
    KavZipHeader header;
    if (!GetHeader(index, header))
    {
        // An archive that is still open means that the index was wrong; otherwise GetHeader has
        // stored the reason already, and it must not be overwritten.
        if (m_pZip)
            m_strError = CodeText(ZIP_ER_INVAL);
        return false;
    }
    // The size comes from the archive, so it is held against the budget before memory is taken for
    // it. The archive stays open after this refusal.
    if (header.size > KavZipUnpackBudget())
    {
        m_strError = "Entry declares more bytes than can be unpacked";
        return false;
    }
    try
    {
        out.resize(size_t(header.size));
    }
    catch (const std::bad_alloc&)
    {
        m_strError = CodeText(ZIP_ER_MEMORY);
        return false;
    }
    if (!UnpackInto(index, out.data(), header.size))
    {
        out.clear();
        return false;
    }
    return true;
}

// The sink receives data before the checks at the end of the entry have run, so what it got must
// be treated as provisional until this returns true.
bool KavZipArchive::UnpackChunks(int64_t index,
                                 const std::function<bool(const uint8_t*, size_t)>& sink,
                                 size_t chunk)
{
    Reader reader;
    if (!BeginRead(index, reader))
        return false;
    std::vector<uint8_t> buffer;
    try
    {
        // At least one byte, as the read that looks for the end needs a place even for an empty
        // entry. A chunk of 65536 with 100 declared bytes gives a buffer of 100.
        buffer.resize(std::max<size_t>(1, size_t(std::min<uint64_t>(chunk, reader.declared))));
    }
    catch (const std::bad_alloc&)
    {
        EndRead(reader);
        return Fail(CodeText(ZIP_ER_MEMORY));
    }
    uint64_t done = 0;
    for (;;)
    {
        // Never asks for more than the header declares, plus one byte to see the end.
        const uint64_t left = reader.declared - done;
        const uint64_t want = left ? std::min<uint64_t>(left, buffer.size()) : 1;
        const int64_t got = ReadSome(reader, buffer.data(), want);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        // All declared bytes were delivered already, so this one is surplus. The sink has not seen
        // it.
        if (!left)
        {
            EndRead(reader);
            return Fail("Entry holds more bytes than its header declares");
        }
        done += uint64_t(got);
        // A stop asked for by the sink closes only the reader; the archive stays open, unlike
        // after a failure of the data.
        if (!sink(buffer.data(), size_t(got)))
        {
            EndRead(reader);
            m_strError = "Unpacking stopped";
            return false;
        }
    }
    return FinishRead(reader, done);
}

namespace
{
constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;
// These sizes cover the fixed part of each record; names, extra fields and comments of variable
// length follow it.
constexpr size_t kEndSize = 22;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kMostCommentSize = 65535;

// Puts the value together from single bytes, lowest first, so it depends neither on the machine's
// byte order nor on alignment. The bytes 0x50 0x4b give 0x4b50.
uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(Get16(p)) | uint32_t(Get16(p + 2)) << 16;
}

uint64_t Get64(const uint8_t* p)
{
    return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32;
}

// One libdeflate decompressor per thread, kept for the thread's life.
libdeflate_decompressor* ThreadDecompressor()
{
    struct Free
    {
        void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
    };
    // May hold null when the allocation failed, so callers have to test the result. As each thread
    // has its own, no lock is needed.
    thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}
} // namespace

bool KavZipArchive::ReadAt(uint64_t offset, void* destination, uint64_t count) const
{
    // Comparing with the remainder avoids offset + count, which could wrap around for values taken
    // from an archive. The first test keeps the subtraction from going below 0.
    if (offset > m_nArchiveSize || count > m_nArchiveSize - offset)
        return false;
    if (m_pMemory)
    {
        std::memcpy(destination, m_pMemory + offset, size_t(count));
        return true;
    }
    uint8_t* p = static_cast<uint8_t*>(destination);
    while (count)
    {
        // pread takes the offset as an argument and leaves the file position alone, so several
        // threads can share the one handle. Reaching the end of the file too soon is a failure.
        const ssize_t got =
            pread(m_iFile, p, size_t(std::min<uint64_t>(count, 1 << 30)), off_t(offset));
        if (got <= 0)
            return false;
        p += got;
        offset += uint64_t(got);
        count -= uint64_t(got);
    }
    return true;
}

// Fills one location per libzip entry, in libzip's order. It looks for the end record in the last
// 65557 bytes (22 plus the longest comment) and accepts a directory only when it agrees with
// libzip's view.
bool KavZipArchive::IndexLocations(const uint8_t* memory, uint64_t size)
{
    m_pMemory = memory;
    m_nArchiveSize = size;
    m_aLocations.clear();
    const zip_int64_t count = zip_get_num_entries(m_pZip, 0);
    if (count <= 0)
        return true;
    std::vector<uint8_t> tail(size_t(std::min<uint64_t>(size, kEndSize + kMostCommentSize)));
    if (tail.size() < kEndSize || !ReadAt(size - tail.size(), tail.data(), tail.size()))
        return Fail(CodeText(ZIP_ER_NOZIP));
    const uint64_t tailStart = size - tail.size();

    // The directory an end record describes, when it lists libzip's entries by their names.
    auto tryEnd = [&](uint64_t endOffset) -> bool
    {
        // endOffset counts from the start of the archive, while tail holds only its last bytes,
        // hence the shift by tailStart.
        const uint8_t* end = tail.data() + (endOffset - tailStart);
        uint64_t entries = Get16(end + 10);
        uint64_t directorySize = Get32(end + 12);
        uint64_t directoryOffset = Get32(end + 16);
        // A field of all ones means that the true value is in the 64-bit end record. Its locator
        // lies in the 20 bytes right before this record and gives that record's offset.
        if (entries == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff)
        {
            uint8_t locator[20];
            uint8_t end64[56];
            if (endOffset < 20 || !ReadAt(endOffset - 20, locator, 20) ||
                Get32(locator) != kEnd64LocatorSignature ||
                !ReadAt(Get64(locator + 8), end64, sizeof end64) || Get32(end64) != kEnd64Signature)
                return false;
            entries = Get64(end64 + 32);
            directorySize = Get64(end64 + 40);
            directoryOffset = Get64(end64 + 48);
        }
        // The order matters: size - directoryOffset is only formed once the offset is known to lie
        // within. Each entry takes at least 46 bytes, so a directory of 460 bytes can list 10 at
        // the most, which also limits the vectors sized below.
        if (entries != uint64_t(count) || directoryOffset > size ||
            directorySize > size - directoryOffset || directorySize / kCentralSize < entries)
            return false;
        std::vector<uint8_t> directory;
        try
        {
            directory.resize(size_t(directorySize));
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        if (!ReadAt(directoryOffset, directory.data(), directorySize))
            return false;
        std::vector<KavZipLocation> locations(static_cast<size_t>(entries));
        std::vector<uint64_t> nameLengths(static_cast<size_t>(entries));
        size_t at = 0;
        for (uint64_t i = 0; i < entries; ++i)
        {
            // at never passes the end of the directory, as the lengths of each record are checked
            // before it is moved on.
            if (directory.size() - at < kCentralSize)
                return false;
            const uint8_t* record = directory.data() + at;
            const size_t nameLength = Get16(record + 28);
            const size_t extraLength = Get16(record + 30);
            const size_t commentLength = Get16(record + 32);
            if (Get32(record) != kCentralSignature ||
                directory.size() - at - kCentralSize < nameLength + extraLength + commentLength)
                return false;
            // The raw names must agree byte for byte at the same position; only then does location
            // i belong to libzip's entry i. A stored name with a zero byte inside fails the length
            // test.
            const char* libName = zip_get_name(m_pZip, i, ZIP_FL_ENC_RAW);
            if (!libName || std::strlen(libName) != nameLength ||
                std::memcmp(libName, record + kCentralSize, nameLength) != 0)
                return false;
            KavZipLocation& l = locations[size_t(i)];
            l.encrypted = Get16(record + 8) & 1;
            l.compressionMethod = Get16(record + 10);
            l.crc = Get32(record + 16);
            l.compressedSize = Get32(record + 20);
            l.size = Get32(record + 24);
            l.headerOffset = Get32(record + 42);
            // The 64-bit values follow in this order for the fields that hold all ones.
            const uint8_t* extra = record + kCentralSize + nameLength;
            // Each extra field has a 2-byte id, a 2-byte length and then its data. One that claims
            // to reach past the end stops the walk, and the fields read before it still count.
            for (size_t e = 0; e + 4 <= extraLength;)
            {
                const uint16_t id = Get16(extra + e);
                const size_t length = Get16(extra + e + 2);
                if (e + 4 + length > extraLength)
                    break;
                if (id == 0x9901 && length >= 7)
                    l.aesInnerMethod = Get16(extra + e + 4 + 5);
                if (id == 0x0001)
                {
                    const uint8_t* field = extra + e + 4;
                    size_t left = length;
                    // Only values that are all ones take 8 bytes from the field. With a known
                    // packed size but size and offset all ones, bytes 0 to 7 are the size and 8 to
                    // 15 the offset.
                    for (uint64_t* value : {&l.size, &l.compressedSize, &l.headerOffset})
                    {
                        if (*value != 0xffffffff)
                            continue;
                        // Without the promised 64-bit value the entry's place is unknown, so the
                        // whole directory is refused.
                        if (left < 8)
                            return false;
                        *value = Get64(field);
                        field += 8;
                        left -= 8;
                    }
                }
                e += 4 + length;
            }
            nameLengths[size_t(i)] = nameLength;
            at += kCentralSize + nameLength + extraLength + commentLength;
        }
        // Each entry's header, name and data inside the file, and no byte in two entries.
        std::vector<size_t> order(locations.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorted by offset, so comparing each start with the furthest end so far finds an overlap
        // between any two entries. If one ends at 120 and the next starts at 100, the archive is
        // refused.
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b)
                  { return locations[a].headerOffset < locations[b].headerOffset; });
        uint64_t reached = 0;
        for (size_t k = 0; k < order.size(); ++k)
        {
            const KavZipLocation& l = locations[order[k]];
            if (l.headerOffset > size || l.compressedSize > size ||
                l.End(nameLengths[order[k]]) > size)
            {
                // order holds positions in the directory, which are libzip indexes as well, so the
                // names can be fetched with them.
                m_strError = "Entry '" + ToReported(zip_get_name(m_pZip, order[k], 0)) +
                             "' reaches beyond the end of the archive";
                return false;
            }
            if (k > 0 && l.headerOffset < reached)
            {
                m_strError = "Entries '" + ToReported(zip_get_name(m_pZip, order[k - 1], 0)) +
                             "' and '" + ToReported(zip_get_name(m_pZip, order[k], 0)) +
                             "' overlap in the archive";
                return false;
            }
            reached = std::max(reached, l.End(nameLengths[order[k]]));
        }
        // Taken over only after all checks passed; a refused candidate leaves m_aLocations empty.
        m_aLocations.swap(locations);
        return true;
    };

    std::string refusal;
    // Walks from the last possible position down to 0 inclusive. The signature can also occur by
    // chance in a comment or in data, so a candidate that does not fit is passed over and the
    // search goes on.
    for (size_t pos = tail.size() - kEndSize + 1; pos-- > 0;)
    {
        if (Get32(tail.data() + pos) != kEndSignature)
            continue;
        m_strError.clear();
        if (tryEnd(tailStart + pos))
            return true;
        // Keeps the first refusal that has a text, which comes from the candidate nearest to the
        // end of the archive.
        if (refusal.empty())
            refusal = m_strError;
    }
    m_strError = refusal.empty() ? CodeText(ZIP_ER_INCONS) : refusal;
    return false;
}

// Null for entries without a known place: a wrong index, an entry added in this session, or any
// index while the mapping is out of date. Being free of side effects it does not rebuild the
// mapping; GetCount does.
const KavZipLocation* KavZipArchive::LocationOf(int64_t index) const
{
    if (m_bIndexDirty)
        return nullptr;
    const int64_t lib = ToLibIndex(index);
    if (lib < 0 || uint64_t(lib) >= m_aLocations.size() || m_aAdded.count(uint64_t(lib)))
        return nullptr;
    return &m_aLocations[size_t(lib)];
}

bool KavZipArchive::CanHoldDeclaredSize(int64_t index) const
{
    // The longest deflate match (258 bytes) takes two bits at the least; a block header and
    // the end of the stream a few bytes more.
    constexpr uint64_t kMostDeflateRatio = 1032;
    constexpr uint64_t kDeflateSlack = 1024;
    const KavZipLocation* l = LocationOf(index);
    // Without a location there is nothing to compare, so the entry is not held back here.
    if (!l)
        return true;
    // An AES entry carries a marker as its method, so the method inside it is judged when the
    // extra field named one.
    switch (l->compressionMethod == kKavZipAesMethod && l->aesInnerMethod >= 0
                ? l->aesInnerMethod
                : l->compressionMethod)
    {
    case kKavZipStored:
        // Not an equality, because an AES entry also stores its salt, check and code, which makes
        // the packed size larger.
        return l->size <= l->compressedSize;
    case kKavZipDeflated:
        // For 100 packed bytes the limit is 100 * 1032 + 1024 = 104224.
        return l->size <= l->compressedSize * kMostDeflateRatio + kDeflateSlack;
    case kKavZipBzip2:
    case kKavZipAesMethod:
        return true;
    default:
        // A method that cannot be unpacked holds nothing that can be read.
        return l->size == 0;
    }
}

// False also when the method is unknown or the entry has no location, so a true result means that
// the limits for stored or deflated data apply.
bool KavZipArchive::HasBoundedRatio(int64_t index) const
{
    const KavZipLocation* l = LocationOf(index);
    const int method = l && l->compressionMethod == kKavZipAesMethod ? l->aesInnerMethod
                       : l                                           ? l->compressionMethod
                                                                     : -1;
    return method == kKavZipStored || method == kKavZipDeflated;
}

// Finds where the packed bytes begin and checks that they lie inside the archive. It changes no
// member, so the text of a failure goes to error.
bool KavZipArchive::LocatePacked(int64_t index, PackedPlace& place, std::string& error) const
{
    place = PackedPlace();
    const KavZipLocation* l = m_pZip ? LocationOf(index) : nullptr;
    if (!l)
    {
        error = CodeText(ZIP_ER_INVAL);
        return false;
    }
    uint8_t header[kLocalHeaderSize];
    if (!ReadAt(l->headerOffset, header, sizeof header) || Get32(header) != kLocalHeaderSignature)
    {
        error = CodeText(ZIP_ER_INCONS);
        return false;
    }
    // The lengths come from the local header, as its extra field may differ from the one in the
    // directory. A header at 1000 with an 8-byte name and 20 extra bytes puts the data at 1058.
    const uint64_t data =
        l->headerOffset + kLocalHeaderSize + Get16(header + 26) + Get16(header + 28);
    if (data > m_nArchiveSize || l->compressedSize > m_nArchiveSize - data)
    {
        error = CodeText(ZIP_ER_INCONS);
        return false;
    }
    place.offset = data;
    place.count = l->compressedSize;
    // Null for an archive opened from a file; the caller then reads count bytes at offset through
    // ReadAt.
    place.memory = m_pMemory ? m_pMemory + data : nullptr;
    place.deflated = l->compressionMethod == kKavZipDeflated;
    return true;
}

// Compares with the CRC from the central directory. Lets a caller that unpacked without checkCrc
// make the comparison afterwards.
bool KavZipArchive::MatchesCrc(int64_t index, uint32_t crc, std::string& error) const
{
    const KavZipLocation* l = m_pZip ? LocationOf(index) : nullptr;
    if (l && l->crc == crc)
        return true;
    error = CodeText(l ? ZIP_ER_CRC : ZIP_ER_INVAL);
    return false;
}

uint32_t KavZipArchive::Crc32(uint32_t crc, const void* data, size_t count)
{
    return libdeflate_crc32(crc, data, count);
}

// Combines the CRCs of two neighbouring pieces into the one for both, without reading the data
// again; secondCount is the length of the second piece. Pieces can thus be summed separately.
uint32_t KavZipArchive::Crc32Join(uint32_t first, uint32_t second, uint64_t secondCount)
{
    return uint32_t(crc32_combine64(first, second, z_off64_t(secondCount)));
}

// Changes no member and reports through error, so threads can unpack different entries at the same
// time while nothing modifies the archive. A failure does not discard it; UnpackInto does that for
// its own callers.
KavZipArchive::ConcurrentResult KavZipArchive::UnpackConcurrent(int64_t index, void* destination,
                                                                uint64_t size, std::string& error,
                                                                const ConcurrentHelp& help) const
{
    const KavZipLocation* l = m_pZip ? LocationOf(index) : nullptr;
    // kOther is not an error: it tells the caller to go through libzip, which handles encryption,
    // other methods and newly added entries.
    if (!l || l->encrypted ||
        (l->compressionMethod != kKavZipStored && l->compressionMethod != kKavZipDeflated))
        return kOther;
    auto fail = [&error](const std::string& text)
    {
        error = text;
        return kUnpackFailed;
    };
    if (l->size != size)
        return fail("Entry size differs from its header");
    if (!CanHoldDeclaredSize(index))
        return fail(kImplausibleSize);
    PackedPlace place;
    if (!LocatePacked(index, place, error))
        return kUnpackFailed;
    const uint64_t data = place.offset;
    // Packed bytes that the caller already holds are preferred and must be the entry's full
    // compressedSize; next comes the archive's memory, and only without either is the file read.
    const uint8_t* packed = help.packed ? help.packed : place.memory;
    uint8_t* out = static_cast<uint8_t*>(destination);
    if (l->compressionMethod == kKavZipStored)
    {
        // Stored data is copied without a decoder that could notice a difference, so the two sizes
        // are compared here.
        if (l->compressedSize < size)
            return fail("Entry holds fewer bytes than its header declares");
        if (l->compressedSize > size)
            return fail("Entry holds more bytes than its header declares");
        if (size && packed)
            std::memcpy(out, packed, size_t(size));
        else if (size && !ReadAt(data, out, size))
            return fail(CodeText(ZIP_ER_READ));
    }
    else
    {
        std::unique_ptr<uint8_t[]> owned;
        if (!packed)
        {
            // At least one byte, so that the pointer is valid even for an entry without packed
            // data. owned keeps the buffer alive until inflating is done.
            owned.reset(new (std::nothrow)
                            uint8_t[size_t(std::max<uint64_t>(l->compressedSize, 1))]);
            if (!owned)
                return fail(CodeText(ZIP_ER_MEMORY));
            if (!ReadAt(data, owned.get(), l->compressedSize))
                return fail(CodeText(ZIP_ER_READ));
            packed = owned.get();
        }
        libdeflate_decompressor* decompressor = ThreadDecompressor();
        if (!decompressor)
            return fail(CodeText(ZIP_ER_MEMORY));
        // Exactly the declared size: inflating stops there, and a stream that holds more or
        // fewer bytes is refused.
        switch (libdeflate_deflate_decompress(decompressor, packed, size_t(l->compressedSize), out,
                                              size_t(size), nullptr))
        {
        case LIBDEFLATE_SUCCESS:
            break;
        case LIBDEFLATE_SHORT_OUTPUT:
            return fail("Entry holds fewer bytes than its header declares");
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            return fail("Entry holds more bytes than its header declares");
        default:
            return fail(CodeText(ZIP_ER_COMPRESSED_DATA));
        }
    }
    // Without checkCrc, kUnpacked only says that the sizes agree; the content has not been
    // compared with the CRC.
    if (help.checkCrc && !MatchesCrc(index, Crc32(0, out, size_t(size)), error))
        return kUnpackFailed;
    return kUnpacked;
}

// kRefused leaves the archive open for further calls, while a failure inside libzip returns
// kFailed with the archive discarded and earlier changes lost.
KavZipArchive::AddResult KavZipArchive::Add(const std::string& name, const void* data, size_t count,
                                            int level, int flags, bool replace)
{
    if (!m_pZip)
    {
        m_strError = CodeText(ZIP_ER_INVAL);
        return kFailed;
    }
    if (!data)
        count = 0;
    const std::string stored = ToStored(name);
    if (stored.empty())
    {
        m_strError = CodeText(ZIP_ER_INVAL);
        return kRefused;
    }
    // Find also matches a name that differs only in letter case, so such an entry counts as
    // existing and is replaced or refused.
    const int64_t existing = Find(name);
    if (existing >= 0)
    {
        if (!replace)
        {
            m_strError = CodeText(ZIP_ER_EXISTS);
            return kRefused;
        }
        // The old entry has to go first, because zip_file_add refuses a name that is in use. The
        // new one gets an index of its own at the end.
        if (!Remove(existing))
            return kFailed;
    }
    // A name that ends in '/' or '\' makes a folder only when there is no data.
    const bool folder = count == 0 && stored.back() == '/';
    zip_int64_t lib = -1;
    if (folder)
    {
        lib = zip_dir_add(m_pZip, stored.c_str(), ZIP_FL_ENC_UTF_8);
    }
    else
    {
        // libzip reads the data only when the archive is written: it gets a copy of its own.
        void* copy = nullptr;
        if (count)
        {
            copy = std::malloc(count);
            if (!copy)
            {
                m_strError = CodeText(ZIP_ER_MEMORY);
                return kRefused;
            }
            std::memcpy(copy, data, count);
        }
        // The last argument hands the buffer to libzip, which releases it with free, so it has to
        // come from malloc. If no source is made, it is still ours to free.
        zip_source_t* source = zip_source_buffer(m_pZip, copy, count, 1);
        if (!source)
        {
            std::free(copy);
            FailFromArchive();
            return kFailed;
        }
        lib = zip_file_add(m_pZip, stored.c_str(), source, ZIP_FL_ENC_UTF_8);
        // libzip takes over the source only when the entry was added; freeing the source also
        // frees the copy it owns.
        if (lib < 0)
            zip_source_free(source);
        // From here on data means libzip's copy, which outlives this call, unlike the caller's
        // buffer; m_aAdded keeps this pointer for reading the entry before it is written.
        data = copy;
    }
    if (lib < 0)
    {
        FailFromArchive();
        return kFailed;
    }
    m_bIndexDirty = true;
    Added added{kKavZipDeflated, kKavZipNoEncryption, static_cast<const uint8_t*>(data),
                folder ? 0 : count};
    int method = ZIP_CM_DEFLATE;
    // A negative level becomes 0, which is libzip's default level, and 12 becomes 9. A requested
    // level of exactly 0 means no compression and is handled below.
    zip_uint32_t methodLevel = level < 0 ? 0 : zip_uint32_t(std::min(level, 9));
    if (folder || level == 0 || ((flags & kKavZipAddStoreSmall) && count <= 4))
    {
        method = ZIP_CM_STORE;
        methodLevel = 0;
        added.compressionMethod = kKavZipStored;
    }
    if (zip_set_file_compression(m_pZip, zip_uint64_t(lib), method, methodLevel) != 0)
    {
        FailFromArchive();
        return kFailed;
    }
    // An empty entry is left unencrypted only when the flag asks for it; folders are never
    // encrypted.
    const bool plain = count == 0 && (flags & kKavZipAddPlainEmpty);
    if (!m_strPassword.empty() && !plain && !folder)
    {
        if (zip_file_set_encryption(m_pZip, zip_uint64_t(lib), ZIP_EM_AES_256,
                                    m_strPassword.c_str()) != 0)
        {
            FailFromArchive();
            return kFailed;
        }
        added.encryptionMethod = kKavZipAes256;
    }
    // Recorded only after all settings took effect, so the map describes entries as they will be
    // written.
    m_aAdded[uint64_t(lib)] = added;
    return kAdded;
}

bool KavZipArchive::Remove(int64_t index)
{
    GetCount();
    const int64_t lib = ToLibIndex(index);
    if (lib < 0)
    {
        m_strError = CodeText(ZIP_ER_INVAL);
        return false;
    }
    // Only marks the entry; the file changes when the archive is closed.
    if (zip_delete(m_pZip, zip_uint64_t(lib)) != 0)
        return FailFromArchive();
    // The record points into libzip's copy of the data, which does not outlast the entry, so it
    // has to go as well.
    m_aAdded.erase(uint64_t(lib));
    m_bIndexDirty = true;
    return true;
}

// Applies to reading and to entries added from now on; entries added earlier keep the password
// they were given. An empty password just removes the old one.
void KavZipArchive::SetPassword(const std::string& password)
{
    ClearPassword();
    if (password.empty())
        return;
    m_strPassword = password;
    if (m_pZip)
        zip_set_default_password(m_pZip, m_strPassword.c_str());
}

// Begins an entry whose data arrives in pieces. Nothing reaches the archive before CloseNewEntry,
// and beginning another one drops the data collected so far.
bool KavZipArchive::OpenNewEntry(const std::string& name, int level)
{
    if (!m_pZip)
    {
        m_strError = CodeText(ZIP_ER_INVAL);
        return false;
    }
    m_aNewData.clear();
    m_strNewName = name;
    m_iNewLevel = level;
    m_bNewEntryOpen = true;
    return true;
}

bool KavZipArchive::WriteNewEntry(const void* data, size_t count)
{
    if (!m_bNewEntryOpen || !m_pZip)
    {
        m_strError = CodeText(ZIP_ER_INVAL);
        return false;
    }
    // Leaves early because data may be null when there is nothing to add.
    if (!count)
        return true;
    try
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_aNewData.insert(m_aNewData.end(), bytes, bytes + count);
    }
    catch (const std::bad_alloc&)
    {
        // The bytes collected before are still there and the entry stays open, so the caller can
        // retry or close it.
        m_strError = CodeText(ZIP_ER_MEMORY);
        return false;
    }
    return true;
}

KavZipArchive::AddResult KavZipArchive::CloseNewEntry()
{
    if (!m_bNewEntryOpen || !m_pZip)
    {
        m_strError = CodeText(ZIP_ER_INVAL);
        return kRefused;
    }
    // Cleared before Add runs, so the entry counts as closed whatever the outcome; a second call
    // is refused.
    m_bNewEntryOpen = false;
    std::vector<uint8_t> data;
    // Swapping leaves the member empty without a copy, and the memory is released on return, once
    // Add has made its own copy.
    data.swap(m_aNewData);
    return Add(m_strNewName, data.data(), data.size(), m_iNewLevel);
}
