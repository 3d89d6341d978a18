/*
 * Shows HTML pages in a text browser that loads pictures and style sheets from the program's
 * resources alone. The document class asks IsProgramResource about each resource a page names, and
 * the browser installs that document in its constructor. Both export paths start from toHtml():
 * one writes to a file the user picks, the other to a temporary page that is passed to the
 * system's web browser.
 */
#include "BKOQTextBrowser.h"

#include "BKOFile.h"
#include "BKOQString.h"
#include "BKOSystem.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QUrl>

namespace
{
// The page's document: images and style sheets come from the program's resources only,
// never from files or the network that a page names.
class BKQProgramResourceDocument : public QTextDocument
{
public:
    explicit BKQProgramResourceDocument(QObject* parent) : QTextDocument(parent) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (BKQTextBrowser::IsProgramResource(name))
            return QTextDocument::loadResource(type, name);
        // An empty picture: without one, Qt's image handler reads the named file itself.
        if (type == QTextDocument::ImageResource)
        {
            QImage blank(1, 1, QImage::Format_ARGB32);
            blank.fill(Qt::transparent);
            return blank;
        }
        return QVariant();
    }
};
} // namespace

BKQTextBrowser::BKQTextBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // The document has to be in place before a page is set, as it decides what the page may load.
    setDocument(new BKQProgramResourceDocument(this));
    // With both switches off, a click on a link is still reported by the anchorClicked signal but
    // opens nothing.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    viewport()->setAcceptDrops(false);
    m_pContextMenu = new QMenu(this);
    m_pContextMenu->addAction(tr("Copy"), this, &QTextEdit::copy);
    m_pContextMenu->addAction(tr("Select All"), this, &QTextEdit::selectAll);
    m_pContextMenu->addSeparator();
    m_pContextMenu->addAction(tr("Save as HTML..."), this, &BKQTextBrowser::slotSaveHTML);
    m_pContextMenu->addAction(tr("Show in Web Browser"), this, &BKQTextBrowser::slotShowInBrowser);
}

bool BKQTextBrowser::IsProgramResource(const QUrl& url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return true;
    return url.scheme().isEmpty() && url.path().startsWith(QLatin1Char(':'));
}

bool BKQTextBrowser::SaveToFile(const BKString& fileName)
{
    if (fileName.IsEmpty())
        return true;
    BKASCIIFile file(fileName, BKFILE_WRITE | BKFILE_CREATE);
    if (!file.Open())
        return false;
    bool written = file.WriteString(BKQFromQString(toHtml()));
    // Close stands first so that the file is closed even after a failed write, and a failure of
    // either gives false.
    return file.Close() && written;
}

void BKQTextBrowser::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    m_pContextMenu->exec(mapToGlobal(event->pos()));
}

void BKQTextBrowser::slotSaveHTML()
{
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString name = QFileDialog::getSaveFileName(this, tr("Save Info Window to a HTML file"),
                                                desktop + QDir::separator() + "Info.html",
                                                QStringLiteral("*.html"));
    // A cancelled dialog returns an empty name.
    if (name.isEmpty())
        return;
    if (!SaveToFile(BKQFromQString(name)))
        QMessageBox::warning(
            this, tr("Save as HTML"),
            tr("The page could not be written to %1.").arg(QDir::toNativeSeparators(name)));
}

void BKQTextBrowser::slotShowInBrowser()
{
    // Created exclusively under a fresh name, so no file planted in the temporary folder is
    // written through or shown instead. The page stays for the browser to read.
    QTemporaryFile page(BKQToQString(BKGetTempDirectory()) + QStringLiteral("/xqvXXXXXX.html"));
    // The object goes out of scope when this function returns, while the web browser may still be
    // loading the page.
    page.setAutoRemove(false);
    if (!page.open())
        return;
    QByteArray html = toHtml().toUtf8();
    // A short write, or an error that surfaces when the buffer is flushed, counts as failure, so
    // no truncated page is opened.
    bool written = page.write(html) == html.size() && page.flush();
    page.close();
    if (!written)
    {
        // With automatic removal off, the incomplete page has to be deleted here.
        page.remove();
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(page.fileName()));
}
