#include "partnership_ids.h"

#include "core/utils/clock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>

#include <atomic>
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

// A bijective scramble of 32 bits: distinct inputs give distinct outputs.
quint32 scrambled(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The random digits of an id. Drawing each one afresh from the system's generator is not
// enough: on some machines its hardware source repeats a value within a few thousand draws.
// So the generator picks this run's starting point once, and every id takes the next step of
// an odd stride from it, scrambled: no two ids of one run share their digits (for 2^32 ids),
// and two counters start far apart.
quint32 nextRandomDigits()
{
    static const quint32 start = QRandomGenerator::system()->generate() ^ quint32(QDateTime::currentMSecsSinceEpoch())
        ^ (quint32(QCoreApplication::applicationPid()) * 0x27d4eb2dU);
    static std::atomic<quint32> step{0};
    return scrambled(start + step.fetch_add(1, std::memory_order_relaxed) * 0x9e3779b9U);
}

} // namespace

QString newId(const QString& prefix)
{
    const quint32 random = nextRandomDigits();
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
