// Error records and the error holder embedded in library objects: a failing operation
// records code, message and location (optionally with the error it was caused by) and
// returns false. Also the code texts and the library-wide error-reporting switch.
#pragma once

#include "BKOString.h"

#include <cstdint>

// Location text "%file\nfunction\nline" that the error setters take, e.g.
// BK_LOCATION("BKPart::CopyMembers()").
BKString BKMakeLocation(const char* file, const char* function, int line);
#define BK_LOCATION(function) BKMakeLocation(__FILE__, function, __LINE__)

class BKError
{
public:
    BKError();
    // Copies are deep: the copy owns a copy of the cause chain.
    BKError(const BKError& other);
    BKError& operator=(const BKError& other);
    virtual ~BKError();

    // Both accept null (Clear then does nothing, IsSet answers false).
    static void Clear(BKError* error);
    static bool IsSet(const BKError* error);

    int GetCode() const { return m_iCode; }
    void SetCode(int code) { m_iCode = code; }
    const BKString& GetMessage() const { return m_strMessage; }
    void SetMessage(const BKString& message) { m_strMessage = message; }
    const BKString& GetFile() const { return m_strFile; }
    const BKString& GetFunction() const { return m_strFunction; }
    int GetLine() const { return m_iLine; }
    const BKError* GetCause() const { return m_pCause; }

    // Takes ownership; the previous cause is deleted unless it is the one given. Null
    // removes the cause.
    void SetCause(BKError* cause);
    // Installs a deep copy; nothing changes when the copy cannot be allocated. Null removes
    // the cause.
    void SetCauseCopy(const BKError* cause);
    // Deep copy; a failed allocation ends the copied cause chain there.
    void Copy(const BKError& other);

    // Blank: "UNKNOWN", "UNKNOWN", -1. "%file\nfunction\nline": the three parts. Anything
    // else: the whole text is the file, function "UNKNOWN", line -1.
    void SetLocation(const BKString& location);

    // Code text, message and optionally the location; depth is how many causes follow
    // (below 0: up to 99).
    BKString GetText(bool withLocation, int depth) const;

private:
    int32_t m_iCode;
    BKString m_strMessage;
    BKString m_strFile;
    BKString m_strFunction;
    int32_t m_iLine;
    BKError* m_pCause;
};

// Fixed text of an error code: the table's text, "User defined error" from 90000 on, else
// "Unknown error".
const char16_t* BKErrorGetText(int code);

// The error holder. With overwrite false the first error stays until it is cleared or
// taken over; with true every new error replaces it. Every setter returns false, so a
// failing operation can return its result. Messages come as a 16-bit printf format, as a
// ready BKString (never used as a format) or as an 8-bit printf format (%s takes 16-bit
// text). An 8-bit or 16-bit literal selects the format form.
class BKErrorBase
{
public:
    explicit BKErrorBase(bool overwrite = false);
    // A copied object starts without an error; assignment keeps the holder's own record.
    BKErrorBase(const BKErrorBase& other);
    BKErrorBase& operator=(const BKErrorBase& other);
    virtual ~BKErrorBase();

    bool HasError() const;
    void ClearError();
    // Fills record with a deep copy (or clears it when nothing is held); returns what
    // HasError answered before.
    bool GetError(BKError& record, bool clear = false);
    int GetErrorCode(bool clear = false);

    bool SetError(const BKString& location, int code, const char16_t* format, ...);
    bool SetError(const BKString& location, int code, const BKString& message);
    bool SetError(const BKString& location, int code, const char* format, ...);

    bool SetAllocError(const BKString& location);

    // Always records, keeping the previous error as the new record's cause.
    bool SetErrorChained(const BKString& location, int code, const char16_t* format, ...);
    bool SetErrorChained(const BKString& location, int code, const BKString& message);
    bool SetErrorChained(const BKString& location, int code, const char* format, ...);

    // Chained, with the held code, or 1001 when nothing is held.
    bool SetErrorKeepCode(const BKString& location, const char16_t* format, ...);
    bool SetErrorKeepCode(const BKString& location, const BKString& message);
    bool SetErrorKeepCode(const BKString& location, const char* format, ...);

    // Records an error whose cause is a copy of the other holder's error, then clears the
    // other holder. A null other holder only records.
    bool SetErrorFrom(const BKString& location, BKErrorBase* other, int code,
                      const char16_t* format, ...);
    bool SetErrorFrom(const BKString& location, BKErrorBase* other, int code,
                      const BKString& message);
    bool SetErrorFrom(const BKString& location, BKErrorBase* other, int code, const char* format,
                      ...);

    // SetErrorFrom with the other holder's code; 1001 when it holds no error, so that a
    // propagated failure never reads as success.
    bool PropagateError(const BKString& location, BKErrorBase* other, const char16_t* format, ...);
    bool PropagateError(const BKString& location, BKErrorBase* other, const BKString& message);
    bool PropagateError(const BKString& location, BKErrorBase* other, const char* format, ...);

private:
    bool RecordError(const BKString& location, int code, const BKString& message);
    bool RecordChained(const BKString& location, int code, const BKString& message);
    bool RecordFrom(const BKString& location, BKErrorBase* other, int code,
                    const BKString& message);
    int KeptCode() const;
    static int PropagatedCode(const BKErrorBase* other);

    BKError* m_pError;
    bool m_bOverwrite;
};

// The library-wide error-reporting switch (on at start): while on, recorded errors and
// allocation failures are echoed.
void BKSetErrorReporting(bool on);
bool BKIsErrorReporting();
