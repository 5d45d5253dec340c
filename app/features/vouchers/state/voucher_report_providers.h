#pragma once
// The four books of the accounting reports for the active business. The day book is kept by its
// day, the cash and bank books by their period; a key read once is read again only when the book
// changed, and a key no screen shows holds no rows and reads nothing until one shows it again.
#include "features/vouchers/models/voucher_book_rows.h"
#include "features/vouchers/models/voucher_filter.h"
#include "features/vouchers/state/voucher_query_notifier.h"

#include <QtCore/QDateTime>
#include <QtCore/QMetaMethod>

namespace tv {

class ProviderScope;

class TrialBalanceReportNotifier : public VoucherQueryNotifier<TrialBalanceRow> {
    Q_OBJECT
public:
    using VoucherQueryNotifier::VoucherQueryNotifier;
};

// A book of one day or period. Shown on a screen (it has watchers), it reads again at once when
// the book changes; hidden, it is marked stale, by a change and by a pull alike, and reads when
// a screen next shows it.
template <typename Row>
class VoucherBookReportNotifier : public VoucherQueryNotifier<Row> {
public:
    using VoucherQueryNotifier<Row>::VoucherQueryNotifier;

    // A voucher was saved or cancelled beside the book's own reads.
    void booksChanged()
    {
        if (watched()) {
            m_stale = false;
            this->invalidate();
        } else {
            m_stale = true;
        }
    }
    bool isStale() const { return m_stale; }
    // Called by a screen that shows the book: reads it again when it is stale.
    void showing()
    {
        if (!m_stale)
            return;
        m_stale = false;
        this->invalidate();
    }
    // Called by a screen that stopped showing the book: when no other one shows it, its rows
    // are dropped and it reads again when it is next shown, so the days and periods once picked
    // hold no books.
    void released()
    {
        if (watched())
            return;
        m_stale = true;
        this->setState({});
    }

protected:
    bool readWanted() const override { return watched(); }
    void readPassedOver() override { m_stale = true; }

private:
    bool watched() const { return this->isSignalConnected(QMetaMethod::fromSignal(&Notifier::changed)); }

    bool m_stale = false;
};

class DayBookReportNotifier : public VoucherBookReportNotifier<DayBookRow> {
    Q_OBJECT
public:
    using VoucherBookReportNotifier::VoucherBookReportNotifier;
};

class CashBookReportNotifier : public VoucherBookReportNotifier<VoucherBookLine> {
    Q_OBJECT
public:
    using VoucherBookReportNotifier::VoucherBookReportNotifier;
};

class BankBookReportNotifier : public VoucherBookReportNotifier<VoucherBookLine> {
    Q_OBJECT
public:
    using VoucherBookReportNotifier::VoucherBookReportNotifier;
};

TrialBalanceReportNotifier& trialBalanceReportProvider(ProviderScope& scope);
// Keyed by the calendar day: any time of one day gives the same book.
DayBookReportNotifier& dayBookReportProvider(ProviderScope& scope, const QDateTime& day);
CashBookReportNotifier& cashBookReportProvider(ProviderScope& scope, const VoucherDateRange& range);
BankBookReportNotifier& bankBookReportProvider(ProviderScope& scope, const VoucherDateRange& range);

// A voucher was saved or cancelled: the trial balance reads again, and every day, cash and bank
// book read so far reads again on screen or is marked stale.
void voucherReportBooksChanged(ProviderScope& scope);

} // namespace tv
