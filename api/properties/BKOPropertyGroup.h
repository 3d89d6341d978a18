// Property groups: the id-keyed values that configure one object, with nested child
// groups, and BKPropertyGroupAPI, a group that also says which object it applies to
// through a context list sized by its class type.
//
// Lists are stored as repeated ids in insertion order; a lookup by id answers with the
// first occurrence, and appliers walk all values in order to collect the others.
#pragma once

#include "BKOArray.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOProperty.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>
#include <new>

class BKPropertyGroup;

// Owns its values: removing one deletes it.
using BKPropertyValueIPArray = BKTemplateIPArray_NRP<BKPropertyValue>;
// Holds one reference per stored group.
using BKPropertyGroupIPArray = BKTemplateIPArray_NP<BKPropertyGroup, BKARC>;

// A context entry that has not been set yet (the largest int32 minus one).
constexpr int BK_CONTEXT_UNSET = 2147483646;

class BKPropertyGroup : public BKRefCountClass
{
public:
    BKPropertyGroup(int id, int classType);
    ~BKPropertyGroup() override;

    BKPropertyGroup(const BKPropertyGroup&) = delete;
    BKPropertyGroup& operator=(const BKPropertyGroup&) = delete;

    // Makes this group a deep copy of other: class type, id, children and values. False on
    // a failed allocation or value copy; what was copied until then is kept.
    virtual bool Copy(const BKPropertyGroup& other);
    // A new group of this group's own type holding a deep copy of it, without holders;
    // null on failure. Deep copies go through it so that derived children keep their type
    // and data.
    virtual BKPropertyGroup* CreateCopy() const;

    int GetClassType() const { return m_iClassType; }
    void SetClassType(int classType) { m_iClassType = classType; }
    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }

    int GetNumProperties() const { return m_aValues.GetCount(); }
    // No bounds check.
    BKPropertyValue* GetProperty(int index) const { return m_aValues.Get(index); }
    // Index of the first value with the id at or after start, -1 when none.
    int FindPropertyIndex(int id, int start) const;
    BKPropertyValue* GetPropertyByID(int id) const;

    // With reuse, the first value with the id if there is one; else a new value of type 0
    // appended at the end. Null when no value could be made.
    BKPropertyValue* AddCreateProperty(int id, bool reuse);

    // Each makes or reuses the value (AddCreateProperty) and stores into it; false when no
    // value could be made or stored.
    bool AddPropertyInt(int id, int value, bool reuse);
    bool AddPropertyFloat(int id, float value, bool reuse);
    bool AddPropertyBool(int id, bool value, bool reuse);
    bool AddPropertyVector(int id, const BKVector& value, bool reuse);
    bool AddPropertyMatrix(int id, const BKMatrix4& value, bool reuse);
    bool AddPropertyString(int id, const BKString& value, bool reuse);
    bool AddPropertyColor(int id, const BKRGBColor& value, bool reuse);
    bool AddPropertyIntPair(int id, const BKIntPair& value, bool reuse);
    bool AddPropertyObject(int id, BKRefCountClass* object, bool reuse);
    bool AddPropertyFloat4(int id, const BKColorRGBAFloat& value, bool reuse);
    bool AddPropertyPartItem(int id, const BKPartItem& value, bool reuse);
    // Components in 0..1; each times 255, truncated toward zero, its low 8 bits stored.
    bool AddPropertyColorFloat(int id, float r, float g, float b, bool reuse);

    // One new value per element, all with the id, never reusing. False for a null array
    // or when a value cannot be made or set (the values added before stay).
    bool AddPropertyIntArray(int id, const BKIntArray* values);
    bool AddPropertyStringArray(int id, const BKStringArray* values);
    bool AddPropertyIntPairArray(int id, const BKIntPairArray* values);

    // The first value with the id read as the asked type, or the default when the group
    // has no value with the id.
    int GetInt(int id, int defaultValue) const;
    float GetFloat(int id, float defaultValue) const;
    bool GetBool(int id, bool defaultValue) const;
    BKVector GetVector(int id, const BKVector& defaultValue) const;
    BKRGBColor GetColor(int id, const BKRGBColor& defaultValue) const;

    void RemoveAllProperties();
    void RemoveAllChildGroups();

    int GetNumChildGroups() const { return m_aChildGroups.GetCount(); }
    // No bounds check; no reference is added.
    BKPropertyGroup* GetChildGroup(int index) const { return m_aChildGroups.Get(index); }
    // Index of the first child at or after start whose id and class type match (-1 in
    // either matches anything); -1 when none.
    int FindChildGroup(int id, int classType, int start) const;
    // The largest child id plus one; 0 without children.
    int GetNextFreeChildGroupID() const;
    // Appends the child with one reference, keeping its id. False for a null child, the
    // group itself, or when the array cannot grow.
    bool AppendChildGroup(BKPropertyGroup* child);
    // As AppendChildGroup, but a child with a negative id first gets the next free id.
    bool AddChildGroup(BKPropertyGroup* child);
    // Empties out, then appends every child of the class type in order, each with a
    // reference. False when an append fails.
    bool GetChildGroupsOfType(BKPropertyGroupIPArray& out, int classType) const;

private:
    int32_t m_iClassType;
    int32_t m_iID;
    BKPropertyValueIPArray m_aValues;
    // Declared after the values so that the children are released first.
    BKPropertyGroupIPArray m_aChildGroups;
};

class BKPropertyGroupAPI : public BKPropertyGroup
{
public:
    // Id -1, class type -1, empty context list.
    BKPropertyGroupAPI();

    // Copies the context list, then the group. A plain group source is copied by the
    // inherited Copy, which leaves the context list alone.
    using BKPropertyGroup::Copy;
    virtual bool Copy(const BKPropertyGroupAPI& other);
    BKPropertyGroup* CreateCopy() const override;

    // Stores the class type and sizes the context list to the number of contexts the type
    // needs, every entry unset; types without a count get an empty list. False when the
    // list cannot be sized (the class type is stored all the same).
    bool SetClassType(int classType);
    int GetClassType() const { return BKPropertyGroup::GetClassType(); }

    // No bounds check: callers stay within the count the class type needs.
    void SetContext(int index, int id) { m_aContextList[index] = id; }
    int GetContext(int index) const { return m_aContextList[index]; }

    bool SetContextList(const BKIntArray& contexts);
    // Sizes the list to n entries; entries that were not there before are unset.
    bool SetNumContexts(int n);
    int GetNumContexts() const { return m_aContextList.GetCount(); }

    // Below class type 500 the list must hold exactly the count the type needs; for every
    // type no entry may be unset.
    bool IsContextComplete() const;

private:
    BKIntArray m_aContextList;
};

// A context value that names nothing; appliers read it where a context is not given.
constexpr int BK_CONTEXT_NOT_GIVEN = 2147483647;
// Context k of the group; BK_CONTEXT_NOT_GIVEN beyond its list and for a plain group.
int BKGetGroupContext(const BKPropertyGroup& group, int k);

// A new group that fill (bool fill(BKPropertyGroupAPI&)) fills, then added to the tree as a
// child; false when it cannot be made, fill fails or the tree cannot take it.
template <class Fill> bool BKAddExportedChildGroup(BKPropertyGroup& tree, Fill fill)
{
    auto* group = new (std::nothrow) BKPropertyGroupAPI;
    if (!group)
        return false;
    BKRefCountClass::AddRef(group);
    const bool ok = fill(*group) && tree.AddChildGroup(group);
    BKRefCountClass::Release(group);
    return ok;
}
