/*
 * Keeps one bill in memory and signals when it is edited. Line edits end in linesChanged(), which
 * emits itemsChanged() and then changed(); the setters of the other fields emit changed() alone.
 * No total is cached: itemsTotal() sums the lines, the adjustments are applied to that sum, and
 * the received and change amounts follow from the result. billPreviewExtra() packs the state as it
 * stands and checks nothing, so refusal() has to return none before its map is handed on.
 */
#include "new_bill_draft.h"

#include "core/utils/clock.h"

#include <QtCore/QVariantList>

#include <algorithm>
#include <cmath>

namespace tv {

// The date is taken once, when the draft is built, and does not follow the clock afterwards;
// setBillDate() is what moves it.
NewBillDraft::NewBillDraft(QObject* parent)
    : QObject(parent)
    , m_billDate(Clock::instance().now().toLocalTime())
{
}

// Methods that alter m_items finish here, after the list is in its new state, because directly
// connected slots run inside the emit and may read items() or the totals at once.
void NewBillDraft::linesChanged()
{
    emit itemsChanged();
    emit changed();
}

void NewBillDraft::appendItem(TransactionItem item)
{
    m_items.append(std::move(item));
    linesChanged();
}

void NewBillDraft::replaceItem(qsizetype index, TransactionItem item)
{
    // An index outside the list is ignored without a signal, so a row that has already gone cannot
    // touch another line.
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index] = std::move(item);
    linesChanged();
}

void NewBillDraft::removeItem(qsizetype index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    linesChanged();
}

void NewBillDraft::clearItems()
{
    // Clearing an empty bill changes nothing, so nothing is signalled.
    if (m_items.isEmpty())
        return;
    m_items.clear();
    linesChanged();
}

void NewBillDraft::stepItem(qsizetype index, bool up)
{
    if (index < 0 || index >= m_items.size())
        return;
    TransactionItem& item = m_items[index];
    // Up has no limit here, stock included. Down from 2.5 gives 1.5, then 0.5, and the next step
    // removes the line, so stepping never leaves a quantity of 0 or less.
    if (up)
        item.quantity += 1;
    else if (item.quantity <= 1) {
        // `item` refers into the list and is invalid after this removal; nothing may use it below.
        m_items.removeAt(index);
    } else
        item.quantity -= 1;
    linesChanged();
}

void NewBillDraft::editItem(qsizetype index, std::optional<double> quantity, std::optional<Money> rate)
{
    if (index < 0 || index >= m_items.size())
        return;
    TransactionItem& item = m_items[index];
    // NaN and infinity are treated like no answer and keep the line's quantity. NaN in particular
    // would pass the `<= 0` test below as false and spoil each total after it.
    const double newQuantity = quantity && std::isfinite(*quantity) ? *quantity : item.quantity;
    if (newQuantity <= 0) {
        // The line goes and a rate given along with it is dropped.
        m_items.removeAt(index);
    } else {
        item.quantity = newQuantity;
        if (rate && !rate->isNegative())
            item.rate = *rate;
    }
    linesChanged();
}

QString NewBillDraft::quantityText(double quantity)
{
    if (!std::isfinite(quantity))
        return QStringLiteral("0");
    // Whole numbers take the integer route because 'g' with 12 digits would turn 1234567890123
    // into exponent form. The 1e15 bound keeps the cast well inside qint64, where overflow would
    // be undefined.
    if (quantity == std::trunc(quantity) && std::abs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'g', 12);
}

double NewBillDraft::quantityOfProduct(const QString& productId) const
{
    double sum = 0;
    // Lines without a product id are skipped. Lines of 2 and 3 units with the same id give 5,
    // whatever their names.
    for (const TransactionItem& item : m_items)
        if (item.productId && *item.productId == productId)
            sum += item.quantity;
    return sum;
}

void NewBillDraft::togglePriceTier()
{
    // Lines already on the bill are not repriced; the tier is just a value read when a later line
    // is made.
    m_priceTier = m_priceTier == kRetail ? kWholesale : kRetail;
    emit changed();
}

void NewBillDraft::setBillNumber(QString number)
{
    // An equal number ends here without a signal, so a text field that writes its content back on
    // changed() does not set off an endless round.
    if (number == m_billNumber)
        return;
    m_billNumber = std::move(number);
    emit changed();
}

void NewBillDraft::setBillDate(QDateTime date)
{
    m_billDate = std::move(date);
    emit changed();
}

void NewBillDraft::setCustomer(std::optional<CustomerModel> customer)
{
    m_customer = std::move(customer);
    emit changed();
}

void NewBillDraft::setDiscount(double value, bool isAmount)
{
    setAdjustment(BillAdjustments::Kind::discount, value, isAmount);
}

void NewBillDraft::setTax(double value, bool isAmount)
{
    setAdjustment(BillAdjustments::Kind::tax, value, isAmount);
}

void NewBillDraft::setOtherCharges(double value, bool isAmount)
{
    setAdjustment(BillAdjustments::Kind::otherCharges, value, isAmount);
}

void NewBillDraft::setAdjustment(BillAdjustments::Kind kind, double value, bool isAmount)
{
    // The three named setters meet here. The value is passed on as given, with isAmount telling an
    // amount from a percent.
    m_adjustments.set(kind, value, isAmount);
    emit changed();
}

void NewBillDraft::setPaymentMethod(QString method)
{
    if (method == m_paymentMethod)
        return;
    m_paymentMethod = std::move(method);
    emit changed();
}

