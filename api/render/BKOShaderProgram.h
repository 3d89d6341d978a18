// GLSL shader programs: the text of one shader stage, a vertex and a fragment stage linked
// into a program object of one render context, and the draw context's list of programs by
// id. Every operation needs the OpenGL 2.0 group of the context's extension loader, checks
// that it runs in the right context and state, and reports failures in words to the trace
// output and the caller's error text.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

class BKOGLExtensions;
class BKRenderContext;

// Shader stages of a source.
enum : int
{
    BK_SHADER_STAGE_VERTEX = 0,
    BK_SHADER_STAGE_FRAGMENT = 1,
};

// Formats the message (8-bit printf format, %s takes 16-bit text, %S 8-bit text), writes it
// as one trace line and, when errorText is given, replaces that text with it.
void BKShaderReport(BKString* errorText, const char* format, ...);

// The context's extension loader when the context exists, is current on this thread and
// has OpenGL 2.0; otherwise null after a report to errorText (may be null).
BKOGLExtensions* BKGetGLSLExtensions(BKRenderContext* context, BKString* errorText);
// Context, loader and OpenGL 2.0 present; currentness is not asked.
bool BKIsGLSLSupported(const BKRenderContext* context);

// Info log of a shader or program object, or the text of why there is none.
BKString BKGetShaderInfoLog(BKRenderContext* context, unsigned int shader);
BKString BKGetProgramInfoLog(BKRenderContext* context, unsigned int program);

// The report of pending GL error codes: "OpenGL error: text" for one, "OpenGL errors (n):"
// and one text per line for more; empty for none.
BKString BKFormatGLErrors(const unsigned int* codes, int count);

// Text of one shader stage with the define lines that precede it.
class BKShaderSource : public BKRefCountClass
{
public:
    BKShaderSource(int stage, const BKString& name);

    int GetStage() const { return m_iStage; }
    const BKString& GetName() const { return m_sName; }
    const BKString& GetSource() const { return m_sSource; }
    const BKStringArray& GetDefines() const { return m_asDefines; }

    void SetSource(const BKString& text) { m_sSource = text; }
    // Appends the line "#define text\n"; false when the list cannot grow.
    bool AddDefine(const BKString& text);

    // Shader object name in the current context, 0 on failure (reported to errorText,
    // which may be null).
    unsigned int Compile(BKRenderContext* context, BKString* errorText);

private:
    int m_iStage;
    BKString m_sName;
    BKString m_sSource;
    BKStringArray m_asDefines;
};

// A vertex and a fragment source linked into a program of one render context. It does not
// delete GL objects when destroyed: Disband it first, in its assembly context.
class BKShaderProgram
{
public:
    BKShaderProgram(int id, const BKString& name);
    virtual ~BKShaderProgram();
    BKShaderProgram(const BKShaderProgram&) = delete;
    BKShaderProgram& operator=(const BKShaderProgram&) = delete;

    virtual int GetClassID() const { return 1; }

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }
    const BKString& GetErrorText() const { return m_sError; }

    // A source of the other stage is refused (false, nothing changed); null clears. The
    // next Assemble uses the new source.
    bool SetVertexShaderSource(BKShaderSource* source);
    bool SetFragmentShaderSource(BKShaderSource* source);
    BKShaderSource* GetVertexShaderSource() const { return m_pVertexSource; }
    BKShaderSource* GetFragmentShaderSource() const { return m_pFragmentSource; }

    // Compiles and links in the context; an assembled program is re-linked there.
    bool Assemble(BKRenderContext* context);
    // Deletes the GL objects in the assembly context; true when not assembled.
    bool Disband(BKRenderContext* context);
    bool BeginUse(BKRenderContext* context);
    bool EndUse(BKRenderContext* context);

    bool IsAssembled() const { return m_pAssemblyContext && m_uiProgram != 0; }
    bool IsInUse(const BKRenderContext* context) const
    {
        return context && context == m_pInUseContext;
    }
    BKRenderContext* GetAssemblyContext() const { return m_pAssemblyContext; }
    unsigned int GetProgramObject() const { return m_uiProgram; }
    unsigned int GetVertexShader() const { return m_uiVertexShader; }
    unsigned int GetFragmentShader() const { return m_uiFragmentShader; }

    // Uniforms can be reached only between BeginUse and EndUse. The location, or -1 with
    // a report; extensions is the in-use context's loader or null.
    int GetUniformLocation(const char* name, BKOGLExtensions*& extensions);
    bool SetUniform1f(const char* name, float v0);
    bool SetUniform3f(const char* name, float v0, float v1, float v2);
    bool SetUniform1i(const char* name, int v0);

    // Reads every pending GL error; true (and a report) when there was any.
    bool CheckGLErrors();
    // Writes the info logs of both shaders and the program to the trace.
    void PrintInfoLogs(BKRenderContext* context);

private:
    void DeleteObjects(const BKOGLExtensions& extensions);

    int m_iID;
    BKString m_sName;
    BKShaderSource* m_pVertexSource;
    BKShaderSource* m_pFragmentSource;
    unsigned int m_uiVertexShader;
    unsigned int m_uiFragmentShader;
    unsigned int m_uiProgram;
    BKRenderContext* m_pAssemblyContext;
    BKRenderContext* m_pInUseContext;
    BKString m_sError;
};

// Owning list of programs: removing a program or destroying the list deletes it.
class BKShaderProgramINPArray : public BKTemplateINPArray_NRP<BKShaderProgram>
{
    using Base = BKTemplateINPArray_NRP<BKShaderProgram>;

public:
    // Appends; false for null or when the list cannot grow (the caller keeps the program).
    bool Add(BKShaderProgram* program) { return program && Base::Add(program); }
    // Index of the first program with the id (among the listed indices when given), or -1.
    int FindByID(int id, const BKIntArray* indices = nullptr) const
    {
        return FindIndexByID(id, indices);
    }
    BKShaderProgram* GetByID(int id) const { return Base::GetByID(id); }
    // Removes and deletes the program; false when absent.
    bool RemoveByID(int id) { return Base::RemoveByID(id); }
    // Disbands every program in the context; true when all succeeded.
    bool DisbandAll(BKRenderContext* context);
};
