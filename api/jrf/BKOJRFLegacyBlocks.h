// The legacy settings blocks of binary files written by the older exporter:
// "*PARTATTRIBUTES", "*SETTINGS" and "*ITEMS", each a run of fixed records stored value by
// value, every record beginning with its size in bytes. The parser keeps such blocks as
// unknown blocks; the legacy import parses them again as these classes (JRFBlock::ParseAt)
// and deletes them after use. They are read only and binary only, and their data are read
// from the file at the block's position, never through the data-section buffer.
//
// A record is read field by field while the field lies wholly inside the record's declared
// size (at most the record's full layout); the rest of the declared size is skipped. Counts
// and sizes are checked against the block's data section before anything is allocated or
// read, so nothing is read past it.
#pragma once

#include "BKOJRFBlockBase.h"
#include "BKOMath.h"
#include "BKOString.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

enum class JRFLegacyRecordKind : uint8_t
{
    Part,
    Settings,
    Scalar,
    Vector,
    Auxiliary,
    CutPlane,
    IsoSurface,
    ParticleTrace,
    Trace,
    NodePlot
};

// Sets the record's words to the defaults of its layout.
void JRFSetLegacyDefaults(JRFLegacyRecordKind kind, int32_t* words);
// The bytes of an 80-byte field up to the first zero byte, as 8-bit text.
BKString JRFLegacyText(const int32_t* field);

// One record as its 4-byte words, word 0 its size: ints and floats in this machine's byte
// order, an 80-byte text as 20 words of raw bytes. Fields not read keep their defaults.
template <int WORDS, JRFLegacyRecordKind KIND> struct JRFLegacyRecord
{
    static constexpr int kNumWords = WORDS;
    static constexpr JRFLegacyRecordKind kKind = KIND;

    JRFLegacyRecord() { JRFSetLegacyDefaults(KIND, aiWords); }

    int GetInt(int word) const { return aiWords[word]; }
    float GetFloat(int word) const { return std::bit_cast<float>(aiWords[word]); }
    // A flag is the low byte of its field: nonzero is true.
    bool GetFlag(int word) const { return (aiWords[word] & 0xFF) != 0; }
    BKVector GetVector(int word) const
    {
        return BKVector(GetFloat(word), GetFloat(word + 1), GetFloat(word + 2));
    }
    BKString GetText(int word) const { return JRFLegacyText(aiWords + word); }

    int32_t aiWords[WORDS];
};

using JRFPartRecord = JRFLegacyRecord<55, JRFLegacyRecordKind::Part>;
using JRFSettingsRecord = JRFLegacyRecord<306, JRFLegacyRecordKind::Settings>;
using JRFScalarRecord = JRFLegacyRecord<7, JRFLegacyRecordKind::Scalar>;
using JRFVectorRecord = JRFLegacyRecord<18, JRFLegacyRecordKind::Vector>;
using JRFAuxiliaryRecord = JRFLegacyRecord<107, JRFLegacyRecordKind::Auxiliary>;
using JRFCutPlaneRecord = JRFLegacyRecord<11, JRFLegacyRecordKind::CutPlane>;
using JRFIsoSurfaceRecord = JRFLegacyRecord<2, JRFLegacyRecordKind::IsoSurface>;
using JRFParticleTraceRecord = JRFLegacyRecord<11, JRFLegacyRecordKind::ParticleTrace>;
using JRFTraceRecord = JRFLegacyRecord<3, JRFLegacyRecordKind::Trace>;
using JRFNodePlotRecord = JRFLegacyRecord<3, JRFLegacyRecordKind::NodePlot>;

// What the three classes share: the header record of ints after the two sizes, the refusal
// of text files and of writing, and the bounded record reads.
class JRFLegacyBlock : public JRFBlock
{
public:
    bool WriteBlock() override;

protected:
    JRFLegacyBlock(JRFParser* parser, int blockID, int typeIndex, const char16_t* asciiMessage,
                   const char16_t* writeMessage);

    // The parse of the binary header record with its numFields ints, the data section and
    // its end marker.
    bool ParseHeader(int32_t* fields, int numFields);
    // ReadBlock's frame: true when the data are read; the counts checked against the data
    // section (count of each kind, in data-section order), then allocate() and, positioned
    // at the data section, read().
    template <class ALLOCATE, class READ>
    bool ReadLegacyData(std::initializer_list<std::pair<JRFLegacyRecordKind, int>> counts,
                        ALLOCATE allocate, READ read)
    {
        return ReadDataOnce(
            [&]
            {
                if (!CheckCounts(counts))
                    return false;
                if (!allocate())
                    return Error(u"Out of memory.");
                if (m_pParser->IsASCII())
                    return Error(m_pszAsciiMessage);
                if (!SkipHeader())
                    return FileError(u"Error skipping header");
                m_iSectionLeft = m_iDataSize;
                return read();
            });
    }
    template <class RECORD> bool ReadRecords(RECORD* records, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!ReadRecord(RECORD::kKind, records[i].aiWords))
                return false;
        return true;
    }
    bool ReadRecord(JRFLegacyRecordKind kind, int32_t* words);
    // Whether the records of the counts, each of its smallest accepted size, fit into the
    // data section; else the error naming the first count that does not.
    bool CheckCounts(std::initializer_list<std::pair<JRFLegacyRecordKind, int>> counts);
    // The number of records a count stands for (none for 0 or less).
    static int Records(int count) { return count > 0 ? count : 0; }
    // The sum of the record counts, saturating at the int range.
    static int SumCounts(std::initializer_list<int> counts);
    // Room for the records of a count, each at its defaults (none for 0 or less); false
    // when it cannot be made.
    template <class RECORD> static bool Allocate(std::unique_ptr<RECORD[]>& records, int count)
    {
        records.reset(count > 0 ? new (std::nothrow) RECORD[count] : nullptr);
        return count <= 0 || records;
    }

