// BKODigitalSignature: the MD5 digest (RFC 1321) behind the signature of a JRFx archive. It
// is fed the bytes of the signed entries and finished with a fixed text; the result is 32
// upper-case hexadecimal digits. It shows that the signed data are unchanged, not who made
// them.
#pragma once

#include "BKOString.h"

#include <cstdint>

class BKODigitalSignature
{
public:
    BKODigitalSignature();
    virtual ~BKODigitalSignature();

    BKODigitalSignature(const BKODigitalSignature&) = delete;
    BKODigitalSignature& operator=(const BKODigitalSignature&) = delete;

    // Sets the state up on first use, then adds the bytes; a length below 1 adds nothing.
    void Update(const void* bytes, int length);
    // Feeds the fixed text (its UTF-8 bytes; an empty text gives the plain MD5 of what was
    // fed), finishes and returns the digest. The state is wiped afterwards, so the object
    // serves one digest only.
    BKString GetDigest(const BKString& fixedText);

private:
    void Transform(const uint8_t* block);

    bool m_bStarted = false;
    uint32_t m_auState[4] = {};
    uint32_t m_auCount[2] = {};
    uint8_t m_abBuffer[64] = {};
    char m_szDigest[33] = {};
};
