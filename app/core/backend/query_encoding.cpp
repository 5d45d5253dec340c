/*
 * Holds the stateless steps that turn names and values into query text. listItem works on plain
 * text, so it belongs before encode, which then percent-encodes the quotes and backslashes it
 * added. isIdentifier only tests a name and changes nothing.
 */
#include "query_encoding.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QUrl>

namespace tv::query_encoding {

bool isIdentifier(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Plain ASCII ranges, so accented letters fail; a digit passes after the first place only:
        // "a1" but not "1a".
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

QString valueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

QString listItem(const QString& text)
{
    static const QString reserved = QStringLiteral(",()\"\\");
    const bool needsQuotes =
        text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return text;
    QString escaped = text;
    // Backslashes go first, or the ones added before quotes would be doubled: a"b becomes "a\"b".
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QString encode(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("*,().:!")));
}

QString compactSelect(const QString& columns)
{
    QString out;
    bool quoted = false;
    for (QChar c : columns) {
        // A doubled quote inside a quoted name flips this twice, so the spaces after it are still
        // kept.
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c.isSpace())
            continue;
        out += c;
    }
    return out;
}

} // namespace tv::query_encoding
