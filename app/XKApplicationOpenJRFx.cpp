// Opening a JRFx archive for the application: its password, its signature, its viewport
// configuration and configuration items, and one library database per database it holds.
#include "XKApplication.h"

#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "XKStatusBar.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <memory>
#include <unordered_set>
#include <vector>

static_assert(XKApplication::s_iJrfxReaderType == BKDataJRFxInterface::s_iInterfaceType,
              "the application registers the JRFx reader under its own type");

namespace
{
const int s_iNumSteps = 5;

void Wipe(BKString& text)
{
    text.Wipe();
}

void Wipe(QString& text)
{
    if (!text.isEmpty() && !text.isDetached())
        text.detach();
    text.fill(QChar(0));
    text.clear();
}

// The accepted password, wiped however the load ends.
struct XKPasswordHolder
{
    BKString text;
    ~XKPasswordHolder() { Wipe(text); }
};

// The access object closed however the load ends.
struct XKAccessCloser
{
    JRFxAccess& access;
    ~XKAccessCloser() { access.Close(); }
};

// The password question; the label names the file, whose name is shown as it stands.
bool AskPassword(QWidget* parent, const QString& label, QString& typed)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(XKApplication::tr("JRFx password"));
    dialog.setLabelText(label);
    if (auto* text = dialog.findChild<QLabel*>())
        text->setTextFormat(Qt::PlainText);
    dialog.setTextEchoMode(QLineEdit::Password);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    typed = dialog.textValue();
    return accepted;
}

// A configuration item's switch: 1 for exactly "true", 0 for exactly "false", else 255.
unsigned char SwitchOf(const BKString& text)
{
    if (text.Compare(BKString(u"true")) == 0)
        return 1;
    if (text.Compare(BKString(u"false")) == 0)
        return 0;
    return 255;
}
} // namespace

