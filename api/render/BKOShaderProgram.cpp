/*
 * Turns vertex and fragment source text into a linked GLSL program of one render context, and
 * guards its use. Each operation first obtains the extension loader, which also proves the context
 * current, then tests the program's own state before it touches GL. The expected order is to set
 * sources, Assemble, BeginUse, set uniforms, EndUse, Disband. Two context pointers carry that
 * state: one records where the objects were made, the other is non-null while the program is in
 * use. Failures end in one report helper that feeds both the trace and the error text.
 */
#include "BKOShaderProgram.h"

#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"
#include "BKOTrace.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdarg>
#include <cstdint>
#include <new>

namespace
{
// The Windows gl.h stops at OpenGL 1.1, so the shader enumerants are spelled out here with their
// standard values.
constexpr unsigned int kGLFragmentShader = 0x8B30;
constexpr unsigned int kGLVertexShader = 0x8B31;
constexpr unsigned int kGLCompileStatus = 0x8B81;
constexpr unsigned int kGLLinkStatus = 0x8B82;
constexpr unsigned int kGLInfoLogLength = 0x8B84;

// A lost context may keep answering with an error; more reads than this tell nothing new.
constexpr int kMaxPendingErrors = 32;

// The names are 16-bit because BKShaderReport's %s expects 16-bit text.
const char16_t* StageName(int stage)
{
    switch (stage)
    {
    case BK_SHADER_STAGE_VERTEX:
        return u"vertex";
    case BK_SHADER_STAGE_FRAGMENT:
        return u"fragment";
    default:
        return u"";
    }
}

// For an unknown stage the result is 0, which glCreateShader refuses by returning 0, so Compile
// ends in its handle error.
unsigned int StageType(int stage)
{
    switch (stage)
    {
    case BK_SHADER_STAGE_VERTEX:
        return kGLVertexShader;
    case BK_SHADER_STAGE_FRAGMENT:
        return kGLFragmentShader;
    default:
        return 0;
    }
}

// Info log of length (with its NUL) as the driver announced it.
template <class GetLog> BKString ReadInfoLog(int length, const char* function, GetLog getLog)
{
    if (length <= 0)
        return BKString();
    // One byte more than announced, zero-filled: for a length of 120 the driver may write 120
    // bytes and byte 121 stays NUL, so the text ends even if the driver writes nothing. Widening
    // first keeps the + 1 from overflowing an int.
    const int64_t size = static_cast<int64_t>(length) + 1;
    char* buffer = new (std::nothrow) char[static_cast<size_t>(size)]();
    if (!buffer)
    {
        BKReportAllocError(function, __FILE__, __LINE__);
        return BKString();
    }
    getLog(length, buffer);
    BKString log(buffer);
    delete[] buffer;
    return log;
}

// AddRef comes before Release, so setting the source that is already in the slot cannot drop its
// last reference in between.
void SwapSource(BKShaderSource*& slot, BKShaderSource* source)
{
    BKRefCountClass::AddRef(source);
    BKRefCountClass::Release(slot);
    slot = source;
}
} // namespace

// The message is built completely before errorText changes, and it is traced before the move,
// which may leave it empty.
void BKShaderReport(BKString* errorText, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    BKString message = BKString::FormattedV(format, args);
    va_end(args);
    BKTraceLine("%s", message.GetText());
    if (errorText)
        *errorText = std::move(message);
}

// The gate in front of the GL calls in this module. GL calls act on the thread's current context,
// so a context that exists but is not current is refused before its loader is used.
BKOGLExtensions* BKGetGLSLExtensions(BKRenderContext* context, BKString* errorText)
{
    if (!context)
    {
        BKShaderReport(errorText, "RenderContext is NULL.");
        return nullptr;
    }
    if (!context->IsCurrent())
    {
        BKShaderReport(errorText, "RenderContext is not current.");
        return nullptr;
    }
    BKOGLExtensions* extensions = context->GetExtensions();
    if (!BKOGLExtensions::HasGL20(extensions))
    {
        BKShaderReport(errorText, "GLSL not supported (requires OpenGL 2.0).");
        return nullptr;
    }
    return extensions;
}

