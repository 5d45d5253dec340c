/*
 * Shows the partnership's loss sharing method and, on request, previews how its latest open loss
 * is divided among the partners. simulate() is a coroutine: it waits for the calculations and the
 * partners, picks a loss, asks the repository for the shares and builds the result rows. The tab,
 * the page or the selected partnership may change during a wait, so it holds guarded pointers and
 * a copy of the partnership. partnershipChanged() renews the method line and discards the previous
 * result.
 */
#include "partnership_loss_tab.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_settings_mark.h"
#include "features/partnerships/widgets/partnership_settings_row.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

const QColor kLossRed{0xEF, 0x44, 0x44};

// The list once it is read (or failed); false when the notifier went away meanwhile.
template <typename N>
QCoro::Task<bool> lossListSettled(QPointer<N> list)
{
    // The pointer is taken by value so that it lives in the coroutine's frame, and it is tested
    // again after each change because the list may be gone by then. A failed read also ends the
    // loop and returns true, so callers still have to check the status.
    while (list && list->state().isLoading())
        co_await qCoro(list.data(), &Notifier::changed);
    co_return bool(list);
}

// "PROPORTIONAL": the stored method as the card names it.
QString lossMethodWord(const QString& method)
{
    // Case is ignored when matching: "equal" becomes the translated "EQUAL", while an unlisted
    // "custom" is shown untranslated as "CUSTOM".
    const QString upper = method.toUpper();
    if (upper == u"PROPORTIONAL" || upper == u"AGREEMENT" || upper == u"EQUAL")
        return translate(upper);
    return upper;
}

QLabel* lossCell(const QString& text, const char* look, QWidget* parent, Qt::Alignment alignment = {})
{
    QLabel* label = textLabel(text, look, parent, alignment);
    label->setWordWrap(true);
    return label;
}

} // namespace

LossManagementTab::LossManagementTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("lossManagementTab");
    auto* column = new QWidget(this);
    auto* content = new QVBoxLayout(column);
    content->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(column);
    card->setObjectName("lossPolicyCard");
    card->setProperty("tvRole", "card");
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(20, 20, 20, 20);
    lines->setSpacing(12);
    content->addWidget(card);
    content->addStretch(1);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(new PartnershipSettingsMark(IconKind::shield, kLossRed, card), 0, Qt::AlignVCenter);
    QLabel* title = lossCell(translate(QStringLiteral("Partnership Loss Absorption Policy")), "title", card);
    title->setObjectName("lossPolicyTitle");
    heading->addWidget(title, 1);
    lines->addLayout(heading);

    m_method = lossCell(QString(), "bodyLarge", card);
    m_method->setObjectName("lossMethod");
    m_method->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lines->addWidget(m_method);
    QLabel* explanation = lossCell(translate(QStringLiteral("When business net profit is negative (Loss), the deficit is absorbed by the partners "
                                                        "capital ledger in accordance with the registered loss sharing ratio or carried "
                                                        "forward into future profitable periods.")),
                               "bodyMedium", card);
    explanation->setObjectName("lossExplanation");
    lines->addWidget(explanation);

    m_simulate = new KitButton(translate(QStringLiteral("Simulate Loss Allocation")), ButtonKind::filled, IconKind::refresh, card);
    m_simulate->setObjectName("lossSimulateButton");
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_simulate);
    buttonRow->addStretch(1);
    lines->addLayout(buttonRow);
    // The coroutine runs on after the click handler returns, so the tab can be destroyed while it
    // is waiting.
    connect(m_simulate, &QPushButton::clicked, this, [this] { startDetached(simulate()); });

    m_result = new QWidget(card);
    m_result->setObjectName("lossSimulation");
    m_resultRows = new QVBoxLayout(m_result);
    m_resultRows->setContentsMargins(0, 4, 0, 0);
    m_resultRows->setSpacing(8);
    // Hidden until a simulation has something to show, so the empty area takes no room in the
    // card.
    m_result->hide();
    lines->addWidget(m_result);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scrollColumn(column, ScrollColumnParams{.maxWidth = 760, .margins = {16, 16, 16, 16}}));
    // Fills the method line for the first time. It comes last because it uses the method label,
    // the result area and its layout.
    partnershipChanged();
}

void LossManagementTab::partnershipChanged()
{
    m_method->setText(translate(QStringLiteral("Active Loss Sharing Method: %1")).arg(lossMethodWord(partnership().lossSharingMethod)));
    // Shares worked out for another partnership, or before a change, are not this one's.
    clearSimulation();
}

