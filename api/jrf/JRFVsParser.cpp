#include "JRFVsParser.h"

#include "BKOFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
bool IsVsMagic(const int32_t* v)
{
    return v[0] == JRFParser::kMagic1 && v[1] == JRFParser::kMagic2 &&
           v[2] == JRFVsParserJRF::kVsMagic3 && v[3] == JRFVsParserJRF::kVsMagic4 &&
           v[4] == JRFVsParserJRF::kVsMagic5;
}
} // namespace

JRFVsParserJRF::JRFVsParserJRF(BKInfoHandler* infoHandler, const BKString& fileName)
    : JRFParser(infoHandler, fileName)
{
}

bool JRFVsParserJRF::IsJRFFile(const BKString& fileName, bool* isVessa)
{
    if (JRFParser::IsJRFFile(fileName, isVessa))
        return true;
    std::string path;
    FILE* file = BKFileSystemName(fileName, path) ? fopen(path.c_str(), "rb") : nullptr;
    if (!file)
        return false;
    if (isVessa)
        *isVessa = false;
    bool answer = false;
    int32_t v[6];
    if (BKFileIsBinary(file) && fread(v, 4, 6, file) == 6)
    {
        if (v[0] != kMagic1)
            BKSwapBytes(v, 4, 6);
        answer = IsVsMagic(v);
    }
    fclose(file);
    if (isVessa)
        *isVessa = answer;
    return answer;
}

bool JRFVsParserJRF::IsVessaFile()
{
    return m_bVessaFile;
}

int JRFVsParserJRF::GetVendorID()
{
    return m_iVendorCode;
}

bool JRFVsParserJRF::IsEndOfBlockMarker(int value)
{
    return value == kEndOfBlockMarker || value == kVsEndOfBlockMarker;
}

bool JRFVsParserJRF::CheckFileHeader()
{
    m_bVessaFile = false;
    // A plain file carries no vendor; a previous file's field must not stay.
    m_iVendorCode = -1;
    if (JRFParser::CheckFileHeader())
        return true;
    // A plain header that is only too new stays refused as the plain parser refuses it, so
    // the user is told to update rather than that the file is malformed.
    if (GetErrorCode() == 1202)
        return false;
    ClearError();
    const BKString location = BK_LOCATION("JRFParser::CheckFileHeader()");
    if (!m_pInputFile)
        return SetError(location, 1808, u"");
    m_bBinary = BKFileIsBinary(m_pInputFile);
    if (!m_bBinary)
        return SetError(location, 1203, u"");
    m_bSwapBytes = BKFileNeedsByteSwap(m_pInputFile, kMagic1, kMagic1);
    int32_t v[6];
    for (int32_t& value : v)
        value = ReadOneInt();
    if (HasError())
        return false;
    if (!IsVsMagic(v))
        return SetError(location, 1201, u"This file is not a properly formatted JRF Vessa file");
    m_iVendorCode = v[5];
    m_bVessaFile = true;
    m_iVersion = ReadOneInt();
    if (HasError())
        return false;
    if (m_iVersion >= 3)
        return SetError(location, 1202, u"");
    return ReadHeaderExtension();
}

bool JRFVsParserJRF::WriteFileHeader()
{
    if (!m_bBinary)
        return SetError(BK_LOCATION("JRFVsParserJRF::WriteFileHeader()"), 1209,
                        u"Only binary JRF Vessa files supported");
    Write(kMagic1);
    Write(kMagic2);
    Write(kVsMagic3);
    Write(kVsMagic4);
    Write(kVsMagic5);
    Write(m_iVendorCode);
    if (m_bCompressed)
    {
        Write(2);
        WriteHeaderExtension();
    }
    else
        Write(1);
    return !HasError();
}

bool JRFVsParserJRF::WriteEndOfBlockMarker()
{
    return Write(kVsEndOfBlockMarker);
}

bool JRFVsParserJRF::SkipAppendedHeader(int value)
{
    if (value != kMagic1)
        return false;
    // The JRFVs header has three ints more before the version than the plain one.
    if (m_bVessaFile)
    {
        ReadOneInt();
        ReadOneInt();
        ReadOneInt();
    }
    return JRFParser::SkipAppendedHeader(value);
}

bool JRFVsParserJRF::SkipFileHeader()
{
    if (m_bVessaFile)
    {
        ReadOneInt();
        ReadOneInt();
        ReadOneInt();
    }
    return JRFParser::SkipFileHeader();
}
