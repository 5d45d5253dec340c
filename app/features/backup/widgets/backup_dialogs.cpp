/*
 * Asks the user to confirm a disconnect, a restore or a deletion and answers with a bool. Each
 * public function fills a Question with its translated texts, icon and button kind and hands it to
 * ask, which builds the dialog and awaits its result. File names pass through quoted on the way,
 * so that long ones wrap and keep their direction inside the sentence.
 */
#include "backup_dialogs.h"

#include "backup_time_text.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// What a restore does to records already on this PC, said beside every restore question: a
// record changed here since the backup is not overwritten.
QString keepsLocalChanges()
{
    return translate(QStringLiteral("Records changed on this PC since the backup (newer or not yet sent) are kept as they are."));
}

// The texts arrive translated; ask adds only the Cancel label itself. name becomes the dialog's
// object name and the stem of its children's names, as in restoreBackupDialogText. It is a bare
// pointer, so it must outlive the question, as the string literals used below do.
struct Question {
    const char* name;
    QString title;
    std::optional<IconKind> icon;
    QString text;
    QString confirm;
    ButtonKind confirmKind;
    bool dark = false;
};

QCoro::Task<bool> ask(QWidget* host, Question q)
{
    // Without a host there is nowhere to show the question, and a question not asked counts as a
    // no.
    if (!host)
        co_return false;
    QPointer<AppDialog> dialog = new AppDialog(q.title, host);
    dialog->setObjectName(QLatin1String(q.name));
    dialog->setAlwaysDark(q.dark);
    dialog->setTitleIcon(q.icon);
    dialog->setFixedCardWidth(420);
    auto* text = new QLabel(q.text, dialog->panel());
    text->setObjectName(QStringLiteral("%1Text").arg(QLatin1String(q.name)));
    text->setProperty("tvText", "bodyMedium");
    // File names and e-mail addresses come from outside: never read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName(QStringLiteral("%1Cancel").arg(QLatin1String(q.name)));
    KitButton* yes = dialog->addAction(q.confirm, q.confirmKind);
    yes->setObjectName(QStringLiteral("%1Confirm").arg(QLatin1String(q.name)));
    // Connected before the dialog opens, so either button can end it from the moment it shows.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    QCoro::Task<bool> answer = openAndAwaitAccepted(dialog);
    co_return co_await std::move(answer);
}

// A file name in quotation marks that may wrap after its underscores and dots: names of backups
// are long and have no spaces, and a line must never cut one off.
QString quoted(const QString& name)
{
    QString breakable;
    for (const QChar c : name) {
        breakable += c;
        // The zero-width space is an invisible place to break a line, and a hyphen gets one too. A
        // name like daily_copy.json can thus wrap after the underscore or after the dot.
        if (c == u'_' || c == u'.' || c == u'-')
            breakable += QChar(0x200B);
    }
    // Set apart, so an Urdu sentence around it cannot move its quotation marks.
    return bidi_text::leftToRight(u'"' + breakable + u'"');
}

} // namespace

QCoro::Task<bool> confirmDisconnect(QWidget* host, QString email)
{
    // The one question here that leaves dark at false. The address goes in without quoted and
    // relies on the plain-text label in ask not to be read as markup.
    Question q{"disconnectDriveDialog", translate(QStringLiteral("Disconnect Google Drive")), std::nullopt,
               translate(QStringLiteral("Are you sure you want to disconnect %1? Cloud backups will stop.")).arg(email),
               translate(QStringLiteral("Disconnect")), ButtonKind::danger};
    QCoro::Task<bool> asking = ask(host, std::move(q));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> confirmDriveRestore(QWidget* host, QString fileName)
{
    // The name is filled in before the second sentence is joined on, so arg works on the first
    // sentence alone.
    Question q{"restoreBackupDialog", translate(QStringLiteral("Restore Backup?")), IconKind::download,
               translate(QStringLiteral("This will restore all records from %1 into your local database. Existing records with matching IDs will be safely updated."))
                       .arg(quoted(fileName))
                   + u' ' + keepsLocalChanges(),
               translate(QStringLiteral("Restore Now")), ButtonKind::filled, true};
    QCoro::Task<bool> asking = ask(host, std::move(q));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> confirmFileRestore(QWidget* host, BackupSummary summary)
{
    QString text = translate(QStringLiteral("This will restore all records from %1 into your local database. Existing records with matching IDs will be safely updated."))
                       .arg(quoted(summary.fileName))
                   + u' ' + keepsLocalChanges() + u'\n';
    // The time can be missing, and then a sentence without it is chosen: 120 records and no time
    // read in English as The file holds 120 records. With a time, the count fills %1 and the time
    // %2.
    text += summary.createdAt ? translate(QStringLiteral("The file holds %1 records, saved at %2.")).arg(summary.records).arg(backupTimeText(*summary.createdAt))
                              : translate(QStringLiteral("The file holds %1 records.")).arg(summary.records);
    Question q{"restoreFileDialog", translate(QStringLiteral("Restore Backup File?")), IconKind::upload, text,
               translate(QStringLiteral("Restore Now")), ButtonKind::filled, true};
    QCoro::Task<bool> asking = ask(host, std::move(q));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> confirmDriveDelete(QWidget* host, QString fileName)
{
    // Only a name is taken, no id, so the caller has to pass the name of the very backup it is
    // about to delete.
    Question q{"deleteBackupDialog", translate(QStringLiteral("Delete Backup?")), std::nullopt,
               translate(QStringLiteral("Are you sure you want to delete %1 from your Google Drive?")).arg(quoted(fileName)),
               translate(QStringLiteral("Delete")), ButtonKind::danger, true};
    QCoro::Task<bool> asking = ask(host, std::move(q));
    co_return co_await std::move(asking);
}

} // namespace tv
