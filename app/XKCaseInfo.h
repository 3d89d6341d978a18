// The entries of the application's lists of the open file: its databases, its cases and,
// per case, the parts and element sets the settings panel offers. Filled when a file is
// opened, emptied when it is closed.
#pragma once

#include "BKOValues.h"

#include <QImage>
#include <QString>

struct XKDatabaseInfo
{
    int m_iDatabaseID = -1;
    // Empty for a JRF file.
    QString m_strName;
};

struct XKCaseInfo
{
    // Fits into 128 x 96 pixels; null when the case has none.
    QImage m_snapshot;
    QString m_strName;
    // Empty for a JRF file.
    QString m_strDescription;
    int m_iCaseID = -1;
    int m_iDatabaseID = -1;
    // A view could not show the case (its display model failed) and said why.
    bool m_bFailedToShow = false;
};

struct XKPartListEntry
{
    QString m_strName;
    QString m_strDescription;
    int m_iCaseID = -1;
    int m_iDatabaseID = -1;
    // The part id and its geometry id; state and model -1.
    BKPartKey m_partKey;
};

struct XKSetListEntry
{
    QString m_strName;
    QString m_strDescription;
    int m_iCaseID = -1;
    int m_iDatabaseID = -1;
    int m_iSetID = -1;
};
