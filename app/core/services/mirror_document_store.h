#pragma once
// The cloud mirror's documents on this device: one JSON file per business and domain in the data
// folder, written behind the GUI thread.
#include <QtCore/QHash>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QThreadPool>

#include <memory>
#include <optional>

namespace tv {

// Keeps named JSON values, each in its own file. A write is answered at once from memory and
// reaches its file on one writer thread, in the order the writes were made: a later write of a
// name never lands before an earlier one, and one superseded before its turn is skipped. Each
// file is replaced whole (written aside, then renamed), so a crash leaves the old file or the
// new one, never a part. Destroying the store waits for the writes still queued.
class MirrorDocumentStore {
public:
    struct Read {
        enum class Status { missing, found, unreadable };
        Status status = Status::missing;
        QJsonValue value;
        bool found() const { return status == Status::found; }
    };

    explicit MirrorDocumentStore(QString folder);
    ~MirrorDocumentStore();
    MirrorDocumentStore(const MirrorDocumentStore&) = delete;
    MirrorDocumentStore& operator=(const MirrorDocumentStore&) = delete;

    // "<business>.<domain>.json" with every character outside A-Z, a-z, 0-9, "_" and "-" written
    // as its code, so that no two names share a file and none leaves the folder.
    // A kind (from the caller's own fixed names) sets a second file of the same name apart:
    // "<business>.<domain>.<kind>.json".
    static QString fileName(const QString& businessId, const QString& name, const QString& kind = {});
    QString filePath(const QString& businessId, const QString& name, const QString& kind = {}) const;

    // The value last written, or what the file holds.
    Read read(const QString& businessId, const QString& name, const QString& kind = {});
    void write(const QString& businessId, const QString& name, const QJsonValue& value, const QString& kind = {});
    void remove(const QString& businessId, const QString& name, const QString& kind = {});

    // Forgets the values whose files are written; the next read of them reads the file.
    void forgetWritten();

    // Blocks until every queued write is on disk.
    void waitForWrites();
    // The thread the files are written on, one job at a time.
    QThreadPool& writer() { return m_writer; }

private:
    struct Queue;

    void enqueue(const QString& path, std::optional<QJsonValue> value);

    QString m_folder;
    // What each file holds or is about to hold; a missing entry is read from the file.
    QHash<QString, std::optional<QJsonValue>> m_known;
    std::shared_ptr<Queue> m_queue;
    QThreadPool m_writer;
};

} // namespace tv
