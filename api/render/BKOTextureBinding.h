// Binding of fringe and image textures through a draw context, and the planar projection
// of vertex positions to texture coordinates for image textures.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOMath.h"

#include <cstdint>

class BKDrawContext;
class BKFrameSetDisplayListsArray;
class BKNormals;
class BKVectorArray;
struct BKGLListCallTable;

// Projection planes of image textures, as the part attributes' texture plane property
// names them.
enum : int
{
    BK_TEX_PROJ_XY = 0,
    BK_TEX_PROJ_XZ = 1,
    BK_TEX_PROJ_YZ = 2,
    BK_TEX_PROJ_AUTO = 3,
    BK_TEX_PROJ_NEAREST = 4,
};

// What binding an image texture reads from a part's texture attributes.
struct BKTextureRequest
{
    bool mapping = false;      // texture mapping on
    bool hasImage = false;     // an image is set
    int textureIndex = -1;     // the image's position among the frame set's image textures
    bool environment = false;  // sphere mapping: GL generates the coordinates
    bool decal = false;        // the texture replaces the colour instead of modulating it
    unsigned int wrapMode = 0; // GL_REPEAT, GL_CLAMP or GL_CLAMP_TO_EDGE
    bool nearest = false;      // GL_NEAREST instead of GL_LINEAR
};

// The wrap mode issued for a requested one: GL_REPEAT stays, GL_CLAMP_TO_EDGE needs
// OpenGL 1.2, everything else becomes GL_CLAMP.
unsigned int BKChooseTextureWrapMode(unsigned int requested, bool glAtLeast12);
// GL_NEAREST or GL_LINEAR, for both the magnification and the minification filter.
unsigned int BKChooseTextureFilter(bool nearest);

// The projection settings of the draw context and the coordinates they give.
class BKTextureProjection
{
public:
    BKTextureProjection() { Reset(); }

    // Mode 3, scale (1, 1, 1), factors 1 and the zero box.
    void Reset();
    void SetTextureProjectionMode(int mode) { m_iMode = mode; }
    int GetTextureProjectionMode() const { return m_iMode; }
    void SetTextureProjectionScale(const BKVector& scale) { m_vScale = scale; }
    void SetTextureUVScale(float u, float v)
    {
        m_fU = u;
        m_fV = v;
    }
    void SetTextureProjectionBox(const BKBoundingBox& box) { m_Box = box; }

    // The coordinate (s, t) of point p with normal n (used only by the nearest-plane mode);
    // false, nothing written, for a mode that emits none.
    bool ComputeTextureCoordinate(const BKVector& p, const BKVector& n, float& s, float& t) const;

    // glTexCoord2f for vertex i. The nearest-plane mode takes the normal second[b] when
    // second is given and that entry is defined, else first[a]. Indices are not checked.
    void EmitTextureCoordinate(const BKGLListCallTable& gl, const BKVectorArray& vertices, int i,
                               const BKNormals& first, int a, const BKNormals* second, int b) const;

private:
    int32_t m_iMode;
    BKVector m_vScale;
    float m_fU;
    float m_fV;
    BKBoundingBox m_Box;
};

// Binds entry index of the current frame-set's fringe textures when on (skipping a bind of
// the texture recorded last), then switches 2D texturing to on and sphere mapping off. On
// needs current frame-set display lists; false, with only the switches applied, without them
// or for an index outside the fringe textures.
bool BKSetFringeTexture(BKDrawContext& dc, BKFrameSetDisplayListsArray& lists, bool on, int index);

// Binds the requested image texture and sets texturing, sphere mapping, modulation, wrap mode
// and filter for it. True when the caller must emit texture coordinates (no environment
// mapping); false, with no GL state changed, for a refused request.
bool BKApplyTexture(BKDrawContext& dc, BKFrameSetDisplayListsArray& lists,
                    const BKTextureRequest& request);
