#include "partnership_ids.h"

#include "core/utils/clock.h"

#include <QtCore/QRandomGenerator>

#include <optional>

namespace tv::partnership_ids {

namespace {

// The sequence of a code under the prefix (which ends in "-", so this is its last "-" piece) as a
// whole number; none when it is not one.
std::optional<qint64> sequenceOf(const QString& prefix, const QString& code)
{
    if (!code.startsWith(prefix))
        return std::nullopt;
    const QString piece = code.mid(prefix.size());
    if (piece.isEmpty())
        return std::nullopt;
    for (const QChar ch : piece)
        if (!ch.isDigit() || ch.unicode() > 0x7f)
            return std::nullopt;
    bool ok = false;
    const qint64 n = piece.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

QString newId(const QString& prefix)
{
    const quint32 random = QRandomGenerator::system()->generate();
    return prefix + QString::number(Clock::instance().now().toMSecsSinceEpoch()) + QLatin1Char('_')
        + QStringLiteral("%1").arg(random, 8, 16, QLatin1Char('0')).toUpper();
}

QString partnershipCodePrefix(QDate month, const QString& counterTag)
{
    return QStringLiteral("PART-") + month.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-') + counterTag + QLatin1Char('-');
}

QString partnerCodePrefix(const QString& counterTag)
{
    return QStringLiteral("PTR-") + counterTag + QLatin1Char('-');
}

QString payoutVoucherPrefix(QDate month, const QString& counterTag)
{
    return QStringLiteral("PAY-") + month.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-') + counterTag + QLatin1Char('-');
}

QString nextNumber(const QString& prefix, const QString& greatest)
{
    const qint64 next = sequenceOf(prefix, greatest).value_or(0) + 1;
    return prefix + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
}

QString greatestNumbered(const QString& prefix, const QStringList& codes)
{
    QString best;
    qint64 bestSequence = -1;
    for (const QString& code : codes) {
        const std::optional<qint64> n = sequenceOf(prefix, code);
        if (n && *n > bestSequence) {
            bestSequence = *n;
            best = code;
        }
    }
    return best;
}

} // namespace tv::partnership_ids
