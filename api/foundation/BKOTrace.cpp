#include "BKOTrace.h"

#include "BKOFile.h"
#include "BKOUtils.h"

#include "KavConsole.h"

#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <unistd.h>

const BKString BKTraceFileName(u"APItrace.txt");
const BKString BKErrorLogFileName(u"KavrioAPI.txt");

namespace
{
BKTraceState g_traceState;

struct DeleteArray
{
    void operator()(char* p) const { delete[] p; }
};
typedef std::unique_ptr<char, DeleteArray> Utf8Text;

// UTF-8 bytes of a string without the terminating 0; null when empty or out of memory.
Utf8Text ToUtf8(const BKString& text, size_t& size)
{
    size = 0;
    if (text.GetLength() <= 0)
        return nullptr;
    int length = -1;
    Utf8Text bytes(text.ToUTF8(&length));
    if (!bytes || length <= 1)
        return nullptr;
    size = static_cast<size_t>(length - 1);
    return bytes;
}

void WriteConsole(KavConsoleStream stream, const BKString& text)
{
    size_t size = 0;
    Utf8Text bytes = ToUtf8(text, size);
    if (bytes)
        KavConsoleWrite(stream, bytes.get(), size);
}

void WriteFile(FILE* file, const BKString& text)
{
    size_t size = 0;
    Utf8Text bytes = ToUtf8(text, size);
    if (bytes)
        std::fwrite(bytes.get(), 1, size, file);
}

void WriteErrorLogFile(const BKString& record)
{
    BKASCIIFile file;
    if (!file.Open(BKErrorLogFileName, BKFILE_APPEND | BKFILE_TEXT))
        return;
    file.SeekEnd();
    file.WriteString(record);
    file.Close();
}

void ConsolePrintV(const char16_t* format, va_list args)
{
    BKString text = BKString::FormattedV(format, args);
    text += u'\n';
    text.WriteToConsole();
}

bool g_bWritingErrorLog = false;

void WriteErrorLog(const BKString& record)
{
    // A failing file object records and echoes its own error; that echo must not come back here.
    if (g_bWritingErrorLog)
        return;
    g_bWritingErrorLog = true;
    WriteErrorLogFile(record);
    g_bWritingErrorLog = false;
}
} // namespace

BKTraceState& BKGetTraceState()
{
    return g_traceState;
}

void BKString::WriteToConsole() const
{
    WriteConsole(KavConsoleStream::Out, *this);
}

void BKConsolePrintfW(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsolePrintV(format, args);
    va_end(args);
}

void BKConsolePrintf(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    ConsolePrintV(format, args);
    va_end(args);
}

FILE* BKString::OpenTraceFile(bool rewrite) const
{
    if (IsBlank())
        return nullptr;
    size_t size = 0;
    Utf8Text name = ToUtf8(*this, size);
    if (!name)
        return nullptr;
    // Never through a symbolic link: one planted in the working directory must not
    // redirect the write to another file.
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (rewrite ? O_TRUNC : O_APPEND);
    int fd = ::open(name.get(), flags, 0644);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, rewrite ? "w" : "a");
    if (!file)
    {
        ::close(fd);
        return nullptr;
    }
    if (rewrite)
    {
        BKDateTime now{};
        BKGetDateTime(now, true);
        std::fputs("Trace file from KavrioAPI\n-----------------------\n\n", file);
        std::fprintf(file, "File generated : %d/%d/%d %d:%d:%d.%03d\n\n", now.iYear, now.iMonth,
                     now.iDay, now.iHour, now.iMinute, now.iSecond, now.iMillisecond);
        std::fputs("Trace output:\n-------------\n\n", file);
    }
    return file;
}

void BKString::WriteTrace(bool newline) const
{
    bool rewrite = g_traceState.bFirstTraceWrite;
    g_traceState.bFirstTraceWrite = false;
    FILE* file = BKTraceFileName.OpenTraceFile(rewrite);
    WriteToConsole();
    if (newline)
        KavConsoleWrite(KavConsoleStream::Out, "\n", 1);
    if (!file)
        return;
    WriteFile(file, *this);
    if (newline)
        std::fputc('\n', file);
    std::fclose(file);
}

