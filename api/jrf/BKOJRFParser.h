// JRFParser: reads JRF result files (text, binary, binary with bzip2-compressed data
// sections): recognition, header check, text lines, block framing, the binary value reads
// and the data-section protocol; and writes JRF files. The blocks of a parsed file are kept
// in the parser's block database and read their data on demand through the parser.
#pragma once

#include "BKOArray.h"
#include "BKOError.h"
#include "BKOJRFLineReader.h"
#include "BKOObject.h"
#include "BKOString.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

class BKInfoHandler;
class BKProgress;
class JRFBlock;
class JRFBlockDB;

// Opaque input position: a byte offset in the input file, exact in text files too.
using JRFFilePosition = int64_t;

// bzip2 buffer-to-buffer calls (block size 9, work factor 30; normal decompression mode).
// destLength is the room on entry and the bytes produced on return. outputFull tells that
// bzip2 reported the output buffer as too small.
bool JRFCompressBuffer(char* dest, unsigned int* destLength, const char* source,
                       unsigned int sourceLength, bool* outputFull);
bool JRFDecompressBuffer(char* dest, unsigned int* destLength, const char* source,
                         unsigned int sourceLength);

class JRFParser : public BKObject, public BKErrorBase
{
public:
    // Fixed values of the binary format.
    static constexpr int kMagic1 = 231272;
    static constexpr int kMagic2 = -160871;
    static constexpr int kMagic3 = 251271;
    static constexpr int kEndOfBlockMarker = -999;
    // Payloads up to this length are stored raw in compressed files.
    static constexpr int kRawSectionLimit = 4096;
    // Bytes examined to tell binary from text.
    static constexpr int kSniffLength = 1024;

    // infoHandler receives warnings and information lines; null sends them nowhere.
    explicit JRFParser(BKInfoHandler* infoHandler = nullptr, const BKString& fileName = BKString());
    JRFParser(const JRFParser&) = delete;
    JRFParser& operator=(const JRFParser&) = delete;
    ~JRFParser() override;

    // Closes both files, releases every block and empties the input file name; the output
    // file name and the version stay.
    virtual void Reset();
    // Recognises a JRF file without changing the parser. isVessa (may be null) tells that
    // the file is of the JRFVs variant; the base class answers false there.
    virtual bool IsJRFFile(const BKString& fileName, bool* isVessa = nullptr);
    virtual bool IsVessaFile();
    virtual int GetVendorID();
    virtual bool IsEndOfBlockMarker(int value);

    // Writing (text writes do nothing without an output file; binary ones fail with 1106).
    virtual bool CreateOutputFile(bool binary, bool compressed);
    virtual bool AppendFile(const BKString& fileName);
    virtual bool CloseOutputFile();
    virtual bool WriteFileHeader();

    // The next significant text line (blank and comment lines skipped), with its line end;
    // empty at the end of the file.
    virtual BKString ReadLine();
    // The text as UTF-8 and a line end. The format forms format with the library's engine:
    // pass directive texts such as "%STEP" through the BKString form (or as "%s" argument),
    // never as the format.
    virtual void WriteLine(const BKString& text);
    virtual void WriteLine(const char16_t* format, ...);
    virtual bool Write(const void* data, int64_t n);
    virtual bool Write(const BKVector& vector);
    virtual bool Write(int value);
    virtual bool Write(float value);
    virtual void WriteText(const BKString& text);
    virtual void WriteText(const char16_t* format, ...);
    virtual void UnreadLine();
    virtual void ClearUnreadLine();
    virtual bool GetFilePosition(JRFFilePosition& position);
    virtual bool SetFilePosition(const JRFFilePosition& position);

    // Binary value reads (from the loaded data section, else the input file). With eof
    // given, the end of the file sets it and answers 0 without an error; otherwise a short
    // read records 1105.
    virtual float ReadOneFloat(bool* eof = nullptr);
    virtual int ReadOneInt(bool* eof = nullptr);
    virtual bool ReadOneVector(BKVector& vector);
    // 80 raw bytes, no terminating zero added.
    virtual bool ReadC80(char* buffer);
    virtual BKString ReadC80AsString(bool* eof = nullptr);
    virtual bool ReadBytes(void* buffer, int64_t n);
    // n <= 0 does nothing. Fails without an error when the skip would leave the section or
    // the file.
    virtual bool SkipBytes(int64_t n);
    // The text as an 80-byte field: at most 80 bytes of UTF-8, zero-filled.
    virtual bool WriteC80(const BKString& text);
    virtual bool WriteEndOfBlockMarker();
    virtual bool CheckFileHeader();
    virtual bool SkipAppendedHeader(int value);
    virtual bool SkipFileHeader();

    // Bulk reads of 4-byte values (swapped when needed) for the blocks' data readers; the
    // same rules as ReadOneInt without an end-of-file flag.
    bool ReadInts(int* values, int64_t n);
    bool ReadFloats(float* values, int64_t n);
    // Bytes that can still be read: in the loaded section, else up to the end of the input
    // file. Blocks check counts from headers against it before they loop or allocate.
    int64_t GetAvailableBytes();
    // Length of the input file in bytes (taken when it was opened); 0 without one.
    int64_t GetFileLength() const { return m_iFileLength; }
    // True when the input file is at its end (not merely failing to read); false without one.
    bool IsInputAtEnd();

    void SetFileName(const BKString& name) { m_strInputFileName = name; }
    const BKString& GetFileName() const { return m_strInputFileName; }
    void SetOutputFileName(const BKString& name) { m_strOutputFileName = name; }
    const BKString& GetOutputFileName() const { return m_strOutputFileName; }
    void SetInfoHandler(BKInfoHandler* handler) { m_pInfoHandler = handler; }

