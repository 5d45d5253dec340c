/*
 * Claims outbox mails one at a time on a separate thread, hands each to the transport and records
 * the outcome through SQL functions. OutboxCourier owns the thread and the stop flag; CourierWork
 * lives on that thread with the connection, socket notifier and timer. start() opens the
 * connection, begin() attaches the notifier and makes the first pass, and from then on the socket
 * or the timer leads back to work(). A database failure ends in lost(), after which the timer
 * calls begin() to connect again.
 */
#include "outbox_courier.h"

#include "mail_transport.h"
#include "masked_address.h"
#include "pg/pg_connection.h"

#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <libpq-fe.h>

#include <cstdio>

namespace tvb {

namespace {
constexpr int kSweepMs = 60000;     // a look at the outbox without a wake-up: claims that lapsed, mail that expired
constexpr int kReconnectMs = 2000;  // after the database went away
} // namespace

class CourierWork : public QObject {
public:
    // The timer has this object as its parent so that moveToThread takes it along; without one it
    // would stay on the creating thread.
    CourierWork(MailSettings settings, std::unique_ptr<MailTransport> transport, const std::atomic<bool>& stop)
        : m_settings(std::move(settings)), m_transport(std::move(transport)), m_stop(stop), m_timer(this)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_listening ? work() : begin(); });
    }

    void open(const QString& conninfo)
    {
        m_conninfo = conninfo;
        m_db.open(conninfo);
        m_db.exec("LISTEN tv_outbox");
        m_opened = true;
    }

    // On the courier's thread.
    void begin()
    {
        try {
            if (!m_opened)
                open(m_conninfo);
        } catch (const PgError& e) {
            lost(e.message);
            return;
        }
        delete m_notifier;
        m_notifier = new QSocketNotifier(PQsocket(m_db.raw()), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { work(); });
        m_listening = true;
        // Mail committed before LISTEN took effect raises no notification here, so a first look is
        // needed.
        work();
    }

