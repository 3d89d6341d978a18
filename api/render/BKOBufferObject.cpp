/*
 * Keeps vertex data in GL buffers and draws it as lines, triangles or quads. A BKVBOSet owns one
 * vertex buffer and optional normal and texture-coordinate buffers; each BKBufferObject pairs a GL
 * name with the size of its last good upload and a mapped flag. The usual order is Configure, then
 * SetData, or Allocate followed by Map and Unmap, then Draw, and Release while the render context
 * can still delete the names. Sizes and mapped flags decide what Map and Draw accept, so they must
 * follow what GL really holds.
 */
#include "BKOBufferObject.h"

#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <new>

BKOGLExtensions* BKGetVBOExtensions(BKRenderContext* rc)
{
    if (!rc)
        return nullptr;
    BKOGLExtensions* ext = rc->GetExtensions();
    return BKOGLExtensions::HasVertexBufferObject(ext) ? ext : nullptr;
}

// ---------------------------------------------------------------------------------------
// BKBufferObject

BKBufferObject::BKBufferObject(bool arrayTarget)
    : m_uName(0), m_iSize(0), m_bArrayTarget(arrayTarget), m_bMapped(false)
{
}

unsigned int BKBufferObject::GetTarget() const
{
    return m_bArrayTarget ? GL_ARRAY_BUFFER_ARB : GL_ELEMENT_ARRAY_BUFFER_ARB;
}

// Calling this again is harmless: an existing name is kept. GL never hands out 0 as a buffer name,
// so 0 stands for no buffer throughout the class.
bool BKBufferObject::Generate(BKRenderContext* rc)
{
    const BKOGLExtensions* ext = BKGetVBOExtensions(rc);
    if (!ext)
        return false;
    if (m_uName != 0)
        return true;
    unsigned int name = 0;
    ext->glGenBuffersARB(1, &name);
    m_uName = name;
    return m_uName != 0;
}

bool BKBufferObject::SetData(BKRenderContext* rc, int bytes, const void* data, unsigned int usage)
{
    const BKOGLExtensions* ext = BKGetVBOExtensions(rc);
    if (!ext)
        return false;
    // Only the recorded size is dropped here; the GL name stays for a later upload. HasData is
    // then false, so Map and Draw refuse the buffer.
    if (bytes <= 0)
    {
        // A negative size is no upload either.
        m_iSize = 0;
        return false;
    }
    if (m_bMapped)
        return false;
    // Errors left by earlier GL calls are drained, so that the check after the upload speaks for
    // this upload alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    if (m_uName == 0 && !Generate(rc))
        return false;
    const unsigned int target = GetTarget();
    // The bind has to come before glIsBufferARB: a freshly generated name counts as a buffer only
    // once it has been bound.
    ext->glBindBufferARB(target, m_uName);
    if (!ext->glIsBufferARB(m_uName))
    {
        ext->glBindBufferARB(target, 0);
        return false;
    }
    ext->glBufferDataARB(target, bytes, data, usage);
    ext->glBindBufferARB(target, 0);
    if (glGetError() == GL_NO_ERROR)
    {
        m_iSize = bytes;
        return true;
    }
    // After a failed upload the old contents can't be relied on, so the size goes to 0 even if an
    // earlier upload had succeeded.
    m_iSize = 0;
    return false;
}

bool BKBufferObject::Delete(BKRenderContext* rc)
{
    // A buffer without a name needs no GL call and succeeds even with a null rc. When the
    // extension is missing, name and size are kept, so Delete can be called again with a usable
    // context.
    if (m_uName != 0)
    {
        const BKOGLExtensions* ext = BKGetVBOExtensions(rc);
        if (!ext)
            return false;
        ext->glBindBufferARB(GetTarget(), 0);
        const unsigned int name = m_uName;
        ext->glDeleteBuffersARB(1, &name);
        m_uName = 0;
        // Deleting a mapped buffer unmaps it.
        m_bMapped = false;
    }
    m_iSize = 0;
    return true;
}

// On success the buffer stays bound, since the gl*Pointer calls in Draw read the binding. A
// failure may leave it bound too, which is why Draw calls Unbind on that path as well.
bool BKBufferObject::Bind(BKRenderContext* rc)
{
    const BKOGLExtensions* ext = BKGetVBOExtensions(rc);
    if (!ext || m_uName == 0)
        return false;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    ext->glBindBufferARB(GetTarget(), m_uName);
    if (glGetError() != GL_NO_ERROR)
        return false;
    return ext->glIsBufferARB(m_uName);
}

