// Shader sources, programs and the program list over a scripted GL 2.0 driver: what reaches
// the driver in which order, the cleanup after each failure, the source references and the
// trace text of the info logs.
#include "BKOShaderProgram.h"

#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// Values from the OpenGL headers for the shader types and the status and log length queries.
constexpr unsigned int kVertexType = 0x8B31;
constexpr unsigned int kFragmentType = 0x8B30;
constexpr unsigned int kCompileStatus = 0x8B81;
constexpr unsigned int kLinkStatus = 0x8B82;
constexpr unsigned int kInfoLogLength = 0x8B84;

// What the scripted driver answers and what it was asked.
struct Script
{
    // Number of the last shader handed out. It is raised before use, so the first shader is 1 and
    // 0 stays free to mean failure.
    unsigned int nextShader = 0;
    // The number each glCreateProgram call answers with; 0 plays a driver that cannot create one.
    unsigned int program = 0;
    std::map<unsigned int, bool> compiles; // by shader type
    std::string shaderLog;
    bool links = true;
    std::string programLog;

    std::vector<unsigned int> createdTypes;
    std::vector<std::string> sourceStrings;
    // -1 means that glShaderSource was not called.
    int sourceCount = -1;
    // Whether a length array was passed. Without one, GL takes each string as ending at its zero
    // byte.
    bool sourceLengths = false;
    // Attach, detach, link, delete, use and float uniform calls in the order they arrive. Creating
    // and compiling leave no entry here.
    std::vector<std::string> calls;
};
// Global because GL entry points are plain functions with no argument through which a test object
// could be passed.
Script g;

// Type of each shader handed out. Deleting does not remove it, so numbers stay known until SetUp
// clears the map.
std::map<unsigned int, unsigned int> g_shaderTypes;

// Follows the GL rule for logs: at most bufSize - 1 characters and a zero byte, with a reported
// length that leaves the zero out. A 16-character log needs a buffer of 17. The buffer size must
// be at least 1.
void CopyLog(const std::string& log, int bufSize, int* length, char* out)
{
    const int n = std::min<int>(bufSize - 1, static_cast<int>(log.size()));
    std::copy(log.begin(), log.begin() + n, out);
    out[n] = 0;
    if (length)
        *length = n;
}

unsigned int FakeCreateShader(unsigned int type)
{
    // Recorded before the check for 0, so that a test can see an invalid type was asked for.
    g.createdTypes.push_back(type);
    if (type == 0)
        return 0;
    const unsigned int shader = ++g.nextShader;
    g_shaderTypes[shader] = type;
    return shader;
}
// Copies the strings during the call, as the caller need not keep them afterwards. They are read
// up to their zero byte.
void FakeShaderSource(unsigned int, int count, const char* const* strings, const int* lengths)
{
    g.sourceCount = count;
    g.sourceLengths = lengths != nullptr;
    for (int i = 0; i < count; ++i)
        g.sourceStrings.emplace_back(strings[i]);
}
void FakeCompileShader(unsigned int) {}
// The compile result depends on the shader's type, so a test can let one stage fail and the other
// pass. The log length counts the closing zero byte, and an empty log reports 0, as in GL.
void FakeGetShaderiv(unsigned int shader, unsigned int pname, int* params)
{
    if (pname == kCompileStatus)
        *params = g.compiles[g_shaderTypes[shader]] ? 1 : 0;
    else if (pname == kInfoLogLength)
        *params = g.shaderLog.empty() ? 0 : static_cast<int>(g.shaderLog.size()) + 1;
}
void FakeGetShaderInfoLog(unsigned int, int bufSize, int* length, char* log)
{
    CopyLog(g.shaderLog, bufSize, length, log);
}
unsigned char FakeIsShader(unsigned int shader)
{
    return g_shaderTypes.count(shader) ? 1 : 0;
}
// Only notes the call, which lets the tests check the order of cleanup.
void FakeDeleteShader(unsigned int shader)
{
    g.calls.push_back("deleteShader " + std::to_string(shader));
}
// Gives the same number each time, so a program assembled again is 50 once more while its shaders
// get new numbers.
unsigned int FakeCreateProgram()
{
    return g.program;
}
void FakeDeleteProgram(unsigned int program)
{
    g.calls.push_back("deleteProgram " + std::to_string(program));
}
void FakeAttachShader(unsigned int program, unsigned int shader)
{
    g.calls.push_back("attach " + std::to_string(program) + " " + std::to_string(shader));
}
void FakeDetachShader(unsigned int program, unsigned int shader)
{
    g.calls.push_back("detach " + std::to_string(program) + " " + std::to_string(shader));
}
void FakeLinkProgram(unsigned int program)
{
    g.calls.push_back("link " + std::to_string(program));
}
void FakeGetProgramiv(unsigned int, unsigned int pname, int* params)
{
    if (pname == kLinkStatus)
        *params = g.links ? 1 : 0;
    else if (pname == kInfoLogLength)
        *params = g.programLog.empty() ? 0 : static_cast<int>(g.programLog.size()) + 1;
}
void FakeGetProgramInfoLog(unsigned int, int bufSize, int* length, char* log)
{
    CopyLog(g.programLog, bufSize, length, log);
}
unsigned char FakeIsProgram(unsigned int program)
{
    return program == g.program ? 1 : 0;
}
void FakeUseProgram(unsigned int program)
{
    g.calls.push_back("use " + std::to_string(program));
}
// Knows one uniform, "scale" at location 7. GL answers -1 for a name the program does not have.
int FakeGetUniformLocation(unsigned int, const char* name)
{
    return std::string(name) == "scale" ? 7 : -1;
}
void FakeUniform1f(int location, float)
{
    g.calls.push_back("uniform1f " + std::to_string(location));
}
void FakeUniform1i(int, int) {}
void FakeUniform3f(int, float, float, float) {}

