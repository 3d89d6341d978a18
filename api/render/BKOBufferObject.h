// GL buffer objects and VBO sets: the vertices, normals and texture coordinates of one batch
// of primitives in buffers of one render context. Every operation that touches GL first asks
// the render context for GL_ARB_vertex_buffer_object and fails without GL calls when it is
// missing.
#pragma once

#include "BKOTemplateArray.h"

#include <cstdint>

class BKOGLExtensions;
class BKRenderContext;

// The render context's extension loader when it offers vertex buffer objects, else null.
BKOGLExtensions* BKGetVBOExtensions(BKRenderContext* rc);

class BKBufferObject
{
public:
    // arrayTarget: GL_ARRAY_BUFFER_ARB, else GL_ELEMENT_ARRAY_BUFFER_ARB.
    explicit BKBufferObject(bool arrayTarget);
    // Makes no GL call: the name must have been deleted in its render context before.
    ~BKBufferObject() = default;
    BKBufferObject(const BKBufferObject&) = delete;
    BKBufferObject& operator=(const BKBufferObject&) = delete;

    bool HasData() const { return m_uName != 0 && m_iSize != 0; }
    bool IsMapped() const { return m_bMapped; }
    uint32_t GetName() const { return m_uName; }
    int GetSize() const { return m_iSize; }
    bool IsArrayTarget() const { return m_bArrayTarget; }
    unsigned int GetTarget() const;

    bool Generate(BKRenderContext* rc);
    // Uploads bytes from data (null: storage without contents); false for 0 bytes, while
    // mapped or on a GL error, which leaves the buffer without data.
    bool SetData(BKRenderContext* rc, int bytes, const void* data, unsigned int usage);
    bool Delete(BKRenderContext* rc);
    bool Bind(BKRenderContext* rc);
    bool Unbind(BKRenderContext* rc);
    bool UnbindAll(BKRenderContext* rc);
    // Write-only mapping of the whole buffer; null without data or while mapped.
    void* Map(BKRenderContext* rc);
    bool Unmap(BKRenderContext* rc);

private:
    uint32_t m_uName;
    int32_t m_iSize;
    bool m_bArrayTarget;
    bool m_bMapped;
};

class BKVBOSet
{
public:
    BKVBOSet();
    // Frees the buffer holders without GL calls; Release first in the render context.
    ~BKVBOSet();
    BKVBOSet(const BKVBOSet&) = delete;
    BKVBOSet& operator=(const BKVBOSet&) = delete;

    bool Configure(BKRenderContext* rc, bool interleaved, bool normals, bool texCoords);
    // k vertices per primitive (1 to 4), count primitives; null arrays allocate storage only.
    bool SetData(BKRenderContext* rc, int k, int count, unsigned int usage, const float* vertices,
                 const float* normals, const float* texCoords);
    bool Allocate(BKRenderContext* rc, int k, int count, unsigned int usage);
    // Maps the requested buffers for writing (separate layout only); every given out is
    // set to null first.
    bool Map(BKRenderContext* rc, float** vertices, float** normals, float** texCoords);
    bool Unmap(BKRenderContext* rc);
    bool SetNumPrimitivesToDraw(int k);
    bool Release(BKRenderContext* rc);
    bool Draw(BKRenderContext* rc);

    int GetVerticesPerPrimitive() const { return m_iVerticesPerPrimitive; }
    int GetNumPrimitives() const { return m_iNumPrimitives; }
    int GetNumPrimitivesToDraw() const { return m_iNumToDraw; }
    bool IsInterleaved() const { return m_bInterleaved; }
    bool HasNormals() const { return m_bNormals; }
    bool HasTexCoords() const { return m_bTexCoords; }
    const BKBufferObject& GetVertexBuffer() const { return m_Vertices; }
    const BKBufferObject* GetNormalBuffer() const { return m_pNormals; }
    const BKBufferObject* GetTexCoordBuffer() const { return m_pTexCoords; }

private:
    static bool DeleteBuffer(BKRenderContext* rc, BKBufferObject*& buffer);

    int32_t m_iVerticesPerPrimitive;
    int32_t m_iNumPrimitives;
    int32_t m_iNumToDraw;
    bool m_bInterleaved;
    bool m_bNormals;
    bool m_bTexCoords;
    BKBufferObject m_Vertices;
    BKBufferObject* m_pNormals;
    BKBufferObject* m_pTexCoords;
};

// Owning list of VBO sets.
using BKVBOSetPtrArray = BKAEX<BKVBOSet, BKANRC, BKADP, BKANP>;
