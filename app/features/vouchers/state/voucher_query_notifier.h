#pragma once
// A read of the voucher book for the active business, published as a list state: loading (with
// the last list), the list, or the read's failure. It reads on creation and again on every
// invalidate(); an answer overtaken by a newer read is dropped. The application reset (business
// switch, clearing all data) empties it and reads again, so it never shows another business's book.
#include "features/vouchers/data/voucher_query_outcome.h"

#include "core/app_context.h"
#include "core/providers/list_state.h"
#include "core/providers/notifier.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>

#include <functional>

namespace tv {

template <typename Record>
class VoucherQueryNotifier : public StateNotifier<ListState<Record>> {
public:
    // Called with the active business id, never an empty one: without a business the list is empty.
    using Read = std::function<QCoro::Task<VoucherQueryOutcome<QList<Record>>>(QString businessId)>;

    VoucherQueryNotifier(AppContext& context, QString name, Read read, QObject* parent = nullptr)
        : StateNotifier<ListState<Record>>({}, parent), m_context(context), m_read(std::move(read))
    {
        QPointer<VoucherQueryNotifier> self(this);
        AppResetService::FeatureStore store;
        store.name = std::move(name);
        store.resetState = [self] {
            if (self)
                self->forgetAndRead();
        };
        // Another counter's vouchers and cancels arrive as rows: what shows is read again.
        store.tables = {QStringLiteral("vouchers"), QStringLiteral("voucher_items"), QStringLiteral("voucher_entries"),
                        QStringLiteral("voucher_audit_logs")};
        store.load = [self] { return readAgain(self); };
        context.service<AppResetService>().registerStore(std::move(store), this);
        invalidate();
    }

    void invalidate()
    {
        const int generation = ++m_generation;
        this->setState(ListState<Record>{ListState<Record>::Status::loading, this->state().list, std::nullopt});
        startDetached(compute(QPointer<VoucherQueryNotifier>(this), generation));
    }

private:
    // The rows of the business or the data that was there are dropped at once, not kept beside
    // the loading state, so no screen shows them while the new book is read.
    void forgetAndRead()
    {
        this->setState({});
        invalidate();
    }

    static QCoro::Task<> readAgain(QPointer<VoucherQueryNotifier> self)
    {
        if (self)
            self->invalidate();
        co_return;
    }

    static bool current(const QPointer<VoucherQueryNotifier>& self, int generation) { return self && self->m_generation == generation; }

    static QCoro::Task<> compute(QPointer<VoucherQueryNotifier> self, int generation)
    {
        AppContext& context = self->m_context;
        const Read read = self->m_read;
        try {
            const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
            if (!current(self, generation))
                co_return;
            if (business.isEmpty()) {
                self->setState(ListState<Record>::data({}));
                co_return;
            }
            VoucherQueryOutcome<QList<Record>> answer = co_await read(business);
            if (!current(self, generation))
                co_return;
            if (answer.ok())
                self->setState(ListState<Record>::data(std::move(*answer.value)));
            else
                self->fail(answer.error);
        } catch (...) {
            if (current(self, generation))
                self->fail(error_hooks::currentExceptionText());
        }
    }

    void fail(const QString& why)
    {
        ListState<Record> failed = this->state();
        failed.status = ListState<Record>::Status::error;
        failed.error = why;
        this->setState(std::move(failed));
    }

    AppContext& m_context;
    Read m_read;
    int m_generation = 0;
};

} // namespace tv
