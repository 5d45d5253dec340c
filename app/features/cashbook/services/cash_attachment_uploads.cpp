#include "cash_attachment_uploads.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "features/cashbook/state/cash_entry_notifier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>

namespace tv {

namespace {

const QString kFailed = QStringLiteral("Cash entry file upload: ");

// "data:application/pdf;base64,…" names its file "attachment.pdf"; a picture goes up as JPEG.
QString fileNameFor(const QString& uri)
{
    static const QRegularExpression type(QStringLiteral("^data:([a-z]+)/([a-z0-9.+-]+)"));
    const auto m = type.match(uri);
    if (!m.hasMatch())
        return QStringLiteral("attachment.bin");
    const QString sub = m.captured(2);
    return QStringLiteral("attachment.") + (sub == QLatin1String("jpeg") ? QStringLiteral("jpg") : sub);
}

} // namespace

bool CashAttachmentUploads::keptHere(SqliteConnection& c, const QString& entryId)
{
    return c.scalar("SELECT 1 FROM cash_entries WHERE id = ? AND attachment_url LIKE 'data:%'", {entryId}).isValid();
}

void CashAttachmentUploads::request(const QString& entryId)
{
    if (m_requested.contains(entryId))
        return;
    const QDateTime failed = m_failedAt.value(entryId);
    if (failed.isValid() && failed.secsTo(Clock::instance().now()) < kRetryAfterSeconds)
        return;
    m_requested.insert(entryId);
    const ContextAlive alive = ContextAlive::of(m_context);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, entryId] {
            if (alive.gone())
                return;
            startDetached([](CashAttachmentUploads* self, ContextAlive alive, QString id) -> QCoro::Task<> {
                const bool done = co_await self->upload(id);
                if (alive.gone())
                    co_return;
                self->m_requested.remove(id);
                if (done)
                    self->m_failedAt.remove(id);
                else
                    self->m_failedAt.insert(id, Clock::instance().now());
            }(this, alive, entryId));
        },
        Qt::QueuedConnection);
}

QCoro::Task<bool> CashAttachmentUploads::upload(QString entryId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    std::optional<CashEntryModel> entry;
    // The row keeps the day only; the party's ledger twin keeps the time, which the edit keeps.
    QDateTime when;
    try {
        SqliteConnection& c = m_context.service<OfflineDatabase>().connection();
        const auto rows = c.query("SELECT * FROM cash_entries WHERE id = ?", {entryId});
        if (!rows.isEmpty())
            entry = CashEntryModel::fromRow(rows.first());
        const QVariant twin = c.scalar("SELECT transaction_date FROM transactions WHERE id = ?", {entryId});
        if (entry && twin.isValid()) {
            const QDateTime at = QDateTime::fromString(twin.toString(), Qt::ISODate);
            if (at.isValid() && at.date() == entry->entryDate.date())
                when = at;
        }
    } catch (const std::exception& e) {
        notice(kFailed, QString::fromUtf8(e.what()));
        co_return false;
    }
    if (!entry || !entry->attachmentUrl || !entry->attachmentUrl->startsWith(QLatin1String("data:")))
        co_return true;
    const QString kept = *entry->attachmentUrl;
    const std::optional<QByteArray> bytes = media_paths::decodeDataUri(kept);
    if (!bytes) {
        notice(kFailed, QStringLiteral("the file kept in entry %1 cannot be read").arg(entryId));
        co_return false;
    }
    QCoro::Task<QString> uploading = AttachmentStorage::uploadAttachmentBytes(fileNameFor(kept), *bytes);
    const QString url = co_await uploading;
    if (alive.gone())
        co_return false;
    if (url.isEmpty() || url.startsWith(QLatin1String("data:")))
        co_return false;
    CashEntryNotifier::CashEdit edit;
    edit.id = entry->id;
    edit.amount = entry->amount;
    edit.description = entry->description;
    edit.entryDate = when.isValid() ? when : entry->entryDate;
    edit.attachmentUrl = url;
    edit.partyId = entry->partyId;
    edit.partyType = entry->partyType;
    edit.category = entry->category;
    edit.direction = entry->direction;
    QCoro::Task<bool> storing = cashEntryProvider(m_context.scope()).updateCashEntry(edit);
    const bool stored = co_await storing;
    if (!stored && !alive.gone()) {
        notice(kFailed, cashEntryProvider(m_context.scope()).errorMessage().value_or(QStringLiteral("the entry was not updated")));
        // The entry keeps its file and waits; the uploaded copy is no one's.
        co_await AttachmentStorage::deleteAttachment(url);
    }
    co_return stored;
}

} // namespace tv
