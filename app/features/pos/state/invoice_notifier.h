#pragma once
// The invoice store: the only writer of the active business's bills and their lines. It holds no
// bills: screens find one through bill_lookup and list them through the bill book's pages, and
// follow changed() (or billChanged) for every bill saved, edited, deleted or restored here and
// every bill that arrives from another counter. A sale is stored in one local transaction with
// everything it moves (its lines, the stock, the open shift, the sales voucher and the queue
// entries of all of them), so a crash leaves all or none.
#include "features/pos/models/invoice_model.h"
#include "features/pos/services/sale_input.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/vouchers/models/voucher_model.h"

#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "core/providers/list_state.h"
#include "core/offline/local_unit_of_work.h"
#include "core/providers/record_store.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;
class ProviderScope;
class SqliteConnection;
class VoucherRepository;
struct VoucherModel;

// What the store publishes: whether its first pass is done (the sales the books refused posted
// again), and how many bill changes it has told of. The record store's list reads as empty.
struct InvoicesState {
    bool ready = false;
    quint64 changes = 0;
    static InvoicesState data(QList<InvoiceModel>) { return {.ready = true}; }
    QList<InvoiceModel> listOrEmpty() const { return {}; }
    bool loaded() const { return ready; }
};

class InvoiceNotifier : public RecordStore<InvoiceModel, InvoicesState> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("invoices");
    static inline const QString kItemsTable = QStringLiteral("invoice_items");
    // The cloud-mirror document of the cashier and payment details of each bill, by bill id.
    static inline const QString kCashierMetaDomain = QStringLiteral("invoice_cashier_meta");
    // Announced to the other counters after a sale; their screens read their bills again.
    static inline const QString kChangedDomain = QStringLiteral("invoices");
    // A burst of notices of changed bills causes one refresh this long after the last one.
    static constexpr std::chrono::milliseconds kReloadDelay{1500};
    // Said when this PC did not keep the bill; the details go to the log.
    static inline const QString kNotSaved = QStringLiteral("The bill could not be saved on this PC. Please try again.");
    // A sale line whose product this PC does not hold: the sale is refused, naming it.
    static inline const QString kProductGone =
        QStringLiteral("\"%1\" is no longer in the stock book. Remove it from the bill or add the product again.");
    // The note of a sale stored whose voucher the books refused: the outcome is done, with this
    // as its reason, and the voucher is posted again until it lands.
    static inline const QString kNotInBooksYet = QStringLiteral("Sale saved. It is not in the books yet; it will be posted again.");

    // Starts its first pass without waiting; reads no bill. When bills of the active business
    // arrive from another counter (at once) or the mirror announces "invoices" or "all" (after
    // kReloadDelay, with the cashier details asked for again), tells its screens.
    explicit InvoiceNotifier(AppContext& context, QObject* parent = nullptr);
    ~InvoiceNotifier() override;

    // The first pass: the sales the books refused posted again, then ready. The backend's bills
    // reach the file through the sync engine's pulls, their lines through the pull's own step
    // (pulled_invoices). Never fails.
    QCoro::Task<> loadInvoices();
    QCoro::Task<> load() override { return loadInvoices(); }
    // The store holds no list to look a bill up in: bill_lookup reads it from the file.
    std::optional<InvoiceModel> record(const QString& id) const = delete;
    // Bills the sync engine has just stored from the backend: their lines are fetched (only
    // theirs, with those of bills pulled before this store was made), then the screens told.
    void billsPulled();
    // Forgets what it keeps for writes (business switch); loading is published.
    void resetState() override;
    // Stops the reload timer and the subscriptions.
    void dispose();

signals:
    // A bill saved, edited, deleted or restored here, or arrived from another counter (its id;
    // empty for a change of several or unknown bills). changed() follows each too.
    void billChanged(const QString& billId);

