#pragma once
// The partnership book of a business as one "partnership_full" document of the cloud mirror:
// the eight tables' rows of the business. Written after every change of the book, merged by id
// with the document already stored so rows another counter added stay; read into the local
// tables once per business in each run of the app. The load builds no SQL from the document:
// each row's keys are checked against its table's own columns and every value is bound; a bad
// row is skipped with a log line.
#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tv {

class AppContext;
class SqliteConnection;

class PartnershipMirror {
public:
    explicit PartnershipMirror(AppContext& context);
    ~PartnershipMirror();

    // Starts the snapshot of the business and returns: read off the GUI thread, merged with the
    // stored document, saved to the mirror. Never fails (a failure is one log line).
    void snapshotSoon(const QString& businessId);
    // The first load of the business in this run (nothing when it was loaded or mirrored
    // already, or the device is offline). Never fails.
    QCoro::Task<> loadOnce(QString businessId);
    // Forgets which businesses were loaded (business switch, clear-all).
    static void clearSessionCache();

    // The document of the business as the local tables hold it (tests, the snapshot).
    static QJsonObject documentOf(SqliteConnection& c, const QString& businessId);
    // Tests and the end of the app: waits for snapshots started.
    QCoro::Task<> settled();

private:
    AppContext& m_context;
};

} // namespace tv
