#include "BKODisplayNodes.h"

#include "BKOArray.h"
#include "BKONodes.h"

#include <new>

BKDisplayNodes::BKDisplayNodes()
    : m_pNodes(nullptr), m_pNodeNormals(nullptr), m_pPolygonNormals(nullptr)
{
    SetClassName("BKDisplayNodes");
}

BKDisplayNodes::~BKDisplayNodes()
{
    BKRefCountClass::Release(m_pNodes);
    DeleteNormals();
}

void BKDisplayNodes::SetNodes(BKNodes* nodes)
{
    if (nodes == m_pNodes)
        return;
    BKRefCountClass::Release(m_pNodes);
    m_pNodes = nodes;
    BKRefCountClass::AddRef(nodes);
}

int BKDisplayNodes::GetNumNodes() const
{
    return m_pNodes ? m_pNodes->GetNumNodes() : 0;
}

BKVectorArray* BKDisplayNodes::GetCoordinateArray() const
{
    return m_pNodes ? m_pNodes->GetCoordinates() : nullptr;
}

BKVector* BKDisplayNodes::GetCoordinates() const
{
    BKVectorArray* coordinates = GetCoordinateArray();
    return coordinates && coordinates->GetCount() > 0 ? coordinates->GetData() : nullptr;
}

namespace
{
bool CreateNormals(BKNormals*& normals, int n)
{
    if (!normals)
    {
        normals = new (std::nothrow) BKNormals;
        if (!normals)
            return false;
    }
    return normals->SetNumNormals(n);
}
} // namespace

bool BKDisplayNodes::CreateNodeNormals(int n)
{
    return CreateNormals(m_pNodeNormals, n);
}

bool BKDisplayNodes::CreatePolygonNormals(int n)
{
    return CreateNormals(m_pPolygonNormals, n);
}

void BKDisplayNodes::DeleteNormals()
{
    delete m_pNodeNormals;
    m_pNodeNormals = nullptr;
    delete m_pPolygonNormals;
    m_pPolygonNormals = nullptr;
}

bool BKDisplayNodes::SetConstantNormals(const BKVector& normal, int numPolygons)
{
    if (!m_pNodes || numPolygons <= 0)
    {
        DeleteNormals();
        return true;
    }
    if (!CreateNodeNormals(GetNumNodes()) || !CreatePolygonNormals(numPolygons))
        return false;
    m_pNodeNormals->SetAll(normal);
    m_pPolygonNormals->SetAll(normal);
    return true;
}
