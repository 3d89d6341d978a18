// File objects over C streams (plain, byte-swapping binary, text), helpers on open streams
// with 64-bit positions, and helpers on paths: access test, length, wildcard search and
// deletion, joining a directory and a name.
#pragma once

#include "BKOError.h"
#include "BKOString.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Open flags, an int bit set.
enum : int
{
    BKFILE_READ = 1,
    BKFILE_WRITE = 2,
    BKFILE_APPEND = 4,
    // Text mode; otherwise binary. Both read and write bytes unchanged here (LF line ends).
    BKFILE_TEXT = 8,
    // With read and write: start from an empty (new or truncated) file.
    BKFILE_CREATE = 16,
    // Open an existing file for update, creating it only when it does not exist.
    BKFILE_KEEP = 32,
    // BKASCIIFile::WriteString writes UTF-16LE instead of UTF-8.
    BKFILE_UNICODE = 64
};

// A named file and its stream. Errors are recorded in the object, each replacing the last.
class BKFile : public BKErrorBase
{
public:
    explicit BKFile(const BKString& name = BKString(), int flags = 0);
    BKFile(const BKFile&) = delete;
    BKFile& operator=(const BKFile&) = delete;
    ~BKFile() override;

    virtual bool SetFlags(int flags);
    virtual void SetFileName(const BKString& name);
    // Name and flags are stored only when the file opened.
    virtual bool Open(const BKString& name, int flags);
    virtual bool Open();
    // False (code 1106) when buffered data could not be written out on closing.
    virtual bool Close();
    // The number of whole elements read; a short read at the end of the file is no error.
    virtual size_t Read(void* buffer, size_t elementSize, size_t count);
    // count on success, 0 on failure.
    virtual size_t Write(const void* buffer, size_t elementSize, size_t count);
    // Whether the named file starts with binary content (see BKFileIsBinary); opens the
    // file separately, so the object's own stream may be closed.
    virtual bool CheckBinary();
    virtual FILE* GetFilePointer() const;
    // Hands the stream, still open, to the caller and forgets name and flags.
    virtual FILE* Detach();
    // Forgets stream (without closing it), name, flags and full path; clears the error.
    virtual void Reset();

    const BKString& GetFileName() const { return m_strFileName; }
    int GetFlags() const { return m_iFlags; }
    // Absolute path of the open file; empty when closed.
    const BKString& GetFullPath() const { return m_strFullPath; }

protected:
    size_t ReadElements(void* buffer, size_t elementSize, size_t count, const char* function,
                        bool& streamError);

    FILE* m_pFile = nullptr;
    BKString m_strFileName;
    int32_t m_iFlags = 0;
    BKString m_strFullPath;
};

// Reads that reverse the byte order of each element, for files written on a machine of
// the other byte order. Writes are never swapped.
class BKBinaryFile : public BKFile
{
public:
    explicit BKBinaryFile(const BKString& name = BKString(), int flags = 0, bool swap = false);

    size_t Read(void* buffer, size_t elementSize, size_t count) override;
    void Reset() override;
    bool GetSwapBytes() const { return m_bSwapBytes != 0; }
    // The base reset plus clearing the swap flag.
    void ResetSwap();

private:
    uint8_t m_bSwapBytes = 0;
};

// A text file: the text flag is always added.
class BKASCIIFile : public BKFile
{
public:
    explicit BKASCIIFile(const BKString& name = BKString(), int flags = 0);

    // UTF-8, or with the Unicode flag UTF-16LE (with a byte-order mark when the file is
    // empty and the stream at its start).
    bool WriteString(const BKString& text);
    bool SeekEnd();
};

// Helpers on open streams; a null stream gives false or 0.
int64_t BKFileGetLength(FILE* file);
bool BKFileGetPos(FILE* file, int64_t& position);
bool BKFileSetPos(FILE* file, int64_t position);
bool BKFileSkip(FILE* file, uint64_t n);
bool BKFileSeekEnd(FILE* file);
// Rewinds, tests the first 1024 bytes, rewinds: true when one is a control character other
// than tab, LF and CR, or 255.
bool BKFileIsBinary(FILE* file);
// Rewinds, reads the first 4-byte int, rewinds: true when the int with its bytes reversed
// lies in [lo, hi].
bool BKFileNeedsByteSwap(FILE* file, int lo, int hi);
// Reverses the bytes of each element; element sizes 1 and above 32 are left as they are.
void BKSwapBytes(void* data, size_t elementSize, size_t count);

// The bytes the system knows a path by: UTF-8, with the lone surrogates U+DC80 to U+DCFF
// standing for the bytes of a name that are no UTF-8 (BKDecodeFileName); false for a path
// that names no file (empty, another lone surrogate, an embedded NUL).
bool BKFileSystemName(const BKString& path, std::string& bytes);
// The path of such bytes (a file name, a command-line argument); empty for null.
BKString BKFromFileSystemName(const char* bytes);

// Mode 0 readable, 1 writable, 2 readable and writable, 3 exists; other modes false.
bool BKFileAccess(const BKString& path, int mode);
// 0 when the file cannot be opened for reading.
int64_t BKGetFileLength(const BKString& path);
// Deletes the regular files directly in folder (an absolute path other than the root)
// whose names match the wildcard pattern; symbolic links and sub-folders are left alone.
// False when the folder or pattern is refused or the folder cannot be read; failures to
// delete single files are ignored.
bool BKDeleteFiles(const BKString& folder, const BKString& pattern);
// Writes the bytes to a new file beside path and renames it to path once all of them are
// on disk, so path holds either its earlier content or the whole new one. On failure the new
// file is removed and cause (when given) is the system's text for why.
bool BKWriteFileReplacing(const BKString& path, const void* bytes, size_t size, BKString* cause);
// Joins with '/', or with '\\' when the directory uses only '\\'; no separator after an
// empty directory or one that already ends with a separator.
BKString BKMakePath(const BKString& directory, const BKString& name);

// Wildcards are '*' and '?'; a trailing ".*" also matches a name without a point.
struct BKFindHandleTag;
typedef BKFindHandleTag* BKFindHandle;
// The first matching name (in byte order) in the pattern's folder, or empty; handle is
// null when nothing matched.
BKString BKFindFirstFile(BKFindHandle& handle, const BKString& pattern);
bool BKFindClose(BKFindHandle& handle);
bool BKFindCloseHandle(BKFindHandle* handle);
