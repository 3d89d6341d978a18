#include "BKOJRFxProperties.h"

#include "BKOAPIProperties.h"
#include "BKOClassType.h"
#include "BKOPropertyGroup.h"
#include "BKOXmlDocument.h"

#include <cstring>
#include <new>

namespace
{

// The class-type names of the properties document, in the order they are compared.
struct ClassTypeName
{
    const char* name;
    int id;
};

constexpr ClassTypeName s_classTypeNames[] = {
    {"BK_CT_VIEW_CASE", 100},
    {"BK_CT_VIEW_SETTINGS", 101},
    {"BK_CT_BACKGROUND", 102},
    {"BK_CT_NAVIGATION_CUBE", 127},
    {"BK_CT_ANIMATION_CONTROL", 103},
    {"BK_CT_ANIMATION_FRAME", 104},
    {"BK_CT_NAVIGATION_SETUP", 105},
    {"BK_CT_LIGHTING", 128},
    {"BK_CT_FRAME_SET_ATTRIBUTES", 107},
    {"BK_CT_SCALAR_SETTINGS", 108},
    {"BK_CT_VECTOR_SETTINGS", 109},
    {"BK_CT_COLOR_LEGEND_SETTINGS", 110},
    {"BK_CT_COLOR_LEGEND_LEVEL", 111},
    {"BK_CT_CLIPPING_SETTINGS", 112},
    {"BK_CT_SET_ATTRIBUTES", 113},
    {"BK_CT_FRAME_GENERATOR_SETTINGS", 114},
    {"BK_CT_CUTPLANE", 115},
    {"BK_CT_ISO_SURFACE", 116},
    {"BK_CT_PARTICLE_TRACE", 117},
    {"BK_CT_PARTICLE_TRACE_ATTRIBUTES", 118},
    {"BK_CT_PART_ATTRIBUTES", 119},
    {"BK_CT_MIRROR_SETTINGS", 120},
    {"BK_CT_CUT_SURFACE", 121},
    {"BK_CT_VIEW_TEXT", 122},
    {"BK_CT_ANNOTATION", 123},
    {"BK_CT_PARTICLE_TRACE_METHOD", 124},
    {"BK_CT_EMBEDDED_2D_PLOT", 125},
    {"BK_CT_EMBEDDED_2D_PLOT_CURVE", 126},
};

// The id of the root group once read.
constexpr int s_iRootID = 1;

} // namespace

BKJRFxProperties::BKJRFxProperties()
{
    SetClassName("BKJRFxProperties");
}

BKJRFxProperties::~BKJRFxProperties() = default;

int BKJRFxProperties::BKXmlClassTypeFromName(const BKString& name) const
{
    for (const ClassTypeName& entry : s_classTypeNames)
        if (name == BKString(entry.name))
            return entry.id;
    return name.ToInt(0);
}

bool BKJRFxProperties::BKXmlReadPropertyGroups(const TiXmlDocument& document,
                                               BKPropertyGroupAPI* root)
{
    if (!root)
        return false;
    root->RemoveAllChildGroups();
    root->RemoveAllProperties();
    root->SetID(s_iRootID);
    root->SetClassType(BK_CT_VIEW_CASE);
    const TiXmlElement* top = BKXmlElement::FirstChildElement(&document);
    for (const TiXmlElement* element = BKXmlElement::FirstChildElement(top, "BKPropertyGroupAPI");
         element; element = BKXmlElement::NextSiblingElement(element, "BKPropertyGroupAPI"))
    {
        BKPropertyGroupAPI* group = new (std::nothrow) BKPropertyGroupAPI();
        if (!group)
            return false;
        BKRefCountClass::AddRef(group);
        const bool added = root->AddChildGroup(group);
        if (added)
        {
            group->SetClassType(BKXmlClassTypeFromName(
                BKXmlElement::GetAttributeString(element, "BKClassType", BKString())));
            group->SetID(BKXmlElement::GetID(element));
            if (const TiXmlElement* contexts =
                    BKXmlElement::FirstChildElement(element, "Contextlist"))
            {
                BKIntArray list;
                if (BKXmlElement::ReadIntList(contexts, list) && list.GetCount() > 0)
                    group->SetContextList(list);
            }
            // A value that cannot be made ends this group's values only.
            BKXmlElement::ReadPropertyValues(element, group);
        }
        BKRefCountClass::Release(group);
        if (!added)
            return false;
    }
    return true;
}

bool BKXmlElement::ReadPropertyValues(const TiXmlElement* element, BKPropertyGroup* group)
{
    if (!group)
        return false;
    const BKAPIProperties& registry = BKGetAPIProperties();
    for (const TiXmlElement* child = FirstChildElement(element, "Property"); child;
         child = NextSiblingElement(child, "Property"))
    {
        const BKString name = GetAttributeString(child, "ID", BKString(u""));
        BKString text = GetAttributeString(child, "Value", BKString(u""));
        if (const BKPropertyDoc* doc = registry.FindByName(name))
        {
            BKPropertyValue* value = group->AddCreateProperty(doc->m_iID, false);
            if (!value)
                return false;
            value->SetID(doc->m_iID);
            value->SetFromString(text, doc->m_iType);
            continue;
        }
        const int id = name.ToInt(0);
        if (!BKIsUserPropertyID(id))
            continue;
        BKPropertyValue* value = group->AddCreateProperty(id, false);
        if (!value)
            return false;
        value->SetID(id);
        // "type:text"; without a colon the whole text is the type and the value is empty.
        const int colon = text.Find(u':');
        const BKString typeText = colon < 0 ? text : text.Left(colon);
        const BKString valueText = colon < 0 ? BKString(u"") : text.Mid(colon + 1);
        value->SetFromString(valueText, typeText.ToInt(BK_PT_STRING));
    }
    return true;
}
