// Particle traces drawn by GLSL programs: spheres and comets as screen-facing discs shaded
// like spheres, tubes as screen-facing strips shaded like cylinders with moving direction
// arrows. The vertex shaders write the extruded eye-space vertex to gl_ClipVertex, so that
// user clip planes cut the impostors where they appear.
#include "BKODisplayFeatures.h"

#include "BKODrawContext.h"
#include "BKOOGLExtensions.h"
#include "BKOPartServices.h"
#include "BKOParticleTraceGeometry.h"
#include "BKOParticleTraceSettings.h"
#include "BKORenderContextWin.h"
#include "BKOShaderProgram.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace
{
// Draws a particle trace in immediate mode: a drawing method sends the same point several times
// with differing texture unit 1 coordinates, and the vertex shader moves the copies apart into a
// quad or strip. BeginShaderDrawing has UseShaderProgram pick a program by style and options, find
// or build it in the draw context's collection, put it in use and set its uniforms; if that fails,
// the trace is drawn through DrawTrace with the 3D primitives switched off. Uniforms and GL state
// have to be set before glBegin, because GL does not accept such calls until glEnd. A program
// stays in use after a drawing returns, until UseShaderProgram changes to another or
// BKEndParticleTraceShaderPrograms ends it.
enum : int
{
    STYLE_LINES = 1,
    STYLE_POINTS = 2,
    STYLE_COMETS = 4,
};

// The loops that end programs probe ids from base to base + variants - 1, so a count must exceed
// the largest modifier sum of its kind. Cylinders have one modifier more than the others, hence 8
// in place of 4.
constexpr int kSphereVariants = 4;
constexpr int kCylinderVariants = 8;
constexpr int kCometVariants = 4;
// Samples of the sphere and comet drawings outside particle animation.
constexpr int kDefaultSamples = 100;
// Arrow coordinate units per scene extent along a cylinder.
constexpr float kArrowUnit = 0.03f;
// A sphere at the particle is added when it is this far into the next segment.
constexpr float kMinNextFraction = 0.01f;
// Alpha of a blended head and of the tail where it leaves the head; from there the tail fades by
// its age.
constexpr float kCometAlpha = 0.9f;
// The corners of an impostor's quad, which the vertex shaders spread out from its centre.
constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

// What sets one family of programs apart. A program's id is base plus its modifier, and the three
// names are formats whose %d takes that modifier. KindOf's callers tell kinds apart by address, so
// the objects must not be copied.
struct ProgramKind
{
    int base;
    int variants;
    const char* programName;
    const char* vertexName;
    const char* fragmentName;
    const char16_t* vertexSource;
    const char16_t* fragmentSource;
};

// Lighting of the impostors: a head light at the eye.
const char16_t* const kSphereVertex =
    u"uniform float u_fSphereRadius;\n"
    u"#ifdef HALO\n"
    u"uniform float u_fHaloSize;\n"
    u"varying vec2 v_haloCorner;\n"
    u"#endif\n"
    u"varying vec2 v_corner;\n"
    u"varying vec3 v_eye;\n"
    u"varying vec2 v_tip;\n"
    u"void main()\n"
    u"{\n"
    u"    vec4 centre = gl_ModelViewMatrix * gl_Vertex;\n"
    u"    vec2 corner = gl_MultiTexCoord1.xy;\n"
    u"    vec4 eye = centre + vec4(u_fSphereRadius * corner, 0.0, 0.0);\n"
    u"#ifdef HALO\n"
    u"    v_haloCorner = corner * (1.0 + u_fHaloSize);\n"
    u"    vec4 tip = centre + vec4(0.0, 0.0, u_fSphereRadius / (1.0 + u_fHaloSize), 0.0);\n"
    u"#else\n"
    u"    vec4 tip = centre + vec4(0.0, 0.0, u_fSphereRadius, 0.0);\n"
    u"#endif\n"
    u"    v_corner = corner;\n"
    u"    v_eye = eye.xyz;\n"
    u"    vec4 projectedTip = gl_ProjectionMatrix * tip;\n"
    u"    v_tip = projectedTip.zw;\n"
    u"    gl_FrontColor = gl_Color;\n"
    u"    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    u"    gl_ClipVertex = eye;\n"
    u"    gl_Position = gl_ProjectionMatrix * eye;\n"
    u"}\n";

// c is the squared distance from the quad's centre: 0 there, 1 on the rim and 2 at the corners,
// which are discarded. At corner (0.5, 0) c is 0.25 and the normal is (0.5, 0, 0.75) before
// normalising. The written depth runs from the tip's depth at the centre to the quad's own at the
// rim, so that discs intersect like solids. With a halo size of 0.25 the ball ends at 0.8 of the
// disc and the rest turns white. Alpha comes from the rim fade alone, not from the base colour.
const char16_t* const kSphereFragment =
    u"uniform vec3 u_f3Smoothness;\n"
    u"#ifdef FRINGESCALARS\n"
    u"uniform sampler2D u_s2DFringeTexture;\n"
    u"#endif\n"
    u"#ifdef HALO\n"
    u"varying vec2 v_haloCorner;\n"
    u"#endif\n"
    u"varying vec2 v_corner;\n"
    u"varying vec3 v_eye;\n"
    u"varying vec2 v_tip;\n"
    u"void main()\n"
    u"{\n"
    u"    float c = clamp(dot(v_corner, v_corner), 0.0, 1.0);\n"
    u"    if (c >= 1.0)\n"
    u"        discard;\n"
    u"#ifdef HALO\n"
    u"    float halo = dot(v_haloCorner, v_haloCorner);\n"
    u"    float used = clamp(halo, 0.0, 1.0);\n"
    u"    vec3 n = normalize(vec3(v_haloCorner, 1.0 - used));\n"
    u"#else\n"
    u"    float used = c;\n"
    u"    vec3 n = normalize(vec3(v_corner, 1.0 - c));\n"
    u"#endif\n"
    u"#ifdef FRINGESCALARS\n"
    u"    vec4 base = texture2D(u_s2DFringeTexture, gl_TexCoord[0].st);\n"
    u"#else\n"
    u"    vec4 base = gl_Color;\n"
    u"#endif\n"
    u"    float diffuse = max(dot(n, normalize(-v_eye)), 0.0);\n"
    u"    float specular = pow(diffuse, 20.0);\n"
    u"    vec3 colour = (0.1 + 0.8 * diffuse) * base.rgb + 0.4 * specular;\n"
    u"#ifdef HALO\n"
    u"    float h = smoothstep(u_f3Smoothness.x, 1.0, halo);\n"
    u"    colour = h + (1.0 - h) * colour;\n"
    u"#endif\n"
    u"    float alpha = 1.0 - smoothstep(u_f3Smoothness.x, u_f3Smoothness.y, c);\n"
    u"    gl_FragColor = vec4(colour, alpha);\n"
    u"    float tipDepth = 0.5 + 0.5 * v_tip.x / v_tip.y;\n"
    u"    gl_FragDepth = gl_FragCoord.z + (1.0 - used) * (tipDepth - gl_FragCoord.z);\n"
    u"}\n";

// A unit vector across the tangent and the line of sight to the point; a tangent of zero
// length or one along the line of sight (seen end-on) takes another direction, so that the
// strip stays finite.
#define KAV_ACROSS_SOURCE                                                                          \
    u"vec3 Across(vec3 tangent, vec3 sight)\n"                                                     \
    u"{\n"                                                                                         \
    u"    vec3 t = dot(tangent, tangent) > 0.0 ? normalize(tangent) : vec3(1.0, 0.0, 0.0);\n"      \
    u"    vec3 c = cross(t, sight);\n"                                                             \
    u"    if (dot(c, c) < 1e-12 * max(dot(sight, sight), 1e-12))\n"                                \
    u"        c = cross(t, abs(t.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0));\n"         \
    u"    return normalize(c);\n"                                                                  \
    u"}\n"

// gl_MultiTexCoord1 carries the corner in x and y, a width factor in z and the alpha in w. Mode 1
// spreads a head over the screen plane; other modes spread a tail pair sideways from the path,
// across both the tangent and the line of sight, using x alone. DrawComets therefore has to match
// u_iDrawMode to the vertices it sends.
const char16_t* const kCometVertex =
    u"uniform float u_fRadius;\n"
    u"uniform int u_iDrawMode;\n"
    u"varying vec2 v_corner;\n"
    u"varying vec3 v_eye;\n"
    u"varying vec2 v_tip;\n"
    u"varying float v_alpha;\n" KAV_ACROSS_SOURCE u"void main()\n"
    u"{\n"
    u"    vec4 centre = gl_ModelViewMatrix * gl_Vertex;\n"
    u"    vec4 corner = gl_MultiTexCoord1;\n"
    u"    float r = u_fRadius * corner.z;\n"
    u"    vec4 eye;\n"
    u"    if (u_iDrawMode == 1)\n"
    u"        eye = centre + vec4(corner.x * r, corner.y * r, 0.0, 0.0);\n"
    u"    else\n"
    u"    {\n"
    u"        vec3 side = Across(gl_NormalMatrix * gl_Normal, centre.xyz);\n"
    u"        eye = centre + vec4(side * (corner.x * r), 0.0);\n"
    u"    }\n"
    u"    v_corner = corner.xy;\n"
    u"    v_alpha = corner.w;\n"
    u"    v_eye = eye.xyz;\n"
    u"    vec4 projectedCentre = gl_ProjectionMatrix * centre;\n"
    u"    v_tip = projectedCentre.zw;\n"
    u"    gl_FrontColor = gl_Color;\n"
    u"    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    u"    gl_ClipVertex = eye;\n"
    u"    gl_Position = gl_ProjectionMatrix * eye;\n"
    u"}\n";

// Serves heads and tails alike. Tail vertices have a corner y of 0, so c is the squared offset
// across the strip and the strip is shaded as round from side to side. Alpha is the interpolated
// vertex alpha; the alpha of the base colour is not used.
const char16_t* const kCometFragment =
    u"#ifdef FRINGESCALARS\n"
    u"uniform sampler2D u_s2DFringeTexture;\n"
    u"#endif\n"
    u"varying vec2 v_corner;\n"
    u"varying vec3 v_eye;\n"
    u"varying vec2 v_tip;\n"
    u"varying float v_alpha;\n"
    u"void main()\n"
    u"{\n"
    u"    float c = clamp(dot(v_corner, v_corner), 0.0, 1.0);\n"
    u"    if (c >= 1.0)\n"
    u"        discard;\n"
    u"    vec3 n = normalize(vec3(v_corner, 1.0 - c));\n"
    u"#ifdef FRINGESCALARS\n"
    u"    vec4 base = texture2D(u_s2DFringeTexture, gl_TexCoord[0].st);\n"
    u"#else\n"
    u"    vec4 base = gl_Color;\n"
    u"#endif\n"
    u"    float diffuse = max(dot(n, normalize(-v_eye)), 0.0);\n"
    u"    float specular = pow(diffuse, 20.0);\n"
    u"    gl_FragColor = vec4((0.1 + 0.8 * diffuse) * base.rgb + 0.4 * specular, v_alpha);\n"
    u"    float centreDepth = 0.5 + 0.5 * v_tip.x / v_tip.y;\n"
    u"    gl_FragDepth = gl_FragCoord.z + (1.0 - c) * (centreDepth - gl_FragCoord.z);\n"
    u"}\n";

// A legend whose minimum equals its maximum maps every scalar to the full radius; the
// profile factor sqrt(1 - (r/|F|)^2) is 0 where the eye is within the radius.
const char16_t* const kCylinderVertex =
    u"uniform float u_fCylinderRadius;\n"
    u"#ifdef HALO\n"
    u"uniform float u_fHaloSize;\n"
    u"varying float v_halo;\n"
    u"#endif\n"
    u"#ifdef RADIUS_MAPPING\n"
    u"uniform vec3 u_f3ScalarMinMax;\n"
    u"#endif\n"
    u"varying vec3 v_x;\n"
    u"varying vec3 v_y;\n"
    u"varying float v_side;\n"
    u"varying vec3 v_eye;\n"
    u"varying float v_tz2;\n"
    u"varying vec2 v_arrow;\n" KAV_ACROSS_SOURCE u"void main()\n"
    u"{\n"
    u"    vec4 v = gl_ModelViewMatrix * gl_Vertex;\n"
    u"    vec3 n = gl_NormalMatrix * gl_Normal;\n"
    u"    vec3 t = dot(n, n) > 0.0 ? normalize(n) : vec3(1.0, 0.0, 0.0);\n"
    u"    vec3 f = v.xyz + dot(t, v.xyz) * t;\n"
    u"    vec3 y = Across(t, f);\n"
    u"    vec3 x = normalize(cross(t, y));\n"
    u"    float r = u_fCylinderRadius;\n"
    u"#ifdef RADIUS_MAPPING\n"
    u"    if (u_f3ScalarMinMax.z != 0.0)\n"
    u"        r = (0.5 + 19.5 * (((gl_MultiTexCoord1.y - u_f3ScalarMinMax.x) / "
    u"u_f3ScalarMinMax.z))) * u_fCylinderRadius / 20.0;\n"
    u"#endif\n"
    u"    float sigma = gl_MultiTexCoord1.x;\n"
    u"    vec4 s = vec4(v.xyz + sigma * r * y, 1.0);\n"
    u"    float distance = length(f);\n"
    u"    float q = distance > r ? r / distance : 1.0;\n"
    u"    float profile = sqrt(max(1.0 - q * q, 0.0));\n"
    u"    v_side = sigma * profile;\n"
    u"#ifdef HALO\n"
    u"    v_side *= 1.0 + u_fHaloSize;\n"
    u"    v_halo = sigma * (1.0 + u_fHaloSize);\n"
    u"#endif\n"
    u"    v_x = x;\n"
    u"    v_y = y;\n"
    u"    v_eye = s.xyz;\n"
    u"    v_tz2 = t.z * t.z;\n"
    u"    v_arrow = vec2(0.5 * (sigma + 1.0), gl_MultiTexCoord1.z);\n"
    u"    gl_FrontColor = gl_Color;\n"
    u"    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    u"    gl_ClipVertex = s;\n"
    u"    gl_Position = gl_ProjectionMatrix * s;\n"
    u"}\n";

// v_side is the sine of the angle around the tube, so sqrt(1 - i * i) is its cosine and both
// together give the normal. An arrow shows in the first of u_fArrowRepeat units: with a repeat of
// 3, coordinate 3.5 gives 0.5 and shows, while 4.5 gives 1.5 and reads the texture at 0. The
// lookup uses the full coordinate 3.5, not the remainder, so it depends on the texture's wrap
// mode. v_tz2 adds ambient light as the tube turns towards the line of sight.
const char16_t* const kCylinderFragment =
    u"uniform sampler2D u_s2ArrowTexture;\n"
    u"uniform float u_fArrowRepeat;\n"
    u"#ifdef FRINGESCALARS\n"
    u"uniform sampler2D u_s2DFringeTexture;\n"
    u"#endif\n"
    u"#ifdef HALO\n"
    u"uniform vec3 u_f3Smoothness;\n"
    u"varying float v_halo;\n"
    u"#endif\n"
    u"varying vec3 v_x;\n"
    u"varying vec3 v_y;\n"
    u"varying float v_side;\n"
    u"varying vec3 v_eye;\n"
    u"varying float v_tz2;\n"
    u"varying vec2 v_arrow;\n"
    u"void main()\n"
    u"{\n"
    u"    float i = clamp(v_side, -1.0, 1.0);\n"
    u"    vec3 n = normalize(sqrt(1.0 - i * i) * v_x + i * v_y);\n"
    u"#ifdef FRINGESCALARS\n"
    u"    vec4 base = texture2D(u_s2DFringeTexture, gl_TexCoord[0].st);\n"
    u"#else\n"
    u"    vec4 base = gl_Color;\n"
    u"#endif\n"
    u"    float diffuse = max(dot(n, normalize(-v_eye)), 0.0);\n"
    u"    float specular = pow(diffuse, 35.0);\n"
    u"    vec3 lighting = (0.3 * v_tz2 + diffuse * diffuse) * base.rgb + 0.7 * specular;\n"
    u"    float t = v_arrow.y;\n"
    u"    float shown = mod(t, u_fArrowRepeat) < 1.0 ? t : 0.0;\n"
    u"    float a = texture2D(u_s2ArrowTexture, vec2(v_arrow.x, shown)).r;\n"
    u"    vec3 colour = (1.0 - 0.3 * a) * lighting + 0.4 * a;\n"
    u"#ifdef HALO\n"
    u"    float h = smoothstep(u_f3Smoothness.x, u_f3Smoothness.y, abs(v_halo));\n"
    u"    colour = h + (1.0 - h) * (1.0 - 0.3 * a) * lighting + 0.4 * a;\n"
    u"#endif\n"
    u"    gl_FragColor = vec4(colour, base.a);\n"
    u"}\n";

const ProgramKind kSpheres{BK_PT_PROGRAM_SPHERES,
                           kSphereVariants,
                           "SphereShaderProgram (mod %d)",
                           "SphereShaderProgramVertexSource (mod %d)",
                           "SphereShaderProgramFragmentSource (mod %d)",
                           kSphereVertex,
                           kSphereFragment};
const ProgramKind kCylinders{BK_PT_PROGRAM_CYLINDERS,
                             kCylinderVariants,
                             "CylinderShaderProgram (mod %d)",
                             "CylinderShaderProgramVertexSource (mod %d)",
                             "CylinderShaderProgramFragmentSource (mod %d)",
                             kCylinderVertex,
                             kCylinderFragment};
// Neither comet source tests HALO, so two variants that differ in that modifier alone hold the
// same shader code under separate ids.
const ProgramKind kComets{BK_PT_PROGRAM_COMETS,
                          kCometVariants,
                          "CometShaderProgram (mod %d)",
                          "CometsShaderProgramVertexSource (mod %d)",
                          "CometsShaderProgramFragmentSource (mod %d)",
                          kCometVertex,
                          kCometFragment};
// Both loops that end programs walk this list. A kind left out of it would stay marked as in use
// when another program begins.
const ProgramKind* const kKinds[] = {&kSpheres, &kCylinders, &kComets};

// Null means that no GLSL program fits and the trace has to be drawn flat. The style must equal
// one value exactly: the values look like bits, but a sum such as 3 falls to the default.
const ProgramKind* KindOf(const BKParticleTraceAttributes& a)
{
    if (!a.m_bDraw3DPrimitives)
        return nullptr;
    switch (a.m_iDrawStyle)
    {
    case STYLE_LINES:
        return &kCylinders;
    case STYLE_POINTS:
        return &kSpheres;
    case STYLE_COMETS:
        return &kComets;
    default:
        return nullptr;
    }
}

// A source of the stage with the modifier's define lines; null when memory runs out.
BKShaderSource* MakeSource(int stage, const char* name, int modifier, const char16_t* text)
{
    // The unique_ptr frees the source on the early return after a failed AddDefine.
    std::unique_ptr<BKShaderSource> source(
        new (std::nothrow) BKShaderSource(stage, BKString::Formatted(name, modifier)));
    if (!source)
        return nullptr;
    source->SetSource(BKString(text));
    const bool vertex = stage == BK_SHADER_STAGE_VERTEX;
    // RADIUS_MAPPING goes to the vertex stage alone, since that is where the radius is worked out;
    // the fragment sources do not test it.
    if (((modifier & BK_PT_PROGRAM_MOD_HALO) && !source->AddDefine(BKString("HALO"))) ||
        ((modifier & BK_PT_PROGRAM_MOD_FRINGE_SCALARS) &&
         !source->AddDefine(BKString("FRINGESCALARS"))) ||
        (vertex && (modifier & BK_PT_PROGRAM_MOD_RADIUS_MAPPING) &&
         !source->AddDefine(BKString("RADIUS_MAPPING"))))
        return nullptr;
    // From here the caller owns the source.
    return source.release();
}

// The program of the kind and modifier, made and added to the draw context's collection on
// first use; null when it cannot be made.
BKShaderProgram* FindOrCreateProgram(BKDrawContext& dc, const ProgramKind& kind, int modifier,
                                     bool& created)
{
    const int id = kind.base + modifier;
    BKShaderProgramINPArray& programs = dc.GetShaderPrograms();
    created = false;
    // An existing program is returned as it is, even when its assembly failed earlier;
    // UseShaderProgram checks for that through the error text.
    if (BKShaderProgram* program = programs.GetByID(id))
        return program;
    auto* program =
        new (std::nothrow) BKShaderProgram(id, BKString::Formatted(kind.programName, modifier));
    // A program that Add turned down still belongs to this function and is deleted below; deleting
    // null does nothing when the allocation itself failed.
    if (!program || !programs.Add(program))
    {
        delete program;
        BKReportAllocError("BKDisplayParticleTrace::UseShaderProgram()", "BKOParticleTrace",
                           __LINE__);
        return nullptr;
    }
    BKShaderSource* vertex =
        MakeSource(BK_SHADER_STAGE_VERTEX, kind.vertexName, modifier, kind.vertexSource);
    BKShaderSource* fragment =
        MakeSource(BK_SHADER_STAGE_FRAGMENT, kind.fragmentName, modifier, kind.fragmentSource);
    if (!vertex || !fragment || !program->SetVertexShaderSource(vertex) ||
        !program->SetFragmentShaderSource(fragment))
    {
        delete vertex;
        delete fragment;
        // Taking the program out again lets the next call for this id start afresh. Otherwise
        // GetByID would hand out a program that lacks its sources.
        programs.RemoveByID(id);
        return nullptr;
    }
    created = true;
    return program;
}

// Binds a texture to unit 1, where the cylinder program reads its arrows, and makes unit 0 active
// again, so that later glBindTexture calls reach the unit of the fringe sampler. Without the GL
// 2.0 entry points it does nothing.
void BindUnit1(const BKRenderContext* rc, unsigned int texture)
{
    const BKOGLExtensions* ext = rc ? rc->GetExtensions() : nullptr;
    if (!BKOGLExtensions::HasGL20(ext))
        return;
    ext->glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    ext->glActiveTexture(GL_TEXTURE0);
}

// The % operator takes the sign of the dividend, so -1 % 5 is -1; this gives 4 instead, which
// keeps a pattern of samples regular below zero. b must be positive: callers reach this with an
// emit factor above 0.
int64_t PositiveModulo(int64_t a, int64_t b)
{
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

// The samples the sphere and comet drawings take along the trace.
struct Sampling
{
    int samples;
    float minimum;
    float spacing;
    // Distance between taken samples, in samples; 0 means that nothing is left out.
    int every;
    // Sample index, modulo every, at which the pattern of taken samples begins. It moves on with
    // the animation step, which makes the emitted particles travel along the trace.
    int64_t phase;
    // Time after which the drawing loops stop taking samples.
    float limit;
    // Index of the last trace point that may be used; it bounds interpolation and point lookups.
    int last;

    Sampling(const BKParticleTraceAttributes& a, const BKParticleTraceFrameInfo& info, int current,
             int points)
    {
        // An animation of one step falls back to the default count, because the spacing below
        // divides by samples - 1.
        samples = info.particleAnimation && info.animationSteps > 1
                      ? std::min(info.animationSteps, BKDisplayParticleTrace::MAX_DRAW_SAMPLES)
                      : kDefaultSamples;
        minimum = info.timeRange.minimum;
        spacing = (info.timeRange.maximum - minimum) / static_cast<float>(samples - 1);
        every = a.m_iEmitFactor > 0 ? a.m_iEmitFactor : 0;
        const int64_t base = info.particleAnimation ? info.currentAnimationStep : 0;
        // An incremental trace draws a full stream of particles from its second loop on, and just
        // with a factor above 1; during the first loop it still grows behind the leading particle.
        // Other traces do so whenever a factor is set.
        const bool emitting =
            a.m_bIncremental ? info.loopCount > 0 && a.m_iEmitFactor > 1 : every > 0;
        if (emitting)
        {
            // Counting the steps of past loops keeps the stream from jumping when the animation
            // wraps, provided that a loop has as many steps as there are samples. With 100 samples
            // and a factor of 8, step 99 of loop 1 gives 199 mod 8 = 7 and step 0 of loop 2 gives
            // 200 mod 8 = 0. The product is formed in 64 bits, so that a high loop count does not
            // overflow an int.
            phase = PositiveModulo(base + int64_t(samples) * info.loopCount, every);
            // Ends just short of the last sample: with 100 samples spaced 0.1 apart from 0, the
            // limit is 9.8901, so sample 98 at 9.8 is in and sample 99 at 9.9 is out.
            limit = minimum + 0.999f * spacing * static_cast<float>(samples - 1);
            last = points - 1;
        }
        else
        {
            // Without a running stream the pattern is anchored at the current step, so the sample
            // of that step is itself taken, and nothing beyond the particle's time is drawn.
            phase = base;
            limit = info.particleTime;
            last = a.m_bIncremental && current >= 0 ? current : points - 1;
        }
    }
    // Tells whether sample i carries a particle. With lastSampleToo the final sample counts even
    // when the pattern skips it; the caller's limit can still cut it off.
    bool Taken(int i, bool lastSampleToo) const
    {
        if (every <= 0)
            return true;
        // i - phase is negative for samples ahead of the phase, which is why a plain remainder
        // will not do.
        return PositiveModulo(i - phase, every) == 0 || (lastSampleToo && i == samples - 1);
    }
    float Time(int i) const { return minimum + static_cast<float>(i) * spacing; }
};

// Tangent from the neighbours on both sides, or from one side at the ends. With 5 points, point 2
// uses points 1 and 3, point 0 uses 0 and 1, and point 4 uses 3 and 4. Coinciding neighbours give
// a zero difference; the shaders' Across has a branch for a tangent of zero length.
BKVector Direction(const BKVectorArray& points, int i)
{
    const int n = points.GetCount();
    const int a = i > 0 ? i - 1 : 0;
    const int b = i + 1 < n ? i + 1 : n - 1;
    BKVector d = points[b] - points[a];
    d.Normalize();
    return d;
}

// How an impostor is coloured: with fringes the programs read the legend's fringe texture
// at each point's coordinate (index 0, the undefined colour, without colour indices), else
// the attribute colour.
struct PointColors
{
    const BKPartColorLegend* legend;
    const uint16_t* indices;

    // The test for a legend has to agree with the one by which UseShaderProgram selects
    // FRINGESCALARS; otherwise the shader would read a colour source that was not set up here.
    // Construction changes the draw context's colour state, so the drawings do it before glBegin.
    PointColors(BKDrawContext& dc, const BKParticleTraceAttributes& a,
                const BKParticleTraceFrameInfo& info, const uint16_t* colorIndices)
        : legend(a.m_bFringes ? info.colorLegend : nullptr), indices(colorIndices)
    {
        if (legend)
            dc.SetFringeTexture(true, info.fringeTexture);
        else
            dc.SetColor3ub(&a.m_color.r);
    }
    // Sets current GL attributes, which apply to the vertices issued afterwards, so it has to come
    // before glVertex. One call serves a whole quad or pair. With the attribute colour there is
    // nothing to do per point.
    void Apply(int i) const
    {
        if (!legend)
            return;
        const uint16_t index = indices ? indices[i] : 0;
        float s = 0.0f;
        float t = 0.0f;
        legend->GetTextureCoordinateByIndex(index, s, t);
        glTexCoord2f(s, t);
        legend->SetGLColorByIndex(index, 255);
    }
};
} // namespace

// Returns false when GLSL is not supported and true otherwise, even if no program was in use. It
// looks programs up without creating them, and ends those in use in the current render context.
bool BKEndParticleTraceShaderPrograms(BKDrawContext& drawContext)
{
    if (!drawContext.IsGLSLSupported())
        return false;
    BKRenderContext* rc = drawContext.GetRenderContext();
    const BKShaderProgramINPArray& programs = drawContext.GetShaderPrograms();
    bool unbind = false;
    for (const ProgramKind* kind : kKinds)
    {
        for (int m = 0; m < kind->variants; ++m)
        {
            BKShaderProgram* program = programs.GetByID(kind->base + m);
            if (program && program->IsInUse(rc))
            {
                program->EndUse(rc);
                unbind = unbind || kind != &kSpheres;
            }
        }
    }
    if (unbind)
        BindUnit1(rc, 0);
    return true;
}

bool BKDisplayParticleTrace::UseShaderProgram(BKDrawContext& drawContext,
                                              const BKParticleTraceAttributes& attributes,
                                              const BKPartColorLegend* legend, int* programID) const
{
    // Preset, so that a caller sees -1 after a failed return.
    if (programID)
        *programID = -1;
    const ProgramKind* kind = KindOf(attributes);
    BKRenderContext* rc = drawContext.GetRenderContext();
    if (!kind || !rc)
        return false;
    int modifier = (attributes.m_bShowHalo ? BK_PT_PROGRAM_MOD_HALO : 0) +
                   (attributes.m_bFringes && legend ? BK_PT_PROGRAM_MOD_FRINGE_SCALARS : 0);
    // The legend is required here because its range is read below without a further check.
    if (kind == &kCylinders && attributes.m_bRadiusMapping && legend)
        modifier += BK_PT_PROGRAM_MOD_RADIUS_MAPPING;
    bool created = false;
    BKShaderProgram* program = FindOrCreateProgram(drawContext, *kind, modifier, created);
    if (!program)
        return false;
    // An assembly that failed once left its error text and is not tried again.
    if (!program->IsAssembled() && program->GetErrorText().IsEmpty())
    {
        // A program still marked as in use is ended before its assembly.
        if (program->IsInUse(rc))
            program->EndUse(rc);
        program->Assemble(rc);
    }
    // A program assembled in another render context is refused, and the caller then draws flat.
    if (!program->IsAssembled() || program->GetAssemblyContext() != rc)
        return false;
    if (created || !program->IsInUse(rc))
    {
        // Programs of the other variants and kinds are ended first, so that none of them still
        // counts as in use in this context once BeginUse has run.
        for (const ProgramKind* other : kKinds)
        {
            for (int m = 0; m < other->variants; ++m)
            {
                BKShaderProgram* used = drawContext.GetShaderPrograms().GetByID(other->base + m);
                if (used && used != program && used->IsInUse(rc))
                    used->EndUse(rc);
            }
        }
        if (!program->BeginUse(rc))
            return false;
    }
    // Uniforms are set on each successful pass, also when the program was already in use, because
    // traces that share a program can differ in radius, halo and legend range.
    const float radius = GetFeatureRadius(attributes, drawContext.GetSceneExtent());
    const float smooth = attributes.m_fSmoothFactor;
    if (modifier & BK_PT_PROGRAM_MOD_FRINGE_SCALARS)
        program->SetUniform1i("u_s2DFringeTexture", 0);
    if (kind == &kCylinders)
    {
        program->SetUniform1i("u_s2ArrowTexture", 1);
        // A repeat of 0 would take every arrow modulo 0.
        const int repeat =
            attributes.m_iArrowRepeatFactor > 1 ? attributes.m_iArrowRepeatFactor : 1;
        program->SetUniform1f("u_fArrowRepeat", static_cast<float>(repeat));
        program->SetUniform1f("u_fCylinderRadius", radius);
        if (attributes.m_bShowHalo)
        {
            program->SetUniform1f("u_fHaloSize", attributes.m_fHaloSize);
            // The two edges of the smoothstep and the factor itself: a smooth factor of 0.1 gives
            // a fade from 0.9 to 1.1, which is half done at the rim.
            program->SetUniform3f("u_f3Smoothness", 1.0f - smooth, 1.0f + smooth, smooth);
        }
        if (modifier & BK_PT_PROGRAM_MOD_RADIUS_MAPPING)
        {
            const BKFloatRange range = legend->GetRange();
            // The third value is the divisor of the radius mapping, and 0 makes the shader keep
            // the full radius. For a range of 10 to 30, a scalar of 20 gives (0.5 + 19.5 * 0.5) /
            // 20 = 0.5125 of the radius; the minimum gives 0.025 and the maximum 1.
            program->SetUniform3f("u_f3ScalarMinMax", range.minimum, range.maximum,
                                  range.maximum - range.minimum);
        }
    }
    else if (kind == &kSpheres)
    {
        program->SetUniform1f("u_fSphereRadius", radius);
        if (attributes.m_bShowHalo)
            program->SetUniform1f("u_fHaloSize", attributes.m_fHaloSize);
        // Needed without a halo too, since the fade at the disc's rim uses it.
        program->SetUniform3f("u_f3Smoothness", 1.0f - smooth, 1.0f + smooth, smooth);
    }
    else
    {
        program->SetUniform1f("u_fRadius", radius);
        program->SetUniform1i("u_iDrawMode", 1);
    }
    if (attributes.m_bShowDirectionTexture)
    {
        // The arrow texture is held in one context object per draw context, made on first use and
        // found by its id afterwards.
        auto* textures = static_cast<BKParticleTraceTextureContext*>(
            drawContext.GetContextObject(BKParticleTraceTextureContext::CONTEXT_OBJECT_ID,
                                         BK_CTX_OBJ_TYPE_PARTICLE_TRACE_TEXTURES));
        if (!textures)
        {
            textures = new (std::nothrow)
                BKParticleTraceTextureContext(BKParticleTraceTextureContext::CONTEXT_OBJECT_ID,
                                              BKString("Particle Trace Texture Object"));
            if (!textures || !drawContext.AddContextObject(textures))
            {
                delete textures;
                return BKReportAllocError("BKDisplayParticleTrace::UseShaderProgram()",
                                          "BKOParticleTrace", __LINE__);
            }
        }
        textures->BindArrowTexture(rc);
    }
    else
    {
        // With no image bound to unit 1 the arrow lookup yields 0, and the cylinder shader then
        // leaves the lighting as it is. This also drops an arrow texture left by an earlier trace.
        BindUnit1(rc, 0);
    }
    if (programID)
        *programID = program->GetID();
    return true;
}

// True means that the program is in use and there is something to draw. False covers two cases,
// the flat drawing already done here or a trace that is hidden or has fewer than 2 points; the
// caller just returns in both.
bool BKDisplayParticleTrace::BeginShaderDrawing(BKDrawContext& drawContext,
                                                const BKParticleTraceAttributes& attributes,
                                                const BKParticleTraceFrameInfo& info, int last,
                                                int* programID)
{
    if (!UseShaderProgram(drawContext, attributes, info.colorLegend, programID))
    {
        // The caller's attributes stay untouched. In the copy the cleared flag makes KindOf return
        // null, so no GLSL program can be chosen for it.
        BKParticleTraceAttributes flat(attributes);
        flat.m_bDraw3DPrimitives = false;
        DrawTrace(drawContext, flat, info, last);
        return false;
    }
    return GetNumPoints() >= 2 && attributes.m_bShowTrace;
}

void BKDisplayParticleTrace::DrawSpheresGLSL(BKDrawContext& drawContext,
                                             const BKParticleTraceAttributes& attributes,
                                             const BKParticleTraceFrameInfo& info, int last)
{
    if (!BeginShaderDrawing(drawContext, attributes, info, last, nullptr))
        return;
    const int n = GetNumPoints();
    const BKOGLExtensions* ext = drawContext.GetRenderContext()->GetExtensions();
    const PointColors colors(drawContext, attributes, info, GetColorIndexData());
    // The shader fades the rim through alpha, which has no effect without blending.
    drawContext.SetBlending(true);
    glBegin(GL_QUADS);
    auto sphere = [&](const BKVector& p, int colorPoint)
    {
        colors.Apply(colorPoint);
        for (const auto& corner : kCorners)
        {
            // The four vertices share one position and differ in this corner. It must precede
            // glVertex3fv, which issues the vertex with the attributes current at that moment.
            ext->glMultiTexCoord2f(GL_TEXTURE1, corner[0], corner[1]);
            glVertex3fv(&p.x);
        }
    };
    const Sampling sampling(attributes, info, last, n);
    // Emitted particles sit at sample times, which need the trace's times; without them, or
    // without a factor, the spheres sit on the trace points.
    if (sampling.every > 0 && HasTimes())
    {
        // Handed from one sample to the next, whose times ascend, and used afterwards as the point
        // that colours the sphere.
        int segment = 0;
        for (int i = 0; i < sampling.samples; ++i)
        {
            if (!sampling.Taken(i, true))
                continue;
            const float t = sampling.Time(i);
            if (t > sampling.limit)
                break;
            const BKVector p = InterpolateAtTime(t, segment, sampling.last, false);
            sphere(p, segment);
        }
    }
    else
    {
        for (int i = 0; i <= sampling.last; ++i)
            sphere(m_points[i], i);
        const int k = sampling.last;
        // Adds the leading sphere when the particle has moved on from the last point reached. For
        // point times 2 and 4 and a limit of 2.5, u is 0.25 and the sphere sits a quarter of the
        // way along; at 2.01 u is 0.005 and none is added. u is not capped, so last has to be the
        // point the particle passed most recently.
        if (HasTimes() && k + 1 < n)
        {
            const float span = std::fabs((*m_pTimes)[k + 1] - (*m_pTimes)[k]);
            const float u = span > 0.0f ? std::fabs(sampling.limit - (*m_pTimes)[k]) / span : 0.0f;
            if (u >= kMinNextFraction)
                sphere(m_points[k] + (m_points[k + 1] - m_points[k]) * u, k);
        }
    }
    glEnd();
    drawContext.SetBlending(false);
}

void BKDisplayParticleTrace::DrawCylindersGLSL(BKDrawContext& drawContext,
                                               const BKParticleTraceAttributes& attributes,
                                               const BKParticleTraceFrameInfo& info, int last)
{
    if (!BeginShaderDrawing(drawContext, attributes, info, last, nullptr))
        return;
    const int n = GetNumPoints();
    const BKOGLExtensions* ext = drawContext.GetRenderContext()->GetExtensions();
    const PointColors colors(drawContext, attributes, info, GetColorIndexData());
    // Length of one arrow unit in scene terms: an extent of 10 gives 0.3, so 0.9 along the path is
    // arrow coordinate 3.
    const float unit = kArrowUnit * drawContext.GetSceneExtent();
    const int end = attributes.m_bIncremental && last >= 0 ? last : n - 1;
    float path = 0.0f;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= end; ++i)
    {
        BKVector p = m_points[i];
        // Undefined or absent scalars count as 0, so that no undefined marker reaches the radius
        // mapping.
        float scalar =
            m_pScalars && !BKIsUndefinedFloat((*m_pScalars)[i]) ? (*m_pScalars)[i] : 0.0f;
        // A trace that ends before its final point has its last pair moved forward to the
        // particle's position. The test end < n - 1 also guarantees that index i + 1 exists; a
        // segment of zero duration leaves the pair on the point.
        if (i == end && end < n - 1 && HasTimes())
        {
            const float span = std::fabs((*m_pTimes)[i + 1] - (*m_pTimes)[i]);
            const float u =
                span > 0.0f ? std::fabs(info.particleTime - (*m_pTimes)[i]) / span : 0.0f;
            p += (m_points[i + 1] - m_points[i]) * u;
            if (m_pScalars && !BKIsUndefinedFloat((*m_pScalars)[i + 1]))
                scalar += ((*m_pScalars)[i + 1] - scalar) * u;
        }
        // Measured to the possibly shifted p, so the arrow coordinate grows by the length that the
        // strip really spans. Using the distance travelled keeps the arrows evenly sized over
        // unevenly spaced points.
        if (i > 0)
            path += p.GetDistance(m_points[i - 1]);
        const float arrow = unit > 0.0f ? path / unit : 0.0f;
        const BKVector tangent = Direction(m_points, i);
        colors.Apply(i);
        glNormal3fv(&tangent.x);
        // Side -1 here and +1 below: both vertices lie on the axis, and the vertex shader moves
        // them apart by the radius.
        ext->glMultiTexCoord3f(GL_TEXTURE1, -1.0f, scalar, arrow);
        glVertex3fv(&p.x);
        ext->glMultiTexCoord3f(GL_TEXTURE1, 1.0f, scalar, arrow);
        glVertex3fv(&p.x);
    }
    glEnd();
}

