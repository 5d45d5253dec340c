#pragma once
// A backup or restore that cannot go on; what() is the text the user is shown.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <stdexcept>

namespace tv {

// One sentence of a refusal: its English text with %1.. places, and what fills them, so it can be
// said in the language chosen once it reaches the screen (the check runs on a worker thread).
struct BackupPhrase {
    QString text;
    QStringList args{};
    QString filled(const QString& pattern) const;
};

struct BackupError : std::runtime_error {
    explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()) {}
    explicit BackupError(const QList<BackupPhrase>& phrases);
    QString text() const { return QString::fromUtf8(what()); }
    // The text in the language chosen: sentences of phrases one by one; a plain text as it is.
    QString translated() const;

    QList<BackupPhrase> phrases;
};

} // namespace tv
