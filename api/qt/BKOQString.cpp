/*
 * Hands buffer and length over together in both directions, so neither conversion searches for a
 * terminator.
 */
#include "BKOQString.h"

QString BKQToQString(const BKString& text)
{
    return QString::fromUtf16(text.GetText(), text.GetLength());
}

BKString BKQFromQString(const QString& text)
{
    BKString result;
    result.Set(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
    return result;
}
