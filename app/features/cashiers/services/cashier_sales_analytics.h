#pragma once
// The arithmetic behind the owner's cashier reports: per-cashier summaries of a period, a day by
// day audit and a before/after comparison of one cashier's working window. Pure functions over
// the bills the cashier sales book reads (compact, shared copies of the stored bills); they hold
// no state, read no storage and never fail. All times are compared in local time.
#include "core/models/cashier_allocation_model.h"
#include "features/cashiers/services/report_cashier_name.h"
#include "core/utils/money.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tv {

struct CashierBillLine {
    QString productName;
    double quantity = 0;
    Money unitPrice;
    Money totalPrice;
};

// One stored bill as the cashier reports read it.
struct CashierBill {
    QString id;
    QString invoiceNumber;
    std::optional<QString> customerId;
    std::optional<QString> cashierName;
    std::optional<QString> cashierSlot;
    std::optional<QString> returnedFromInvoiceId;
    std::optional<QString> partyName;
    std::optional<QString> shiftId;
    // The stored texts ("paid", "Bank Transfer").
    QString status;
    QString paymentMethod;
    Money paidAmount;
    Money effectiveNetTotal;
    // As stored on the bill (zero when none).
    Money discount;
    Money taxAmount;
    Money otherCharges;
    // The sold lines' charged amounts (the stored total less tax and charges plus the discount
    // when no line was sold): read only for a bill with a discount, tax or charges, the only
    // bills that show it; zero on the others.
    Money computedSubtotal;
    QDateTime createdAt;
    std::vector<CashierBillLine> lines;

    // A return bill: it names the bill it returns (even as empty text) or its status is "returned".
    bool isReturn() const;
    // |effectiveNetTotal|.
    Money billNet() const;
};
using CashierBillRef = std::shared_ptr<const CashierBill>;
using CashierBills = std::vector<CashierBillRef>;

// A picked period: from the first day's local midnight up to, not including, the day after the last.
struct CashierDateRange {
    QDate first;
    QDate last;
    bool operator==(const CashierDateRange&) const = default;
};

struct CashierSlotBreakdown {
    QString slotLabel;
    int billCount = 0;
    Money netSales;
};

struct CashierProductSale {
    QString productName;
    double quantity = 0;
    Money amount;
    // Newest first, one per sold line.
    QList<QDateTime> soldAt;
    // Distinct, newest bill first.
    QStringList billNumbers;
};

struct CashierSalesSummary {
    QString cashierName;
    int billCount = 0;
    int returnCount = 0;
    Money grossSales;
    Money returnsTotal;
    Money netSales;
    Money cashSales;
    Money bankSales;
    Money creditSales;
    // Sales and return bills of the period, newest first.
    CashierBills invoices;
    // Highest amount first.
    QList<CashierProductSale> products;
    // Highest net first ("slots" is a Qt keyword).
    QList<CashierSlotBreakdown> timeSlots;
};

struct CashierDayBreakdown {
    int billCount = 0;
    Money netSales;
    int returnCount = 0;
    Money returnsTotal;
};

struct WholeTrackingDateGroup {
    QDate day;
    // "05 Mar 2025 (Wed)".
    QString dateLabel;
    int billCount = 0;
    Money netSales;
    int returnCount = 0;
    Money returnsTotal;
    // Normalised cashier name → figures, in order of first appearance (newest bill first).
    QList<std::pair<QString, CashierDayBreakdown>> cashiers;
    CashierBills invoices;
};

struct ShiftWindowMetrics {
    QString label;
    int billCount = 0;
    int returnCount = 0;
    Money returnsTotal;
    Money netSales;
    double unitsSold = 0;
    Money avgBill;
};

struct CashierBeforeAfterComparison {
    QString cashierName;
    std::optional<QDateTime> windowStart;
    std::optional<QDateTime> windowEnd;
    ShiftWindowMetrics before;
    ShiftWindowMetrics cashierWork;
    ShiftWindowMetrics after;
    ShiftWindowMetrics storeTotal;
    Money deltaNetSales;
    Money deltaAvgBill;
};

inline const QString kUnscheduledSlot = QStringLiteral("Unscheduled / General");

QString resolveInvoiceSlotLabel(const CashierBill& bill, const QList<CashierAllocationModel>& allocations);

// resolveInvoiceSlotLabel for many bills against one roster: a slot depends only on the cashier
// and the local minute of the sale, so each pair is worked out once. Not shared across threads.
class CashierSlotResolver {
public:
    explicit CashierSlotResolver(const QList<CashierAllocationModel>& allocations);
    ~CashierSlotResolver();
    CashierSlotResolver(const CashierSlotResolver&) = delete;
    CashierSlotResolver& operator=(const CashierSlotResolver&) = delete;

    QString labelOf(const CashierBill& bill);

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// The slot label of every bill of a list against one roster, each bill resolved once, so the
// summaries and the sales sheet's slot choices share one answer per change of the bills or the
// roster: texts holds each label once, of[i] is the place in texts of bill i's label.
struct CashierSlotLabels {
    QStringList texts;
    std::vector<int> of;
};
CashierSlotLabels resolveCashierSlotLabels(const CashierBills& bills, const QList<CashierAllocationModel>& allocations);

// rangeKey "today", "7d" or anything else (all); a custom range replaces it.
QList<CashierSalesSummary> computeCashierSalesSummaries(const CashierBills& invoices, const QList<CashierAllocationModel>& allocations,
                                                        const QString& rangeKey, std::optional<CashierDateRange> customRange = std::nullopt,
                                                        std::optional<QString> slotFilter = std::nullopt);
// The same with "now" given (today's and the last seven days' bounds follow it).
QList<CashierSalesSummary> computeCashierSalesSummaries(const CashierBills& invoices, const QList<CashierAllocationModel>& allocations,
                                                        const QString& rangeKey, std::optional<CashierDateRange> customRange,
                                                        std::optional<QString> slotFilter, const QDateTime& now);

// The same with the bills' slot labels given (worked out against the same roster for exactly
// these invoices).
QList<CashierSalesSummary> computeCashierSalesSummaries(const CashierBills& invoices, const CashierSlotLabels& labels,
                                                        const QString& rangeKey, std::optional<CashierDateRange> customRange,
                                                        std::optional<QString> slotFilter, const QDateTime& now);

QList<WholeTrackingDateGroup> buildWholeTrackingDateGroups(const CashierBills& invoices, std::optional<CashierDateRange> range,
                                                           std::optional<QString> cashierFilter, const QString& searchQuery);

CashierBeforeAfterComparison computeCashierBeforeAfterComparison(const CashierBills& invoices, const QString& cashierName,
                                                                 std::optional<CashierDateRange> range, const QString& rangeKey);
CashierBeforeAfterComparison computeCashierBeforeAfterComparison(const CashierBills& invoices, const QString& cashierName,
                                                                 std::optional<CashierDateRange> range, const QString& rangeKey,
                                                                 const QDateTime& now);

// The local instants a period covers: from `from` (none: from the first bill) up to, not
// including, `until` (none: no end, so bills dated ahead still count). "today" starts at local
// midnight, "7d" six days before it; a custom range runs from its first day's midnight to the
// midnight after its last day; any other key is unbounded.
struct CashierPeriodBounds {
    std::optional<QDateTime> from;
    std::optional<QDateTime> until;
};
CashierPeriodBounds cashierPeriodBounds(const QString& rangeKey, std::optional<CashierDateRange> customRange, const QDateTime& now);

// A quantity as the cashier views print it: 3 → "3", 2.5 → "2.50".
QString formatCashierQuantity(double value);

} // namespace tv
