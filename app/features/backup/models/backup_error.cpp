/*
 * Joins the phrases of a refusal into one text: in English for what(), fixed when the error is
 * built, and in the chosen language when translated() is called. Both fill their patterns through
 * BackupPhrase::filled.
 */
#include "backup_error.h"

#include "l10n/translate.h"

namespace tv {

namespace {

QString englishOf(const QList<BackupPhrase>& phrases)
{
    QStringList sentences;
    for (const BackupPhrase& p : phrases)
        sentences << p.filled(p.text);
    return sentences.join(u' ');
}

} // namespace

// All places at once: a bill number holding "%1" stays as it is.
QString BackupPhrase::filled(const QString& pattern) const
{
    const QStringList& a = args;
    switch (a.size()) {
    case 0:
        return pattern;
    case 1:
        return pattern.arg(a[0]);
    case 2:
        return pattern.arg(a[0], a[1]);
    case 3:
        return pattern.arg(a[0], a[1], a[2]);
    case 4:
        return pattern.arg(a[0], a[1], a[2], a[3]);
    // Five arguments are the most a phrase can use; further ones are left out.
    default:
        return pattern.arg(a[0], a[1], a[2], a[3], a[4]);
    }
}

// The base class is built before the phrases member, so its text is made from the parameter.
BackupError::BackupError(const QList<BackupPhrase>& list) : std::runtime_error(englishOf(list).toStdString()), phrases(list) {}

QString BackupError::translated() const
{
    if (phrases.isEmpty())
        return text();
    QStringList sentences;
    for (const BackupPhrase& p : phrases)
        sentences << p.filled(translate(p.text));
    return sentences.join(u' ');
}

} // namespace tv
