// What particle traces draw with beyond lines and points: the tube or ribbon mesh of one
// displayed trace, built once per computation and drawn up to the particle's position, and
// the draw context's arrow texture of the GLSL cylinders.
#pragma once

#include "BKOArray.h"
#include "BKOContextObject.h"
#include "BKOMath.h"
#include "BKOValues.h"

#include <cstdint>

class BKDrawContext;
class BKPartColorLegend;
class BKParticleTraceAttributes;
class BKRenderContext;

// A closed mesh of quadrilaterals around a trace: a mitred ring of 12 vertices around every
// point for tubes (style 1 and any style but ribbons), a flat box section of 8 vertices for
// ribbons (style 3). A point whose direction is zero gets no section; the quads then join
// the sections around it.
class BKDisplayParticleTraceGeometry
{
public:
    enum : int
    {
        TUBE_VERTICES = 12,
        RIBBON_VERTICES = 8,
        RIBBON_QUADS = 4,
    };

    BKDisplayParticleTraceGeometry();
    ~BKDisplayParticleTraceGeometry();
    BKDisplayParticleTraceGeometry(const BKDisplayParticleTraceGeometry&) = delete;
    BKDisplayParticleTraceGeometry& operator=(const BKDisplayParticleTraceGeometry&) = delete;

    // Frees every array and deletes the texture coordinates.
    void Clear();
    // The mesh of the points for the attributes' style and the radius; reference vectors
    // (entries may be undefined) orient the sections, else the initial reference or the X
    // axis carried along the trace. With colour indices and a legend every vertex gets the
    // legend texture coordinate of its point. Fewer than 2 points give an empty mesh. False
    // (reported) when memory runs out.
    bool Create(const BKParticleTraceAttributes& attributes, float radius,
                const BKVectorArray& points, const BKVectorArray* referenceVectors,
                const BKPartColorLegend* legend, const BKUshortArray* colorIndices,
                const BKVector* initialReference);
    // The ring of count vertices around the centre, an ellipse with semi-axis
    // radius / cos(min(bend, 60 deg) / 2) in the bend plane, starting on the side of the
    // reference (projected into the ring plane when projectReference).
    static bool ComputeTubeSection(const BKVector& centre, BKVector reference,
                                   const BKVector& previous, const BKVector& next, int count,
                                   BKVector* vertices, BKVector* normals, bool projectReference,
                                   float radius);
    // The 8 vertices of the box section (two per side, flat normals), width along the
    // reference.
    static bool ComputeRibbonSection(const BKVector& centre, const BKVector& reference,
                                     const BKVector& previous, const BKVector& next,
                                     BKVector* vertices, BKVector* normals, float width,
                                     float thickness);
    // The quads from point first to point last, lit, with caps; coloured by the legend's
    // fringe texture (its position fringeTexture) when the mesh has texture coordinates and
    // colourByLegend, else in the plain colour.
    void Draw(BKDrawContext& drawContext, int first, int last, const BKRGBColor& plainColor,
              bool colorByLegend, const BKPartColorLegend* legend, int fringeTexture) const;
    // Flat caps closing the sections of points first and last.
    void DrawCaps(int first, int last) const;

    int GetDrawStyle() const { return m_iDrawStyle; }
    float GetRadius() const { return m_fRadius; }
    int GetVerticesPerSection() const { return m_iVerticesPerSection; }
    int GetQuadsPerSegment() const { return m_iQuadsPerSegment; }
    const BKVectorArray& GetVertices() const { return m_vertices; }
    const BKVectorArray& GetNormals() const { return m_normals; }
    const BKIntArray& GetLastIndices() const { return m_lastIndices; }
    const BKIntArray& GetFirstVertices() const { return m_firstVertices; }
    const BKFloatArray* GetTextureCoordinates() const { return m_pTextureCoordinates; }
    const BKIntArray& GetQuadIndices() const { return m_quadIndices; }

private:
    int32_t m_iVerticesPerSection;
    int32_t m_iQuadsPerSegment;
    BKVectorArray m_vertices;
    BKVectorArray m_normals;
    BKIntArray m_lastIndices;
    BKIntArray m_firstVertices;
    BKFloatArray* m_pTextureCoordinates;
    BKIntArray m_quadIndices;
    int32_t m_iDrawStyle;
    float m_fRadius;
};

// The draw context's arrow texture of the GLSL cylinders (context object 1234), made on the
// first trace that shows direction arrows.
class BKParticleTraceTextureContext : public BKContextObject
{
public:
    enum : int
    {
        CONTEXT_OBJECT_ID = 1234,
        ARROW_TEXTURE_SIZE = 64,
    };

    BKParticleTraceTextureContext(int id, const BKString& name);

    void ReleaseResources(BKRenderContext* rc) override;
    void Attach(BKRenderContext* rc) override;
    int GetContextObjectType() const override { return BK_CTX_OBJ_TYPE_PARTICLE_TRACE_TEXTURES; }
    int GetTypeNumber() const { return GetContextObjectType(); }

    // Binds the arrow texture on texture unit 1, made and uploaded on first use; the active
    // unit is 0 again afterwards. False when the context has no multitexturing.
    bool BindArrowTexture(BKRenderContext* rc);
    // The 64 x 64 luminance texels, row 0 first: a filled arrow head pointing towards
    // larger rows inside five fading layers.
    static void BuildArrowImage(uint8_t image[ARROW_TEXTURE_SIZE * ARROW_TEXTURE_SIZE]);
    unsigned int GetTextureName() const { return m_uiTexture; }

private:
    unsigned int m_uiTexture;
};
