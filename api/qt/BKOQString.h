// Text conversion at the Qt boundary: both string types hold UTF-16 code units.
#pragma once

#include "BKOString.h"

#include <QString>

QString BKQToQString(const BKString& text);
BKString BKQFromQString(const QString& text);
