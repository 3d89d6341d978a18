#include "XKErrorMessageBox.h"

#include "BKOError.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// A holder with a two-level error: "File open error" caused by "File not found".
void FillError(BKErrorBase& holder)
{
    BKErrorBase cause;
    cause.SetError(BK_LOCATION("BKFile::Open()"), 1101, u"No file %s", u"a.jrf");
    holder.SetErrorFrom(BK_LOCATION("BKDatabase::Open()"), &cause, 1104, u"Cannot open");
}

TEST(XKErrorMessageBox, TextsFromTheErrorHolder)
{
    struct Row
    {
        const char* text;
        bool withError;
        const char* shown;
    };
    const Row rows[] = {
        {"", true, "File open error\nCannot open"},
        {"Loading failed.", true, "Loading failed.\n\nFile open error\nCannot open"},
        {"Loading failed.", false, "Loading failed."},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.shown);
        BKErrorBase holder;
        if (r.withError)
            FillError(holder);
        XKErrorMessageBox box(QMessageBox::Warning, nullptr, &holder, QString::fromUtf8(r.text));
        EXPECT_EQ(box.text().toStdString(), r.shown);
        EXPECT_EQ(box.windowTitle(), "Error");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::Tool));
        EXPECT_FALSE(holder.HasError()) << "the box takes the error out";
        QString details = box.detailedText();
        if (r.withError)
        {
            EXPECT_TRUE(details.contains("-Function name: BKDatabase::Open()"));
            EXPECT_TRUE(details.contains("\n------------\nFile not found\nNo file a.jrf"));
        }
        else
            EXPECT_TRUE(details.isEmpty());
    }
    XKErrorMessageBox none(QMessageBox::Critical, nullptr, nullptr, "Plain");
    EXPECT_EQ(none.text(), "Plain");
}

TEST(XKErrorMessageBox, CopyKeepsTheBoxOpen)
{
    BKErrorBase holder;
    FillError(holder);
    XKErrorMessageBox box(QMessageBox::Critical, nullptr, &holder, "Loading failed.");
    const QString details = box.detailedText();
    bool openAfterCopy = false;
    QTimer::singleShot(0, &box,
                       [&]
                       {
                           QTest::mouseClick(box.copyButton(), Qt::LeftButton);
                           QApplication::processEvents();
                           openAfterCopy = box.isVisible();
                           box.button(QMessageBox::Ok)->click();
                       });
    EXPECT_EQ(box.exec(), QMessageBox::Ok);
    EXPECT_TRUE(openAfterCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Loading failed.\n\nFile open error\nCannot open\n\n" + details);

    XKErrorMessageBox plain(QMessageBox::Critical, nullptr, nullptr, "Text only");
    plain.slotCopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Text only\n\n");
}
} // namespace
