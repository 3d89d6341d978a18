/*
 * Keeps id-keyed values and child groups in two arrays with different ownership: values are
 * deleted by their array, while children are reference counted. The typed adders obtain a value
 * from AddCreateProperty and then store into it, and the typed getters look one up through
 * GetPropertyByID, so both agree that the first value with an id is the one that counts. Copy
 * builds its result in staging arrays before it touches the group, and it recurses through the
 * virtual CreateCopy. The derived group adds a context list that has to match its class type, so
 * its class type should be set before its contexts.
 */
#include "BKOPropertyGroup.h"

#include "BKOClassType.h"

#include <cmath>
#include <new>

namespace
{
// Class types from here on lie outside the vocabulary: their lists may have any length.
constexpr int kFirstFreeClassType = 500;

// value * 255 truncated toward zero, low 8 bits; values beyond the int range (and NaN)
// are pinned first so that the conversion stays defined.
uint8_t ColorByte(float value)
{
    // Truncation drops the fraction: 0.5 gives 127.5 and ends as 127, while 1.0 gives exactly 255.
    double scaled = std::trunc(static_cast<double>(value) * 255.0);
    if (std::isnan(scaled))
        scaled = 0.0;
    else if (scaled > 2147483647.0)
        scaled = 2147483647.0;
    else if (scaled < -2147483648.0)
        scaled = -2147483648.0;
    // Going through int64 and uint32 makes negative input wrap in a defined way: -1.0 gives -255,
    // whose low byte is 1. Values above one wrap as well: 2.0 gives 510 and is stored as 254, not
    // clamped to 255.
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int64_t>(scaled)) & 0xFFu);
}
} // namespace

BKPropertyGroup::BKPropertyGroup(int id, int classType) : m_iClassType(classType), m_iID(id)
{
    SetClassName("BKPropertyGroup");
}

BKPropertyGroup::~BKPropertyGroup() = default;

int BKPropertyGroup::FindPropertyIndex(int id, int start) const
{
    const int count = m_aValues.GetCount();
    // A negative start counts as 0 and a start past the end finds nothing. Passing the last hit
    // plus one therefore steps through the repeated ids of a list.
    for (int i = start < 0 ? 0 : start; i < count; ++i)
    {
        const BKPropertyValue* value = m_aValues.Get(i);
        if (value && value->GetID() == id)
            return i;
    }
    return -1;
}

BKPropertyValue* BKPropertyGroup::GetPropertyByID(int id) const
{
    const int index = FindPropertyIndex(id, 0);
    return index < 0 ? nullptr : m_aValues.Get(index);
}

BKPropertyValue* BKPropertyGroup::AddCreateProperty(int id, bool reuse)
{
    if (reuse)
    {
        if (BKPropertyValue* existing = GetPropertyByID(id))
            return existing;
    }
    BKPropertyValue* value = new (std::nothrow) BKPropertyValue(id);
    if (!value)
    {
        BKReportAllocError("BKPropertyGroup::AddCreateProperty()", "BKOProperties", __LINE__);
        return nullptr;
    }
    // The array owns the value only once Add has succeeded, so a refused value is deleted here.
    // The pointer returned later is borrowed and dies with RemoveAllProperties.
    if (!m_aValues.Add(value))
    {
        delete value;
        return nullptr;
    }
    return value;
}

// With reuse the first value with the id is overwritten; without it another one is appended, which
// GetInt does not see while an earlier one exists. The && keeps the setter from running on a null
// property. The other typed adders follow the same pattern.
bool BKPropertyGroup::AddPropertyInt(int id, int value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetInt(value);
}

bool BKPropertyGroup::AddPropertyFloat(int id, float value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetFloat(value);
}

bool BKPropertyGroup::AddPropertyBool(int id, bool value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetBool(value);
}

bool BKPropertyGroup::AddPropertyVector(int id, const BKVector& value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetVector(value);
}

bool BKPropertyGroup::AddPropertyMatrix(int id, const BKMatrix4& value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetMatrix(value);
}

bool BKPropertyGroup::AddPropertyString(int id, const BKString& value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetString(value);
}

bool BKPropertyGroup::AddPropertyColor(int id, const BKRGBColor& value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetColor(value);
}

bool BKPropertyGroup::AddPropertyIntPair(int id, const BKIntPair& value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetIntPair(value);
}