// A capability query that makes no GL call itself. Code that goes on to use GLSL still has to pass
// BKGetGLSLExtensions, because a true here does not mean the context is current.
bool BKIsGLSLSupported(const BKRenderContext* context)
{
    return context && BKOGLExtensions::HasGL20(context->GetExtensions());
}

// The returned text is either the driver's log or the report of a failed check; the caller gets no
// separate flag to tell them apart.
BKString BKGetShaderInfoLog(BKRenderContext* context, unsigned int shader)
{
    BKString text;
    const BKOGLExtensions* ext = BKGetGLSLExtensions(context, &text);
    if (!ext)
        return text;
    // Asking for the log of a name that is no shader would leave a GL error pending, and a later
    // CheckGLErrors would then blame an unrelated call. The name 0 also ends here.
    if (!ext->glIsShader(shader))
    {
        BKShaderReport(&text, "The referenced shader object handle (%d) is not a shader!",
                       static_cast<int>(shader));
        return text;
    }
    // Starts at 0 so that a query which writes nothing gives an empty log.
    int length = 0;
    ext->glGetShaderiv(shader, kGLInfoLogLength, &length);
    return ReadInfoLog(length, "BKGetShaderInfoLog()",
                       [&](int n, char* buffer)
                       { ext->glGetShaderInfoLog(shader, n, nullptr, buffer); });
}

// Same steps as for a shader, with the program queries: glIsProgram is false for a shader's name,
// so the two functions cannot stand in for each other.
BKString BKGetProgramInfoLog(BKRenderContext* context, unsigned int program)
{
    BKString text;
    const BKOGLExtensions* ext = BKGetGLSLExtensions(context, &text);
    if (!ext)
        return text;
    if (!ext->glIsProgram(program))
    {
        BKShaderReport(&text, "The referenced shader program handle (%d) is not a program!",
                       static_cast<int>(program));
        return text;
    }
    int length = 0;
    ext->glGetProgramiv(program, kGLInfoLogLength, &length);
    return ReadInfoLog(length, "BKGetProgramInfoLog()",
                       [&](int n, char* buffer)
                       { ext->glGetProgramInfoLog(program, n, nullptr, buffer); });
}

// Codes 0x0500 and 0x0502 give the heading "OpenGL errors (2):" followed by two lines of text; a
// single code is put on the same line as its heading.
BKString BKFormatGLErrors(const unsigned int* codes, int count)
{
    if (!codes || count <= 0)
        return BKString();
    BKString texts;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            texts += u'\n';
        // gluErrorString returns null for codes it does not know; those appear as four hex digits
        // instead.
        const GLubyte* text = gluErrorString(codes[i]);
        if (text)
            texts += BKString(reinterpret_cast<const char*>(text));
        else
            texts += BKString::Formatted("0x%04X", codes[i]);
    }
    if (count == 1)
        return BKString::Formatted("OpenGL error: %s", texts.GetText());
    return BKString::Formatted("OpenGL errors (%d):\n%s", count, texts.GetText());
}

// ---------------------------------------------------------------------------------------

BKShaderSource::BKShaderSource(int stage, const BKString& name) : m_iStage(stage), m_sName(name)
{
    SetClassName("BKShaderSource");
}

// The text "N 4" is stored as "#define N 4" plus a newline. The newline matters because Compile
// hands the lines to GL back to back, with nothing between them. Duplicates are not looked for.
bool BKShaderSource::AddDefine(const BKString& text)
{
    BKString line(u"#define ");
    line += text;
    line += u'\n';
    return m_asDefines.SetGrow(m_asDefines.GetCount(), line);
}