public:
    // Stores the sale. true when it is stored, or when the same bill (its id) is already stored
    // or being stored; false when the device may not add, or the sale was refused or not stored
    // (the reason in lastError, nothing written). A number held by another bill, stored or being
    // stored, is given afresh. See lastSaved for the bill as stored. A sale whose voucher the
    // books refuse is stored all the same, its outcome done with kNotInBooksYet as its reason.
    QCoro::Task<bool> createInvoice(NewSale sale);
    // The bill of the last createInvoice that stored one, as stored (its final number).
    const std::optional<InvoiceModel>& lastSaved() const { return m_lastSaved; }
    // Whether the last outcome is a bill stored whose sale the books have not taken yet.
    bool lastSaleNotInBooks() const { return lastOutcome().ok() && lastOutcome().reason == kNotInBooksYet; }
    // Posts again, each in a savepoint of one transaction, the sales vouchers the books refused
    // on this counter whose bills are still live and unbooked (one query; nothing when none
    // waits). The next sale and every load of the bills run it too. Never fails.
    QCoro::Task<> postWaitingSales();
    // The number this counter gives its next bill of the active business: "INV-", this counter's
    // tag and a sequence ("INV-K7Q2-0042"), so counters that sell offline at once never share
    // one. Nothing is reserved. Empty when no business is active.
    QCoro::Task<QString> nextBillNumber();
    // Whether another bill of the active business holds this number in this PC's book, which
    // holds the other counters' bills as they arrive. A number typed by hand is checked here
    // before the bill is handed on; a sale stored with a taken number is numbered afresh anyway.
    // False when no business is active or the book can't be read.
    QCoro::Task<bool> isBillNumberTaken(QString number);

    // An edit with returns: the kept lines replace the bill's sold lines (what the sheet does not
    // pass, such as the unit and the batch, carried over from the stored line), each returned
    // line follows them with a negative quantity, the returned goods go back into stock in base
    // units, units put on beyond those sold (an exchange) go out of it, and the refund is booked,
    // all in one transaction with their queue entries. The new total and the refund are worked
    // out here from the stored bill by BillReturnEdit::figuresOf, as the sheet shows them; a call
    // that disagrees with them, changes the discount or tax, or returns more than was sold is
    // refused. Cash goes back only up to what was paid beyond the new total (the paid amount
    // follows); the rest of the refund comes off the customer's balance. An exchange that raises
    // the bill books its extra as a sale of the bill: a customer owes it, on a bill without one
    // it is taken now where the sale's money went; the status then follows what is paid of the
    // new total, whatever status is passed. Returned lines of earlier edits stay on the bill.
    // Every line is checked before anything is written. false (reason in lastError) when refused
    // or not stored. What alongside writes (the shift's booking of the cash handed back or taken)
    // is stored in the edit's transaction too.
    QCoro::Task<bool> updateInvoice(QString invoiceId, QList<KeptLine> kept, QList<ReturnedLine> returned, QString status,
                                    Money discount, Money refundAmount, Money taxAmount, Money totalAmount, WritesAlongside alongside = {});
    // "paid" books what is still unpaid of the bill as a payment received and makes it fully
    // paid, "unpaid" takes back what was received (a customer's bill only) and makes it owed;
    // marking a bill with the status it has stores and books nothing. Any other status is
    // stored and books nothing. Status, paid amount and entry in one transaction.
    QCoro::Task<bool> updatePaymentStatus(QString invoiceId, QString status);
    // The bill goes to the recycle bin and everything it moved is taken back in one transaction:
    // its stock comes back, its sales voucher is cancelled, the ledger entries booked for it are
    // removed and, while its shift is open, the shift forgets it.
    QCoro::Task<bool> deleteInvoice(QString invoiceId);
    // Puts a deleted bill back from its recycle-bin copy, with everything its delete took back:
    // its stock out again, a new sales voucher, its ledger entries and its place in the shift
    // (while that shift is this counter's open one). A bill that is already live: true, nothing
    // written. Keys that are no bill column are not stored.
    QCoro::Task<bool> restoreInvoice(QJsonObject data);

    // What the tax authority answered a bill posted after its sale: its status ("accepted",
    // "sandbox_accepted", "rejected", "pending_upload" or "to_check") and, when accepted, the
    // authority's number and QR text (a sandbox test keeps its number only), on
    // the stored bill with its queue entry (the other counters learn it by sync). A bill that is
    // already accepted keeps its number: true, nothing written. A system step, not a cashier's
    // edit: no edit right is asked. false when the bill is gone or was not stored.
    QCoro::Task<bool> recordFbrOutcome(QString invoiceId, QString status, std::optional<QString> irn,
                                       std::optional<QString> qrCode);

    // The key of a deleted bill's recycle-bin copy under which the ledger entries its delete
    // removed are kept, for the restore.
    static inline const QString kRemovedEntriesKey = QStringLiteral("removed_ledger_entries");
    // Where a deleted bill's copy goes (the recycle bin), written in the delete's own local
    // transaction; nothing is kept without one.
    using RecycleBinSink = std::function<LocalUnitOfWork(RecycleBinNotifier::NewItem, const QString& business)>;
    void setRecycleBin(RecycleBinSink keep) { m_recycleBin = std::move(keep); }

protected:
    void placeNew(const InvoiceModel& stored) override;