bool BKPropertyGroup::AddPropertyObject(int id, BKRefCountClass* object, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetObject(object);
}

bool BKPropertyGroup::AddPropertyFloat4(int id, const BKColorRGBAFloat& value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetFloat4(value);
}

bool BKPropertyGroup::AddPropertyPartItem(int id, const BKPartItem& value, bool reuse)
{
    BKPropertyValue* property = AddCreateProperty(id, reuse);
    return property && property->SetPartItem(value);
}

bool BKPropertyGroup::AddPropertyColorFloat(int id, float r, float g, float b, bool reuse)
{
    return AddPropertyColor(id, BKRGBColor(ColorByte(r), ColorByte(g), ColorByte(b)), reuse);
}

// An empty array succeeds and adds nothing, unlike a null one.
bool BKPropertyGroup::AddPropertyIntArray(int id, const BKIntArray* values)
{
    if (!values)
        return false;
    const int count = values->GetCount();
    for (int i = 0; i < count; ++i)
    {
        // Reuse has to be false here: with true, each element would overwrite the same value, and
        // {4, 7, 9} would end as a single 9 instead of three values in order.
        if (!AddPropertyInt(id, values->GetAt(i), false))
            return false;
    }
    return true;
}

bool BKPropertyGroup::AddPropertyStringArray(int id, const BKStringArray* values)
{
    if (!values)
        return false;
    const int count = values->GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (!AddPropertyString(id, values->GetAt(i), false))
            return false;
    }
    return true;
}

bool BKPropertyGroup::AddPropertyIntPairArray(int id, const BKIntPairArray* values)
{
    if (!values)
        return false;
    const int count = values->GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (!AddPropertyIntPair(id, values->GetAt(i), false))
            return false;
    }
    return true;
}

// The default stands in for a missing id only. A value that was stored as another type is still
// asked for its int, and the default is not used.
int BKPropertyGroup::GetInt(int id, int defaultValue) const
{
    const BKPropertyValue* value = GetPropertyByID(id);
    return value ? value->GetInt() : defaultValue;
}

float BKPropertyGroup::GetFloat(int id, float defaultValue) const
{
    const BKPropertyValue* value = GetPropertyByID(id);
    return value ? value->GetFloat() : defaultValue;
}

bool BKPropertyGroup::GetBool(int id, bool defaultValue) const
{
    const BKPropertyValue* value = GetPropertyByID(id);
    return value ? value->GetBool() : defaultValue;
}

BKVector BKPropertyGroup::GetVector(int id, const BKVector& defaultValue) const
{
    const BKPropertyValue* value = GetPropertyByID(id);
    if (!value)
        return defaultValue;
    BKVector result;
    return value->GetVector(result);
}

BKRGBColor BKPropertyGroup::GetColor(int id, const BKRGBColor& defaultValue) const
{
    const BKPropertyValue* value = GetPropertyByID(id);
    if (!value)
        return defaultValue;
    BKRGBColor result;
    return value->GetColor(result);
}

void BKPropertyGroup::RemoveAllProperties()
{
    m_aValues.DeleteItemsFrom(0, -1);
}

void BKPropertyGroup::RemoveAllChildGroups()
{
    m_aChildGroups.DeleteItemsFrom(0, -1);
}

// Because -1 is the wildcard, a child whose id really is -1 cannot be singled out by id. With -1
// for both filters the search gives the first non-null child from start on.
int BKPropertyGroup::FindChildGroup(int id, int classType, int start) const
{
    const int count = m_aChildGroups.GetCount();
    for (int i = start < 0 ? 0 : start; i < count; ++i)
    {
        const BKPropertyGroup* child = m_aChildGroups.Get(i);
        if (!child)
            continue;
        if ((id == -1 || child->GetID() == id) &&
            (classType == -1 || child->GetClassType() == classType))
            return i;
    }
    return -1;
}

// Gaps are not filled: children with ids 0, 5 and 2 give 6.
int BKPropertyGroup::GetNextFreeChildGroupID() const
{
    const int count = m_aChildGroups.GetCount();
    if (count == 0)
        return 0;
    int largest = INT32_MIN;
    for (int i = 0; i < count; ++i)
    {
        const BKPropertyGroup* child = m_aChildGroups.Get(i);
        if (child && child->GetID() > largest)
            largest = child->GetID();
    }
    // Only null children: nothing is taken yet.
    if (largest == INT32_MIN)
        return 0;
    // Adding one to INT32_MAX would overflow a signed int, so the result stays at the maximum.
    return largest == INT32_MAX ? INT32_MAX : largest + 1;
}

