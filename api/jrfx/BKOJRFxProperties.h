// Property groups in XML: the properties document of a JRFx case read into a group tree.
//
// The document's first element holds one "BKPropertyGroupAPI" element per group, with the
// attributes "BKClassType" (a class-type name or number) and "ID", an optional
// "Contextlist" of int children and "Property" children whose "ID" is a registry name or a
// user property id and whose "Value" is the value's text ("type:text" for user
// properties).
#pragma once

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"

class BKPropertyGroupAPI;
class TiXmlDocument;

// The reading object the case-properties reader makes for one document. It records no
// errors in its holder: its answers say all.
class BKJRFxProperties : public BKObject, public BKErrorBase
{
public:
    BKJRFxProperties();
    ~BKJRFxProperties() override;
    BKJRFxProperties(const BKJRFxProperties&) = delete;
    BKJRFxProperties& operator=(const BKJRFxProperties&) = delete;

    // Empties the root (values and children), gives it id 1 and class type 100, then
    // appends one group per group element of the document's first element. False for a
    // null root or when a group cannot be made (the groups read before stay).
    bool BKXmlReadPropertyGroups(const TiXmlDocument& document, BKPropertyGroupAPI* root);
    // The class-type id of a name of the class-type table (exact, case-sensitive), else
    // the text's leading integer, 0 when it has none.
    int BKXmlClassTypeFromName(const BKString& name) const;
};
