#pragma once
// A mail server stand-in for tests: speaks enough SMTP on a loopback port (EHLO, AUTH PLAIN and
// LOGIN, MAIL, RCPT, DATA) to take mail from a real client, and keeps what it took. It runs on a
// thread of its own, so a test may block while a server sends to it.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

namespace tv::test {

struct SinkMessage {
    QString from;
    QStringList to;
    QByteArray data;      // the message as sent, dots unstuffed
    QString user;         // the credentials it signed in with, if any
    QByteArray password;

    QByteArray header(const QByteArray& name) const;
    // The body, decoded from base64 when it travelled so.
    QString text() const;
};

class SmtpSink {
public:
    // Signing in with another password than this one (when set) is refused with 535.
    explicit SmtpSink(QByteArray password = {});
    ~SmtpSink();

    quint16 port() const { return m_port; }
    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_port); }
    // Waits up to timeoutMs for at least n messages; answers what it has. The bound is for a
    // machine busy with thirty other processes, where the backend's courier took over 30 s.
    QList<SinkMessage> waitForMessages(int n, int timeoutMs = 90000);
    QList<SinkMessage> messages();

private:
    friend class SmtpSinkSession;
    void take(SinkMessage message);

    QThread m_thread;
    QObject m_context; // lives on the thread: what the thread's work is posted to
    QObject* m_listener = nullptr;
    quint16 m_port = 0;
    QByteArray m_password;
    QMutex m_mutex;
    QWaitCondition m_arrived;
    QList<SinkMessage> m_messages;
};

} // namespace tv::test