bool XKApplication::openJrfxFile(const BKString& fileName,
                                 JRFxAccess::ViewportConfiguration& viewports,
                                 unsigned char (&openFlags)[2])
{
    XKProgressScope scope;
    BKProgress* progress = scope.progress();
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    if (!manager)
        return false;
    manager->DeleteAllDatabases();
    const int type = manager->DetectInterfaceTypeForFile(fileName);
    JRFxAccess access;
    XKAccessCloser closer{access};
    XKPasswordHolder password;
    const QString name = BKQToQString(fileName);
    QWidget* parent = mainWindowInstance();

    BKProgress::Message(progress, BKQFromQString(tr("Reading JRFx file...")));
    BKProgress::SetStep(progress, 0, s_iNumSteps);
    if (!access.Open(fileName, BKZipArchive::kReadOnly))
    {
        showLibraryErrorMessage(access, tr("Unable to open JRFx file."));
        return false;
    }

    BKProgress::Message(progress, BKQFromQString(tr("Checking JRFx encryption status...")));
    BKProgress::SetStep(progress, 1, s_iNumSteps);
    if (access.IsEncrypted())
    {
        if (s_bConsoleMessages)
        {
            // No one could answer: the question counts as cancelled, and says why.
            showWarningMessage(tr("The JRFx file '%1' is encrypted.").arg(name));
            return false;
        }
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        QString label =
            tr("The JRFx file '%1' is encrypted.\n\nPlease enter the password:").arg(name);
        bool accepted = false;
        for (;;)
        {
            QString typed;
            const bool ok = AskPassword(parent, label, typed);
            if (!ok)
            {
                Wipe(typed);
                break;
            }
            BKString candidate = BKQFromQString(typed);
            Wipe(typed);
            access.SetPassword(candidate);
            if (access.IsPasswordValid())
            {
                password.text = candidate;
                Wipe(candidate);
                accepted = true;
                break;
            }
            Wipe(candidate);
            // A refused password may have closed the archive; the next one is tried afresh.
            access.Open(fileName, BKZipArchive::kReadOnly);
            access.ClearError();
            label = tr("Invalid password.\n\nPlease enter the correct password:");
        }
        QApplication::restoreOverrideCursor();
        if (!accepted)
        {
            m_bOpenCancelled = true;
            return false;
        }
    }

    BKProgress::Message(progress, BKQFromQString(tr("Checking JRFx digital signature...")));
    BKProgress::SetStep(progress, 2, s_iNumSteps);
    BKString signature;
    if (!access.GetDigitalSignature(&signature))
    {
        showLibraryErrorMessage(access, tr("Failed to read digital signature from JRFx file."));
        return false;
    }
    access.ClearError();
    if (!signature.IsEmpty() && !access.CheckDigitalSignature())
    {
        // A check that could not be made (a damaged or refused entry) says why.
        BKError reason;
        const QString text =
            (access.GetError(reason)
                 ? tr("The digital signature of file '%1' could not be checked:\n%2")
                       .arg(name, BKQToQString(reason.GetMessage()))
                 : tr("The content of file '%1' has changed since it was exported.").arg(name)) +
            tr("\n\nDo you want to continue loading this file?\n");
        if (s_bConsoleMessages)
        {
            // The default answer, No, without waiting for one.
            showWarningMessage(text);
            return false;
        }
        QMessageBox box(QMessageBox::Warning, tr("Digital Signature Check"), text,
                        QMessageBox::Yes | QMessageBox::No, parent, Qt::Tool);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int answer = box.exec();
        QApplication::restoreOverrideCursor();
        if (answer != QMessageBox::Yes)
        {
            m_bOpenCancelled = true;
            return false;
        }
    }
    access.ClearError();

    BKProgress::Message(progress, BKQFromQString(tr("Reading JRFx viewport configuration...")));
    BKProgress::SetStep(progress, 4, s_iNumSteps);
    access.GetViewportConfiguration(viewports);
    BKProgress::SetStep(progress, 5, s_iNumSteps);

    const QString info =
        BKQToQString(access.GetCustomConfigurationItem(BKString(u"KavPrimShowInfo")));
    if (!info.trimmed().isEmpty())
    {
        if (s_bConsoleMessages)
            showWarningMessage(info);
        else
        {
            QMessageBox box(QMessageBox::Information, tr("File Information"), info, QMessageBox::Ok,
                            parent, Qt::Tool);
            box.setTextFormat(Qt::PlainText);
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            box.exec();
            QApplication::restoreOverrideCursor();
        }
    }
    openFlags[1] = SwitchOf(
        access.GetCustomConfigurationItem(BKString(u"KavPrimAutoSetupMultiCaseAnimation")));
    openFlags[0] =
        SwitchOf(access.GetCustomConfigurationItem(BKString(u"KavPrimEnableSyncNavigation")));

    const int numDatabases = access.GetNumDatabases();
    if (numDatabases < 1)
    {
        showErrorMessage(tr("The supplied JRFx file does not contain any databases. It is either "
                            "corrupted or simply empty."));
        return false;
    }
    // A database is opened by its ID ("file|ID"), which selects the first record of that ID:
    // a later record of the same ID would be that database again, and is left out.
    std::vector<JRFxAccess::DatabaseInfo> records;
    std::unordered_set<int> ids;
    for (int i = 0; i < numDatabases; ++i)
    {
        JRFxAccess::DatabaseInfo record;
        if (!access.GetDatabase(i, record))
        {
            showLibraryErrorMessage(access, QString());
            return false;
        }
        if (!ids.insert(record.m_iID).second)
            continue;
        if (int(ids.size()) > s_iMostJrfxDatabases)
        {
            showErrorMessage(tr("The JRFx file lists more than %1 databases, more than can be "
                                "opened at once.")
                                 .arg(s_iMostJrfxDatabases));
            return false;
        }
        records.push_back(record);
    }
    const int share = 100 / int(records.size());
    BKProgress::SetPercent(progress, 0);
    int percent = 0;
    // Parsed once here and adopted by every database's own archive.
    const std::shared_ptr<const JRFxAccess::MainDocument> mainDocument = access.ShareMainDocument();
    for (const JRFxAccess::DatabaseInfo& record : records)
    {
        if (record.m_sName.IsBlank())
            BKProgress::Message(
                progress, BKQFromQString(tr("Opening JRFx database '%1' ...").arg(record.m_iID)));
        else
            BKProgress::Message(progress, BKQFromQString(tr("Opening JRFx database '") +
                                                         BKQToQString(record.m_sName) +
                                                         QStringLiteral("' ...")));

        const BKString databaseName =
            BKString::Formatted(u"%s|%d", fileName.GetText(), record.m_iID);
        BKDatabase* database = manager->AddCreateDatabaseFromFile(databaseName, record.m_iID, type);
        // The info box names the file, not the reader's "file|ID" address of the database.
        if (database)
            database->SetName(manager->GetDatabases().MakeUniqueName(
                BKString::GetFileName(fileName, true), false, true));
        if (auto* reader =
                database ? dynamic_cast<BKDataJRFxInterface*>(database->GetInterface()) : nullptr)
        {
            reader->SetPassword(password.text);
            reader->ShareMainDocument(mainDocument);
        }
        const BKIntPair range = BKProgress::PushRange(progress, percent, percent + share);
        if (database && database->Open(nullptr))
        {
            BKProgress::PopRange(progress, range);
            percent += share;
            BKProgress::SetPercent(progress, percent);
            continue;
        }
        BKProgress::PopRange(progress, range);

        BKErrorBase* holder = database ? static_cast<BKErrorBase*>(database) : manager;
        BKError error;
        if (!holder->GetError(error, false))
            return false;
        QApplication::restoreOverrideCursor();
        switch (error.GetCode())
        {
        case 1201:
            showErrorMessage(tr("Invalid JRFx file format.\n\nIf the file was exported from "
                                "Kavrio Ordal, please make sure that \"Format\" is set to "
                                "\"Vessa\".\n\nIf the file was exported from other "
                                "applications, please contact the application vendor."));
            holder->ClearError();
            break;
        case 1202:
            showErrorMessage(tr("The JRFx file requires a newer version of this program.\n\nSee "
                                "the About Box for information on how to obtain a new version."));
            holder->ClearError();
            break;
        default:
            showLibraryErrorMessage(*holder,
                                    tr("General error while opening the JRFx file.\n\nPlease "
                                       "make sure the file had not been corrupted during export "
                                       "or file transfer.\n\nContact the software vendor if the "
                                       "problem persists."));
            break;
        }
        return false;
    }
    return true;
}
