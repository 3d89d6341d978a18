#include "BKOError.h"

#include "BKOTrace.h"

#include <cstdarg>
#include <new>

namespace
{
bool g_bErrorReporting = true;

constexpr int kGeneralError = 1001;
constexpr int kAllocError = 1002;
constexpr int kMaxDepth = 99;

struct CodeText
{
    int code;
    const char16_t* text;
};

constexpr CodeText kCodeTexts[] = {
    {0, u"No error."},
    {1001, u"General error"},
    {1002, u"Allocation failed"},
    {1003, u"Missing parameters"},
    {1004, u"Illegal parameters"},
    {1005, u"Error in parameter range"},
    {1006, u"No data"},
    {1007, u"Inconsistent data"},
    {1100, u"File error"},
    {1101, u"File not found"},
    {1102, u"File creation error"},
    {1103, u"No filename specified"},
    {1104, u"File open error"},
    {1105, u"File read error"},
    {1106, u"File write error"},
    {1107, u"File I/O error"},
    {1108, u"File position error"},
    {1109, u"Unsupported file format"},
    {1110, u"Binary file specified"},
    {1111, u"No header found"},
    {1112, u"Unknown keyword found"},
    {1113, u"Keyword is missing"},
    {1114, u"Mandatory keyword is missing"},
    {1200, u"JRF error"},
    {1201, u"Bad magic number in JRF file"},
    {1202, u"The JRF file uses a newer version of the JRF format than this program supports"},
    {1203, u"Error in header. *JRF not found on first line"},
    {1204, u"No blocks found in JRF file"},
    {1205, u"Illegal JRF block type found"},
    {1206, u"Missing End Of Block marker"},
    {1207, u"Illegal block header found"},
    {1208, u"No geometry block found in JRF file"},
    {1209, u"Error exporting to JRF file"},
    {1210, u"Could not find the block in the JRF file"},
    {1212, u"Illegal element type specified"},
    {1213, u"ID mismatch. Number of IDs does not match number of items"},
    {1214, u"Illegal ID Specified."},
    {1250, u"Invalid Table of Contents (TOC)"},
    {1251, u"Invalid XML in block description"},
    {1252, u"Invalid file structure"},
    {1253, u"Error extracting (reading) data files in archive"},
    {1254, u"The file is read only"},
    {1255, u"No valid archive"},
    {1256, u"Invalid XML"},
    {1257, u"Missing data"},
    {1300, u"Interface error"},
    {1301, u"Creation of interface failed"},
    {1302, u"Unable to auto-detect interface type"},
    {1303, u"Failed to detect image file format"},
    {1400, u"Error in FEM interface"},
    {1401, u"Error in IFS interface"},
    {1500, u"Error in display generator"},
    {1501, u"No geometry found or specified"},
    {1502, u"No scalar result found or specified"},
    {1503, u"No vector result found or specified"},
    {1504, u"No displacement result found or specified"},
    {1505, u"No state found or specified"},
    {1506, u"No element result found or specified"},
    {1801, u"Error in image module"},
    {1802, u"Error in image export"},
    {1804, u"Unknown image file format specified"},
    {1805, u"Unsupported image file format specified"},
    {1806, u"Error in animation export"},
    {1807, u"Error saving animation to file"},
    {1808, u"File not open"},
    {1901, u"Failed to get handle to device context"},
    {1902, u"Failed to choose a pixelformat"},
    {1903, u"Setting pixelformat failed"},
    {1904, u"Creation of render context failed"},
    {1905, u"Error creating offscreen render context"},
    {1906, u"Error making render context current"},
    {1907, u"X server does not support the GLX extension"},
    {2001, u"Operation aborted by user"},
    {2002, u"Method not implemented"},
};

// Deep copy of a chain; stops where an allocation fails.
BKError* CopyChain(const BKError* source)
{
    if (!source)
        return nullptr;
    BKError* copy = new (std::nothrow) BKError;
    if (copy)
        copy->Copy(*source);
    return copy;
}

void LogRecord(const BKError& record)
{
    if (g_bErrorReporting)
        BKLogError("ERROR", record.GetText(true, 0));
}
} // namespace

BKString BKMakeLocation(const char* file, const char* function, int line)
{
    return BKString::Formatted("%%%S\n%S\n%d", file ? file : "", function ? function : "", line);
}

BKError::BKError()
    : m_iCode(0), m_strMessage(u""), m_strFile(u""), m_strFunction(u""), m_iLine(-1),
      m_pCause(nullptr)
{
}

BKError::BKError(const BKError& other) : BKError()
{
    Copy(other);
}

BKError& BKError::operator=(const BKError& other)
{
    Copy(other);
    return *this;
}