private:
    void work()
    {
        try {
            // libpq may read a notification while handling a statement, and the socket then stays
            // quiet, so the loop checks for those before it goes to sleep.
            do {
                while (!m_stop.load()) {
                    // The time asked for is 30 s longer than one SMTP conversation may take, 60000
                    // ms with the default timeout, so the claim does not lapse while the mail is
                    // still being sent.
                    PgResult next = m_db.exec("SELECT id, email, kind, code, attempts FROM auth.claim_outbox_mail($1)",
                                              {QByteArray::number(m_settings.timeoutMs + 30000)});
                    if (next.rows() == 0 || next.isNull(0, 0))
                        break;
                    deliver(OutboxMail{next.value(0, 0).toLongLong(), next.text(0, 1), next.text(0, 2), next.text(0, 3),
                                       next.value(0, 4).toInt()});
                }
            } while (!m_stop.load() && wokenAgain());
            if (m_stop.load())
                return;
            // A connection that was opened again under a statement no longer listens.
            if (!m_notifier || PQsocket(m_db.raw()) != int(m_notifier->socket()))
                throw PgError(QStringLiteral("08006"), QStringLiteral("the connection was opened again"));
            // A due time of 90000 ms is cut to 60000, a negative one becomes 0, and no value means
            // a full sweep interval.
            const auto due = m_db.scalar("SELECT auth.outbox_next_due_ms()");
            m_timer.start(due && !due->isEmpty() ? int(qBound(0LL, due->toLongLong(), qint64(kSweepMs))) : kSweepMs);
        } catch (const PgError& e) {
            lost(e.message);
        }
    }

    // Reads what the connection heard; true when a mail was committed since the last look.
    bool wokenAgain()
    {
        PGconn* c = m_db.raw();
        if (!PQconsumeInput(c))
            throw PgError(QStringLiteral("08006"), QString::fromUtf8(PQerrorMessage(c)).trimmed());
        bool woken = false;
        while (PGnotify* n = PQnotifies(c)) {
            PQfreemem(n);
            woken = true;
        }
        return woken;
    }

    void deliver(const OutboxMail& mail)
    {
        const MailOutcome outcome = m_transport->deliver(mail, m_stop);
        if (m_stop.load() && !outcome.sent)
            return; // the claim lapses and the next start sends it
        const QString who = maskedAddress(mail.email);
        if (outcome.sent) {
            m_db.exec("SELECT auth.outbox_sent($1)", {QByteArray::number(mail.id)});
            std::fprintf(stderr, "mail: a %s code for %s went to %s\n", qPrintable(mail.kind), qPrintable(who),
                         qPrintable(m_transport->describe()));
            return;
        }
        // mail.attempts includes this try: with the defaults the waits are 10, 20, 40, 80 and 160
        // s, and the sixth failure is the last.
        const bool last = outcome.permanent || mail.attempts >= m_settings.attempts;
        const int waitMs = m_settings.retryAfterMs(mail.attempts);
        m_db.exec("SELECT auth.outbox_not_sent($1, $2, $3)",
                  {QByteArray::number(mail.id), outcome.error.toUtf8(), last ? PgParam() : PgParam(QByteArray::number(waitMs))});
        if (last)
            std::fprintf(stderr, "mail: gave up on a %s code for %s after %d attempt(s): %s\n", qPrintable(mail.kind),
                         qPrintable(who), mail.attempts, qPrintable(outcome.error));
        else
            std::fprintf(stderr, "mail: attempt %d of %d for %s failed (%s); trying again in %.1f s\n", mail.attempts,
                         m_settings.attempts, qPrintable(who), qPrintable(outcome.error), waitMs / 1000.0);
    }

    void lost(const QString& why)
    {
        std::fprintf(stderr, "mail: the outbox's database connection failed (%s); connecting again\n", qPrintable(why));
        if (m_notifier) {
            // It may be the sender of the signal being handled.
            m_notifier->setEnabled(false);
            m_notifier->deleteLater();
            m_notifier = nullptr;
        }
        // Both are cleared so that the timer runs begin(), not work(), and begin() opens a fresh
        // connection.
        m_listening = false;
        m_opened = false;
        m_timer.start(kReconnectMs);
    }

    MailSettings m_settings;
    std::unique_ptr<MailTransport> m_transport;
    // Refers to the flag inside OutboxCourier, so this object must be gone before that one's
    // members are.
    const std::atomic<bool>& m_stop;
    PgConnection m_db;
    QString m_conninfo;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_timer;
    bool m_listening = false;
    bool m_opened = false; // connected and listening, with no failure since
};

// CourierWork gets no parent, because Qt refuses to move an object that has one to another thread.
OutboxCourier::OutboxCourier(MailSettings settings, std::unique_ptr<MailTransport> transport, QObject* parent)
    : QObject(parent), m_work(new CourierWork(std::move(settings), std::move(transport), m_stop))
{
    m_thread.setObjectName(QStringLiteral("mail"));
}

OutboxCourier::~OutboxCourier()
{
    // Set first: the blocking call below waits for work() to return, which it does early once the
    // flag is up. The destructor must not run on the courier's own thread, where that call would
    // deadlock.
    m_stop.store(true);
    if (m_thread.isRunning()) {
        // Its connection and timers go on the thread they live in.
        QMetaObject::invokeMethod(m_work, [w = m_work] { delete w; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    } else {
        delete m_work;
    }
}

void OutboxCourier::start(const QString& conninfo)
{
    // Opened on the caller's thread so that PgError reaches the caller. The courier's thread is
    // not running yet then, and the destructor deletes m_work directly.
    m_work->open(conninfo);
    m_work->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_work, &CourierWork::begin, Qt::QueuedConnection);
}

} // namespace tvb

#include "moc_outbox_courier.cpp"