bool BKPropertyGroup::AppendChildGroup(BKPropertyGroup* child)
{
    // A group that held a reference to itself could never drop to zero references, so adding
    // itself is refused.
    if (!child || child == this)
        return false;
    return m_aChildGroups.Add(child);
}

bool BKPropertyGroup::AddChildGroup(BKPropertyGroup* child)
{
    if (!child || child == this)
        return false;
    // The id is settled before the child enters the array, so the child's own id does not take
    // part in the search for the largest. With children 0 and 3, a child with id -1 becomes 4; a
    // child that brings an id of 0 or more keeps it, even if a sibling has the same one.
    if (child->GetID() < 0)
        child->SetID(GetNextFreeChildGroupID());
    return m_aChildGroups.Add(child);
}

bool BKPropertyGroup::GetChildGroupsOfType(BKPropertyGroupIPArray& out, int classType) const
{
    out.DeleteItemsFrom(0, -1);
    const int count = m_aChildGroups.GetCount();
    for (int i = 0; i < count; ++i)
    {
        BKPropertyGroup* child = m_aChildGroups.Get(i);
        // The && order means Add runs for matching children only. After a failed Add, out keeps
        // the matches found so far.
        if (child && child->GetClassType() == classType && !out.Add(child))
            return false;
    }
    return true;
}

bool BKPropertyGroup::Copy(const BKPropertyGroup& other)
{
    if (&other == this)
        return true;

    // The copy is built aside and swapped in afterwards: the source may be a descendant
    // that only this group keeps alive, so it must stay untouched until the old children
    // are released, and must not be read afterwards.
    BKPropertyGroupIPArray children;
    BKPropertyValueIPArray values;
    // A failure ends the copying loops but not the method: the part copied so far still replaces
    // the old content, and the result reports false.
    bool ok = true;
    const int numChildren = other.m_aChildGroups.GetCount();
    for (int i = 0; ok && i < numChildren; ++i)
    {
        const BKPropertyGroup* child = other.m_aChildGroups.Get(i);
        if (!child)
            continue;
        // The virtual call lets a BKPropertyGroupAPI child bring its context list along, and it
        // copies that child's whole subtree.
        BKPropertyGroup* copy = child->CreateCopy();
        if (!copy)
            ok = false;
        else if (!children.Add(copy))
        {
            // Nobody holds a reference to the fresh copy yet, so it is deleted directly instead of
            // released.
            delete copy;
            ok = false;
        }
    }
    const int numValues = other.m_aValues.GetCount();
    for (int i = 0; ok && i < numValues; ++i)
    {
        const BKPropertyValue* value = other.m_aValues.Get(i);
        if (!value)
            continue;
        BKPropertyValue* copy = new (std::nothrow) BKPropertyValue(-1);
        if (!copy)
        {
            BKReportAllocError("BKPropertyGroup::Copy()", "BKOProperties", __LINE__);
            ok = false;
        }
        else if (!copy->Copy(*value) || !values.Add(copy))
        {
            // Reached when either the value copy or the Add failed; in both cases the staging
            // array does not own the copy.
            delete copy;
            ok = false;
        }
    }
    // These are the last reads of other, since removing the children below may destroy it.
    const int classType = other.m_iClassType;
    const int id = other.m_iID;

    RemoveAllChildGroups();
    RemoveAllProperties();
    m_iClassType = classType;
    m_iID = id;
    // Each Add takes a second reference. The staging array drops its own on return, which leaves
    // this group as the one holder, also after an early return.
    for (int i = 0; i < children.GetCount(); ++i)
    {
        if (!m_aChildGroups.Add(children.Get(i)))
            return false;
    }
    // Values have no reference count, so while this loop runs both arrays own the moved ones. The
    // counter records how many must leave the staging array without being deleted.
    int moved = 0;
    for (; moved < values.GetCount(); ++moved)
    {
        if (!m_aValues.Add(values.Get(moved)))
            break;
    }
    // The moved values belong to this group now; the staging array deletes the rest.
    values.RemoveRange(0, moved, false);
    // Values left in staging mean that an Add failed: with five staged and the fourth refused,
    // three have moved, two remain to be deleted and the result is false.
    return ok && values.GetCount() == 0;
}

