#pragma once
// One counter of a shop as a separate program (talvoro-driver) in its own data folder, driven
// from the test: it clicks, types and reads what the counter's window shows.
#include "wait_limit.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace tv::test {

class DrivenCounter {
public:
    struct Options {
        QString home;
        QString backendUrl;
        QString backendKey;
        // Where its log goes; beside the data folder when empty.
        QString logFile;
    };
    explicit DrivenCounter(Options options);
    ~DrivenCounter();

    bool start(QString* error);
    // Ends the program as closing its window does; false when it did not end in time.
    bool quit();
    bool isRunning() const;

    // One command; a failed one gives {"ok": false, "error": …}.
    QJsonObject call(const QJsonObject& command);
    QJsonValue value(const QJsonObject& command) { return call(command).value("value"); }

    QString location() { return value({{"op", "location"}}).toString(); }
    bool exists(const QString& name) { return value({{"op", "exists"}, {"name", name}}).toBool(); }
    QString text(const QString& name) { return value({{"op", "text"}, {"name", name}}).toString(); }
    QStringList texts(const QString& name = {});
    // The rows of a list as they are drawn (see the driver's "rows"), one text a row.
    QStringList rows(const QString& list);
    QString snack() { return value({{"op", "snack"}}).toString(); }
    // Each answers what went wrong, or the empty text (std::string, so a failed check prints it).
    std::string click(const QString& name);
    std::string clickText(const QString& text);
    std::string type(const QString& name, const QString& text);
    std::string key(const QString& name, const QString& key);
    std::string activate(const QString& list, const QString& rowText);

    // Polls the counter until the predicate holds (asking it again each 100 ms).
    static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit);
    bool reach(const QString& path, std::chrono::milliseconds limit = kWaitLimit);
    bool appears(const QString& name, std::chrono::milliseconds limit = kWaitLimit);
    // Waits for a visible text containing the words, anywhere in the counter's windows.
    bool shows(const QString& words, std::chrono::milliseconds limit = kWaitLimit);
    // Clicks once the button is there and enabled.
    std::string clickWhenReady(const QString& name, std::chrono::milliseconds limit = kWaitLimit);

    // A picture of the window in the shots folder (TALVORO_SHOTS, else build/shots), for looking.
    void shot(const QString& name);
    QString log() const;
    // The program's own notice lines, newest last.
    QStringList notices();

private:
    Options m_options;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_buffer;
};

} // namespace tv::test
