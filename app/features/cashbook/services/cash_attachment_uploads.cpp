/*
 * Moves a file kept inside a cash entry, as a data URI in attachment_url, to attachment storage
 * and writes the resulting address in its place. request() lets an entry id through, queues the
 * work on the event loop and keeps the outcome in m_requested and m_failedAt. upload() reads the
 * row, sends the bytes and rewrites the row through a LocalUnitOfWork, provided it still holds the
 * same text; a ledger row with the same id and file gets the address too. Code resuming from an
 * await checks ContextAlive before it touches members again.
 */
#include "cash_attachment_uploads.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>

#include <stdexcept>

namespace tv {

namespace {

const QString kFailed = QStringLiteral("Cash entry file upload: ");

// "data:application/pdf;base64,…" names its file "attachment.pdf"; a picture goes up as JPEG.
QString fileNameFor(const QString& uri)
{
    // The part after the slash becomes the extension: "data:image/jpeg;base64" gives
    // "attachment.jpg" and "data:image/png;base64" gives "attachment.png". A type in capitals does
    // not match and ends as "attachment.bin".
    static const QRegularExpression type(QStringLiteral("^data:([a-z]+)/([a-z0-9.+-]+)"));
    const auto m = type.match(uri);
    if (!m.hasMatch())
        return QStringLiteral("attachment.bin");
    const QString sub = m.captured(2);
    return QStringLiteral("attachment.") + (sub == QLatin1String("jpeg") ? QStringLiteral("jpg") : sub);
}

} // namespace

// A missing row, a null attachment and a plain address all read as false. A row marked
// pending_delete still counts here, though upload() passes over it.
bool CashAttachmentUploads::keptHere(SqliteConnection& c, const QString& entryId)
{
    return c.scalar("SELECT 1 FROM cash_entries WHERE id = ? AND attachment_url LIKE 'data:%'", {entryId}).isValid();
}

void CashAttachmentUploads::request(const QString& entryId)
{
    if (m_requested.contains(entryId))
        return;
    // An id that has not failed yields an invalid time and goes straight on. After a failure,
    // calls are dropped until kRetryAfterSeconds have passed; nothing here retries by itself, so
    // another request has to come.
    const QDateTime failed = m_failedAt.value(entryId);
    if (failed.isValid() && failed.secsTo(Clock::instance().now()) < kRetryAfterSeconds)
        return;
    // Marked before the work is queued, so a second request in the same turn of the event loop is
    // turned away.
    m_requested.insert(entryId);
    const ContextAlive alive = ContextAlive::of(m_context);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, entryId] {
            if (alive.gone())
                return;
            // The lambda captures nothing: its arguments are copied into the coroutine frame,
            // while captures would die with the closure at the first suspension.
            startDetached([](CashAttachmentUploads* self, ContextAlive alive, QString id) -> QCoro::Task<> {
                const bool done = co_await self->upload(id);
                if (alive.gone())
                    co_return;
                // The id is released on success and on failure alike, so a later file of the same
                // entry can be requested.
                self->m_requested.remove(id);
                if (done)
                    self->m_failedAt.remove(id);
                else
                    self->m_failedAt.insert(id, Clock::instance().now());
            }(this, alive, entryId));
        },
        Qt::QueuedConnection);
}

// True means nothing is left to do, not that something was uploaded; false makes request() note a
// failure and hold the next attempts back.
QCoro::Task<bool> CashAttachmentUploads::upload(QString entryId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    QString kept;
    bool twinKeepsIt = false;
    try {
        SqliteConnection& c = m_context.service<OfflineDatabase>().connection();
        kept = c.scalar("SELECT attachment_url FROM cash_entries WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {entryId})
                   .toString();
    } catch (const std::exception& e) {
        notice(kFailed, QString::fromUtf8(e.what()));
        co_return false;
    }
    // An entry that is gone, is being deleted, has no file or already holds an address ends here
    // as done.
    if (!kept.startsWith(QLatin1String("data:")))
        co_return true;
    const std::optional<QByteArray> bytes = media_paths::decodeDataUri(kept);
    if (!bytes) {
        notice(kFailed, QStringLiteral("the file kept in entry %1 cannot be read").arg(entryId));
        co_return false;
    }
    QCoro::Task<QString> uploading = AttachmentStorage::uploadAttachmentBytes(fileNameFor(kept), *bytes);
    const QString url = co_await uploading;
    if (alive.gone())
        co_return false;
    // Without a real address the entry must keep its file, since the update below would overwrite
    // the local copy.
    if (url.isEmpty() || url.startsWith(QLatin1String("data:")))
        co_return false;
    // Only the address replaces the file, and only while the entry still holds that file: an
    // edit, a replaced file or a delete made during the upload stays as the user left it. It
    // completes the entry as it was added, so it asks no right to edit.
    LocalUnitOfWork unit;
    // A failed look at the ledger is only logged: twinKeepsIt stays false, so the cash entry still
    // gets its address and the ledger row is left alone.
    try {
        SqliteConnection& c = m_context.service<OfflineDatabase>().connection();
        twinKeepsIt = c.scalar("SELECT 1 FROM transactions WHERE id = ? AND attachment_url = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
                               {entryId, kept})
                          .isValid();
    } catch (const std::exception& e) {
        notice(kFailed, QString::fromUtf8(e.what()));
    }
    // The guard goes into the unit ahead of the updates and compares the whole text once more;
    // throwing is how it refuses a row that no longer matches.
    unit.write(QStringLiteral("cash_entries"), [entryId, kept](SqliteConnection& c) {
        if (!c.scalar("SELECT 1 FROM cash_entries WHERE id = ? AND attachment_url = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
                      {entryId, kept})
                 .isValid())
            throw std::runtime_error("the entry changed while its file was uploading");
    });
    unit.update(QStringLiteral("cash_entries"), entryId, {{QStringLiteral("attachment_url"), url}});
    if (twinKeepsIt)
        unit.update(QStringLiteral("transactions"), entryId, {{QStringLiteral("attachment_url"), url}});
    QCoro::Task<bool> storing = m_context.service<OfflineRepository>().store(std::move(unit));
    const bool stored = co_await storing;
    if (alive.gone())
        co_return stored;
    if (!stored) {
        notice(kFailed, QStringLiteral("the address of entry %1's file was not stored").arg(entryId));
        // The uploaded copy is no one's: the entry keeps its own file (or what the user made of it).
        co_await AttachmentStorage::deleteAttachment(url);
    }
    co_return stored;
}

} // namespace tv
