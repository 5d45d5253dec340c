/*
 * Shows how one calculation's profit or loss falls to the partners, and posts it when the user
 * confirms. The partners are read and the shares worked out before the dialog is built, so it
 * opens with its final figures or with the reason there are none. A refusal or a zero amount still
 * opens the dialog, with a notice in place of the breakdown and the post button disabled. The page
 * and the provider scope are held through guarded pointers and checked again after each wait, as
 * either can go away meanwhile. A successful post invalidates the providers whose figures it may
 * have changed.
 */
#include "profit_distribution_dialog.h"

#include "core/providers/provider_scope.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "features/partnerships/widgets/partnership_pnl_row.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace amounts = partnership_amounts;

namespace {

// The preview's rows, or why there are none (the partners could not be read, the shares do not
// add up, no active partner, …).
struct Preview {
    QList<ProfitDistributionModel> rows;
    QString refusal;
};

// Two reads in order, the second needing the partners from the first; a failure at either ends it
// with no rows and the reason in refusal. Callers tell success by the empty refusal, not by the
// rows. The models are taken by value because the coroutine's frame must own them across its
// waits.
QCoro::Task<Preview> previewFor(PartnershipRepository* repository, PartnershipModel partnership, ProfitCalculationModel calculation)
{
    const QueryOutcome<QList<PartnerModel>> partners = co_await repository->getPartners(partnership.id);
    if (!partners.ok())
        co_return Preview{{}, translate(QStringLiteral("Error: ")) + partners.error};
    const QueryOutcome<QList<ProfitDistributionModel>> preview = co_await repository->computeDistributionPreview(calculation, *partners.value);
    if (!preview.ok())
        co_return Preview{{}, preview.error};
    co_return Preview{*preview.value, {}};
}

QLabel* notice(const QString& text, QWidget* parent)
{
    // The dark theme takes the lighter amber, so the text stays readable on a dark card. Fill and
    // border are the same colour at 10% and 35% opacity.
    const QColor amber = KitTheme::colors().dark ? QColor(0xFB, 0xBF, 0x24) : QColor(0xB4, 0x53, 0x09);
    QLabel* label = textLabel(text, "bodyMedium", parent);
    label->setObjectName("pnlDistNotice");
    label->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 10px;")
                             .arg(amber.name(), KitTheme::rgba(amber, 0.10), KitTheme::rgba(amber, 0.35)));
    return label;
}

} // namespace

