// The image export dialog on Qt's offscreen platform: the proposed name, the aspect lock,
// Reset, the format list and the name's ending, the colour buttons, the file chooser with its
// overwrite question, and the files every writer makes, decoded by netpbm and ghostscript.
#include "XKImageExportDialog.h"
#include "../render/ImageDecodeSupport.h"
#include "AppTestSupport.h"
#include "BKOQString.h"
#include "InfoBoxPixels.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

namespace
{
// The example directory is a macro pasted in front of the file name, so it must expand to a string
// literal. The tests work on a copy of this file and leave the original untouched.
const char* const s_strExample = KAV_EXAMPLES_DIR "/hexblock_binary.jrf";

// The texts of the message boxes body shows, each answered with button.
QStringList AnswerBoxes(const std::function<void()>& body,
                        QMessageBox::StandardButton button = QMessageBox::Ok)
{
    // The text is read before the click, since the click ends the box. QMessageBox::button()
    // returns null for a button the box does not have, so a caller must pass one that the expected
    // box shows. An empty list as result means that no box came up, which several tests use as the
    // sign of a quiet export.
    QStringList texts;
    AnswerModal<QMessageBox>(body,
                             [&](QMessageBox* box)
                             {
                                 texts.append(box->text());
                                 box->button(button)->click();
                             });
    return texts;
}

// Gives an absolute path below the sandbox directory. Bare names such as "a.png" in the tests are
// resolved against the current directory of the process instead.
QString Sandbox(const char* name)
{
    return QString::fromStdString(kavtest::SandboxDir()) + QLatin1Char('/') + QLatin1String(name);
}

// Creates the file or truncates an existing one, and returns false when opening fails or fewer
// bytes are taken. The default content is no valid image, so a later attempt to load the file as
// PNG succeeds just when an export has replaced it.
bool Touch(const QString& name, const QByteArray& bytes = "old")
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Adds to the main window fixture what the dialog tests share: a loaded model, the OK button and
// an accept without a nested exec() loop. The dialogs are built on the stack in each test with the
// fixture's window as parent, so they are gone before that window is.
class XKImageExportDialogTest : public MainWindowTest
{
protected:
    // Opens a copy of the example as model.jrf and waits for its views.
    bool OpenModel()
    {
        // The stem "model" matters: the test of the proposed name expects "model.png" and its
        // numbered variants from it.
        const std::string path = kavtest::SandboxDir() + "/model.jrf";
        if (!kavtest::WriteFileBytes(path, kavtest::ReadFileBytes(s_strExample)))
            return false;
        window->openFile(BKString(path.c_str()));
        // Loading goes on after openFile() returns, so the event loop has to run. The first wait
        // ends when a view exists, the second when the viewports have taken the size of the
        // central stack. Without the second a dialog could read a size that is about to change.
        // Each wait gives up after 5 seconds, and a failed first one skips the second.
        return QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000) &&
               QTest::qWaitFor(
                   [&] { return viewports()->size() == window->centralStack()->size(); }, 5000);
    }
    QPushButton* okButton(XKImageExportDialog& d) const
    {
        return d.m_pBBDiablogButtons->button(QDialogButtonBox::Ok);
    }
    // Accepts the dialog as the OK button does; the export runs inside.
    static void accept(XKImageExportDialog& d)
    {
        // show() returns at once, unlike exec(), so accept() can be called directly and the export
        // has finished or failed when this helper returns.
        d.show();
        d.accept();
    }
};
} // namespace

