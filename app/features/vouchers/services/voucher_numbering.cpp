#include "voucher_numbering.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>

namespace tv::voucher_numbering {

namespace {
constexpr char kTagAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kTagLength = 4;
} // namespace

QString counterTag(const QString& fingerprint)
{
    const QByteArray digest = QCryptographicHash::hash(fingerprint.trimmed().toLower().toUtf8(), QCryptographicHash::Sha256);
    quint32 bits = (quint8(digest[0]) << 16) | (quint8(digest[1]) << 8) | quint8(digest[2]);
    QString tag;
    for (int i = 0; i < kTagLength; ++i) {
        tag.prepend(QLatin1Char(kTagAlphabet[bits & 31]));
        bits >>= 5;
    }
    return tag;
}

QString prefix(VoucherType type, QDate month, const QString& tag)
{
    return QStringLiteral("%1-%2%3-%4-").arg(voucher_type::code(type)).arg(month.year()).arg(month.month(), 2, 10, QLatin1Char('0')).arg(tag);
}

QString number(const QString& prefix, qint64 sequence)
{
    return prefix + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

bool isCounterNumber(const QString& number, VoucherType type, const QString& tag)
{
    const QRegularExpression form(QStringLiteral("^%1-\\d{6}-%2-\\d{4,}$")
                                      .arg(QRegularExpression::escape(voucher_type::code(type)), QRegularExpression::escape(tag)));
    return form.match(number).hasMatch();
}

} // namespace tv::voucher_numbering
