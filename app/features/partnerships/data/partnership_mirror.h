#pragma once
// The partnership book of a business as one "partnership_full" document of the cloud mirror:
// the eight tables' rows of the business. Written after every change of the book, merged by id
// with the document already stored so rows another counter added stay; read into the local
// tables once per business in each run of the app. The load builds no SQL from the document:
// each row's keys are checked against its table's own columns and every value is bound; a bad
// row is skipped with a log line.
#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace tv {

class AppContext;
class SqliteConnection;

class PartnershipMirror {
public:
    static inline const QString kDomain = QStringLiteral("partnership_full");
    // The document's keys, in their order: one list of rows per table.
    static QStringList documentTables();

    explicit PartnershipMirror(AppContext& context);
    ~PartnershipMirror();

    // Starts the snapshot of the business and returns: read off the GUI thread, merged with the
    // stored document, saved to the mirror. Snapshots asked for while one runs end in one more.
    // Never fails (a failure is one log line).
    void snapshotSoon(const QString& businessId);
    // The first load of the business in this run (nothing when it was loaded or mirrored
    // already, or the device is offline). The caller has made the tables. Never fails.
    QCoro::Task<> loadOnce(QString businessId);
    // Forgets which businesses were loaded (business switch, clear-all), on every counter of the
    // process. Harmless to call twice.
    static void clearSessionCache();

    // The document of the business as the local tables hold it (tests, the snapshot).
    static QJsonObject documentOf(SqliteConnection& c, const QString& businessId);
    // The local document with the stored one's rows it lacks: the local row wins for an id both
    // hold, and no row of the stored one is dropped.
    static QJsonObject mergedWithStored(const QJsonObject& local, const QJsonValue& stored);
    struct LoadCounts {
        int found = 0;   // elements the document held
        int stored = 0;  // rows written
        int skipped = 0; // elements refused, each with its log line
        bool localBook = false; // the business has partnerships on this PC after the load
    };
    // The document's rows into the tables in one transaction (the load's own step).
    static LoadCounts loadDocument(SqliteConnection& c, const QString& businessId, const QJsonObject& document);

    // Tests and the end of the app: waits for snapshots started.
    QCoro::Task<> settled();

private:
    struct Shared;
    QCoro::Task<> runSnapshots(QString businessId);
    static QCoro::Task<> snapshotOnce(AppContext& context, std::shared_ptr<Shared> shared, QString businessId);

    AppContext& m_context;
    std::shared_ptr<Shared> m_shared;
};

} // namespace tv