// On success the caller owns the shader object and has to delete it; on each failure path after
// its creation it is deleted here.
unsigned int BKShaderSource::Compile(BKRenderContext* context, BKString* errorText)
{
    const BKOGLExtensions* ext = BKGetGLSLExtensions(context, errorText);
    if (!ext)
        return 0;
    const char16_t* stageName = StageName(m_iStage);
    // Checked before glCreateShader, so that this refusal has no GL object to clean up.
    if (m_sSource.IsEmpty())
    {
        BKShaderReport(errorText, "Cannot compile %s shader, no source code has been set.",
                       stageName);
        return 0;
    }
    const unsigned int shader = ext->glCreateShader(StageType(m_iStage));
    if (shader == 0)
    {
        BKShaderReport(errorText, "Error creating %s shader object handle.", stageName);
        return 0;
    }

    // One entry per define in the order added, then the source as the last: two defines make three
    // strings. GL joins them into one text.
    const int defineCount = m_asDefines.GetCount();
    const char** strings = new (std::nothrow) const char*[static_cast<size_t>(defineCount) + 1];
    if (!strings)
    {
        ext->glDeleteShader(shader);
        BKReportAllocError("BKShaderSource::Compile()", __FILE__, __LINE__);
        return 0;
    }
    for (int i = 0; i < defineCount; ++i)
    {
        const char* line = m_asDefines[i].GetAscii();
        // GL needs a readable pointer in each entry, so a null becomes an empty string.
        strings[i] = line ? line : "";
    }
    const char* source = m_sSource.GetAscii();
    strings[defineCount] = source ? source : "";
    // The null length array tells GL that each string ends at its NUL. GL copies the text during
    // the call, which is why the pointer array can be freed right after.
    ext->glShaderSource(shader, defineCount + 1, strings, nullptr);
    delete[] strings;

    ext->glCompileShader(shader);
    // Starting at 0 makes a status query that writes nothing count as a failed compile.
    int compiled = 0;
    ext->glGetShaderiv(shader, kGLCompileStatus, &compiled);
    if (compiled)
        return shader;

    BKString message =
        BKString::Formatted("Error compiling %s shader: '%s'", stageName, m_sName.GetText());
    // The log belongs to the shader object, so it has to be read before glDeleteShader.
    const BKString log = BKGetShaderInfoLog(context, shader);
    if (!log.IsEmpty())
    {
        message += u"\n  ";
        message += log;
    }
    // Passed through "%s" because a compiler log may contain percent signs, which must not be read
    // as format codes.
    BKShaderReport(errorText, "%s", message.GetText());
    ext->glDeleteShader(shader);
    return 0;
}

// ---------------------------------------------------------------------------------------

BKShaderProgram::BKShaderProgram(int id, const BKString& name)
    : m_iID(id), m_sName(name), m_pVertexSource(nullptr), m_pFragmentSource(nullptr),
      m_uiVertexShader(0), m_uiFragmentShader(0), m_uiProgram(0), m_pAssemblyContext(nullptr),
      m_pInUseContext(nullptr)
{
}

// Gives back the references that SwapSource took for the two sources.
BKShaderProgram::~BKShaderProgram()
{
    BKRefCountClass::Release(m_pVertexSource);
    BKRefCountClass::Release(m_pFragmentSource);
}

// A refused source leaves the slot and the reference counts as they were and sets the error text.
// An assembled program keeps running its linked code, since nothing here touches GL objects.
bool BKShaderProgram::SetVertexShaderSource(BKShaderSource* source)
{
    if (source && source->GetStage() != BK_SHADER_STAGE_VERTEX)
    {
        BKShaderReport(&m_sError,
                       "Trying to set vertex shader source form fragment shader source object");
        return false;
    }
    SwapSource(m_pVertexSource, source);
    return true;
}

// Mirror of the vertex setter. The stage check matters because Compile picks the shader type from
// the source's own stage, not from the slot it sits in.
bool BKShaderProgram::SetFragmentShaderSource(BKShaderSource* source)
{
    if (source && source->GetStage() != BK_SHADER_STAGE_FRAGMENT)
    {
        BKShaderReport(&m_sError,
                       "Trying to set fragment shader source form vertex shader source object");
        return false;
    }
    SwapSource(m_pFragmentSource, source);
    return true;
}