void LossManagementTab::clearSimulation()
{
    // takeAt() removes an item without deleting it, and a layout item does not own its widget, so
    // each is released separately. Always taking index 0 works because the remaining items move
    // up.
    while (QLayoutItem* item = m_resultRows->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_result->hide();
}

// Once the waits for the lists are over and the tab still exists, each way out first clears the
// busy state. An added early return must do the same, or the button stays locked.
QCoro::Task<> LossManagementTab::simulate()
{
    // The busy flag doubles as the guard against a second run while one is waiting.
    if (m_simulate->isBusy())
        co_return;
    QPointer<LossManagementTab> self(this);
    ProviderScope& scope = workspace().scope();
    QPointer<QWidget> page(workspace().page());
    // A copy, because partnership() may give another one after a wait. Its id later decides
    // whether the result still belongs on screen, and its currency formats the amounts.
    const PartnershipModel shown = partnership();
    m_simulate->setBusy(true);
    clearSimulation();

    // What the tab needs is read only once it is asked for.
    QPointer<ProfitCalculationsNotifier> calculations(&profitCalculationsProvider(scope));
    QPointer<PartnersListNotifier> partners(&partnersListProvider(scope));
    auto calculationsRead = lossListSettled(calculations);
    const bool haveCalculations = co_await std::move(calculationsRead);
    auto partnersRead = lossListSettled(partners);
    const bool havePartners = co_await std::move(partnersRead);
    // Nothing of the tab may be touched before this test: if it was deleted during the waits, even
    // clearing the busy state would use freed memory.
    if (!self)
        co_return;
    // Only one message is kept: a missing list comes first, then a failed read of the
    // calculations, then one of the partners. A non-empty error skips the search and the preview
    // below.
    QString error;
    if (!haveCalculations || !havePartners)
        error = translate(QStringLiteral("Error: "));
    else if (calculations->state().status == ProfitCalculationsNotifier::State::Status::error)
        error = translate(QStringLiteral("Error: ")) + calculations->state().error.value_or(QString());
    else if (partners->state().status == PartnersListNotifier::State::Status::error)
        error = translate(QStringLiteral("Error: ")) + partners->state().error.value_or(QString());

    std::optional<ProfitCalculationModel> loss;
    if (error.isEmpty())
        // Newest first: the first loss not yet distributed is the latest one.
        for (const ProfitCalculationModel& c : calculations->state().value.value_or(QList<ProfitCalculationModel>{}))
            if (c.netProfitLoss().isNegative() && c.status != u"distributed") {
                // Copied out of the list, since the loss is still needed after the next wait. With
                // results of +500, then -200 already distributed, then -80 not distributed, the
                // -80 is chosen.
                loss = c;
                break;
            }
    // Finding no open loss is a good outcome, not an error, so it is told in a snack bar on the
    // workspace page and the result area stays hidden.
    if (error.isEmpty() && !loss) {
        m_simulate->setBusy(false);
        if (page)
            SnackBar::show(page, translate(QStringLiteral("No active loss deficit found in current period. Business is profitable!")),
                           SnackKind::success);
        co_return;
    }

    QueryOutcome<QList<ProfitDistributionModel>> preview;
    if (error.isEmpty()) {
        // A named local keeps the partners alive in the coroutine's frame until the preview has
        // been awaited.
        const QList<PartnerModel> partnerList = partners->state().value.value_or(QList<PartnerModel>{});
        auto shares = partnershipRepositoryProvider(scope).computeDistributionPreview(*loss, partnerList);
        preview = co_await std::move(shares);
        // The second wait needs its own test, as the tab may have gone since the first.
        if (!self)
            co_return;
        if (!preview.ok())
            error = preview.error;
    }
    // Released before the id is compared, so the button works again even when the result is
    // dropped. If the user moved from one partnership to another during the wait, the shares of
    // the first are not shown under the second.
    m_simulate->setBusy(false);
    if (partnership().id != shown.id)
        co_return;

    m_result->show();
    // An error takes the place of the whole breakdown, and returning here keeps the code below
    // from reading a loss or shares that were not obtained.
    if (!error.isEmpty()) {
        QLabel* refused = lossCell(error, "bodyMedium", m_result);
        refused->setObjectName("lossSimulationError");
        refused->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
        m_resultRows->addWidget(refused);
        co_return;
    }
    const QString& currency = shown.currency;
    m_resultRows->addWidget(partnershipSettingsDivider(m_result));
    QLabel* caption = lossCell(translate(QStringLiteral("How this loss falls to the partners:")), "bodyMedium", m_result);
    caption->setObjectName("lossSimulationCaption");
    m_resultRows->addWidget(caption);
    auto* period = new QWidget(m_result);
    auto* periodCells = new QHBoxLayout(period);
    periodCells->setContentsMargins(0, 0, 0, 0);
    periodCells->setSpacing(12);
    // The period as its title was typed.
    auto* title = new ElidedLabel(loss->periodTitle, "bodyLarge", 2, period);
    title->setObjectName("lossSimulationPeriod");
    title->setProperty("tvData", true);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    periodCells->addWidget(title, 1);
    // The total keeps its sign, so the loss is printed from the negative net result itself.
    QLabel* total = textLabel(partnership_amounts::money(currency, loss->netProfitLoss()), "bodyLarge", period);
    total->setObjectName("lossSimulationTotal");
    total->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kLossRed.name()));
    periodCells->addWidget(total);
    m_resultRows->addWidget(period);
    // One line for each share the repository returned, in its order. The name takes the spare
    // width and elides after two lines, while the percentage and amount keep their size.
    for (const ProfitDistributionModel& row : *preview.value) {
        auto* line = new QWidget(m_result);
        line->setObjectName("lossShareRow");
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(12);
        auto* name = new ElidedLabel(row.partnerName, "bodyLarge", 2, line);
        name->setObjectName("lossShareName");
        name->setProperty("tvData", true);
        cells->addWidget(name, 1);
        QLabel* share = textLabel(partnership_amounts::percent(row.sharePercentage), "bodyMedium", line);
        share->setObjectName("lossSharePercent");
        cells->addWidget(share);
        QLabel* amount = textLabel(partnership_amounts::money(currency, row.allocatedAmount), "bodyLarge", line);
        amount->setObjectName("lossShareAmount");
        amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kLossRed.name()));
        // A figure reads left to right in Urdu too.
        amount->setLayoutDirection(Qt::LeftToRight);
        cells->addWidget(amount);
        m_resultRows->addWidget(line);
    }
}

} // namespace tv

#include "moc_partnership_loss_tab.cpp"
