// One typed setting keyed by a property id, with its display and parse text forms.
//
// The value keeps its bytes in their in-memory layout. Getters answer only when the stored
// type is the asked type and enough bytes are stored; otherwise they give the type's
// default (0, false, empty, null, a default-constructed record). Text forms follow the "C"
// number rules whatever the process locale is.
#pragma once

#include <cstdint>

#include "BKOArray.h"
#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

class BKRefCountClass;

// Value type codes.
constexpr int BK_PT_UNDEFINED = 0;
constexpr int BK_PT_INT = 1;
constexpr int BK_PT_FLOAT = 2;
constexpr int BK_PT_BOOL = 3;
constexpr int BK_PT_VECTOR = 4;
constexpr int BK_PT_MATRIX = 5;
constexpr int BK_PT_STRING = 6;
constexpr int BK_PT_COLOR = 7;
constexpr int BK_PT_INT_PAIR = 8;
constexpr int BK_PT_OBJECT = 9;
constexpr int BK_PT_RAW = 10;
constexpr int BK_PT_FLOAT4 = 11;
constexpr int BK_PT_PART_ITEM = 12;

class BKPropertyValue
{
public:
    explicit BKPropertyValue(int id);
    // Releases a held object.
    virtual ~BKPropertyValue();

    BKPropertyValue(const BKPropertyValue&) = delete;
    BKPropertyValue& operator=(const BKPropertyValue&) = delete;

    // Copies id, type and bytes; a held object gets one more reference for this value.
    // False (type 0) when the bytes cannot be stored.
    bool Copy(const BKPropertyValue& other);

    // Same id, type, byte count and bytes.
    bool operator==(const BKPropertyValue& other) const;
    bool operator!=(const BKPropertyValue& other) const { return !(*this == other); }

    void SetID(int id) { m_iID = id; }
    int GetID() const { return m_iID; }
    int GetType() const { return m_iType; }
    int GetNumBytes() const { return m_aBytes.GetCount(); }

    // Each setter releases a held object first (SetObject: unless it is the same object)
    // and returns false, with type 0, when the bytes cannot be stored.
    bool SetInt(int value);
    bool SetFloat(float value);
    bool SetBool(bool value);
    bool SetVector(const BKVector& value);
    bool SetMatrix(const BKMatrix4& value);
    bool SetString(const BKString& value);
    bool SetColor(const BKRGBColor& value);
    bool SetIntPair(const BKIntPair& value);
    // Holds one reference to the object (null allowed).
    bool SetObject(BKRefCountClass* object);
    bool SetFloat4(const BKColorRGBAFloat& value);
    bool SetPartItem(const BKPartItem& value);

    // Releases a held object (type 9, not null); the type stays.
    void ReleaseObject();

    int GetInt() const;
    float GetFloat() const;
    // Any byte other than 0 is true.
    bool GetBool() const;
    BKVector& GetVector(BKVector& out) const;
    BKMatrix4& GetMatrix(BKMatrix4& out) const;
    BKString GetString() const;
    BKRGBColor& GetColor(BKRGBColor& out) const;
    BKIntPair& GetIntPair(BKIntPair& out) const;
    // No reference is added.
    BKRefCountClass* GetObject() const;
    BKColorRGBAFloat& GetFloat4(BKColorRGBAFloat& out) const;
    BKPartItem& GetPartItem(BKPartItem& out) const;

    // The display form.
    BKString GetAsString() const;
    // Parses text as a value of the given type and stores it. False only for a type code
    // outside 0..12; malformed numbers fall back to defaults.
    bool SetFromString(const BKString& text, int type);

private:
    // Copies n bytes to the start of the byte array (the count never shrinks) and sets the
    // type; on failure the type becomes 0.
    bool StoreBytes(int type, const void* data, int n);
    // Non-null only when the stored type and byte count cover size bytes.
    const uint8_t* GetBytesOf(int type, int size) const;

    int32_t m_iID;
    int32_t m_iType;
    BKUbyteArray m_aBytes;
};