// The name is settled while the dialog is constructed, so each case first creates its files and
// then builds a new dialog. With "model.png" and "model_img0.png" present the next free name is
// "model_img1.png"; with "model.png" and "model_img1.png" it is "model_img0.png", so the search
// starts at 0 and does not continue from the highest number.
TEST_F(XKImageExportDialogTest, TheProposedNameIsAFreeOneAfterTheOpenFile)
{
    {
        // Without a file there is nothing to propose.
        XKImageExportDialog dialog(viewports(), QString(), window.get(), Qt::Tool);
        EXPECT_TRUE(dialog.m_pLEFile->text().isEmpty());
        // An empty name blocks OK, while the format list still shows PNG as its start value.
        EXPECT_FALSE(okButton(dialog)->isEnabled());
        EXPECT_EQ(dialog.m_pCmbImageFormat->currentText(), QStringLiteral("PNG"));
    }
    ASSERT_TRUE(OpenModel());
    const struct
    {
        std::vector<const char*> existing;
        QString handedIn;
        QString shown;
    } cases[] = {
        {{}, "", "model.png"},
        {{"model.png"}, "", "model_img0.png"},
        {{"model.png", "model_img0.png"}, "", "model_img1.png"},
        // A gap in the numbers is taken.
        {{"model.png", "model_img1.png"}, "", "model_img0.png"},
        // A handed-in name is shown as it is, existing or not.
        {{"given.tif"}, "given.tif", "given.tif"},
        {{}, "/some/where/else.jpg", "/some/where/else.jpg"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown.toStdString());
        for (const char* name : c.existing)
            ASSERT_TRUE(Touch(QString::fromLatin1(name)));
        XKImageExportDialog dialog(viewports(), c.handedIn, window.get(), Qt::Tool);
        EXPECT_EQ(dialog.m_pLEFile->text(), c.shown);
        EXPECT_TRUE(okButton(dialog)->isEnabled());
        // The format entry has to agree with the ending of the name shown: "given.tif" gives TIF
        // and "else.jpg" gives JPG. A directory that does not exist makes no difference here.
        EXPECT_EQ(dialog.m_pCmbImageFormat->currentText(), QFileInfo(c.shown).suffix().toUpper());
        // The files must go before the next case. A "model_img0.png" left over from the third case
        // would fill the gap that the fourth one expects to be free.
        for (const char* name : c.existing)
            QFile::remove(QString::fromLatin1(name));
    }
}

// Editing one box with the lock on computes the other from the ratio of the views and cuts off the
// fraction. For 800 x 600 a width of 1024 gives 1024 * 600 / 800 = 768, and a height of 767 gives
// 1022.67, so 1022. The height then stays 767 although 1022 would lead back to 766, so the
// computed value must not trigger a second computation in the other direction.
TEST_F(XKImageExportDialogTest, TheAspectLockFollowsTheRatioOfTheViews)
{
    // A separate, empty viewports widget can be resized freely, without a model and without the
    // main window's layout deciding its size.
    XKViewports views(nullptr);
    const struct
    {
        QSize viewsSize;
        bool lock;
        bool editWidth;
        int value;
        QSize result;
    } cases[] = {
        {{800, 600}, true, true, 1024, {1024, 768}},
        {{800, 600}, true, false, 767, {1022, 767}},
        // Too tall for the height box: the width steps down until the height fits.
        {{400, 800}, true, true, 8192, {4096, 8192}},
        {{800, 400}, true, false, 8000, {8192, 4096}},
        // Too low: the width steps up until the height reaches the box's minimum.
        {{8000, 2}, true, true, 100, {8000, 2}},
        {{800, 600}, false, true, 1000, {1000, 600}},
        {{800, 600}, false, false, 333, {800, 333}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.viewsSize.width() << "x" << c.viewsSize.height() << " " << c.value);
        // The dialog reads the size of the views in its constructor, so the resize has to come
        // first. For 400 x 800 a width of 8192 would need a height of 16384; the height ends at
        // 8192 and the width at 4096. For 8000 x 2 a width of 7999 still gives 1.99975, cut to 1,
        // so 8000 is the first width that reaches 2.
        views.resize(c.viewsSize);
        XKImageExportDialog dialog(&views, QStringLiteral("a.png"), window.get(), Qt::Tool);
        EXPECT_EQ(QSize(dialog.m_pSpbWidth->value(), dialog.m_pSpbHeight->value()), c.viewsSize);
        EXPECT_FALSE(dialog.m_pResetButton->isEnabled());
        // The lock is set before the value, because setValue() makes the dialog adjust the other
        // box at once.
        dialog.m_pChbKeepAspectRatio->setChecked(c.lock);
        (c.editWidth ? dialog.m_pSpbWidth : dialog.m_pSpbHeight)->setValue(c.value);
        EXPECT_EQ(QSize(dialog.m_pSpbWidth->value(), dialog.m_pSpbHeight->value()), c.result);
        // The 8000 x 2 case ends at exactly the size it started with, and Reset is enabled there
        // too. The button therefore reacts to the edit and not to a difference from the views'
        // size.
        EXPECT_TRUE(dialog.m_pResetButton->isEnabled());
    }
}

