// GLSL programs on off-screen contexts: compile, link and draw with exact pixels read back,
// the driver's logs in the failure reports, the use and assembly rules across two contexts,
// and the refusal of every GL step on a driver without OpenGL 2.0.
#include "BKOShaderProgram.h"

#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The byte order matches a GL_RGBA, GL_UNSIGNED_BYTE read, so glReadPixels fills a vector of these
// directly.
struct RGBA
{
    uint8_t r, g, b, a;
    bool operator==(const RGBA&) const = default;
};

// Side of the square p-buffer, viewport and projection. It must stay above 6 to leave black pixels
// around the quad on all sides.
constexpr int kSize = 8;

bool OnGL11Profile()
{
    const char* value = std::getenv("MESA_GL_VERSION_OVERRIDE");
    return value && std::strcmp(value, "1.1") == 0;
}

// Copies the characters into a std::string before the local copy is destroyed, so the result stays
// valid when the program's error text changes later. A null pointer becomes an empty string.
std::string U8(const BKString& text)
{
    BKString copy(text);
    const char* ascii = copy.GetAscii();
    return ascii ? ascii : "";
}

// A text shorter than the prefix compares unequal and gives false.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// ftransform() uses the fixed-function matrices, so the projection set in DrawQuad places the quad
// identically with and without a program.
const char* const kVertexText = "void main() { gl_Position = ftransform(); }\n";
// SCALE comes from a define line, so a define that does not reach the compiler fails it.
const char* const kFragmentText =
    "uniform vec3 color;\n"
    "uniform float blue;\n"
    "uniform int green;\n"
    "void main() {\n"
    "  gl_FragColor = vec4(color.r * SCALE, float(green), blue, 1.0);\n"
    "}\n";

// Returns a raw pointer, which the tests hand to a program and do not delete themselves.
BKShaderSource* NewSource(int stage, const char* name, const char* text)
{
    BKShaderSource* source = new BKShaderSource(stage, BKString(name));
    source->SetSource(BKString(text));
    return source;
}

// A program holding the only references to its new sources.
BKShaderProgram* NewProgram(int id, const char* name, const char* vertexText,
                            const char* fragmentText, const char* define = nullptr)
{
    BKShaderProgram* program = new BKShaderProgram(id, BKString(name));
    // A null text leaves that stage without a source.
    if (vertexText)
    {
        BKShaderSource* vs = NewSource(BK_SHADER_STAGE_VERTEX, "quad.vert", vertexText);
        EXPECT_TRUE(program->SetVertexShaderSource(vs));
    }
    if (fragmentText)
    {
        BKShaderSource* fs = NewSource(BK_SHADER_STAGE_FRAGMENT, "quad.frag", fragmentText);
        // Without a define kFragmentText does not compile, as SCALE is then unknown. Leaving it
        // out suits only tests that are refused before the compiler runs.
        if (define)
        {
            EXPECT_TRUE(fs->AddDefine(BKString(define)));
        }
        EXPECT_TRUE(program->SetFragmentShaderSource(fs));
    }
    return program;
}

// Black background and a quad over x in [2, 6), y in [1, 5) in the current colour or program.
void DrawQuad()
{
    // Sets neither a colour nor a program, so the caller chooses both before the call. The
    // matrices and the cleared background are set anew each time.
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glVertex2f(2, 1);
    glVertex2f(6, 1);
    glVertex2f(6, 5);
    glVertex2f(2, 5);
    glEnd();
    glFinish();
}

// Expects the given colour in the quad's 16 pixels and opaque black elsewhere. It reports the
// first three wrong pixels itself and returns the full count.
int CountWrongPixels(const RGBA& inside)
{
    std::vector<RGBA> pixels(kSize * kSize, RGBA{1, 2, 3, 4});
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // The edges lie on whole coordinates and pixel centres on halves, so in x the centres
            // 2.5 to 5.5 are inside, which are the pixels 2 to 5.
            const bool in = x >= 2 && x < 6 && y >= 1 && y < 5;
            const RGBA want = in ? inside : RGBA{0, 0, 0, 255};
            const RGBA got = pixels[static_cast<size_t>(y) * kSize + x];
            if (!(got == want) && ++wrong <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.r) << ","
                              << int(got.g) << "," << int(got.b) << "," << int(got.a);
        }
    return wrong;
}

class ShaderProgramGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        // Checked before a context is created, so these tests are skipped as a whole on the 1.1
        // profile, which has its own test at the end.
        if (OnGL11Profile())
            GTEST_SKIP() << "the driver offers no OpenGL 2.0";
        ASSERT_TRUE(m_context.CreatePBuffer(BKIntPair(kSize, kSize)));
        // The context stays current for the test body. A test that creates or switches to another
        // context has to make this one current again itself.
        ASSERT_TRUE(m_context.MakeCurrent());
        ASSERT_TRUE(BKIsGLSLSupported(&m_context));
    }
    // Also runs after a skipped SetUp and after tests that have released the context themselves,
    // so it must cope with a context that is not current.
    void TearDown() override { m_context.DoneCurrent(); }

    BKRenderContextWin m_context;
};
} // namespace

TEST_F(ShaderProgramGL, LinkedProgramDrawsWithItsUniformsUntilEndUse)
{
    BKShaderProgram* program = NewProgram(10001, "quad", kVertexText, kFragmentText, "SCALE 2.0");
    // Assembling compiles both sources and links them. It must succeed before BeginUse is allowed,
    // and a failure prints the program's own error text.
    ASSERT_TRUE(program->Assemble(&m_context)) << U8(program->GetErrorText());
    EXPECT_TRUE(program->IsAssembled());
    EXPECT_EQ(program->GetAssemblyContext(), &m_context);
    EXPECT_NE(program->GetVertexShader(), 0u);
    EXPECT_NE(program->GetFragmentShader(), 0u);

    ASSERT_TRUE(program->BeginUse(&m_context));
    EXPECT_TRUE(program->IsInUse(&m_context));
    // Only color.r reaches the output: 0.5 * SCALE 2.0 = 1.0, so red is 255. Green and blue come
    // from the other two uniforms, so 0.25 and 0.75 must not show up. Without the define's value
    // red would be about half.
    EXPECT_TRUE(program->SetUniform3f("color", 0.5f, 0.25f, 0.75f));
    EXPECT_TRUE(program->SetUniform1f("blue", 1.0f));
    EXPECT_TRUE(program->SetUniform1i("green", 0));
    DrawQuad();
    EXPECT_EQ(CountWrongPixels(RGBA{255, 0, 255, 255}), 0);

    ASSERT_TRUE(program->EndUse(&m_context));
    EXPECT_FALSE(program->IsInUse(&m_context));
    // The program ignores this colour. Green pixels therefore prove that the fixed pipeline is
    // active again.
    glColor3ub(0, 255, 0);
    DrawQuad();
    EXPECT_EQ(CountWrongPixels(RGBA{0, 255, 0, 255}), 0) << "fixed function after EndUse";

    // Allowed only after EndUse, because a program in use refuses to be disbanded. Afterwards the
    // object handle and the assembly context are both reset.
    EXPECT_TRUE(program->Disband(&m_context));
    EXPECT_FALSE(program->IsAssembled());
    EXPECT_EQ(program->GetProgramObject(), 0u);
    EXPECT_EQ(program->GetAssemblyContext(), nullptr);
    delete program;
}

