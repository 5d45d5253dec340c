/*
 * Lays out the backup page and runs its actions on Google Drive and on local files. A control
 * starts a coroutine, the coroutine asks the user where needed and calls the BackupNotifier, and
 * the notifier's changed signal brings refresh(), which redraws the page from BackupState. The
 * coroutines themselves mainly ask questions and show the outcome, taken from the state's message
 * or error text. The page may be closed during any wait, so a coroutine that goes on using it
 * afterwards checks a guarded pointer first.
 */
#include "backup_screen.h"

#include "core/utils/start_only.h"
#include "features/backup/state/backup_notifier.h"
#include "features/backup/widgets/backup_dialogs.h"
#include "features/backup/widgets/backup_status_panel.h"
#include "features/backup/widgets/connecting_sheet.h"
#include "features/backup/widgets/drive_backups_section.h"
#include "features/backup/widgets/google_drive_card.h"
#include "features/backup/widgets/local_backup_card.h"

#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/unowned_rows_prompt.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

#include <chrono>

namespace tv {

namespace {

using namespace std::chrono_literals;

bool runs(const BackupState& s, BackupOperation op)
{
    return s.running == op;
}

} // namespace

// Outside the anonymous namespace: g++ warns about coroutine frames of internal types.
namespace backup_screen_detail {

// The question about a checked file, unless the screen has gone meanwhile.
QCoro::Task<bool> askAbout(QPointer<BackupScreen> screen, BackupSummary summary)
{
    // With the page gone nobody can be asked, and the answer is no.
    if (!screen)
        co_return false;
    QCoro::Task<bool> asking = confirmFileRestore(screen, std::move(summary));
    co_return co_await std::move(asking);
}

} // namespace backup_screen_detail

// Builds all sections at once, including those that need Drive; refresh() hides them while no
// account is connected.
BackupScreen::BackupScreen(QWidget* parent)
    : QWidget(parent), m_backups(&backupProvider())
{
    setObjectName("BackupScreen");
    setProperty("tvRole", "page");
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);