    bool ParseFile(BKProgress* progress);
    bool FindNextBlock(int& typeIndex, int& blockID, bool& endOfFile);
    bool ParseBlockHeaderLine(BKString& line, int& typeIndex, int& blockID);
    JRFBlock* CreateBlock(int typeIndex, int blockID);
    bool ParseBlocks(BKProgress* progress);
    bool CheckBlockIDs();

    // "%s : %s" (title, message) to the info handler; empty titles become "Warning!" and
    // "Info".
    void Warning(const BKString& message, const BKString& title = BKString());
    void Info(const BKString& message, const BKString& title = BKString());
    BKString GetPositionText();

    bool IsASCII() const { return !m_bBinary; }
    bool IsBinary() const { return m_bBinary; }
    bool IsCompressed() const { return m_bCompressed; }
    bool IsSwapBytes() const { return m_bSwapBytes; }
    bool IsParsed() const { return m_bParsed; }
    int GetVersion() const { return m_iVersion; }
    int GetLineNumber() const { return m_iLineNumber; }
    const BKString& GetCurrentLine() const { return m_strCurrentLine; }
    bool HasInputFile() const { return m_pInputFile != nullptr; }
    bool HasOutputFile() const { return m_pOutputFile != nullptr; }

    // Bytes taken by the value reads since it was last set; blocks set it to 0 before a
    // header record and read optional trailing fields while it is below the header size.
    int GetReadCount() const { return m_iReadCount; }
    void SetReadCount(int count) { m_iReadCount = count; }

    // Data sections (in text files all five do nothing and succeed). While a section is
    // read, the value reads cannot leave it.
    //
    // maxLength is the longest payload the block's header counts let it read: a compressed
    // section whose size word claims more fails before anything is inflated, so that a small
    // stream cannot make us inflate what the block would never read; below that bound the
    // size word is taken as the room to inflate into.
    static constexpr int64_t kUnboundedSection = INT64_MAX;
    bool StartReadDataBlock(int dataSize, int* sectionLength = nullptr,
                            int64_t maxLength = kUnboundedSection);
    void FinishReadDataBlock();
    // The whole inflated section as count 4-byte values in this machine's byte order, in a
    // malloc'd buffer the caller takes over (the section ends); null, with the section as it
    // was, unless the section was inflated into memory, holds exactly count values and none
    // of it was read yet. Saves a copy of big sections that map onto one array.
    void* TakeSectionValues(int64_t count);
    bool StartWriteDataBlock(int sectionLength);
    bool FinishWriteDataBlock(int& dataSize);
    bool WriteDataBlock();
    bool IsInMemory() const { return m_bInMemory; }

    // Block access through the block database.
    int GetNumBlocks(int typeIndex) const;
    JRFBlock* GetBlock(int typeIndex, int i) const;
    JRFBlock* FindBlock(int typeIndex, int blockID) const;
    int FindBlockIndex(int typeIndex, int blockID) const;
    JRFBlock* GetBlockByIndex(int n) const;
    JRFBlockDB* GetBlockDB() const { return m_pBlockDB; }

protected:
    // Binary or text by the first bytes of the open input file; rewinds it.
    bool IsBinaryFile(FILE* file);
    bool ReadHeaderExtension();
    bool WriteHeaderExtension();
    // Opens the input file for binary reading and takes its length.
    bool OpenInputFile(const BKString& name);
    void CloseInputFile();
    // Raw reads from the section or the file; no error recorded.
    bool ReadRaw(void* buffer, int64_t n, bool* atEnd);
    // Raw writes into the collected section or the output file; records 1106 on failure.
    bool WriteRaw(const void* data, int64_t n, const char* function);
    void EndDataSection();
    void WriteTextRaw(const BKString& text, bool lineEnd);
    void WriteFormatted(const char16_t* format, va_list args, bool lineEnd);

    BKInfoHandler* m_pInfoHandler = nullptr;
    BKString m_strInputFileName;
    BKString m_strOutputFileName;
    FILE* m_pInputFile = nullptr;
    FILE* m_pOutputFile = nullptr;
    bool m_bBinary = false;
    bool m_bSwapBytes = false;
    int m_iReadCount = 0;
    JRFBlockDB* m_pBlockDB = nullptr;
    BKString m_strCurrentLine;
    int m_iLineNumber = 0;
    bool m_bLinePushedBack = false;
    bool m_bParsed = false;
    int m_iVersion = 1;
    // Data section: the buffer, reads and writes going to it, the next offset in it, the
    // size word to write (-1 raw, else the uncompressed length), the announced length and
    // the end of what was written. Stored (uncompressed) sections are not copied into the
    // buffer: they are read from the file in place, bounded by the bytes left in them, and
    // the file is moved to the section's end when the section finishes.
    BKUbyteArray m_aDataBuffer;
    bool m_bInMemory = false;
    bool m_bSectionInFile = false;
    int64_t m_iSectionLeft = 0;
    int64_t m_iSectionEnd = 0;
    bool m_bCollecting = false;
    int64_t m_iBufferPos = 0;
    int m_iSizeWordToWrite = -1;
    int64_t m_iSectionLength = 0;
    int64_t m_iWrittenLength = 0;
    bool m_bCompressed = false;
    JRFLineReader m_LineReader;
    int64_t m_iFileLength = 0;
};

// Ends the parser's loaded data section on every way out of a block's read.
class JRFDataSectionGuard
{
public:
    explicit JRFDataSectionGuard(JRFParser* parser) : m_pParser(parser) {}
    JRFDataSectionGuard(const JRFDataSectionGuard&) = delete;
    JRFDataSectionGuard& operator=(const JRFDataSectionGuard&) = delete;
    ~JRFDataSectionGuard() { m_pParser->FinishReadDataBlock(); }

private:
    JRFParser* m_pParser;
};
