// The JRF properties block ("*PROPERTIES", "*PROPERTIES_NEW"): one property group with its
// class type, context list and typed values, in binary files only.
#pragma once

#include "BKOJRFBlockBase.h"

class BKPropertyGroupAPI;

class JRFPropertiesBlock : public JRFBlock
{
public:
    // Header record and property record header lengths as written.
    static constexpr int kHeaderSize = 20;
    static constexpr int kRecordHeaderSize = 16;
    // Class types from this one on are written with the "*PROPERTIES_NEW" type code.
    static constexpr int kFirstNewClassType = 125;

    // Holds one reference to a new empty group (none, with error 1002, when it cannot be
    // made).
    JRFPropertiesBlock(JRFParser* parser, int blockID);
    ~JRFPropertiesBlock() override;

    BKString GetDescription() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    // Writes the block's own group.
    bool WriteBlock() override;
    // The number of properties of the header record.
    int GetNumEntries() override;
    // Hands the group on to whoever holds it and starts a new empty one of the same class
    // type, so that the next read fills a fresh group.
    bool FreeBlock() override;

    // Writes any group as a properties block with this block's ID.
    bool WritePropertiesBlock(const BKPropertyGroupAPI* group);

    // The group read from the file; shared by reference (callers add their own). Null when
    // it could not be made.
    BKPropertyGroupAPI* GetGroup() const { return m_pGroup; }
    int GetNumProperties() const { return m_iNumProperties; }

private:
    bool ParseBinary();
    bool ReadBinary();
    // Reads the property records from the loaded data section into the group.
    bool ReadProperties(int64_t sectionLength);

    int m_iNumProperties = 0;
    BKPropertyGroupAPI* m_pGroup = nullptr;
};