void BKString::TraceLine() const
{
    WriteTrace(true);
}

void BKTraceLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    text.WriteTrace(true);
}

void BKTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    text.WriteTrace(false);
}

void BKTracePrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    text.TraceLine();
}

void BKLogError(const char* kind, const BKString& text)
{
    const BKTraceState& state = g_traceState;
    if (!state.bErrorEcho || (!state.bConsoleEcho && !state.bFileEcho))
        return;
    BKString record(u"\n-------------------------------------------------------------------------"
                    u"------\n!!!");
    record += BKString(kind ? kind : "");
    record += u"  message : \n";
    record += text;
    record += u"\n\n";
    if (state.bConsoleEcho)
    {
        WriteConsole(KavConsoleStream::Err, record);
        KavConsoleWrite(KavConsoleStream::Err, "\n", 1);
    }
    if (state.bFileEcho)
        WriteErrorLog(record);
}

BKTraceTimer::BKTraceTimer(const char* label)
    : m_pStopwatch(nullptr), m_pLabel(nullptr), m_iCount(0)
{
    if (!g_traceState.bTimingTraces)
        return;
    if (label)
        m_pLabel = new (std::nothrow) BKString(label);
    m_pStopwatch = new (std::nothrow) BKStopwatch(true, true);
}

BKTraceTimer::~BKTraceTimer()
{
    delete m_pLabel;
    delete m_pStopwatch;
}

BKString BKTraceTimer::FormatLabelText(const BKString* text) const
{
    BKString line(BKString(static_cast<int>(m_iCount)));
    if (m_pLabel)
    {
        line += u": ";
        line += *m_pLabel;
    }
    if (text)
    {
        line += u": ";
        line += *text;
    }
    return line;
}

BKString BKTraceTimer::FormatLabel(const char* text) const
{
    if (!text)
        return FormatLabelText(nullptr);
    BKString converted(text);
    return FormatLabelText(&converted);
}

void BKTraceTimer::WriteCounted(const BKString& line)
{
    line.TraceLine();
    ++m_iCount;
}

void BKTraceTimer::Restart(const char* text)
{
    if (!g_traceState.bTimingTraces || !m_pStopwatch)
        return;
    m_pStopwatch->StartLap();
    if (text)
        WriteCounted(FormatLabel(text));
}

void BKTraceTimer::TraceSeconds(const char* text)
{
    if (!g_traceState.bTimingTraces || !m_pStopwatch)
        return;
    double seconds = m_pStopwatch->GetElapsedSeconds();
    WriteCounted(FormatLabel(text) + BKString::Formatted(u": %fs", seconds));
}

void BKTraceTimer::TraceMilliseconds(const char* text)
{
    if (!g_traceState.bTimingTraces || !m_pStopwatch)
        return;
    int ms = m_pStopwatch->GetElapsedMs();
    WriteCounted(FormatLabel(text) + BKString::Formatted(u": %dms", ms));
}

void BKTraceTimer::TraceLapSeconds(const char* text, bool restartLap)
{
    if (!g_traceState.bTimingTraces || !m_pStopwatch)
        return;
    double seconds = m_pStopwatch->GetLapSeconds(restartLap);
    WriteCounted(FormatLabel(text) + BKString::Formatted(u": %fs", seconds));
}

void BKTraceTimer::TraceLapMilliseconds(const char* text, bool restartLap)
{
    if (!g_traceState.bTimingTraces || !m_pStopwatch)
        return;
    int ms = m_pStopwatch->GetLapMs(restartLap);
    WriteCounted(FormatLabel(text) + BKString::Formatted(u": %dms", ms));
}

void BKTraceTimer::Trace(const char* format, ...)
{
    if (!g_traceState.bTimingTraces)
        return;
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    WriteCounted(FormatLabelText(&text));
}
