/*
 * Writes the JSON bodies for the authority as text in a fixed key order, builds the verification
 * link, and turns a reply into accepted, rejected or unreadable. requestBody goes through the
 * bill's lines once, adding up the quantity as it writes them, and then puts the bill's own totals
 * around them. Text and decimals pass through small formatters before BodyObject joins them, so
 * escaping and number format are settled in one place. The functions keep no state between calls.
 */
#include "fbr_invoice_body.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonParseError>
#include <QtCore/QLocale>
#include <QtCore/QUrlQuery>

#include <cmath>

namespace tv::fbr_invoice_body {

namespace {

// The body is written by hand: the authority reads its keys in order, and a JSON object of Qt
// sorts them and writes 18.0 as 18.
QByteArray bodyDecimal(double v)
{
    // JSON has no NaN or infinity, so they become 0. The 'f' format avoids exponents and keeps the
    // shortest digits that read back the same: 99.5 stays "99.5", while 18 gives "18" and then
    // "18.0".
    if (!std::isfinite(v))
        v = 0;
    QByteArray t = QString::number(v, 'f', QLocale::FloatingPointShortest).toLatin1();
    if (!t.contains('.'))
        t += ".0";
    return t;
}

QByteArray bodyText(const QString& s)
{
    // The text goes into a one-element array so that Qt does the quoting and escaping; the two
    // brackets are then cut off again.
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Keys and values are inserted as they are, so a value must already be valid JSON: from bodyText
// or bodyDecimal, or a literal such as 1 or true. The closing brace comes only from text().
class BodyObject {
public:
    BodyObject& add(const char* key, const QByteArray& jsonValue)
    {
        m_text += (m_text.isEmpty() ? "{\"" : ",\"") + QByteArray(key) + "\":" + jsonValue;
        return *this;
    }
    QByteArray text() const { return m_text.isEmpty() ? QByteArray("{}") : m_text + '}'; }

private:
    QByteArray m_text;
};

std::optional<QString> answerText(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        // Numbers come out as text, so 100 and "100" compare equal in readAnswer. Whole ones go
        // through qint64 because QString::number on a double would write 1234567 as 1.23457e+06.
        const double d = v.toDouble();
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

} // namespace

std::optional<qint64> posIdNumber(const QString& posId)
{
    const QString t = posId.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // toLongLong would accept a sign, so the digits are checked first. "007" gives 7; "+5", "0"
    // and a number too large for qint64 give nothing.
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n > 0 ? std::optional<qint64>(n) : std::nullopt;
}

// Groups are tried in order on substrings: "Bank card" gives 2, "online bank transfer" gives 3,
// and "Cash" or an empty text gives 1.
int paymentModeCode(const QString& paymentMethod)
{
    const QString m = paymentMethod.toLower();
    const auto any = [&m](std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (m.contains(QLatin1String(w)))
                return true;
        return false;
    };
    if (any({"card", "debit", "credit"}))
        return 2;
    if (any({"bank", "cheque", "check"}))
        return 3;
    if (any({"online", "wallet", "jazz", "easy"}))
        return 4;
    return 1;
}

QString itemCode(const QString& itemName)
{
    const QByteArray digest = QCryptographicHash::hash(itemName.toUtf8(), QCryptographicHash::Sha1);
    quint64 n = 0;
    // The first 8 digest bytes form one number, cut to five decimal digits: the same name gives
    // the same code on any PC, but two names can share one. The cast keeps bytes above 127 from
    // turning negative and setting higher bits.
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | quint8(digest[i]);
    return QStringLiteral("ITM-") + QString::number(n).left(5);
}

QString usinOf(const FbrInvoiceRequest& invoice)
{
    // Built on the bill's id, so a second post carries the same reference.
    return QStringLiteral("USIN-") + invoice.invoiceId;
}

QByteArray requestBody(const FbrInvoiceRequest& invoice, const FbrSettingsModel& settings, qint64 posId)
{
    QByteArray items = "[";
    double totalQuantity = 0;
    for (const TransactionItem& line : invoice.items) {
        // With rate 100, quantity 2 and tax rate 18, the sale is 200, the tax 36 and the line
        // total 236.
        const Money sale = line.rate.times(line.quantity);
        const Money tax = sale.times(settings.taxRate / 100.0);
        const QString name = line.name.trimmed().isEmpty() ? QStringLiteral("Item") : line.name;
        totalQuantity += line.quantity;
        // The opening bracket already counts as one character.
        if (items.size() > 1)
            items += ',';
        items += BodyObject()
                     .add("ItemCode", bodyText(itemCode(name)))
                     .add("ItemName", bodyText(name))
                     .add("Quantity", bodyDecimal(line.quantity))
                     .add("PCTCode", bodyText(QStringLiteral("99000000")))
                     .add("TaxRate", bodyDecimal(settings.taxRate))
                     .add("SaleValue", bodyDecimal(sale.toDouble()))
                     .add("TotalAmount", bodyDecimal((sale + tax).toDouble()))
                     .add("TaxCharged", bodyDecimal(tax.toDouble()))
                     .add("Discount", bodyDecimal(0))
                     .add("FurtherTax", bodyDecimal(0))
                     .add("InvoiceType", "1")
                     .text();
    }
    items += ']';
    // The value before tax and discount, worked back from the bill and not summed from the lines:
    // total 1080, tax 180 and discount 100 give 1000. A negative outcome becomes zero.
    const Money saleValue = std::max(invoice.totalAmount - invoice.taxAmount + invoice.discount, Money{});
    return BodyObject()
        .add("InvoiceNumber", bodyText(invoice.invoiceNumber))
        .add("POSID", QByteArray::number(posId))
        .add("USIN", bodyText(usinOf(invoice)))
        .add("DateTime", bodyText(invoice.createdAt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))))
        .add("TotalSaleValue", bodyDecimal(saleValue.toDouble()))
        .add("TotalTaxCharged", bodyDecimal(invoice.taxAmount.toDouble()))
        .add("TotalQuantity", bodyDecimal(totalQuantity))
        .add("TotalBillAmount", bodyDecimal(invoice.totalAmount.toDouble()))
        .add("PaymentMode", QByteArray::number(paymentModeCode(invoice.paymentMethod)))
        .add("InvoiceType", "1")
        .add("Items", items)
        .text();
}

QByteArray testBody(const FbrSettingsModel& settings, const QDateTime& at)
{
    return BodyObject()
        .add("POSID", bodyText(settings.posId.trimmed()))
        .add("NTN", bodyText(settings.ntn.trimmed()))
        .add("STRN", bodyText(settings.strn.trimmed()))
        .add("TestMode", settings.isSandbox() ? "true" : "false")
        .add("Timestamp", bodyText(at.toString(Qt::ISODateWithMs)))
        .add("Integrator", bodyText(settings.selectedIntegrator))
        .text();
}

QByteArray textObject(std::initializer_list<std::pair<const char*, QString>> fields)
{
    BodyObject o;
    for (const auto& [key, value] : fields)
        o.add(key, bodyText(value));
    return o.text();
}

QString verificationLink(const QUrl& portal, const QString& irn, const QString& posId, const QString& ntn, Money amount,
                         const QDateTime& createdAt)
{
    // Every value fully encoded: QUrlQuery's default leaves "&", "=", "+" and "#" alone only
    // where they can't be misread, which a scanner's parser does not promise.
    const auto encoded = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    const QString query = QStringLiteral("irn=") + encoded(irn) + QStringLiteral("&posid=") + encoded(posId.trimmed())
                          + QStringLiteral("&ntn=") + encoded(ntn.trimmed()) + QStringLiteral("&amount=")
                          + encoded(QString::number(amount.toDouble(), 'f', 2)) + QStringLiteral("&date=")
                          + encoded(createdAt.toString(QStringLiteral("yyyyMMdd")));
    QString base = portal.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    return base + u'?' + query;
}

Answer readAnswer(int httpStatus, const QByteArray& body)
{
    Answer a;
    if (httpStatus >= 500) {
        // A failing server or gateway has not refused the bill: it is posted again later.
        a.message = QStringLiteral("the FBR server failed (HTTP %1)").arg(httpStatus);
        return a;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Empty, broken and non-object bodies stay unreadable, which submitInvoice treats as a post
    // that may have been taken.
    if (body.trimmed().isEmpty() || error.error != QJsonParseError::NoError || !doc.isObject()) {
        a.message = QStringLiteral("the answer (HTTP %1) is not a JSON object").arg(httpStatus);
        return a;
    }
    const QJsonObject o = doc.object();
    const QString code = answerText(o, "Code").value_or(answerText(o, "Response").value_or(QString::number(httpStatus)));
    const QString number = answerText(o, "InvoiceNumber").value_or(QString()).trimmed();
    // All the conditions must hold: HTTP 200 with Code "100" but InvoiceNumber "Not Available" is
    // a rejection.
    if ((httpStatus == 200 || httpStatus == 201) && code == QLatin1String("100") && !number.isEmpty()
        && number != QLatin1String("Not Available")) {
        a.kind = Answer::Kind::accepted;
        a.invoiceNumber = number;
        return a;
    }
    a.kind = Answer::Kind::rejected;
    const std::optional<QString> response = answerText(o, "Response");
    const std::optional<QString> message = answerText(o, "Message");
    // Response is skipped when it only repeats the code. Code "102" with Response "Invalid data"
    // gives "Invalid data"; without a Code, Response "102" has itself become the code, so Message
    // is used, or the fallback text.
    if (response && !response->trimmed().isEmpty() && *response != code)
        a.message = *response;
    else if (message && !message->trimmed().isEmpty())
        a.message = *message;
    else
        a.message = QStringLiteral("FBR Live Authorization: Code ") + code;
    return a;
}

} // namespace tv::fbr_invoice_body
