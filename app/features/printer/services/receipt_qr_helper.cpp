#include "receipt_qr_helper.h"

#include "core/config/build_settings.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QUrl>


namespace tv {

namespace {

const QString kSlipPrefix = ReceiptQrHelper::kMagic + u'|';

// Control characters (line feeds, tabs, the C1 set) never survive a scanner's keyboard wedge,
// so neither side of a slip keeps them.
bool isControl(QChar ch)
{
    return ch.category() == QChar::Other_Control;
}

QString withoutControlCharacters(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (const QChar ch : raw)
        if (!isControl(ch))
            out += ch;
    return out;
}

// The value of the query's "bill" parameter, decoded as a form query ("+" is a space).
std::optional<QString> billParameter(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    const QStringList pairs = url.query(QUrl::FullyEncoded).split(u'&');
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString rawKey = eq < 0 ? pair : pair.left(eq);
        const auto decode = [](QString part) {
            return QUrl::fromPercentEncoding(part.replace(u'+', u' ').toUtf8());
        };
        if (decode(rawKey) == QLatin1String("bill"))
            return decode(eq < 0 ? QString() : pair.mid(eq + 1));
    }
    return std::nullopt;
}

} // namespace

bool ReceiptQrParseResult::isGenuineSlipOf(const QString& businessId) const
{
    return isStructured && isSignatureValid && shopId && !businessId.trimmed().isEmpty()
           && shopId->trimmed() == businessId.trimmed();
}

ReceiptQrHelper::ReceiptQrHelper() : ReceiptQrHelper(slipSigningSalt()) {}

ReceiptQrHelper::ReceiptQrHelper(QString salt) : m_salt(std::move(salt)) {}

QString ReceiptQrHelper::cleanField(const QString& text)
{
    QString out = withoutControlCharacters(text);
    out.remove(u'|');
    return out.trimmed();
}

QString ReceiptQrHelper::sign(const QString& text)
{
    std::uint32_t hash = 0x811C9DC5u;
    for (const QChar ch : text) {
        hash ^= std::uint32_t(ch.unicode() & 0xFF);
        hash *= 0x01000193u;
    }
    return QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0')).toUpper();
}

QString ReceiptQrHelper::tagOf(const QString& body) const
{
    return sign(body + u'|' + m_salt);
}

QString ReceiptQrHelper::formatTs(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + two(d.month()) + two(d.day()) + two(t.hour())
           + two(t.minute()) + two(t.second());
}

std::optional<QDateTime> ReceiptQrHelper::parseTs(const QString& text)
{
    if (text.size() != 14)
        return std::nullopt;
    int parts[6];
    const int starts[6] = {0, 4, 6, 8, 10, 12};
    const int lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        parts[i] = text.mid(starts[i], lengths[i]).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Values past their range carry into the next unit (month 13 is January of the next year),
    // as slips from other counters were written.
    const QDate date = QDate(parts[0], 1, 1).addMonths(parts[1] - 1).addDays(parts[2] - 1);
    if (!date.isValid())
        return std::nullopt;
    const qint64 seconds = qint64(parts[3]) * 3600 + qint64(parts[4]) * 60 + parts[5];
    return QDateTime(date, QTime(0, 0), Qt::LocalTime).addSecs(seconds);
}

QString ReceiptQrHelper::buildUniqueQrPayload(const QString& billNumber, const QString& shopId, const QDateTime& billDate,
                                              double amount) const
{
    const std::optional<Money> exact = Money::fromDouble(amount);
    if (!exact)
        return {};
    return buildUniqueQrPayload(billNumber, shopId, billDate, *exact);
}

QString ReceiptQrHelper::buildUniqueQrPayload(const QString& billNumber, const QString& shopId, const QDateTime& billDate,
                                              Money amount) const
{
    // Cleaned first, so a number of blanks or separators alone takes the stand-in rather than
    // leaving a field the reader refuses.
    QString shop = cleanField(shopId);
    if (shop.isEmpty())
        shop = kDefaultShop;
    QString bill = cleanField(billNumber);
    if (bill.isEmpty())
        bill = kDefaultBill;
    const QString body = QStringList{shop, bill, QString::number(amount.paisas()), formatTs(billDate)}.join(u'|');
    return kSlipPrefix + body + u'|' + tagOf(body);
}

std::optional<ReceiptQrParseResult> ReceiptQrHelper::parseScannedToken(const QString& raw) const
{
    const QString text = withoutControlCharacters(raw).trimmed();
    if (text.isEmpty())
        return std::nullopt;

    if (text.startsWith(kSlipPrefix)) {
        QStringList parts = text.split(u'|');
        if (parts.size() != 6)
            return std::nullopt;
        // The builder's cleaning, so every field it wrote reads back as written.
        for (QString& p : parts)
            p = cleanField(p);
        const QString& shop = parts[1];
        const QString& bill = parts[2];
        bool ok = false;
        const qint64 paisa = parts[3].toLongLong(&ok);
        // No bill holds more than Money does; a larger figure is no slip of ours.
        if (bill.isEmpty() || !ok || paisa > Money::kMaxPaisas || paisa < -Money::kMaxPaisas)
            return std::nullopt;
        const QString body = QStringList{shop, bill, QString::number(paisa), parts[4]}.join(u'|');
        ReceiptQrParseResult r;
        r.invoiceNumber = bill;
        r.shopId = shop;
        r.amount = double(paisa) / 100.0;
        r.issuedAt = parseTs(parts[4]);
        r.isStructured = true;
        r.isSignatureValid = parts[5].toUpper() == tagOf(body);
        return r;
    }

    if (text.contains(QLatin1String("bill="))) {
        if (const auto bill = billParameter(text); bill && !bill->trimmed().isEmpty()) {
            ReceiptQrParseResult r;
            r.invoiceNumber = bill->trimmed();
            r.isSignatureValid = true;
            return r;
        }
    }

    QString number = text;
    if (number.startsWith(u'#'))
        number = number.mid(1).trimmed();
    static const QRegularExpression invoiceNumber(QStringLiteral("^INV[A-Z0-9_-]+$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (invoiceNumber.match(number).hasMatch()) {
        ReceiptQrParseResult r;
        r.invoiceNumber = number;
        r.isSignatureValid = true;
        return r;
    }
    return std::nullopt;
}

std::optional<InvoiceModel> ReceiptQrHelper::findMatchingInvoice(const QString& raw,
                                                                const QList<InvoiceModel>& bills) const
{
    const auto token = parseScannedToken(raw);
    QString wanted;
    if (token) {
        wanted = token->invoiceNumber;
    } else {
        wanted = raw.trimmed();
        if (wanted.startsWith(u'#'))
            wanted = wanted.mid(1).trimmed();
    }
    wanted = wanted.toLower();
    if (wanted.isEmpty())
        return std::nullopt;

    auto sameNumber = [&wanted](const InvoiceModel& bill) { return bill.invoiceNumber.trimmed().toLower() == wanted; };
    // Two shops can print the same number: a slip naming its shop prefers that shop's bill.
    const QString shop = token && token->shopId ? token->shopId->trimmed() : QString();
    if (token && token->isStructured && !shop.isEmpty() && shop != kDefaultShop) {
        for (const InvoiceModel& bill : bills)
            if (bill.businessId.trimmed() == shop && sameNumber(bill))
                return bill;
    }
    for (const InvoiceModel& bill : bills)
        if (sameNumber(bill))
            return bill;
    return std::nullopt;
}

} // namespace tv