class ScriptDriver : public BKGLDriver
{
public:
    const char* version = "2.1 Mesa";
    const char* GetVersionString() override { return version; }
    // With both extension strings empty, the version string is what tells one scripted driver from
    // another.
    const char* GetExtensionsString() override { return ""; }
    const char* GetWindowSystemExtensions() override { return ""; }
    void* GetProcAddress(const char* name) override
    {
        static const std::map<std::string, void*> functions = {
            {"glCreateShader", reinterpret_cast<void*>(&FakeCreateShader)},
            {"glShaderSource", reinterpret_cast<void*>(&FakeShaderSource)},
            {"glCompileShader", reinterpret_cast<void*>(&FakeCompileShader)},
            {"glGetShaderiv", reinterpret_cast<void*>(&FakeGetShaderiv)},
            {"glGetShaderInfoLog", reinterpret_cast<void*>(&FakeGetShaderInfoLog)},
            {"glIsShader", reinterpret_cast<void*>(&FakeIsShader)},
            {"glDeleteShader", reinterpret_cast<void*>(&FakeDeleteShader)},
            {"glCreateProgram", reinterpret_cast<void*>(&FakeCreateProgram)},
            {"glDeleteProgram", reinterpret_cast<void*>(&FakeDeleteProgram)},
            {"glAttachShader", reinterpret_cast<void*>(&FakeAttachShader)},
            {"glDetachShader", reinterpret_cast<void*>(&FakeDetachShader)},
            {"glLinkProgram", reinterpret_cast<void*>(&FakeLinkProgram)},
            {"glGetProgramiv", reinterpret_cast<void*>(&FakeGetProgramiv)},
            {"glGetProgramInfoLog", reinterpret_cast<void*>(&FakeGetProgramInfoLog)},
            {"glIsProgram", reinterpret_cast<void*>(&FakeIsProgram)},
            {"glUseProgram", reinterpret_cast<void*>(&FakeUseProgram)},
            {"glGetUniformLocation", reinterpret_cast<void*>(&FakeGetUniformLocation)},
            {"glUniform1f", reinterpret_cast<void*>(&FakeUniform1f)},
            {"glUniform1i", reinterpret_cast<void*>(&FakeUniform1i)},
            {"glUniform3f", reinterpret_cast<void*>(&FakeUniform3f)},
        };
        // Any non-null address will do for a function that is merely looked up, but it must never
        // be called.
        auto it = functions.find(name);
        // Entry points these tests never call only have to be found.
        return it != functions.end() ? it->second : static_cast<void*>(&m_dummy);
    }

private:
    char m_dummy = 0;
};

// A render context that is current when told so, with a loader over the scripted driver.
class ScriptContext : public BKRenderContext
{
public:
    // The version has to be set before Load, which asks the driver for it. The driver lives only
    // as long as this constructor.
    explicit ScriptContext(const char* version = "2.1 Mesa")
    {
        ScriptDriver driver;
        driver.version = version;
        GetExtensions()->Load(driver);
    }
    // Tests clear this to play a context that is not current; the version and the loaded functions
    // stay as they are.
    bool current = true;

