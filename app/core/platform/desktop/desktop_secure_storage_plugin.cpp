/*
 * Keeps secrets under string keys, either in the system keychain or in one JSON file under the
 * home folder. Each public operation first awaits keyringAnswers(), which settles the choice in
 * m_probed and m_fileFallback; nothing here switches back from the file to the keychain. In file
 * mode a change loads the whole object, edits it in memory and rewrites the file through
 * saveFile().
 */
#include "desktop_secure_storage_plugin.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QSaveFile>
#include <qt6keychain/keychain.h>

#include <chrono>

namespace tv {

using namespace std::chrono_literals;

namespace {
// Applies to each job separately: a first read can wait close to 6 s, almost 3 s for a probe that
// still answers and 3 s for its own job.
constexpr auto kKeyringTimeout = 3000ms;
constexpr auto kProbeKey = "talvoro_keyring_probe";

// Runs one keychain job to its end; an unanswered job counts as "no keyring".
QCoro::Task<QKeychain::Error> runJob(QKeychain::Job* job)
{
    // A QtKeychain job deletes itself after finishing by default. Its error is read after the
    // wait, so the owner below takes over the deletion.
    job->setAutoDelete(false);
    std::unique_ptr<QKeychain::Job> owner(job);
    job->start();
    // With a timeout the awaited signal gives an empty optional when the time runs out, so done is
    // false then.
    const auto done = co_await qCoro(job, &QKeychain::Job::finished, kKeyringTimeout);
    co_return done ? job->error() : QKeychain::NoBackendAvailable;
}
} // namespace

// The service name contains the home path, so two homes keep separate entries in one keychain.
DesktopSecureStoragePlugin::DesktopSecureStoragePlugin(QString home, QObject* parent)
    : SecureStoragePlugin(parent),
      m_service(QStringLiteral("Talvoro:") + home),
      m_filePath(home + QStringLiteral("/secure_store.json"))
{
    // A test or a headless machine may say so up front.
    if (qEnvironmentVariable("TALVORO_SECURE_STORE") == QLatin1String("file"))
        switchToFile(QStringLiteral("file store requested"));
}

QCoro::Task<bool> DesktopSecureStoragePlugin::keyringAnswers()
{
    if (m_probed)
        co_return !m_fileFallback;
    // Set before the wait, so an overlapping call starts no second probe.
    m_probed = true;
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(QString::fromLatin1(kProbeKey));
    const auto err = co_await runJob(job);
    // A missing entry is still an answer: the keychain looked and found nothing under the probe
    // key.
    if (err != QKeychain::NoError && err != QKeychain::EntryNotFound)
        switchToFile(QStringLiteral("no keyring answered (error %1)").arg(int(err)));
    co_return !m_fileFallback;
}

void DesktopSecureStoragePlugin::switchToFile(const QString& reason)
{
    // Marked as probed here too, so a switch made in the constructor spares the keychain job
    // altogether.
    m_probed = true;
    if (m_fileFallback)
        return;
    m_fileFallback = true;
    qInfo().noquote() << "Secure storage notice: " + reason + "; keeping secrets in " + m_filePath + " (owner-only)";
}

// A missing file, failed unsealing and content that is not a JSON object all give an empty object,
// so callers see absent keys, not an error.
QJsonObject DesktopSecureStoragePlugin::loadFile() const
{
    QFile f(m_filePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QByteArray> plain = unsealed(f.readAll());
    return plain ? QJsonDocument::fromJson(*plain).object() : QJsonObject();
}

PlatformStatus DesktopSecureStoragePlugin::saveFile(const QJsonObject& values)
{
    // Sealing comes before the file is opened, so a failure here leaves the stored file and the
    // write counter as they were.
    const std::optional<QByteArray> bytes = sealed(QJsonDocument(values).toJson(QJsonDocument::Compact));
    if (!bytes)
        return PlatformStatus::failure(QStringLiteral("the secrets could not be sealed"));
    ++m_fileWrites;
    QSaveFile f(m_filePath);
    if (!f.open(QIODevice::WriteOnly))
        return PlatformStatus::failure(f.errorString());
    // QSaveFile writes to a temporary file that replaces the real one at commit. The mode is
    // narrowed before any secret goes in.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(*bytes);
    // An earlier failed write also makes commit() return false, which is why the result of write()
    // is not looked at.
    if (!f.commit())
        return PlatformStatus::failure(f.errorString());
    QFile::setPermissions(m_filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return PlatformStatus::success();
}

// A key that does not exist is a success without a value; failure means that the keychain timed
// out or reported an error.
QCoro::Task<PlatformResult<QString>> DesktopSecureStoragePlugin::read(QString key)
{
    if (!co_await keyringAnswers()) {
        const auto v = loadFile().value(key);
        co_return PlatformResult<QString>::success(v.isString() ? std::optional(v.toString()) : std::nullopt);
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    // Handled here and not through runJob(), because the text and the error message must be read
    // from the job while it still exists.
    job->setAutoDelete(false);
    std::unique_ptr<QKeychain::Job> owner(job);
    job->start();
    if (!co_await qCoro(job, &QKeychain::Job::finished, kKeyringTimeout))
        co_return PlatformResult<QString>::failure(QStringLiteral("keyring did not answer"));
    if (job->error() == QKeychain::EntryNotFound)
        co_return PlatformResult<QString>::success(std::nullopt);
    if (job->error() != QKeychain::NoError)
        co_return PlatformResult<QString>::failure(job->errorString());
    co_return PlatformResult<QString>::success(job->textData());
}

QCoro::Task<PlatformStatus> DesktopSecureStoragePlugin::write(QString key, QString value)
{
    if (!co_await keyringAnswers())
        co_return writeToFile({{key, value}});
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const auto err = co_await runJob(job);
    co_return err == QKeychain::NoError ? PlatformStatus::success()
                                        : PlatformStatus::failure(QStringLiteral("keyring error %1").arg(int(err)));
}

QCoro::Task<PlatformStatus> DesktopSecureStoragePlugin::writeAll(Entries entries)
{
    // The file takes all entries in one load and at most one save.
    if (!co_await keyringAnswers())
        co_return writeToFile(entries);
    co_return co_await SecureStoragePlugin::writeAll(std::move(entries));
}

// Rewriting what the file holds would cost a sync and a rename for nothing.
PlatformStatus DesktopSecureStoragePlugin::writeToFile(const Entries& entries)
{
    auto values = loadFile();
    bool changed = false;
    for (const auto& [key, value] : entries) {
        // An absent key gives an undefined value, which differs even from an empty string, so a
        // new key with empty text is still stored.
        if (values.value(key) == QJsonValue(value))
            continue;
        values.insert(key, value);
        changed = true;
    }
    return changed ? saveFile(values) : PlatformStatus::success();
}

QCoro::Task<PlatformStatus> DesktopSecureStoragePlugin::remove(QString key)
{
    if (!co_await keyringAnswers()) {
        auto values = loadFile();
        if (!values.contains(key))
            co_return PlatformStatus::success();
        values.remove(key);
        co_return saveFile(values);
    }
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto err = co_await runJob(job);
    // Removing a key that is not there succeeds, as it does in the file branch.
    co_return (err == QKeychain::NoError || err == QKeychain::EntryNotFound)
        ? PlatformStatus::success()
        : PlatformStatus::failure(QStringLiteral("keyring error %1").arg(int(err)));
}

} // namespace tv

#include "moc_desktop_secure_storage_plugin.cpp"
