/*
 * Turns the asynchronous traffic of a websocket into calls a test can make one after another. Each
 * text message received is parsed and appended to one list, which the class itself does not trim,
 * and the waiting calls search it from the start, so a frame that came before the call counts too.
 * Joins and heartbeats carry a fresh ref and find their answer by it. Frames arrive while an event
 * loop runs, which the waiting calls see to; a test that merely reads the list sees what came so
 * far.
 */
#pragma once
// A realtime connection for tests that keeps every frame it receives, speaking the frames the
// application's client sends.
#include "support/backend_harness.h"
#include "support/wait_limit.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtWebSockets/QWebSocket>

#include <functional>
#include <optional>

namespace tv::test {

class RealtimeSocket {
public:
    static constexpr int kWaitMs = int(kWaitLimit.count());
    // Returns once connected or when the time limit is over, without telling which; connected()
    // tells.
    explicit RealtimeSocket(const QString& baseUrl)
    {
        QString ws = baseUrl;
        ws.replace("http://", "ws://");
        // Text that is no JSON object is kept as an empty object: it takes a place in the list but
        // has no event to match.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& t) {
            frames.append(QJsonDocument::fromJson(t.toUtf8()).object());
        });
        m_socket.open(QUrl(ws + "/realtime/v1/websocket?apikey=" + BackendHarness::publishableKey() + "&vsn=1.0.0"));
        wait([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    void send(const QJsonObject& frame) { sendText(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact))); }
    void sendText(const QString& text) { m_socket.sendTextMessage(text); }
    // Joins "realtime:<channel>"; answers the reply's status ("ok", "error", or "none" without one).
    QString join(const QString& channel, const QString& token, const QJsonArray& changes = {}, bool self = false)
    {
        // The number grows with each join, broadcast and heartbeat, so a second join of the same
        // channel cannot take the reply to the first, still in the list, for its own.
        const QString ref = QString::number(++m_ref);
        send({{"topic", "realtime:" + channel},
              {"event", "phx_join"},
              {"payload", QJsonObject{{"config", QJsonObject{{"broadcast", QJsonObject{{"self", self}}}, {"postgres_changes", changes}}},
                                      {"access_token", token}}},
              {"ref", ref}});
        const auto reply = waitFor([&](const QJsonObject& f) { return f.value("event") == "phx_reply" && f.value("ref").toString() == ref; });
        return reply ? reply->value("payload").toObject().value("status").toString() : QStringLiteral("none");
    }
    void broadcast(const QString& channel, const QString& event, const QJsonObject& payload)
    {
        send({{"topic", "realtime:" + channel},
              {"event", "broadcast"},
              {"payload", QJsonObject{{"type", "broadcast"}, {"event", event}, {"payload", payload}}},
              {"ref", QString::number(++m_ref)}});
    }
    // Whether a heartbeat is still answered.
    bool answers(int ms = kWaitMs)
    {
        // The prefix keeps heartbeat refs apart from the plain numbers of joins and broadcasts:
        // with the counter at 3 this one is "hb3".
        const QString ref = "hb" + QString::number(++m_ref);
        send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", QJsonObject()}, {"ref", ref}});
        return waitFor([&](const QJsonObject& f) { return f.value("ref").toString() == ref; }, ms).has_value();
    }
    // Answers a copy of the oldest matching frame, or nothing when the time runs out. To wait for
    // a second frame of a kind, the match must tell it from the first.
    std::optional<QJsonObject> waitFor(const std::function<bool(const QJsonObject&)>& match, int ms = kWaitMs)
    {
        std::optional<QJsonObject> found;
        wait([&] {
            for (const QJsonObject& f : frames)
                if (match(f)) {
                    found = f;
                    return true;
                }
            return false;
        }, ms);
        return found;
    }
    int count(const std::function<bool(const QJsonObject&)>& match) const
    {
        int n = 0;
        for (const QJsonObject& f : frames)
            n += match(f) ? 1 : 0;
        return n;
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    bool waitClosed(int ms = kWaitMs)
    {
        wait([this] { return !connected(); }, ms);
        return !connected();
    }
    static void wait(const std::function<bool()>& done, int ms = kWaitMs)
    {
        QElapsedTimer t;
        t.start();
        // The condition is tested before the clock, so it gets a last look after the final pass.
        // Each pass runs an event loop for about 10 ms, since a plain sleep would deliver no
        // frames. A timeout is not reported: callers test their condition again.
        while (!done() && t.elapsed() < ms) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    static bool isRowChange(const QJsonObject& f) { return f.value("event") == "postgres_changes"; }

    QList<QJsonObject> frames;

private:
    // Declared after the frames so that it is destroyed before them: its message handler appends
    // to that list.
    QWebSocket m_socket;
    int m_ref = 0;
};

} // namespace tv::test
