// The library's HTML information view: a text browser with a context menu that copies,
// selects all, saves the page as HTML or shows it in the system's web browser. It follows
// no links by itself and loads no resource but the program's own (":/" and "qrc:").
#pragma once

#include "BKOString.h"

#include <QTextBrowser>

class QMenu;

class BKQTextBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit BKQTextBrowser(QWidget* parent);

    // Writes the page as HTML, replacing the file; true for an empty name (nothing to do),
    // false when the file cannot be opened or written.
    bool SaveToFile(const BKString& fileName);

    // Whether a page may load the resource: only the program's own.
    static bool IsProgramResource(const QUrl& url);

public slots:
    void slotSaveHTML();
    void slotShowInBrowser();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* m_pContextMenu;
};
