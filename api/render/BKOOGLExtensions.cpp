#include "BKOOGLExtensions.h"

#include "KavEGL.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace
{

constexpr const char* kEntryPointNames[BK_GLX_SLOT_COUNT] = {
    // OpenGL 1.2
    "glCopyTexSubImage3D", "glDrawRangeElements", "glTexImage3D", "glTexSubImage3D",
    // OpenGL 1.3
    "glActiveTexture", "glClientActiveTexture", "glMultiTexCoord1d", "glMultiTexCoord1dv",
    "glMultiTexCoord1f", "glMultiTexCoord1fv", "glMultiTexCoord1i", "glMultiTexCoord1iv",
    "glMultiTexCoord1s", "glMultiTexCoord1sv", "glMultiTexCoord2d", "glMultiTexCoord2dv",
    "glMultiTexCoord2f", "glMultiTexCoord2fv", "glMultiTexCoord2i", "glMultiTexCoord2iv",
    "glMultiTexCoord2s", "glMultiTexCoord2sv", "glMultiTexCoord3d", "glMultiTexCoord3dv",
    "glMultiTexCoord3f", "glMultiTexCoord3fv", "glMultiTexCoord3i", "glMultiTexCoord3iv",
    "glMultiTexCoord3s", "glMultiTexCoord3sv", "glMultiTexCoord4d", "glMultiTexCoord4dv",
    "glMultiTexCoord4f", "glMultiTexCoord4fv", "glMultiTexCoord4i", "glMultiTexCoord4iv",
    "glMultiTexCoord4s", "glMultiTexCoord4sv", "glLoadTransposeMatrixf", "glLoadTransposeMatrixd",
    "glMultTransposeMatrixf", "glMultTransposeMatrixd", "glSampleCoverage",
    "glCompressedTexImage3D", "glCompressedTexImage2D", "glCompressedTexImage1D",
    "glCompressedTexSubImage3D", "glCompressedTexSubImage2D", "glCompressedTexSubImage1D",
    "glGetCompressedTexImage",
    // OpenGL 1.4
    "glBlendColor", "glBlendEquation", "glBlendFuncSeparate", "glFogCoordf", "glFogCoordfv",
    "glFogCoordd", "glFogCoorddv", "glFogCoordPointer", "glMultiDrawArrays", "glMultiDrawElements",
    "glPointParameterf", "glPointParameterfv", "glSecondaryColor3b", "glSecondaryColor3bv",
    "glSecondaryColor3d", "glSecondaryColor3dv", "glSecondaryColor3f", "glSecondaryColor3fv",
    "glSecondaryColor3i", "glSecondaryColor3iv", "glSecondaryColor3s", "glSecondaryColor3sv",
    "glSecondaryColor3ub", "glSecondaryColor3ubv", "glSecondaryColor3ui", "glSecondaryColor3uiv",
    "glSecondaryColor3us", "glSecondaryColor3usv", "glSecondaryColorPointer", "glWindowPos2d",
    "glWindowPos2dv", "glWindowPos2f", "glWindowPos2fv", "glWindowPos2i", "glWindowPos2iv",
    "glWindowPos2s", "glWindowPos2sv", "glWindowPos3d", "glWindowPos3dv", "glWindowPos3f",
    "glWindowPos3fv", "glWindowPos3i", "glWindowPos3iv", "glWindowPos3s", "glWindowPos3sv",
    // OpenGL 1.5
    "glGenQueries", "glDeleteQueries", "glIsQuery", "glBeginQuery", "glEndQuery", "glGetQueryiv",
    "glGetQueryObjectiv", "glGetQueryObjectuiv", "glBindBuffer", "glDeleteBuffers", "glGenBuffers",
    "glIsBuffer", "glBufferData", "glBufferSubData", "glGetBufferSubData", "glMapBuffer",
    "glUnmapBuffer", "glGetBufferParameteriv", "glGetBufferPointerv",
    // OpenGL 2.0
    "glBlendEquationSeparate", "glDrawBuffers", "glStencilOpSeparate", "glStencilFuncSeparate",
    "glStencilMaskSeparate", "glAttachShader", "glBindAttribLocation", "glCompileShader",
    "glCreateProgram", "glCreateShader", "glDeleteProgram", "glDeleteShader", "glDetachShader",
    "glDisableVertexAttribArray", "glEnableVertexAttribArray", "glGetActiveAttrib",
    "glGetActiveUniform", "glGetAttachedShaders", "glGetAttribLocation", "glGetProgramiv",
    "glGetProgramInfoLog", "glGetShaderiv", "glGetShaderInfoLog", "glGetShaderSource",
    "glGetUniformLocation", "glGetUniformfv", "glGetUniformiv", "glGetVertexAttribdv",
    "glGetVertexAttribfv", "glGetVertexAttribiv", "glGetVertexAttribPointerv", "glIsProgram",
    "glIsShader", "glLinkProgram", "glShaderSource", "glUseProgram", "glUniform1f", "glUniform2f",
    "glUniform3f", "glUniform4f", "glUniform1i", "glUniform2i", "glUniform3i", "glUniform4i",
    "glUniform1fv", "glUniform2fv", "glUniform3fv", "glUniform4fv", "glUniform1iv", "glUniform2iv",
    "glUniform3iv", "glUniform4iv", "glUniformMatrix2fv", "glUniformMatrix3fv",
    "glUniformMatrix4fv", "glValidateProgram", "glVertexAttrib1d", "glVertexAttrib1dv",
    "glVertexAttrib1f", "glVertexAttrib1fv", "glVertexAttrib1s", "glVertexAttrib1sv",
    "glVertexAttrib2d", "glVertexAttrib2dv", "glVertexAttrib2f", "glVertexAttrib2fv",
    "glVertexAttrib2s", "glVertexAttrib2sv", "glVertexAttrib3d", "glVertexAttrib3dv",
    "glVertexAttrib3f", "glVertexAttrib3fv", "glVertexAttrib3s", "glVertexAttrib3sv",
    "glVertexAttrib4Nbv", "glVertexAttrib4Niv", "glVertexAttrib4Nsv", "glVertexAttrib4Nub",
    "glVertexAttrib4Nubv", "glVertexAttrib4Nuiv", "glVertexAttrib4Nusv", "glVertexAttrib4bv",
    "glVertexAttrib4d", "glVertexAttrib4dv", "glVertexAttrib4f", "glVertexAttrib4fv",
    "glVertexAttrib4iv", "glVertexAttrib4s", "glVertexAttrib4sv", "glVertexAttrib4ubv",
    "glVertexAttrib4uiv", "glVertexAttrib4usv", "glVertexAttribPointer",
    // GL_EXT_draw_range_elements
    "glDrawRangeElementsEXT",
    // GL_ARB_occlusion_query
    "glBeginQueryARB", "glDeleteQueriesARB", "glEndQueryARB", "glGenQueriesARB",
    "glGetQueryObjectivARB", "glGetQueryObjectuivARB", "glGetQueryivARB", "glIsQueryARB",
    // GL_ARB_vertex_buffer_object
    "glBindBufferARB", "glDeleteBuffersARB", "glGenBuffersARB", "glIsBufferARB", "glBufferDataARB",
    "glBufferSubDataARB", "glGetBufferSubDataARB", "glMapBufferARB", "glUnmapBufferARB",
    "glGetBufferParameterivARB", "glGetBufferPointervARB",
    // GL_EXT_framebuffer_object
    "glIsRenderbufferEXT", "glBindRenderbufferEXT", "glDeleteRenderbuffersEXT",
    "glGenRenderbuffersEXT", "glRenderbufferStorageEXT", "glGetRenderbufferParameterivEXT",
    "glIsFramebufferEXT", "glBindFramebufferEXT", "glDeleteFramebuffersEXT", "glGenFramebuffersEXT",
    "glCheckFramebufferStatusEXT", "glFramebufferTexture1DEXT", "glFramebufferTexture2DEXT",
    "glFramebufferTexture3DEXT", "glFramebufferRenderbufferEXT",
    "glGetFramebufferAttachmentParameterivEXT", "glGenerateMipmapEXT",
    // WGL_ARB_pbuffer
    "wglCreatePbufferARB", "wglGetPbufferDCARB", "wglReleasePbufferDCARB", "wglDestroyPbufferARB",
    "wglQueryPbufferARB",
    // WGL_ARB_pixel_format
    "wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribfvARB", "wglChoosePixelFormatARB"};

// Slot of a named entry point; checked against the name table at compile time.
constexpr int SlotOf(std::string_view name)
{
    for (int i = 0; i < BK_GLX_SLOT_COUNT; ++i)
        if (name == kEntryPointNames[i])
            return i;
    return -1;
}

#define BK_GLX_SLOT(name)                                                                          \
    static_assert(SlotOf(#name) >= 0);                                                             \
    constexpr int kSlot_##name = SlotOf(#name)

BK_GLX_SLOT(glDrawRangeElements);
BK_GLX_SLOT(glActiveTexture);
BK_GLX_SLOT(glMultiTexCoord2f);
BK_GLX_SLOT(glMultiTexCoord3f);
BK_GLX_SLOT(glMultiTexCoord4f);
BK_GLX_SLOT(glAttachShader);
BK_GLX_SLOT(glCompileShader);
BK_GLX_SLOT(glCreateProgram);
BK_GLX_SLOT(glCreateShader);
BK_GLX_SLOT(glDeleteProgram);
BK_GLX_SLOT(glDeleteShader);
BK_GLX_SLOT(glDetachShader);
BK_GLX_SLOT(glGetProgramInfoLog);
BK_GLX_SLOT(glGetProgramiv);
BK_GLX_SLOT(glGetShaderInfoLog);
BK_GLX_SLOT(glGetShaderiv);
BK_GLX_SLOT(glGetUniformLocation);
BK_GLX_SLOT(glIsProgram);
BK_GLX_SLOT(glIsShader);
BK_GLX_SLOT(glLinkProgram);
BK_GLX_SLOT(glShaderSource);
BK_GLX_SLOT(glUniform1f);
BK_GLX_SLOT(glUniform1i);
BK_GLX_SLOT(glUniform3f);
BK_GLX_SLOT(glUseProgram);
BK_GLX_SLOT(glBindBufferARB);
BK_GLX_SLOT(glDeleteBuffersARB);
BK_GLX_SLOT(glGenBuffersARB);
BK_GLX_SLOT(glIsBufferARB);
BK_GLX_SLOT(glBufferDataARB);
BK_GLX_SLOT(glMapBufferARB);
BK_GLX_SLOT(glUnmapBufferARB);
BK_GLX_SLOT(glBindRenderbufferEXT);
BK_GLX_SLOT(glDeleteRenderbuffersEXT);
BK_GLX_SLOT(glGenRenderbuffersEXT);
BK_GLX_SLOT(glRenderbufferStorageEXT);
BK_GLX_SLOT(glBindFramebufferEXT);
BK_GLX_SLOT(glDeleteFramebuffersEXT);
BK_GLX_SLOT(glGenFramebuffersEXT);
BK_GLX_SLOT(glCheckFramebufferStatusEXT);
BK_GLX_SLOT(glFramebufferTexture2DEXT);
BK_GLX_SLOT(glFramebufferRenderbufferEXT);
BK_GLX_SLOT(wglCreatePbufferARB);
BK_GLX_SLOT(wglGetPbufferDCARB);
BK_GLX_SLOT(wglReleasePbufferDCARB);
BK_GLX_SLOT(wglDestroyPbufferARB);
BK_GLX_SLOT(wglQueryPbufferARB);
BK_GLX_SLOT(wglChoosePixelFormatARB);

#undef BK_GLX_SLOT

static_assert(SlotOf("glTexSubImage3D") == BK_GLX_GL13_FIRST - 1);
static_assert(SlotOf("glGetCompressedTexImage") == BK_GLX_GL14_FIRST - 1);
static_assert(SlotOf("glWindowPos3sv") == BK_GLX_GL15_FIRST - 1);
static_assert(SlotOf("glGetBufferPointerv") == BK_GLX_GL20_FIRST - 1);
static_assert(SlotOf("glVertexAttribPointer") == BK_GLX_DRE_FIRST - 1);
static_assert(SlotOf("glIsQueryARB") == BK_GLX_VBO_FIRST - 1);
static_assert(SlotOf("glGetBufferPointervARB") == BK_GLX_FBO_FIRST - 1);
static_assert(SlotOf("glGenerateMipmapEXT") == BK_GLX_PBUFFER_FIRST - 1);
static_assert(SlotOf("wglQueryPbufferARB") == BK_GLX_PIXEL_FORMAT_FIRST - 1);

// Requests every name of the group, also after a miss, so a group is complete or empty.
bool LoadGroup(BKGLDriver& driver, BKGLFunctionTable& table, int first, int count, bool load)
{
    if (!load)
    {
        for (int i = first; i < first + count; ++i)
            table.m_pSlots[i] = nullptr;
        return true;
    }
    bool all = true;
    for (int i = first; i < first + count; ++i)
        all = BKGetGLProcAddress(driver, table.m_pSlots[i], kEntryPointNames[i]) && all;
    return all;
}

// Loads a group whose flag is set; a missing entry point switches the group off.
void LoadFlaggedGroup(bool& flag, bool (*loader)(BKGLDriver&, BKGLFunctionTable&, bool),
                      BKGLDriver& driver, BKGLFunctionTable& table)
{
    if (flag && !loader(driver, table, true))
    {
        flag = false;
        loader(driver, table, false);
    }
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

bool IsTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string_view Trim(const char* text)
{
    std::string_view s = text ? std::string_view(text) : std::string_view();
    while (!s.empty() && IsTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

// Calls f(word) for each word of an extension string.
template <class F> void ForEachWord(const char* text, F f)
{
    std::string_view s = Trim(text);
    size_t i = 0;
    while (i < s.size())
    {
        while (i < s.size() && IsSeparator(s[i]))
            ++i;
        size_t start = i;
        while (i < s.size() && !IsSeparator(s[i]))
            ++i;
        if (i > start)
            f(s.substr(start, i - start));
    }
}

// Value of a digit run; too long a run saturates.
int ParseDigits(std::string_view digits)
{
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range)
        return 0x7fffffff;
    return value;
}

class BKEGLDriver : public BKGLDriver
{
public:
    const char* GetVersionString() override { return GetString(GL_VERSION_ENUM); }
    const char* GetExtensionsString() override { return GetString(GL_EXTENSIONS_ENUM); }
    const char* GetWindowSystemExtensions() override { return KavEGLGetCurrentDisplayExtensions(); }
    void* GetProcAddress(const char* name) override { return KavEGLGetProcAddress(name); }

private:
    static constexpr unsigned int GL_VERSION_ENUM = 0x1F02;
    static constexpr unsigned int GL_EXTENSIONS_ENUM = 0x1F03;

    // glGetString comes through EGL as well, so the library needs no GL link for it; both
    // answer null while no context is current.
    static const char* GetString(unsigned int name)
    {
        if (!KavEGLHasCurrentContext())
            return nullptr;
        using GetStringFn = const unsigned char* (*)(unsigned int);
        auto fn = reinterpret_cast<GetStringFn>(KavEGLGetProcAddress("glGetString"));
        return fn ? reinterpret_cast<const char*>(fn(name)) : nullptr;
    }
};

template <class Fn> Fn Slot(const BKGLFunctionTable& table, int slot)
{
    return reinterpret_cast<Fn>(table.m_pSlots[slot]);
}

} // namespace

BKGLDriver& BKGetCurrentGLDriver()
{
    static BKEGLDriver driver;
    return driver;
}

const char* BKGetGLEntryPointName(int slot)
{
    return slot >= 0 && slot < BK_GLX_SLOT_COUNT ? kEntryPointNames[slot] : nullptr;
}

bool BKGetGLProcAddress(BKGLDriver& driver, void*& slot, const char* name)
{
    slot = nullptr;
    slot = driver.GetProcAddress(name);
    return slot != nullptr;
}

bool BKParseGLVersion(const char* text, int& major, int& minor)
{
    std::string_view s = Trim(text);
    size_t dot = s.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= s.size())
        return false;
    size_t start = dot;
    while (start > 0 && IsDigit(s[start - 1]))
        --start;
    size_t end = dot + 1;
    while (end < s.size() && IsDigit(s[end]))
        ++end;
    major = start < dot ? ParseDigits(s.substr(start, dot - start)) : 1;
    minor = end > dot + 1 ? ParseDigits(s.substr(dot + 1, end - dot - 1)) : 0;
    return true;
}

BKOGLExtensions::BKOGLExtensions()
{
    Reset();
}

BKOGLExtensions::~BKOGLExtensions() = default;

void BKOGLExtensions::Reset()
{
    m_bGL12 = m_bGL13 = m_bGL14 = m_bGL15 = m_bGL20 = false;
    m_bDrawRangeElements = m_bOcclusionQuery = m_bVertexBufferObject = false;
    m_bTextureCubeMap = m_bTextureFloat = false;
    m_bPBuffer = m_bPixelFormat = m_bFramebufferObject = false;
    m_bLoaded = false;
    std::memset(m_table.m_pSlots, 0, sizeof(m_table.m_pSlots));
}

void BKOGLExtensions::Load()
{
    Load(BKGetCurrentGLDriver());
}

void BKOGLExtensions::Load(BKGLDriver& driver)
{
    Reset();

    int major = 0;
    int minor = 0;
    if (BKParseGLVersion(driver.GetVersionString(), major, minor))
    {
        if (major >= 2)
            m_bGL12 = m_bGL13 = m_bGL14 = m_bGL15 = m_bGL20 = true;
        else if (major == 1)
        {
            m_bGL12 = minor > 1;
            m_bGL13 = minor > 2;
            m_bGL14 = minor > 3;
            m_bGL15 = minor > 4;
        }
    }
    LoadFlaggedGroup(m_bGL12, LoadGL12, driver, m_table);
    LoadFlaggedGroup(m_bGL13, LoadGL13, driver, m_table);
    LoadFlaggedGroup(m_bGL14, LoadGL14, driver, m_table);
    LoadFlaggedGroup(m_bGL15, LoadGL15, driver, m_table);
    LoadFlaggedGroup(m_bGL20, LoadGL20, driver, m_table);

    ForEachWord(driver.GetExtensionsString(),
                [this](std::string_view word)
                {
                    if (EqualsNoCase(word, "GL_EXT_draw_range_elements"))
                        m_bDrawRangeElements = true;
                    else if (EqualsNoCase(word, "GL_ARB_occlusion_query"))
                        m_bOcclusionQuery = true;
                    else if (EqualsNoCase(word, "GL_ARB_vertex_buffer_object"))
                        m_bVertexBufferObject = true;
                    else if (EqualsNoCase(word, "GL_ARB_texture_cube_map") ||
                             EqualsNoCase(word, "GL_EXT_texture_cube_map"))
                        m_bTextureCubeMap = true;
                    else if (EqualsNoCase(word, "GL_ARB_texture_float"))
                        m_bTextureFloat = true;
                    else if (EqualsNoCase(word, "GL_EXT_framebuffer_object"))
                        m_bFramebufferObject = true;
                });
    LoadFlaggedGroup(m_bDrawRangeElements, LoadDrawRangeElementsEXT, driver, m_table);
    LoadFlaggedGroup(m_bOcclusionQuery, LoadOcclusionQueryARB, driver, m_table);
    LoadFlaggedGroup(m_bVertexBufferObject, LoadVertexBufferObjectARB, driver, m_table);
    LoadFlaggedGroup(m_bFramebufferObject, LoadFramebufferObjectEXT, driver, m_table);

    const char* windowSystem = driver.GetWindowSystemExtensions();
    if (!windowSystem)
        return;
    ForEachWord(windowSystem,
                [this](std::string_view word)
                {
                    if (EqualsNoCase(word, "WGL_ARB_pbuffer"))
                        m_bPBuffer = true;
                    else if (EqualsNoCase(word, "WGL_ARB_pixel_format"))
                        m_bPixelFormat = true;
                });
    LoadFlaggedGroup(m_bPBuffer, LoadPBufferARB, driver, m_table);
    LoadFlaggedGroup(m_bPixelFormat, LoadPixelFormatARB, driver, m_table);

    m_bLoaded = true;
}

bool BKOGLExtensions::LoadGL12(BKGLDriver& driver, BKGLFunctionTable& table, bool load)
{
    return LoadGroup(driver, table, BK_GLX_GL12_FIRST, BK_GLX_GL12_COUNT, load);
}

bool BKOGLExtensions::LoadGL13(BKGLDriver& driver, BKGLFunctionTable& table, bool load)
{
    return LoadGroup(driver, table, BK_GLX_GL13_FIRST, BK_GLX_GL13_COUNT, load);
}

bool BKOGLExtensions::LoadGL14(BKGLDriver& driver, BKGLFunctionTable& table, bool load)
{
    return LoadGroup(driver, table, BK_GLX_GL14_FIRST, BK_GLX_GL14_COUNT, load);
}

bool BKOGLExtensions::LoadGL15(BKGLDriver& driver, BKGLFunctionTable& table, bool load)
{
    return LoadGroup(driver, table, BK_GLX_GL15_FIRST, BK_GLX_GL15_COUNT, load);
}

bool BKOGLExtensions::LoadGL20(BKGLDriver& driver, BKGLFunctionTable& table, bool load)
{
    return LoadGroup(driver, table, BK_GLX_GL20_FIRST, BK_GLX_GL20_COUNT, load);
}

bool BKOGLExtensions::LoadDrawRangeElementsEXT(BKGLDriver& driver, BKGLFunctionTable& table,
                                               bool load)
{
    return LoadGroup(driver, table, BK_GLX_DRE_FIRST, BK_GLX_DRE_COUNT, load);
}

bool BKOGLExtensions::LoadOcclusionQueryARB(BKGLDriver& driver, BKGLFunctionTable& table, bool load)
{
    return LoadGroup(driver, table, BK_GLX_OQ_FIRST, BK_GLX_OQ_COUNT, load);
}

bool BKOGLExtensions::LoadVertexBufferObjectARB(BKGLDriver& driver, BKGLFunctionTable& table,
                                                bool load)
{
    return LoadGroup(driver, table, BK_GLX_VBO_FIRST, BK_GLX_VBO_COUNT, load);
}

bool BKOGLExtensions::LoadFramebufferObjectEXT(BKGLDriver& driver, BKGLFunctionTable& table,
                                               bool load)
{
    return LoadGroup(driver, table, BK_GLX_FBO_FIRST, BK_GLX_FBO_COUNT, load);
}

bool BKOGLExtensions::LoadPBufferARB(BKGLDriver& driver, BKGLFunctionTable& table, bool load)
{
    return LoadGroup(driver, table, BK_GLX_PBUFFER_FIRST, BK_GLX_PBUFFER_COUNT, load);
}

bool BKOGLExtensions::LoadPixelFormatARB(BKGLDriver& driver, BKGLFunctionTable& table, bool load)
{
    return LoadGroup(driver, table, BK_GLX_PIXEL_FORMAT_FIRST, BK_GLX_PIXEL_FORMAT_COUNT, load);
}

// Forwarding calls. The plain parameter types match the GL typedefs of this platform.

#define BK_GLX_FORWARD_VOID(name, params, args)                                                    \
    void BKOGLExtensions::name params const                                                        \
    {                                                                                              \
        using Fn = void(*) params;                                                                 \
        if (Fn fn = Slot<Fn>(m_table, kSlot_##name))                                               \
            fn args;                                                                               \
    }

#define BK_GLX_FORWARD_RESULT(ret, fnret, name, params, args, missing)                             \
    ret BKOGLExtensions::name params const                                                         \
    {                                                                                              \
        using Fn = fnret(*) params;                                                                \
        if (Fn fn = Slot<Fn>(m_table, kSlot_##name))                                               \
            return static_cast<ret>(fn args);                                                      \
        return missing;                                                                            \
    }

BK_GLX_FORWARD_VOID(glDrawRangeElements,
                    (unsigned int mode, unsigned int start, unsigned int end, int count,
                     unsigned int type, const void* indices),
                    (mode, start, end, count, type, indices))
BK_GLX_FORWARD_VOID(glActiveTexture, (unsigned int texture), (texture))
BK_GLX_FORWARD_VOID(glMultiTexCoord2f, (unsigned int target, float s, float t), (target, s, t))
BK_GLX_FORWARD_VOID(glMultiTexCoord3f, (unsigned int target, float s, float t, float r),
                    (target, s, t, r))
BK_GLX_FORWARD_VOID(glMultiTexCoord4f, (unsigned int target, float s, float t, float r, float q),
                    (target, s, t, r, q))

BK_GLX_FORWARD_VOID(glAttachShader, (unsigned int program, unsigned int shader), (program, shader))
BK_GLX_FORWARD_VOID(glCompileShader, (unsigned int shader), (shader))
BK_GLX_FORWARD_RESULT(unsigned int, unsigned int, glCreateProgram, (), (), 0u)
BK_GLX_FORWARD_RESULT(unsigned int, unsigned int, glCreateShader, (unsigned int type), (type), 0u)
BK_GLX_FORWARD_VOID(glDeleteProgram, (unsigned int program), (program))
BK_GLX_FORWARD_VOID(glDeleteShader, (unsigned int shader), (shader))
BK_GLX_FORWARD_VOID(glDetachShader, (unsigned int program, unsigned int shader), (program, shader))
BK_GLX_FORWARD_VOID(glGetProgramInfoLog,
                    (unsigned int program, int bufSize, int* length, char* infoLog),
                    (program, bufSize, length, infoLog))
BK_GLX_FORWARD_VOID(glGetProgramiv, (unsigned int program, unsigned int pname, int* params),
                    (program, pname, params))
BK_GLX_FORWARD_VOID(glGetShaderInfoLog,
                    (unsigned int shader, int bufSize, int* length, char* infoLog),
                    (shader, bufSize, length, infoLog))
BK_GLX_FORWARD_VOID(glGetShaderiv, (unsigned int shader, unsigned int pname, int* params),
                    (shader, pname, params))
BK_GLX_FORWARD_RESULT(int, int, glGetUniformLocation, (unsigned int program, const char* name),
                      (program, name), -1)
BK_GLX_FORWARD_RESULT(bool, unsigned char, glIsProgram, (unsigned int program), (program), false)
BK_GLX_FORWARD_RESULT(bool, unsigned char, glIsShader, (unsigned int shader), (shader), false)
BK_GLX_FORWARD_VOID(glLinkProgram, (unsigned int program), (program))
BK_GLX_FORWARD_VOID(glShaderSource,
                    (unsigned int shader, int count, const char* const* string, const int* length),
                    (shader, count, string, length))
BK_GLX_FORWARD_VOID(glUniform1f, (int location, float v0), (location, v0))
BK_GLX_FORWARD_VOID(glUniform1i, (int location, int v0), (location, v0))
BK_GLX_FORWARD_VOID(glUniform3f, (int location, float v0, float v1, float v2),
                    (location, v0, v1, v2))
BK_GLX_FORWARD_VOID(glUseProgram, (unsigned int program), (program))

BK_GLX_FORWARD_VOID(glBindBufferARB, (unsigned int target, unsigned int buffer), (target, buffer))
BK_GLX_FORWARD_VOID(glDeleteBuffersARB, (int n, const unsigned int* buffers), (n, buffers))
BK_GLX_FORWARD_VOID(glGenBuffersARB, (int n, unsigned int* buffers), (n, buffers))
BK_GLX_FORWARD_RESULT(bool, unsigned char, glIsBufferARB, (unsigned int buffer), (buffer), false)
BK_GLX_FORWARD_VOID(glBufferDataARB,
                    (unsigned int target, std::ptrdiff_t size, const void* data,
                     unsigned int usage),
                    (target, size, data, usage))
BK_GLX_FORWARD_RESULT(void*, void*, glMapBufferARB, (unsigned int target, unsigned int access),
                      (target, access), nullptr)
BK_GLX_FORWARD_RESULT(bool, unsigned char, glUnmapBufferARB, (unsigned int target), (target), false)

BK_GLX_FORWARD_VOID(glBindRenderbufferEXT, (unsigned int target, unsigned int renderbuffer),
                    (target, renderbuffer))
BK_GLX_FORWARD_VOID(glDeleteRenderbuffersEXT, (int n, const unsigned int* renderbuffers),
                    (n, renderbuffers))
BK_GLX_FORWARD_VOID(glGenRenderbuffersEXT, (int n, unsigned int* renderbuffers), (n, renderbuffers))
BK_GLX_FORWARD_VOID(glRenderbufferStorageEXT,
                    (unsigned int target, unsigned int internalformat, int width, int height),
                    (target, internalformat, width, height))
BK_GLX_FORWARD_VOID(glBindFramebufferEXT, (unsigned int target, unsigned int framebuffer),
                    (target, framebuffer))
BK_GLX_FORWARD_VOID(glDeleteFramebuffersEXT, (int n, const unsigned int* framebuffers),
                    (n, framebuffers))
BK_GLX_FORWARD_VOID(glGenFramebuffersEXT, (int n, unsigned int* framebuffers), (n, framebuffers))
BK_GLX_FORWARD_RESULT(unsigned int, unsigned int, glCheckFramebufferStatusEXT,
                      (unsigned int target), (target), 0)
BK_GLX_FORWARD_VOID(glFramebufferTexture2DEXT,
                    (unsigned int target, unsigned int attachment, unsigned int textarget,
                     unsigned int texture, int level),
                    (target, attachment, textarget, texture, level))
BK_GLX_FORWARD_VOID(glFramebufferRenderbufferEXT,
                    (unsigned int target, unsigned int attachment, unsigned int renderbuffertarget,
                     unsigned int renderbuffer),
                    (target, attachment, renderbuffertarget, renderbuffer))

BK_GLX_FORWARD_RESULT(void*, void*, wglCreatePbufferARB,
                      (void* hDC, int pixelFormat, int width, int height, const int* attribList),
                      (hDC, pixelFormat, width, height, attribList), nullptr)
BK_GLX_FORWARD_RESULT(void*, void*, wglGetPbufferDCARB, (void* hPbuffer), (hPbuffer), nullptr)
BK_GLX_FORWARD_RESULT(int, int, wglReleasePbufferDCARB, (void* hPbuffer, void* hDC),
                      (hPbuffer, hDC), 0)
BK_GLX_FORWARD_RESULT(bool, int, wglDestroyPbufferARB, (void* hPbuffer), (hPbuffer), false)
BK_GLX_FORWARD_RESULT(bool, int, wglQueryPbufferARB, (void* hPbuffer, int attribute, int* value),
                      (hPbuffer, attribute, value), false)

#undef BK_GLX_FORWARD_VOID
#undef BK_GLX_FORWARD_RESULT

bool BKOGLExtensions::wglChoosePixelFormatARB(void* hDC, const int* attribIList,
                                              const float* attribFList, unsigned int maxFormats,
                                              int* formats, unsigned int* numFormats) const
{
    using Fn = int (*)(void*, const int*, const float*, unsigned int, int*, unsigned int*);
    if (Fn fn = Slot<Fn>(m_table, kSlot_wglChoosePixelFormatARB))
        return fn(hDC, attribIList, attribFList, maxFormats, formats, numFormats) != 0;
    if (numFormats)
        *numFormats = 0;
    return false;
}
