/*
 * Runs a small SMTP server on a loopback port in a thread of its own and keeps the mail it
 * receives for the test to look at. Each connection gets a session that cuts the incoming bytes
 * into lines and steps through the conversation by its state. A finished message goes to take(),
 * which stores it under the mutex and wakes a test blocked in waitForMessages(). The listener and
 * the sessions live on the sink's thread; only the message list is shared with the test.
 */
#include "smtp_sink.h"

#include <QtCore/QDeadlineTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace tv::test {

// Looks only above the first blank line, ignores the case of the name and answers the first match.
// Trimming also drops the carriage return left by splitting at the line feed: "Subject: Hi\r"
// gives "Hi".
QByteArray SinkMessage::header(const QByteArray& name) const
{
    for (const QByteArray& line : data.left(data.indexOf("\r\n\r\n")).split('\n'))
        if (line.toLower().startsWith(name.toLower() + ":"))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

// The body starts after the four bytes of the blank line. Base64 bodies are wrapped, so their line
// breaks are taken out before decoding.
QString SinkMessage::text() const
{
    const QByteArray body = data.mid(data.indexOf("\r\n\r\n") + 4);
    if (header("Content-Transfer-Encoding").toLower() == "base64")
        return QString::fromUtf8(QByteArray::fromBase64(QByteArray(body).replace("\r\n", "")));
    return QString::fromUtf8(body);
}

// One client's conversation.
class SmtpSinkSession : public QObject {
public:
    // The socket owns the session, so both go together once the client disconnects. In SMTP the
    // server speaks first, hence the greeting here.
    SmtpSinkSession(QTcpSocket* socket, SmtpSink& sink) : QObject(socket), m_socket(socket), m_sink(sink)
    {
        connect(socket, &QTcpSocket::readyRead, this, &SmtpSinkSession::read);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        reply("220 sink.test ESMTP");
    }

private:
    // What the next line means: a command, mail content or a sign-in answer.
    enum class State { Command, Data, AuthPlain, AuthUser, AuthPassword };

    void reply(const QByteArray& line) { m_socket->write(line + "\r\n"); }

    void read()
    {
        // TCP may split or join lines, so an unfinished one stays in the buffer: "NOOP\r\nQU"
        // handles NOOP and keeps "QU" for the next read.
        m_buffer += m_socket->readAll();
        qsizetype end;
        while ((end = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            handle(line);
        }
    }

    // An empty sink password accepts any sign-in, and the user name is never checked. What was
    // offered is recorded even when refused, and either way the session returns to commands.
    void signIn(const QString& user, const QByteArray& password)
    {
        m_message.user = user;
        m_message.password = password;
        const bool ok = m_sink.m_password.isEmpty() || password == m_sink.m_password;
        reply(ok ? "235 2.7.0 Authentication successful" : "535 5.7.8 Authentication credentials invalid");
        m_state = State::Command;
    }

    // The decoded text is three parts split by zero bytes: "\0ann\0pw" gives an empty part, "ann"
    // and "pw". value() yields an empty part where one is absent.
    void plain(const QByteArray& base64)
    {
        const QList<QByteArray> parts = QByteArray::fromBase64(base64).split('\0');
        signIn(parts.value(1), parts.value(2));
    }

    void handle(const QByteArray& line)
    {
        switch (m_state) {
        case State::Data:
            // A lone dot ends the message. The recipients and data are cleared for another mail on
            // the same connection, while the sign-in details stay.
            if (line == ".") {
                m_state = State::Command;
                m_sink.take(m_message);
                m_message.to.clear();
                m_message.data.clear();
                reply("250 2.0.0 Queued");
            } else {
                // Senders double a dot at the start of a line so it cannot look like the end;
                // "..x" is stored as ".x".
                m_message.data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
            }
            return;
        case State::AuthPlain:
            plain(line);
            return;
        case State::AuthUser:
            // LOGIN sends the name and the password on separate lines, so the name is held until
            // the password arrives.
            m_user = QString::fromUtf8(QByteArray::fromBase64(line));
            m_state = State::AuthPassword;
            reply("334 UGFzc3dvcmQ6");
            return;
        case State::AuthPassword:
            signIn(m_user, QByteArray::fromBase64(line));
            return;
        case State::Command:
            break;
        }
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
        if (verb == "EHLO") {
            // A dash after the code announces more lines; the space in the last one ends the
            // reply.
            reply("250-sink.test");
            reply("250-8BITMIME");
            reply("250 AUTH PLAIN LOGIN");
        } else if (verb == "HELO" || verb == "RSET" || verb == "NOOP") {
            reply("250 OK");
        } else if (verb == "AUTH") {
            // PLAIN may carry its answer on the AUTH line itself; otherwise an empty challenge
            // asks for it on the next line. Any other mechanism is handled as LOGIN.
            const QList<QByteArray> words = rest.split(' ');
            if (words.value(0).toUpper() == "PLAIN" && words.size() > 1)
                plain(words[1]);
            else if (words.value(0).toUpper() == "PLAIN")
                m_state = State::AuthPlain, reply("334 ");
            else
                m_state = State::AuthUser, reply("334 VXNlcm5hbWU6");
        } else if (verb == "MAIL") {
            // Takes what stands between the angle brackets: in "FROM:<ann>" they are at 5 and 9,
            // so three characters from 6 give "ann".
            m_message.from = QString::fromUtf8(rest.mid(rest.indexOf('<') + 1, rest.indexOf('>') - rest.indexOf('<') - 1));
            reply("250 OK");
        } else if (verb == "RCPT") {
            // Sent once for each recipient, so the addresses add up.
            m_message.to << QString::fromUtf8(rest.mid(rest.indexOf('<') + 1, rest.indexOf('>') - rest.indexOf('<') - 1));
            reply("250 OK");
        } else if (verb == "DATA") {
            m_state = State::Data;
            reply("354 End data with <CR><LF>.<CR><LF>");
        } else if (verb == "QUIT") {
            reply("221 Bye");
            // Closes only after the pending reply has been written.
            m_socket->disconnectFromHost();
        } else {
            reply("502 Command not implemented");
        }
    }

    QTcpSocket* m_socket;
    SmtpSink& m_sink;
    QByteArray m_buffer;
    State m_state = State::Command;
    QString m_user;
    SinkMessage m_message;
};

SmtpSink::SmtpSink(QByteArray password) : m_password(std::move(password))
{
    m_thread.setObjectName(QStringLiteral("smtp-sink"));
    m_context.moveToThread(&m_thread);
    m_thread.start();
    // The server must be created on the thread whose event loop serves it. Blocking until that is
    // done means m_port is set when the constructor returns; port 0 lets the system pick a free
    // one.
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            auto* server = new QTcpServer;
            server->listen(QHostAddress::LocalHost, 0);
            m_port = server->serverPort();
            QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
                while (QTcpSocket* s = server->nextPendingConnection())
                    new SmtpSinkSession(s, *this);
            });
            m_listener = server;
        },
        Qt::BlockingQueuedConnection);
}

SmtpSink::~SmtpSink()
{
    // The listener is deleted on its own thread while the event loop still runs, and the sockets
    // it owns go with it, sessions included. Only then is the thread stopped.
    QMetaObject::invokeMethod(&m_context, [this] { delete m_listener; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

// Called by the sessions on the sink's thread.
void SmtpSink::take(SinkMessage message)
{
    QMutexLocker lock(&m_mutex);
    m_messages.append(std::move(message));
    m_arrived.wakeAll();
}

// Answers all the messages so far, which may be fewer than n after the timeout or more than n. One
// deadline covers the whole wait, and the count is checked again after each wake-up.
QList<SinkMessage> SmtpSink::waitForMessages(int n, int timeoutMs)
{
    QMutexLocker lock(&m_mutex);
    const QDeadlineTimer deadline(timeoutMs);
    while (m_messages.size() < n && m_arrived.wait(&m_mutex, deadline)) {
    }
    return m_messages;
}

QList<SinkMessage> SmtpSink::messages()
{
    QMutexLocker lock(&m_mutex);
    return m_messages;
}

} // namespace tv::test