TEST_F(XKImageExportDialogTest, ResetTakesTheViewsSizeAgainAndKeepsTheTypedName)
{
    XKViewports views(nullptr);
    views.resize(800, 600);
    XKImageExportDialog dialog(&views, QStringLiteral("a.png"), window.get(), Qt::Tool);
    // This edit also enables Reset. Without it the click() further down would do nothing, as Qt
    // ignores a click on a disabled button.
    dialog.m_pSpbWidth->setValue(1024);
    dialog.m_pLEFile->setText(QStringLiteral("typed.xyz"));
    // The views change while the dialog is open, from a ratio of 4:3 to 1000 / 250 = 4. Reset has
    // to read size and ratio anew and not return to the values from construction.
    views.resize(1000, 250);
    dialog.m_pResetButton->click();
    EXPECT_EQ(QSize(dialog.m_pSpbWidth->value(), dialog.m_pSpbHeight->value()), QSize(1000, 250));
    EXPECT_FLOAT_EQ(dialog.aspectRatio(), 4.0f);
    EXPECT_FALSE(dialog.m_pResetButton->isEnabled());
    // An ending the list does not have stays, and nothing is selected.
    EXPECT_EQ(dialog.m_pLEFile->text(), QStringLiteral("typed.xyz"));
    // Index -1 is the combo box's state without a selection, so the list does not claim a format
    // that the typed name does not have.
    EXPECT_EQ(dialog.m_pCmbImageFormat->currentIndex(), -1);
    // The lock now uses the new ratio.
    dialog.m_pSpbHeight->setValue(100);
    // 100 * 4 = 400; the ratio from before Reset would have given 133.
    EXPECT_EQ(dialog.m_pSpbWidth->value(), 400);
    // Switching the views changes nothing until Reset.
    dialog.m_pRBExportActiveView->setChecked(true);
    EXPECT_EQ(dialog.m_pSpbWidth->value(), 400);
}

TEST_F(XKImageExportDialogTest, TheFormatListAndTheNamesEnding)
{
    // The directory is named "shots.png" on purpose: a replacement that searched the whole path
    // for the ending would damage it.
    XKImageExportDialog dialog(viewports(), QStringLiteral("/data/shots.png/view.png"),
                               window.get(), Qt::Tool);
    QStringList list;
    for (int k = 0; k < dialog.m_pCmbImageFormat->count(); ++k)
        list.append(dialog.m_pCmbImageFormat->itemText(k));
    for (const char* format : {"BMP", "EPS", "GIF", "PPM", "RGB", "TIF", "PNG"})
        EXPECT_TRUE(list.contains(QLatin1String(format))) << format;
    // The copy is sorted and freed of duplicates, so comparing it with the list proves both at
    // once: the entries are in ascending order and none appears twice.
    QStringList sorted = list;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(list, sorted);

    const struct
    {
        QString name;
        const char* select;
        QString after;
    } cases[] = {
        // Only the file-name part's ending changes.
        {"/data/shots.png/view.png", "TIF", "/data/shots.png/view.tif"},
        {"view.tif", "PNG", "view.png"},
        {"/data/shots.png/view", "TIF", "/data/shots.png/view"},
        {"", "TIF", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name.toStdString());
        // One dialog serves all cases, so the text is set first and the format after it. A name
        // without an ending gets none from the list: "view" stays "view" when TIF is selected.
        dialog.m_pLEFile->setText(c.name);
        dialog.m_pCmbImageFormat->setCurrentText(QString::fromLatin1(c.select));
        EXPECT_EQ(dialog.m_pLEFile->text(), c.after);
    }
    // The name's ending selects the entry, in any letter case; an unknown one selects nothing.
    for (const auto& [name, selected] : {std::pair<const char*, const char*>{"a.PNG", "PNG"},
                                         {"a.eps", "EPS"},
                                         {"a.xyz", ""},
                                         {"noending", "PNG"}})
    {
        XKImageExportDialog other(viewports(), QString::fromLatin1(name), window.get(), Qt::Tool);
        EXPECT_EQ(other.m_pCmbImageFormat->currentText(), QLatin1String(selected)) << name;
        // Selecting the entry for a name must not write the name back. Otherwise "a.PNG" would
        // turn into "a.png" on a file system where these can be two files.
        EXPECT_EQ(other.m_pLEFile->text(), QLatin1String(name));
    }
}

