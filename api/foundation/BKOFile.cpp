#include "BKOFile.h"

#include "BKOTextCodec.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <new>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct BKFindHandleTag
{
    DIR* pDir;
};

namespace
{
const char kSourceFile[] = "BKOFile";

BKString Location(const char* function, int line)
{
    return BKMakeLocation(kSourceFile, function, line);
}

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

std::u16string_view View(const BKString& s)
{
    const char16_t* text = s.GetText();
    if (!text)
        return {};
    return std::u16string_view(text, static_cast<size_t>(s.GetLength()));
}

BKString Make(std::u16string_view text)
{
    BKString s;
    s.Set(text.empty() ? u"" : text.data(), static_cast<int>(text.size()));
    return s;
}

BKString WithoutQuotes(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (c != u'"')
            out += c;
    return Make(out);
}

size_t LastSeparator(std::u16string_view text)
{
    return text.find_last_of(u"/\\");
}

// "\\x" and "//x": a network root with no directory part.
bool IsBareNetworkRoot(std::u16string_view text, size_t lastSeparator)
{
    return lastSeparator == 1 && IsSeparator(text[0]);
}

// Lone surrogates become U+FFFD.
std::string ToUtf8Lenient(std::u16string_view text)
{
    size_t bytes = 0;
    if (BKUTF8Length(text.data(), text.size(), &bytes))
    {
        std::string out(bytes, '\0');
        BKEncodeUTF8(text.data(), text.size(), out.data());
        return out;
    }
    std::u16string fixed(text);
    for (size_t i = 0; i < fixed.size(); ++i)
    {
        char16_t c = fixed[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < fixed.size() && fixed[i + 1] >= 0xDC00 && fixed[i + 1] <= 0xDFFF)
            ++i;
        else if (high || low)
            fixed[i] = 0xFFFD;
    }
    BKUTF8Length(fixed.data(), fixed.size(), &bytes);
    std::string out(bytes, '\0');
    BKEncodeUTF8(fixed.data(), fixed.size(), out.data());
    return out;
}

// File-system form of a path; false when it cannot name a file (empty, a lone surrogate
// that stands for no byte, or an embedded NUL).
bool ToFileName(std::u16string_view text, std::string& out)
{
    return !text.empty() && text.find(u'\0') == std::u16string_view::npos &&
           BKEncodeFileName(text.data(), text.size(), out);
}

BKString FromFileName(std::string_view name)
{
    std::u16string out(name.size(), u'\0');
    out.resize(BKDecodeFileName(name.data(), name.size(), out.data()));
    return Make(out);
}

// '.', '..' and repeated separators resolved; '\\' read as a separator; '/' written.
std::u16string NormaliseAbsolute(std::u16string_view path)
{
    std::vector<std::u16string_view> parts;
    size_t i = 0;
    while (i < path.size())
    {
        size_t end = i;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        std::u16string_view part = path.substr(i, end - i);
        if (part == u"..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != u".")
            parts.push_back(part);
        i = end + 1;
    }
    std::u16string out;
    for (std::u16string_view part : parts)
    {
        out += u'/';
        out += part;
    }
    return out.empty() ? std::u16string(u"/") : out;
}

bool AbsolutePath(std::u16string_view path, std::u16string& out)
{
    if (path.empty())
        return false;
    if (IsSeparator(path[0]))
    {
        out = NormaliseAbsolute(path);
        return true;
    }
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).native();
    if (ec || cwd.empty())
        return false;
    std::u16string joined(View(FromFileName(cwd)));
    joined += u'/';
    joined += path;
    out = NormaliseAbsolute(joined);
    return true;
}

// Directories are no files (glibc would open them for reading), and opening a named pipe or
// socket would wait for a peer.
bool IsOpenable(const std::string& name)
{
    struct stat st;
    if (stat(name.c_str(), &st) != 0)
        return true;
    if (S_ISDIR(st.st_mode))
    {
        errno = EISDIR;
        return false;
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
    {
        errno = ENXIO;
        return false;
    }
    return true;
}

// Windows wildcards: only '*' and '?' are special, and a pattern ending in ".*" also
// matches a name without a point ("*.*" matches everything).
bool MatchesWildcard(const std::string& pattern, const char* name)
{
    if (fnmatch(pattern.c_str(), name, 0) == 0)
        return true;
    return std::strchr(name, '.') == nullptr &&
           fnmatch(pattern.c_str(), (std::string(name) + '.').c_str(), 0) == 0;
}

std::string EscapeBrackets(const std::string& pattern)
{
    std::string out;
    for (char c : pattern)
    {
        if (c == '[' || c == ']')
            out += '\\';
        out += c;
    }
    return out;
}

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}
} // namespace