bool NewBillDraft::paysIntoBank(const QString& method)
{
    // The match is exact, including case, so these texts have to stay equal to the entries in
    // kPaymentMethods.
    return method == QLatin1String("Bank") || method == QLatin1String("Online");
}

void NewBillDraft::setBank(std::optional<BankAccountModel> bank)
{
    if (bank == m_bank)
        return;
    m_bank = std::move(bank);
    emit changed();
}

void NewBillDraft::setReceivedText(QString text)
{
    if (text == m_receivedText)
        return;
    m_receivedText = std::move(text);
    emit changed();
}

void NewBillDraft::setNotes(QString notes)
{
    if (notes == m_notes)
        return;
    m_notes = std::move(notes);
    emit changed();
}

Money NewBillDraft::itemsTotal() const
{
    Money sum;
    for (const TransactionItem& item : m_items)
        sum += item.total();
    return sum;
}

Money NewBillDraft::discountAmount() const
{
    // The percent or amount is resolved against the current lines, so a percent discount moves
    // when a line is edited without being set again.
    return m_adjustments.discountAmount(itemsTotal());
}

Money NewBillDraft::taxAmount() const
{
    return m_adjustments.taxAmount(itemsTotal());
}

Money NewBillDraft::otherChargesAmount() const
{
    return m_adjustments.otherChargesAmount(itemsTotal());
}

Money NewBillDraft::invoiceAmount() const
{
    return m_adjustments.grandTotal(itemsTotal());
}

Money NewBillDraft::receivedAmount() const
{
    // Text typed before switching to credit stays in the field but does not count.
    if (m_paymentMethod == kCredit)
        return {};
    // With an invoice of 500, a blank field gives 500 and "200" gives 200. Unreadable text also
    // gives 500, which is why refusal() has to test the text itself.
    return Money::fromText(m_receivedText.trimmed()).value_or(invoiceAmount());
}

Money NewBillDraft::changeAmount() const
{
    // An invoice of 450 with 500 received gives 50; with 200 received the difference of -250 is
    // raised to 0.
    return std::max(Money{}, receivedAmount() - invoiceAmount());
}

std::optional<QString> NewBillDraft::refusal() const
{
    // The checks run in order and the first that fails is the one reported.
    if (m_items.isEmpty())
        return QStringLiteral("Please add at least one product or item");
    const QString received = m_receivedText.trimmed();
    // This has to look at the text, since receivedAmount() hides an unreadable one behind the
    // invoice amount. Credit is exempt because its text is not read, and blank is exempt because
    // it means paid in full.
    if (m_paymentMethod != kCredit && !received.isEmpty() && !Money::fromText(received))
        return QStringLiteral("The amount received is not a number");
    if (receivedAmount().isNegative())
        return QStringLiteral("The amount received can't be below 0");
    // An account without an id counts as not chosen, matching billPreviewExtra(), which needs the
    // id to write "bankId".
    if (paysIntoBank() && !(m_bank && m_bank->id))
        return kChooseBank;
    return std::nullopt;
}

QVariantMap NewBillDraft::billPreviewExtra() const
{
    QVariantList items;
    items.reserve(m_items.size());
    for (const TransactionItem& item : m_items)
        items.append(QVariant::fromValue(item));
    const QString number = m_billNumber.trimmed();
    QVariantMap m;
    m.insert(QStringLiteral("billNo"), number.isEmpty() ? QStringLiteral("1") : number);
    m.insert(QStringLiteral("date"), m_billDate);
    m.insert(QStringLiteral("party"), m_customer ? QVariant::fromValue(*m_customer) : QVariant());
    m.insert(QStringLiteral("partyName"), m_customer ? m_customer->name : kWalkInName);
    m.insert(QStringLiteral("partyPhone"), m_customer ? m_customer->phoneNumber : QString());
    m.insert(QStringLiteral("customerId"), m_customer && m_customer->id ? QVariant(*m_customer->id) : QVariant());
    m.insert(QStringLiteral("paymentMethod"), m_paymentMethod);
    m.insert(QStringLiteral("items"), items);
    // Adjustments are handed over already worked out, so the flags beside them are true even when
    // a percent was entered: 10 % off 200 goes out as 20 with isDiscountAmount true, not as 10.
    m.insert(QStringLiteral("discount"), discountAmount().toDouble());
    m.insert(QStringLiteral("isDiscountAmount"), true);
    m.insert(QStringLiteral("tax"), taxAmount().toDouble());
    m.insert(QStringLiteral("isTaxAmount"), true);
    m.insert(QStringLiteral("otherCharges"), otherChargesAmount().toDouble());
    m.insert(QStringLiteral("total"), invoiceAmount().toDouble());
    m.insert(QStringLiteral("receivedAmount"), receivedAmount().toDouble());
    m.insert(QStringLiteral("changeAmount"), changeAmount().toDouble());
    m.insert(QStringLiteral("notes"), m_notes.trimmed());
    // m_bank may be left from an earlier choice of method, so the method is tested again;
    // otherwise a cash bill would carry a bank account.
    if (paysIntoBank() && m_bank && m_bank->id) {
        m.insert(QStringLiteral("bankId"), *m_bank->id);
        m.insert(QStringLiteral("bankName"), m_bank->bankName);
    }
    return m;
}

} // namespace tv

#include "moc_new_bill_draft.cpp"