// Needs the assembly context current, because the names mean nothing elsewhere. Deleting a shader
// that is still attached only marks it, and GL frees it once the program goes. Clearing the names
// and the context makes IsAssembled false and a second call harmless.
void BKShaderProgram::DeleteObjects(const BKOGLExtensions& ext)
{
    if (m_uiVertexShader)
        ext.glDeleteShader(m_uiVertexShader);
    if (m_uiFragmentShader)
        ext.glDeleteShader(m_uiFragmentShader);
    if (m_uiProgram)
        ext.glDeleteProgram(m_uiProgram);
    m_uiVertexShader = m_uiFragmentShader = m_uiProgram = 0;
    m_pAssemblyContext = nullptr;
}

// Builds into local handles first, and takes them into the members once both stages have compiled.
// An existing assembly is disbanded before the new one is built, so a compile or link error leaves
// the program unassembled rather than on its old code.
bool BKShaderProgram::Assemble(BKRenderContext* context)
{
    const BKOGLExtensions* ext = BKGetGLSLExtensions(context, &m_sError);
    if (!ext)
        return false;
    const char16_t* name = m_sName.GetText();
    if (m_pInUseContext)
    {
        BKShaderReport(&m_sError, "Cannot assemble program '%s', program is currently in use",
                       name);
        return false;
    }
    if (IsAssembled())
    {
        if (m_pAssemblyContext != context)
        {
            BKShaderReport(&m_sError,
                           "Cannot assemble program '%s', program is already assembled using "
                           "another RenderContext",
                           name);
            return false;
        }
        if (!Disband(context))
            return false;
    }

    const unsigned int program = ext->glCreateProgram();
    if (program == 0)
    {
        BKShaderReport(&m_sError, "Error creating program object handle for program '%s'.", name);
        return false;
    }
    // A stage without a source keeps the handle 0 and is left out of attaching and deleting below.
    unsigned int vertexShader = 0;
    if (m_pVertexSource)
    {
        // Compile writes its error to a local text, since each report replaces the text it is
        // given; the message below joins it with the program's name.
        BKString text;
        vertexShader = m_pVertexSource->Compile(context, &text);
        if (vertexShader == 0)
        {
            ext->glDeleteProgram(program);
            BKShaderReport(&m_sError, "Error compiling vertex shader for program '%s'\n%s", name,
                           text.GetText());
            return false;
        }
    }
    unsigned int fragmentShader = 0;
    if (m_pFragmentSource)
    {
        BKString text;
        fragmentShader = m_pFragmentSource->Compile(context, &text);
        if (fragmentShader == 0)
        {
            ext->glDeleteProgram(program);
            if (vertexShader)
                ext->glDeleteShader(vertexShader);
            BKShaderReport(&m_sError, "Error compiling fragment shader for program '%s'\n%s", name,
                           text.GetText());
            return false;
        }
    }
    // From here DeleteObjects can clean up all three. IsAssembled stays false until the context is
    // stored after a good link.
    m_uiProgram = program;
    m_uiVertexShader = vertexShader;
    m_uiFragmentShader = fragmentShader;
    if (vertexShader)
    {
        ext->glAttachShader(program, vertexShader);
        // Reports and drains errors of the attach; the result is not used, as the link status
        // below decides.
        CheckGLErrors();
    }
    if (fragmentShader)
    {
        ext->glAttachShader(program, fragmentShader);
        CheckGLErrors();
    }

    ext->glLinkProgram(program);
    int linked = 0;
    ext->glGetProgramiv(program, kGLLinkStatus, &linked);
    if (linked)
    {
        // Stored before the error check, so that Disband can still reach the objects when that
        // check turns the result into false.
        m_pAssemblyContext = context;
        return !CheckGLErrors();
    }

    BKString message = BKString::Formatted("Error linking program '%s':", name);
    // Read while the program object still exists; DeleteObjects below would take the log with it.
    const BKString log = BKGetProgramInfoLog(context, program);
    if (!log.IsEmpty())
    {
        message += u"\n  ";
        message += log;
    }
    BKShaderReport(&m_sError, "%s", message.GetText());
    // Once detached, the shaders are freed as soon as they are deleted instead of waiting for the
    // program.
    if (vertexShader)
        ext->glDetachShader(program, vertexShader);
    if (fragmentShader)
        ext->glDetachShader(program, fragmentShader);
    DeleteObjects(*ext);
    return false;
}