TEST_F(XKImageExportDialogTest, TheColourButtonsFollowUseCurrentAndKeepACancelledChoice)
{
    XKImageExportDialog dialog(viewports(), QStringLiteral("a.png"), window.get(), Qt::Tool);
    // These four widgets matter just when the user picks own colours, so they are expected to be
    // enabled and disabled together, opposite to the check box.
    QWidget* const chosen[] = {dialog.m_pBackgroundColorButton, dialog.m_pTextColorButton,
                               dialog.m_pLblBackgroundColor, dialog.m_pLblTextColor};
    for (QWidget* w : chosen)
        EXPECT_FALSE(w->isEnabled());
    dialog.m_pChbUseCurrentColor->setChecked(false);
    for (QWidget* w : chosen)
        EXPECT_TRUE(w->isEnabled());
    // Reads the centre pixel of the button's icon. An icon with another size than 16 x 16 gives an
    // invalid colour, which fails the comparison instead of reading a pixel that may not exist.
    const auto iconColor = [](QPushButton* button)
    {
        const QImage image = button->icon().pixmap(16, 16).toImage();
        return image.size() == QSize(16, 16) ? image.pixelColor(8, 8) : QColor();
    };
    EXPECT_EQ(iconColor(dialog.m_pBackgroundColorButton), QColor(Qt::white));
    EXPECT_EQ(iconColor(dialog.m_pTextColorButton), QColor(Qt::black));

    // The click blocks in the colour dialog's own event loop until the second function closes it,
    // so the result can be checked directly afterwards.
    AnswerModal<QColorDialog>([&] { dialog.m_pTextColorButton->click(); },
                              [](QColorDialog* d)
                              {
                                  d->setCurrentColor(QColor(10, 200, 30));
                                  d->accept();
                              });
    // The dialog keeps the choice in a dynamic property. The test of the exported colours sets the
    // same property to skip the colour dialog.
    EXPECT_EQ(dialog.property("export_text_color").value<QColor>(), QColor(10, 200, 30));
    EXPECT_EQ(iconColor(dialog.m_pTextColorButton), QColor(10, 200, 30));
    AnswerModal<QColorDialog>([&] { dialog.m_pBackgroundColorButton->click(); },
                              [](QColorDialog* d)
                              {
                                  d->setCurrentColor(QColor(1, 2, 3));
                                  // A colour is set before the rejection, so the test fails if the
                                  // dialog takes over the current colour without looking at how
                                  // the choice ended.
                                  d->reject();
                              });
    EXPECT_EQ(dialog.property("export_background_color").value<QColor>(), QColor(Qt::white));
    dialog.m_pChbUseCurrentColor->setChecked(true);
    for (QWidget* w : chosen)
        EXPECT_FALSE(w->isEnabled());
}