    bool IsCreated() const override { return true; }
    void Destroy() override {}
    bool MakeCurrent() override { return true; }
    void DoneCurrent() override {}
    bool IsCurrent() const override { return current; }
    void SwapBuffers(bool) override {}
    BKHWND GetHWND() const override { return 0; }
    BKHDC GetHDC() const override { return nullptr; }
    bool IsValid() const override { return true; }
};

// Returns a std::string because the text from GetAscii belongs to the local copy. A null result
// becomes an empty string.
std::string U8(const BKString& text)
{
    BKString copy(text);
    const char* ascii = copy.GetAscii();
    return ascii ? ascii : "";
}

class ShaderProgramScript : public ::testing::Test
{
protected:
    // Sets up a driver where everything succeeds. Tests that loop over cases call it again for
    // each one, so that shader numbers restart at 1 and no calls are left over. It does not reset
    // m_context.
    void SetUp() override
    {
        g = Script();
        g.program = 50;
        g.compiles = {{kVertexType, true}, {kFragmentType, true}};
        g_shaderTypes.clear();
    }

    // Program 1 "p" with both stages.
    void SetBothSources(BKShaderProgram& program)
    {
        // A new source starts without references and the program takes one, so the program becomes
        // its only owner and nothing is released here.
        auto* vs = new BKShaderSource(BK_SHADER_STAGE_VERTEX, BKString("v.vert"));
        vs->SetSource(BKString("void main() {}"));
        auto* fs = new BKShaderSource(BK_SHADER_STAGE_FRAGMENT, BKString("f.frag"));
        fs->SetSource(BKString("void main() {}"));
        ASSERT_TRUE(program.SetVertexShaderSource(vs));
        ASSERT_TRUE(program.SetFragmentShaderSource(fs));
    }

    ScriptContext m_context;
};
} // namespace

TEST_F(ShaderProgramScript, DefineLinesPrecedeTheSourceAsSeparateStrings)
{
    BKShaderSource source(BK_SHADER_STAGE_FRAGMENT, BKString("f.frag"));
    source.SetSource(BKString("void main() {}"));
    ASSERT_TRUE(source.AddDefine(BKString("KERNEL 5")));
    ASSERT_TRUE(source.AddDefine(BKString("SMOOTH")));
    BKString error;
    EXPECT_EQ(source.Compile(&m_context, &error), 1u);
    // Two defines and the source. GL joins the strings, so each define needs its own line end or
    // it would run into the next text.
    EXPECT_EQ(g.sourceCount, 3);
    EXPECT_FALSE(g.sourceLengths);
    const std::vector<std::string> want = {"#define KERNEL 5\n", "#define SMOOTH\n",
                                           "void main() {}"};
    EXPECT_EQ(g.sourceStrings, want);
    EXPECT_TRUE(error.IsEmpty());
}

