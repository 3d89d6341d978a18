// The process console: UTF-8 text on standard output (help, traces, info) and standard
// error (error echo). Tests can install a sink that receives the text instead.
#pragma once

#include <cstddef>

enum class KavConsoleStream
{
    Out,
    Err
};

typedef void (*KavConsoleSink)(KavConsoleStream stream, const char* utf8, size_t size);

void KavConsoleWrite(KavConsoleStream stream, const char* utf8, size_t size);
// Null restores the real streams.
void KavConsoleSetSink(KavConsoleSink sink);