private:
    // Tells the screens that this bill (or, for an empty id, some bills) changed.
    void tellChanged(const QString& billId);
    // The refresh kReloadDelay after the last of a burst of notices.
    void reloadSoon();
    // The lines of the bills pulled_invoices holds, fetched one run at a time; bills the backend
    // could not be asked about wait for the next pull.
    QCoro::Task<> fetchPulledLines();
    // Bills of the business with no line in the file (at most kMostLinelessBills): their lines
    // are fetched on the first pass.
    static QStringList billsWithoutLines(SqliteConnection& c, const QString& businessId);
    static constexpr int kMostLinelessBills = 1000;
    // What a burst of mirror notices comes to: the cashier details asked for again when the
    // backend is reached, then the screens told.
    QCoro::Task<> refreshChanged();
    void watchChanges();
    // What follows a committed action that posted or cancelled vouchers: the voucher's own
    // follow-up, and the views of the rows the posting wrote beside their stores.
    void afterVouchersChanged(const QList<VoucherModel>& vouchers);
    // The screens told of the stored bill.
    void showStored(const InvoiceModel& bill);

    RecycleBinSink m_recycleBin;

    // Stores one action's rows in one transaction; false when not stored, with the outcome set
    // and one log line (the operation's prefix and what was not stored).
    QCoro::Task<bool> storeBillUnit(LocalUnitOfWork unit, QString errorPrefix, QString notStored);
    // The live bill of the active business that a change is about, with its lines; none (the
    // outcome says it is gone, the log has the prefix) when there is none. Throws once the
    // context is gone.
    QCoro::Task<std::optional<InvoiceModel>> liveBillForChange(QString invoiceId, QString errorPrefix);
    // After an edit of a bill is stored: its push, and the screens told.
    void showEditedBill(const QString& invoiceId);
    // The sales voucher's save as a step of the bill's transaction, in a savepoint of its own: a
    // voucher the books refuse is logged and left out (out stays empty), never the bill with it,
    // and kept on this PC to be posted again (postWaitingSales).
    LocalUnitOfWork keptVoucherWrites(VoucherRepository& vouchers, VoucherModel draft, QString tag,
                                      std::shared_ptr<std::optional<VoucherModel>> out);
    // The voucher stored in a savepoint of the open transaction; none (logged, nothing of it
    // written) when the books refuse it.
    static std::optional<VoucherModel> storeInSavepoint(SqliteConnection& conn, VoucherRepository& vouchers, const VoucherModel& draft,
                                                        const QString& tag);
    // The outcome of a stored bill whose sales voucher, of this amount, did or did not land.
    void setStoredOutcome(bool booked, Money voucherAmount);
    // postWaitingSales on the business and tag a caller already has; the vouchers that landed.
    QList<VoucherModel> postWaitingSalesOf(const QString& business, const QString& tag);
    // A voucher of a bill's change (a payment marked, a return) as a step of the change's own
    // transaction: a voucher the books refuse refuses the change. Throws once the context is gone.
    QCoro::Task<LocalUnitOfWork> changeVoucherWrites(VoucherModel draft, std::shared_ptr<std::optional<VoucherModel>> out);

    // Whether the book holds the bill, live, under this id: one lookup by key, never a walk of a list.
    bool isStoredBill(const QString& id);
    // The highest sequence this counter has used under its prefix in the business.
    qint64 lastBillSequence(SqliteConnection& c, const QString& business, const QString& prefix);

    QSet<QString> m_inFlightIds;
    QSet<QString> m_inFlightNumbers;
    // Business and prefix → the highest sequence this counter has used: read from the book once,
    // then kept here (a number handed out may not be committed when the next is asked for).
    QHash<QString, qint64> m_lastSequence;
    std::optional<InvoiceModel> m_lastSaved;
    QTimer m_reloadTimer;
    // A fetch of pulled bills' lines is running; bills told meanwhile make it run once more.
    bool m_fetchingLines = false;
    bool m_fetchAgain = false;
    QMetaObject::Connection m_mirrorChanges;
    QMetaObject::Connection m_rowsPulled;
};

InvoiceNotifier& invoicesProvider(ProviderScope& scope);
InvoiceNotifier& invoicesProvider();

// The net sales of the current calendar month over bills in hand: the bills of this month that
// are no return and not returned, at their amount after returns (the record's rule, which
// bill_figures::monthSales counts in SQL; kept as that query's reference).
Money monthlySalesTotal(const QList<InvoiceModel>& bills, const QDateTime& now);
// The same read from the book (bill_figures::monthSales) for the active business: loading until
// read, read again after each change of the bills here or pulled.
class MonthlySalesTotalNotifier : public QueryNotifier<QueryState<Money>> {
    Q_OBJECT
public:
    using QueryNotifier::QueryNotifier;
};
MonthlySalesTotalNotifier& monthlySalesTotalProvider(ProviderScope& scope);

} // namespace tv
