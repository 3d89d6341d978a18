// The application's modal error and warning box: a text, the message of a library error
// with its full error chain as detailed text, and a Copy button that puts everything on
// the clipboard without closing the box.
#pragma once

#include <QMessageBox>

class BKErrorBase;

class XKErrorMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    // Takes the error out of error (which may be null or hold none).
    XKErrorMessageBox(QMessageBox::Icon icon, QWidget* parent, BKErrorBase* error,
                      const QString& text);

    QPushButton* copyButton() const { return m_pCopyButton; }

public slots:
    void slotCopyToClipboard();

private:
    QString m_strText;
    QString m_strDetails;
    QPushButton* m_pCopyButton;
};
