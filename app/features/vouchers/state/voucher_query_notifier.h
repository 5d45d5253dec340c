#pragma once
// A read of the voucher book for the active business, published as a list state. Another
// counter's vouchers and cancels arrive as rows of these tables, and what shows is read again.
#include "core/providers/list_state.h"
#include "core/providers/query_notifier.h"

namespace tv {

template <typename Record>
class VoucherQueryNotifier : public QueryNotifier<ListState<Record>> {
public:
    using Read = typename QueryNotifier<ListState<Record>>::Read;

    VoucherQueryNotifier(AppContext& context, QString name, Read read, QObject* parent = nullptr)
        : QueryNotifier<ListState<Record>>(context, std::move(name),
                                           {QStringLiteral("vouchers"), QStringLiteral("voucher_items"), QStringLiteral("voucher_entries"),
                                            QStringLiteral("voucher_audit_logs")},
                                           std::move(read), parent)
    {
    }
};

} // namespace tv
