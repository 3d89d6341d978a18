#include "KavZip.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <string.h>
#include <unistd.h>
#include <zip.h>

namespace
{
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

bool KavZipHasEntryNamed(const std::string& path, const std::string& name)
{
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive)
        return false;
    bool found = false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = count - 1; i >= 0 && !found; --i)
    {
        const char* entry = zip_get_name(archive, zip_uint64_t(i), 0);
        found = entry && ToReported(entry) == name;
    }
    zip_discard(archive);
    return found;
}

KavZipArchive::KavZipArchive() = default;

KavZipArchive::~KavZipArchive()
{
    Discard();
    ClearPassword();
}

bool KavZipArchive::Fail(const std::string& text)
{
    m_strError = text;
    Discard();
    return false;
}

bool KavZipArchive::FailFromArchive()
{
    return Fail(m_pZip ? zip_error_strerror(zip_get_error(m_pZip)) : "Archive is not open");
}

void KavZipArchive::ClearPassword()
{
    Wipe(m_strPassword);
    if (m_pZip)
        zip_set_default_password(m_pZip, nullptr);
}

bool KavZipArchive::Open(const std::string& path, Mode mode)
{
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
    return true;
}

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
    return true;
}

bool KavZipArchive::Close()
{
    m_bNewEntryOpen = false;
    m_aNewData.clear();
    if (!m_pZip)
        return true;
    ClearPassword();
    if (zip_close(m_pZip) != 0)
        return FailFromArchive();
    m_pZip = nullptr;
    m_aIndex.clear();
    m_aAdded.clear();
    return true;
}

void KavZipArchive::Discard()
{
    m_bNewEntryOpen = false;
    m_aNewData.clear();
    if (m_pZip)
    {
        ClearPassword();
        zip_discard(m_pZip);
        m_pZip = nullptr;
    }
    m_aIndex.clear();
    m_aAdded.clear();
}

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

int64_t KavZipArchive::ToLibIndex(int64_t index) const
{
    if (index < 0 || uint64_t(index) >= m_aIndex.size())
        return -1;
    return int64_t(m_aIndex[size_t(index)]);
}

int64_t KavZipArchive::GetCount() const
{
    if (!m_pZip)
        return 0;
    if (m_bIndexDirty)
        const_cast<KavZipArchive*>(this)->RebuildIndex();
    return int64_t(m_aIndex.size());
}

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
    header.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    header.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : header.size;
    header.compressionMethod = (st.valid & ZIP_STAT_COMP_METHOD) ? st.comp_method : 0;
    header.encryptionMethod =
        (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ? st.encryption_method : kKavZipNoEncryption;
    // Entries added in this session are not compressed or encrypted before the archive is
    // written; report what they will be.
    const auto added = m_aAdded.find(uint64_t(lib));
    if (added != m_aAdded.end())
    {
        header.compressionMethod = added->second.compressionMethod;
        header.encryptionMethod = added->second.encryptionMethod;
    }
    return true;
}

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

size_t AesKeyLength(int method)
{
    return method == ZIP_EM_AES_128 ? 16 : method == ZIP_EM_AES_192 ? 24 : 32;
}
} // namespace

struct KavZipArchive::Reader
{
    zip_file* file = nullptr;
    // An entry added in this session: read from the copy libzip holds.
    const uint8_t* memory = nullptr;
    uint64_t memorySize = 0;
    uint64_t position = 0;
    uint64_t declared = 0;
    int64_t lib = -1;
    zip_stat_t st;
    // libzip 1.7.3 compares the CRC of WinZip AE-2 entries of 20 bytes and more with the 0
    // that AE-2 stores (7z and WinZip write such entries): its CRC failure at the end is no
    // verdict there, the HMAC is, and we check that ourselves.
    bool ownAuthentication = false;
};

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
    const auto added = m_aAdded.find(uint64_t(reader.lib));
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
    if (reader.ownAuthentication && zip_error_code_zip(error) == ZIP_ER_CRC)
        return 0;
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
    if (raw < saltLength + 2 + kAesAuthLength)
        return Fail(CodeText(ZIP_ER_INCONS));
    zip_file* file = zip_fopen_index(m_pZip, zip_uint64_t(reader.lib), ZIP_FL_ENCRYPTED);
    if (!file)
        return FailFromArchive();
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
    uint8_t derived[2 * 32 + 2];
    bool ok = readExactly(head, saltLength + 2);
    ok = ok && PKCS5_PBKDF2_HMAC_SHA1(m_strPassword.data(), int(m_strPassword.size()), head,
                                      int(saltLength), kAesIterations, int(2 * keyLength + 2),
                                      derived) == 1;
    ok = ok && CRYPTO_memcmp(derived + 2 * keyLength, head + saltLength, 2) == 0;
    EVP_MAC* mac = ok ? EVP_MAC_fetch(nullptr, "HMAC", nullptr) : nullptr;
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest[] = "SHA1";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0),
                           OSSL_PARAM_construct_end()};
    ok = ctx && EVP_MAC_init(ctx, derived + keyLength, keyLength, params) == 1;
    explicit_bzero(derived, sizeof(derived));
    std::vector<uint8_t> buffer(size_t(1) << 16);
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
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    zip_fclose(file);
    if (!ok)
        return Fail(CodeText(ZIP_ER_CRC));
    return true;
}

bool KavZipArchive::UnpackInto(int64_t index, void* destination, uint64_t size)
{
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
        if (m_pZip)
            m_strError = CodeText(ZIP_ER_INVAL);
        return false;
    }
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
        if (!left)
        {
            EndRead(reader);
            return Fail("Entry holds more bytes than its header declares");
        }
        done += uint64_t(got);
        if (!sink(buffer.data(), size_t(got)))
        {
            EndRead(reader);
            m_strError = "Unpacking stopped";
            return false;
        }
    }
    return FinishRead(reader, done);
}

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
    const int64_t existing = Find(name);
    if (existing >= 0)
    {
        if (!replace)
        {
            m_strError = CodeText(ZIP_ER_EXISTS);
            return kRefused;
        }
        if (!Remove(existing))
            return kFailed;
    }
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
        zip_source_t* source = zip_source_buffer(m_pZip, copy, count, 1);
        if (!source)
        {
            std::free(copy);
            FailFromArchive();
            return kFailed;
        }
        lib = zip_file_add(m_pZip, stored.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (lib < 0)
            zip_source_free(source);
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
    if (zip_delete(m_pZip, zip_uint64_t(lib)) != 0)
        return FailFromArchive();
    m_aAdded.erase(uint64_t(lib));
    m_bIndexDirty = true;
    return true;
}

void KavZipArchive::SetPassword(const std::string& password)
{
    ClearPassword();
    if (password.empty())
        return;
    m_strPassword = password;
    if (m_pZip)
        zip_set_default_password(m_pZip, m_strPassword.c_str());
}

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
    if (!count)
        return true;
    try
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_aNewData.insert(m_aNewData.end(), bytes, bytes + count);
    }
    catch (const std::bad_alloc&)
    {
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
    m_bNewEntryOpen = false;
    std::vector<uint8_t> data;
    data.swap(m_aNewData);
    return Add(m_strNewName, data.data(), data.size(), m_iNewLevel);
}