BKError::~BKError()
{
    // Unlinked iteratively so that a long chain cannot exhaust the stack.
    BKError* cause = m_pCause;
    while (cause)
    {
        BKError* next = cause->m_pCause;
        cause->m_pCause = nullptr;
        delete cause;
        cause = next;
    }
}

void BKError::Clear(BKError* error)
{
    if (!error)
        return;
    error->m_iCode = 0;
    error->m_iLine = -1;
    error->m_strMessage = u"";
    error->m_strFile = u"";
    error->m_strFunction = u"";
    error->SetCause(nullptr);
}

bool BKError::IsSet(const BKError* error)
{
    return error && error->m_iCode != 0;
}

void BKError::SetCause(BKError* cause)
{
    if (cause == m_pCause || cause == this)
        return;
    // A record taken from further down the current chain must not be deleted with it.
    for (BKError* link = m_pCause; cause && link; link = link->m_pCause)
    {
        if (link->m_pCause == cause)
        {
            link->m_pCause = nullptr;
            break;
        }
    }
    BKError* old = m_pCause;
    m_pCause = cause;
    delete old;
}

void BKError::SetCauseCopy(const BKError* cause)
{
    if (!cause)
    {
        SetCause(nullptr);
        return;
    }
    BKError* copy = CopyChain(cause);
    if (copy)
        SetCause(copy);
}

void BKError::Copy(const BKError& other)
{
    if (&other == this)
        return;
    // The copy of the chain is made before anything is replaced: other may live in it.
    BKError* cause = CopyChain(other.m_pCause);
    m_iCode = other.m_iCode;
    m_strMessage = other.m_strMessage;
    m_strFile = other.m_strFile;
    m_strFunction = other.m_strFunction;
    m_iLine = other.m_iLine;
    BKError* old = m_pCause;
    m_pCause = cause;
    delete old;
}

void BKError::SetLocation(const BKString& location)
{
    if (location.IsBlank())
    {
        m_strFile = u"UNKNOWN";
        m_strFunction = u"UNKNOWN";
        m_iLine = -1;
        return;
    }
    if (location.GetText()[0] == u'%')
    {
        BKString rest = location.Mid(1);
        m_strFile = rest.GetFirstToken(u'\n');
        m_strFunction = rest.GetNextToken(u'\n');
        m_iLine = rest.GetNextToken(u'\n').ToInt(0);
        return;
    }
    m_strFile = location;
    m_strFunction = u"UNKNOWN";
    m_iLine = -1;
}

BKString BKError::GetText(bool withLocation, int depth) const
{
    if (depth < 0)
        depth = kMaxDepth;
    BKString text;
    const BKError* record = this;
    for (int level = 0; record && level <= depth; ++level, record = record->m_pCause)
    {
        if (level > 0)
            text += u"\n------------\n";
        text += BKErrorGetText(record->m_iCode);
        if (!record->m_strMessage.IsBlank())
        {
            text += u"\n";
            text += record->m_strMessage;
        }
        if (withLocation)
        {
            text += u"\n  -Function name: ";
            text += record->m_strFunction;
            text += u"\n  -File name: ";
            text += record->m_strFile;
            text += u"\n  -Line number: ";
            text += record->m_iLine;
        }
    }
    return text;
}

const char16_t* BKErrorGetText(int code)
{
    if (code >= 90000)
        return u"User defined error";
    for (const CodeText& entry : kCodeTexts)
    {
        if (entry.code == code)
            return entry.text;
    }
    return u"Unknown error";
}

BKErrorBase::BKErrorBase(bool overwrite) : m_pError(nullptr), m_bOverwrite(overwrite) {}

BKErrorBase::BKErrorBase(const BKErrorBase& other)
    : m_pError(nullptr), m_bOverwrite(other.m_bOverwrite)
{
}

BKErrorBase& BKErrorBase::operator=(const BKErrorBase&)
{
    return *this;
}

BKErrorBase::~BKErrorBase()
{
    delete m_pError;
}

bool BKErrorBase::HasError() const
{
    return BKError::IsSet(m_pError);
}

void BKErrorBase::ClearError()
{
    BKError::Clear(m_pError);
}

bool BKErrorBase::GetError(BKError& record, bool clear)
{
    bool had = HasError();
    if (m_pError)
        record.Copy(*m_pError);
    else
        BKError::Clear(&record);
    if (clear)
        ClearError();
    return had;
}

int BKErrorBase::GetErrorCode(bool clear)
{
    int code = m_pError ? m_pError->GetCode() : 0;
    if (clear)
        ClearError();
    return code;
}