bool BKBufferObject::Unbind(BKRenderContext* rc)
{
    const BKOGLExtensions* ext = BKGetVBOExtensions(rc);
    if (!ext)
        return false;
    ext->glBindBufferARB(GetTarget(), 0);
    return glGetError() == GL_NO_ERROR;
}

bool BKBufferObject::UnbindAll(BKRenderContext* rc)
{
    const BKOGLExtensions* ext = BKGetVBOExtensions(rc);
    if (!ext)
        return false;
    // Both targets are cleared, whichever one this buffer uses.
    ext->glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    ext->glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    return glGetError() == GL_NO_ERROR;
}

void* BKBufferObject::Map(BKRenderContext* rc)
{
    const BKOGLExtensions* ext = BKGetVBOExtensions(rc);
    if (!ext || m_bMapped || !HasData())
        return nullptr;
    const unsigned int target = GetTarget();
    ext->glBindBufferARB(target, m_uName);
    if (!ext->glIsBufferARB(m_uName))
    {
        ext->glBindBufferARB(target, 0);
        return nullptr;
    }
    void* pointer = ext->glMapBufferARB(target, GL_WRITE_ONLY_ARB);
    // A mapping belongs to the buffer and not to the binding point, so the pointer stays valid
    // after the unbind, until Unmap or Delete.
    ext->glBindBufferARB(target, 0);
    if (!pointer)
        return nullptr;
    m_bMapped = true;
    return pointer;
}

bool BKBufferObject::Unmap(BKRenderContext* rc)
{
    const BKOGLExtensions* ext = BKGetVBOExtensions(rc);
    if (!ext || !m_bMapped || m_uName == 0)
        return false;
    const unsigned int target = GetTarget();
    ext->glBindBufferARB(target, m_uName);
    if (!ext->glIsBufferARB(m_uName))
    {
        ext->glBindBufferARB(target, 0);
        return false;
    }
    ext->glUnmapBufferARB(target);
    ext->glBindBufferARB(target, 0);
    m_bMapped = false;
    return true;
}

// ---------------------------------------------------------------------------------------
// BKVBOSet

BKVBOSet::BKVBOSet()
    : m_iVerticesPerPrimitive(0), m_iNumPrimitives(0), m_iNumToDraw(0), m_bInterleaved(false),
      m_bNormals(false), m_bTexCoords(false), m_Vertices(true), m_pNormals(nullptr),
      m_pTexCoords(nullptr)
{
}

BKVBOSet::~BKVBOSet()
{
    delete m_pNormals;
    delete m_pTexCoords;
}

// The pointer is taken by reference and nulled, so that Configure can tell from it whether a new
// holder must be created.
bool BKVBOSet::DeleteBuffer(BKRenderContext* rc, BKBufferObject*& buffer)
{
    if (!buffer)
        return true;
    const bool deleted = buffer->Delete(rc);
    delete buffer;
    buffer = nullptr;
    return deleted;
}

bool BKVBOSet::Configure(BKRenderContext* rc, bool interleaved, bool normals, bool texCoords)
{
    m_bInterleaved = interleaved;
    m_bNormals = normals;
    m_bTexCoords = texCoords;
    // Separate buffers that the new layout doesn't use are removed; in the interleaved layout
    // everything lives in m_Vertices. Holders still needed are kept with their data.
    if (interleaved || !normals)
        DeleteBuffer(rc, m_pNormals);
    if (interleaved || !texCoords)
        DeleteBuffer(rc, m_pTexCoords);
    if (interleaved)
        return true;
    if (normals && !m_pNormals)
    {
        m_pNormals = new (std::nothrow) BKBufferObject(true);
        if (!m_pNormals)
        {
            // The flag is cleared along with the failure, so that SetData doesn't demand a normal
            // buffer that doesn't exist.
            m_bNormals = false;
            return false;
        }
    }
    if (texCoords && !m_pTexCoords)
    {
        m_pTexCoords = new (std::nothrow) BKBufferObject(true);
        if (!m_pTexCoords)
        {
            m_bTexCoords = false;
            return false;
        }
    }
    return true;
}

