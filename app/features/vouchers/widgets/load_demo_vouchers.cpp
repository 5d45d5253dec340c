#include "load_demo_vouchers.h"

#include "core/app_context.h"
#include "core/providers/record_store_steps.h"
#include "core/services/business_service.h"
#include "core/widgets/demo_load_dialog.h"
#include "core/widgets/snack_bar.h"
#include "features/vouchers/services/demo_business.h"
#include "features/vouchers/services/voucher_sample_data_seeder.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

QCoro::Task<bool> confirmDemoLoad(QWidget* screen)
{
    DemoLoadQuestion question;
    question.name = QStringLiteral("demoVouchers");
    question.title = translate(QStringLiteral("Load Demo Vouchers?"));
    question.text = translate(QStringLiteral("Sixteen sample vouchers, one of each type, will be saved into a separate demo "
                                             "business. Your live books are not changed."));
    question.cancelLabel = translate(QStringLiteral("Cancel"));
    question.loadLabel = translate(QStringLiteral("Load Demo Vouchers"));
    QCoro::Task<bool> asking = askToLoadDemo(screen, std::move(question));
    co_return co_await std::move(asking);
}

} // namespace

QCoro::Task<DemoVoucherLoad> loadDemoVouchers(QWidget* screen)
{
    QPointer<QWidget> shown(screen);
    DemoVoucherLoad out;
    AppContext& context = AppContext::current();
    // Demo vouchers are records like any other: a counter that may not add them gets none.
    if (!record_store_steps::allowed(context, StoreRight::add)) {
        out.refused = true;
        SnackBar::show(screen, translate(QStringLiteral("Permission denied: This device does not have Add permission.")), SnackKind::error);
        co_return out;
    }
    out.confirmed = co_await confirmDemoLoad(screen);
    if (!out.confirmed)
        co_return out;
    const QString live = co_await context.service<BusinessService>().getActiveBusinessId();
    const std::optional<QString> demo = co_await demo_business::findOrCreate(context, live);
    if (!demo) {
        if (shown)
            SnackBar::show(shown, translate(QStringLiteral("The demo business could not be made: no demo vouchers were saved.")),
                           SnackKind::error);
        co_return out;
    }
    out.businessId = *demo;
    out.saved = co_await VoucherSampleDataSeeder::seedAll16Vouchers(*demo);
    if (shown) {
        if (out.saved > 0)
            SnackBar::show(shown, translate(QStringLiteral("%1 demo vouchers saved in the demo business.")).arg(out.saved), SnackKind::success);
        else
            SnackBar::show(shown, translate(QStringLiteral("No demo vouchers could be saved.")), SnackKind::error);
    }
    co_return out;
}

} // namespace tv
