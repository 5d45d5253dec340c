/*
 * Puts a partnership's profit distributions on screen as a list of cards inside a tab. The tab
 * finds its notifier in follow() once it is on screen, and each change then runs refresh(), which
 * hands rows and currency to the list and picks the loading, empty or content page. The list works
 * in two steps: makeCard() builds a card with blank labels, and bindRecord() finds those labels by
 * object name and fills them from one record.
 */
#include "partnership_distribution_tab.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_payout_views.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace amounts = partnership_amounts;

namespace {

// In a right-to-left line the sign would jump to the number's other side ("%60.0").
QString sharePercent(double share)
{
    const QString shown = amounts::percent(share);
    // The direction is read at each call, so a card already bound keeps its text until it is bound
    // again.
    return localeProvider().state().isRightToLeft() ? bidi_text::leftToRight(shown) : shown;
}

} // namespace

DistributionCardList::DistributionCardList(QWidget* parent) : PartnershipRecordList(QStringLiteral("distributionCardList"), parent) {}

// The object names given here are the keys bindRecord() searches for, and it uses the results
// without a null check, so a name has to change in both places.
QWidget* DistributionCardList::makeCard(QWidget* parent)
{
    auto* card = new PayoutCardFrame("distributionCard", parent);
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);

    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* name = new ElidedLabel(QString(), "titleSmall", 1, card);
    name->setObjectName("distributionCardName");
    name->setProperty("tvData", true);
    name->setStyleSheet(QStringLiteral("font-weight: bold; background: transparent; border: none;"));
    who->addWidget(name);
    auto* detail = new ElidedLabel(QString(), "bodySmall", 1, card);
    detail->setObjectName("distributionCardDetail");
    who->addWidget(detail);
    // Only the name column has a stretch factor, so it takes the spare width and its labels are
    // the ones that elide, while the figures keep their size.
    line->addLayout(who, 1);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    figures->addWidget(payoutCardLabel("distributionCardAmount", "titleSmall", card, Qt::AlignTrailing | Qt::AlignVCenter));
    figures->addWidget(payoutCardLabel("distributionCardDate", "bodySmall", card, Qt::AlignTrailing | Qt::AlignVCenter));
    line->addLayout(figures);
    return card;
}

void DistributionCardList::bindRecord(QWidget* card, const ProfitDistributionModel& r)
{
    card->findChild<ElidedLabel*>("distributionCardName")->setFullText(r.partnerName);
    // The method is a code of the book: its capitals are what the statements print.
    card->findChild<ElidedLabel*>("distributionCardDetail")
        ->setFullText(translate(QStringLiteral("Method: ")) + translate(r.distributionMethod.toUpper()) + QStringLiteral(" • ") +
                      translate(QStringLiteral("Share: ")) + sharePercent(r.sharePercentage));
    auto* amount = card->findChild<QLabel*>("distributionCardAmount");
    amount->setText(amounts::money(currency(), r.netDistributable));
    // The colour is applied while binding, which is why a theme change has to bind the cards
    // again.
    paintPayoutLabel(amount, payout_colours::teal(), true);
    auto* day = card->findChild<QLabel*>("distributionCardDate");
    day->setText(amounts::date(r.distributedDate, QStringLiteral("dd MMM yyyy")));
    paintPayoutLabel(day, payout_colours::grey());
}

ProfitDistributionTab::ProfitDistributionTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("profitDistributionTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    m_list = new DistributionCardList(this);
    m_pages = new PartnershipTabStates(QStringLiteral("distributions"), this);
    m_pages->setContent(m_list);
    column->addWidget(m_pages);
    // Refilling runs bindRecord() again for the new colours; the rows themselves stay as they are.
    KitTheme::follow(this, [this] { m_list->refill(); });
}

// follow() returns early once a notifier is held, so the refresh here is what brings a changed
// currency to the cards when the list itself has not notified.
void ProfitDistributionTab::partnershipChanged()
{
    follow();
    if (m_source)
        refresh();
}

void ProfitDistributionTab::onScreenChanged()
{
    follow();
}

// m_source is a QPointer and turns null when the notifier is destroyed. The next call then
// connects to the new one, and since the old connection ended with its sender, refresh() is not
// connected twice.
void ProfitDistributionTab::follow()
{
    // The rows are read the first time the tab is shown (again after a reset of the providers),
    // and then only when the list changes.
    if (!isOnScreen() || m_source)
        return;
    auto& rows = distributionsListProvider(workspace().scope());
    m_source = &rows;
    connect(&rows, &Notifier::changed, this, &ProfitDistributionTab::refresh);
    // The signal reports later changes only, so the state the notifier already has is shown by
    // hand.
    refresh();
}

void ProfitDistributionTab::refresh()
{
    DistributionsListNotifier* rows = m_source.data();
    if (!rows)
        return;
    const DistributionsListNotifier::State& state = rows->state();
    // Loading is tested first, so the value is not looked at until the read has ended.
    if (state.isLoading()) {
        m_pages->showLoading();
        return;
    }
    // A failed read says the same as an empty one: there is nothing the user can act on.
    if (state.status == DistributionsListNotifier::State::Status::error || !state.value || state.value->isEmpty()) {
        // The old rows are dropped as well as covered, so rowTotal() agrees with the empty page.
        m_list->setRows({}, partnership().currency);
        m_pages->showEmpty(translate(QStringLiteral("No profit distributions recorded yet.")));
        return;
    }
    m_list->setRows(*state.value, partnership().currency);
    m_pages->showContent();
}

} // namespace tv

#include "moc_partnership_distribution_tab.cpp"
