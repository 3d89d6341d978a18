/*
 * Reads and writes JRF files in a text and a binary form, and turns an input file into a database
 * of blocks. ParseFile opens the file, lets CheckFileHeader settle form, byte order, version and
 * compression, then alternates FindNextBlock and a block's own ParseBlock until the end. Value
 * readers go through ReadRaw, which takes bytes from the file, from a section in the file or from
 * a decompressed section in memory; value writers go through WriteRaw, which collects into a
 * buffer or writes to the output file. A binary section is written in the order
 * StartWriteDataBlock, Write calls, FinishWriteDataBlock, WriteDataBlock. One set of flags and one
 * data buffer serve reading and writing alike.
 */
#include "BKOJRFParser.h"

#include "BKOFile.h"
#include "BKOInfoHandler.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFBlockDB.h"
#include "BKOParallel.h"
#include "BKOProgress.h"

#include <algorithm>
#include <atomic>
#include <bzlib.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{
uint32_t Swap32(uint32_t v)
{
    return __builtin_bswap32(v);
}

// Reverses n four-byte words in place; integers and floats are both handled as plain bit patterns.
void Swap4(void* data, int64_t n)
{
    auto* p = static_cast<uint32_t*>(data);
    for (int64_t i = 0; i < n; ++i)
        p[i] = Swap32(p[i]);
}

int32_t SwapInt(int32_t v)
{
    return static_cast<int32_t>(Swap32(static_cast<uint32_t>(v)));
}

// Null both when the name has no file system form and when fopen fails, so callers have one test
// for either case.
FILE* OpenByName(const BKString& name, const char* mode)
{
    std::string path;
    return BKFileSystemName(name, path) ? fopen(path.c_str(), mode) : nullptr;
}

// True when the bytes are those of a binary file: anything but TAB, LF, CR and 32 to 254,
// unless the text starts with the UTF-16 little-endian mark.
bool LooksBinary(const unsigned char* bytes, size_t n)
{
    // The mark counts from five bytes on. A four-byte file starting with FF FE goes through the
    // loop instead, where the 255 makes it binary.
    if (n > 4 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char b = bytes[i];
        if (b == 9 || b == 10 || b == 13)
            continue;
        if (b < 32 || b == 255)
            return true;
    }
    // An empty file ends here too and so counts as text.
    return false;
}
} // namespace

// On entry *destLength is the room in dest, on success the bytes produced. *outputFull separates
// "dest was too small" from other failures, so that FinishWriteDataBlock knows when a second try
// with more room makes sense.
bool JRFCompressBuffer(char* dest, unsigned int* destLength, const char* source,
                       unsigned int sourceLength, bool* outputFull)
{
    if (outputFull)
        *outputFull = false;
    if (!dest || !destLength || (!source && sourceLength > 0))
        return false;
    // Block size 9 is bzip2's largest (900k), 0 keeps it silent and 30 is the work factor. The
    // cast is needed because the C interface takes a non-const source.
    const int rc = BZ2_bzBuffToBuffCompress(dest, destLength, const_cast<char*>(source),
                                            sourceLength, 9, 0, 30);
    if (rc == BZ_OUTBUFF_FULL && outputFull)
        *outputFull = true;
    return rc == BZ_OK;
}

// One-shot counterpart of JRFCompressBuffer: it fails when the result does not fit into
// *destLength bytes. StartReadDataBlock uses the streaming interface instead, because its output
// buffer may have to grow.
bool JRFDecompressBuffer(char* dest, unsigned int* destLength, const char* source,
                         unsigned int sourceLength)
{
    if (!dest || !destLength || !source)
        return false;
    return BZ2_bzBuffToBuffDecompress(dest, destLength, const_cast<char*>(source), sourceLength, 0,
                                      0) == BZ_OK;
}

// ---------------------------------------------------------------------------------------

JRFParser::JRFParser(BKInfoHandler* infoHandler, const BKString& fileName)
{
    SetClassName("JRFParser");
    m_pBlockDB = new (std::nothrow) JRFBlockDB;
    // Must come before the assignments below: Reset empties the input file name and clears errors,
    // so it would wipe both the name and a reported allocation failure.
    JRFParser::Reset();
    if (!m_pBlockDB)
        SetAllocError(BK_LOCATION("JRFParser::JRFParser()"));
    m_pInfoHandler = infoHandler;
    m_strInputFileName = fileName;
}

JRFParser::~JRFParser()
{
    // Reset still uses the block database to delete the blocks, so the database itself goes
    // afterwards.
    JRFParser::Reset();
    delete m_pBlockDB;
    m_aDataBuffer.Free();
}

// Closes both files, deletes the blocks and forgets the input name. The info handler and the
// output file name are kept.
void JRFParser::Reset()
{
    CloseInputFile();
    if (m_pOutputFile)
    {
        fclose(m_pOutputFile);
        m_pOutputFile = nullptr;
    }
    if (m_pBlockDB)
        m_pBlockDB->DeleteAllBlocks();
    m_strInputFileName = BKString();
    m_strCurrentLine = BKString();
    m_bParsed = false;
    m_bLinePushedBack = false;
    m_iLineNumber = 0;
    m_bBinary = false;
    m_bSwapBytes = false;
    m_iReadCount = 0;
    m_bCompressed = false;
    EndDataSection();
    // A reset parser starts a new file; an error of the previous one would fail it.
    ClearError();
}

// Drops the state of a section being read or written without moving the file; FinishReadDataBlock
// is the one that also places the file behind the section. A size word of -1 stands for "stored
// uncompressed".
void JRFParser::EndDataSection()
{
    m_aDataBuffer.Free();
    m_bInMemory = false;
    m_bSectionInFile = false;
    m_iSectionLeft = 0;
    m_iSectionEnd = 0;
    m_bCollecting = false;
    m_iBufferPos = 0;
    m_iSizeWordToWrite = -1;
    m_iSectionLength = 0;
    m_iWrittenLength = 0;
}

