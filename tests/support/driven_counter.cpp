/*
 * Drives a talvoro-driver process over its standard streams: a command goes out as one line of
 * JSON, and its answer is awaited before the call returns. Clicks, typing and readings all pass
 * through call(), and the waiting helpers repeat such calls until a condition holds or time runs
 * out. start() has to come first, since a command without a running process gets an error object
 * at once. Standard error goes to a log file, apart from the answers.
 */
#include "driven_counter.h"

#include "test_paths.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>

namespace tv::test {

namespace {
// The longest wait for one answer, in milliseconds; waitFor() cannot interrupt a command, so a
// predicate that asks the counter may outlast its own limit.
constexpr int kAnswerMs = 20000;

std::string errorOf(const QJsonObject& answer)
{
    // An answer without an "error" text, such as the empty object that an unreadable line parses
    // to, becomes "no answer", so that it does not pass for success.
    return answer.value("ok").toBool() ? std::string() : answer.value("error").toString(QStringLiteral("no answer")).toStdString();
}
} // namespace

DrivenCounter::DrivenCounter(Options options) : m_options(std::move(options))
{
    // A home of "/tmp/a" logs to "/tmp/a.log", outside the data folder itself.
    if (m_options.logFile.isEmpty())
        m_options.logFile = m_options.home + QStringLiteral(".log");
}

DrivenCounter::~DrivenCounter()
{
    // The kill comes only after quit() has waited in vain; the wait below then collects the ended
    // process before the QProcess is destroyed.
    if (isRunning() && !quit())
        m_process->kill();
    if (m_process)
        m_process->waitForFinished(5000);
}

bool DrivenCounter::start(QString* error)
{
    QDir().mkpath(m_options.home);
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TALVORO_HOME", m_options.home);
    env.insert("TALVORO_BACKEND_URL", m_options.backendUrl);
    env.insert("TALVORO_BACKEND_KEY", m_options.backendKey);
    env.insert("TALVORO_SECURE_STORE", "file");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("TALVORO_EXIT_AFTER_MS");
    m_process->setProcessEnvironment(env);
    m_process->setStandardErrorFile(m_options.logFile);
    m_process->start(binDir() + QStringLiteral("/talvoro-driver"), {});
    if (!m_process->waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("talvoro-driver did not start: ") + m_process->errorString();
        return false;
    }
    // The first answer comes once the event loop runs.
    const QJsonObject first = call({{"op", "location"}});
    // A failure here leaves the process as it is; the destructor ends it.
    if (!first.value("ok").toBool()) {
        if (error)
            *error = QStringLiteral("talvoro-driver does not answer: ") + log().right(2000);
        return false;
    }
    return true;
}

bool DrivenCounter::quit()
{
    if (!isRunning())
        return true;
    // The answer is ignored, as the program may end before it sends one; only its finishing in
    // time counts.
    call({{"op", "quit"}});
    // Closing the channel gives the program end of input as well.
    m_process->closeWriteChannel();
    return m_process->waitForFinished(15000);
}

bool DrivenCounter::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QJsonObject DrivenCounter::call(const QJsonObject& command)
{
    if (!isRunning())
        return {{"ok", false}, {"error", "the counter is not running"}};
    // Compact JSON holds no raw line breaks, so the newline marks the end of the command.
    m_process->write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    QElapsedTimer t;
    t.start();
    // Answers come one a line behind "@@ "; whatever else the program prints is passed over.
    while (t.elapsed() < kAnswerMs) {
        qsizetype end;
        // An answer may arrive in pieces, so an unfinished line stays in m_buffer until the rest
        // is read, even across calls.
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            if (line.startsWith("@@ "))
                return QJsonDocument::fromJson(line.mid(3)).object();
        }
        // A false result may just mean that 200 ms passed without output, so the loop gives up
        // early only when the process has ended.
        if (!m_process->waitForReadyRead(200) && !isRunning())
            break;
        m_buffer += m_process->readAllStandardOutput();
    }
    return {{"ok", false}, {"error", QStringLiteral("no answer to ") + command.value("op").toString()}};
}

QStringList DrivenCounter::texts(const QString& name)
{
    QJsonObject c{{"op", "texts"}};
    if (!name.isEmpty())
        c.insert("name", name);
    QStringList out;
    for (const QJsonValue& v : value(c).toArray())
        out << v.toString();
    return out;
}

QStringList DrivenCounter::rows(const QString& list)
{
    QStringList out;
    for (const QJsonValue& v : value({{"op", "rows"}, {"name", list}}).toArray())
        out << v.toString();
    return out;
}

std::string DrivenCounter::click(const QString& name)
{
    return errorOf(call({{"op", "click"}, {"name", name}}));
}

std::string DrivenCounter::clickText(const QString& text)
{
    return errorOf(call({{"op", "clickText"}, {"text", text}}));
}

std::string DrivenCounter::type(const QString& name, const QString& text)
{
    return errorOf(call({{"op", "type"}, {"name", name}, {"text", text}}));
}

std::string DrivenCounter::key(const QString& name, const QString& key)
{
    return errorOf(call({{"op", "key"}, {"name", name}, {"key", key}}));
}

std::string DrivenCounter::activate(const QString& list, const QString& rowText)
{
    return errorOf(call({{"op", "activate"}, {"name", list}, {"text", rowText}}));
}

bool DrivenCounter::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    QElapsedTimer t;
    t.start();
    // The predicate is tried before the time is checked, so it runs at least once, even with a
    // limit of zero.
    while (!done()) {
        if (t.elapsed() > limit.count())
            return false;
        // Events of the test's own process are handled between tries, so anything there that lives
        // on this event loop keeps working while the test waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(100);
    }
    return true;
}

bool DrivenCounter::reach(const QString& path, std::chrono::milliseconds limit)
{
    return waitFor([&] { return location() == path; }, limit);
}

bool DrivenCounter::appears(const QString& name, std::chrono::milliseconds limit)
{
    return waitFor([&] { return exists(name); }, limit);
}

bool DrivenCounter::shows(const QString& words, std::chrono::milliseconds limit)
{
    return waitFor([&] {
        for (const QString& t : texts())
            if (t.contains(words))
                return true;
        return false;
    }, limit);
}

std::string DrivenCounter::clickWhenReady(const QString& name, std::chrono::milliseconds limit)
{
    std::string why;
    waitFor([&] {
        // The button can change between this question and the click, so a failed click counts as
        // not ready yet and both are tried again. The reason returned is that of the last try, and
        // is empty after a click that worked.
        const QJsonObject state = value({{"op", "enabled"}, {"name", name}}).toObject();
        if (!state.value("enabled").toBool()) {
            why = (name + QStringLiteral(" is not there or disabled")).toStdString();
            return false;
        }
        why = click(name);
        return why.empty();
    }, limit);
    return why;
}

QStringList DrivenCounter::notices()
{
    QStringList out;
    for (const QJsonValue& v : value({{"op", "notices"}}).toArray())
        out << v.toString();
    return out;
}

void DrivenCounter::shot(const QString& name)
{
    QString dir = qEnvironmentVariable("TALVORO_SHOTS");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../shots");
    QDir().mkpath(dir);
    // The path is made absolute so that it does not depend on the driver's working directory.
    call({{"op", "shot"}, {"path", QDir(dir).absoluteFilePath(name + QStringLiteral(".png"))}});
}

QString DrivenCounter::log() const
{
    QFile f(m_options.logFile);
    // A log that cannot be opened reads as empty text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace tv::test