// A program that is not assembled gives true before the context is looked at, so even a null
// context succeeds then. The in-use test comes first because deleting the current program would
// pull it from under the drawing code.
bool BKShaderProgram::Disband(BKRenderContext* context)
{
    const char16_t* name = m_sName.GetText();
    if (m_pInUseContext)
    {
        BKShaderReport(&m_sError, "Cannot disband program '%s', program is currently in use", name);
        return false;
    }
    if (!IsAssembled())
        return true;
    if (m_pAssemblyContext != context)
    {
        BKShaderReport(&m_sError,
                       "Cannot disband program '%s', program was assembled using another "
                       "RenderContext",
                       name);
        return false;
    }
    // With a null errorText a failure here reaches the trace while m_sError keeps its earlier
    // text; BeginUse and EndUse do the same.
    const BKOGLExtensions* ext = BKGetGLSLExtensions(context, nullptr);
    if (!ext)
        return false;
    DeleteObjects(*ext);
    return !CheckGLErrors();
}

// Makes the program current in GL and opens the span in which uniforms can be set. Calls do not
// nest: a second BeginUse without EndUse is refused.
bool BKShaderProgram::BeginUse(BKRenderContext* context)
{
    const BKOGLExtensions* ext = BKGetGLSLExtensions(context, nullptr);
    if (!ext)
        return false;
    const char16_t* name = m_sName.GetText();
    if (!IsAssembled())
    {
        BKShaderReport(&m_sError, "Program '%s' must be assembled before calling BeginUse", name);
        return false;
    }
    if (context != m_pAssemblyContext)
    {
        BKShaderReport(&m_sError, "Called BeginUse on program '%s' with wrong RenderContext", name);
        return false;
    }
    if (m_pInUseContext)
    {
        BKShaderReport(&m_sError, "Trying to call BeginUse on program '%s' while it is in use.",
                       name);
        return false;
    }
    ext->glUseProgram(m_uiProgram);
    if (CheckGLErrors())
        return false;
    // Set last, so the program counts as in use only after glUseProgram was followed by a clean
    // error check.
    m_pInUseContext = context;
    return true;
}

bool BKShaderProgram::EndUse(BKRenderContext* context)
{
    const BKOGLExtensions* ext = BKGetGLSLExtensions(context, nullptr);
    if (!ext)
        return false;
    const char16_t* name = m_sName.GetText();
    if (!IsAssembled())
    {
        BKShaderReport(&m_sError, "Program '%s' must be assembled before calling EndUse", name);
        return false;
    }
    if (context != m_pAssemblyContext)
    {
        BKShaderReport(&m_sError, "Called EndUse on program '%s' with wrong RenderContext", name);
        return false;
    }
    if (!m_pInUseContext)
    {
        BKShaderReport(&m_sError,
                       "Trying to call EndUse, but the program '%s' is not currently in use.",
                       name);
        return false;
    }
    // Goes back to no program at all, not to one that was current before BeginUse.
    ext->glUseProgram(0);
    if (CheckGLErrors())
        return false;
    // Clearing this closes uniform access and lets Assemble and Disband run again.
    m_pInUseContext = nullptr;
    return true;
}

int BKShaderProgram::GetUniformLocation(const char* name, BKOGLExtensions*& extensions)
{
    // Outside BeginUse and EndUse the in-use context is null, so the gate reports it and uniform
    // access stops here.
    extensions = BKGetGLSLExtensions(m_pInUseContext, &m_sError);
    if (!extensions)
        return -1;
    // GL also gives -1 for a uniform that the linker dropped because the shaders do not use it, so
    // a declared name can still fail.
    const int location = name ? extensions->glGetUniformLocation(m_uiProgram, name) : -1;
    if (location < 0)
    {
        BKShaderReport(&m_sError, "Could not get location for uniform '%S' in program '%s'",
                       name ? name : "", m_sName.GetText());
        return -1;
    }
    return location;
}