// Opened as binary for both forms, since the form is found out from the content. If fstat fails
// the length is 0, GetAvailableBytes then reports nothing left, and size checks against it refuse
// the file's sections.
bool JRFParser::OpenInputFile(const BKString& name)
{
    CloseInputFile();
    m_pInputFile = OpenByName(name, "rb");
    if (!m_pInputFile)
        return false;
    struct stat st;
    m_iFileLength = fstat(fileno(m_pInputFile), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    return true;
}

void JRFParser::CloseInputFile()
{
    // The line reader was started on this FILE, so it is stopped while the FILE is still open.
    m_LineReader.Stop();
    if (m_pInputFile)
        fclose(m_pInputFile);
    m_pInputFile = nullptr;
    m_iFileLength = 0;
}

// Judges by the first kSniffLength bytes at most. The file is rewound before and after, so the
// caller goes on from the start.
bool JRFParser::IsBinaryFile(FILE* file)
{
    if (!file)
        return false;
    unsigned char bytes[kSniffLength];
    rewind(file);
    const size_t n = fread(bytes, 1, sizeof(bytes), file);
    rewind(file);
    return LooksBinary(bytes, n);
}

// A quick look at the start of a file, without a parser object and without setting errors.
// *isVessa is written once the file is open.
bool JRFParser::IsJRFFile(const BKString& fileName, bool* isVessa)
{
    FILE* file = OpenByName(fileName, "rb");
    if (!file)
        return false;
    if (isVessa)
        *isVessa = false;
    bool answer = false;
    if (IsBinaryFile(file))
    {
        int32_t v[6];
        // All six words must be there although three are compared, so a binary file under 24 bytes
        // is not accepted.
        if (fread(v, 4, 6, file) == 6)
        {
            // A first word that does not match may just be in the other byte order; swapping all
            // the words and comparing again covers both orders.
            if (v[0] != kMagic1)
                Swap4(v, 6);
            answer = v[0] == kMagic1 && v[1] == kMagic2 && v[2] == kMagic3;
        }
    }
    else
    {
        JRFLineReader reader;
        BKString line;
        // Looser than CheckFileHeader: the mark may stand anywhere in the first line read, while
        // the parser wants "*JRF" directly before the first dash.
        if (reader.Start(file) && reader.ReadLine(line, 1022))
            answer = line.Find(BKString(u"*JRF-")) >= 0;
    }
    fclose(file);
    return answer;
}

bool JRFParser::IsVessaFile()
{
    return false;
}

int JRFParser::GetVendorID()
{
    return -1;
}

// Expects a value already in the machine's byte order, as ReadOneInt returns it.
bool JRFParser::IsEndOfBlockMarker(int value)
{
    return value == kEndOfBlockMarker;
}

// ---------------------------------------------------------------------------------------
// Header

bool JRFParser::CheckFileHeader()
{
    if (!m_pInputFile)
        return SetError(BK_LOCATION("JRFParser::CheckFileHeader()"), 1808, u"");
    // Also leaves the file at its start, which both branches below rely on.
    m_bBinary = IsBinaryFile(m_pInputFile);
    if (m_bBinary)
    {
        int32_t first = 0;
        // Read with plain fread, because ReadOneInt would already apply m_bSwapBytes, the very
        // flag being determined. If the swapped word is the magic number, the file has the other
        // byte order.
        m_bSwapBytes = false;
        if (fread(&first, 4, 1, m_pInputFile) == 1)
            m_bSwapBytes = SwapInt(first) == kMagic1;
        // Back to the start, so that the magic words are read again through ReadOneInt, now with
        // the right byte order.
        rewind(m_pInputFile);
        const int a = ReadOneInt();
        const int b = ReadOneInt();
        const int c = ReadOneInt();
        // Wrong magic words return false without setting an error; ParseFile and AppendFile then
        // report code 1001.
        if (HasError() || a != kMagic1 || b != kMagic2 || c != kMagic3)
            return false;
        m_iVersion = ReadOneInt();
        if (HasError() || !ReadHeaderExtension())
            return false;
    }
    else
    {
        if (!m_LineReader.Start(m_pInputFile))
            return SetError(BK_LOCATION("JRFParser::CheckFileHeader()"), 1105, u"");
        BKString line = ReadLine();
        const int dash = line.Find(u'-');
        const BKString prefix = dash < 0 ? line : line.Left(dash);
        if (dash < 0 || prefix != u"*JRF")
            return SetError(BK_LOCATION("JRFParser::CheckFileHeader()"), 1203, u"");
        // The version stands between the first dash and an optional second one. For "*JRF-2.00-x"
        // the dashes are at 4 and 9, so 9 - 4 - 1 = 4 characters, "2.00", are taken; "*JRF-1.00"
        // has no second dash and the rest of the line is used.
        const int next = line.Find(u'-', dash + 1);
        BKString text = next < 0 ? line.Mid(dash + 1) : line.Mid(dash + 1, next - dash - 1);
        // The fraction is dropped below, so 2.5 counts as version 2. The lower bound there keeps
        // the conversion to int defined for huge negative numbers.
        const float version = text.ToFloat(0.0f);
        // Truncated toward zero; anything at 3 or above (or not a number) is too new.
        if (!(version < 3.0f))
            m_iVersion = 3;
        else
            m_iVersion = version > -1.0e9f ? static_cast<int>(version) : -1000000000;
    }
    // Applies to both forms: versions up to 2 are read.
    if (m_iVersion >= 3)
        return SetError(BK_LOCATION("JRFParser::CheckFileHeader()"), 1202, u"");
    return true;
}

bool JRFParser::ReadHeaderExtension()
{
    // Files before version 2 have no extension, so nothing may be consumed here: the next word
    // already belongs to a block.
    if (m_iVersion < 2)
    {
        m_bCompressed = false;
        return true;
    }
    const int size = ReadOneInt();
    const int flag = ReadOneInt();
    if (HasError())
        return false;
    // The size counts the flag word just read. A size of 4 means the flag alone, 12 leaves 8 more
    // bytes to skip; less than 4 would make the skip length negative.
    if (size < 4 || static_cast<int64_t>(size) - 4 > GetAvailableBytes())
        return SetError(BK_LOCATION("JRFParser::ReadHeaderExtension()"), 1105,
                        u"Illegal header extension size: %d", size);
    // The low byte of the flag decides: 1 and 257 mean compressed, 0 and 256 do not.
    m_bCompressed = (flag & 0xFF) != 0;
    return SkipBytes(static_cast<int64_t>(size) - 4);
}

// The smallest extension ReadHeaderExtension accepts: a size of 4, which covers just the flag, and
// the flag 1 for compressed.
bool JRFParser::WriteHeaderExtension()
{
    return Write(4) && Write(1);
}

// Handles files that were joined end to end, where a whole file header stands between two blocks.
// False means value does not start a header and nothing was read. True means the header was
// consumed or an error occurred on the way, so the caller must test HasError as well.
bool JRFParser::SkipAppendedHeader(int value)
{
    if (value != kMagic1)
        return false;
    // The two other magic words and the version are passed over unchecked; whether an extension
    // follows is decided by the version of the first header.
    ReadOneInt();
    ReadOneInt();
    ReadOneInt();
    if (m_iVersion >= 2)
    {
        const int size = ReadOneInt();
        if (!HasError() && (size < 0 || size > GetAvailableBytes()))
            SetError(BK_LOCATION("JRFParser::SkipAppendedHeader()"), 1105,
                     u"Illegal header extension size: %d", size);
        if (!HasError())
            SkipBytes(size);
    }
    return true;
}

bool JRFParser::SkipFileHeader()
{
    // Relies on the form and version that CheckFileHeader found earlier.
    if (m_bBinary)
    {
        ReadOneInt();
        ReadOneInt();
        ReadOneInt();
        ReadOneInt();
        if (m_iVersion >= 2)
        {
            const int size = ReadOneInt();
            if (size > 0 && size <= GetAvailableBytes())
                SkipBytes(size);
        }
    }
    else
        ReadLine();
    return true;
}

// ---------------------------------------------------------------------------------------
// Text lines and positions

BKString JRFParser::ReadLine()
{
    // The pushed-back line is still in m_strCurrentLine and was counted when first read, so the
    // line number stays unchanged.
    if (m_bLinePushedBack)
    {
        m_bLinePushedBack = false;
        return m_strCurrentLine;
    }
    while (m_pInputFile)
    {
        // With a file open, an empty result means that no further line could be read, because
        // blank lines are skipped below. FindNextBlock depends on this to notice the end.
        if (!m_LineReader.ReadLine(m_strCurrentLine))
        {
            m_strCurrentLine = BKString();
            break;
        }
        // Counts before blank and comment lines are skipped, so that messages give the line's
        // number in the file.
        ++m_iLineNumber;
        if (m_strCurrentLine.IsBlank())
            continue;
        // A line is a comment when its very first character is #, ! or ;.
        const char16_t c = m_strCurrentLine.GetText()[0];
        if (c != u'#' && c != u'!' && c != u';')
            break;
    }
    return m_strCurrentLine;
}

// Room for one line: the next ReadLine returns the last line again. Used when a loop has read one
// line too far, into the header of the next block.
void JRFParser::UnreadLine()
{
    m_bLinePushedBack = true;
}

void JRFParser::ClearUnreadLine()
{
    m_bLinePushedBack = false;
}

bool JRFParser::GetFilePosition(JRFFilePosition& position)
{
    if (!m_pInputFile)
        return false;
    const off_t at = ftello(m_pInputFile);
    if (at < 0)
        return false;
    position = static_cast<JRFFilePosition>(at);
    return true;
}

// Leaves the current section if that is read in place. A decompressed section outlives the move,
// since its bytes are in memory, and reads go on from there until FinishReadDataBlock.
bool JRFParser::SetFilePosition(const JRFFilePosition& position)
{
    if (!m_pInputFile || position < 0)
        return false;
    // A pushed-back line belongs to the old position and would otherwise be returned as the first
    // line at the new one.
    if (!m_bBinary)
        m_bLinePushedBack = false;
    // A section read in place ends where the file is moved away from it.
    if (m_bSectionInFile)
    {
        m_bInMemory = false;
        m_bSectionInFile = false;
        m_iSectionLeft = 0;
    }
    // An earlier failed read may have left the error flag set, which seeking does not clear and
    // which IsInputAtEnd looks at.
    clearerr(m_pInputFile);
    return fseeko(m_pInputFile, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool JRFParser::IsInputAtEnd()
{
    if (!m_pInputFile)
        return false;
    if (feof(m_pInputFile) && !ferror(m_pInputFile))
        return true;
    // Reading exactly the last byte does not yet set the end-of-file flag, so the position is
    // compared with the length as well.
    const off_t at = ftello(m_pInputFile);
    return at >= 0 && static_cast<int64_t>(at) >= m_iFileLength;
}

BKString JRFParser::GetPositionText()
{
    if (m_bBinary)
    {
        const off_t at = m_pInputFile ? ftello(m_pInputFile) : 0;
        return BKString::Formatted(u"Filepos: %lld", static_cast<long long>(at));
    }
    return BKString::Formatted(u"\nLine: %d\nContents: %s", m_iLineNumber,
                               m_strCurrentLine.GetText());
}

void JRFParser::Warning(const BKString& message, const BKString& title)
{
    const BKString t = title.IsEmpty() ? BKString(u"Warning!") : title;
    BKInfoHandler::Warning(m_pInfoHandler, u"%s : %s", t.GetText(), message.GetText());
}

void JRFParser::Info(const BKString& message, const BKString& title)
{
    const BKString t = title.IsEmpty() ? BKString(u"Info") : title;
    BKInfoHandler::Info(m_pInfoHandler, u"%s : %s", t.GetText(), message.GetText());
}

// ---------------------------------------------------------------------------------------
// Binary values

namespace
{
// Reads from this size on run on several threads: a big model's arrays come from the page
// cache faster than one thread copies them into fresh pages.
constexpr int64_t kParallelReadBytes = int64_t(8) << 20;
// The unit of work handed to a thread. The last slice may be shorter.
constexpr int64_t kReadSlice = int64_t(1) << 20;

// n bytes at the file's position by positioned reads in slices on several threads, the file
// positioned after them. False, with the position unchanged, when any slice falls short (an
// end or a file that cannot seek): the caller reads the plain way and sees why.
bool ReadInParallel(FILE* file, void* buffer, int64_t n)
{
    // The logical position of the stream, which takes stdio's own buffering into account. The
    // threads then read through the descriptor with pread, which leaves the shared file offset
    // alone.
    const off_t at = ftello(file);
    const int fd = fileno(file);
    if (at < 0 || fd < 0)
        return false;
    // Shared by the threads: after one slice has failed, the others stop before their next slice.
    std::atomic<bool> complete{true};
    // The count is rounded up: 8 MiB plus one byte gives 9 slices, the last of them one byte long.
    BKParallelFor((n + kReadSlice - 1) / kReadSlice, 1,
                  [&](int64_t first, int64_t last)
                  {
                      for (int64_t s = first; s < last && complete.load(); ++s)
                      {
                          int64_t offset = s * kReadSlice;
                          int64_t left = std::min(kReadSlice, n - offset);
                          while (left > 0)
                          {
                              const ssize_t got = pread(fd, static_cast<char*>(buffer) + offset,
                                                        static_cast<size_t>(left), at + offset);
                              // A signal interrupted the call before it read anything, which is no
                              // failure; the same piece is tried again.
                              if (got < 0 && errno == EINTR)
                                  continue;
                              // Zero means the file ends inside this slice, a negative value a
                              // read error.
                              if (got <= 0)
                              {
                                  complete.store(false);
                                  break;
                              }
                              // pread may deliver less than asked, so the loop goes on with the
                              // rest of the slice.
                              offset += got;
                              left -= got;
                          }
                      }
                  });
    // The buffer may be partly filled by now; that does no harm, as the caller reads the whole
    // range again.
    if (!complete.load())
    {
        fseeko(file, at, SEEK_SET);
        return false;
    }
    // pread did not move the stream, so it is put behind the bytes here for the next ordinary
    // read.
    return fseeko(file, at + n, SEEK_SET) == 0;
}
} // namespace

// The one place where the value readers get their bytes. It fails without setting an error,
// because some callers treat the end of the file as normal; they set the error themselves.
bool JRFParser::ReadRaw(void* buffer, int64_t n, bool* atEnd)
{
    if (atEnd)
        *atEnd = false;
    if (n <= 0)
        return true;
    // Has to be tested before m_bInMemory: a section read in place has both flags set, but its
    // bytes are in the file and the data buffer is empty.
    if (m_bSectionInFile)
    {
        // A request beyond the section is refused before anything is read, so a block with wrong
        // counts cannot run into the block that follows.
        if (n > m_iSectionLeft || !m_pInputFile)
            return false;
        if (n >= kParallelReadBytes && ReadInParallel(m_pInputFile, buffer, n))
        {
            m_iSectionLeft -= n;
            return true;
        }
        const size_t got = fread(buffer, 1, static_cast<size_t>(n), m_pInputFile);
        // Counts what really arrived, also after a short read, so that the remaining length agrees
        // with the file position.
        m_iSectionLeft -= static_cast<int64_t>(got);
        return static_cast<int64_t>(got) == n;
    }
    if (m_bInMemory)
    {
        // The same rule for a decompressed section: the request fits as a whole or nothing is
        // copied.
        if (n > static_cast<int64_t>(m_aDataBuffer.GetCount()) - m_iBufferPos)
            return false;
        memcpy(buffer, m_aDataBuffer.GetData() + m_iBufferPos, static_cast<size_t>(n));
        m_iBufferPos += n;
        return true;
    }
    if (!m_pInputFile)
        return false;
    if (n >= kParallelReadBytes && ReadInParallel(m_pInputFile, buffer, n))
        return true;
    const size_t got = fread(buffer, 1, static_cast<size_t>(n), m_pInputFile);
    if (static_cast<int64_t>(got) == n)
        return true;
    // A proper end means that not one byte was left. Two remaining bytes of a four-byte word are a
    // damaged file, not an end.
    if (atEnd)
        *atEnd = got == 0 && feof(m_pInputFile) && !ferror(m_pInputFile);
    return false;
}

namespace
{
// Adds in 64 bits and stops at INT_MAX, so the running count cannot turn negative: 2147483646 + 4
// gives 2147483647.
int AddCount(int count, int64_t n)
{
    const int64_t sum = static_cast<int64_t>(count) + n;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}
} // namespace

// A caller that passes eof accepts the end of the file here: it gets *eof true, the value 0 and no
// error. Without eof the same situation is error 1105. As 0 is also a legal value, failures must
// be told by eof or HasError.
int JRFParser::ReadOneInt(bool* eof)
{
    int32_t value = 0;
    bool atEnd = false;
    if (!ReadRaw(&value, 4, &atEnd))
    {
        if (eof && atEnd)
        {
            *eof = true;
            return 0;
        }
        if (eof)
            *eof = false;
        SetError(BK_LOCATION("JRFParser::ReadOneInt"), 1105, u"");
        return 0;
    }
    if (eof)
        *eof = false;
    m_iReadCount = AddCount(m_iReadCount, 4);
    return m_bSwapBytes ? SwapInt(value) : value;
}

float JRFParser::ReadOneFloat(bool* eof)
{
    // Held as an integer until the bytes are in order and then copied bit by bit; a reversed
    // pattern is not handled as a float, where it might be an odd NaN.
    uint32_t bits = 0;
    bool atEnd = false;
    if (!ReadRaw(&bits, 4, &atEnd))
    {
        if (eof && atEnd)
        {
            *eof = true;
            return 0.0f;
        }
        if (eof)
            *eof = false;
        SetError(BK_LOCATION("JRFParser::ReadOneFloat"), 1105, u"");
        return 0.0f;
    }
    if (eof)
        *eof = false;
    m_iReadCount = AddCount(m_iReadCount, 4);
    if (m_bSwapBytes)
        bits = Swap32(bits);
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

bool JRFParser::ReadOneVector(BKVector& vector)
{
    // Read into a local array first, so vector keeps its old value when the read fails.
    float v[3];
    if (!ReadRaw(v, 12, nullptr))
        return SetError(BK_LOCATION("JRFParser::ReadOneVector"), 1105, u"");
    if (m_bSwapBytes)
        Swap4(v, 3);
    vector.x = v[0];
    vector.y = v[1];
    vector.z = v[2];
    m_iReadCount = AddCount(m_iReadCount, 12);
    return true;
}

bool JRFParser::ReadInts(int* values, int64_t n)
{
    // Nothing to read is a success, even with a null pointer; with n above 0 a null pointer is
    // reported as a read error.
    if (n <= 0)
        return true;
    if (!values || !ReadRaw(values, n * 4, nullptr))
        return SetError(BK_LOCATION("JRFParser::ReadInts"), 1105, u"");
    if (m_bSwapBytes)
        Swap4(values, n);
    m_iReadCount = AddCount(m_iReadCount, n * 4);
    return true;
}

bool JRFParser::ReadFloats(float* values, int64_t n)
{
    static_assert(sizeof(float) == 4);
    if (n <= 0)
        return true;
    if (!values || !ReadRaw(values, n * 4, nullptr))
        return SetError(BK_LOCATION("JRFParser::ReadFloats"), 1105, u"");
    if (m_bSwapBytes)
        Swap4(values, n);
    m_iReadCount = AddCount(m_iReadCount, n * 4);
    return true;
}

// Copies 80 raw bytes without adding a terminator. The buffer needs room for 80, and the text may
// fill all of it.
bool JRFParser::ReadC80(char* buffer)
{
    if (!buffer || !ReadRaw(buffer, 80, nullptr))
        return SetError(BK_LOCATION("JRFParser::ReadC80"), 1105, u"");
    m_iReadCount = AddCount(m_iReadCount, 80);
    return true;
}

BKString JRFParser::ReadC80AsString(bool* eof)
{
    char field[81];
    bool atEnd = false;
    if (!ReadRaw(field, 80, &atEnd))
    {
        if (eof && atEnd)
        {
            *eof = true;
            return BKString();
        }
        if (eof)
            *eof = false;
        SetError(BK_LOCATION("JRFParser::ReadC80AsString"), 1105, u"");
        return BKString();
    }
    if (eof)
        *eof = false;
    m_iReadCount = AddCount(m_iReadCount, 80);
    // A field that uses all 80 bytes has no terminator of its own, hence the 81st byte.
    field[80] = 0;
    return BKString(field);
}

bool JRFParser::ReadBytes(void* buffer, int64_t n)
{
    if (!buffer)
        return false;
    if (n <= 0)
        return true;
    if (!ReadRaw(buffer, n, nullptr))
        return SetError(BK_LOCATION("JRFParser::ReadBytes"), 1105, u"");
    m_iReadCount = AddCount(m_iReadCount, n);
    return true;
}

// Moves on within whatever ReadRaw would read from. False sets no error, and the read count is
// left as it is.
bool JRFParser::SkipBytes(int64_t n)
{
    if (n <= 0)
        return true;
    if (m_bSectionInFile)
    {
        if (n > m_iSectionLeft || !m_pInputFile ||
            fseeko(m_pInputFile, static_cast<off_t>(n), SEEK_CUR) != 0)
            return false;
        m_iSectionLeft -= n;
        return true;
    }
    if (m_bInMemory)
    {
        if (n > static_cast<int64_t>(m_aDataBuffer.GetCount()) - m_iBufferPos)
            return false;
        m_iBufferPos += n;
        return true;
    }
    // Seeking past the end of a file succeeds, so the length has to be compared explicitly.
    if (!m_pInputFile || n > GetAvailableBytes())
        return false;
    return fseeko(m_pInputFile, static_cast<off_t>(n), SEEK_CUR) == 0;
}

// What is left in the current source: the section in the file, the decompressed section or the
// file itself. Sizes found in a file are held against this before memory is allocated or bytes are
// skipped.
int64_t JRFParser::GetAvailableBytes()
{
    if (m_bSectionInFile)
        return m_iSectionLeft;
    if (m_bInMemory)
        return static_cast<int64_t>(m_aDataBuffer.GetCount()) - m_iBufferPos;
    if (!m_pInputFile)
        return 0;
    const off_t at = ftello(m_pInputFile);
    if (at < 0)
        return 0;
    const int64_t left = m_iFileLength - static_cast<int64_t>(at);
    return left > 0 ? left : 0;
}

// ---------------------------------------------------------------------------------------
// Data sections

bool JRFParser::StartReadDataBlock(int dataSize, int* sectionLength, int64_t maxLength)
{
    if (sectionLength)
        *sectionLength = 0;
    // Text files have no sections and an empty one needs no preparation. Both succeed without
    // opening a section, with *sectionLength 0.
    if (!m_bBinary || dataSize <= 0)
        return true;
    // Closes a section left open. This does not undo a preceding SetFilePosition: that call has
    // already ended a section read in place, and closing a decompressed one does not move the
    // file.
    if (m_bInMemory)
        FinishReadDataBlock();
    const BKString location = BK_LOCATION("JRFParser::StartReadDataBlock()");
    const char16_t* const readError = u"Error reading data section of a block into memory";
    // In a compressed file the section starts with a four-byte size word, so it cannot be shorter
    // than that.
    if (dataSize > GetAvailableBytes() || (m_bCompressed && dataSize < 4))
        return SetError(location, 1105, readError);
    int64_t length = dataSize;
    if (m_bCompressed)
    {
        // In compressed files the size word tells how the rest is stored: 0 or more is the
        // expanded length of a bzip2 stream, a negative value means plain bytes.
        // FinishWriteDataBlock sets it accordingly.
        const int sizeWord = ReadOneInt();
        if (HasError())
            return false;
        length = dataSize - 4;
        if (sizeWord >= 0)
        {
            // The block's counts tell how much of the payload it reads: a size word beyond
            // that is refused before the stream is read.
            if (sizeWord > maxLength)
                return SetError(location, 1105, readError);
            BKUbyteArray stream;
            if (length > 0 && !stream.Alloc(static_cast<int>(length), -1, true))
                return SetAllocError(location);
            // The whole payload is taken in at once, which leaves the file behind the section.
            if (!ReadRaw(stream.GetData(), length, nullptr))
                return SetError(location, 1105, readError);
            // Unless the block's counts bound the size word, the output grows with what the
            // stream really holds, so a forged size word cannot make us allocate more than the
            // data expand to; one spare byte shows a stream longer than its size word.
            bz_stream bz;
            memset(&bz, 0, sizeof(bz));
            if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK)
                return SetError(location, 1105, readError);
            const int64_t limit = static_cast<int64_t>(sizeWord) + 1;
            // The first guess is eight times the stream, at least 1 MiB. For a 1000-byte stream
            // with size word 5000000 and no bound from the caller, the room goes 1048576, 2097152,
            // 4194304 and then 5000001, the limit. With a bound the limit is allocated straight
            // away.
            int64_t room = length * 8 > (1 << 20) ? length * 8 : (1 << 20);
            room = room < limit && maxLength == kUnboundedSection ? room : limit;
            if (!m_aDataBuffer.Alloc(static_cast<int>(room), -1, true))
            {
                BZ2_bzDecompressEnd(&bz);
                return SetAllocError(location);
            }
            bz.next_in = reinterpret_cast<char*>(stream.GetData());
            bz.avail_in = static_cast<unsigned int>(length);
            int64_t produced = 0;
            int rc = BZ_OK;
            // Ends at the end of the stream, on an error, or once more came out than the size word
            // says. It also ends when the input is used up while output room remains: such a
            // stream is cut short, and bzip2 would go on returning BZ_OK without progress.
            for (;;)
            {
                // Worked out anew in each round, because growing the buffer may have moved it.
                bz.next_out = reinterpret_cast<char*>(m_aDataBuffer.GetData()) + produced;
                bz.avail_out = static_cast<unsigned int>(room - produced);
                rc = BZ2_bzDecompress(&bz);
                produced = room - bz.avail_out;
                if (rc != BZ_OK || produced > sizeWord)
                    break;
                if (bz.avail_out == 0)
                {
                    if (room >= limit)
                        break;
                    const int64_t grown = room * 2 < limit ? room * 2 : limit;
                    if (!m_aDataBuffer.Resize(static_cast<int>(grown), -1, true))
                    {
                        BZ2_bzDecompressEnd(&bz);
                        m_aDataBuffer.Free();
                        return SetAllocError(location);
                    }
                    room = grown;
                }
                else if (bz.avail_in == 0)
                    break;
            }
            BZ2_bzDecompressEnd(&bz);
            // Both must hold: the stream reached its own end and expanded to exactly the announced
            // length.
            if (rc != BZ_STREAM_END || produced != sizeWord)
            {
                m_aDataBuffer.Free();
                return SetError(location, 1105, readError);
            }
            // The buffer is usually larger than the data. GetAvailableBytes, ReadRaw and
            // TakeSectionValues take its count as the length of the section, so it is cut to the
            // real one.
            m_aDataBuffer.SetCount(static_cast<int>(produced));
            m_bInMemory = true;
            m_iBufferPos = 0;
            if (sectionLength)
                *sectionLength = static_cast<int>(produced);
            return true;
        }
    }
    // Stored bytes are read where they lie in the file: the readers copy them straight into
    // their own arrays.
    const off_t at = ftello(m_pInputFile);
    if (at < 0)
        return SetError(location, 1105, readError);
    m_aDataBuffer.Free();
    m_bInMemory = true;
    m_bSectionInFile = true;
    m_iSectionLeft = length;
    // An absolute position for FinishReadDataBlock. A compressed file's section of 104 bytes at
    // 1000 has its size word at 1000, so the data start at 1004, length is 100 and the end 1104.
    m_iSectionEnd = static_cast<int64_t>(at) + length;
    m_iBufferPos = 0;
    if (sectionLength)
        *sectionLength = static_cast<int>(length);
    return true;
}

// Saves a copy when a block wants a whole decompressed section as one array of four-byte values:
// the buffer itself is handed over and from then on belongs to the caller. Null means nothing was
// changed and the values have to be read in the ordinary way.
void* JRFParser::TakeSectionValues(int64_t count)
{
    // The section must be in memory, untouched so far and hold exactly count values; with bytes
    // already read or left over, the buffer would not be the wanted array.
    if (!m_bInMemory || m_bSectionInFile || m_iBufferPos != 0 || count <= 0 ||
        static_cast<int64_t>(m_aDataBuffer.GetCount()) != 4 * count)
        return nullptr;
    // The caller gets the finished values and does not go through ReadInts or ReadFloats, which
    // would swap them.
    if (m_bSwapBytes)
        Swap4(m_aDataBuffer.GetData(), count);
    void* values = m_aDataBuffer.Detach();
    // Clears the section flags, since the buffer they refer to has been given away.
    FinishReadDataBlock();
    return values;
}

// Ends the section however little of it was read. Just a section read in place needs a seek; for a
// decompressed one the file already stands behind the payload.
void JRFParser::FinishReadDataBlock()
{
    if (!m_bBinary)
        return;
    // The file goes on after the section, as if all of it had been read.
    if (m_bSectionInFile && m_iSectionLeft != 0 && m_pInputFile)
        fseeko(m_pInputFile, static_cast<off_t>(m_iSectionEnd), SEEK_SET);
    m_bInMemory = false;
    m_bSectionInFile = false;
    m_iSectionLeft = 0;
    m_aDataBuffer.Free();
    m_iBufferPos = 0;
}

// From here to FinishWriteDataBlock the Write calls fill a buffer instead of the file.
// sectionLength is the expected size; writing more makes the buffer grow.
bool JRFParser::StartWriteDataBlock(int sectionLength)
{
    if (!m_bBinary)
        return true;
    m_aDataBuffer.Free();
    m_iBufferPos = 0;
    m_iWrittenLength = 0;
    m_iSectionLength = sectionLength > 0 ? sectionLength : 0;
    if (sectionLength > 0)
    {
        if (!m_aDataBuffer.Alloc(sectionLength, -1, true))
            return SetAllocError(BK_LOCATION("JRFParser::StartWriteDataBlock()"));
        // Bytes that are announced but not written go out as zeros instead of leftover memory.
        memset(m_aDataBuffer.GetData(), 0, static_cast<size_t>(sectionLength));
    }
    // Switched on last, when the buffer is ready.
    m_bCollecting = true;
    return true;
}

// Stops collecting and compresses if needed, but writes nothing yet. dataSize is known from here
// on, so a header that holds it can be written before WriteDataBlock sends out the bytes.
bool JRFParser::FinishWriteDataBlock(int& dataSize)
{
    dataSize = 0;
    if (!m_bBinary)
        return true;
    const BKString location = BK_LOCATION("JRFParser::FinishWriteDataBlock()");
    m_bCollecting = false;
    m_iBufferPos = 0;
    // Bytes written beyond the announced length are kept, not cut off.
    const int64_t length =
        m_iWrittenLength > m_iSectionLength ? m_iWrittenLength : m_iSectionLength;
    // Covers the announced length as well, so a section written short keeps its zero-filled tail.
    m_aDataBuffer.SetCount(static_cast<int>(length));
    if (!m_bCompressed)
    {
        dataSize = static_cast<int>(length);
        return true;
    }
    // Sections up to this limit are stored as they are; the size word -1 tells StartReadDataBlock
    // so.
    if (length <= kRawSectionLimit)
        m_iSizeWordToWrite = -1;
    else
    {
        BKUbyteArray out;
        int64_t room = static_cast<int64_t>(static_cast<float>(length) * 1.1f);
        bool full = false;
        unsigned int produced = 0;
        // The first try has room for about 1.1 times the input, enough unless the data grow when
        // compressed. Only a full buffer leads to the second try with four times the length:
        // 100000 bytes get about 110000 first, then 400000.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            // The arrays take their size as an int.
            if (room > INT_MAX)
                room = INT_MAX;
            if (!out.Alloc(static_cast<int>(room), -1, true))
                return SetAllocError(location);
            produced = static_cast<unsigned int>(room);
            if (JRFCompressBuffer(reinterpret_cast<char*>(out.GetData()), &produced,
                                  reinterpret_cast<const char*>(m_aDataBuffer.GetData()),
                                  static_cast<unsigned int>(length), &full))
            {
                full = false;
                break;
            }
            if (!full || attempt == 1)
                return SetError(location, 1106, u"");
            room = length * 4;
        }
        // dataSize is an int and also has to hold the four bytes of the size word.
        if (static_cast<int64_t>(produced) > INT_MAX - 4)
            return SetError(location, 1106, u"");
        if (!m_aDataBuffer.Alloc(static_cast<int>(produced), -1, true))
            return SetAllocError(location);
        memcpy(m_aDataBuffer.GetData(), out.GetData(), produced);
        // The length before compression, which the reader compares with what the stream expands
        // to.
        m_iSizeWordToWrite = static_cast<int>(length);
    }
    if (m_aDataBuffer.GetCount() > INT_MAX - 4)
        return SetError(location, 1106, u"");
    // In compressed files the size word is part of the section, also when the data are stored
    // plain.
    dataSize = m_aDataBuffer.GetCount() + 4;
    return true;
}

// Writes what FinishWriteDataBlock prepared, so it has to follow that call: collecting must be off
// for the bytes to reach the file.
bool JRFParser::WriteDataBlock()
{
    if (!m_bBinary)
        return true;
    // Uncompressed files have no size word, and the reader does not expect one there.
    if (m_bCompressed && !Write(m_iSizeWordToWrite))
        return false;
    if (m_aDataBuffer.GetCount() >= 1 &&
        !WriteRaw(m_aDataBuffer.GetData(), m_aDataBuffer.GetCount(), "JRFParser::WriteDataBlock()"))
        return false;
    m_aDataBuffer.Free();
    m_iSizeWordToWrite = -1;
    m_iSectionLength = 0;
    m_iWrittenLength = 0;
    return true;
}

// ---------------------------------------------------------------------------------------
// Writing

bool JRFParser::CreateOutputFile(bool binary, bool compressed)
{
    const BKString location = BK_LOCATION("JRFParser::CreateOutputFile()");
    if (m_strOutputFileName.IsEmpty())
        return SetError(location, 1103, u"");
    if (m_pOutputFile)
    {
        fclose(m_pOutputFile);
        m_pOutputFile = nullptr;
    }
    // The same flags that reading uses; they decide how the later write calls behave.
    m_bBinary = binary;
    // Text files never carry compression.
    m_bCompressed = binary && compressed;
    const char* mode = binary ? "wb" : "w";
    m_pOutputFile = OpenByName(m_strOutputFileName, mode);
    if (!m_pOutputFile)
        return SetError(location, 1102, u"Error creating JRF file: %s (mode: %S)",
                        m_strOutputFileName.GetText(), mode);
    return WriteFileHeader() && !HasError();
}

// The single write results are not looked at one by one; a failure is kept as the parser's error
// and tested once at the end.
bool JRFParser::WriteFileHeader()
{
    if (m_bBinary)
    {
        Write(kMagic1);
        Write(kMagic2);
        Write(kMagic3);
        // Version 2 is used just when the compression flag has to be stored; otherwise the file is
        // version 1 and has no extension.
        if (m_bCompressed)
        {
            Write(2);
            WriteHeaderExtension();
        }
        else
            Write(1);
    }
    else
    {
        // Comes out as "*JRF-1.00". The blank line after it is skipped by ReadLine.
        WriteLine(BKString::Formatted(u"*JRF-%d.00", 1));
        WriteLine(BKString());
    }
    return !HasError();
}

bool JRFParser::AppendFile(const BKString& fileName)
{
    const BKString location = BK_LOCATION("JRFParser::AppendFile()");
    if (fileName.IsEmpty())
        return SetErrorChained(location, 1101, u"JRF Parser: No file specified.");
    // The existing header is read first, because it decides whether new blocks are written as
    // binary or text and whether their sections are compressed. No second header is written.
    if (!OpenInputFile(fileName))
        return SetError(location, 1104, u"Append: File not found: %s", fileName.GetText());
    m_iLineNumber = 0;
    if (!CheckFileHeader())
    {
        const int code = HasError() ? GetErrorCode() : 1001;
        CloseInputFile();
        return SetErrorChained(location, code, u"JRF File : \"%s\"has an error in the header.",
                               fileName.GetText());
    }
    // Text blocks must start on a line of their own.
    bool needLineEnd = false;
    // Looks at the very last byte of a text file. Without a line end there, the first new keyword
    // would be glued to the last old line.
    if (!m_bBinary && m_iFileLength > 0 && fseeko(m_pInputFile, -1, SEEK_END) == 0)
        needLineEnd = fgetc(m_pInputFile) != '\n';
    CloseInputFile();
    m_bLinePushedBack = false;
    if (m_pOutputFile)
        fclose(m_pOutputFile);
    // In append mode the writes go to the end of the file, whatever the position.
    m_pOutputFile = OpenByName(fileName, m_bBinary ? "ab" : "a+");
    if (!m_pOutputFile)
        return SetError(location, 1104, u"");
    if (needLineEnd)
        fputc('\n', m_pOutputFile);
    return true;
}

bool JRFParser::CloseOutputFile()
{
    if (!m_pOutputFile)
        return false;
    // Closing flushes what stdio still holds, so a full disk may show up no earlier than here. The
    // FILE is gone even if this fails, hence the pointer is cleared before the result is looked
    // at.
    const bool ok = fclose(m_pOutputFile) == 0;
    m_pOutputFile = nullptr;
    if (!ok)
        return SetError(BK_LOCATION("JRFParser::CloseOutputFile()"), 1106, u"");
    return true;
}

// Counterpart of ReadRaw: fills the section buffer while collecting and writes to the output file
// otherwise. The function name goes into the error location, so messages name the public writer.
bool JRFParser::WriteRaw(const void* data, int64_t n, const char* function)
{
    if (n <= 0)
        return true;
    if (!data)
        return SetError(BKMakeLocation(__FILE__, function, __LINE__), 1106, u"");
    if (m_bCollecting)
    {
        const int64_t end = m_iBufferPos + n;
        if (end > m_aDataBuffer.GetCapacity())
        {
            // Doubling keeps many small writes cheap: at capacity 100, writing 20 bytes at
            // position 90 needs 110 and gets 200. When doubling would go beyond what an int can
            // hold, just the needed size is taken.
            int64_t grown = static_cast<int64_t>(m_aDataBuffer.GetCapacity()) * 2;
            if (grown < end)
                grown = end;
            if (grown > INT_MAX - 8)
                grown = end;
            if (end > INT_MAX - 8 || !m_aDataBuffer.Resize(static_cast<int>(grown), -1, false))
                return SetAllocError(BKMakeLocation(__FILE__, function, __LINE__));
        }
        memcpy(m_aDataBuffer.GetData() + m_iBufferPos, data, static_cast<size_t>(n));
        m_iBufferPos = end;
        // The highest position reached, which FinishWriteDataBlock compares with the announced
        // length.
        if (end > m_iWrittenLength)
            m_iWrittenLength = end;
        if (end > m_aDataBuffer.GetCount())
            m_aDataBuffer.SetCount(static_cast<int>(end));
        return true;
    }
    if (!m_pOutputFile ||
        fwrite(data, 1, static_cast<size_t>(n), m_pOutputFile) != static_cast<size_t>(n))
        return SetError(BKMakeLocation(__FILE__, function, __LINE__), 1106, u"");
    return true;
}

bool JRFParser::Write(const void* data, int64_t n)
{
    return WriteRaw(data, n, "JRFParser::Write");
}

// Values go out in the machine's own byte order; a reader recognises the order from the first
// magic word.
bool JRFParser::Write(int value)
{
    const int32_t v = value;
    return WriteRaw(&v, 4, "JRFParser::Write");
}

bool JRFParser::Write(float value)
{
    return WriteRaw(&value, 4, "JRFParser::Write");
}

bool JRFParser::Write(const BKVector& vector)
{
    // Copied into an array so that exactly x, y and z go out as 12 bytes, independent of how
    // BKVector is laid out.
    const float v[3] = {vector.x, vector.y, vector.z};
    return WriteRaw(v, 12, "JRFParser::Write");
}

// A fixed field of 80 bytes of UTF-8, padded with zeros. Longer text is cut, and a text of exactly
// 80 bytes has no terminator; ReadC80AsString adds one.
bool JRFParser::WriteC80(const BKString& text)
{
    char field[80];
    memset(field, 0, sizeof(field));
    int length = 0;
    char* utf8 = text.IsEmpty() ? nullptr : text.ToUTF8(&length);
    if (utf8)
    {
        // The length is taken to include the terminating zero, which is not stored as text.
        int n = length - 1;
        if (n > 80)
        {
            // Cut before a character that does not fit whole.
            n = 80;
            // utf8[n] is the first byte to be dropped. If a two-byte character occupies bytes 79
            // and 80, byte 80 is a continuation byte, so n goes down to 79, where the character
            // starts, and 79 bytes are kept.
            while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
                --n;
        }
        if (n > 0)
            memcpy(field, utf8, static_cast<size_t>(n));
        delete[] utf8;
    }
    return WriteRaw(field, 80, "JRFParser::WriteC80");
}

bool JRFParser::WriteEndOfBlockMarker()
{
    return Write(kEndOfBlockMarker);
}

// Text output is UTF-8. Without an open output file the call does nothing.
void JRFParser::WriteTextRaw(const BKString& text, bool lineEnd)
{
    if (!m_pOutputFile)
        return;
    if (!text.IsEmpty())
    {
        int length = 0;
        char* utf8 = text.ToUTF8(&length);
        if (utf8 && length > 1)
            fwrite(utf8, 1, static_cast<size_t>(length - 1), m_pOutputFile);
        delete[] utf8;
    }
    if (lineEnd)
        fputc('\n', m_pOutputFile);
}

// Takes the text as it is, so percent signs in it are plain characters, unlike in the overload
// with a format.
void JRFParser::WriteLine(const BKString& text)
{
    WriteTextRaw(text, true);
}

void JRFParser::WriteLine(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormatted(format, args, true);
    va_end(args);
}

void JRFParser::WriteFormatted(const char16_t* format, va_list args, bool lineEnd)
{
    if (m_pOutputFile)
        WriteTextRaw(BKString::FormattedV(format, args), lineEnd);
}

void JRFParser::WriteText(const BKString& text)
{
    WriteTextRaw(text, false);
}

void JRFParser::WriteText(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormatted(format, args, false);
    va_end(args);
}

// ---------------------------------------------------------------------------------------
// Parsing

bool JRFParser::ParseFile(BKProgress* progress)
{
    const BKString location = BK_LOCATION("JRFParser::ParseFile");
    if (m_strInputFileName.IsEmpty())
        return SetErrorChained(location, 1101, u"JRF Parser: No file specified.");
    if (!OpenInputFile(m_strInputFileName))
        return SetError(location, 1104, u"Error opening JRF file : %s",
                        m_strInputFileName.GetText());
    // The line count and the pushed-back line may stem from an earlier file; both would falsify
    // the reading of this header.
    m_iLineNumber = 0;
    m_bLinePushedBack = false;
    if (!CheckFileHeader())
    {
        const int code = HasError() ? GetErrorCode() : 1001;
        return SetErrorChained(location, code, u"JRF File : \"%s\"has an error in the header.",
                               m_strInputFileName.GetText());
    }
    // The input file stays open after success, so data sections can still be read from it later.
    m_bParsed = ParseBlocks(progress);
    if (!m_bParsed)
    {
        // Makes sure that a failed parse always leaves an error behind, with the general code 1001
        // if nothing more exact is known.
        if (!HasError())
            SetError(location, 1001, u"");
        return false;
    }
    return CheckBlockIDs();
}

// Moves to the next block that can be parsed and passes over unknown ones with a warning. At the
// end of the file it returns true with endOfFile set; false is kept for errors.
bool JRFParser::FindNextBlock(int& typeIndex, int& blockID, bool& endOfFile)
{
    const BKString location = BK_LOCATION("JRFParser::FindNextBlock()");
    int type = JRF_UNKNOWN;
    blockID = -1;
    endOfFile = false;
    if (m_bBinary)
    {
        while (type == JRF_UNKNOWN)
        {
            // Up to three things are read here: the end marker of the block before, a header from
            // an appended file, and the block type. The end of the file is accepted at the first
            // word or right after a marker or appended header.
            bool atEnd = false;
            int value = ReadOneInt(&atEnd);
            if (!atEnd && !HasError() && IsEndOfBlockMarker(value))
                value = ReadOneInt(&atEnd);
            // The word after an appended header is the block type.
            if (!atEnd && !HasError() && value != 0 && SkipAppendedHeader(value) && !HasError())
                value = ReadOneInt(&atEnd);
            if (atEnd)
            {
                endOfFile = true;
                return true;
            }
            if (HasError())
                return false;
            type = JRFBlockTypeFromCode(value);
            // Codes outside the legal range mean that the position is not at a block, so there are
            // no sizes worth skipping by and parsing stops.
            if (type == JRF_ILLEGAL_BLOCK_TYPE)
                return SetError(location, 1205,
                                u"Illegal block type found: %d. Legal range: %d - %d", value, 1001,
                                1500);
            if (type == JRF_UNKNOWN || JRFBlockTypeIsTextOnly(type))
            {
                const int id = ReadOneInt();
                const int headerSize = ReadOneInt();
                const int dataSize = ReadOneInt();
                if (HasError())
                    return false;
                // 8 of the header's bytes are already read at this point. A header size of 20 and
                // a data size of 100 leave 112 bytes to skip, and with the end marker 116 bytes
                // must still be there. Summing in 64 bits avoids overflow.
                const int64_t skip = static_cast<int64_t>(headerSize) + dataSize - 8;
                if (headerSize < 8 || dataSize < 0 || skip + 4 > GetAvailableBytes())
                    return SetError(location, 1206,
                                    u"Unknown block.\nType: %d, ID: %d. Header size %d and data "
                                    u"size %d reach past the end of the file. %s",
                                    value, id, headerSize, dataSize, GetPositionText().GetText());
                SkipBytes(skip);
                const int marker = ReadOneInt();
                // The marker confirms that the sizes led to the end of the block. A read error is
                // cleared first, so that the report is 1206 with the block's details.
                if (HasError() || !IsEndOfBlockMarker(marker))
                {
                    ClearError();
                    return SetError(location, 1206,
                                    u"Unknown block.\nType: %d, ID: %d. End marker found: %d. %s",
                                    value, id, marker, GetPositionText().GetText());
                }
                Warning(BKString::Formatted(
                    u"An unknown block was found in the file.\nBlock Type: %d, ID: %d.", value,
                    id));
                // Needed for text-only types: type then holds a known value, and without this line
                // the loop would end as if a usable block had been found.
                type = JRF_UNKNOWN;
                continue;
            }
            // The rest of the header is left for the block's ParseBlock.
            blockID = ReadOneInt();
            if (HasError())
                return false;
        }
        typeIndex = type;
        return true;
    }

    while (type == JRF_UNKNOWN)
    {
        BKString line = ReadLine();
        if (line.IsEmpty())
        {
            // ReadLine returns empty at the end and after a failed read alike; the position in the
            // file tells them apart.
            if (IsInputAtEnd())
            {
                ClearError();
                endOfFile = true;
                return true;
            }
            return SetError(location, 1105, u"");
        }
        // Every text block starts with a keyword line, so anything else means that the block
        // before did not use up all its data.
        if (line.GetText()[0] != u'*')
            return SetError(location, 1200, u"Block Not Found. %s", GetPositionText().GetText());
        // The header line of an appended file may stand between blocks; the line after it is taken
        // as the keyword line.
        if (line.Find(BKString(u"*JRF-")) == 0)
            line = ReadLine();
        // For a known keyword the type is set now, so continue ends the loop.
        if (ParseBlockHeaderLine(line, type, blockID))
            continue;
        if (type == JRF_ILLEGAL_BLOCK_TYPE)
            return SetError(location, 1207, GetPositionText());
        Warning(BKString::Formatted(u"An unknown block was found in the file.\nLine: %d: %s",
                                    m_iLineNumber, line.GetText()));
        // Passes over the lines of the unknown block up to the next keyword or the end of the
        // file.
        for (;;)
        {
            const BKString next = ReadLine();
            if (next.IsEmpty())
                break;
            if (next.GetText()[0] == u'*')
            {
                // This line starts the next block and has to be read again by the outer loop.
                UnreadLine();
                break;
            }
        }
        type = JRF_UNKNOWN;
    }
    typeIndex = type;
    return true;
}

// Splits a line such as "*NODES 7" into the type and ID 7. On failure the type tells why:
// JRF_UNKNOWN for a keyword that is not known, JRF_ILLEGAL_BLOCK_TYPE for a line that is no
// keyword at all.
bool JRFParser::ParseBlockHeaderLine(BKString& line, int& typeIndex, int& blockID)
{
    const BKString word = line.GetFirstWord();
    const int type = JRFBlockTypeFromKeyword(word);
    if (type != JRF_UNKNOWN || word == JRFBlockTypeToKeyword(JRF_UNKNOWN))
    {
        typeIndex = type;
        // GetNextWord carries on from the GetFirstWord call above, so the order of the two
        // matters.
        blockID = line.GetNextWord().ToInt(0);
        return true;
    }
    blockID = -1;
    typeIndex =
        (!word.IsEmpty() && word.GetText()[0] == u'*') ? JRF_UNKNOWN : JRF_ILLEGAL_BLOCK_TYPE;
    return false;
}

// Returns a block that belongs to the caller, or null with an error set. JRFUnknownBlock stands in
// for three types; the settings and items blocks get the fixed IDs 1002 and 1001, whatever ID the
// file gives.
JRFBlock* JRFParser::CreateBlock(int typeIndex, int blockID)
{
    const BKString location = BK_LOCATION("JRFParser::CreateBlock()");
    if (typeIndex < 0 || typeIndex >= JRF_UNKNOWN || typeIndex == JRF_DUMMY1 ||
        typeIndex == JRF_DUMMY2)
    {
        SetError(location, 1205, u"");
        return nullptr;
    }
    JRFBlock* block = nullptr;
    if (typeIndex == JRF_PARTATTRIBUTES)
        block = new (std::nothrow) JRFUnknownBlock(this, blockID, JRF_PARTATTRIBUTES);
    else if (typeIndex == JRF_SETTINGS)
        block = new (std::nothrow) JRFUnknownBlock(this, 1002, JRF_SETTINGS);
    else if (typeIndex == JRF_ITEMS)
        block = new (std::nothrow) JRFUnknownBlock(this, 1001, JRF_ITEMS);
    else
        block = JRFCreateBlockForType(typeIndex, blockID, this);
    if (!block)
        SetAllocError(location);
    return block;
}

bool JRFParser::ParseBlocks(BKProgress* progress)
{
    const BKString location = BK_LOCATION("JRFParser::ParseBlocks()");
    if (!m_pBlockDB)
        return SetAllocError(location);
    int type = 0;
    int id = 0;
    bool endOfFile = false;
    // The first search stands outside the loop, so that a file with a header but no blocks is
    // error 1204, while the end after at least one block is a success.
    if (!FindNextBlock(type, id, endOfFile))
        return HasError() ? false : SetError(location, 1001, u"");
    if (endOfFile)
        return SetError(location, 1204, u"");
    const int64_t length = m_iFileLength;
    if (progress)
        BKProgress::Message(progress, u"Parsing JRF file...");
    int lastPercent = -1;
    for (;;)
    {
        if (progress)
        {
            JRFFilePosition position = 0;
            GetFilePosition(position);
            const int percent = length > 0 ? static_cast<int>(static_cast<float>(position) /
                                                              static_cast<float>(length) * 100.0f)
                                           : 100;
            // The display is updated when the whole percentage changes, not for each block.
            if (percent != lastPercent)
            {
                lastPercent = percent;
                // A true result asks to stop: the blocks parsed so far are deleted and the parse
                // ends with error 2001.
                if (BKProgress::Update(progress, percent))
                {
                    m_pBlockDB->DeleteAllBlocks();
                    return SetError(location, 2001, u"");
                }
            }
        }
        JRFBlock* block = CreateBlock(type, id);
        if (!block)
            return HasError() ? false : SetAllocError(location);
        if (!block->ParseBlock())
        {
            // The block knows the cause best, so its error replaces whatever the parser itself
            // recorded. The block is not in the database yet and has to be deleted here.
            ClearError();
            PropagateError(location, block, BKString());
            delete block;
            return false;
        }
        // A block that parsed although one of its reads failed hides a damaged file.
        if (HasError())
        {
            delete block;
            return false;
        }
        bool replaced = false;
        const int blockID = block->GetID();
        // Once added, the block belongs to the database; if adding fails it is still ours to
        // delete.
        if (!m_pBlockDB->AddBlock(block, &replaced))
        {
            delete block;
            return SetErrorChained(location, 1205, u"Error adding block to database");
        }
        // A later block with the same type and ID wins over the earlier one, and the user is just
        // told.
        if (replaced)
            Info(BKString::Formatted(u"Duplicate block replaced: Blocktype: %s, ID: %d",
                                     JRFBlockTypeToKeyword(block->GetBlockType()), blockID));
        if (!FindNextBlock(type, id, endOfFile))
            return HasError() ? false : SetError(location, 1001, u"");
        if (endOfFile)
        {
            BKProgress::SetPercent(progress, 100);
            return true;
        }
    }
}

bool JRFParser::CheckBlockIDs()
{
    // Accepted with a warning: the data interface asks for the geometry block it uses.
    if (GetNumBlocks(JRF_KAVRIOGEOMETRY) > 1)
        Warning(BKString(u"More than one *KAVRIOGEOMETRY block specified. A JRF file should only "
                         u"contain one *KAVRIOGEOMETRY block with ID = 1."));
    return true;
}

// ---------------------------------------------------------------------------------------
// Block access

int JRFParser::GetNumBlocks(int typeIndex) const
{
    // The database is null if its allocation failed in the constructor. This and the following
    // access methods then answer as for a file without blocks: 0, null or -1.
    return m_pBlockDB ? m_pBlockDB->GetNumBlocks(typeIndex) : 0;
}

JRFBlock* JRFParser::GetBlock(int typeIndex, int i) const
{
    // The block stays the property of the database; Reset deletes it.
    return m_pBlockDB ? m_pBlockDB->GetBlock(typeIndex, i) : nullptr;
}

JRFBlock* JRFParser::FindBlock(int typeIndex, int blockID) const
{
    return m_pBlockDB ? m_pBlockDB->FindBlock(typeIndex, blockID) : nullptr;
}

int JRFParser::FindBlockIndex(int typeIndex, int blockID) const
{
    return m_pBlockDB ? m_pBlockDB->FindBlockIndex(typeIndex, blockID) : -1;
}

JRFBlock* JRFParser::GetBlockByIndex(int n) const
{
    return m_pBlockDB ? m_pBlockDB->GetBlockByIndex(n) : nullptr;
}
