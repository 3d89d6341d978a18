// The OpenGL extension loader: entry points of OpenGL 1.2 to 2.0 and of the extension
// groups the library uses, one flag per version and group, and forwarding calls that are
// safe to make when an entry point is missing. On this platform the proc-address lookup
// answers non-null even for unknown names, so a group is only requested when the version
// or extension string announces it.
#pragma once

#include <cstddef>
#include <cstdint>

// What the loader reads from the driver; the default reads the context current on the
// calling thread, tests supply their own strings and entry points.
class BKGLDriver
{
public:
    virtual ~BKGLDriver() = default;
    // GL_VERSION and GL_EXTENSIONS; null when there is no current context.
    virtual const char* GetVersionString() = 0;
    virtual const char* GetExtensionsString() = 0;
    // Extension string of the window system; null when the query itself is missing.
    virtual const char* GetWindowSystemExtensions() = 0;
    virtual void* GetProcAddress(const char* name) = 0;
};

// The driver of the current EGL context.
BKGLDriver& BKGetCurrentGLDriver();

// Slot positions of the entry-point groups, in table order.
enum : int
{
    BK_GLX_GL12_FIRST = 0,
    BK_GLX_GL12_COUNT = 4,
    BK_GLX_GL13_FIRST = BK_GLX_GL12_FIRST + BK_GLX_GL12_COUNT,
    BK_GLX_GL13_COUNT = 46,
    BK_GLX_GL14_FIRST = BK_GLX_GL13_FIRST + BK_GLX_GL13_COUNT,
    BK_GLX_GL14_COUNT = 45,
    BK_GLX_GL15_FIRST = BK_GLX_GL14_FIRST + BK_GLX_GL14_COUNT,
    BK_GLX_GL15_COUNT = 19,
    BK_GLX_GL20_FIRST = BK_GLX_GL15_FIRST + BK_GLX_GL15_COUNT,
    BK_GLX_GL20_COUNT = 93,
    BK_GLX_DRE_FIRST = BK_GLX_GL20_FIRST + BK_GLX_GL20_COUNT,
    BK_GLX_DRE_COUNT = 1,
    BK_GLX_OQ_FIRST = BK_GLX_DRE_FIRST + BK_GLX_DRE_COUNT,
    BK_GLX_OQ_COUNT = 8,
    BK_GLX_VBO_FIRST = BK_GLX_OQ_FIRST + BK_GLX_OQ_COUNT,
    BK_GLX_VBO_COUNT = 11,
    BK_GLX_FBO_FIRST = BK_GLX_VBO_FIRST + BK_GLX_VBO_COUNT,
    BK_GLX_FBO_COUNT = 17,
    BK_GLX_PBUFFER_FIRST = BK_GLX_FBO_FIRST + BK_GLX_FBO_COUNT,
    BK_GLX_PBUFFER_COUNT = 5,
    BK_GLX_PIXEL_FORMAT_FIRST = BK_GLX_PBUFFER_FIRST + BK_GLX_PBUFFER_COUNT,
    BK_GLX_PIXEL_FORMAT_COUNT = 3,
    BK_GLX_SLOT_COUNT = BK_GLX_PIXEL_FORMAT_FIRST + BK_GLX_PIXEL_FORMAT_COUNT
};

// Entry-point name of a slot (null outside the table).
const char* BKGetGLEntryPointName(int slot);

// One pointer per entry point, all null until loaded.
struct BKGLFunctionTable
{
    void* m_pSlots[BK_GLX_SLOT_COUNT];
};

// Stores driver.GetProcAddress(name) in the slot (null first); whether it is not null.
bool BKGetGLProcAddress(BKGLDriver& driver, void*& slot, const char* name);

// Parses a GL_VERSION text: whole numbers around the first "." ("10.1" is 10.1, vendor
// text after the version is ignored). False when the text holds no usable ".".
bool BKParseGLVersion(const char* text, int& major, int& minor);

class BKOGLExtensions
{
public:
    BKOGLExtensions();
    virtual ~BKOGLExtensions();

    void Reset();
    // Fills flags and table from the context current on the calling thread.
    void Load();
    void Load(BKGLDriver& driver);

