// How the beam elements of a part are expanded to solids: BKElementExpansion, the abstract
// expansion (the beam cross-sections of the scene features derive from it), and
// BKElementExpansionManager, which holds for every element of one part the expansion it
// uses, its orientation and the eccentricities of its nodes. The part's element set owns
// the manager; the readers fill it while they build the elements.
#pragma once

#include "BKOArray.h"
#include "BKOMath.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKElementExpansion
{
public:
    // Kind 0 is a beam cross-section, the only kind there is.
    static constexpr int kBeamCrossSection = 0;

    BKElementExpansion(int kind, int sectionType) : m_iKind(kind), m_iSectionType(sectionType) {}
    BKElementExpansion(const BKElementExpansion&) = delete;
    BKElementExpansion& operator=(const BKElementExpansion&) = delete;
    virtual ~BKElementExpansion() = default;

    // The shape's own parameter values, a new array (the caller's); null on failure.
    virtual BKFloatArray* GetParameters() const = 0;
    // Appends every parameter name and value.
    virtual void GetParameterNames(BKStringArray& names, BKFloatArray& values) const = 0;
    virtual void SetParameters(const BKFloatArray& values) = 0;
    // Multiplies every length.
    virtual void Scale(float factor) = 0;

    int GetKind() const { return m_iKind; }
    int GetSectionType() const { return m_iSectionType; }

    // Off: the elements using it are drawn neither expanded nor as lines.
    bool m_bEnabled = true;

private:
    int m_iKind;
    int m_iSectionType;
};

class BKElementExpansionManager
{
public:
    // eccentricitiesPerElement: the element nodes that carry an eccentricity (0 for none).
    explicit BKElementExpansionManager(int eccentricitiesPerElement = 0);
    BKElementExpansionManager(const BKElementExpansionManager&) = delete;
    BKElementExpansionManager& operator=(const BKElementExpansionManager&) = delete;
    ~BKElementExpansionManager();

    // Sizes the per-element arrays (directions and eccentricities zero); with resetIndices
    // every element has no expansion. Called once, right after construction.
    bool SetNumItems(int numElements, bool resetIndices);
    int GetNumItems() const { return m_aiExpansionIndex.GetCount(); }

    // Appends the expansion (null: elements using the entry are not expanded) and owns it;
    // its index, or -1 when the list cannot grow (the caller keeps the expansion).
    int AddExpansion(BKElementExpansion* expansion);
    // Stores the pointer at the index, growing the list with empty entries when needed.
    bool SetExpansionAt(int index, BKElementExpansion* expansion);
    int GetNumExpansions(bool includeEmpty) const;
    // Null outside the list.
    BKElementExpansion* GetExpansionAt(int index) const;

    // Element indices come from files: one outside the arrays, or an expansion index outside
    // the list, gives no expansion, a zero direction and zero eccentricities, and the setters
    // ignore it.
    void SetExpansionIndex(int element, int index);
    int GetExpansionIndex(int element) const;
    // Null for an element without an expansion, else the list entry (possibly empty).
    BKElementExpansion* GetExpansion(int element) const;
    void SetDirection(int element, const BKVector& direction);
    const BKVector& GetDirection(int element) const;
    // node below the eccentricities per element.
    void SetEccentricity(int element, int node, const BKVector& offset);
    // The zero vector for a node without an eccentricity.
    const BKVector& GetEccentricity(int element, int node) const;
    int GetEccentricitiesPerElement() const { return m_iEccentricitiesPerElement; }

    // How the display parts draw the expansions: distant ones as lines, and the mesh of the
    // solids over them with the part's mesh.
    bool m_bSimplifyDistant = true;
    bool m_bDrawMesh = false;

private:
    BKOArray<BKElementExpansion*, BKElementExpansion*> m_apExpansions;
    BKIntArray m_aiExpansionIndex;
    BKVectorArray m_avDirections;
    BKVectorArray* m_pavEccentricities = nullptr;
    int m_iEccentricitiesPerElement;

    bool IsElement(int element) const
    {
        return element >= 0 && element < m_aiExpansionIndex.GetCount();
    }
    // The entry of the element's node in the eccentricity array, -1 when there is none.
    int64_t EccentricityEntry(int element, int node) const;
};
