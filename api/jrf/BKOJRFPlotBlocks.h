// JRF blocks of 2D plots: "*2DPLOTSERIES" (series of points with axis names and limits)
// and "*2DPLOTDATA" (a table of named variables, any two of which make a plot).
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOMath.h"
#include "BKOString.h"

class JRF2DPlotSeriesBlock : public JRFBlock
{
public:
    // The six axis values, in their order in the file.
    enum AxisValue
    {
        X_MIN = 0,
        X_MAX = 1,
        X_UNIT = 2,
        Y_MIN = 3,
        Y_MAX = 4,
        Y_UNIT = 5,
        NUM_AXIS_VALUES = 6
    };
    // Binary header record length.
    static constexpr int kHeaderSize = 276;

    JRF2DPlotSeriesBlock(JRFParser* parser, int blockID);
    ~JRF2DPlotSeriesBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of series.
    int GetNumEntries() override;
    // Drops the points and colours; names, units and axis values stay.
    bool FreeBlock() override;

    // Copies the points of series i (0 <= i < count, not checked); false when the block
    // holds no series data.
    bool GetSeries(int i, BKFloatArray& x, BKFloatArray& y) const;

    const BKString& GetName() const { return m_strName; }
    int GetCount() const { return m_iCount; }
    const BKStringArray& GetSeriesNames() const { return m_aSeriesNames; }
    const BKStringArray& GetSeriesUnits() const { return m_aSeriesUnits; }
    // (-1, -1, -1) when the series has no colour; once read (0 <= i < count).
    const BKVector& GetSeriesColor(int i) const { return m_aColors[i]; }
    const BKString& GetXAxisName() const { return m_strXAxisName; }
    const BKString& GetYAxisName() const { return m_strYAxisName; }
    float GetAxisValue(AxisValue which) const { return m_fAxis[which]; }
    // Whether a text directive gave the value.
    bool IsAxisValueGiven(AxisValue which) const { return !m_bAxisNotGiven[which]; }

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool WriteText();
    bool WriteBinary();
    bool AllocSeries();
    void ReleaseSeries();

    BKString m_strName;
    int m_iCount = 0;
    BKFloatArray* m_pX = nullptr;
    BKFloatArray* m_pY = nullptr;
    BKStringArray m_aSeriesNames;
    BKStringArray m_aSeriesUnits;
    BKVectorArray m_aColors;
    BKString m_strXAxisName;
    BKString m_strYAxisName;
    float m_fAxis[NUM_AXIS_VALUES] = {0, 0, 0, 0, 0, 0};
    bool m_bAxisNotGiven[NUM_AXIS_VALUES] = {true, true, true, true, true, true};
};

class JRF2DPlotDataBlock : public JRFBlock
{
public:
    // Variable types.
    enum VariableType
    {
        TYPE_NONE = 0,
        TYPE_TIME = 1,
        TYPE_STEP = 2
    };
    // Binary header record length.
    static constexpr int kHeaderSize = 96;

    JRF2DPlotDataBlock(JRFParser* parser, int blockID);
    ~JRF2DPlotDataBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of variables.
    int GetNumEntries() override;
    bool FreeBlock() override;

    BKString GetName() const { return m_strName; }
    // The number of values of the first variable (the rows read); 0 when not read.
    int GetNumValues() const;
    const BKStringArray& GetVariableNames() const { return m_aNames; }
    const BKStringArray& GetVariableUnits() const { return m_aUnits; }
    const BKIntArray& GetVariableTypes() const { return m_aTypes; }
    // Copies the values of variable i (0 <= i < number of variables, not checked); an
    // empty array when the block is not read.
    void GetVariableValues(int i, BKFloatArray& out) const;

    char16_t GetSeparator() const { return m_cSeparator; }
    int GetNumVariables() const { return m_iNumVariables; }
    // From the check pass.
    int GetNumRows() const { return m_iNumRows; }

private:
    enum Section
    {
        SECTION_NONE,
        SECTION_NAMES,
        SECTION_TYPES,
        SECTION_UNITS,
        SECTION_DATA
    };
    // The section a "%VARIABLE_..." or "%DATA" word opens; false for other words.
    static bool SectionFromWord(const BKString& word, Section& section);
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    // The binary data section, checked against the header's counts, read by ReadBinary.
    bool ReadSection();
    bool ReadBinary();
    bool WriteText();
    bool WriteBinary();
    bool AllocValues();
    void ReleaseValues();

    BKString m_strName;
    char16_t m_cSeparator = u' ';
    int m_iNumVariables = 0;
    int m_iNumRows = 0;
    BKFloatArray* m_pValues = nullptr;
    BKStringArray m_aNames;
    BKStringArray m_aUnits;
    BKIntArray m_aTypes;
};
