#pragma once
// A backup or restore that cannot go on; what() is the text the user is shown.
#include <QtCore/QString>

#include <stdexcept>

namespace tv {

struct BackupError : std::runtime_error {
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

} // namespace tv
