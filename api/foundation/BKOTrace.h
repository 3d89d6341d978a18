// Diagnostic output of the library: console lines, the trace file "APItrace.txt" (rewritten
// with a header by the first trace write of a run, appended to afterwards), the framed
// error echo and timing traces. Every failure here is silent. Texts handed over as
// BKString are written as they stand, never used as formats.
#pragma once

#include "BKOString.h"

#include <cstdint>

class BKStopwatch;

extern const BKString BKTraceFileName;
extern const BKString BKErrorLogFileName;

// The library-wide state of this output. The library clears the first-write flag and never
// changes the switches (errors go to the console only, timing traces are silent); tests
// change them to reach the branches they guard.
struct BKTraceState
{
    bool bFirstTraceWrite = true;
    bool bErrorEcho = true;
    bool bConsoleEcho = true;
    bool bFileEcho = false;
    bool bTimingTraces = false;
};
BKTraceState& BKGetTraceState();

// Format, line feed, standard output.
void BKConsolePrintfW(const char16_t* format, ...);
void BKConsolePrintf(const char16_t* format, ...);

// Echoes the framed record of an error of the given kind ("ERROR", "ALLOC ERROR",
// "DEBUG ERROR") to standard error and, with the file echo on, to the error log file.
void BKLogError(const char* kind, const BKString& text);

// 8-bit formats (%s takes 16-bit text) written to the console and the trace file; the
// Line and Print forms end the text with a line feed.
void BKTraceLine(const char* format, ...);
void BKTrace(const char* format, ...);
void BKTracePrint(const char* format, ...);

// Measures the steps of a long operation and traces them as numbered lines; allocates and
// writes nothing while timing traces are off.
class BKTraceTimer
{
public:
    explicit BKTraceTimer(const char* label = nullptr);
    ~BKTraceTimer();
    BKTraceTimer(const BKTraceTimer&) = delete;
    BKTraceTimer& operator=(const BKTraceTimer&) = delete;

    // "count", then ": label" and ": text" for those given.
    BKString FormatLabel(const char* text) const;
    void Restart(const char* text = nullptr);
    void TraceSeconds(const char* text = nullptr);
    void TraceMilliseconds(const char* text = nullptr);
    void TraceLapSeconds(const char* text = nullptr, bool restartLap = false);
    void TraceLapMilliseconds(const char* text = nullptr, bool restartLap = false);
    void Trace(const char* format, ...);

private:
    BKString FormatLabelText(const BKString* text) const;
    void WriteCounted(const BKString& line);

    BKStopwatch* m_pStopwatch;
    BKString* m_pLabel;
    int32_t m_iCount;
};