TEST_F(ShaderProgramScript, CompileFailuresByStage)
{
    // Stage 0 is vertex, 1 is fragment and 7 is neither: it turns into type 0, which the driver
    // refuses, and its message has no stage name between the two spaces. A missing source is
    // noticed before a shader is created.
    struct Case
    {
        int stage;
        const char* text;
        bool compiles;
        const char* log;
        unsigned int wantType; // 1: no shader object asked for
        const char* wantError;
    } cases[] = {
        {0, "", true, "", 1, "Cannot compile vertex shader, no source code has been set."},
        {1, "", true, "", 1, "Cannot compile fragment shader, no source code has been set."},
        {7, "x", true, "", 0, "Error creating  shader object handle."},
        {0, "x", false, "", kVertexType, "Error compiling vertex shader: 'src'"},
        {1, "x", false, "0:1(1): error: syntax error\n", kFragmentType,
         "Error compiling fragment shader: 'src'\n  0:1(1): error: syntax error\n"},
        // The log is text, never a format.
        {1, "x", false, "%s %d %n", kFragmentType,
         "Error compiling fragment shader: 'src'\n  %s %d %n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wantError);
        // Starts the numbering again, so the failed shader is number 1 in each case.
        SetUp();
        g.compiles = {{kVertexType, c.compiles}, {kFragmentType, c.compiles}};
        g.shaderLog = c.log;
        BKShaderSource source(c.stage, BKString("src"));
        source.SetSource(BKString(c.text));
        BKString error;
        EXPECT_EQ(source.Compile(&m_context, &error), 0u);
        EXPECT_EQ(U8(error), c.wantError);
        if (c.wantType == 1)
            EXPECT_TRUE(g.createdTypes.empty());
        else
            EXPECT_EQ(g.createdTypes, std::vector<unsigned int>{c.wantType});
        if (!c.compiles)
        {
            // Compile itself deletes the shader it could not compile; the caller gets 0 and has
            // nothing to clean up.
            EXPECT_EQ(g.calls, std::vector<std::string>{"deleteShader 1"});
        }
    }
}

TEST_F(ShaderProgramScript, ContextChecksComeFirst)
{
    // Starts with old text to show that a failure replaces it.
    BKString error(u"old");
    EXPECT_EQ(BKGetGLSLExtensions(nullptr, &error), nullptr);
    EXPECT_EQ(U8(error), "RenderContext is NULL.");
    EXPECT_FALSE(BKIsGLSLSupported(nullptr));

    m_context.current = false;
    EXPECT_EQ(BKGetGLSLExtensions(&m_context, &error), nullptr);
    EXPECT_EQ(U8(error), "RenderContext is not current.");
    EXPECT_TRUE(BKIsGLSLSupported(&m_context)) << "currentness is not asked";

    // This context is current, so the check gets as far as the version, and 1.5 is below the
    // required 2.0.
    ScriptContext old("1.5 Mesa");
    EXPECT_FALSE(BKIsGLSLSupported(&old));
    EXPECT_EQ(BKGetGLSLExtensions(&old, &error), nullptr);
    EXPECT_EQ(U8(error), "GLSL not supported (requires OpenGL 2.0).");
    // The error text may be left out: the failure still returns null, here because the context is
    // not current.
    EXPECT_EQ(BKGetGLSLExtensions(&m_context, nullptr), nullptr);
    m_context.current = true;
    EXPECT_EQ(BKGetGLSLExtensions(&m_context, nullptr), m_context.GetExtensions());
}

TEST_F(ShaderProgramScript, AssemblyFailuresReleaseWhatWasMade)
{
    struct Case
    {
        const char* what;
        unsigned int program;
        bool vertexCompiles;
        bool fragmentCompiles;
        bool links;
        // Expected cleanup, in order. The program object is made first, then the vertex and the
        // fragment shader. A stage that fails deletes its own shader, then the program goes, then
        // a vertex shader already compiled. After a failed link both shaders are detached and
        // deleted before the program.
        std::vector<std::string> calls;
        const char* wantError;
    } cases[] = {
        {"no program object",
         0,
         true,
         true,
         true,
         {},
         "Error creating program object handle for program 'p'."},
        {"vertex",
         50,
         false,
         true,
         true,
         {"deleteShader 1", "deleteProgram 50"},
         "Error compiling vertex shader for program 'p'\nError compiling vertex shader: 'v.vert'"},
        {"fragment",
         50,
         true,
         false,
         true,
         {"deleteShader 2", "deleteProgram 50", "deleteShader 1"},
         "Error compiling fragment shader for program 'p'\n"
         "Error compiling fragment shader: 'f.frag'"},
        {"link",
         50,
         true,
         true,
         false,
         {"attach 50 1", "attach 50 2", "link 50", "detach 50 1", "detach 50 2", "deleteShader 1",
          "deleteShader 2", "deleteProgram 50"},
         "Error linking program 'p':\n  unresolved shade"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        g.program = c.program;
        g.compiles = {{kVertexType, c.vertexCompiles}, {kFragmentType, c.fragmentCompiles}};
        g.links = c.links;
        // Set in each case, but only the link failure reaches the point where it is read.
        g.programLog = "unresolved shade";
        BKShaderProgram program(1, BKString("p"));
        SetBothSources(program);
        EXPECT_FALSE(program.Assemble(&m_context));
        EXPECT_EQ(g.calls, c.calls);
        EXPECT_EQ(U8(program.GetErrorText()), c.wantError);
        EXPECT_FALSE(program.IsAssembled());
        // After a failure no object number may remain, or a later cleanup would delete the same
        // objects twice.
        EXPECT_EQ(program.GetProgramObject(), 0u);
        EXPECT_EQ(program.GetVertexShader(), 0u);
        EXPECT_EQ(program.GetFragmentShader(), 0u);
        EXPECT_EQ(program.GetAssemblyContext(), nullptr);
    }
}

TEST_F(ShaderProgramScript, ReassemblyDisbandsFirstAndUniformsNeedUse)
{
    BKShaderProgram program(1, BKString("p"));
    SetBothSources(program);
    ASSERT_TRUE(program.Assemble(&m_context));
    EXPECT_EQ(g.calls, (std::vector<std::string>{"attach 50 1", "attach 50 2", "link 50"}));
    g.calls.clear();
    ASSERT_TRUE(program.Assemble(&m_context));
    // The old objects go before new ones are made. The shader numbers run on to 3 and 4, while the
    // driver gives out program 50 again. No detach calls are made here, unlike after a failed
    // link.
    EXPECT_EQ(g.calls,
              (std::vector<std::string>{"deleteShader 1", "deleteShader 2", "deleteProgram 50",
                                        "attach 50 3", "attach 50 4", "link 50"}));
    EXPECT_EQ(program.GetVertexShader(), 3u);

    g.calls.clear();
    // Assembled is not enough: a uniform needs the context that BeginUse provides.
    EXPECT_FALSE(program.SetUniform1f("scale", 2.0f));
    EXPECT_EQ(U8(program.GetErrorText()), "RenderContext is NULL.");
    ASSERT_TRUE(program.BeginUse(&m_context));
    EXPECT_TRUE(program.SetUniform1f("scale", 2.0f));
    EXPECT_FALSE(program.SetUniform1f("gone", 2.0f));
    EXPECT_EQ(U8(program.GetErrorText()),
              "Could not get location for uniform 'gone' in program 'p'");
    EXPECT_TRUE(program.EndUse(&m_context));
    // The unknown uniform left no call, as it was refused once its location came back as -1.
    // EndUse selects program 0, which means none.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"use 50", "uniform1f 7", "use 0"}));

    // A context that is not current stops every step before GL.
    m_context.current = false;
    g.calls.clear();
    EXPECT_FALSE(program.BeginUse(&m_context));
    EXPECT_FALSE(program.Disband(&m_context));
    // A refused Disband must keep the program assembled, so that its objects can still be released
    // when the context is current again.
    EXPECT_TRUE(program.IsAssembled());
    EXPECT_TRUE(g.calls.empty());
    m_context.current = true;
    EXPECT_TRUE(program.Disband(&m_context));
}

TEST_F(ShaderProgramScript, SourcesAreHeldByReferenceAndStageChecked)
{
    auto* vs = new BKShaderSource(BK_SHADER_STAGE_VERTEX, BKString("v"));
    auto* fs = new BKShaderSource(BK_SHADER_STAGE_FRAGMENT, BKString("f"));
    // The test's own references keep both sources alive, so their counts can be read after the
    // program is gone.
    BKRefCountClass::AddRef(vs);
    BKRefCountClass::AddRef(fs);
    {
        BKShaderProgram program(1, BKString("p"));
        EXPECT_FALSE(program.SetVertexShaderSource(fs));
        EXPECT_EQ(U8(program.GetErrorText()),
                  "Trying to set vertex shader source form fragment shader source object");
        EXPECT_FALSE(program.SetFragmentShaderSource(vs));
        EXPECT_EQ(U8(program.GetErrorText()),
                  "Trying to set fragment shader source form vertex shader source object");
        EXPECT_EQ(program.GetVertexShaderSource(), nullptr);
        // A refused source gains no reference; the one left is the test's.
        EXPECT_EQ(BKRefCountClass::GetRefCount(fs), 1);

        ASSERT_TRUE(program.SetVertexShaderSource(vs));
        ASSERT_TRUE(program.SetVertexShaderSource(vs)) << "setting the same source keeps it";
        ASSERT_TRUE(program.SetFragmentShaderSource(fs));
        // One reference from the test and one from the program. Setting the vertex source twice
        // must not count twice.
        EXPECT_EQ(BKRefCountClass::GetRefCount(vs), 2);
        EXPECT_EQ(BKRefCountClass::GetRefCount(fs), 2);
        // Null takes the source out and gives its reference back.
        ASSERT_TRUE(program.SetFragmentShaderSource(nullptr));
        EXPECT_EQ(BKRefCountClass::GetRefCount(fs), 1);
        EXPECT_EQ(program.GetFragmentShaderSource(), nullptr);
    }
    EXPECT_EQ(BKRefCountClass::GetRefCount(vs), 1) << "the program released its source";
    EXPECT_EQ(std::u16string(vs->GetClassName()), u"BKShaderSource");
    BKRefCountClass::Release(vs);
    BKRefCountClass::Release(fs);
}

TEST_F(ShaderProgramScript, ProgramListFindsRemovesAndDisbandsAll)
{
    // Serves as a witness: when program b is deleted, its reference to this source disappears.
    auto* held = new BKShaderSource(BK_SHADER_STAGE_VERTEX, BKString("v"));
    held->SetSource(BKString("void main() {}"));
    BKRefCountClass::AddRef(held);
    BKShaderProgramINPArray list;
    EXPECT_FALSE(list.Add(nullptr));
    // a and c share an ID on purpose. The search returns the first match, index 0, unless a subset
    // says where to look.
    auto* a = new BKShaderProgram(10010, BKString("a"));
    auto* b = new BKShaderProgram(10020, BKString("b"));
    auto* c = new BKShaderProgram(10010, BKString("c"));
    ASSERT_TRUE(b->SetVertexShaderSource(held));
    ASSERT_TRUE(list.Add(a) && list.Add(b) && list.Add(c));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.FindByID(10010), 0);
    // A subset lists positions in the array, not IDs. With only position 2 allowed, the search
    // skips a and finds c.
    BKIntArray subset;
    ASSERT_TRUE(subset.Add(2));
    EXPECT_EQ(list.FindByID(10010, &subset), 2);
    EXPECT_EQ(list.FindByID(10030), -1);
    EXPECT_EQ(list.GetByID(10020), b);

    // a has no sources and b only a vertex source; both still assemble, so a missing stage is no
    // error.
    ASSERT_TRUE(a->Assemble(&m_context));
    ASSERT_TRUE(b->Assemble(&m_context));
    ASSERT_TRUE(b->BeginUse(&m_context));
    EXPECT_FALSE(list.DisbandAll(&m_context)) << "b is in use";
    EXPECT_FALSE(a->IsAssembled()) << "the others are still tried";
    EXPECT_TRUE(b->IsAssembled());
    ASSERT_TRUE(b->EndUse(&m_context));
    // Once b is no longer in use, the same call succeeds, and a, already disbanded, does not make
    // it fail.
    EXPECT_TRUE(list.DisbandAll(&m_context));

    // Removing deletes the program, so b must not be used from here on.
    EXPECT_TRUE(list.RemoveByID(10020));
    EXPECT_EQ(BKRefCountClass::GetRefCount(held), 1) << "the removed program was deleted";
    EXPECT_FALSE(list.RemoveByID(10020));
    EXPECT_EQ(list.GetCount(), 2);
    BKRefCountClass::Release(held);
}

TEST_F(ShaderProgramScript, InfoLogsAreTracedInOrder)
{
    g.shaderLog = "";
    g.programLog = "linked fine";
    BKShaderProgram program(1, BKString("legend"));
    SetBothSources(program);
    ASSERT_TRUE(program.Assemble(&m_context));
    // Capturing starts after Assemble, so only the output of PrintInfoLogs is compared.
    testing::internal::CaptureStdout();
    program.PrintInfoLogs(&m_context);
    const std::string out = testing::internal::GetCapturedStdout();
    // An empty shader log is noted on the line of its label, while the program's log stands below
    // a rule of its own.
    const std::string want = "\n"
                             "Info logs for shader program 'legend'\n" +
                             std::string(72, '=') +
                             "\n"
                             "Vertex shader:   <log empty>\n"
                             "Fragment shader: <log empty>\n"
                             "\n"
                             "Shader program:\n" +
                             std::string(39, '-') +
                             "\n"
                             "linked fine\n"
                             "\n"
                             "===\n";
    EXPECT_EQ(out, want);
}

TEST(ShaderGLErrors, FormatsEveryPendingError)
{
    // No codes give an empty text, one code a single line, and several a count followed by one
    // line each.
    struct Case
    {
        std::vector<unsigned int> codes;
        const char* want;
    } cases[] = {
        {{}, ""},
        {{0x0500}, "OpenGL error: invalid enumerant"},
        {{0x0500, 0x0501, 0x0505},
         "OpenGL errors (3):\ninvalid enumerant\ninvalid value\nout of memory"},
    };
    // With no codes the count is 0 and the pointer may be null, so it must not be read.
    for (const Case& c : cases)
        EXPECT_EQ(U8(BKFormatGLErrors(c.codes.data(), static_cast<int>(c.codes.size()))), c.want);
}
