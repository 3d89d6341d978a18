/*
 * Routes messages to the console: the static forms drop a null handler, format where needed and
 * pass a type and the text to the virtual Output, which adds the prefix. Both switches matter for
 * debug text, since Output still tests the output switch after DebugInfo has tested its own.
 */
#include "BKOInfoHandler.h"

#include "BKOTrace.h"

#include <cstdarg>

BKInfoHandler::BKInfoHandler() : m_bOutputOn(false), m_bDebugOn(false)
{
    SetClassName("BKInfoHandler");
}

void BKInfoHandler::Info(BKInfoHandler* handler, const char16_t* format, ...)
{
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    handler->Output(INFO, text);
}

void BKInfoHandler::Info(BKInfoHandler* handler, const BKString& text)
{
    if (handler)
        handler->Output(INFO, text);
}

void BKInfoHandler::DebugInfo(BKInfoHandler* handler, const char16_t* format, ...)
{
    // Tested before the arguments are formatted, so debug calls cost little while the switch is
    // off.
    if (!handler || !handler->m_bDebugOn)
        return;
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    handler->Output(DEBUG_INFO, text);
}

void BKInfoHandler::DebugInfo(BKInfoHandler* handler, const BKString& text)
{
    if (handler && handler->m_bDebugOn)
        handler->Output(DEBUG_INFO, text);
}

void BKInfoHandler::Warning(BKInfoHandler* handler, const char16_t* format, ...)
{
    if (!handler)
        return;
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    handler->Output(WARNING, text);
}

void BKInfoHandler::Output(int type, const BKString& text)
{
    if (!m_bOutputOn)
        return;
    const char16_t* prefix = u"";
    if (type == INFO)
        prefix = u"INFO: ";
    else if (type == DEBUG_INFO)
        prefix = u"INFO_D: ";
    else if (type == WARNING)
        prefix = u"WARNING: ";
    // The text goes in as an argument, so a percent sign in it is printed and not read as a
    // format.
    const char16_t* body = text.GetText();
    BKConsolePrintf(u"%s%s", prefix, body ? body : u"");
}
