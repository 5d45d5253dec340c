#pragma once
// Delivers the outbox beside the requests that fill it: on its own thread and database
// connection, woken when a mail is committed, it claims each mail due, hands it to the transport
// and marks it sent, due again after a growing wait, or failed with the reason.
#include "mail_settings.h"

#include <QtCore/QObject>
#include <QtCore/QThread>

#include <atomic>
#include <memory>

namespace tvb {

class MailTransport;
class CourierWork;

class OutboxCourier : public QObject {
    Q_OBJECT
public:
    OutboxCourier(MailSettings settings, std::unique_ptr<MailTransport> transport, QObject* parent = nullptr);
    // Stops at once; a mail being sent is abandoned and goes out again once its claim lapses.
    ~OutboxCourier() override;

    // Connects and starts delivering; throws PgError when the database cannot be reached.
    void start(const QString& conninfo);

private:
    QThread m_thread;
    std::atomic<bool> m_stop{false};
    CourierWork* m_work = nullptr;
};

} // namespace tvb
