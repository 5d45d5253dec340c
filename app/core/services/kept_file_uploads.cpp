#include "kept_file_uploads.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/offline/database_worker.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QThreadPool>

#include <memory>
#include <optional>

#include <stdexcept>

namespace tv {

namespace {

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

bool KeptFileUploads::keptIn(SqliteConnection& c, const QString& table, const QString& entryId)
{
    // The cash entries' kept files are listed by key (a row's own value may be megabytes); other
    // tables' rows are asked themselves. The table is one of the app's own names, never outside input.
    if (table == QLatin1String("cash_entries"))
        return c.scalar("SELECT 1 FROM _cash_files_kept WHERE id = ? AND id <> ''", {entryId}).isValid();
    return c.scalar("SELECT 1 FROM " + table.toUtf8() + " WHERE id = ? AND substr(attachment_url, 1, 5) = 'data:'", {entryId}).isValid();
}

KeptFileUploads::KeptFileUploads(AppContext& context, Entries entries)
    : m_context(context), m_entries(std::move(entries)),
      m_refusalTold(context.preferences().getBool(m_entries.refusalToldKey).value_or(false))
{
}

void KeptFileUploads::setRefusalTold(bool told)
{
    if (m_refusalTold == told)
        return;
    m_refusalTold = told;
    Preferences& prefs = m_context.preferences();
    if (!(told ? prefs.setValue(m_entries.refusalToldKey, true) : prefs.remove(m_entries.refusalToldKey)))
        notice(m_entries.noticeLead, QStringLiteral("whether a refused file was told could not be kept"));
}

void KeptFileUploads::request(const QString& entryId)
{
    if (m_requested.contains(entryId))
        return;
    const QDateTime notBefore = m_notBefore.value(entryId);
    if (notBefore.isValid() && Clock::instance().now() < notBefore)
        return;
    m_requested.insert(entryId);
    m_waiting.append(entryId);
    if (m_uploading)
        return;
    m_uploading = true;
    const ContextAlive alive = ContextAlive::of(m_context);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive] {
            if (!alive.gone())
                startDetached(uploadWaiting(alive));
        },
        Qt::QueuedConnection);
}

QCoro::Task<> KeptFileUploads::uploadWaiting(ContextAlive alive)
{
    // One file at a time: each is megabytes in memory while it goes up, and a pass of the queue
    // may ask for many.
    while (!m_waiting.isEmpty()) {
        const QString id = m_waiting.takeFirst();
        Outcome outcome = Outcome::failed;
        try {
            QCoro::Task<Outcome> uploading = upload(id);
            outcome = co_await uploading;
        } catch (const std::exception& e) {
            if (alive.gone())
                co_return;
            notice(m_entries.noticeLead, QString::fromUtf8(e.what()));
        }
        if (alive.gone())
            co_return;
        m_requested.remove(id);
        settle(id, outcome);
    }
    m_uploading = false;
}

void KeptFileUploads::settle(const QString& entryId, Outcome outcome)
{
    const QDateTime now = Clock::instance().now();
    switch (outcome) {
    case Outcome::uploaded:
        m_notBefore.remove(entryId);
        setRefusalTold(false);
        break;
    case Outcome::failed:
        m_notBefore.insert(entryId, now.addSecs(kRetryAfterSeconds));
        break;
    case Outcome::refused:
        m_notBefore.insert(entryId, now.addSecs(kRetryAfterRefusalSeconds));
        // Told once, not at every entry nor every retry: the entry and its money stay on this PC
        // until the backend takes the file.
        if (!m_refusalTold) {
            setRefusalTold(true);
            emit fileRefused();
        }
        break;
    }
}

namespace {

// The entry's kept file as read on the database worker and made ready on a pool thread.
struct KeptFile {
    QString kept; // the data address as stored
    std::optional<AttachmentStorage::PreparedBytes> prepared;
};

} // namespace

