#include "mirror_document_store.h"

#include "device_copy_files.h"
#include "retail_cloud_mirror.h"
#include "core/utils/notice_log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>

#include <optional>

namespace tv {

namespace {

const QString kWriteNote = QStringLiteral("RetailCloudMirror write note: ");

QString encodedPart(const QString& text)
{
    return DeviceCopyFiles::encodedName(text);
}

bool writeWhole(const QString& path, const QByteArray& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        notice(kWriteNote, QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
        return false;
    }
    return true;
}

} // namespace

// The newest write asked for each file not yet written; a job whose write was overtaken leaves
// the file to the job of the newer one, which runs after it.
struct MirrorDocumentStore::Queue {
    QMutex mutex;
    QHash<QString, quint64> latest;
    quint64 next = 0;
};

MirrorDocumentStore::MirrorDocumentStore(QString folder)
    : m_folder(std::move(folder))
    , m_queue(std::make_shared<Queue>())
{
    m_writer.setMaxThreadCount(1);
    // The thread stays for the next save rather than starting again for each.
    m_writer.setExpiryTimeout(-1);
}

MirrorDocumentStore::~MirrorDocumentStore()
{
    waitForWrites();
}

QString MirrorDocumentStore::fileName(const QString& businessId, const QString& name, const QString& kind)
{
    QString out = encodedPart(businessId) + QLatin1Char('.') + encodedPart(name);
    if (!kind.isEmpty())
        out += QLatin1Char('.') + encodedPart(kind);
    return out + QStringLiteral(".json");
}

QString MirrorDocumentStore::filePath(const QString& businessId, const QString& name, const QString& kind) const
{
    return m_folder + QLatin1Char('/') + fileName(businessId, name, kind);
}

MirrorDocumentStore::Read MirrorDocumentStore::read(const QString& businessId, const QString& name, const QString& kind)
{
    const QString path = filePath(businessId, name, kind);
    if (const auto known = m_known.constFind(path); known != m_known.constEnd()) {
        if (!known->has_value())
            return {};
        return {Read::Status::found, **known};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return {Read::Status::unreadable, QJsonValue()};
    const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    m_known.insert(path, value);
    return {Read::Status::found, value};
}

void MirrorDocumentStore::write(const QString& businessId, const QString& name, const QJsonValue& value, const QString& kind)
{
    enqueue(filePath(businessId, name, kind), value);
}

void MirrorDocumentStore::remove(const QString& businessId, const QString& name, const QString& kind)
{
    const QString path = filePath(businessId, name, kind);
    if (!m_known.contains(path) && !QFile::exists(path))
        return;
    if (const auto known = m_known.constFind(path); known != m_known.constEnd() && !known->has_value())
        return;
    enqueue(path, std::nullopt);
}

void MirrorDocumentStore::enqueue(const QString& path, std::optional<QJsonValue> value)
{
    m_known.insert(path, value);
    quint64 ticket = 0;
    {
        QMutexLocker lock(&m_queue->mutex);
        ticket = ++m_queue->next;
        m_queue->latest.insert(path, ticket);
    }
    // The text is made on the writer too: a big document takes longer to write out than a frame.
    m_writer.start([queue = m_queue, folder = m_folder, path, ticket, value = std::move(value)] {
        {
            QMutexLocker lock(&queue->mutex);
            if (queue->latest.value(path) != ticket)
                return;
        }
        if (!value) {
            if (QFile::exists(path) && !QFile::remove(path))
                notice(kWriteNote, QStringLiteral("%1: could not be removed").arg(QFileInfo(path).fileName()));
        } else if (!QDir().mkpath(folder)) {
            notice(kWriteNote, QStringLiteral("the folder %1 could not be made").arg(folder));
        } else {
            writeWhole(path, RetailCloudMirror::canonicalJson(*value));
        }
        QMutexLocker lock(&queue->mutex);
        if (queue->latest.value(path) == ticket)
            queue->latest.remove(path);
    });
}

void MirrorDocumentStore::forgetWritten()
{
    QMutexLocker lock(&m_queue->mutex);
    for (auto it = m_known.begin(); it != m_known.end();) {
        if (m_queue->latest.contains(it.key()))
            ++it;
        else
            it = m_known.erase(it);
    }
}

void MirrorDocumentStore::waitForWrites()
{
    m_writer.waitForDone();
}

} // namespace tv