    auto* content = new QWidget;
    content->setObjectName("backupContent");
    content->setProperty("tvRole", "page");
    content->setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* bar = new AppBar(translate(QStringLiteral("Backup & Google Drive")), content);
    bar->setObjectName("backupAppBar");
    connect(bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    page->addWidget(bar);

    auto* column = new QWidget;
    column->setObjectName("backupColumn");
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    m_status = new BackupStatusPanel(column);
    m_driveCard = new GoogleDriveCard(column);
    stack->addWidget(m_status);
    stack->addWidget(m_driveCard);
    // Also sets m_backupNow, m_backupNowBox and m_progress, so it has to run before the button is
    // connected and before the first refresh().
    stack->addWidget(buildBackupNow(column));
    m_section = new DriveBackupsSection(column);
    stack->addWidget(m_section);
    m_local = new LocalBackupCard(column);
    stack->addWidget(m_local);
    stack->addStretch(1);
    QScrollArea* scroll = scrollColumn(column, {.maxWidth = kMaxContentWidth, .margins = {16, 16, 16, 24}});
    scroll->setObjectName("backupScroll");
    page->addWidget(scroll, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/backup"), translate(QStringLiteral("Backup & Google Drive")), this);
    root->addWidget(m_frame);

    // A slot cannot wait for a coroutine, so each action is started and left to run on its own.
    connect(m_driveCard, &GoogleDriveCard::connectRequested, this, [this] { startDetached(connectGoogleDrive()); });
    connect(m_driveCard, &GoogleDriveCard::disconnectRequested, this, [this] { startDetached(disconnectGoogle()); });
    connect(m_driveCard, &GoogleDriveCard::refreshRequested, this, [this] { startDetached(loadDriveBackups()); });
    connect(m_backupNow, &QPushButton::clicked, this, [this] { startDetached(doBackupNow()); });
    connect(m_section, &DriveBackupsSection::refreshRequested, this, [this] { startDetached(loadDriveBackups()); });
    connect(m_section, &DriveBackupsSection::restoreRequested, this, [this](const DriveBackupItem& item) { startDetached(restoreBackupItem(item)); });
    connect(m_section, &DriveBackupsSection::deleteRequested, this, [this](const DriveBackupItem& item) { startDetached(deleteBackupItem(item)); });
    connect(m_local, &LocalBackupCard::exportRequested, this, [this] { startDetached(exportLocalBackup()); });
    connect(m_local, &LocalBackupCard::importRequested, this, [this] { startDetached(importLocalBackup()); });
    // With this page as the receiver, Qt drops the connection when the page is destroyed.
    connect(m_backups, &BackupNotifier::changed, this, &BackupScreen::refresh);

    // Draws the state as it is now, since changed only tells of later changes. It needs every
    // widget above to exist already.
    refresh();
    startDetached(initGoogleDriveState());
}

BackupScreen::~BackupScreen() = default;

QWidget* BackupScreen::buildBackupNow(QWidget* parent)
{
    m_backupNowBox = new QWidget(parent);
    m_backupNowBox->setObjectName("backupNowBox");
    auto* column = new QVBoxLayout(m_backupNowBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_backupNow = new KitButton(translate(QStringLiteral("Backup Now to Google Drive")), ButtonKind::filled, IconKind::cloudUpload, m_backupNowBox);
    m_backupNow->setObjectName("backupNowButton");
    m_backupNow->setBusyShowsText(true);
    column->addWidget(m_backupNow);
    m_progress = textLabel(QString(), "bodyMedium", m_backupNowBox, Qt::AlignCenter);
    m_progress->setObjectName("backupProgress");
    column->addWidget(m_progress);
    return m_backupNowBox;
}

// Sets every widget from the whole state instead of from what changed, so it can run any number of
// times and in the middle of any operation.
void BackupScreen::refresh()
{
    if (!m_backups)
        return;
    const BackupState& s = m_backups->state();
    const bool connected = s.account.has_value();
    const bool idle = !s.isBusy;
    const bool backingUp = runs(s, BackupOperation::backupToDrive);

    m_status->showStatus(BackupStatusView::of(s.lastBackupTime, connected));
    m_driveCard->showAccount(s.account, runs(s, BackupOperation::connectDrive), idle);

    m_backupNowBox->setVisible(connected);
    m_backupNow->setText(backingUp ? translate(QStringLiteral("Syncing with Google Drive...")) : translate(QStringLiteral("Backup Now to Google Drive")));
    m_backupNow->setBusy(backingUp);
    // During a backup the button is left to setBusy. Otherwise it follows idle, so any other
    // running operation disables it.
    if (!backingUp)
        m_backupNow->setEnabled(idle);
    m_progress->setVisible(backingUp);
    // The stage arrives untranslated and is put into the chosen language here. Until the first
    // stage is known, a starting text is shown.
    m_progress->setText(s.progress.stage.isEmpty() ? translate(QStringLiteral("Starting backup...")) : translate(s.progress.stage));

    m_section->setVisible(connected);
    // The first load counts as loading the list only once an account is known; without one the
    // section is hidden anyway.
    const bool loading = runs(s, BackupOperation::refreshBackups) || (runs(s, BackupOperation::load) && connected);
    m_section->showBackups(s.backups, loading, idle, idle);
    m_local->setActionsEnabled(idle);

    // Said once the user chose where the file goes and the document is being made.
    if (runs(s, BackupOperation::exportToFile) && !s.progress.stage.isEmpty() && !m_exportAnnounced) {
        // refresh() runs again with each change of the state, so without this mark the snack would
        // appear over and over during one export. exportLocalBackup clears it.
        m_exportAnnounced = true;
        showSuccessSnack(translate(QStringLiteral("Preparing local backup file...")));
    }
}

void BackupScreen::showSuccessSnack(const QString& text)
{
    SnackBar::show(this, text, SnackKind::success, 4s, IconKind::check);
}

void BackupScreen::showErrorSnack(const QString& text)
{
    SnackBar::show(this, text, SnackKind::error, 5s, IconKind::error);
}

// Only the prefix is translated here; the error text is added as the state holds it. A failure
// without an error text shows nothing.
void BackupScreen::showFailure(const QString& prefix)
{
    if (m_backups && m_backups->state().errorMessage)
        showErrorSnack(translate(prefix) + *m_backups->state().errorMessage);
}

QCoro::Task<> BackupScreen::initGoogleDriveState()
{
    // Taken before the first wait, while the page surely exists. Afterwards self has to be tested
    // before m_backups, because m_backups is a member of the page and must not be read once the
    // page is gone.
    const QPointer<BackupScreen> self(this);
    QCoro::Task<bool> loading = m_backups->load();
    co_await std::move(loading);
    // A failed renewal of the sign-in says nothing: the screen stays not connected.
    if (!self || !m_backups || !m_backups->state().account)
        co_return;
    co_await loadDriveBackups();
}

QCoro::Task<> BackupScreen::connectGoogleDrive()
{
    // Checked before the sheet opens, so that it does not appear over another operation.
    if (!m_backups || m_backups->state().isBusy)
        co_return;
    const QPointer<BackupScreen> self(this);
    // The sheet is a child of the page and is deleted with it, so it needs a guarded pointer of
    // its own.
    QPointer<ConnectingSheet> sheet = new ConnectingSheet(this);
    sheet->open();
    QCoro::Task<bool> connecting = m_backups->connectDrive();
    const bool connected = co_await std::move(connecting);
    // Closed before the outcome is looked at, so a failed sign-in does not leave it open.
    // deleteLater() keeps used sheets from piling up under the page.
    if (sheet) {
        sheet->accept();
        sheet->deleteLater();
    }
    if (!self || !m_backups)
        co_return;
    if (!connected) {
        showFailure(QStringLiteral("Google Sign-In failed: "));
        co_return;
    }
    if (m_backups->state().message)
        showSuccessSnack(*m_backups->state().message);
    // The listing is an operation of its own and starts only after a successful connection.
    co_await loadDriveBackups();
}

QCoro::Task<> BackupScreen::disconnectGoogle()
{
    if (!m_backups)
        co_return;
    const QPointer<BackupScreen> self(this);
    // Read before the question is asked, which names the account; empty when none is connected.
    const QString email = m_backups->state().account ? m_backups->state().account->email : QString();
    QCoro::Task<bool> asking = confirmDisconnect(this, email);
    const bool agreed = co_await std::move(asking);
    // The page may have closed while the question stood open, so an agreement alone is not enough
    // to go on.
    if (!self || !m_backups || !agreed)
        co_return;
    QCoro::Task<bool> leaving = m_backups->disconnectDrive();
    const bool done = co_await std::move(leaving);
    if (!self || !m_backups)
        co_return;
    if (done && m_backups->state().message)
        showSuccessSnack(*m_backups->state().message);
}

QCoro::Task<> BackupScreen::doBackupNow()
{
    if (!m_backups)
        co_return;
    // refresh() hides the button without an account; this covers a call that comes in that state
    // all the same.
    if (!m_backups->state().account) {
        showErrorSnack(translate(QStringLiteral("Please connect Google Drive first.")));
        co_return;
    }
    const QPointer<BackupScreen> self(this);
    QCoro::Task<bool> uploading = m_backups->backupToDrive();
    const bool done = co_await std::move(uploading);
    if (!self || !m_backups)
        co_return;
    // Success is announced only if the state holds a message; a failure goes to showFailure, which
    // in turn needs an error text.
    if (done && m_backups->state().message)
        showSuccessSnack(*m_backups->state().message);
    else if (!done)
        showFailure(QStringLiteral("Backup failed: "));
}

QCoro::Task<> BackupScreen::loadDriveBackups()
{
    // A failed listing says nothing and keeps the list it had.
    if (!m_backups || !m_backups->state().account)
        co_return;
    // The result is not looked at: a new list reaches the page through changed and refresh().
    QCoro::Task<bool> listing = m_backups->refreshBackups();
    co_await std::move(listing);
}

// The item is taken by value because the signal's reference may be gone by the time the coroutine
// goes on after its first wait.
QCoro::Task<> BackupScreen::restoreBackupItem(DriveBackupItem item)
{
    if (!m_backups || m_backups->state().isBusy)
        co_return;
    const QPointer<BackupScreen> self(this);
    QCoro::Task<bool> asking = confirmDriveRestore(this, item.name);
    const bool agreed = co_await std::move(asking);
    if (!self || !m_backups || !agreed)
        co_return;
    // The file is named by its id, since Drive allows several files with the same name.
    QCoro::Task<bool> restoring = m_backups->restoreFromDrive(item.id);
    const bool done = co_await std::move(restoring);
    if (!self || !m_backups)
        co_return;
    if (!done) {
        showFailure(QStringLiteral("Restore failed: "));
        co_return;
    }
    if (m_backups->state().message)
        showSuccessSnack(*m_backups->state().message);
    // Comes only after a successful restore, as that is what may leave rows without a business.
    co_await offerUnownedRows();
}

// Follows the same path as a restore: refuse while busy, ask, check the page again, act, report.
QCoro::Task<> BackupScreen::deleteBackupItem(DriveBackupItem item)
{
    if (!m_backups || m_backups->state().isBusy)
        co_return;
    const QPointer<BackupScreen> self(this);
    QCoro::Task<bool> asking = confirmDriveDelete(this, item.name);
    const bool agreed = co_await std::move(asking);
    if (!self || !m_backups || !agreed)
        co_return;
    QCoro::Task<bool> deleting = m_backups->deleteBackup(item.id);
    const bool done = co_await std::move(deleting);
    if (!self || !m_backups)
        co_return;
    if (!done) {
        showFailure(QStringLiteral("Failed to delete backup: "));
        co_return;
    }
    if (m_backups->state().message)
        showSuccessSnack(*m_backups->state().message);
    // Lists the files again, so the section shows what Drive holds after the deletion.
    co_await loadDriveBackups();
}

QCoro::Task<> BackupScreen::exportLocalBackup()
{
    if (!m_backups || m_backups->state().isBusy)
        co_return;
    const QPointer<BackupScreen> self(this);
    // Cleared before the export starts, because refresh() reads it while the export runs. Each
    // export can then announce itself once.
    m_exportAnnounced = false;
    QCoro::Task<bool> exporting = m_backups->exportToFile();
    const bool written = co_await std::move(exporting);
    if (!self || !m_backups)
        co_return;
    if (written && m_backups->state().message)
        showSuccessSnack(*m_backups->state().message);
    else if (!written)
        showFailure(QStringLiteral("Local export failed: "));
}

QCoro::Task<> BackupScreen::importLocalBackup()
{
    if (!m_backups || m_backups->state().isBusy)
        co_return;
    // Used by this coroutine and by the confirm callback. The callback holds this pointer instead
    // of the page itself, because it is called later, when the page may be closed.
    const QPointer<BackupScreen> self(this);
    // The file is checked whole before this is asked; a refused file never gets here.
    BackupImportConfirm confirm = [self](BackupSummary summary) { return backup_screen_detail::askAbout(self, std::move(summary)); };
    // The callback is handed over whole: the notifier asks the question in the middle of the
    // import, not this coroutine before it.
    QCoro::Task<bool> importing = m_backups->importFromFile(std::move(confirm));
    const bool done = co_await std::move(importing);
    if (!self || !m_backups)
        co_return;
    if (!done) {
        showFailure(QStringLiteral("Local restore failed: "));
        co_return;
    }
    if (m_backups->state().message)
        showSuccessSnack(*m_backups->state().message);
    co_await offerUnownedRows();
}

// The last step of both restores. Nothing of the page is used after the wait, so no guarded
// pointer is needed here.
QCoro::Task<> BackupScreen::offerUnownedRows()
{
    QCoro::Task<> offering = offerToAdoptUnownedRows(this);
    co_await std::move(offering);
}

TV_START_ONLY void registerBackupPages()
{
    // Each call of the factory makes a new page without a parent; the route's parameters are not
    // used.
    PageRegistry::instance().add(QStringLiteral("BackupScreen"), [](const QVariantMap&) { return new BackupScreen; });
}

} // namespace tv

#include "moc_backup_screen.cpp"
