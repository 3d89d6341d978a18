/*
 * Binds fringe and image textures through the current frame set's display list arrays and sets the
 * draw context's texture switches to match. A bind goes through BindEntry, which compares with the
 * entry recorded last and skips a repeated one. BKApplyTexture then tells its caller whether
 * vertices need texture coordinates. Those come from BKTextureProjection, which projects a point
 * onto a coordinate plane, chosen by mode or by the normal, and scales the result.
 */
#include "BKOTextureBinding.h"

#include "BKODisplayList.h"
#include "BKODrawContext.h"
#include "BKONodes.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>

unsigned int BKChooseTextureWrapMode(unsigned int requested, bool glAtLeast12)
{
    if (requested == GL_REPEAT)
        return GL_REPEAT;
    if (requested == GL_CLAMP_TO_EDGE && glAtLeast12)
        return GL_CLAMP_TO_EDGE;
    return GL_CLAMP;
}

unsigned int BKChooseTextureFilter(bool nearest)
{
    return nearest ? GL_NEAREST : GL_LINEAR;
}

// ---------------------------------------------------------------------------------------
// BKTextureProjection

void BKTextureProjection::Reset()
{
    m_iMode = BK_TEX_PROJ_AUTO;
    m_vScale.Set(1.0f, 1.0f, 1.0f);
    m_fU = 1.0f;
    m_fV = 1.0f;
    m_Box.Zero();
}

bool BKTextureProjection::ComputeTextureCoordinate(const BKVector& p, const BKVector& n, float& s,
                                                   float& t) const
{
    float g = 1.0f;
    float ox = m_Box.m_vMin.x;
    float oy = m_Box.m_vMin.y;
    const float oz = m_Box.m_vMin.z;
    int mode = m_iMode;
    if (mode == BK_TEX_PROJ_NEAREST)
    {
        // Faces pointing away from a plane are measured from the box's far side, so they
        // show the image mirrored rather than overlapping the front.
        switch (BKVector::GetMaxAbsAxis(n))
        {
        case 2:
            mode = BK_TEX_PROJ_XY;
            g = n.z < 0.0f ? -1.0f : 1.0f;
            // With x from 0 to 10 and scales of 1, a point at x = 2 gets s = 2 on a front face and
            // (2 - 10) * -1 = 8 on a back face.
            if (g < 0.0f)
                ox = m_Box.m_vMax.x;
            break;
        case 1:
            mode = BK_TEX_PROJ_XZ;
            // The sign is reversed against the other two planes because x cross z is -y: the front
            // of the XZ plane faces -y.
            g = -n.y < 0.0f ? -1.0f : 1.0f;
            if (g < 0.0f)
                ox = m_Box.m_vMax.x;
            break;
        default:
            mode = BK_TEX_PROJ_YZ;
            g = n.x < 0.0f ? -1.0f : 1.0f;
            if (g < 0.0f)
                oy = m_Box.m_vMax.y;
            break;
        }
    }
    switch (mode)
    {
    case BK_TEX_PROJ_XY:
        s = (p.x - ox) * g * m_vScale.x;
        t = (p.y - oy) * m_vScale.y;
        break;
    case BK_TEX_PROJ_XZ:
        s = (p.x - ox) * g * m_vScale.x;
        t = (p.z - oz) * m_vScale.z;
        break;
    case BK_TEX_PROJ_YZ:
        s = (p.y - oy) * g * m_vScale.y;
        t = (p.z - oz) * m_vScale.z;
        break;
    case BK_TEX_PROJ_AUTO:
        // This mode ignores both box and normal; z is added to both coordinates, so faces along z
        // still get a varying texture.
        s = m_vScale.x * p.x + m_vScale.z * p.z;
        t = m_vScale.y * p.y + m_vScale.z * p.z;
        break;
    default:
        // Leaves before the factors below, which would read s and t unset.
        return false;
    }
    s *= m_fU;
    t *= m_fV;
    return true;
}

void BKTextureProjection::EmitTextureCoordinate(const BKGLListCallTable& gl,
                                                const BKVectorArray& vertices, int i,
                                                const BKNormals& first, int a,
                                                const BKNormals* second, int b) const
{
    BKVector n(0.0f, 0.0f, 1.0f);
    // The other modes ignore the normal, so the lookup is spared and +z stands in.
    if (m_iMode == BK_TEX_PROJ_NEAREST)
        n = (second && !second->IsUndefined(b)) ? second->Get(b) : first.Get(a);
    float s, t;
    if (ComputeTextureCoordinate(vertices.GetData()[i], n, s, t))
        gl.texCoord2f(s, t);
}

// ---------------------------------------------------------------------------------------
// Binding

namespace
{
// Binds entry index unless it is the texture recorded last.
void BindEntry(BKFrameSetDisplayListsArray& lists, const BKDisplayListArray& array, int index)
{
    const uint32_t name = array.GetListName(index);
    if (!lists.IsTextureBindNeeded(name, array.IsListMode()))
        return;
    array.Use(index);
    // Recorded after the bind, so that the next request for the same name and list mode can skip
    // it.
    lists.SetBoundTexture(name, array.IsListMode());
}
} // namespace

bool BKSetFringeTexture(BKDrawContext& dc, BKFrameSetDisplayListsArray& lists, bool on, int index)
{
    bool result = true;
    if (on)
    {
        BKFrameSetDisplayLists* current = lists.GetCurrentFrameSetDisplayLists();
        if (current && index >= 0 && index < current->m_FringeTextures.GetNumLists())
            BindEntry(lists, current->m_FringeTextures, index);
        else
            result = false;
    }
    // Reached after a refused index too, so the switches follow the request even when nothing was
    // bound.
    dc.SetTexture2D(on);
    dc.SetSphereMapping(false);
    return result;
}

bool BKApplyTexture(BKDrawContext& dc, BKFrameSetDisplayListsArray& lists,
                    const BKTextureRequest& request)
{
    // Each refusal comes before the first bind or switch, which keeps the state untouched on
    // false.
    if (!request.mapping || !request.hasImage || request.textureIndex < 0)
        return false;
    BKFrameSetDisplayLists* current = lists.GetCurrentFrameSetDisplayLists();
    if (!current || request.textureIndex >= current->m_ImageTextures.GetNumLists())
        return false;
    BindEntry(lists, current->m_ImageTextures, request.textureIndex);

    dc.SetTexture2D(true);
    dc.SetSphereMapping(request.environment);
    dc.SetTextureModulate(!request.decal);

    const BKRenderContext* rc = dc.GetRenderContext();
    // Without a render context the version counts as below 1.2, and GL_CLAMP_TO_EDGE becomes
    // GL_CLAMP.
    const float wrap = static_cast<float>(
        BKChooseTextureWrapMode(request.wrapMode, rc && rc->IsGLVersionAtLeast(1, 2)));
    const float filter = static_cast<float>(BKChooseTextureFilter(request.nearest));
    const BKGLListCallTable* gl = lists.GetGLCallTable();
    if (!gl)
        gl = &BKGetDefaultGLListCallTable();
    // GL keeps these parameters with the bound texture, so they must follow BindEntry. They are
    // issued even when the bind was skipped, since the same texture may be requested with another
    // wrap mode or filter.
    gl->texParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl->texParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl->texParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl->texParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    return !request.environment;
}