// ---------------------------------------------------------------------------------------
// BKString path operations

FILE* BKString::OpenFile(int flags) const
{
    bool read = (flags & BKFILE_READ) != 0;
    bool write = (flags & BKFILE_WRITE) != 0;
    bool create = (flags & BKFILE_CREATE) != 0;
    bool keep = (flags & BKFILE_KEEP) != 0;
    const char* mode = nullptr;
    bool secondTry = false;
    if (flags & BKFILE_APPEND)
        mode = read ? "a+e" : "ae";
    else if (read && write)
    {
        mode = create && !keep ? "w+e" : "r+e";
        secondTry = create && keep;
    }
    else if (read)
        mode = "re";
    else if (write)
    {
        mode = keep ? "r+e" : "we";
        secondTry = keep;
    }
    else
        return nullptr;

    std::string name;
    if (!ToFileName(View(*this), name) || !IsOpenable(name))
        return nullptr;
    FILE* file = fopen(name.c_str(), mode);
    // The second try creates the missing file; it never truncates, so a file that exists
    // but could not be opened (no read permission, say) keeps its content.
    if (!file && secondTry && errno == ENOENT)
    {
        int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            file = fdopen(fd, "r+");
            if (!file)
                close(fd);
        }
    }
    return file;
}

BKString BKString::GetDirectory(const BKString& path, bool withSeparator)
{
    std::u16string_view text = View(path);
    size_t last = LastSeparator(text);
    if (last == std::u16string_view::npos)
        return BKString(u"");
    if (IsBareNetworkRoot(text, last))
        return BKString();
    size_t end = withSeparator ? last + 1 : std::max<size_t>(last, 1);
    return WithoutQuotes(text.substr(0, end));
}

BKString BKString::GetFileName(const BKString& path, bool withExtension)
{
    std::u16string_view text = View(path);
    size_t last = LastSeparator(text);
    if (last != std::u16string_view::npos && IsBareNetworkRoot(text, last))
        return BKString();
    BKString name = last == std::u16string_view::npos ? path : WithoutQuotes(text.substr(last + 1));
    if (!withExtension)
    {
        size_t point = View(name).find_last_of(u'.');
        if (point != std::u16string_view::npos && point > 0)
            name.Truncate(static_cast<int>(point));
    }
    return name;
}

BKString BKString::GetExtension(const BKString& path)
{
    if (path.IsEmpty())
        return BKString(u"");
    BKString name = GetFileName(path, true);
    std::u16string_view text = View(name);
    size_t point = text.find_last_of(u'.');
    if (point == std::u16string_view::npos)
        return BKString(u"");
    return Make(text.substr(point));
}

bool BKString::RemoveExtension()
{
    std::u16string_view text = View(*this);
    size_t point = text.find_last_of(u'.');
    if (point == std::u16string_view::npos || point == 0)
        return false;
    size_t last = LastSeparator(text);
    if (last != std::u16string_view::npos && point < last)
        return false;
    Truncate(static_cast<int>(point));
    return true;
}

bool BKString::ReplaceExtension(const BKString& ext)
{
    if (ext.IsBlank() || !RemoveExtension())
        return false;
    if (View(ext)[0] != u'.')
        *this += u'.';
    *this += ext;
    return true;
}

BKString BKString::SetExtension(const BKString& path, const BKString& ext, bool force)
{
    if (ext.IsBlank())
        return path;
    BKString dotted = View(ext)[0] == u'.' ? ext : BKString(u".") + ext;
    BKString current = GetExtension(path);
    if (current.IsEmpty() || (!force && current.CompareNoCase(dotted) != 0))
        return path + dotted;
    // The extension is the text after the last point of the file name, which is also the
    // last point of the whole path.
    std::u16string_view text = View(path);
    return Make(text.substr(0, text.find_last_of(u'.'))) + dotted;
}

bool BKString::GetFullPath(BKString& out) const
{
    std::u16string full;
    if (!AbsolutePath(View(*this), full))
        return false;
    out = Make(full);
    return true;
}

BKString BKString::ToBackslashes(const BKString& path)
{
    BKString copy = path;
    copy.ReplaceChar(u'/', u'\\');
    return copy;
}

// ---------------------------------------------------------------------------------------
// BKFile

BKFile::BKFile(const BKString& name, int flags) : BKErrorBase(true)
{
    BKFile::Reset();
    m_strFileName = name;
    m_iFlags = flags;
}

BKFile::~BKFile()
{
    BKFile::Close();
}

bool BKFile::SetFlags(int flags)
{
    m_iFlags = flags;
    return true;
}

