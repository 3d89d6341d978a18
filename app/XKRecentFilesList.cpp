#include "XKRecentFilesList.h"

#include "BKOQString.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include <algorithm>

namespace
{
QString IndexKey(const BKString& keyPrefix, int index)
{
    return BKQToQString(keyPrefix) + QString::number(index);
}
} // namespace

XKRecentFilesList::XKRecentFilesList(QObject* parent, int maxFiles, int maxTextLength)
    : QActionGroup(parent), m_iMaxFiles(std::max(maxFiles, 1)),
      m_iMaxTextLength(std::max(maxTextLength, 10))
{
}

XKRecentFilesList::~XKRecentFilesList() = default;

void XKRecentFilesList::setMenu(QMenu* menu)
{
    m_pMenu = menu;
}

QString XKRecentFilesList::menuText(const BKString& path) const
{
    QString text = BKQToQString(path);
    if (text.size() >= m_iMaxTextLength + 3)
        text = text.left(m_iMaxTextLength / 2 + 1) + QStringLiteral("...") +
               text.right(m_iMaxTextLength / 2);
    // A single '&' would mark the next character as the action's shortcut.
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}

void XKRecentFilesList::addFile(const BKString& path)
{
    if (path.IsBlank())
        return;
    for (const auto& file : m_apFiles)
        if (*file == path)
            return;
    if (static_cast<int>(m_apFiles.size()) >= m_iMaxFiles)
    {
        const BKString oldest = *m_apFiles.front();
        removeFile(oldest);
    }
    auto* action = new QAction(menuText(path), this);
    action->setData(BKQToQString(path));
    m_apFiles.push_back(std::make_unique<BKString>(path));
    if (m_pMenu)
    {
        const QList<QAction*> shown = m_pMenu->actions();
        m_pMenu->insertAction(shown.isEmpty() ? nullptr : shown.first(), action);
    }
}

void XKRecentFilesList::removeFile(const BKString& path)
{
    auto it = std::find_if(m_apFiles.begin(), m_apFiles.end(),
                           [&](const auto& file) { return *file == path; });
    if (it == m_apFiles.end())
        return;
    const auto index = static_cast<qsizetype>(it - m_apFiles.begin());
    QAction* action = actions().value(index);
    m_apFiles.erase(it);
    if (!action)
        return;
    removeAction(action);
    if (m_pMenu)
        m_pMenu->removeAction(action);
    delete action;
}

void XKRecentFilesList::load(const BKString& keyPrefix)
{
    QSettings settings;
    const QString invalid = QStringLiteral("invalid");
    for (int i = 0; i < m_iMaxFiles; ++i)
    {
        const QString value = settings.value(IndexKey(keyPrefix, i), invalid).toString();
        if (value != invalid)
            addFile(BKQFromQString(value));
    }
}

void XKRecentFilesList::save(const BKString& keyPrefix) const
{
    QSettings settings;
    const int count = static_cast<int>(m_apFiles.size());
    for (int i = 0; i < count; ++i)
        settings.setValue(IndexKey(keyPrefix, i), BKQToQString(*m_apFiles[static_cast<size_t>(i)]));
    // Keys behind the entries, up to the most a load reads and any further ones in a row
    // that a list with more room left.
    for (int i = count; i < m_iMaxFiles || settings.contains(IndexKey(keyPrefix, i)); ++i)
        settings.remove(IndexKey(keyPrefix, i));
}
