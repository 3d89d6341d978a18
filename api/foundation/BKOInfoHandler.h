// The sink for the library's information, debug and warning messages. Its output goes to
// the console as prefixed lines, but both switches are off, so in normal operation the
// messages go nowhere.
#pragma once

#include "BKOObject.h"
#include "BKOString.h"

class BKInfoHandler : public BKObject
{
public:
    enum MessageType
    {
        INFO = 0,
        DEBUG_INFO = 1,
        WARNING = 10
    };

    BKInfoHandler();

    // The message forms take the handler as a pointer and do nothing when it is null. The
    // format forms format with the library's engine; the BKString forms take the text as it
    // stands.
    static void Info(BKInfoHandler* handler, const char16_t* format, ...);
    static void Info(BKInfoHandler* handler, const BKString& text);
    // Only while the debug switch is on.
    static void DebugInfo(BKInfoHandler* handler, const char16_t* format, ...);
    static void DebugInfo(BKInfoHandler* handler, const BKString& text);
    static void Warning(BKInfoHandler* handler, const char16_t* format, ...);

    bool IsDebugInfoOn() const { return m_bDebugOn; }

    // While the output switch is on: one console line of the type's prefix ("INFO: ",
    // "INFO_D: ", "WARNING: ", none for other types) and the text as it stands.
    virtual void Output(int type, const BKString& text);

protected:
    bool m_bOutputOn;
    bool m_bDebugOn;
};
