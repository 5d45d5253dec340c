/*
 * Carries a previewed bill from the built sale to the stored invoice as one coroutine. saveOnce()
 * answers true at once for a stored bill, waits on saveEnded while m_saving is set, and otherwise
 * runs performSave(). That builds the sale, stores it, reports a tax bill, takes the bill as
 * stored, writes the result into the preview's shared state and then empties the basket. The
 * preview can close during any of these waits, so members are touched after a wait only while a
 * guard pointer still holds.
 */
#include "bill_save_once.h"

#include "features/pos/services/bill_lookup.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/services/saved_bill_report.h"

#include "core/app_context.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>

namespace tv {

namespace {

const QString kBillNotSaved = QStringLiteral("The bill could not be saved. Please try again.");

// The number is taken only from a bill with this id, as the last saved one may belong to another
// sale. With nullopt the caller falls back to the number the sale was built with.
std::optional<QString> saveOnceStoredNumber(const QString& billId, const std::optional<InvoiceModel>& readBack)
{
    const InvoiceNotifier& bills = invoicesProvider();
    if (const std::optional<InvoiceModel>& last = bills.lastSaved(); last && last->id == billId)
        return last->invoiceNumber;
    if (readBack && readBack->id == billId)
        return readBack->invoiceNumber;
    return std::nullopt;
}

} // namespace

BillSaveOnce::BillSaveOnce(const BillPreviewInput& input, BillPreviewState& state, SaleBuilder build, QObject* parent)
    : QObject(parent), m_input(input), m_state(state), m_build(std::move(build))
{
    // A bill opened from the book has its number already; a new one has none until performSave()
    // stores it.
    if (m_input.isExistingInvoice)
        m_storedNo = m_input.billNo;
}

void BillSaveOnce::setStore(Store store, ErrorReader lastError, NumberReader storedNumber)
{
    m_store = std::move(store);
    m_errorOf = std::move(lastError);
    m_numberOf = std::move(storedNumber);
}

QCoro::Task<bool> BillSaveOnce::saveOnce()
{
    // Two ways to be stored already: an earlier save of this preview set isSaved, or the bill came
    // from the book. Neither may reach the store again.
    if (m_state.isSaved || m_input.isExistingInvoice)
        co_return true;
    if (m_saving) {
        // The save in flight answers for this request too.
        const bool stored = co_await qCoro(this, &BillSaveOnce::saveEnded);
        co_return stored;
    }
    QCoro::Task<bool> saving = performSave();
    const bool stored = co_await saving;
    co_return stored;
}

QCoro::Task<bool> BillSaveOnce::performSave()
{
    // Turns null if this object is destroyed while a wait below is suspended. Keep the check
    // before any use of a member after a co_await, m_state included, since it belongs to the
    // preview.
    const QPointer<BillSaveOnce> self(this);
    m_lastError.clear();
    setSaving(true);
    // What follows a stored basket bill is read now: the preview may be gone by then.
    const bool fromBasket = m_input.isFromPos;
    std::optional<QString> heldBillId;
    bool stored = false;
    QString reason;
    try {
        if (fromBasket)
            heldBillId = cartProvider().state().heldBillId;
        NewSale sale = m_build();
        // Copied out before the sale is moved into the store; afterwards its fields can no longer
        // be relied on.
        const QString billNumber = sale.billNumber;
        const std::optional<QString> cashierName = sale.cashierName, cashierSlot = sale.cashierSlot;
        const bool taxBill = sale.invoiceMode == QLatin1String("fbr");
        // A copy, because the report to the authority still needs the id when the preview and its
        // state are gone.
        const QString billId = m_state.draftInvoiceId;
        const bool ownStore = bool(m_store);
        // The store is copied into this coroutine, so the function being awaited stays alive even
        // if the object that held it does not.
        Store store = ownStore ? m_store : Store([](NewSale s) { return invoicesProvider().createInvoice(std::move(s)); });
        QCoro::Task<bool> storing = store(std::move(sale));
        stored = co_await storing;
        // Reported once it is stored, and the receipt waits for the answer: the authority never
        // holds an invoice the books lack, and a fiscal number reaches the print.
        if (stored && taxBill) {
            QCoro::Task<SavedBillReport> reporting = reportSavedBill(billId);
            const SavedBillReport report = co_await reporting;
            if (self)
                m_report = report;
        }
        if (self && stored) {
            // The bill just written; a tax bill is read back, with the authority's answer on it.
            const std::optional<InvoiceModel>& written = invoicesProvider().lastSaved();
            // The invoice store's last bill serves without another read only when the default
            // store wrote it, it has this id and no tax answer was added since. In the other cases
            // the bill is read from the database.
            if (!taxBill && !ownStore && written && written->id == billId) {
                m_storedBill = written;
            } else {
                QCoro::Task<std::optional<InvoiceModel>> reading = bill_lookup::byId(AppContext::current().scope(), billId);
                std::optional<InvoiceModel> readBack = co_await reading;
                if (self)
                    m_storedBill = std::move(readBack);
            }
        }
        // Checked anew: the report and the read-back above are further waits in which the preview
        // may have closed.
        if (self && stored) {
            m_state.isSaved = true;
            m_state.savedInvoiceId = m_state.draftInvoiceId;
            m_state.savedCashierName = cashierName;
            m_state.savedCashierSlot = cashierSlot;
            // The number actually stored wins over the one asked for: a sale built as 105 but
            // stored as 106 shows 106. Without any answer, as from an own store with no reader,
            // 105 stays.
            std::optional<QString> number;
            if (m_numberOf)
                number = m_numberOf(m_state.draftInvoiceId);
            else if (!ownStore)
                number = saveOnceStoredNumber(m_state.draftInvoiceId, m_storedBill);
            m_storedNo = number.value_or(billNumber);
            if (!ownStore) {
                const InvoiceNotifier& bills = invoicesProvider();
                // The flag speaks of the store's latest sale, so it counts only if that sale is
                // this bill.
                m_notInBooks = bills.lastSaleNotInBooks() && bills.lastSaved() && bills.lastSaved()->id == m_state.draftInvoiceId;
            }
        } else if (self) {
            if (m_errorOf)
                reason = m_errorOf();
            else if (!ownStore)
                reason = invoicesProvider().lastError().value_or(QString());
        }
    } catch (...) {
        notice(QStringLiteral("Error saving bill: "), error_hooks::currentExceptionText());
        stored = false;
    }
    // Done even when the preview is gone, from values read before the save. It has its own try: a
    // failure here is noted, but the sale is stored and the answer must stay true.
    if (stored && fromBasket) {
        try {
            if (heldBillId && !heldBillId->isEmpty()) {
                QCoro::Task<bool> deleting = posHoldsProvider().deleteHold(*heldBillId);
                co_await deleting;
            }
            cartProvider().clearCart();
        } catch (...) {
            notice(QStringLiteral("Error clearing the sold basket: "), error_hooks::currentExceptionText());
        }
    }
    // Without the object there is no state to set and no signal to send; the caller still gets the
    // answer.
    if (!self)
        co_return stored;
    // An exception leaves no reason behind, so it ends in the generic text too.
    if (!stored)
        m_lastError = reason.isEmpty() ? kBillNotSaved : reason;
    // Cleared before the signals: a slot that calls saveOnce() after a failure then starts a new
    // save instead of waiting for an end that is already being told.
    setSaving(false);
    if (stored)
        emit saved();
    // Sent on failure as well, or the requests waiting in saveOnce() would never resume.
    emit saveEnded(stored);
    co_return stored;
}

void BillSaveOnce::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit savingChanged(saving);
}

bool BillSaveOnce::isSaving() const
{
    return m_saving;
}

QString BillSaveOnce::lastError() const
{
    return m_lastError;
}

std::optional<QString> BillSaveOnce::storedBillNo() const
{
    return m_storedNo;
}

} // namespace tv

#include "moc_bill_save_once.cpp"