void BKFile::SetFileName(const BKString& name)
{
    m_strFileName = name;
}

bool BKFile::Open(const BKString& name, int flags)
{
    Close();
    if (name.IsEmpty())
        return SetError(Location("BKFile::Open", __LINE__), 1100, u"Empty file name specified");
    FILE* file = name.OpenFile(flags);
    if (!file)
    {
        bool read = (flags & BKFILE_READ) != 0;
        bool write = (flags & BKFILE_WRITE) != 0;
        const char16_t* how = read && write ? u" for reading and writing"
                              : read        ? u" for reading"
                              : write       ? u" for writing"
                                            : u"";
        return SetError(Location("BKFile::Open", __LINE__), 1104, u"Error opening file %s%s",
                        name.GetText(), how);
    }
    m_pFile = file;
    BKString fullPath;
    name.GetFullPath(fullPath);
    m_strFullPath = fullPath;
    if (&name != &m_strFileName)
        m_strFileName = name;
    m_iFlags = flags;
    return true;
}

bool BKFile::Open()
{
    return Open(m_strFileName, m_iFlags);
}

bool BKFile::Close()
{
    bool ok = true;
    if (m_pFile)
        ok = fclose(m_pFile) == 0;
    m_pFile = nullptr;
    m_strFullPath = BKString(u"");
    ClearError();
    if (!ok)
        return SetError(Location("BKFile::Close()", __LINE__), 1106, u"");
    return true;
}

size_t BKFile::ReadElements(void* buffer, size_t elementSize, size_t count, const char* function,
                            bool& streamError)
{
    streamError = true;
    if (!m_pFile)
    {
        SetError(Location(function, __LINE__), 1808, u"");
        return 0;
    }
    if (elementSize != 0 && count > SIZE_MAX / elementSize)
    {
        SetError(Location(function, __LINE__), 1105, u"");
        return 0;
    }
    size_t n = fread(buffer, elementSize, count, m_pFile);
    streamError = n < count && ferror(m_pFile);
    if (streamError)
        SetError(Location(function, __LINE__), 1105, u"");
    return n;
}

size_t BKFile::Read(void* buffer, size_t elementSize, size_t count)
{
    bool streamError = false;
    return ReadElements(buffer, elementSize, count, "BKFile::Read()", streamError);
}

size_t BKFile::Write(const void* buffer, size_t elementSize, size_t count)
{
    if (!m_pFile)
    {
        SetError(Location("BKFile::Write()", __LINE__), 1808, u"");
        return 0;
    }
    if (fwrite(buffer, elementSize, count, m_pFile) < count)
    {
        SetError(Location("BKFile::Write()", __LINE__), 1106, u"");
        return 0;
    }
    return count;
}

bool BKFile::CheckBinary()
{
    BKFile probe(m_strFileName, BKFILE_READ);
    if (!probe.Open())
        return SetError(Location("BKFile::CheckBinary()", __LINE__), 1105,
                        u"Error reading from file %s", m_strFileName.GetText());
    return BKFileIsBinary(probe.GetFilePointer());
}

FILE* BKFile::GetFilePointer() const
{
    return m_pFile;
}

FILE* BKFile::Detach()
{
    FILE* file = m_pFile;
    Reset();
    return file;
}

void BKFile::Reset()
{
    m_pFile = nullptr;
    m_strFileName = BKString(u"");
    m_strFullPath = BKString(u"");
    m_iFlags = 0;
    ClearError();
}

// ---------------------------------------------------------------------------------------
// BKBinaryFile

BKBinaryFile::BKBinaryFile(const BKString& name, int flags, bool swap)
    : BKFile(name, flags), m_bSwapBytes(swap ? 1 : 0)
{
}

size_t BKBinaryFile::Read(void* buffer, size_t elementSize, size_t count)
{
    bool streamError = false;
    size_t n = ReadElements(buffer, elementSize, count, "BKBinaryFile::Read()", streamError);
    if (!streamError && m_bSwapBytes)
        BKSwapBytes(buffer, elementSize, n);
    return n;
}

void BKBinaryFile::Reset()
{
    ResetSwap();
}

void BKBinaryFile::ResetSwap()
{
    BKFile::Reset();
    m_bSwapBytes = 0;
}

// ---------------------------------------------------------------------------------------
// BKASCIIFile

BKASCIIFile::BKASCIIFile(const BKString& name, int flags) : BKFile(name, flags | BKFILE_TEXT) {}