TEST_F(ShaderProgramGL, CompileFailuresCarryTheDriverLogAndLeaveNoObjects)
{
    // The semicolon after the assignment is missing, a syntax error in either stage.
    const char* const kBroken = "void main() { gl_FragColor = vec4(1.0) }\n";
    struct Case
    {
        const char* vertex;
        const char* fragment;
        // The fixed start of the report: the program's line, the source's line, then the driver's
        // log indented by two spaces.
        const char* prefix;
    } cases[] = {
        {kBroken, kFragmentText,
         "Error compiling vertex shader for program 'bad'\n"
         "Error compiling vertex shader: 'quad.vert'\n  "},
        {kVertexText, kBroken,
         "Error compiling fragment shader for program 'bad'\n"
         "Error compiling fragment shader: 'quad.frag'\n  "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prefix);
        BKShaderProgram program(1, BKString("bad"));
        BKShaderSource* vs = NewSource(BK_SHADER_STAGE_VERTEX, "quad.vert", c.vertex);
        BKShaderSource* fs = NewSource(BK_SHADER_STAGE_FRAGMENT, "quad.frag", c.fragment);
        // Needed in the first case, where the fragment source is the valid one, so that the broken
        // vertex source is the only error.
        fs->AddDefine(BKString("SCALE 1.0"));
        program.SetVertexShaderSource(vs);
        program.SetFragmentShaderSource(fs);

        EXPECT_FALSE(program.Assemble(&m_context));
        const std::string error = U8(program.GetErrorText());
        EXPECT_TRUE(StartsWith(error, c.prefix)) << error;
        // The log's wording depends on the driver, so the test asks only that some text follows
        // the prefix.
        EXPECT_GT(error.size(), std::strlen(c.prefix)) << "the info log follows";
        EXPECT_FALSE(program.IsAssembled());
        // In the second case the vertex shader had compiled before the fragment shader failed, so
        // it too must be deleted and its handle reset.
        EXPECT_EQ(program.GetProgramObject(), 0u);
        EXPECT_EQ(program.GetVertexShader(), 0u);
        EXPECT_EQ(program.GetFragmentShader(), 0u);
        // This refusal replaces the compile error, which is why that text was copied first.
        EXPECT_FALSE(program.BeginUse(&m_context));
        EXPECT_EQ(U8(program.GetErrorText()),
                  "Program 'bad' must be assembled before calling BeginUse");
    }
}

TEST_F(ShaderProgramGL, LinkFailureReportsTheProgramLogAndDeletesEverything)
{
    // Declared but never defined: compiles, and only the linker finds it missing.
    BKShaderProgram* program =
        NewProgram(2, "unresolved", kVertexText,
                   "float shade();\nvoid main() { gl_FragColor = vec4(shade()); }\n");
    EXPECT_FALSE(program->Assemble(&m_context));
    const std::string error = U8(program->GetErrorText());
    EXPECT_TRUE(StartsWith(error, "Error linking program 'unresolved':\n  ")) << error;
    EXPECT_FALSE(program->IsAssembled());
    EXPECT_EQ(program->GetProgramObject(), 0u);
    EXPECT_EQ(program->GetVertexShader(), 0u);
    EXPECT_EQ(program->GetFragmentShader(), 0u);
    // Reading the GL errors may overwrite the program's error text, so this comes after the checks
    // on it.
    EXPECT_FALSE(program->CheckGLErrors()) << "the cleanup leaves no GL error";
    delete program;
}

