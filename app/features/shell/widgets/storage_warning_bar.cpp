#include "storage_warning_bar.h"

#include "core/offline/offline_database.h"
#include "core/services/app_reset_service.h"
#include "core/utils/async.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "features/backup/state/backup_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

StorageWarningBar::StorageWarningBar(QWidget* parent) : QFrame(parent), m_text(new QLabel(this))
{
    setObjectName("storageWarningBar");
    // White on the error colour in light and dark alike.
    setStyleSheet(QStringLiteral("#storageWarningBar { background: %1; } #storageWarningBar QLabel { color: white; font-weight: 600; }"
                                 " #storageWarningBar QPushButton { color: white; background: transparent; border: 1.5px solid white;"
                                 " border-radius: 14px; padding: 4px 16px; font-weight: 700; }")
                      .arg(KitTheme::colors().error.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    m_text->setObjectName("storageWarning");
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    m_startFresh = new QPushButton(translate(QStringLiteral("Start Fresh")), this);
    m_startFresh->setObjectName("storageStartFresh");
    m_restore = new QPushButton(translate(QStringLiteral("Restore a Backup")), this);
    m_restore->setObjectName("storageRestoreBackup");
    for (QPushButton* b : {m_startFresh, m_restore}) {
        b->setCursor(Qt::PointingHandCursor);
        row->addWidget(b);
    }
    connect(m_startFresh, &QPushButton::clicked, this, [this] { startFresh(); });
    connect(m_restore, &QPushButton::clicked, this, &StorageWarningBar::restoreBackup);
    connect(&OfflineDatabase::instance(), &OfflineDatabase::persistenceChanged, this, &StorageWarningBar::refresh);
    refresh();
}

void StorageWarningBar::refresh()
{
    const OfflineDatabase& database = OfflineDatabase::instance();
    const QString text = database.warning();
    m_text->setText(translate(text));
    m_text->setVisible(!text.isEmpty());
    m_startFresh->setVisible(database.isDamaged());
    m_restore->setVisible(database.isDamaged());
    setVisible(!text.isEmpty());
}

bool StorageWarningBar::startFresh()
{
    auto& database = OfflineDatabase::instance();
    if (!database.isDamaged())
        return database.isPersistent();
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
    startDetached([](QPointer<StorageWarningBar> bar) -> QCoro::Task<> {
        auto& backups = backupProvider();
        QCoro::Task<bool> importing = backups.importFromFile();
        const bool restored = co_await importing;
        QWidget* where = bar ? bar->window() : nullptr;
        if (!where)
            co_return;
        if (restored && backups.state().message)
            SnackBar::show(where, translate(*backups.state().message), SnackKind::success);
        else if (!restored && backups.state().errorMessage)
            SnackBar::show(where, translate(*backups.state().errorMessage), SnackKind::error);
    }(self));
}

} // namespace tv
