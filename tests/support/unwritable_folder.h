#pragma once
// A folder nothing new can be written into while this lives, for tests of failed writes. Root
// passes over the mode bits, so there the folder is made immutable too where the file system
// allows it; holds() says whether the folder really refuses a new file.
#include <QtCore/QFile>
#include <QtCore/QString>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace tv::test {

class UnwritableFolder {
public:
    explicit UnwritableFolder(QString path) : m_path(std::move(path))
    {
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
#ifdef __linux__
        if (::geteuid() == 0)
            m_immutable = setImmutable(true);
#endif
    }
    ~UnwritableFolder()
    {
#ifdef __linux__
        if (m_immutable)
            setImmutable(false);
#endif
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool holds() const
    {
        QFile probe(m_path + QStringLiteral("/.probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
#ifdef __linux__
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
#endif

    QString m_path;
    bool m_immutable = false;
};

} // namespace tv::test
