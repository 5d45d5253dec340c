/*
 * Finds the data folder and the paths below it, and sets exact file modes through POSIX calls.
 * talvoroHome() chooses the folder and creates it when missing, while the shopServer functions
 * only join fixed names to the home they are given and touch nothing on disk.
 */
#include "home_paths.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv::paths {

QString talvoroHome()
{
    QString home = qEnvironmentVariable("TALVORO_HOME");
    if (home.isEmpty()) {
        home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (home.isEmpty())
            home = QDir::homePath() + QStringLiteral("/.local/share");
        home += QStringLiteral("/Talvoro");
    }
    // An existing folder is tightened by the application's start, which says so.
    if (!QFileInfo::exists(home) && QDir().mkpath(home))
        keepToOwner(home);
    return QDir(home).absolutePath();
}

bool keepToOwner(const QString& path, bool* tightened)
{
    if (tightened)
        *tightened = false;
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0)
        return false;
    const bool folder = S_ISDIR(st.st_mode);
    const mode_t wanted = folder ? (::geteuid() == 0 ? 0711 : 0700) : 0600;
    // Drops the file type but keeps the set-id and sticky bits, so a folder at 02700 also differs
    // from 0700 and is reset.
    const mode_t now = st.st_mode & 07777;
    if (now == wanted)
        return true;
    if (::chmod(p.constData(), wanted) != 0)
        return false;
    // A folder going from 0755 to 0700 leaves 0055, so it was open to others; a file going from
    // 0400 to 0600 leaves 0.
    if (tightened)
        *tightened = (now & ~wanted & 0077) != 0;
    return true;
}

bool makeOwnerOnlyFile(const QString& path)
{
    // O_EXCL makes the check and the creation one step; a path that already exists is left alone,
    // mode included, and counts as success.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST;
    // The umask can only have taken bits away; the owner's read and write are set back.
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

QString shopServerRestartFile(const QString& home)
{
    return QDir(home).absoluteFilePath(QStringLiteral("server/restarting"));
}

QString shopServerNetworkFile(const QString& home)
{
    return QDir(home).absoluteFilePath(QStringLiteral("server/network"));
}

QString shopServerCertificateFile(const QString& home)
{
    return QDir(home).absoluteFilePath(QStringLiteral("server/tls-cert.pem"));
}

QString shopServerKeyFile(const QString& home)
{
    return QDir(home).absoluteFilePath(QStringLiteral("server/tls-key.pem"));
}

} // namespace tv::paths