void BKDisplayParticleTrace::DrawComets(BKDrawContext& drawContext,
                                        const BKParticleTraceAttributes& attributes,
                                        const BKParticleTraceFrameInfo& info, int last)
{
    int programID = -1;
    // The times are tested last, so a trace without them still gets the flat drawing when no
    // program can be used.
    if (!BeginShaderDrawing(drawContext, attributes, info, last, &programID) || !HasTimes())
        return;
    const int n = GetNumPoints();
    BKShaderProgram* program = drawContext.GetShaderPrograms().GetByID(programID);
    const BKOGLExtensions* ext = drawContext.GetRenderContext()->GetExtensions();
    const PointColors colors(drawContext, attributes, info, GetColorIndexData());
    // Both states change for heads and tails within the loop and are put back at the end.
    const bool blending = drawContext.IsBlendingOn();
    const bool depthMask = drawContext.IsDepthMaskOn();
    BKVector offset;
    drawContext.GetDepthOffsetVector(1.0f, offset);
    const BKFloatArray& times = *m_pTimes;
    // Tail length as a time: a comet length of 0.2 over a time range of 50 gives 10.
    const float length =
        attributes.m_fCometLength * (info.timeRange.maximum - info.timeRange.minimum);
    const float minWidth = attributes.m_fCometMinWidth;
    const float maxWidth = attributes.m_fCometMaxWidth;
    const Sampling sampling(attributes, info, last, n);
    int b = 0;
    for (int i = 0; i < sampling.samples; ++i)
    {
        if (!sampling.Taken(i, false))
            continue;
        const float t = sampling.Time(i);
        if (BKIsGreaterRelative(t, sampling.limit))
            break;
        const BKVector interpolated = InterpolateAtTime(t, b, sampling.last, true);
        // The order of the tests matters: b >= sampling.last stops the evaluation before times[b +
        // 1] could be read past the end. A head between points takes the interpolated position;
        // without an emit factor, or in a segment of zero duration, it sits on point b.
        const bool atPoint =
            b >= sampling.last || sampling.every == 0 || BKIsEqualRelative(times[b], times[b + 1]);
        const BKVector head = atPoint ? m_points[b] : interpolated;
        const float headTime = atPoint ? times[b] : t;

        // The previous comet may have left mode 2, so the mode is set again for each head, and
        // ahead of glBegin, where uniforms can still change.
        program->SetUniform1i("u_iDrawMode", 1);
        const bool blended = attributes.m_bCometHeadsBlended;
        drawContext.SetBlending(blended);
        // Blended heads do not write depth, so that they do not hide what is drawn behind them
        // later.
        drawContext.SetDepthMask(!blended);
        const BKVector at = blended ? head - offset : head + offset;
        const float alpha = blended ? kCometAlpha : 1.0f;
        const BKVector normal = Direction(m_points, b);
        glBegin(GL_QUADS);
        colors.Apply(b);
        glNormal3fv(&normal.x);
        for (const auto& corner : kCorners)
        {
            ext->glMultiTexCoord4f(GL_TEXTURE1, corner[0], corner[1], 1.0f, alpha);
            glVertex3fv(&at.x);
        }
        glEnd();

        // A comet length of 0 has no tail to fade over.
        if (b == 0 || !(length > 0.0f))
            continue;
        // Tail start on the time axis. The clamp is to time 0 itself, not to the minimum of the
        // time range.
        float start = t - length;
        if (start < 0.0f && !attributes.m_bCometTailBeforeTimeZero)
            start = 0.0f;
        program->SetUniform1i("u_iDrawMode", 2);
        drawContext.SetBlending(true);
        drawContext.SetDepthMask(false);
        glBegin(GL_QUAD_STRIP);
        // Issues both edges of the tail at one place; width scales the radius and a is the alpha
        // there.
        auto pair = [&](const BKVector& p, int point, float width, float a)
        {
            colors.Apply(point);
            const BKVector direction = Direction(m_points, point);
            glNormal3fv(&direction.x);
            ext->glMultiTexCoord4f(GL_TEXTURE1, -1.0f, 0.0f, width, a);
            glVertex3fv(&p.x);
            ext->glMultiTexCoord4f(GL_TEXTURE1, 1.0f, 0.0f, width, a);
            glVertex3fv(&p.x);
        };
        pair(head, b, minWidth, kCometAlpha);
        // First point behind the head: b itself when the head lies between points, else the one
        // before, as a second pair on b would have no length.
        int k = atPoint ? b - 1 : b;
        float pairTime = headTime;
        // Walks back along the trace until the tail's start or the first point. Comparing with a
        // tolerance avoids a sliver of a segment when a point falls practically on the start.
        while (k >= 0 && BKIsLessRelative(start, pairTime))
        {
            const float e = times[k];
            // The start lies inside the segment from k to k + 1, so the closing pair is
            // interpolated: with times 5 and 9 and a start of 6, u is 0.25. It has full width and
            // alpha 0, which ends the fade.
            if (start > e)
            {
                const float span = times[k + 1] - e;
                const float u = span > 0.0f ? (start - e) / span : 0.0f;
                pair(m_points[k] + (m_points[k + 1] - m_points[k]) * u, k, maxWidth, 0.0f);
                break;
            }
            // The tail widens and fades with age. For t = 10, length 4 and start 6, a point at
            // time 9 lies a quarter of the way from minimum to maximum width with alpha 0.675; one
            // at time 7 lies three quarters of the way with alpha 0.225.
            pair(m_points[k], k, minWidth + (maxWidth - minWidth) * (1.0f - (e - start) / length),
                 kCometAlpha * (1.0f - (t - e) / length));
            pairTime = e;
            --k;
        }
        glEnd();
    }
    drawContext.SetBlending(blending);
    drawContext.SetDepthMask(depthMask);
}