TEST_F(ShaderProgramGL, UseRulesAndUniformLookup)
{
    BKShaderProgram* program = NewProgram(3, "rules", kVertexText, kFragmentText, "SCALE 1.0");
    ASSERT_TRUE(program->Assemble(&m_context));

    // Being assembled is not enough to set a uniform: the program must be in use, and the call
    // fails without changing anything.
    EXPECT_FALSE(program->SetUniform1f("blue", 1.0f)) << "not in use";
    EXPECT_EQ(U8(program->GetErrorText()), "RenderContext is NULL.");
    EXPECT_FALSE(program->EndUse(&m_context));
    EXPECT_EQ(U8(program->GetErrorText()),
              "Trying to call EndUse, but the program 'rules' is not currently in use.");

    ASSERT_TRUE(program->BeginUse(&m_context));
    // Uses do not nest. The second call fails and the first one stays in force, so a single EndUse
    // ends it.
    EXPECT_FALSE(program->BeginUse(&m_context));
    EXPECT_EQ(U8(program->GetErrorText()),
              "Trying to call BeginUse on program 'rules' while it is in use.");
    EXPECT_TRUE(program->IsInUse(&m_context));

    BKOGLExtensions* ext = nullptr;
    // Neither shader declares this name. The extensions pointer is filled in even though the
    // lookup fails.
    EXPECT_EQ(program->GetUniformLocation("unused", ext), -1);
    EXPECT_EQ(ext, m_context.GetExtensions());
    EXPECT_EQ(U8(program->GetErrorText()),
              "Could not get location for uniform 'unused' in program 'rules'");
    // The shader reads color.r, so the linker keeps the uniform. Zero is a valid location, and
    // only -1 means not found.
    EXPECT_GE(program->GetUniformLocation("color", ext), 0);

    // Neither Disband nor Assemble may pull the program away while it is in use. Both fail and
    // leave it assembled.
    EXPECT_FALSE(program->Disband(&m_context));
    EXPECT_EQ(U8(program->GetErrorText()),
              "Cannot disband program 'rules', program is currently in use");
    EXPECT_FALSE(program->Assemble(&m_context));
    EXPECT_EQ(U8(program->GetErrorText()),
              "Cannot assemble program 'rules', program is currently in use");
    EXPECT_TRUE(program->IsAssembled());

    ASSERT_TRUE(program->EndUse(&m_context));
    // Assembling again re-links in the same context, and the program still draws.
    ASSERT_TRUE(program->Assemble(&m_context)) << U8(program->GetErrorText());
    ASSERT_TRUE(program->BeginUse(&m_context));
    // Linking resets uniforms to zero, so all three are set again. With SCALE 1.0 red is 1, green
    // is 1 and blue is 0, which gives yellow.
    EXPECT_TRUE(program->SetUniform3f("color", 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(program->SetUniform1f("blue", 0.0f));
    EXPECT_TRUE(program->SetUniform1i("green", 1));
    DrawQuad();
    EXPECT_EQ(CountWrongPixels(RGBA{255, 255, 0, 255}), 0);
    EXPECT_TRUE(program->EndUse(&m_context));
    EXPECT_TRUE(program->Disband(&m_context));
    // Disbanding a program that is not assembled succeeds and does nothing, so cleanup code may
    // call it twice.
    EXPECT_TRUE(program->Disband(&m_context)) << "not assembled any more";
    delete program;
}

TEST_F(ShaderProgramGL, ProgramBelongsToTheContextItWasAssembledIn)
{
    BKRenderContextWin other;
    ASSERT_TRUE(other.CreatePBuffer(BKIntPair(4, 4)));
    // Creating the other context released the fixture's one, and Assemble needs its context to be
    // current.
    ASSERT_TRUE(m_context.MakeCurrent());
    BKShaderProgramINPArray list;
    ASSERT_TRUE(list.Add(NewProgram(10002, "first", kVertexText, kFragmentText, "SCALE 1.0")));
    ASSERT_TRUE(list.Add(NewProgram(10003, "second", kVertexText, kFragmentText, "SCALE 1.0")));
    BKShaderProgram* program = list.GetByID(10002);
    ASSERT_TRUE(program->Assemble(&m_context));
    ASSERT_TRUE(list.GetByID(10003)->Assemble(&m_context));

    // From here the other context is current while both programs still belong to m_context, so
    // each step has to be refused with its own message.
    ASSERT_TRUE(other.MakeCurrent());
    EXPECT_FALSE(program->Assemble(&other));
    EXPECT_EQ(U8(program->GetErrorText()), "Cannot assemble program 'first', program is already "
                                           "assembled using another RenderContext");
    EXPECT_FALSE(program->BeginUse(&other));
    EXPECT_EQ(U8(program->GetErrorText()),
              "Called BeginUse on program 'first' with wrong RenderContext");
    // The list reports the failure and the program stays assembled, so it can still be disbanded
    // later in the right context.
    EXPECT_FALSE(list.DisbandAll(&other));
    EXPECT_EQ(U8(program->GetErrorText()), "Cannot disband program 'first', program was "
                                           "assembled using another RenderContext");
    EXPECT_TRUE(program->IsAssembled());

    // Not current here any more.
    EXPECT_FALSE(program->BeginUse(&m_context));
    // The right context must also be current again before the programs can be released.
    ASSERT_TRUE(m_context.MakeCurrent());
    EXPECT_TRUE(list.DisbandAll(&m_context));
    EXPECT_FALSE(list.GetByID(10002)->IsAssembled());
    EXPECT_FALSE(list.GetByID(10003)->IsAssembled());
    other.DoneCurrent();
}

TEST_F(ShaderProgramGL, ErrorsAndInfoLogsOfTheDriver)
{
    BKShaderProgram program(4, BKString("errors"));
    EXPECT_FALSE(program.CheckGLErrors());
    // Not a capability glEnable knows, so GL records an invalid enumerant error and changes
    // nothing else.
    glEnable(0x1234);
    EXPECT_TRUE(program.CheckGLErrors());
    EXPECT_EQ(U8(program.GetErrorText()), "OpenGL error: invalid enumerant");
    // Reading an error clears it in GL, so a second check finds none.
    EXPECT_FALSE(program.CheckGLErrors()) << "all pending errors were read";

    // No object has been created under this handle. The log functions return a message naming it
    // rather than an empty text.
    EXPECT_EQ(U8(BKGetShaderInfoLog(&m_context, 9999)),
              "The referenced shader object handle (9999) is not a shader!");
    EXPECT_EQ(U8(BKGetProgramInfoLog(&m_context, 9999)),
              "The referenced shader program handle (9999) is not a program!");

    BKShaderSource empty(BK_SHADER_STAGE_VERTEX, BKString("empty.vert"));
    BKString error;
    // Zero stands for no shader object, and the reason is returned through the second argument.
    EXPECT_EQ(empty.Compile(&m_context, &error), 0u);
    EXPECT_EQ(U8(error), "Cannot compile vertex shader, no source code has been set.");

    // The next source does have text, so its failure can come only from the released context.
    m_context.DoneCurrent();
    BKShaderSource vs(BK_SHADER_STAGE_VERTEX, BKString("quad.vert"));
    vs.SetSource(BKString(kVertexText));
    EXPECT_EQ(vs.Compile(&m_context, &error), 0u);
    EXPECT_EQ(U8(error), "RenderContext is not current.");
}

// Runs in both driver profiles; only the OpenGL 1.1 one refuses.
TEST(ShaderProgramGL11, WithoutOpenGL20EveryGLStepIsRefused)
{
    // The fixture cannot be used here, because it skips on exactly the profile this test needs.
    // The context is therefore created and released by hand.
    if (!BKRenderContextWin::IsPBufferAvailable())
        GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
    if (!OnGL11Profile())
        GTEST_SKIP() << "the driver offers OpenGL 2.0";
    BKRenderContextWin context;
    ASSERT_TRUE(context.CreatePBuffer(BKIntPair(4, 4)));
    ASSERT_TRUE(context.MakeCurrent());
    EXPECT_FALSE(context.IsGLVersionAtLeast(2, 0));
    EXPECT_FALSE(BKIsGLSLSupported(&context));

    const char* const kUnsupported = "GLSL not supported (requires OpenGL 2.0).";
    // No define is passed: the missing SCALE does not matter, as the refusal comes before any
    // compiling.
    BKShaderProgram* program = NewProgram(10001, "legend", kVertexText, kFragmentText);
    EXPECT_FALSE(program->Assemble(&context));
    EXPECT_EQ(U8(program->GetErrorText()), kUnsupported);
    EXPECT_FALSE(program->IsAssembled());
    EXPECT_FALSE(program->BeginUse(&context));
    // Unlike the other steps this one succeeds, because a program that was never assembled holds
    // no GL objects.
    EXPECT_TRUE(program->Disband(&context)) << "nothing to release";
    BKString error;
    EXPECT_EQ(program->GetVertexShaderSource()->Compile(&context, &error), 0u);
    EXPECT_EQ(U8(error), kUnsupported);
    // The version is checked before the handle, so the text is about GLSL and not about an unknown
    // shader.
    EXPECT_EQ(U8(BKGetShaderInfoLog(&context, 1)), kUnsupported);
    // The refused steps leave no GL error behind.
    EXPECT_FALSE(program->CheckGLErrors());
    delete program;
    context.DoneCurrent();
}