    // With load true each requests every entry point of its group and tells whether all
    // were found; with load false each clears its slots and returns true.
    static bool LoadGL12(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadGL13(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadGL14(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadGL15(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadGL20(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadDrawRangeElementsEXT(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadOcclusionQueryARB(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadVertexBufferObjectARB(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadFramebufferObjectEXT(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadPBufferARB(BKGLDriver& driver, BKGLFunctionTable& table, bool load);
    static bool LoadPixelFormatARB(BKGLDriver& driver, BKGLFunctionTable& table, bool load);

    // Support queries; false for a null loader.
    static bool HasGL12(const BKOGLExtensions* ext) { return ext && ext->m_bGL12; }
    static bool HasGL20(const BKOGLExtensions* ext) { return ext && ext->m_bGL20; }
    static bool HasVertexBufferObject(const BKOGLExtensions* ext)
    {
        return ext && ext->m_bVertexBufferObject;
    }
    static bool HasFramebufferObject(const BKOGLExtensions* ext)
    {
        return ext && ext->m_bFramebufferObject;
    }
    static bool HasPBuffer(const BKOGLExtensions* ext) { return ext && ext->m_bPBuffer; }
    static bool IsLoaded(const BKOGLExtensions* ext) { return ext && ext->m_bLoaded; }

    const BKGLFunctionTable& GetTable() const { return m_table; }

    // Forwarding calls: each tests only its own slot; a missing entry point does nothing
    // and returns 0, false or null (glGetUniformLocation -1).
    void glDrawRangeElements(unsigned int mode, unsigned int start, unsigned int end, int count,
                             unsigned int type, const void* indices) const;
    void glActiveTexture(unsigned int texture) const;
    void glMultiTexCoord2f(unsigned int target, float s, float t) const;
    void glMultiTexCoord3f(unsigned int target, float s, float t, float r) const;
    void glMultiTexCoord4f(unsigned int target, float s, float t, float r, float q) const;

    void glAttachShader(unsigned int program, unsigned int shader) const;
    void glCompileShader(unsigned int shader) const;
    unsigned int glCreateProgram() const;
    unsigned int glCreateShader(unsigned int type) const;
    void glDeleteProgram(unsigned int program) const;
    void glDeleteShader(unsigned int shader) const;
    void glDetachShader(unsigned int program, unsigned int shader) const;
    void glGetProgramInfoLog(unsigned int program, int bufSize, int* length, char* infoLog) const;
    void glGetProgramiv(unsigned int program, unsigned int pname, int* params) const;
    void glGetShaderInfoLog(unsigned int shader, int bufSize, int* length, char* infoLog) const;
    void glGetShaderiv(unsigned int shader, unsigned int pname, int* params) const;
    int glGetUniformLocation(unsigned int program, const char* name) const;
    bool glIsProgram(unsigned int program) const;
    bool glIsShader(unsigned int shader) const;
    void glLinkProgram(unsigned int program) const;
    void glShaderSource(unsigned int shader, int count, const char* const* string,
                        const int* length) const;
    void glUniform1f(int location, float v0) const;
    void glUniform1i(int location, int v0) const;
    void glUniform3f(int location, float v0, float v1, float v2) const;
    void glUseProgram(unsigned int program) const;

    void glBindBufferARB(unsigned int target, unsigned int buffer) const;
    void glDeleteBuffersARB(int n, const unsigned int* buffers) const;
    void glGenBuffersARB(int n, unsigned int* buffers) const;
    bool glIsBufferARB(unsigned int buffer) const;
    void glBufferDataARB(unsigned int target, std::ptrdiff_t size, const void* data,
                         unsigned int usage) const;
    void* glMapBufferARB(unsigned int target, unsigned int access) const;
    bool glUnmapBufferARB(unsigned int target) const;

    void glBindRenderbufferEXT(unsigned int target, unsigned int renderbuffer) const;
    void glDeleteRenderbuffersEXT(int n, const unsigned int* renderbuffers) const;
    void glGenRenderbuffersEXT(int n, unsigned int* renderbuffers) const;
    void glRenderbufferStorageEXT(unsigned int target, unsigned int internalformat, int width,
                                  int height) const;
    void glBindFramebufferEXT(unsigned int target, unsigned int framebuffer) const;
    void glDeleteFramebuffersEXT(int n, const unsigned int* framebuffers) const;
    void glGenFramebuffersEXT(int n, unsigned int* framebuffers) const;
    // 0 when the entry point is missing.
    unsigned int glCheckFramebufferStatusEXT(unsigned int target) const;
    void glFramebufferTexture2DEXT(unsigned int target, unsigned int attachment,
                                   unsigned int textarget, unsigned int texture, int level) const;
    void glFramebufferRenderbufferEXT(unsigned int target, unsigned int attachment,
                                      unsigned int renderbuffertarget,
                                      unsigned int renderbuffer) const;

    // Window-system p-buffer calls; device contexts and p-buffers are opaque handles.
    void* wglCreatePbufferARB(void* hDC, int pixelFormat, int width, int height,
                              const int* attribList) const;
    void* wglGetPbufferDCARB(void* hPbuffer) const;
    int wglReleasePbufferDCARB(void* hPbuffer, void* hDC) const;
    bool wglDestroyPbufferARB(void* hPbuffer) const;
    bool wglQueryPbufferARB(void* hPbuffer, int attribute, int* value) const;
    // A missing entry point also sets *numFormats to 0, since callers rely on the count.
    bool wglChoosePixelFormatARB(void* hDC, const int* attribIList, const float* attribFList,
                                 unsigned int maxFormats, int* formats,
                                 unsigned int* numFormats) const;

    bool m_bGL12;
    bool m_bGL13;
    bool m_bGL14;
    bool m_bGL15;
    bool m_bGL20;
    bool m_bDrawRangeElements;
    bool m_bOcclusionQuery;
    bool m_bVertexBufferObject;
    bool m_bTextureCubeMap;
    bool m_bTextureFloat;
    bool m_bPBuffer;
    bool m_bPixelFormat;
    bool m_bFramebufferObject;
    bool m_bLoaded;

private:
    BKGLFunctionTable m_table;
};