namespace
{
// Byte size of n vertices of floatsPerVertex floats, or -1 when it does not fit a GL size.
int VertexBytes(int64_t n, int floatsPerVertex)
{
    // The product is formed in 64 bits. With 3 floats a vertex takes 12 bytes: 178956970 vertices
    // give 2147483640 bytes and fit, one more gives -1.
    const int64_t bytes = n * floatsPerVertex * static_cast<int64_t>(sizeof(float));
    return bytes > INT32_MAX ? -1 : static_cast<int>(bytes);
}
} // namespace

bool BKVBOSet::SetData(BKRenderContext* rc, int k, int count, unsigned int usage,
                       const float* vertices, const float* normals, const float* texCoords)
{
    if (!BKGetVBOExtensions(rc) || k < 1 || k > 4)
        return false;
    // Widened before multiplying, as k * count can exceed an int. A zero or negative count clears
    // the counts, after which Draw returns false.
    const int64_t n = static_cast<int64_t>(k) * count;
    if (n <= 0)
    {
        m_iVerticesPerPrimitive = 0;
        m_iNumPrimitives = 0;
        m_iNumToDraw = 0;
        return false;
    }
    while (glGetError() != GL_NO_ERROR)
    {
    }
    if (!m_bInterleaved)
    {
        // Sizes above what GL takes are refused before any upload.
        const int vertexBytes = VertexBytes(n, 3);
        const int texBytes = VertexBytes(n, 2);
        if (vertexBytes < 0 || texBytes < 0)
            return false;
        if (!m_Vertices.SetData(rc, vertexBytes, vertices, usage))
            return false;
        if (m_bNormals && (!m_pNormals || !m_pNormals->SetData(rc, vertexBytes, normals, usage)))
            return false;
        if (m_bTexCoords &&
            (!m_pTexCoords || !m_pTexCoords->SetData(rc, texBytes, texCoords, usage)))
            return false;
    }
    else
    {
        // Position, normal and texture coordinate make up to 3 + 3 + 2 = 8 floats, 32 bytes per
        // vertex. Only the vertices array is read here, so it must already contain the interleaved
        // data.
        const int floats = 3 + (m_bNormals ? 3 : 0) + (m_bTexCoords ? 2 : 0);
        const int bytes = VertexBytes(n, floats);
        if (bytes < 0 || !m_Vertices.SetData(rc, bytes, vertices, usage))
            return false;
    }
    // The counts change only after every upload has succeeded; on an earlier return they still
    // describe the previous data.
    m_iVerticesPerPrimitive = k;
    m_iNumPrimitives = count;
    m_iNumToDraw = count;
    return true;
}

bool BKVBOSet::Allocate(BKRenderContext* rc, int k, int count, unsigned int usage)
{
    return SetData(rc, k, count, usage, nullptr, nullptr, nullptr);
}

bool BKVBOSet::Map(BKRenderContext* rc, float** vertices, float** normals, float** texCoords)
{
    if (vertices)
        *vertices = nullptr;
    if (normals)
        *normals = nullptr;
    if (texCoords)
        *texCoords = nullptr;
    if (m_bInterleaved)
        return false;
    // All requested buffers are checked before the first is mapped, so a refusal here leaves none
    // newly mapped. If GL itself fails further down, buffers mapped before that stay mapped until
    // Unmap.
    auto usable = [](const BKBufferObject* buffer)
    { return buffer && buffer->HasData() && !buffer->IsMapped(); };
    if (vertices && !usable(&m_Vertices))
        return false;
    if (normals && (!m_bNormals || !usable(m_pNormals)))
        return false;
    if (texCoords && (!m_bTexCoords || !usable(m_pTexCoords)))
        return false;
    if (vertices && !(*vertices = static_cast<float*>(m_Vertices.Map(rc))))
        return false;
    if (normals && !(*normals = static_cast<float*>(m_pNormals->Map(rc))))
        return false;
    if (texCoords && !(*texCoords = static_cast<float*>(m_pTexCoords->Map(rc))))
        return false;
    return true;
}

bool BKVBOSet::Unmap(BKRenderContext* rc)
{
    // Each buffer's call stands left of && ok, so one failure doesn't keep the remaining buffers
    // from being unmapped. Release uses the same order.
    bool ok = true;
    if (m_Vertices.IsMapped())
        ok = m_Vertices.Unmap(rc) && ok;
    if (m_pNormals && m_pNormals->IsMapped())
        ok = m_pNormals->Unmap(rc) && ok;
    if (m_pTexCoords && m_pTexCoords->IsMapped())
        ok = m_pTexCoords->Unmap(rc) && ok;
    return ok;
}