TEST_F(XKImageExportDialogTest, TheFileChooserAsksBeforeAnExistingFileAndAsksOnlyOnce)
{
    const QString existing = Sandbox("shot.tif");
    ASSERT_TRUE(Touch(existing));
    XKImageExportDialog dialog(viewports(), QStringLiteral("start.png"), window.get(), Qt::Tool);
    // Cancelled: nothing changes.
    QStringList filters;
    QString selectedFilter, start;
    // Starts as true so that the expectation below fails if no chooser appears and the function
    // never runs.
    bool asksOverwrite = true;
    AnswerModal<QFileDialog>([&] { dialog.m_pFileButton->click(); },
                             [&](QFileDialog* d)
                             {
                                 filters = d->nameFilters();
                                 selectedFilter = d->selectedNameFilter();
                                 start = d->selectedFiles().value(0);
                                 // The chooser's own overwrite question is switched off because
                                 // the export dialog asks itself. With both active the user would
                                 // be asked twice for one file.
                                 asksOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite);
                                 d->reject();
                             });
    EXPECT_EQ(dialog.m_pLEFile->text(), QStringLiteral("start.png"));
    EXPECT_EQ(dialog.m_pCmbImageFormat->currentText(), QStringLiteral("PNG"));
    EXPECT_TRUE(filters.contains(QStringLiteral("BMP Images (*.bmp)")));
    EXPECT_TRUE(filters.contains(QStringLiteral("TIF Images (*.tif)")));
    EXPECT_EQ(selectedFilter, QStringLiteral("PNG Images (*.png)"));
    EXPECT_TRUE(start.endsWith(QStringLiteral("/start.png"))) << start.toStdString();
    EXPECT_FALSE(asksOverwrite);

    // An existing file: No shows the chooser again at that name, Yes takes it.
    int choosers = 0;
    QString again;
    QStringList questions;
    // Two kinds of modal window appear in turn, so the common base QWidget is answered and the
    // kind is found by a cast. The expected order is chooser, question answered with No, chooser
    // again, question answered with Yes.
    AnswerModal<QWidget>(
        [&] { dialog.m_pFileButton->click(); },
        [&](QWidget* modal)
        {
            if (auto* d = qobject_cast<QFileDialog*>(modal))
            {
                // The selection is read before this function sets its own; afterwards it would no
                // longer show which name the second chooser was opened with.
                if (++choosers == 2)
                    again = d->selectedFiles().value(0);
                // The chooser gives a name the ending of its filter.
                d->selectNameFilter(QStringLiteral("TIF Images (*.tif)"));
                d->selectFile(existing);
                // QFileDialog declares accept() as protected while it is public in QDialog, hence
                // the cast. The call is virtual and still runs the file dialog's version.
                static_cast<QDialog*>(d)->accept();
            }
            else if (auto* box = qobject_cast<QMessageBox*>(modal))
            {
                questions.append(box->text());
                // No is the default button, so pressing Enter without reading does not replace a
                // file.
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
                // The text has been appended already, so the size is 1 during the first question
                // and 2 during the second.
                box->button(questions.size() == 1 ? QMessageBox::No : QMessageBox::Yes)->click();
            }
        });
    EXPECT_EQ(choosers, 2);
    EXPECT_EQ(again, existing);
    // This has to stop the test on failure, since the next check reads the first element.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0], QStringLiteral("Do you want to overwrite %1?\n").arg(existing));
    EXPECT_EQ(dialog.m_pLEFile->text(), existing);
    EXPECT_EQ(dialog.m_pCmbImageFormat->currentText(), QStringLiteral("TIF"));
    EXPECT_TRUE(okButton(dialog)->isEnabled());
}

TEST_F(XKImageExportDialogTest, ATypedExistingNameIsAskedAboutBeforeTheExportWritesIt)
{
    ASSERT_TRUE(OpenModel());
    const QString name = Sandbox("kept.png");
    ASSERT_TRUE(Touch(name));
    // The order No, Yes is needed. After No the file still holds the bytes from Touch() and does
    // not load as PNG; after Yes it does. The other way round the No pass would find a valid
    // picture from the export before it.
    for (const auto button : {QMessageBox::No, QMessageBox::Yes})
    {
        XKImageExportDialog dialog(viewports(), name, window.get(), Qt::Tool);
        const QStringList asked = AnswerBoxes([&] { accept(dialog); }, button);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0], QStringLiteral("Do you want to overwrite %1?\n").arg(name));
        QImage written;
        EXPECT_EQ(written.load(name, "PNG"), button == QMessageBox::Yes);
    }
}

