/*
 * Runs one push through the sync engine and turns the result into a kind and a count, from which
 * message() makes the user's text. The count is read again after the push, so it tells what is
 * still waiting and not what was sent.
 */
#include "backup_push.h"

#include "change_count_text.h"

#include "core/offline/sync_engine.h"
#include "core/utils/notice_log.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

namespace tv {

QString BackupPushOutcome::message() const
{
    switch (kind) {
    case Kind::synced:
        return translate(QStringLiteral("Data synced with cloud!"));
    case Kind::offline:
        // With nothing waiting, being offline is no cause for concern, so the text says so instead
        // of counting 0 changes.
        return waiting == 0 ? translate(QStringLiteral("Offline: nothing is waiting, your data is already in the cloud."))
                                : translate(QStringLiteral("Offline: %1 will sync when you are back online.")).arg(changeCountText(waiting));
    case Kind::waiting:
        return translate(QStringLiteral("%1 could not reach the cloud yet; they will be sent again.")).arg(changeCountText(waiting));
    case Kind::signedOut:
        return translate(QStringLiteral("%1 waiting. ")).arg(changeCountText(waiting)) + translate(SyncEngine::kSessionEndedText);
    }
    return {};
}

QCoro::Task<BackupPushOutcome> pushBackupNow(SyncEngine& engine)
{
    // The engine may be destroyed while the push is awaited; the reference would then dangle, but
    // this pointer turns null.
    QPointer<SyncEngine> alive(&engine);
    try {
        // Asked before canPush, so that an ended session is reported as such and not as being
        // offline.
        if (engine.sessionEnded())
            co_return BackupPushOutcome{BackupPushOutcome::Kind::signedOut, engine.unsyncedCount()};
        if (!engine.canPush())
            co_return BackupPushOutcome{BackupPushOutcome::Kind::offline, engine.unsyncedCount()};
        co_await engine.pushPendingChanges();
        if (!alive)
            co_return BackupPushOutcome{BackupPushOutcome::Kind::waiting, 0};
        const int left = engine.unsyncedCount();
        co_return BackupPushOutcome{left == 0 ? BackupPushOutcome::Kind::synced : BackupPushOutcome::Kind::waiting, left};
    } catch (const std::exception& e) {
        notice(QStringLiteral("Backup push failed"), QString::fromUtf8(e.what()));
    }
    // Reached after a caught exception; the count is 0 if the engine is gone.
    co_return BackupPushOutcome{BackupPushOutcome::Kind::waiting, alive ? alive->unsyncedCount() : 0};
}

} // namespace tv
