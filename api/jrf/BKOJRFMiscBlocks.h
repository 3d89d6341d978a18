// JRF blocks that carry colours, materials, texts, viewpoints, commands and textures:
// "*COLORS", "*MATERIALS", "*DESCRIPTION", "*USER", "*INTERNALSTRING", "*VIEWPOINTS",
// "*KAVRIOCOMMANDS" and "*TEXTURES".
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOMath.h"
#include "BKOString.h"

#include <cstdint>

// Text helpers shared by the text forms of the blocks of this group.
struct JRFMiscText
{
    // The line begins a new block ("*" in its first column).
    static bool IsBlockStart(const BKString& line);
    // The line is a directive ("%" in its first column).
    static bool IsDirective(const BKString& line);
    // Splits a line into words separated by blanks, tabs, commas and line ends; stores at
    // most maxWords of them and answers how many there are.
    static int SplitWords(const BKString& line, BKString* words, int maxWords);
    static BKString FirstWord(const BKString& line);
    // Scans up to n numbers from the text as a C scan format of "%f" items would (white
    // space and commas between them): stops at the first item that is not a number and
    // answers how many were scanned; the others are left alone. With id, an integer is
    // scanned first and counts as one item.
    static int ScanNumbers(const BKString& line, int* id, float* values, int n);
    // The whole word as a number; def when it is not one.
    static float WordToFloat(const BKString& word, float def);
    static int WordToInt(const BKString& word, int def);
    // The longest start of the text whose UTF-8 form fits into maxBytes bytes.
    static BKString FitUTF8(const BKString& text, int maxBytes);
    // Never null, for "%s" arguments.
    static const char16_t* Text(const BKString& text);
};

// A list of RGB colours (0..1 once read), optionally each with an integer ID. Text only.
class JRFColorBlock : public JRFBlock
{
public:
    JRFColorBlock(JRFParser* parser, int blockID);
    ~JRFColorBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of colour lines.
    int GetNumEntries() override;
    bool FreeBlock() override;

    bool HasIDs() const { return m_bWithIDs; }
    bool IsByteColors() const { return m_bByteColors; }
    int GetCount() const { return m_iCount; }
    // Colour i as red, green, blue; the arrays are empty until the block is read.
    const BKVectorArray& GetColors() const { return m_aColors; }
    const BKIntArray& GetIDs() const { return m_aIDs; }

private:
    void ReleaseArrays();
    bool ReadColors();

    bool m_bWithIDs = false;
    bool m_bByteColors = true;
    BKVectorArray m_aColors;
    BKIntArray m_aIDs;
    int m_iCount = 0;
};

// One surface material. Text only; the values are taken by the check pass.
class JRFMaterialBlock : public JRFBlock
{
public:
    JRFMaterialBlock(JRFParser* parser, int blockID);

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // 1.
    int GetNumEntries() override;

    const float* GetAmbient() const { return m_fAmbient; }
    const float* GetDiffuse() const { return m_fDiffuse; }
    const float* GetSpecular() const { return m_fSpecular; }
    const float* GetEmissive() const { return m_fEmissive; }
    float GetShininess() const { return m_fShininess; }
    float GetAlpha() const { return m_fAlpha; }

private:
    float m_fAmbient[3] = {0.2f, 0.2f, 0.2f};
    float m_fDiffuse[3] = {0.8f, 0.8f, 0.8f};
    float m_fSpecular[3] = {0.0f, 0.0f, 0.0f};
    float m_fEmissive[3] = {0.0f, 0.0f, 0.0f};
    float m_fShininess = 0.0f;
    float m_fAlpha = 1.0f;
};

// Free text between "%BEGIN" and "%END", each line with its line end. Text only.
class JRFDescriptionBlock : public JRFBlock
{
public:
    JRFDescriptionBlock(JRFParser* parser, int blockID);

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of lines of the text.
    int GetNumEntries() override;

    const BKString& GetText() const { return m_strText; }

private:
    BKString m_strText;
};

// A block for the exporting application's own use: skipped, never written.
class JRFUserBlock : public JRFBlock
{
public:
    JRFUserBlock(JRFParser* parser, int blockID);

    bool ParseBlock() override;
    bool ReadBlock() override;
    // Writes nothing.
    bool WriteBlock() override;
    // 0.
    int GetNumEntries() override;
    bool FreeBlock() override;
};

