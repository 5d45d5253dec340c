/*
 * Keeps one file per key by queuing writes and removals on a single-thread pool, each write going
 * through a temporary file that takes the old one's place. Keys are encoded first, so whatever
 * text a key holds, it yields one plain file name inside the folder. Queued work carries its own
 * copies of folder, path and notice prefix and reads no member of the object. Reading does not
 * queue by itself: called outside afterWrites it can miss a write that still waits. The move out
 * of the preference file uses the same queue, then drops the moved keys back on the caller's side.
 */
#include "device_copy_files.h"

#include "core/app_context.h"
#include "core/services/preferences.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSaveFile>

#include <exception>

namespace tv {

namespace {

// Written aside and renamed over the old file only when whole; owner-only like the data folder.
bool writeWhole(const QString& folder, const QString& path, const QByteArray& bytes, const QString& noticePrefix)
{
    if (!QDir().mkpath(folder)) {
        notice(noticePrefix, QStringLiteral("the folder %1 could not be made").arg(folder));
        return false;
    }
    QSaveFile file(path);
    // The chain stops at the first step that fails, and without a commit QSaveFile throws its
    // temporary file away. Permissions are narrowed before the first byte goes in, so the content
    // is not readable by others even while it is being written. A short write counts as a failure.
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                      && file.write(bytes) == bytes.size() && file.commit();
    if (!written)
        notice(noticePrefix, QStringLiteral("%1 could not be written (%2); the earlier copy stays").arg(QFileInfo(path).fileName(), file.errorString()));
    return written;
}

} // namespace

DeviceCopyFiles::DeviceCopyFiles(QString folder, QString noticePrefix) : m_folder(std::move(folder)), m_notice(std::move(noticePrefix))
{
    // One thread is what keeps the order: tasks of equal priority start in the order they were
    // queued. With a second thread a removal could overtake the write asked before it.
    m_thread.setMaxThreadCount(1);
    // The thread stays for the next write rather than starting again for each.
    m_thread.setExpiryTimeout(-1);
}

DeviceCopyFiles::~DeviceCopyFiles()
{
    waitForWrites();
}

QString DeviceCopyFiles::encodedName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // "~" is not in the plain set, so it is escaped too and text that looks like an escape
        // stays distinct: "a/b" gives "a~002fb", while "a~002fb" gives "a~007e002fb".
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_')
            out += c;
        else
            out += QStringLiteral("~%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString DeviceCopyFiles::fileName(const QString& key)
{
    return encodedName(key) + QStringLiteral(".copy");
}

QString DeviceCopyFiles::filePath(const QString& key) const
{
    return m_folder + QLatin1Char('/') + fileName(key);
}

DeviceCopyFiles::Read DeviceCopyFiles::readFile(const QString& key) const
{
    QFile file(filePath(key));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {Read::Status::failed, {}, file.errorString()};
    Read out{Read::Status::found, file.readAll(), {}};
    // readAll gives back what it got even when reading breaks off, so the error is checked
    // afterwards and a partial copy is answered as failed. An empty file is still found, with no
    // bytes.
    if (file.error() != QFileDevice::NoError)
        return {Read::Status::failed, {}, file.errorString()};
    return out;
}

void DeviceCopyFiles::write(const QString& key, std::function<QByteArray()> make)
{
    // `make` runs later on the files' thread, perhaps after the caller has returned, so it must
    // own what it uses. If it throws a standard exception, nothing has been opened yet and the
    // earlier file is untouched.
    m_thread.start([folder = m_folder, path = filePath(key), noticePrefix = m_notice, make = std::move(make)] {
        try {
            writeWhole(folder, path, make(), noticePrefix);
        } catch (const std::exception& e) {
            notice(noticePrefix, QStringLiteral("%1 could not be made: %2").arg(QFileInfo(path).fileName(), QString::fromUtf8(e.what())));
        }
    });
}

void DeviceCopyFiles::remove(const QString& key)
{
    m_thread.start([path = filePath(key), noticePrefix = m_notice] {
        if (QFile::exists(path) && !QFile::remove(path))
            notice(noticePrefix, QStringLiteral("%1 could not be removed").arg(QFileInfo(path).fileName()));
    });
}

// Must not be called from work running on this same thread: it would wait for itself to end.
void DeviceCopyFiles::waitForWrites()
{
    m_thread.waitForDone();
}

QCoro::Task<> DeviceCopyFiles::moveFromPreferences(AppContext& context, QStringList keys)
{
    QList<QPair<QString, QString>> held;
    for (const QString& key : std::as_const(keys))
        if (const std::optional<QString> text = context.preferences().getString(key))
            held.append({key, *text});
    if (held.isEmpty())
        co_return;
    const ContextAlive alive = ContextAlive::of(context);
    const QString noticePrefix = m_notice;
    QCoro::Task<QStringList> moving = afterWrites([held, folder = m_folder, noticePrefix] {
        QStringList moved;
        for (const auto& [key, text] : held) {
            const QString path = folder + QLatin1Char('/') + fileName(key);
            // A key whose file exists counts as moved without being written. That also finishes a
            // move cut off between the files and the preference write: the next run finds the
            // files and only drops the keys.
            if (QFileInfo::exists(path) || writeWhole(folder, path, text.toUtf8(), noticePrefix))
                moved << key;
        }
        return moved;
    });
    const QStringList moved = co_await moving;
    // The context may have closed during the wait, so it is asked before the preferences are
    // touched. From here on only locals are used, not members.
    if (alive.gone() || moved.isEmpty())
        co_return;
    if (!context.preferences().setValues({}, moved))
        notice(noticePrefix, QStringLiteral("the moved copies could not leave the preference file"));
}

} // namespace tv