bool BKVBOSet::SetNumPrimitivesToDraw(int k)
{
    // Limits Draw to the first k primitives without a new upload; the next successful SetData sets
    // it back to the full count.
    if (k < 0 || k > m_iNumPrimitives)
        return false;
    m_iNumToDraw = k;
    return true;
}

bool BKVBOSet::Release(BKRenderContext* rc)
{
    bool ok = m_Vertices.Delete(rc);
    if (m_pNormals)
        ok = m_pNormals->Delete(rc) && ok;
    if (m_pTexCoords)
        ok = m_pTexCoords->Delete(rc) && ok;
    m_iVerticesPerPrimitive = 0;
    m_iNumPrimitives = 0;
    m_iNumToDraw = 0;
    return ok;
}

bool BKVBOSet::Draw(BKRenderContext* rc)
{
    if (m_iNumToDraw <= 0 || !m_Vertices.HasData())
        return false;
    GLenum type;
    // Only 2, 3 and 4 vertices map to a GL primitive; a set stored with k = 1 isn't drawn.
    switch (m_iVerticesPerPrimitive)
    {
    case 2:
        type = GL_LINES;
        break;
    case 3:
        type = GL_TRIANGLES;
        break;
    case 4:
        type = GL_QUADS;
        break;
    default:
        return false;
    }
    // GL cannot draw from a mapped buffer, and every buffer used must hold the vertices
    // drawn (a failed upload can leave sizes behind the counts).
    const int64_t vertexCount = static_cast<int64_t>(m_iNumToDraw) * m_iVerticesPerPrimitive;
    // For 1000 triangles that is 3000 vertices: 36000 bytes of positions or normals and 24000
    // bytes of texture coordinates.
    const int64_t needed3 = vertexCount * 3 * static_cast<int64_t>(sizeof(float));
    const int64_t needed2 = vertexCount * 2 * static_cast<int64_t>(sizeof(float));
    if (m_bInterleaved || m_Vertices.IsMapped() || m_Vertices.GetSize() < needed3)
        return false;
    // Use depends on the data held, not on the Configure flags: a holder without an upload is
    // simply left out.
    const bool normals = m_pNormals && m_pNormals->HasData();
    const bool texCoords = m_pTexCoords && m_pTexCoords->HasData();
    if (normals && (m_pNormals->IsMapped() || m_pNormals->GetSize() < needed3))
        return false;
    if (texCoords && (m_pTexCoords->IsMapped() || m_pTexCoords->GetSize() < needed2))
        return false;
    if (normals)
    {
        if (!m_pNormals->Bind(rc))
        {
            m_pNormals->Unbind(rc);
            return false;
        }
        // With a buffer bound, the null pointer means offset 0 in that buffer. GL records the
        // binding at this call, so each Bind must directly precede its own pointer call.
        glNormalPointer(GL_FLOAT, 0, nullptr);
    }
    if (texCoords)
    {
        if (!m_pTexCoords->Bind(rc))
        {
            m_pTexCoords->Unbind(rc);
            return false;
        }
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    }
    if (!m_Vertices.Bind(rc))
    {
        m_Vertices.Unbind(rc);
        return false;
    }
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    // Client states are enabled only after the last bind that can fail, so the early returns above
    // have none to switch off.
    if (normals)
        glEnableClientState(GL_NORMAL_ARRAY);
    if (texCoords)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // A software renderer holds every primitive it was given until a flush: drawing the set
    // in runs, flushed whenever the context has been handed a run's worth since its last
    // flush, bounds that memory whatever the size of the set, without a flush for every
    // small set.
    const int64_t run =
        static_cast<int64_t>(BKRenderContext::kPrimitivesPerFlush) * m_iVerticesPerPrimitive;
    for (int64_t first = 0; first < vertexCount; first += run)
    {
        // Both run and vertexCount are multiples of the vertices per primitive, so no primitive is
        // split between two runs.
        const int64_t count = std::min(run, vertexCount - first);
        glDrawArrays(type, static_cast<GLint>(first), static_cast<GLsizei>(count));
        if (!rc || rc->CountPrimitivesToFlush(count / m_iVerticesPerPrimitive))
            glFlush();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (texCoords)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (normals)
        glDisableClientState(GL_NORMAL_ARRAY);
    // All three buffers use the array target, so this one unbind clears the binding for them all.
    m_Vertices.Unbind(rc);
    return true;
}
