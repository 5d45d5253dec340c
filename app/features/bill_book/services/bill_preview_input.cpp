/*
 * Turns the loosely typed route map into a BillPreviewInput, then derives from it the lines and
 * money a preview works with. Control runs in three steps: fromRoute reads and cleans the map,
 * opening splits the lines into sold and returned, and BillPreviewFigures::of adds them up. The
 * figures read the state's lines and not the input's, so they must be computed again whenever the
 * state changes. Bad values are settled while reading, by dropping the line or falling back to a
 * default, so the later steps work on finite quantities. The last functions format labels, numbers
 * and bill headings.
 */
#include "bill_preview_input.h"

#include "core/utils/bidi_text.h"
#include "core/utils/clock.h"
#include "l10n/translate.h"

#include <QtCore/QMetaType>
#include <QtCore/QUuid>

#include <cmath>

namespace tv {

namespace {

// The router has checked every key's kind; what is left is reading it once.
std::optional<QString> previewTextOf(const QVariantMap& args, const char* key)
{
    // Only an exact QString passes, so a number under a text key counts as not given. An empty
    // string does pass: callers that need real text must test for blanks themselves.
    const QVariant v = args.value(QLatin1String(key));
    if (v.isNull() || v.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return v.toString();
}

// A number that is no amount (NaN, beyond the range) counts as none.
Money previewMoneyOf(const QVariant& v)
{
    return Money::fromDouble(v.toDouble()).value_or(Money{});
}

// Keeps "not given" apart from zero, which previewMoneyOf does not. A missing key, an
// unconvertible value or an amount outside the range of Money gives none, while a given 0 stays a
// real amount of 0.
std::optional<Money> previewOptionalMoneyOf(const QVariantMap& args, const char* key)
{
    const QVariant v = args.value(QLatin1String(key));
    if (v.isNull() || !v.canConvert<double>())
        return std::nullopt;
    return Money::fromDouble(v.toDouble());
}

// Accepts a ready TransactionItem as it is, or builds one from a map; another kind of value gives
// none and fromRoute leaves that line out.
std::optional<TransactionItem> previewItemOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<TransactionItem>())
        return v.value<TransactionItem>();
    if (v.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap m = v.toMap();
    TransactionItem item;
    const QString productId = m.value(QStringLiteral("productId")).toString();
    if (!productId.isEmpty())
        item.productId = productId;
    item.name = m.contains(QStringLiteral("name")) ? m.value(QStringLiteral("name")).toString() : QStringLiteral("Product");
    // An absent quantity means one unit, but a quantity that is present and unreadable converts to
    // 0, and opening() then lists the line as neither sold nor returned.
    item.quantity = m.contains(QStringLiteral("quantity")) ? m.value(QStringLiteral("quantity")).toDouble() : 1.0;
    if (!std::isfinite(item.quantity))
        return std::nullopt;
    // The rate goes in first, then the charged total if the map has one. For 3 units at 33.33 with
    // a total of 100, the line is charged 100 and not 99.99.
    item.rate = previewMoneyOf(m.value(QStringLiteral("rate")));
    // A stored line keeps the amount it was charged, which its rate may not multiply back to.
    if (m.contains(QStringLiteral("total")))
        item.charge(previewMoneyOf(m.value(QStringLiteral("total"))));
    item.discount = previewMoneyOf(m.value(QStringLiteral("discount")));
    return item;
}

// A returned line keeps its size whichever sign the caller wrote it with; a line of nothing
// returned is no returned line.
std::optional<BillReturnedLine> previewReturnedLineOf(const QVariant& v)
{
    if (v.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap m = v.toMap();
    BillReturnedLine line;
    line.productId = m.value(QStringLiteral("productId")).toString();
    line.name = m.contains(QStringLiteral("name")) ? m.value(QStringLiteral("name")).toString() : QStringLiteral("Product");
    line.quantity = std::abs(m.value(QStringLiteral("quantity")).toDouble());
    line.unitPrice = previewMoneyOf(m.value(QStringLiteral("unitPrice")));
    // Written as !(quantity > 0) so that NaN, for which every comparison is false, is refused too;
    // the second test refuses infinity. A missing quantity reads as 0 and also ends here.
    if (!(line.quantity > 0) || !std::isfinite(line.quantity))
        return std::nullopt;
    return line;
}

bool previewFlagOf(const QVariantMap& args, const char* key)
{
    return args.value(QLatin1String(key)).toBool();
}

} // namespace

// Each value_or(in.field) falls back to the default the struct was built with, so defaults are
// changed in the header and not here.
BillPreviewInput BillPreviewInput::fromRoute(const QVariantMap& args)
{
    BillPreviewInput in;
    in.billNo = previewTextOf(args, "billNo").value_or(in.billNo);
    const QVariant date = args.value(QStringLiteral("date"));
    // A date of another type, text included, is not parsed: the bill then takes the current time.
    in.date = date.metaType() == QMetaType::fromType<QDateTime>() ? date.toDateTime() : Clock::instance().now();
    in.party = args.value(QStringLiteral("party"));
    in.partyName = previewTextOf(args, "partyName");
    in.partyPhone = previewTextOf(args, "partyPhone");
    in.customerId = previewTextOf(args, "customerId");
    in.supplierId = previewTextOf(args, "supplierId");
    in.paymentMethod = previewTextOf(args, "paymentMethod").value_or(in.paymentMethod);
    in.bankName = previewTextOf(args, "bankName");
    in.bankId = previewTextOf(args, "bankId");
    in.referenceNo = previewTextOf(args, "referenceNo");
    for (const QVariant& e : args.value(QStringLiteral("items")).toList())
        if (auto item = previewItemOf(e))
            in.items.append(*item);
    in.discount = args.value(QStringLiteral("discount")).toDouble();
    // The discount stays a plain double because it may be a percent. NaN or infinity must not
    // reach the percent calculation or the label, so both become 0.
    if (!std::isfinite(in.discount))
        in.discount = 0;
    in.discountIsAmount = previewFlagOf(args, "isDiscountAmount");
    in.tax = previewMoneyOf(args.value(QStringLiteral("tax")));
    in.otherCharges = previewMoneyOf(args.value(QStringLiteral("otherCharges")));
    in.total = previewMoneyOf(args.value(QStringLiteral("total")));
    in.receivedAmount = previewMoneyOf(args.value(QStringLiteral("receivedAmount")));
    in.changeAmount = previewMoneyOf(args.value(QStringLiteral("changeAmount")));
    in.paidAmount = previewOptionalMoneyOf(args, "paidAmount");
    in.remainingBalance = previewOptionalMoneyOf(args, "remainingBalance");
    in.notes = previewTextOf(args, "notes").value_or(QString());
    in.isFromPos = previewFlagOf(args, "isFromPos");
    in.invoiceId = previewTextOf(args, "invoiceId");
    in.isExistingInvoice = previewFlagOf(args, "isExistingInvoice");
    // Presence of the key is what sets the list. If it is there but holds no usable line, an empty
    // list is stored, and opening() then uses the negative routed lines instead.
    if (args.contains(QStringLiteral("returnedItems"))) {
        QList<BillReturnedLine> returned;
        for (const QVariant& e : args.value(QStringLiteral("returnedItems")).toList())
            if (auto line = previewReturnedLineOf(e))
                returned.append(*line);
        in.returnedItems = returned;
    }
    in.invoiceMode = previewTextOf(args, "invoiceMode").value_or(in.invoiceMode);
    in.fbrInvoiceNumber = previewTextOf(args, "fbrInvoiceNumber");
    in.fbrStatus = previewTextOf(args, "fbrStatus");
    in.fbrQrCode = previewTextOf(args, "fbrQrCode");
    in.fbrPosId = previewTextOf(args, "fbrPosId");
    in.cashierName = previewTextOf(args, "cashierName");
    in.cashierSlot = previewTextOf(args, "cashierSlot");
    return in;
}

BillPreviewState BillPreviewState::opening(const BillPreviewInput& input)
{
    BillPreviewState s;
    QList<BillReturnedLine> negativeLines;
    for (const TransactionItem& item : input.items) {
        if (item.quantity > 0) {
            s.currentItems.append(item);
        } else if (item.quantity < 0) {
            // The sign is flipped because a returned line holds a quantity above 0: -2 at 150
            // becomes 2 at 150, worth 300 in returnedValue. A quantity of 0 matches neither
            // branch.
            negativeLines.append({item.productId.value_or(QString()), item.name, -item.quantity, item.rate});
        }
    }
    s.returnedItems = input.returnedItems && !input.returnedItems->isEmpty() ? *input.returnedItems : negativeLines;
    const QString routeId = input.invoiceId.value_or(QString()).trimmed();
    // The id is settled once here. A blank route id counts as missing, so the draft still gets an
    // id of its own.
    s.draftInvoiceId = routeId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : routeId;
    if (input.isExistingInvoice) {
        s.isSaved = true;
        s.savedInvoiceId = input.invoiceId;
        s.savedGrandTotal = input.total;
    }
    return s;
}

// Without a saved total: sold lines of 1000, a 10 percent discount, tax 50, other charges 20 and
// returns of 300 give 1000 - 100 + 50 + 20 - 300 = 670.
BillPreviewFigures BillPreviewFigures::of(const BillPreviewInput& input, const BillPreviewState& state)
{
    BillPreviewFigures f;
    for (const TransactionItem& item : state.currentItems) {
        f.subTotal += item.total();
        f.totalUnitsQty += item.quantity;
    }
    f.totalItemsCount = int(state.currentItems.size());
    // A discount below nothing would raise the bill: it counts as none.
    if (input.discount > 0)
        f.discountAmt = input.discountIsAmount ? Money::fromDouble(input.discount).value_or(Money{}) : f.subTotal.percent(input.discount);
    for (const BillReturnedLine& line : state.returnedItems)
        f.returnedValue += line.amount();
    // A saved total wins over the sum, so a stored bill shows the total it came with. A saved
    // total of 0 is taken as none and the sum is used.
    if (state.savedGrandTotal.isPositive()) {
        f.grandTotal = state.savedGrandTotal;
    } else {
        // Returns worth more than the sale would make the total negative; it stops at zero.
        f.grandTotal = std::max(Money{}, f.subTotal - f.discountAmt + input.tax + input.otherCharges - f.returnedValue);
    }
    return f;
}

QString billDiscountLabel(const BillPreviewInput& input)
{
    if (input.discountIsAmount)
        return QStringLiteral("Discount:");
    // trunc cuts and does not round, so 12.5 shows as 12%, while the discount itself is still
    // computed with 12.5.
    return QStringLiteral("Discount (%1%):").arg(QString::number(std::trunc(input.discount), 'f', 0));
}

QString billShortNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The tolerance absorbs floating-point residue: 2.9999999999 prints as "3", not "3.00".
    const bool whole = std::abs(value - std::round(value)) < 1e-9;
    return QString::number(whole ? std::round(value) : value, 'f', whole ? 0 : 2);
}

QString billShortNumber(Money value)
{
    const qint64 p = value.paisas();
    // The test runs on whole paisas, so it needs no tolerance: 25000 gives "250" and 25050 gives
    // "250.50".
    if (p % 100 == 0)
        return QString::number(p / 100);
    return QString::number(value.toDouble(), 'f', 2);
}

QString billTitleText(const QString& billNo, const AppLocale& locale)
{
    const QString words = translate(locale, QStringLiteral("Bill # %1"));
    // In a translated title the six characters of "Bill #" are cut off and the rest is put into
    // the translated words, so "Bill # INV-1" does not carry the prefix twice.
    if (!billNo.startsWith(QStringLiteral("Bill #")))
        return words.arg(billNo);
    // A number that already says "Bill #" keeps its own spelling where the words are the same.
    return words == QLatin1String("Bill # %1") ? billNo : words.arg(billNo.mid(6).trimmed());
}

QString billRowText(const QString& billNo, const AppLocale& locale)
{
    // The test is looser than the title's: a number starting with just "Bill" is returned
    // unchanged in every language.
    if (billNo.startsWith(QStringLiteral("Bill")))
        return billNo;
    return translate(locale, QStringLiteral("Bill # %1")).arg(locale.isRightToLeft() ? bidi_text::leftToRight(billNo) : billNo);
}

} // namespace tv