private:
    const char16_t* m_pszAsciiMessage;
    const char16_t* m_pszWriteMessage;
    // Bytes of the data section behind the current read position.
    int64_t m_iSectionLeft = 0;
};

// "*PARTATTRIBUTES": one record of drawing attributes per part.
class JRFPartAttributesBlock : public JRFLegacyBlock
{
public:
    JRFPartAttributesBlock(JRFParser* parser, int blockID);

    bool ParseBlock() override;
    // A block without part records cannot be read ("Out of memory.").
    bool ReadBlock() override;
    int GetNumEntries() override;
    bool FreeBlock() override;

    int GetNumPartRecords() const { return m_iNumPartRecords; }
    // Null until the block is read.
    const JRFPartRecord* GetPartRecords() const { return m_pPartRecords.get(); }

private:
    int32_t m_iNumPartRecords = 0;
    std::unique_ptr<JRFPartRecord[]> m_pPartRecords;
};

// "*SETTINGS": the view and result settings record, the scalar and vector settings
// records and an auxiliary record.
class JRFSettingsBlock : public JRFLegacyBlock
{
public:
    JRFSettingsBlock(JRFParser* parser, int blockID);

    bool ParseBlock() override;
    bool ReadBlock() override;
    int GetNumEntries() override;
    // The inline records keep their values.
    bool FreeBlock() override;

    bool HasSettingsRecord() const { return m_bHasSettings; }
    int GetNumScalarRecords() const { return m_iNumScalarRecords; }
    int GetNumVectorRecords() const { return m_iNumVectorRecords; }
    int GetNumAuxiliaryRecords() const { return m_iNumAuxiliaryRecords; }
    // At its defaults until read (and without a settings record).
    const JRFSettingsRecord& GetSettingsRecord() const { return m_Settings; }
    // Null until the block is read, and without such records.
    const JRFScalarRecord* GetScalarRecords() const { return m_pScalarRecords.get(); }
    const JRFVectorRecord* GetVectorRecords() const { return m_pVectorRecords.get(); }
    const JRFAuxiliaryRecord& GetAuxiliaryRecord() const { return m_Auxiliary; }

private:
    bool m_bHasSettings = false;
    int32_t m_iNumScalarRecords = 0;
    int32_t m_iNumVectorRecords = 0;
    int32_t m_iNumAuxiliaryRecords = 0;
    JRFSettingsRecord m_Settings;
    std::unique_ptr<JRFScalarRecord[]> m_pScalarRecords;
    std::unique_ptr<JRFVectorRecord[]> m_pVectorRecords;
    JRFAuxiliaryRecord m_Auxiliary;
};

// "*ITEMS": cut planes, iso surfaces, particle traces, traces and node plots.
class JRFItemsBlock : public JRFLegacyBlock
{
public:
    JRFItemsBlock(JRFParser* parser, int blockID);

    bool ParseBlock() override;
    bool ReadBlock() override;
    // The particle trace records are not counted.
    int GetNumEntries() override;
    bool FreeBlock() override;

    int GetNumCutPlaneRecords() const { return m_iNumCutPlanes; }
    int GetNumIsoSurfaceRecords() const { return m_iNumIsoSurfaces; }
    int GetNumParticleTraceRecords() const { return m_iNumParticleTraces; }
    int GetNumTraceRecords() const { return m_iNumTraces; }
    int GetNumNodePlotRecords() const { return m_iNumNodePlots; }
    // Null until the block is read, and without such records.
    const JRFCutPlaneRecord* GetCutPlaneRecords() const { return m_pCutPlanes.get(); }
    const JRFIsoSurfaceRecord* GetIsoSurfaceRecords() const { return m_pIsoSurfaces.get(); }
    const JRFParticleTraceRecord* GetParticleTraceRecords() const
    {
        return m_pParticleTraces.get();
    }
    const JRFTraceRecord* GetTraceRecords() const { return m_pTraces.get(); }
    const JRFNodePlotRecord* GetNodePlotRecords() const { return m_pNodePlots.get(); }

private:
    int32_t m_iNumCutPlanes = 0;
    int32_t m_iNumIsoSurfaces = 0;
    int32_t m_iNumParticleTraces = 0;
    int32_t m_iNumTraces = 0;
    int32_t m_iNumNodePlots = 0;
    std::unique_ptr<JRFCutPlaneRecord[]> m_pCutPlanes;
    std::unique_ptr<JRFIsoSurfaceRecord[]> m_pIsoSurfaces;
    std::unique_ptr<JRFParticleTraceRecord[]> m_pParticleTraces;
    std::unique_ptr<JRFTraceRecord[]> m_pTraces;
    std::unique_ptr<JRFNodePlotRecord[]> m_pNodePlots;
};
