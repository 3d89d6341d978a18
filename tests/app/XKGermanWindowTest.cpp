// The program in German, installed as "-lang de" installs it before the main window exists:
// the main window with the panels fixture open, its menus, toolbars, panels, the pages of a
// selected part, element and node, a view's context menu and the dialogs show no text in
// English that app/translations/XK_de.ts translates otherwise. A text found here was set
// before the translation was installed, or asked for under another context than the one it
// is translated in.
#include "AppTestSupport.h"
#include "BKOQString.h"
#include "ExampleModels.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKAboutBox.h"
#include "XKApplication.h"
#include "XKImageExportDialog.h"
#include "XKMainWindow.h"
#include "XKPreferencesDialog.h"
#include "XKSelectionPanel.h"
#include "XKSystemDetailsDialog.h"
#include "XKViewports.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>
#include <QTreeWidget>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>

namespace
{
// The English texts that the German translation translates otherwise, trimmed, with the '&'
// marks taken out; a text that is also the German of some message ("Normal") is not one.
QSet<QString> TranslatedEnglish()
{
    QSet<QString> english, german;
    QFile file(QStringLiteral(KAV_TRANSLATIONS_DIR "/XK_de.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return english;
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')).trimmed(); };
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = plain(xml.readElementText());
        else if (xml.name() == QLatin1String("translation"))
        {
            const QString translation = plain(xml.readElementText());
            german.insert(translation);
            if (translation != source)
                english.insert(source);
        }
    }
    return english - german;
}

// What a user reads: the texts of the widget and its children, of their actions and tool
// tips, item views and text browsers (line by line), each with the object that shows it.
class ShownTexts
{
public:
    void add(const QString& text, const QObject* where)
    {
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\n\\t]"))))
        {
            const QString plain = QString(line).remove(QLatin1Char('&')).trimmed();
            if (!plain.isEmpty())
                m_texts.append({plain, where->metaObject()->className() + QStringLiteral(" ") +
                                           where->objectName()});
        }
    }
    void addTree(QWidget& root)
    {
        QList<QWidget*> widgets = root.findChildren<QWidget*>();
        widgets.prepend(&root);
        for (QWidget* w : widgets)
        {
            add(w->windowTitle(), w);
            add(w->toolTip(), w);
            add(w->statusTip(), w);
            add(w->whatsThis(), w);
            if (auto* label = qobject_cast<QLabel*>(w))
                add(label->text(), w);
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                add(button->text(), w);
            if (auto* group = qobject_cast<QGroupBox*>(w))
                add(group->title(), w);
            if (auto* menu = qobject_cast<QMenu*>(w))
                add(menu->title(), w);
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                add(edit->placeholderText(), w);
            if (auto* browser = qobject_cast<QTextBrowser*>(w))
                add(browser->toPlainText(), w);
            if (auto* tabs = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                {
                    add(tabs->tabText(i), w);
                    add(tabs->tabToolTip(i), w);
                }
            if (auto* combo = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < combo->count(); ++i)
                    add(combo->itemText(i), w);
            if (auto* tree = qobject_cast<QTreeWidget*>(w))
            {
                for (int c = 0; c < tree->columnCount(); ++c)
                    add(tree->headerItem()->text(c), w);
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    for (int c = 0; c < tree->columnCount(); ++c)
                        add((*it)->text(c), w);
            }
        }
        for (const QAction* action : root.findChildren<QAction*>())
        {
            add(action->text(), action);
            add(action->toolTip(), action);
            add(action->statusTip(), action);
        }
    }
    // Every text still in English, one line each with where it is shown.
    std::string english(const QSet<QString>& translatedEnglish) const
    {
        std::string found;
        for (const auto& [text, where] : m_texts)
            if (translatedEnglish.contains(text))
                found += '"' + text.toStdString() + "\" in " + where.toStdString() + '\n';
        return found;
    }
    int count() const { return int(m_texts.size()); }

private:
    QList<std::pair<QString, QString>> m_texts;
};

class XKGermanWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        english = TranslatedEnglish();
        ASSERT_GT(english.size(), 100) << KAV_TRANSLATIONS_DIR "/XK_de.ts is not read";
        ASSERT_TRUE(XKApplication::instance()->loadTranslation(translator, BKString(u"de")));
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string path = kavtest::SandboxDir() + "/panels.jrfx";
        std::string error;
        ASSERT_TRUE(kavexamples::WritePanelsJRFx(path, error)) << error;
        window->openFile(BKString(path.c_str()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewports()->view(1) != nullptr; }, 5000));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        XKApplication::instance()->loadTranslation(translator, BKString(u"en"));
        XKApplication::setLanguage(BKString());
    }

    QTranslator translator;
    QSet<QString> english;
};

TEST_F(XKGermanWindowTest, TheWindowItsPanelsPagesAndMenusShowNoEnglish)
{
    // A part, an element and a node of the first case on their tabs, with and without
    // details.
    XKSelectionPanel& selection = *window->selectionPanel();
    ShownTexts shown;
    for (const char* link : {"#PART,2", "#ELEMENT,1:#2$1", "#NODE,7$1"})
        for (const char* details : {"#nodetails", "#details"})
        {
            selection.slotAnchorClicked(QUrl(QString::fromLatin1(link)));
            selection.slotAnchorClicked(QUrl(QString::fromLatin1(details)));
            shown.addTree(selection);
        }
    shown.addTree(*window);
    // The context menu of a view with a case.
    MenuRun onView;
    AnswerMenu(onView, {});
    viewports()->viewWidget(0)->execContextMenu(QPoint(30, 30));
    ASSERT_TRUE(onView.shown);
    for (const QString& entry : onView.entries)
        shown.add(QString(entry).remove(QStringLiteral(" [x]")).remove(QStringLiteral(" [ ]")),
                  viewports()->viewWidget(0));
    EXPECT_GT(shown.count(), 300);
    EXPECT_EQ(shown.english(english), "");
}

TEST_F(XKGermanWindowTest, TheDialogsShowNoEnglish)
{
    XKPreferencesDialog preferences(window.get(), Qt::Tool);
    XKImageExportDialog exporter(viewports(), QString(), window.get(), Qt::Tool);
    XKAboutBox about(window.get(), Qt::Tool);
    XKSystemDetailsDialog details(XKSystemDetailsValues(), window.get(), Qt::Tool);
    for (QWidget* dialog :
         std::initializer_list<QWidget*>{&preferences, &exporter, &about, &details})
    {
        ShownTexts shown;
        shown.addTree(*dialog);
        EXPECT_GT(shown.count(), 5) << dialog->metaObject()->className();
        EXPECT_EQ(shown.english(english), "") << dialog->metaObject()->className();
    }
}
} // namespace
