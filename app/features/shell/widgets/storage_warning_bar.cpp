/*
 * Shows the database's warning as a strip and, when the file is damaged, offers two ways out. Both
 * go through startFresh, so a restore runs only once a usable file is in place. The import runs as
 * a detached coroutine that may outlive the bar, and its outcome is reported in the bar's window
 * if there still is one.
 */
#include "storage_warning_bar.h"

#include "core/offline/offline_database.h"
#include "core/services/app_reset_service.h"
#include "core/utils/async.h"
#include "core/widgets/snack_bar.h"
#include "features/backup/state/backup_notifier.h"
#include "features/shell/widgets/unowned_rows_prompt.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

StorageWarningBar::StorageWarningBar(QWidget* parent) : AlertStrip(QStringLiteral("storageWarningBar"), QStringLiteral("storageWarning"), parent)
{
    m_startFresh = addAction(QStringLiteral("Start Fresh"), QStringLiteral("storageStartFresh"));
    m_restore = addAction(QStringLiteral("Restore a Backup"), QStringLiteral("storageRestoreBackup"));
    connect(m_startFresh, &QPushButton::clicked, this, [this] { startFresh(); });
    connect(m_restore, &QPushButton::clicked, this, &StorageWarningBar::restoreBackup);
    connect(&OfflineDatabase::instance(), &OfflineDatabase::persistenceChanged, this, &StorageWarningBar::refresh);
    refresh();
}

void StorageWarningBar::refresh()
{
    const OfflineDatabase& database = OfflineDatabase::instance();
    const QString text = database.warning();
    textLabel()->setText(translate(text));
    textLabel()->setVisible(!text.isEmpty());
    // Other warnings show their text without buttons, since both actions are meant for a damaged
    // file.
    m_startFresh->setVisible(database.isDamaged());
    m_restore->setVisible(database.isDamaged());
    setVisible(!text.isEmpty());
}

bool StorageWarningBar::startFresh()
{
    auto& database = OfflineDatabase::instance();
    // With no damage there is no file to replace, so the answer is whether the present one is
    // being written. That lets restoreBackup go on or stop on the same result.
    if (!database.isDamaged())
        return database.isPersistent();
    // Holds the name the damaged file was kept under, or nothing if no new file could be started.
    const std::optional<QString> kept = database.startFresh();
    if (!kept) {
        SnackBar::show(window(), translate(kNotStarted), SnackKind::error);
        return false;
    }
    SnackBar::show(window(), translate(kStartedFresh).arg(*kept), SnackKind::success);
    // The lists held what lived in memory only; they read the new file now.
    startDetached(AppResetService::instance().reloadAllAppData());
    return true;
}

void StorageWarningBar::restoreBackup()
{
    // The backup goes into a new file, never into the damaged one.
    if (!startFresh())
        return;
    const QPointer<StorageWarningBar> self(this);
    // The guarded pointer is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would die with this temporary lambda at the first
    // suspension.
    startDetached([](QPointer<StorageWarningBar> bar) -> QCoro::Task<> {
        auto& backups = backupProvider();
        QCoro::Task<bool> importing = backups.importFromFile();
        const bool restored = co_await importing;
        // The bar may have been destroyed during the import; then there is nowhere to report to.
        QWidget* where = bar ? bar->window() : nullptr;
        if (!where)
            co_return;
        if (restored && backups.state().message)
            SnackBar::show(where, translate(*backups.state().message), SnackKind::success);
        else if (!restored && backups.state().errorMessage)
            SnackBar::show(where, translate(*backups.state().errorMessage), SnackKind::error);
        if (restored)
            co_await offerToAdoptUnownedRows(where);
    }(self));
}

} // namespace tv

#include "moc_storage_warning_bar.cpp"