QCoro::Task<KeptFileUploads::Outcome> KeptFileUploads::upload(QString entryId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    bool twinKeepsIt = false;
    auto file = std::make_shared<KeptFile>();
    const QByteArray table = m_entries.table.toUtf8();
    std::function<int(SqliteConnection&)> read = [file, entryId, table](SqliteConnection& c) {
        file->kept = c.scalar("SELECT attachment_url FROM " + table + " WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {entryId})
                         .toString();
        return 0;
    };
    try {
        QCoro::Task<int> reading = DatabaseWorker::run(m_context.service<OfflineDatabase>(), std::move(read));
        co_await reading;
    } catch (const std::exception& e) {
        if (!alive.gone())
            notice(m_entries.noticeLead, QString::fromUtf8(e.what()));
        co_return Outcome::failed;
    }
    if (alive.gone())
        co_return Outcome::failed;
    const QString kept = file->kept;
    if (!kept.startsWith(QLatin1String("data:")))
        co_return Outcome::uploaded;
    QCoro::Task<int> preparing = runInBackground(QThreadPool::globalInstance(), [file] {
        if (const std::optional<QByteArray> bytes = media_paths::decodeDataUri(file->kept))
            file->prepared = AttachmentStorage::prepareBytes(fileNameFor(file->kept), *bytes);
        return 0;
    });
    co_await preparing;
    if (alive.gone())
        co_return Outcome::failed;
    if (!file->prepared) {
        notice(m_entries.noticeLead, QStringLiteral("the file kept in entry %1 cannot be read").arg(entryId));
        co_return Outcome::failed;
    }
    QCoro::Task<AttachmentStorage::BytesUpload> uploading = AttachmentStorage::uploadPrepared(std::move(*file->prepared));
    file.reset();
    const AttachmentStorage::BytesUpload sent = co_await uploading;
    if (alive.gone())
        co_return Outcome::failed;
    if (sent.outcome != AttachmentStorage::Sent::uploaded) {
        notice(m_entries.noticeLead, sent.error);
        co_return sent.outcome == AttachmentStorage::Sent::refused ? Outcome::refused : Outcome::failed;
    }
    const QString url = sent.url;
    // Only the address replaces the file, and only while the entry still holds that file: an
    // edit, a replaced file or a delete made during the upload stays as the user left it. It
    // completes the entry as it was added, so it asks no right to edit.
    LocalUnitOfWork unit;
    const QString twin = m_entries.twinTable;
    if (!twin.isEmpty()) {
        try {
            SqliteConnection& c = m_context.service<OfflineDatabase>().connection();
            twinKeepsIt = c.scalar("SELECT 1 FROM " + twin.toUtf8() + " WHERE id = ? AND attachment_url = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
                                   {entryId, kept})
                              .isValid();
        } catch (const std::exception& e) {
            notice(m_entries.noticeLead, QString::fromUtf8(e.what()));
        }
    }
    unit.write(m_entries.table, [entryId, kept, table](SqliteConnection& c) {
        if (!c.scalar("SELECT 1 FROM " + table + " WHERE id = ? AND attachment_url = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
                      {entryId, kept})
                 .isValid())
            throw std::runtime_error("the entry changed while its file was uploading");
    });
    unit.update(m_entries.table, entryId, {{QStringLiteral("attachment_url"), url}});
    if (twinKeepsIt)
        unit.update(twin, entryId, {{QStringLiteral("attachment_url"), url}});
    if (m_entries.alongsideAddress) {
        try {
            unit.append(m_entries.alongsideAddress(m_context, entryId));
        } catch (const std::exception& e) {
            notice(m_entries.noticeLead, QString::fromUtf8(e.what()));
        }
    }
    QCoro::Task<bool> storing = m_context.service<OfflineRepository>().store(std::move(unit));
    const bool stored = co_await storing;
    if (alive.gone())
        co_return stored ? Outcome::uploaded : Outcome::failed;
    if (stored)
        co_return Outcome::uploaded;
    notice(m_entries.noticeLead, QStringLiteral("the address of entry %1's file was not stored").arg(entryId));
    // The uploaded copy is no one's: the entry keeps its own file (or what the user made of it).
    QCoro::Task<> removing = AttachmentStorage::deleteAttachment(url);
    co_await removing;
    co_return Outcome::failed;
}

} // namespace tv

#include "moc_kept_file_uploads.cpp"
