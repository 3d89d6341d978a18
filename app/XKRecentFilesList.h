// The result files opened last, as the actions of the File menu's "Recent Files" submenu:
// the newest at the top, each action's data its full path. Stored in the settings under a
// key prefix with the entry's index (0 the oldest).
#pragma once

#include "BKOString.h"

#include <QActionGroup>

#include <memory>
#include <vector>

class QMenu;

class XKRecentFilesList : public QActionGroup
{
    Q_OBJECT

public:
    // maxFiles at least 1, maxTextLength (the longest menu text shown whole) at least 10.
    XKRecentFilesList(QObject* parent, int maxFiles, int maxTextLength);
    ~XKRecentFilesList() override;

    // Entries added from now on appear in the menu (not owned).
    void setMenu(QMenu* menu);
    // A blank path or one already listed changes nothing; a full list drops its oldest.
    void addFile(const BKString& path);
    void removeFile(const BKString& path);
    bool hasFiles() const { return !m_apFiles.empty(); }

    // Adds the stored entries, oldest first.
    void load(const BKString& keyPrefix);
    // Writes every entry and removes the stored ones behind them, so that an entry removed
    // since the last save does not come back with the next load.
    void save(const BKString& keyPrefix) const;

    // The path, or its first maxTextLength/2 + 1 and last maxTextLength/2 characters around
    // "..." when it has maxTextLength + 3 characters or more; '&' doubled for the menu.
    QString menuText(const BKString& path) const;

private:
    QMenu* m_pMenu = nullptr;
    int m_iMaxFiles;
    int m_iMaxTextLength;
    // Oldest first, in the order of the group's actions.
    std::vector<std::unique_ptr<BKString>> m_apFiles;
};
