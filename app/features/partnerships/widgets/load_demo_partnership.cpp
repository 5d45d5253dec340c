/*
 * Asks for consent, seeds the demo partnership and tells the outcome in a snack bar.
 * loadDemoPartnership awaits each step before the next: the question, the id of the active
 * business, then the seeder, which gets that id and the partnership repository. The result is
 * filled along the way, so a refusal returns it with empty ids and no error, a failure adds the
 * error text, and a success adds both ids.
 */
#include "load_demo_partnership.h"

#include "core/app_context.h"
#include "core/services/business_service.h"
#include "core/widgets/demo_load_dialog.h"
#include "core/widgets/snack_bar.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/services/partnership_sample_seeder.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

QCoro::Task<bool> confirmDemoLoad(QWidget* screen)
{
    DemoLoadQuestion question;
    question.name = QStringLiteral("demoPartnership");
    question.title = translate(QStringLiteral("Load Demo Partnership?"));
    question.text = translate(QStringLiteral("A demo partnership with three partners, their capital, a distributed profit and two payouts "
                                             "will be saved into a separate demo business. Your live books are not changed."));
    question.cancelLabel = translate(QStringLiteral("Cancel"));
    question.loadLabel = translate(QStringLiteral("Load Demo Partnership"));
    QCoro::Task<bool> asking = askToLoadDemo(screen, std::move(question));
    co_return co_await std::move(asking);
}

} // namespace

QCoro::Task<DemoPartnershipLoad> loadDemoPartnership(QWidget* screen)
{
    // The screen may be destroyed while this coroutine waits. The pointer is then null and the
    // snack bar is skipped, but the result is still filled and returned.
    QPointer<QWidget> shown(screen);
    DemoPartnershipLoad out;
    AppContext& context = AppContext::current();
    out.confirmed = co_await confirmDemoLoad(screen);
    if (!out.confirmed)
        co_return out;
    const QString live = co_await context.service<BusinessService>().getActiveBusinessId();
    QCoro::Task<QueryOutcome<partnership_sample_seeder::SeededDemo>> seeding =
        partnership_sample_seeder::seedDemoPartnership(context.service<PartnershipRepository>(), live);
    const QueryOutcome<partnership_sample_seeder::SeededDemo> seeded = co_await std::move(seeding);
    if (!seeded.ok()) {
        // One text serves both the caller and the snack bar: the translated lead-in followed by
        // the seeder's own error.
        out.error = translate(QStringLiteral("Error loading demo partnership: ")) + seeded.error;
        if (shown)
            SnackBar::show(shown, out.error, SnackKind::error);
        co_return out;
    }
    // The value is read only after ok() has been checked above.
    out.businessId = seeded.value->businessId;
    out.partnershipId = seeded.value->partnershipId;
    if (shown)
        SnackBar::show(shown,
                       translate(QStringLiteral("Successfully populated demo partnership with 3 partners, capital ledger, P&L calculation, and payouts!")),
                       SnackKind::success);
    co_return out;
}

} // namespace tv