TEST_F(XKImageExportDialogTest, NamesThatCannotBeWrittenGiveTheSaveError)
{
    ASSERT_TRUE(OpenModel());
    for (const char* name : {"", "noending"})
    {
        XKImageExportDialog dialog(viewports(), QString(), window.get(), Qt::Tool);
        // The name is set after construction. With a model open, an empty name handed to the
        // constructor would be replaced by a proposed one, and the empty case would not be tested.
        dialog.m_pLEFile->setText(QString::fromLatin1(name));
        const QStringList shown = AnswerBoxes([&] { accept(dialog); });
        // One box and no more: the error is reported once, and no overwrite question comes before
        // it.
        ASSERT_EQ(shown.size(), 1) << name;
        EXPECT_EQ(shown[0], QStringLiteral("An error occurred during image export:\n\n"
                                           "Error saving image to file %1.")
                                .arg(QLatin1String(name)));
        EXPECT_FALSE(QFileInfo::exists(QString::fromLatin1(name)));
    }
    XKImageExportDialog cancelled(viewports(), QStringLiteral("cancelled.png"), window.get(),
                                  Qt::Tool);
    cancelled.show();
    // Rejecting a dialog that has a writable name must leave no file behind.
    cancelled.reject();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("cancelled.png")));
}

TEST_F(XKImageExportDialogTest, EveryWritersFileDecodesAtTheChosenSize)
{
    IMGTEST_REQUIRE_TOOL("pamfile");
    IMGTEST_REQUIRE_TOOL("gs");
    ASSERT_TRUE(OpenModel());
    // The exact flag demands pure white from formats that store or reproduce the colours
    // unchanged. GIF is limited to a palette of 256 colours, JPEG is lossy and EPS is rendered by
    // ghostscript, so 240 is enough for these. "a.TIFF" covers the longer ending and capital
    // letters. At 72 dpi one PostScript point becomes one pixel, and the crop to the bounding box
    // lets the rendered size be compared directly.
    const struct
    {
        const char* name;
        const char* decoder;
        bool exact;
    } cases[] = {
        {"a.ppm", "ppmtoppm < '%1'", true},
        {"a.rgb", "sgitopnm '%1'", true},
        {"a.tif", "tifftopnm '%1'", true},
        {"a.TIFF", "tifftopnm '%1'", true},
        {"a.bmp", "bmptoppm '%1'", true},
        {"a.gif", "giftopnm '%1'", false},
        {"a.png", "pngtopnm '%1'", true},
        {"a.jpg", "jpegtopnm '%1'", false},
        {"a.eps",
         "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -dEPSCrop -r72 "
         "-sOutputFile=- '%1'",
         false},
    };
    const QSize size(90, 70);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        XKImageExportDialog dialog(viewports(), QString::fromLatin1(c.name), window.get(),
                                   Qt::Tool);
        // With the lock on, setting the height would change the width set just before it.
        dialog.m_pChbKeepAspectRatio->setChecked(false);
        dialog.m_pSpbWidth->setValue(size.width());
        dialog.m_pSpbHeight->setValue(size.height());
        // Chosen colours: a white background in the file.
        dialog.m_pChbUseCurrentColor->setChecked(false);
        EXPECT_TRUE(AnswerBoxes([&] { accept(dialog); }).isEmpty());
        imgtest::Pixmap decoded;
        // The name is put between quotes in a command line, and the absolute path keeps it valid
        // whatever directory the decoder runs in.
        const QString file = QFileInfo(QString::fromLatin1(c.name)).absoluteFilePath();
        ASSERT_TRUE(
            imgtest::Decode(QString::fromLatin1(c.decoder).arg(file).toStdString(), decoded));
        EXPECT_EQ(decoded.width, size.width());
        EXPECT_EQ(decoded.height, size.height());
        // Three bytes per pixel make 90 * 70 * 3 = 18900. The check has to stop the test because
        // the loop below indexes the buffer; its first three bytes are the top left pixel, where
        // background is expected.
        ASSERT_EQ(decoded.rgb.size(), size_t(size.width() * size.height() * 3));
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_GE(decoded.rgb[channel], c.exact ? 255 : 240);
    }
}

