// BKDisplayNodes: the node set a display part draws (a shared BKNodes) with its packed
// normals, one per node and one per polygon of the face set they were computed for.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"

class BKNodes;
class BKNormals;
class BKVectorArray;

class BKDisplayNodes : public BKRefCountClass
{
public:
    BKDisplayNodes();
    ~BKDisplayNodes() override;
    BKDisplayNodes(const BKDisplayNodes&) = delete;
    BKDisplayNodes& operator=(const BKDisplayNodes&) = delete;

    // Null for a null display-nodes object.
    static BKNodes* GetNodes(const BKDisplayNodes* displayNodes)
    {
        return displayNodes ? displayNodes->m_pNodes : nullptr;
    }
    BKNodes* GetNodes() const { return m_pNodes; }
    // Reference counted; the normals are left as they are.
    void SetNodes(BKNodes* nodes);

    int GetNumNodes() const;
    BKVectorArray* GetCoordinateArray() const;
    // The first coordinate, null without nodes.
    BKVector* GetCoordinates() const;

    BKNormals* GetNodeNormals() const { return m_pNodeNormals; }
    BKNormals* GetPolygonNormals() const { return m_pPolygonNormals; }
    // Make the array when missing and size it to n normals (contents undefined after a
    // change of count).
    bool CreateNodeNormals(int n);
    bool CreatePolygonNormals(int n);
    void DeleteNormals();
    // Every node and polygon normal becomes the given one; without nodes or polygons both
    // arrays are deleted.
    bool SetConstantNormals(const BKVector& normal, int numPolygons);
    bool ComputeNormals(const BKVector& normal, int numPolygons)
    {
        return SetConstantNormals(normal, numPolygons);
    }

    BKNodes* m_pNodes;
    BKNormals* m_pNodeNormals;
    BKNormals* m_pPolygonNormals;
};
