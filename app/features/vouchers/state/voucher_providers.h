#pragma once
// The named access points through which screens reach the voucher book: the repository, the
// register's filter cells and its list, and one voucher by id.
#include "features/vouchers/models/voucher_filter.h"
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/state/voucher_query_notifier.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

class ProviderScope;
class VoucherRepository;

class VoucherSearchQueryNotifier : public StateNotifier<QString> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

class VoucherFilterTypeNotifier : public StateNotifier<std::optional<VoucherType>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

// "approved", "draft" or "cancelled"; none for every status.
class VoucherFilterStatusNotifier : public StateNotifier<std::optional<QString>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

class VoucherFilterDateRangeNotifier : public StateNotifier<std::optional<VoucherDateRange>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

// Which page of the register shows, from 0; a change of a filter cell goes back to the first.
class VoucherRegisterPageNotifier : public StateNotifier<int> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

// The register's vouchers under its four filter cells. Scrolling on reads just the next page; any
// other read (a filter, a save, a cancel, rows from another counter) reads every page shown so
// far again from the first, so no row above the page in sight is left from before the change.
class VouchersListNotifier : public VoucherQueryNotifier<VoucherModel> {
    Q_OBJECT
public:
    // Vouchers on a page: what the register shows and a little more.
    static constexpr int kPage = 50;

    // Which rows of the newest-first list a read covers.
    struct Span {
        int offset = 0;
        int limit = kPage;
    };

    using VoucherQueryNotifier::VoucherQueryNotifier;

    // Reads again from the first row, up to the end of the page the register reached.
    void invalidate();
    // Reads only the page the page cell now names, to follow the rows already read.
    void readPage();
    // The rows of the next read, and of the answer the state holds (reads run one at a time, and
    // the answer published is always the one of the read started last).
    Span nextSpan();
    Span answered() const { return m_answered; }

    // The book changed beside the register's own reads (a sale booked its voucher): a register
    // on screen (one with watchers) reads its page again; a hidden one is marked stale, and reads
    // when it is next shown.
    void booksChanged();
    bool isStale() const { return m_stale; }
    // Called by a screen about to show the register: reads the page again when it is stale.
    void showing();

protected:
    // A reload of the tables (another counter's rows) is a change: it reads from the first row.
    bool readWanted() const override
    {
        m_pageOnly = false;
        return true;
    }

private:
    bool m_stale = false;
    mutable bool m_pageOnly = false;
    Span m_answered;
};

// One voucher of the active business, or an empty list when it has none of that id.
class SingleVoucherNotifier : public VoucherQueryNotifier<VoucherModel> {
    Q_OBJECT
public:
    using VoucherQueryNotifier::VoucherQueryNotifier;
    std::optional<VoucherModel> voucher() const
    {
        const QList<VoucherModel> list = state().listOrEmpty();
        return list.isEmpty() ? std::nullopt : std::optional(list.first());
    }
};

// The one voucher repository of the scope's application context.
VoucherRepository& voucherRepositoryProvider(ProviderScope& scope);

VoucherSearchQueryNotifier& voucherSearchQueryProvider(ProviderScope& scope);
VoucherFilterTypeNotifier& voucherFilterTypeProvider(ProviderScope& scope);
VoucherFilterStatusNotifier& voucherFilterStatusProvider(ProviderScope& scope);
VoucherFilterDateRangeNotifier& voucherFilterDateRangeProvider(ProviderScope& scope);
VoucherRegisterPageNotifier& voucherRegisterPageProvider(ProviderScope& scope);
// The filter the four cells make together, limited to the page shown.
VoucherFilter voucherRegisterFilter(ProviderScope& scope);
// The same filter over the rows of a span.
VoucherFilter voucherRegisterFilter(ProviderScope& scope, VouchersListNotifier::Span span);

VouchersListNotifier& vouchersListProvider(ProviderScope& scope);
SingleVoucherNotifier& singleVoucherProvider(ProviderScope& scope, const QString& voucherId);
// VouchersListNotifier::booksChanged of the scope's register, when it has one.
void voucherRegisterChanged(ProviderScope& scope);

} // namespace tv
