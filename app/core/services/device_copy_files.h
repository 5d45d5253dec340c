#pragma once
// Copies a feature keeps on this device for its first paint, each in a file of its own in the
// data folder: kept in the preference file they would make every preference write of the app
// rewrite them too.
#include "core/documents/report_background.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThreadPool>

#include <functional>
#include <type_traits>

namespace tv {

class AppContext;

// Every read and write runs on one thread of its own, in the order they were asked: a read sees
// every write asked before it. A file is replaced whole (written aside, then renamed), so a write
// that fails (logged under the owner's notice prefix) or a crash leaves the earlier file whole.
// Destroying the files waits for the writes still queued.
class DeviceCopyFiles {
public:
    struct Read {
        enum class Status { missing, found, failed };
        Status status = Status::missing;
        QByteArray bytes;
        QString error;
        bool found() const { return status == Status::found; }
    };

    DeviceCopyFiles(QString folder, QString noticePrefix);
    ~DeviceCopyFiles();
    DeviceCopyFiles(const DeviceCopyFiles&) = delete;
    DeviceCopyFiles& operator=(const DeviceCopyFiles&) = delete;

    // The text with every character outside A-Z, a-z, 0-9, "_" and "-" written as its code
    // ("~" and four hex digits): a part of a file name that no other text shares and that never
    // leaves its folder.
    static QString encodedName(const QString& text);
    // "<key>.copy", the key encoded.
    static QString fileName(const QString& key);
    QString filePath(const QString& key) const;

    // The key's file as it is now: for work that afterWrites runs.
    Read readFile(const QString& key) const;

    // Runs the work on the files' thread after the writes asked before it; answers on the
    // caller's thread.
    template <typename Work, typename R = std::invoke_result_t<Work>>
    QCoro::Task<R> afterWrites(Work work)
    {
        return runInBackground(&m_thread, std::move(work));
    }

    // Replaces the key's file with what `make` builds there (off the caller's thread).
    void write(const QString& key, std::function<QByteArray()> make);
    void remove(const QString& key);
    // Blocks until every write asked is done.
    void waitForWrites();

    // Copies an older build kept under these preference keys: each goes to its own file (one
    // that has a file already keeps it: only this build writes files), then the keys leave the
    // preference file in one write. A key whose file could not be written stays where it is.
    QCoro::Task<> moveFromPreferences(AppContext& context, QStringList keys);

private:
    QString m_folder;
    QString m_notice;
    QThreadPool m_thread;
};

} // namespace tv
