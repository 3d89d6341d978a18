// JRFx2DPlotDataBlock: the data of one 2D plot (block type "Plot2D"): a plot name and a list
// of named variables, each a column of float values kept in a float data entry of its own.
#pragma once

#include "BKOArray.h"
#include "BKOJRFxBlocks.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

class JRFx2DPlotDataBlock : public JRFxBlock
{
public:
    // One column of the plot.
    struct Variable
    {
        Variable() = default;

        // Kept and written back; nothing reads it.
        int32_t m_iID = -1;
        BKString m_sName;
        // In file order; FLT_MAX for undefined values.
        BKFloatArray m_aValues;
    };

    JRFx2DPlotDataBlock(JRFxDatabase* database, int id);
    ~JRFx2DPlotDataBlock() override;

    // Reads the plot name and every variable with its values; true at once while the data
    // is in memory.
    bool ReadBlock() override;
    // Writes one value entry per variable and the block document. A variable without
    // values is refused (1004) before anything is written: its reader needs an entry.
    bool WriteBlock() override;
    // Deletes the variables and clears the data-read flag.
    void FreeBlock() override;

    BKString GetName() const { return m_sName; }
    void SetName(const BKString& name) { m_sName = name; }
    int GetNumVariables() const { return m_apVariables.GetCount(); }
    // Null when the index lies outside 0 to count-1.
    const Variable* GetVariable(int index) const;
    // For writers: appends a variable the block then owns. False when the list cannot grow;
    // the caller keeps the variable then.
    bool AddVariable(Variable* variable);

private:
    BKString m_sName;
    BKAEX<Variable, BKANRC, BKADP, BKANP> m_apVariables;
};

// The factory's maker of type "Plot2D".
JRFxBlock* JRFxMake2DPlotDataBlock(JRFxDatabase* database, int id);