QCoro::Task<> openDistributeProfitDialog(PartnershipWorkspace& workspace, PartnershipModel partnership, ProfitCalculationModel calculation)
{
    // Both guards are taken before the first wait; the workspace reference itself is not touched
    // after it.
    QPointer<QWidget> page = workspace.page();
    QPointer<ProviderScope> scope = &workspace.scope();
    PartnershipRepository* repository = &partnershipRepositoryProvider(*scope);

    // Worked out once, as the dialog opens; posting stores exactly the rows shown.
    const Preview preview = co_await previewFor(repository, partnership, calculation);
    // With the page or its scope gone there is nothing to open the dialog over, so the work ends
    // without a message.
    if (!page || !scope)
        co_return;

    // The reference stays good across the waits below, since partnership is a by-value parameter
    // kept in the coroutine's frame.
    const QString& currency = partnership.currency;
    const Money net = calculation.netProfitLoss();
    const bool loss = net.isNegative();
    // A loss is shared whole, while a profit is shared only in its distributable part. A net of
    // -500 gives shared -500; a net of 1000 with a distributable profit of 0 gives shared 0, which
    // counts as nothing to share.
    const Money shared = loss ? net : calculation.distributableProfit();
    const bool nothingToShare = !loss && !shared.isPositive();
    const bool canPost = preview.refusal.isEmpty() && !nothingToShare;

    auto* dialog = new PartnershipDialog(translate(QStringLiteral("Distribute Profit to Partners")), page);
    dialog->setObjectName("profitDistributionDialog");
    dialog->setScrollable(true);
    dialog->setFixedCardWidth(480);
    QVBoxLayout* content = dialog->contentLayout();
    content->setSpacing(10);

    const QString totalText = loss ? translate(QStringLiteral("Total Loss to Share: %1")).arg(amounts::money(currency, shared))
                                   : translate(QStringLiteral("Total Distributable: %1")).arg(amounts::money(currency, shared));
    // Not being able to post comes before the loss: a refused loss shows its total in the pending
    // tone, not the loss tone.
    const PnlTone totalTone = !canPost ? PnlTone::pending : loss ? PnlTone::loss : PnlTone::distributable;
    QLabel* total = textLabel(totalText, "bodyLarge", dialog);
    total->setObjectName("pnlDistTotal");
    total->setProperty("tone", pnlToneName(totalTone));
    total->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(pnlToneColor(totalTone).name()));
    content->addWidget(total);

    // Tested before the refusal, so a break-even period shows this text even when the preview was
    // refused as well.
    if (nothingToShare) {
        content->addWidget(notice(translate(QStringLiteral("This period calculation has no distributable profit and no loss (break-even, or all of "
                                                           "the profit is kept as reserve). There is nothing to distribute.")),
                                  dialog));
    } else if (!preview.refusal.isEmpty()) {
        content->addWidget(notice(preview.refusal, dialog));
    } else {
        QLabel* heading = textLabel(translate(loss ? QStringLiteral("Loss Sharing Breakdown:") : QStringLiteral("Distribution Breakdown:")),
                                    "fieldLabel", dialog);
        heading->setObjectName("pnlDistHeading");
        content->addWidget(heading);
        for (const ProfitDistributionModel& row : preview.rows) {
            const QString label = row.partnerName + QStringLiteral(" (") + amounts::percent(row.sharePercentage) + QStringLiteral("):");
            QWidget* shown =
                pnlRow("pnlDistRow", label, amounts::money(currency, row.netDistributable), false, loss ? PnlTone::loss : PnlTone::plain, dialog);
            // The partner's name, as it was entered.
            shown->findChild<QLabel*>("pnlRowLabel")->setProperty("tvData", true);
            setPnlFigureBold(shown, true);
            shown->setStyleSheet(pnlStyleSheet());
            content->addWidget(shown);
        }
    }

    dialog->addCancel(translate(QStringLiteral("Cancel")));
    // A copy of the rows alone, so the save action captures what was displayed and not the whole
    // preview.
    const QList<ProfitDistributionModel> rows = preview.rows;
    // The action answers with the error text, or with an empty string once the rows are stored. A
    // failed write returns before any provider is invalidated.
    dialog->addSave(translate(QStringLiteral("Post Distribution")), [repository, scope, calculation, rows]() -> QCoro::Task<QString> {
        const PartnershipWrite written = co_await repository->executeProfitDistribution(calculation, rows);
        if (!written.ok())
            co_return written.error;
        // The scope may have gone while the write ran. The distribution is stored all the same;
        // only the refresh is skipped.
        if (scope) {
            profitCalculationsProvider(*scope).invalidate();
            partnersListProvider(*scope).invalidate();
            capitalLedgerProvider(*scope).invalidate();
            distributionsListProvider(*scope).invalidate();
            profitAccountsProvider(*scope).invalidate();
            liveCashSummaryProvider(*scope).invalidate();
            auditLogsProvider(*scope).invalidate();
        }
        co_return QString();
    });
    dialog->saveButton()->setEnabled(canPost);

    const bool accepted = co_await openAndAwaitAccepted(QPointer<AppDialog>(dialog));
    // The page is checked once more because it can close while the dialog is open, and the message
    // needs it as its parent.
    if (accepted && page)
        SnackBar::show(page,
                       translate(loss ? QStringLiteral("The loss has been shared among the partners.")
                                      : QStringLiteral("The profit has been distributed to the partners.")),
                       SnackKind::success);
}

} // namespace tv