bool BKErrorBase::RecordError(const BKString& location, int code, const BKString& message)
{
    if (!m_pError)
    {
        m_pError = new (std::nothrow) BKError;
        if (!m_pError)
            return false;
    }
    m_pError->SetLocation(location);
    m_pError->SetCode(code);
    m_pError->SetMessage(message);
    LogRecord(*m_pError);
    return false;
}

bool BKErrorBase::RecordChained(const BKString& location, int code, const BKString& message)
{
    BKError* previous = nullptr;
    if (!m_pError)
    {
        m_pError = new (std::nothrow) BKError;
        if (!m_pError)
            return false;
    }
    else if (m_pError->GetCode() != 0)
    {
        previous = CopyChain(m_pError);
        if (!previous)
            return false;
    }
    m_pError->SetLocation(location);
    m_pError->SetCode(code);
    m_pError->SetMessage(message);
    m_pError->SetCause(previous);
    LogRecord(*m_pError);
    return false;
}

bool BKErrorBase::RecordFrom(const BKString& location, BKErrorBase* other, int code,
                             const BKString& message)
{
    if (other == this)
        other = nullptr;
    if (m_bOverwrite || !HasError())
        RecordError(location, code, message);
    if (other)
    {
        if (m_pError && other->m_pError)
            m_pError->SetCauseCopy(other->m_pError);
        other->ClearError();
    }
    return false;
}

int BKErrorBase::KeptCode() const
{
    return HasError() ? m_pError->GetCode() : kGeneralError;
}

int BKErrorBase::PropagatedCode(const BKErrorBase* other)
{
    return other && other->HasError() ? other->m_pError->GetCode() : kGeneralError;
}

#define BK_FORMAT_MESSAGE(last, format, message)                                                   \
    va_list args;                                                                                  \
    va_start(args, last);                                                                          \
    BKString message = BKString::FormattedV(format, args);                                         \
    va_end(args)

bool BKErrorBase::SetError(const BKString& location, int code, const char16_t* format, ...)
{
    if (!m_bOverwrite && HasError())
        return false;
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordError(location, code, message);
}

bool BKErrorBase::SetError(const BKString& location, int code, const BKString& message)
{
    if (!m_bOverwrite && HasError())
        return false;
    return RecordError(location, code, message);
}

bool BKErrorBase::SetError(const BKString& location, int code, const char* format, ...)
{
    if (!m_bOverwrite && HasError())
        return false;
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordError(location, code, message);
}

bool BKErrorBase::SetAllocError(const BKString& location)
{
    return SetError(location, kAllocError, BKString(u""));
}

bool BKErrorBase::SetErrorChained(const BKString& location, int code, const char16_t* format, ...)
{
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordChained(location, code, message);
}

bool BKErrorBase::SetErrorChained(const BKString& location, int code, const BKString& message)
{
    return RecordChained(location, code, message);
}

bool BKErrorBase::SetErrorChained(const BKString& location, int code, const char* format, ...)
{
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordChained(location, code, message);
}

bool BKErrorBase::SetErrorKeepCode(const BKString& location, const char16_t* format, ...)
{
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordChained(location, KeptCode(), message);
}

bool BKErrorBase::SetErrorKeepCode(const BKString& location, const BKString& message)
{
    return RecordChained(location, KeptCode(), message);
}

bool BKErrorBase::SetErrorKeepCode(const BKString& location, const char* format, ...)
{
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordChained(location, KeptCode(), message);
}

bool BKErrorBase::SetErrorFrom(const BKString& location, BKErrorBase* other, int code,
                               const char16_t* format, ...)
{
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordFrom(location, other, code, message);
}

bool BKErrorBase::SetErrorFrom(const BKString& location, BKErrorBase* other, int code,
                               const BKString& message)
{
    return RecordFrom(location, other, code, message);
}

bool BKErrorBase::SetErrorFrom(const BKString& location, BKErrorBase* other, int code,
                               const char* format, ...)
{
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordFrom(location, other, code, message);
}

bool BKErrorBase::PropagateError(const BKString& location, BKErrorBase* other,
                                 const char16_t* format, ...)
{
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordFrom(location, other, PropagatedCode(other), message);
}

bool BKErrorBase::PropagateError(const BKString& location, BKErrorBase* other,
                                 const BKString& message)
{
    return RecordFrom(location, other, PropagatedCode(other), message);
}

bool BKErrorBase::PropagateError(const BKString& location, BKErrorBase* other, const char* format,
                                 ...)
{
    BK_FORMAT_MESSAGE(format, format, message);
    return RecordFrom(location, other, PropagatedCode(other), message);
}

#undef BK_FORMAT_MESSAGE

void BKSetErrorReporting(bool on)
{
    g_bErrorReporting = on;
}

bool BKIsErrorReporting()
{
    return g_bErrorReporting;
}
