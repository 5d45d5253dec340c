#include "voucher_providers.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "features/vouchers/data/voucher_repository.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QPointer>

#include <memory>

namespace tv {

VoucherRepository& voucherRepositoryProvider(ProviderScope& scope)
{
    return scope.context().service<VoucherRepository>();
}

VoucherSearchQueryNotifier& voucherSearchQueryProvider(ProviderScope& scope)
{
    return scope.get<VoucherSearchQueryNotifier>([] { return new VoucherSearchQueryNotifier(QString()); }, KeepAlive::yes);
}

VoucherFilterTypeNotifier& voucherFilterTypeProvider(ProviderScope& scope)
{
    return scope.get<VoucherFilterTypeNotifier>([] { return new VoucherFilterTypeNotifier(std::nullopt); }, KeepAlive::yes);
}

VoucherFilterStatusNotifier& voucherFilterStatusProvider(ProviderScope& scope)
{
    return scope.get<VoucherFilterStatusNotifier>([] { return new VoucherFilterStatusNotifier(std::nullopt); }, KeepAlive::yes);
}

VoucherFilterDateRangeNotifier& voucherFilterDateRangeProvider(ProviderScope& scope)
{
    return scope.get<VoucherFilterDateRangeNotifier>([] { return new VoucherFilterDateRangeNotifier(std::nullopt); }, KeepAlive::yes);
}

VoucherRegisterPageNotifier& voucherRegisterPageProvider(ProviderScope& scope)
{
    return scope.get<VoucherRegisterPageNotifier>([] { return new VoucherRegisterPageNotifier(0); }, KeepAlive::yes);
}

VoucherFilter voucherRegisterFilter(ProviderScope& scope)
{
    VoucherFilter filter;
    filter.type = voucherFilterTypeProvider(scope).state();
    filter.status = voucherFilterStatusProvider(scope).state();
    if (const std::optional<VoucherDateRange>& range = voucherFilterDateRangeProvider(scope).state()) {
        filter.start = range->start;
        filter.end = range->end;
    }
    filter.search = voucherSearchQueryProvider(scope).state();
    filter.limit = VouchersListNotifier::kPage;
    filter.offset = qMax(0, voucherRegisterPageProvider(scope).state()) * VouchersListNotifier::kPage;
    return filter;
}

VoucherFilter voucherRegisterFilter(ProviderScope& scope, VouchersListNotifier::Span span)
{
    VoucherFilter filter = voucherRegisterFilter(scope);
    filter.offset = span.offset;
    filter.limit = span.limit;
    return filter;
}

VouchersListNotifier& vouchersListProvider(ProviderScope& scope)
{
    return scope.get<VouchersListNotifier>([&scope] {
        // The list's first read may start while it is being made, before it can be asked its span.
        auto made = std::make_shared<QPointer<VouchersListNotifier>>();
        auto* list = new VouchersListNotifier(scope.context(), QStringLiteral("vouchersList"), [&scope, made](QString businessId) {
            const VouchersListNotifier::Span span = *made ? (*made)->nextSpan() : VouchersListNotifier::Span{};
            return voucherRepositoryProvider(scope).getVouchers(std::move(businessId), voucherRegisterFilter(scope, span));
        });
        *made = list;
        VoucherRegisterPageNotifier& page = voucherRegisterPageProvider(scope);
        const QList<Notifier*> cells{&voucherSearchQueryProvider(scope), &voucherFilterTypeProvider(scope),
                                     &voucherFilterStatusProvider(scope), &voucherFilterDateRangeProvider(scope)};
        // Another filter starts again at the first page; the page's own change reads it.
        for (Notifier* cell : cells)
            QObject::connect(cell, &Notifier::changed, list, [&page, list] {
                if (page.state() != 0)
                    page.setState(0);
                else
                    list->invalidate();
            });
        // Back to the first page is a read from the top; a later one follows the rows read.
        QObject::connect(&page, &Notifier::changed, list, [list, &page] {
            if (page.state() > 0)
                list->readPage();
            else
                list->invalidate();
        });
        return list;
    }, KeepAlive::yes);
}

SingleVoucherNotifier& singleVoucherProvider(ProviderScope& scope, const QString& voucherId)
{
    return scope.get<SingleVoucherNotifier>([&scope, voucherId] {
        return new SingleVoucherNotifier(scope.context(), QStringLiteral("singleVoucher"), [&scope, voucherId](QString businessId)
                                             -> QCoro::Task<QueryOutcome<QList<VoucherModel>>> {
            // Another business's voucher is not shown, even under a known id.
            const std::optional<VoucherModel> voucher = co_await voucherRepositoryProvider(scope).getVoucherById(voucherId);
            QList<VoucherModel> found;
            if (voucher && voucher->businessId == businessId)
                found.append(*voucher);
            co_return QueryOutcome<QList<VoucherModel>>{std::move(found), {}};
        });
    }, KeepAlive::yes, voucherId);
}

void VouchersListNotifier::invalidate()
{
    m_pageOnly = false;
    VoucherQueryNotifier::invalidate();
}

void VouchersListNotifier::readPage()
{
    // Set first: the read may ask for its span before invalidate() returns.
    m_pageOnly = true;
    VoucherQueryNotifier::invalidate();
}

VouchersListNotifier::Span VouchersListNotifier::nextSpan()
{
    const int page = qMax(0, voucherRegisterPageProvider(context().scope()).state());
    m_answered = m_pageOnly ? Span{page * kPage, kPage} : Span{0, (page + 1) * kPage};
    m_pageOnly = false;
    return m_answered;
}

void VouchersListNotifier::booksChanged()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&Notifier::changed))) {
        m_stale = false;
        invalidate();
    } else {
        m_stale = true;
    }
}

void VouchersListNotifier::showing()
{
    if (!m_stale)
        return;
    m_stale = false;
    invalidate();
}

void voucherRegisterChanged(ProviderScope& scope)
{
    if (scope.contains<VouchersListNotifier>())
        vouchersListProvider(scope).booksChanged();
}

} // namespace tv

#include "moc_voucher_providers.cpp"
