// The transparent-legend program of display parts: where the legend texture is transparent
// the part colour shows, and the mix is darkened by as much as lighting darkened the part
// colour. Drivers of the vendor "ATI" get a vertex stage with a two-sided head light too.
#include "BKOPart.h"

#include "BKODrawContext.h"
#include "BKOPartAttributes.h"
#include "BKORenderContextWin.h"
#include "BKOShaderProgram.h"

#include <new>

namespace
{
enum : int
{
    BK_TRANSPARENT_LEGEND_PROGRAM_ID = 10001,
};

const char16_t* const kProgramName = u"TransparentLegendShaderProgram";
const char16_t* const kFragmentName = u"TransparentLegendFragmentShader";
const char16_t* const kVertexName = u"TransparentLegendVertexShader";
const char16_t* const kVendorWithVertexStage = u"ATI";

const char16_t* const kFragmentSource =
    u"uniform vec3 g_partColor;\n"
    u"uniform sampler2D u_s2DFringeTexture;\n"
    u"void main()\n"
    u"{\n"
    u"    vec3 darkening = g_partColor - gl_Color.rgb;\n"
    u"    float diff = max(darkening.r, max(darkening.g, darkening.b));\n"
    u"    vec4 t = texture2D(u_s2DFringeTexture, gl_TexCoord[0].st);\n"
    u"    vec3 color = mix(g_partColor, t.rgb, t.a) * (1.0 - diff);\n"
    u"    gl_FragColor = vec4(color, gl_Color.a);\n"
    u"}\n";

const char16_t* const kVertexSource =
    u"void main()\n"
    u"{\n"
    u"    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);\n"
    u"    vec3 light = normalize(vec3(0.0, 0.0, 1.0));\n"
    u"    float NdotL = max(dot(normal, light), 0.0) + max(dot(-normal, light), 0.0);\n"
    u"    vec4 lightDiffuse = vec4(1.0, 1.0, 1.0, 1.0);\n"
    u"    vec4 lightAmbient = vec4(0.0, 0.0, 0.0, 0.0);\n"
    u"    vec4 globalAmbient = vec4(0.3, 0.3, 0.3, 1.0);\n"
    u"    gl_FrontColor = NdotL * (gl_FrontMaterial.diffuse * lightDiffuse) +\n"
    u"                    globalAmbient * gl_FrontMaterial.ambient +\n"
    u"                    gl_FrontMaterial.ambient * lightAmbient;\n"
    u"    gl_Position = ftransform();\n"
    u"    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    u"}\n";

// A new source of the stage with the text, set into the program; false on failure.
bool SetSource(BKShaderProgram& program, int stage, const char16_t* name, const char16_t* text)
{
    auto* source = new (std::nothrow) BKShaderSource(stage, BKString(name));
    if (!source)
        return false;
    source->SetSource(BKString(text));
    const bool set = stage == BK_SHADER_STAGE_VERTEX ? program.SetVertexShaderSource(source)
                                                     : program.SetFragmentShaderSource(source);
    if (!set)
        delete source;
    return set;
}

// The program of the draw context, made with its sources on first use; null below
// OpenGL 2.0 or when it cannot be made.
BKShaderProgram* GetProgram(BKDrawContext& dc, BKRenderContext& rc)
{
    BKShaderProgramINPArray& programs = dc.GetShaderPrograms();
    if (BKShaderProgram* program = programs.GetByID(BK_TRANSPARENT_LEGEND_PROGRAM_ID))
        return program;
    if (!rc.IsGLVersionAtLeast(2, 0))
        return nullptr;
    auto* program = new (std::nothrow)
        BKShaderProgram(BK_TRANSPARENT_LEGEND_PROGRAM_ID, BKString(kProgramName));
    if (!programs.Add(program))
    {
        delete program;
        return nullptr;
    }
    SetSource(*program, BK_SHADER_STAGE_FRAGMENT, kFragmentName, kFragmentSource);
    // The vendor decides once: a program made without the vertex stage keeps it that way.
    if (rc.GetGLVendorString().Find(BKString(kVendorWithVertexStage)) >= 0)
        SetSource(*program, BK_SHADER_STAGE_VERTEX, kVertexName, kVertexSource);
    return program;
}
} // namespace

bool BKPart::BeginTransparentLegendShader(BKDrawContext& dc,
                                          const BKFrameSetPartAttributes& attributes)
{
    BKRenderContext* rc = dc.GetRenderContext();
    if (!rc)
        return false;
    BKShaderProgram* program = GetProgram(dc, *rc);
    if (!program || !rc->IsGLVersionAtLeast(2, 0))
        return false;
    if (!program->IsAssembled() && !program->Assemble(rc))
    {
        program->PrintInfoLogs(rc);
        return false;
    }
    program->BeginUse(rc);
    const float* color = attributes.GetMaterialAttributes().GetDiffuse(true);
    program->SetUniform3f("g_partColor", color[0], color[1], color[2]);
    program->SetUniform1i("u_s2DFringeTexture", 0);
    return true;
}

void BKPart::EndTransparentLegendShader(BKDrawContext& dc)
{
    BKRenderContext* rc = dc.GetRenderContext();
    BKShaderProgram* program = dc.GetShaderPrograms().GetByID(BK_TRANSPARENT_LEGEND_PROGRAM_ID);
    if (program && program->IsInUse(rc))
        program->EndUse(rc);
}
