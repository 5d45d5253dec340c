/*
 * Returns the secret already on disk when it is long enough, and otherwise draws random bytes and
 * stores their text form under the same path.
 */
#include "secret_file.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSaveFile>

namespace tvb {

QByteArray readOrCreateSecretFile(const QString& path, QString* error)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray s = existing.readAll().trimmed();
        // A shorter file, an empty one included, counts as missing and is replaced below.
        if (s.size() >= 32)
            return s;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes(48, Qt::Uninitialized);
    // 48 bytes are filled as 12 quint32 values, and 48 / 3 * 4 gives 64 characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const QByteArray secret = bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || f.write(secret) != secret.size()
        || !f.commit()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return {};
    }
    return secret;
}

} // namespace tvb
