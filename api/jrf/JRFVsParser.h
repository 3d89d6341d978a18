// JRFVsParserJRF: the JRF parser that also reads and writes the binary JRFVs variant, whose
// file header is longer and carries a vendor field, and whose blocks may end with a second
// end-of-block marker. Plain JRF files (text, binary, compressed) read as with JRFParser;
// blocks, header records and data sections are those of plain binary files.
#pragma once

#include "BKOJRFParser.h"

class JRFVsParserJRF : public JRFParser
{
public:
    // The magic ints 3 to 5 of the JRFVs header; the first two are those of plain files.
    static constexpr int kVsMagic3 = -251271;
    static constexpr int kVsMagic4 = -7897451;
    static constexpr int kVsMagic5 = 8871211;
    // The marker the JRFVs writer ends every block with; -999 is accepted as well.
    static constexpr int kVsEndOfBlockMarker = -47474747;

    explicit JRFVsParserJRF(BKInfoHandler* infoHandler = nullptr,
                            const BKString& fileName = BKString());

    // True for every plain JRF file and for JRFVs files; isVessa tells the latter.
    bool IsJRFFile(const BKString& fileName, bool* isVessa = nullptr) override;
    // The last header check found the JRFVs header.
    bool IsVessaFile() override;
    // The vendor field of the JRFVs file read; -1 for a plain file.
    int GetVendorID() override;
    bool IsEndOfBlockMarker(int value) override;
    // Binary output only: text output fails with 1209.
    bool WriteFileHeader() override;
    bool WriteEndOfBlockMarker() override;
    // Plain header first; when that fails, the JRFVs header (its error replaces the plain
    // one).
    bool CheckFileHeader() override;
    bool SkipAppendedHeader(int value) override;
    bool SkipFileHeader() override;

    // The value WriteFileHeader writes into the vendor field.
    void SetVendorCode(int code) { m_iVendorCode = code; }
    int GetVendorCode() const { return m_iVendorCode; }

private:
    int m_iVendorCode = -1;
    bool m_bVessaFile = false;
};