// glUniform writes to the program current in GL, which BeginUse set. The location is looked up by
// name on each call.
bool BKShaderProgram::SetUniform1f(const char* name, float v0)
{
    BKOGLExtensions* ext = nullptr;
    const int location = GetUniformLocation(name, ext);
    if (location == -1)
        return false;
    ext->glUniform1f(location, v0);
    return !CheckGLErrors();
}

bool BKShaderProgram::SetUniform3f(const char* name, float v0, float v1, float v2)
{
    BKOGLExtensions* ext = nullptr;
    const int location = GetUniformLocation(name, ext);
    if (location == -1)
        return false;
    ext->glUniform3f(location, v0, v1, v2);
    return !CheckGLErrors();
}

// Also the call for samplers, where the value is the texture unit number; GL rejects the float
// form for them.
bool BKShaderProgram::SetUniform1i(const char* name, int v0)
{
    BKOGLExtensions* ext = nullptr;
    const int location = GetUniformLocation(name, ext);
    if (location == -1)
        return false;
    ext->glUniform1i(location, v0);
    return !CheckGLErrors();
}

// glGetError hands out one flag per call and clears it, hence the loop. Errors left by earlier,
// unrelated GL calls are collected too and make the calling operation report failure.
bool BKShaderProgram::CheckGLErrors()
{
    unsigned int codes[kMaxPendingErrors];
    int count = 0;
    while (count < kMaxPendingErrors)
    {
        const GLenum code = glGetError();
        if (code == GL_NO_ERROR)
            break;
        codes[count++] = code;
    }
    if (count == 0)
        return false;
    const BKString message = BKFormatGLErrors(codes, count);
    BKShaderReport(&m_sError, "%s", message.GetText());
    return true;
}

void BKShaderProgram::PrintInfoLogs(BKRenderContext* context)
{
    BKTrace("\n");
    BKTraceLine("Info logs for shader program '%s'", m_sName.GetText());
    BKTraceLine("%s", u"========================================================================");
    // One row per GL object; the flag selects which log function fits its name.
    struct Item
    {
        unsigned int object;
        bool program;
        const char* emptyLine;
        const char* title;
    };
    const Item items[] = {
        {m_uiVertexShader, false, "Vertex shader:   <log empty>", "Vertex shader:"},
        {m_uiFragmentShader, false, "Fragment shader: <log empty>", "Fragment shader:"},
        {m_uiProgram, true, "Shader program:  <log empty>", "Shader program:"},
    };
    for (const Item& item : items)
    {
        // A name of 0 is a stage without a source or an unassembled program, and gets no line at
        // all.
        if (item.object == 0)
            continue;
        const BKString log = item.program ? BKGetProgramInfoLog(context, item.object)
                                          : BKGetShaderInfoLog(context, item.object);
        if (log.IsEmpty())
        {
            // The row texts are 8-bit and take %S, while the log below is 16-bit and takes %s.
            BKTraceLine("%S", item.emptyLine);
            continue;
        }
        BKTrace("\n");
        BKTraceLine("%S", item.title);
        BKTraceLine("%s", u"---------------------------------------");
        BKTraceLine("%s", log.GetText());
        BKTrace("\n");
    }
    BKTraceLine("===");
}

// ---------------------------------------------------------------------------------------

bool BKShaderProgramINPArray::DisbandAll(BKRenderContext* context)
{
    // A failure does not stop the loop, so the remaining programs are still disbanded. Programs in
    // use or assembled in another context make the result false; unassembled ones count as
    // success.
    bool all = true;
    for (int i = 0; i < GetCount(); ++i)
    {
        BKShaderProgram* program = Get(i);
        if (program && !program->Disband(context))
            all = false;
    }
    return all;
}