// One text for the reader's own use (precomputed item directories, the model's bounding
// box in block 20004).
class JRFInternalStringBlock : public JRFBlock
{
public:
    JRFInternalStringBlock(JRFParser* parser, int blockID);

    // The default description, then a line feed and the text.
    BKString GetDescription() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of characters of the text.
    int GetNumEntries() override;
    // Keeps the text until the block is destroyed.
    bool FreeBlock() override;

    const BKString& GetText() const { return m_strText; }

private:
    bool ReadText();
    bool ReadBinary();

    BKString m_strText;
};

// The common part of the viewpoint and the command block: a name and a table of steps
// with number, name and time.
class JRFStepTableBlock : public JRFBlock
{
public:
    JRFStepTableBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID) {}

    const BKString& GetName() const { return m_strName; }
    int GetCount() const { return m_iCount; }
    // Per step, once read; no bounds checks (0 <= step < count).
    int GetStepNumber(int step) const { return m_aStepNumbers[step]; }
    const BKString& GetStepName(int step) const { return m_aStepNames[step]; }
    // FLT_MAX when a "%STEP" line gave no "%STEPTIME".
    float GetStepTime(int step) const { return m_aStepTimes[step]; }

protected:
    // Sizes the step table for the count; false when an array cannot be had.
    bool AllocStepTable();
    void FreeStepTable();

    BKString m_strName;
    int m_iCount = 0;
    BKIntArray m_aStepNumbers;
    BKStringArray m_aStepNames;
    BKFloatArray m_aStepTimes;
};

// Steps of three vectors each that describe viewpoints. Text and binary; cannot be written.
class JRFViewpointBlock : public JRFStepTableBlock
{
public:
    JRFViewpointBlock(JRFParser* parser, int blockID);
    ~JRFViewpointBlock() override;

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of steps.
    int GetNumEntries() override;
    bool FreeBlock() override;

    // Once read; no bounds checks (0 <= step < count, 0 <= k < 3).
    const BKVector& GetVector(int step, int k) const { return m_aVectors[3 * step + k]; }

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool AllocSteps();
    void ReleaseSteps();

    // Three vectors per step.
    BKVectorArray m_aVectors;
};

// A named list of steps of command lines, optionally marked for start-up. Text only;
// cannot be written.
class JRFKavrioCommandBlock : public JRFStepTableBlock
{
public:
    // Most steps a block may hold.
    static constexpr int kMaxSteps = 10000;

    JRFKavrioCommandBlock(JRFParser* parser, int blockID);

    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of steps.
    int GetNumEntries() override;
    // Keeps the commands-per-step counts of the check pass.
    bool FreeBlock() override;

    bool IsStartup() const { return m_bStartup; }
    // From the check pass; no bounds checks (0 <= step < count).
    int GetNumCommands(int step) const { return m_aCommandsPerStep[step]; }
    // Command i of the step, the line as read with its line end (0 <= i < GetNumCommands).
    const BKString& GetCommand(int step, int i) const
    {
        return m_aCommands[m_aFirstCommand[step] + i];
    }

private:
    bool ParseText();
    bool ReadText();
    void ReleaseSteps();

    bool m_bStartup = false;
    BKIntArray m_aCommandsPerStep;
    // All commands in step order; m_aFirstCommand gives each step's first one.
    BKStringArray m_aCommands;
    BKIntArray m_aFirstCommand;
};

// One named image of RGB pixels, a texture (category 0) or a snapshot (category 1).
// Binary only.
class JRFTextureBlock : public JRFBlock
{
public:
    // Header record length as written.
    static constexpr int kHeaderSize = 100;
    // Header record length without the category field.
    static constexpr int kMinHeaderSize = 96;

    JRFTextureBlock(JRFParser* parser, int blockID);

    // The default description, then the name, size and category lines.
    BKString GetDescription() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // width x height.
    int GetNumEntries() override;
    bool FreeBlock() override;

    const BKString& GetName() const { return m_strName; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    int GetCategory() const { return m_iCategory; }
    // width x height x 3 bytes (red, green, blue per pixel) once read, else null.
    const uint8_t* GetPixels() const
    {
        return m_aPixels.GetCount() > 0 ? m_aPixels.GetData() : nullptr;
    }

private:
    bool ParseBinary();
    bool ReadBinary();

    BKString m_strName;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iCategory = 0;
    BKUbyteArray m_aPixels;
};
