// Collects what the library writes to the console while an instance lives.
#pragma once

#include "KavConsole.h"

#include <string>

namespace kavtest
{
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        s_out.clear();
        s_err.clear();
        KavConsoleSetSink(&Sink);
    }
    ~ConsoleCapture() { KavConsoleSetSink(nullptr); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& Out() const { return s_out; }
    const std::string& Err() const { return s_err; }
    void Clear()
    {
        s_out.clear();
        s_err.clear();
    }

private:
    static void Sink(KavConsoleStream stream, const char* utf8, size_t size)
    {
        (stream == KavConsoleStream::Err ? s_err : s_out).append(utf8, size);
    }
    static inline std::string s_out;
    static inline std::string s_err;
};
} // namespace kavtest
