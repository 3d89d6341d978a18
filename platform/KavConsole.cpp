/*
 * Passes text to the installed sink, or else writes it unbuffered to the descriptor of the chosen
 * stream.
 */
#include "KavConsole.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace
{
std::atomic<KavConsoleSink> g_sink{nullptr};

void WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // write may take just part of the text; the loop goes on with the rest.
        ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            // Interrupted by a signal before writing anything: try the same bytes again.
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}
} // namespace

void KavConsoleWrite(KavConsoleStream stream, const char* utf8, size_t size)
{
    if (!utf8 || size == 0)
        return;
    if (KavConsoleSink sink = g_sink.load())
    {
        sink(stream, utf8, size);
        return;
    }
    WriteAll(stream == KavConsoleStream::Err ? STDERR_FILENO : STDOUT_FILENO, utf8, size);
}

void KavConsoleSetSink(KavConsoleSink sink) { g_sink.store(sink); }
