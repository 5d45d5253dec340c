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

// The register's vouchers under its four filter cells, read again whenever one changes.
class VouchersListNotifier : public VoucherQueryNotifier<VoucherModel> {
    Q_OBJECT
public:
    using VoucherQueryNotifier::VoucherQueryNotifier;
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
// The filter the four cells make together.
VoucherFilter voucherRegisterFilter(ProviderScope& scope);

VouchersListNotifier& vouchersListProvider(ProviderScope& scope);
SingleVoucherNotifier& singleVoucherProvider(ProviderScope& scope, const QString& voucherId);

} // namespace tv
