#pragma once
// The LISTEN connection that hears every row change the tables announce. When PostgreSQL goes
// away (a restart, a dropped connection) it connects again, a little later each time, and
// listens again, so realtime does not fall silent for good.
#include "pg/pg_connection.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

class QSocketNotifier;

namespace tvb {

class RowChangeListener : public QObject {
    Q_OBJECT
public:
    explicit RowChangeListener(QObject* parent = nullptr);
    ~RowChangeListener() override;

    // Connects and listens; throws PgError when the database cannot be reached.
    void open(const QString& conninfo);
    // Starts reading; called in the thread the listener lives in.
    void watch();
    bool isListening() const { return m_notifier != nullptr; }

signals:
    void rowChange(const QByteArray& payload);

private:
    void listen();
    void drain();
    void lost(const QString& why);
    void reconnect();
    void probe();

    PgConnection m_conn;
    QString m_conninfo;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_retry;
    QTimer m_health;
    int m_failures = 0;
};

} // namespace tvb