BKPropertyGroup* BKPropertyGroup::CreateCopy() const
{
    BKPropertyGroup* copy = new (std::nothrow) BKPropertyGroup(-1, -1);
    if (!copy)
    {
        BKReportAllocError("BKPropertyGroup::CreateCopy()", "BKOProperties", __LINE__);
        return nullptr;
    }
    // Copy may stop with partial content. Here that content is thrown away, so callers get a full
    // copy or null.
    if (!copy->Copy(*this))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

BKPropertyGroupAPI::BKPropertyGroupAPI() : BKPropertyGroup(-1, -1) {}

bool BKPropertyGroupAPI::Copy(const BKPropertyGroupAPI& other)
{
    if (&other == this)
        return true;
    // The contexts must be read first, because the inherited Copy may release other when it is a
    // descendant of this group. That Copy writes the class type straight into its field, so it
    // does not reset the list set here.
    if (!SetContextList(other.m_aContextList))
        return false;
    // The qualified name is needed: an unqualified call would pick this same overload again and
    // recurse without end.
    return BKPropertyGroup::Copy(other);
}

BKPropertyGroup* BKPropertyGroupAPI::CreateCopy() const
{
    BKPropertyGroupAPI* copy = new (std::nothrow) BKPropertyGroupAPI();
    if (!copy)
    {
        BKReportAllocError("BKPropertyGroupAPI::CreateCopy()", "BKOProperties", __LINE__);
        return nullptr;
    }
    if (!copy->Copy(*this))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Hides the base method and is not virtual, so a call through a BKPropertyGroup reference stores
// the type without resizing the list. Contexts set earlier are lost here, even when the type stays
// the same, so set them afterwards.
bool BKPropertyGroupAPI::SetClassType(int classType)
{
    BKPropertyGroup::SetClassType(classType);
    const int n = BKGetClassTypeNumContexts(classType);
    if (n < 0)
    {
        m_aContextList.Free();
        return true;
    }
    if (!m_aContextList.Alloc(n, -1, true))
        return false;
    m_aContextList.SetAll(BK_CONTEXT_UNSET);
    return true;
}

bool BKPropertyGroupAPI::SetContextList(const BKIntArray& contexts)
{
    // Allocating the list would disturb the source if both were the same array.
    if (&contexts == &m_aContextList)
        return true;
    const int n = contexts.GetCount();
    if (n == 0)
    {
        m_aContextList.Free();
        return true;
    }
    if (!m_aContextList.Alloc(n, -1, true))
        return false;
    for (int i = 0; i < n; ++i)
        m_aContextList[i] = contexts[i];
    return true;
}

bool BKPropertyGroupAPI::SetNumContexts(int n)
{
    if (n < 0)
        return false;
    // The old count has to be read before the resize. Growing from 2 to 4 marks entries 2 and 3 as
    // unset; shrinking leaves the loop nothing to do.
    const int old = m_aContextList.GetCount();
    if (n == 0)
    {
        m_aContextList.Free();
        return true;
    }
    if (!m_aContextList.Resize(n, -1, true))
        return false;
    for (int i = old; i < n; ++i)
        m_aContextList[i] = BK_CONTEXT_UNSET;
    return true;
}

bool BKPropertyGroupAPI::IsContextComplete() const
{
    const int classType = GetClassType();
    const int n = m_aContextList.GetCount();
    // From type 500 on, any length passes, even an empty list. A lower type whose count is
    // negative can never be complete, since a list length is at least 0.
    if (classType < kFirstFreeClassType && n != BKGetClassTypeNumContexts(classType))
        return false;
    for (int i = 0; i < n; ++i)
    {
        // BK_CONTEXT_NOT_GIVEN is a different number and counts as set, so a context may be left
        // out on purpose.
        if (m_aContextList[i] == BK_CONTEXT_UNSET)
            return false;
    }
    return true;
}

int BKGetGroupContext(const BKPropertyGroup& group, int k)
{
    const auto* api = dynamic_cast<const BKPropertyGroupAPI*>(&group);
    // With a list of two, k = 2 gives BK_CONTEXT_NOT_GIVEN, while an entry inside the list that is
    // still unset comes back as BK_CONTEXT_UNSET.
    return api && k >= 0 && k < api->GetNumContexts() ? api->GetContext(k) : BK_CONTEXT_NOT_GIVEN;
}
