#include "BKODigitalSignature.h"

#include <cstring>

namespace
{
inline uint32_t LoadLE(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void StoreLE(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline uint32_t Rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// The four rounds of RFC 1321: a = b + ((a + f(b, c, d) + x + t) <<< s).
#define KAV_MD5_STEP(f, a, b, c, d, x, t, s)                                                       \
    a += f(b, c, d) + (x) + (t);                                                                   \
    a = Rotl(a, s) + (b);
// The second round's G(b, c, d) = (b & d) | (c & ~d) as the sum of its two disjoint halves,
// which the processor adds apart: the same digest, about a tenth faster.
#define KAV_MD5_STEP_G(a, b, c, d, x, t, s)                                                        \
    a += (x) + (t) + ((d) & (b));                                                                  \
    a += ~(d) & (c);                                                                               \
    a = Rotl(a, s) + (b);
#define KAV_MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define KAV_MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define KAV_MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
} // namespace

BKODigitalSignature::BKODigitalSignature() = default;

BKODigitalSignature::~BKODigitalSignature() = default;

void BKODigitalSignature::Transform(const uint8_t* block)
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
    {
        x[i] = LoadLE(block + 4 * i);
    }
    uint32_t a = m_auState[0], b = m_auState[1], c = m_auState[2], d = m_auState[3];

    KAV_MD5_STEP(KAV_MD5_F, a, b, c, d, x[0], 0xd76aa478, 7)
    KAV_MD5_STEP(KAV_MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12)
    KAV_MD5_STEP(KAV_MD5_F, c, d, a, b, x[2], 0x242070db, 17)
    KAV_MD5_STEP(KAV_MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22)
    KAV_MD5_STEP(KAV_MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7)
    KAV_MD5_STEP(KAV_MD5_F, d, a, b, c, x[5], 0x4787c62a, 12)
    KAV_MD5_STEP(KAV_MD5_F, c, d, a, b, x[6], 0xa8304613, 17)
    KAV_MD5_STEP(KAV_MD5_F, b, c, d, a, x[7], 0xfd469501, 22)
    KAV_MD5_STEP(KAV_MD5_F, a, b, c, d, x[8], 0x698098d8, 7)
    KAV_MD5_STEP(KAV_MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12)
    KAV_MD5_STEP(KAV_MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17)
    KAV_MD5_STEP(KAV_MD5_F, b, c, d, a, x[11], 0x895cd7be, 22)
    KAV_MD5_STEP(KAV_MD5_F, a, b, c, d, x[12], 0x6b901122, 7)
    KAV_MD5_STEP(KAV_MD5_F, d, a, b, c, x[13], 0xfd987193, 12)
    KAV_MD5_STEP(KAV_MD5_F, c, d, a, b, x[14], 0xa679438e, 17)
    KAV_MD5_STEP(KAV_MD5_F, b, c, d, a, x[15], 0x49b40821, 22)

    KAV_MD5_STEP_G(a, b, c, d, x[1], 0xf61e2562, 5)
    KAV_MD5_STEP_G(d, a, b, c, x[6], 0xc040b340, 9)
    KAV_MD5_STEP_G(c, d, a, b, x[11], 0x265e5a51, 14)
    KAV_MD5_STEP_G(b, c, d, a, x[0], 0xe9b6c7aa, 20)
    KAV_MD5_STEP_G(a, b, c, d, x[5], 0xd62f105d, 5)
    KAV_MD5_STEP_G(d, a, b, c, x[10], 0x02441453, 9)
    KAV_MD5_STEP_G(c, d, a, b, x[15], 0xd8a1e681, 14)
    KAV_MD5_STEP_G(b, c, d, a, x[4], 0xe7d3fbc8, 20)
    KAV_MD5_STEP_G(a, b, c, d, x[9], 0x21e1cde6, 5)
    KAV_MD5_STEP_G(d, a, b, c, x[14], 0xc33707d6, 9)
    KAV_MD5_STEP_G(c, d, a, b, x[3], 0xf4d50d87, 14)
    KAV_MD5_STEP_G(b, c, d, a, x[8], 0x455a14ed, 20)
    KAV_MD5_STEP_G(a, b, c, d, x[13], 0xa9e3e905, 5)
    KAV_MD5_STEP_G(d, a, b, c, x[2], 0xfcefa3f8, 9)
    KAV_MD5_STEP_G(c, d, a, b, x[7], 0x676f02d9, 14)
    KAV_MD5_STEP_G(b, c, d, a, x[12], 0x8d2a4c8a, 20)

    KAV_MD5_STEP(KAV_MD5_H, a, b, c, d, x[5], 0xfffa3942, 4)
    KAV_MD5_STEP(KAV_MD5_H, d, a, b, c, x[8], 0x8771f681, 11)
    KAV_MD5_STEP(KAV_MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16)
    KAV_MD5_STEP(KAV_MD5_H, b, c, d, a, x[14], 0xfde5380c, 23)
    KAV_MD5_STEP(KAV_MD5_H, a, b, c, d, x[1], 0xa4beea44, 4)
    KAV_MD5_STEP(KAV_MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11)
    KAV_MD5_STEP(KAV_MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16)
    KAV_MD5_STEP(KAV_MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23)
    KAV_MD5_STEP(KAV_MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4)
    KAV_MD5_STEP(KAV_MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11)
    KAV_MD5_STEP(KAV_MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16)
    KAV_MD5_STEP(KAV_MD5_H, b, c, d, a, x[6], 0x04881d05, 23)
    KAV_MD5_STEP(KAV_MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4)
    KAV_MD5_STEP(KAV_MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11)
    KAV_MD5_STEP(KAV_MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16)
    KAV_MD5_STEP(KAV_MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23)

    KAV_MD5_STEP(KAV_MD5_I, a, b, c, d, x[0], 0xf4292244, 6)
    KAV_MD5_STEP(KAV_MD5_I, d, a, b, c, x[7], 0x432aff97, 10)
    KAV_MD5_STEP(KAV_MD5_I, c, d, a, b, x[14], 0xab9423a7, 15)
    KAV_MD5_STEP(KAV_MD5_I, b, c, d, a, x[5], 0xfc93a039, 21)
    KAV_MD5_STEP(KAV_MD5_I, a, b, c, d, x[12], 0x655b59c3, 6)
    KAV_MD5_STEP(KAV_MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10)
    KAV_MD5_STEP(KAV_MD5_I, c, d, a, b, x[10], 0xffeff47d, 15)
    KAV_MD5_STEP(KAV_MD5_I, b, c, d, a, x[1], 0x85845dd1, 21)
    KAV_MD5_STEP(KAV_MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6)
    KAV_MD5_STEP(KAV_MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10)
    KAV_MD5_STEP(KAV_MD5_I, c, d, a, b, x[6], 0xa3014314, 15)
    KAV_MD5_STEP(KAV_MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21)
    KAV_MD5_STEP(KAV_MD5_I, a, b, c, d, x[4], 0xf7537e82, 6)
    KAV_MD5_STEP(KAV_MD5_I, d, a, b, c, x[11], 0xbd3af235, 10)
    KAV_MD5_STEP(KAV_MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15)
    KAV_MD5_STEP(KAV_MD5_I, b, c, d, a, x[9], 0xeb86d391, 21)

    m_auState[0] += a;
    m_auState[1] += b;
    m_auState[2] += c;
    m_auState[3] += d;
}

void BKODigitalSignature::Update(const void* bytes, int length)
{
    if (!m_bStarted)
    {
        m_auState[0] = 0x67452301;
        m_auState[1] = 0xefcdab89;
        m_auState[2] = 0x98badcfe;
        m_auState[3] = 0x10325476;
        m_auCount[0] = m_auCount[1] = 0;
        m_bStarted = true;
    }
    if (!bytes || length <= 0)
    {
        return;
    }
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    const uint32_t n = uint32_t(length);
    const uint32_t used = (m_auCount[0] >> 3) & 63;
    const uint32_t bitsLow = n << 3;
    m_auCount[0] += bitsLow;
    if (m_auCount[0] < bitsLow)
    {
        ++m_auCount[1];
    }
    m_auCount[1] += n >> 29;

    uint32_t i = 0;
    const uint32_t room = 64 - used;
    if (n >= room)
    {
        std::memcpy(m_abBuffer + used, input, room);
        Transform(m_abBuffer);
        for (i = room; i + 63 < n; i += 64)
        {
            Transform(input + i);
        }
        std::memcpy(m_abBuffer, input + i, n - i);
    }
    else
    {
        std::memcpy(m_abBuffer + used, input, n);
    }
}

BKString BKODigitalSignature::GetDigest(const BKString& fixedText)
{
    int utf8Length = 0;
    char* utf8 = fixedText.IsEmpty() ? nullptr : fixedText.ToUTF8(&utf8Length);
    Update(utf8, utf8Length - 1);
    delete[] utf8;

    uint8_t tail[8];
    StoreLE(tail, m_auCount[0]);
    StoreLE(tail + 4, m_auCount[1]);
    const uint32_t used = (m_auCount[0] >> 3) & 63;
    static const uint8_t s_abPadding[64] = {0x80};
    Update(s_abPadding, int(used < 56 ? 56 - used : 120 - used));
    Update(tail, 8);

    static const char s_szHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i)
    {
        const uint8_t byte = uint8_t(m_auState[i / 4] >> (8 * (i % 4)));
        m_szDigest[2 * i] = s_szHex[byte >> 4];
        m_szDigest[2 * i + 1] = s_szHex[byte & 15];
    }
    m_szDigest[32] = 0;

    std::memset(m_auState, 0, sizeof(m_auState));
    std::memset(m_auCount, 0, sizeof(m_auCount));
    std::memset(m_abBuffer, 0, sizeof(m_abBuffer));
    return BKString(m_szDigest);
}