TEST_F(XKImageExportDialogTest, ChosenColoursAndTheActiveViewReachTheFile)
{
    IMGTEST_REQUIRE_TOOL("pngtopnm");
    ASSERT_TRUE(OpenModel());
    XKView* active = window->activeView();
    ASSERT_NE(active, nullptr);
    // Counts pixels that match the colour exactly. Blended pixels at the edges of smoothed letters
    // are not counted, which is why the checks ask for a modest number and not for a precise one.
    const auto count = [](const imgtest::Pixmap& p, QColor c)
    {
        int n = 0;
        for (size_t k = 0; k + 2 < p.rgb.size(); k += 3)
            n += p.rgb[k] == c.red() && p.rgb[k + 1] == c.green() && p.rgb[k + 2] == c.blue();
        return n;
    };
    const struct
    {
        const char* what;
        bool useCurrent;
        QColor text, background;
        bool activeOnly;
    } cases[] = {
        // Unchecked without a choice: white behind black texts.
        {"defaults", false, QColor(), QColor(), false},
        {"chosen", false, QColor(255, 0, 0), QColor(0, 0, 255), false},
        {"chosen, active view", false, QColor(255, 0, 0), QColor(0, 0, 255), true},
        {"the views' own", true, QColor(), QColor(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A file left by the case before would bring up the overwrite question, and the
        // expectation of no message box would fail.
        QFile::remove(QStringLiteral("colours.png"));
        XKImageExportDialog dialog(viewports(), QStringLiteral("colours.png"), window.get(),
                                   Qt::Tool);
        dialog.m_pChbKeepAspectRatio->setChecked(false);
        dialog.m_pSpbWidth->setValue(300);
        dialog.m_pSpbHeight->setValue(200);
        // A check box emits toggled() just on a change. Setting the opposite state first makes
        // sure that the state under test is reached by a real change, whatever the box started
        // with.
        dialog.m_pChbUseCurrentColor->setChecked(!c.useCurrent);
        dialog.m_pChbUseCurrentColor->setChecked(c.useCurrent);
        // An invalid colour stands for "no choice made": the property is left alone, and the file
        // is expected to show the dialog's defaults, black on white.
        if (c.text.isValid())
            dialog.setProperty("export_text_color", c.text);
        if (c.background.isValid())
            dialog.setProperty("export_background_color", c.background);
        (c.activeOnly ? dialog.m_pRBExportActiveView : dialog.m_pRBExportAllViews)
            ->setChecked(true);
        EXPECT_TRUE(AnswerBoxes([&] { accept(dialog); }).isEmpty());
        imgtest::Pixmap p;
        ASSERT_TRUE(imgtest::Decode(
            "pngtopnm '" +
                QFileInfo(QStringLiteral("colours.png")).absoluteFilePath().toStdString() + "'",
            p));
        EXPECT_EQ(p.width, 300);
        EXPECT_EQ(p.height, 200);
        // The top left pixel stands for the background, so no text or legend may reach that corner
        // at this size.
        const QColor corner(p.rgb[0], p.rgb[1], p.rgb[2]);
        const QColor text = c.text.isValid() ? c.text : QColor(Qt::black);
        const QColor background = c.background.isValid() ? c.background : QColor(Qt::white);
        if (c.useCurrent)
        {
            // The views' own background and texts: neither of the dialog's defaults.
            EXPECT_NE(corner, QColor(Qt::white));
            EXPECT_EQ(count(p, QColor(Qt::white)) > 20, true) << "the views' white texts";
            continue;
        }
        EXPECT_EQ(corner, background);
        // Texts (frame number, legend, info box) in the text colour.
        EXPECT_GT(count(p, text), 20);
    }
    // The views keep their own colours afterwards.
    EXPECT_EQ(active->GetTextColor(), BKRGBColor(255, 255, 255));
}

// The exported picture shows the info box as the view does: the frame whole inside it and as
// many rows of fill above its first row as below its last, "Disp: Displacement".
TEST_F(XKImageExportDialogTest, TheInfoBoxStandsWholeWithEqualMargins)
{
    IMGTEST_REQUIRE_TOOL("pngtopnm");
    ASSERT_TRUE(OpenModel());
    // Two sizes are used because the margins come from rounded positions, and an error of one or
    // two rows can show at one size and not at another.
    for (const auto& [width, height] : {std::pair{1024, 768}, {800, 600}})
    {
        SCOPED_TRACE(width);
        QFile::remove(QStringLiteral("box.png"));
        XKImageExportDialog dialog(viewports(), QStringLiteral("box.png"), window.get(), Qt::Tool);
        dialog.m_pChbKeepAspectRatio->setChecked(false);
        dialog.m_pSpbWidth->setValue(width);
        dialog.m_pSpbHeight->setValue(height);
        dialog.m_pChbUseCurrentColor->setChecked(true);
        dialog.m_pRBExportActiveView->setChecked(true);
        EXPECT_TRUE(AnswerBoxes([&] { accept(dialog); }).isEmpty());
        imgtest::Pixmap p;
        ASSERT_TRUE(imgtest::Decode(
            "pngtopnm '" + QFileInfo(QStringLiteral("box.png")).absoluteFilePath().toStdString() +
                "'",
            p));
        ASSERT_EQ(p.width, width);
        ASSERT_EQ(p.height, height);
        const kavtest::InfoBoxFrame f = kavtest::FindInfoBoxFrame(
            width, height,
            [&](int x, int y)
            {
                // The frame search counts y from the bottom while the decoded rows start at the
                // top, so the row is flipped. At 800 x 600, y = 0 is row 599, which begins at byte
                // 599 * 800 * 3 = 1437600.
                const size_t k = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
                return std::array<int, 3>{p.rgb[k], p.rgb[k + 1], p.rgb[k + 2]};
            },
            0);
        ASSERT_TRUE(f.found);
        // Together with the next check this keeps the frame off the first and last row, where a
        // cut-off line could pass for a whole one.
        EXPECT_GE(f.bottom, 1);
        EXPECT_LT(f.top, height - 1);
        EXPECT_GT(f.left, width / 2);
        EXPECT_EQ(f.gaps, 0) << "the frame is closed";
        EXPECT_GE(f.below, 2);
        // One row of difference is allowed, as an odd number of spare rows cannot be split evenly.
        EXPECT_LE(std::abs(f.above - f.below), 1) << f.above << " above, " << f.below << " below";
    }
}

// All views are joined with 3 pixels between them, so the file is larger than asked by a gap
// across and a gap down where the layout has them: the dialog says so, and the file has that
// size. The active view alone, or one view, is written at the size asked for.
TEST_F(XKImageExportDialogTest, TheGapsBetweenTheViewsAreAddedAndSaid)
{
    ASSERT_TRUE(OpenModel());
    // The layouts cover no gap, a gap down, a gap across and both. For layout 8 the size becomes
    // 120 + 3 by 124 + 3, so 123 x 127. The same layout with the active view alone stays at 120 x
    // 124.
    const struct
    {
        int layout;
        bool allViews;
        QSize written;
    } cases[] = {
        {1, true, QSize(120, 124)}, {2, true, QSize(120, 127)},  {3, true, QSize(123, 124)},
        {8, true, QSize(123, 127)}, {8, false, QSize(120, 124)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.layout << (c.allViews ? " all" : " active"));
        viewports()->setViewportLayout(c.layout, false);
        QFile::remove(QStringLiteral("joined.png"));
        XKImageExportDialog dialog(viewports(), QStringLiteral("joined.png"), window.get(),
                                   Qt::Tool);
        dialog.m_pChbKeepAspectRatio->setChecked(false);
        (c.allViews ? dialog.m_pRBExportAllViews : dialog.m_pRBExportActiveView)->setChecked(true);
        dialog.m_pSpbWidth->setValue(120);
        dialog.m_pSpbHeight->setValue(124);
        const bool larger = c.written != QSize(120, 124);
        // The dialog has not been shown yet, so isVisible() would be false in every case.
        // isVisibleTo() tells whether the note would appear once the dialog does.
        EXPECT_EQ(dialog.joinedSizeNote()->isVisibleTo(&dialog), larger);
        if (larger)
            EXPECT_TRUE(dialog.joinedSizeNote()->text().contains(
                QStringLiteral("%1 x %2").arg(c.written.width()).arg(c.written.height())))
                << dialog.joinedSizeNote()->text().toStdString();
        EXPECT_TRUE(AnswerBoxes([&] { accept(dialog); }).isEmpty());
        // A file that is missing or cannot be read gives a null image of size 0 x 0, so this check
        // also covers a failed export.
        EXPECT_EQ(QImage(QStringLiteral("joined.png")).size(), c.written);
    }
}