bool BKASCIIFile::WriteString(const BKString& text)
{
    if (!m_pFile)
        return SetError(Location("BKASCIIFile::WriteString()", __LINE__), 1808, u"");
    // Like a "%s" write, the text ends at its first NUL.
    std::u16string_view units = View(text);
    units = units.substr(0, units.find(u'\0'));
    bool ok = true;
    if (m_iFlags & BKFILE_UNICODE)
    {
        std::string bytes;
        int64_t position = -1;
        if (BKFileGetPos(m_pFile, position) && position == 0 && BKFileGetLength(m_pFile) == 0)
            bytes = "\xFF\xFE";
        bytes.reserve(bytes.size() + units.size() * 2);
        for (char16_t c : units)
        {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        ok = fwrite(bytes.data(), 1, bytes.size(), m_pFile) == bytes.size();
    }
    else
    {
        std::string bytes = ToUtf8Lenient(units);
        ok = fwrite(bytes.data(), 1, bytes.size(), m_pFile) == bytes.size();
    }
    if (!ok)
        return SetError(Location("BKASCIIFile::WriteString()", __LINE__), 1106, u"");
    return true;
}

bool BKASCIIFile::SeekEnd()
{
    return BKFileSeekEnd(m_pFile);
}

// ---------------------------------------------------------------------------------------
// Streams

int64_t BKFileGetLength(FILE* file)
{
    if (!file)
        return 0;
    int fd = fileno(file);
    if (fd < 0)
        return 0;
    // Buffered writes count too.
    fflush(file);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return 0;
    return static_cast<int64_t>(st.st_size);
}

bool BKFileGetPos(FILE* file, int64_t& position)
{
    if (!file)
        return false;
    off_t pos = ftello(file);
    if (pos < 0)
        return false;
    position = static_cast<int64_t>(pos);
    return true;
}

bool BKFileSetPos(FILE* file, int64_t position)
{
    return file && position >= 0 && fseeko(file, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool BKFileSkip(FILE* file, uint64_t n)
{
    int64_t position = 0;
    if (!BKFileGetPos(file, position) || n > static_cast<uint64_t>(INT64_MAX - position))
        return false;
    return BKFileSetPos(file, position + static_cast<int64_t>(n));
}

bool BKFileSeekEnd(FILE* file)
{
    return file && fseeko(file, 0, SEEK_END) == 0;
}

bool BKFileIsBinary(FILE* file)
{
    if (!file)
        return false;
    unsigned char buffer[1024];
    rewind(file);
    size_t n = fread(buffer, 1, sizeof buffer, file);
    rewind(file);
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char c = buffer[i];
        if ((c < 32 && c != 9 && c != 10 && c != 13) || c == 255)
            return true;
    }
    return false;
}

bool BKFileNeedsByteSwap(FILE* file, int lo, int hi)
{
    if (!file)
        return false;
    int32_t value = 0;
    rewind(file);
    size_t n = fread(&value, sizeof value, 1, file);
    rewind(file);
    if (n != 1)
        return false;
    BKSwapBytes(&value, sizeof value, 1);
    return value >= lo && value <= hi;
}

void BKSwapBytes(void* data, size_t elementSize, size_t count)
{
    if (!data || elementSize < 2 || elementSize > 32)
        return;
    unsigned char* p = static_cast<unsigned char*>(data);
    for (size_t i = 0; i < count; ++i, p += elementSize)
        std::reverse(p, p + elementSize);
}

// ---------------------------------------------------------------------------------------
// Paths

bool BKFileSystemName(const BKString& path, std::string& bytes)
{
    return ToFileName(View(path), bytes);
}

BKString BKFromFileSystemName(const char* bytes)
{
    return bytes ? FromFileName(bytes) : BKString();
}

bool BKFileAccess(const BKString& path, int mode)
{
    static const int kModes[] = {R_OK, W_OK, R_OK | W_OK, F_OK};
    std::string name;
    if (mode < 0 || mode > 3 || !ToFileName(View(path), name))
        return false;
    return access(name.c_str(), kModes[mode]) == 0;
}

int64_t BKGetFileLength(const BKString& path)
{
    FILE* file = path.OpenFile(BKFILE_READ);
    if (!file)
        return 0;
    int64_t length = BKFileGetLength(file);
    fclose(file);
    return length;
}

bool BKDeleteFiles(const BKString& folder, const BKString& pattern)
{
    std::u16string_view folderText = View(folder);
    std::u16string_view patternText = View(pattern);
    if (folderText.empty() || !IsSeparator(folderText[0]) || patternText.empty() ||
        LastSeparator(patternText) != std::u16string_view::npos)
        return false;
    std::string lexical;
    std::string match;
    if (!ToFileName(NormaliseAbsolute(folderText), lexical) || !ToFileName(patternText, match) ||
        lexical == "/")
        return false;
    // A folder that leads to the root through a symbolic link is refused too.
    char* resolved = realpath(lexical.c_str(), nullptr);
    if (!resolved)
        return false;
    std::string real = resolved;
    std::free(resolved);
    if (real == "/")
        return false;

    int fd = open(real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = fdopendir(fd);
    if (!dir)
    {
        close(fd);
        return false;
    }
    match = EscapeBrackets(match);
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (!IsDotEntry(entry->d_name) && MatchesWildcard(match, entry->d_name))
            names.emplace_back(entry->d_name);
    for (const std::string& name : names)
    {
        // lstat semantics: a symbolic link is never a regular file here.
        struct stat st;
        if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(fd, name.c_str(), 0);
    }
    closedir(dir);
    return true;
}

bool BKWriteFileReplacing(const BKString& path, const void* bytes, size_t size, BKString* cause)
{
    std::string name;
    if (!ToFileName(View(path), name) || name.empty())
    {
        if (cause)
            *cause = BKString(std::strerror(ENOENT));
        return false;
    }
    // A name of this process's own in the target's folder; the mode is the umask's. The
    // target's name is shortened where the suffix would take it past the name limit.
    static unsigned s_uCounter = 0;
    const size_t slash = name.rfind('/');
    const size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        const std::string suffix =
            "." + std::to_string(getpid()) + "." + std::to_string(++s_uCounter) + ".part";
        size_t baseLength = std::min(name.size() - baseStart, size_t(NAME_MAX) - suffix.size());
        // Not inside a UTF-8 sequence.
        while (baseLength > 0 && (name[baseStart + baseLength] & 0xC0) == 0x80)
            --baseLength;
        temporary = name.substr(0, baseStart + baseLength) + suffix;
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    int error = fd < 0 ? errno : 0;
    const char* data = static_cast<const char*>(bytes);
    for (size_t done = 0; fd >= 0 && !error && done < size;)
    {
        const ssize_t n = write(fd, data + done, size - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0)
            error = EIO;
        else if (errno != EINTR)
            error = errno;
    }
    // Errors of delayed writes show at the sync or the close.
    if (fd >= 0 && !error && fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (fd >= 0 && close(fd) != 0 && !error)
        error = errno;
    if (fd >= 0 && !error && rename(temporary.c_str(), name.c_str()) != 0)
        error = errno;
    if (!error)
        return true;
    if (fd >= 0)
        unlink(temporary.c_str());
    if (cause)
        *cause = BKString(std::strerror(error));
    return false;
}

BKString BKMakePath(const BKString& directory, const BKString& name)
{
    std::u16string_view dir = View(directory);
    if (dir.empty())
        return name;
    if (IsSeparator(dir.back()))
        return directory + name;
    bool backslashes =
        dir.find(u'\\') != std::u16string_view::npos && dir.find(u'/') == std::u16string_view::npos;
    return directory + (backslashes ? u'\\' : u'/') + name;
}

BKString BKFindFirstFile(BKFindHandle& handle, const BKString& pattern)
{
    handle = nullptr;
    std::u16string_view text = View(pattern);
    size_t last = LastSeparator(text);
    std::u16string folder = last == std::u16string_view::npos
                                ? std::u16string(u".")
                                : std::u16string(text.substr(0, last + 1));
    std::replace(folder.begin(), folder.end(), u'\\', u'/');
    std::u16string_view namePattern =
        last == std::u16string_view::npos ? text : text.substr(last + 1);
    std::string dirName;
    std::string match;
    if (namePattern.empty() || !ToFileName(folder, dirName) || !ToFileName(namePattern, match))
        return BKString(u"");
    DIR* dir = opendir(dirName.c_str());
    if (!dir)
        return BKString(u"");
    match = EscapeBrackets(match);
    std::string first;
    bool found = false;
    while (dirent* entry = readdir(dir))
    {
        if (IsDotEntry(entry->d_name) || !MatchesWildcard(match, entry->d_name))
            continue;
        if (!found || std::strcmp(entry->d_name, first.c_str()) < 0)
            first = entry->d_name;
        found = true;
    }
    if (found)
        handle = new (std::nothrow) BKFindHandleTag{dir};
    if (!handle)
    {
        closedir(dir);
        return BKString(u"");
    }
    return FromFileName(first);
}

bool BKFindClose(BKFindHandle& handle)
{
    if (handle)
    {
        closedir(handle->pDir);
        delete handle;
        handle = nullptr;
    }
    return true;
}

bool BKFindCloseHandle(BKFindHandle* handle)
{
    return !handle || BKFindClose(*handle);
}
