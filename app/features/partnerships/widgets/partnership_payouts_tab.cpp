/*
 * Lists the payouts and offers the button that records a new one. PayoutCardList makes blank cards
 * and fills them from records, while PayoutsTab decides which page is seen. The tab takes up its
 * provider the first time it is on screen, then redraws on every change the provider announces.
 * The object names given in makeCard() are what bindRecord() finds the labels by, so the two must
 * be changed together.
 */
#include "partnership_payouts_tab.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_payout_views.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "features/partnerships/widgets/payout_dialog.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace amounts = partnership_amounts;

PayoutCardList::PayoutCardList(QWidget* parent) : PartnershipRecordList(QStringLiteral("payoutCardList"), parent) {}

// A label that differs from the stored type marks the type as known, so the comparison alone
// decides whether to translate.
QString PayoutCardList::typeText(const PayoutModel& payout)
{
    const QString label = payout.typeLabel();
    // Only the labels of the known types are texts of the app; any other type is the book's own
    // word and is shown as stored.
    if (label != payout.payoutType)
        return translate(label);
    return label;
}

// Example: method "cash" without a reference gives "CASH (Direct)" after the type and bullet. The
// method is upper-cased but not translated, while "Direct" is.
QString PayoutCardList::detailText(const PayoutModel& payout)
{
    const QString reference = payout.referenceNo ? *payout.referenceNo : translate(QStringLiteral("Direct"));
    const QString method = payout.paymentMethod.toUpper() + QStringLiteral(" (") + reference + u')';
    // In an Urdu line the method and its reference read as one left-to-right run, so the
    // brackets stay around the reference.
    const bool rightToLeft = AppContext::hasCurrent() && localeProvider().state().isRightToLeft();
    return typeText(payout) + QStringLiteral(" • ") + (rightToLeft ? bidi_text::leftToRight(method) : method);
}

// Builds the card's structure without any record: texts, icon and theme colours are left to
// bindRecord().
QWidget* PayoutCardList::makeCard(QWidget* parent)
{
    auto* card = new PayoutCardFrame("payoutCard", parent);
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(14, 12, 16, 12);
    line->setSpacing(12);

    auto* mark = new QLabel(card);
    mark->setObjectName("payoutCardMark");
    mark->setFixedSize(36, 36);
    mark->setAlignment(Qt::AlignCenter);
    line->addWidget(mark);

    auto* what = new QVBoxLayout;
    what->setSpacing(2);
    auto* title = new ElidedLabel(QString(), "titleSmall", 1, card);
    title->setObjectName("payoutCardTitle");
    title->setProperty("tvData", true);
    // Holds no theme colour, so it can be set once here and need not be repeated for each record.
    title->setStyleSheet(QStringLiteral("font-weight: bold; background: transparent; border: none;"));
    what->addWidget(title);
    auto* detail = new ElidedLabel(QString(), "bodySmall", 1, card);
    detail->setObjectName("payoutCardDetail");
    what->addWidget(detail);
    line->addLayout(what, 1);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    figures->addWidget(payoutCardLabel("payoutCardAmount", "titleSmall", card, Qt::AlignTrailing | Qt::AlignVCenter));
    figures->addWidget(payoutCardLabel("payoutCardDate", "bodySmall", card, Qt::AlignTrailing | Qt::AlignVCenter));
    line->addLayout(figures);
    return card;
}

// Sets every text and colour that depends on the record or the theme, with no condition around any
// of them. Keep it so: a card bound a second time must not show parts of its previous payout.
void PayoutCardList::bindRecord(QWidget* card, const PayoutModel& p)
{
    const QColor orange = payout_colours::orange();
    auto* mark = card->findChild<QLabel*>("payoutCardMark");
    mark->setPixmap(makeIcon(IconKind::callMade, orange, 20).pixmap(20, 20));
    // Half of the mark's fixed 36 pixels, which makes the background a circle.
    mark->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 18px;").arg(KitTheme::rgba(orange, 0.12)));
    card->findChild<ElidedLabel*>("payoutCardTitle")->setFullText(p.partnerName + QStringLiteral(" • ") + p.voucherNo);
    card->findChild<ElidedLabel*>("payoutCardDetail")->setFullText(detailText(p));
    auto* amount = card->findChild<QLabel*>("payoutCardAmount");
    amount->setText(amounts::money(currency(), p.amount));
    paintPayoutLabel(amount, orange, true);
    auto* day = card->findChild<QLabel*>("payoutCardDate");
    day->setText(amounts::date(p.payoutDate, QStringLiteral("dd MMM yyyy")));
    paintPayoutLabel(day, payout_colours::grey());
}

PayoutsTab::PayoutsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("payoutsTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_list = new PayoutCardList(this);
    m_pages = new PartnershipTabStates(QStringLiteral("payouts"), this);
    m_pages->setContent(m_list);
    column->addWidget(m_pages, 1);

    // The page's main action stays under the list at the trailing edge, clear of the cards.
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_disburse = new KitButton(translate(QStringLiteral("Disburse Payout")), ButtonKind::filled, IconKind::payments, this);
    m_disburse->setObjectName("payoutsDisburseButton");
    connect(m_disburse, &QPushButton::clicked, this, &PayoutsTab::disburse);
    actions->addWidget(m_disburse);
    column->addLayout(actions);
    // The cards take their icon and text colours while being bound, so a change of theme has to
    // bind them again.
    KitTheme::follow(this, [this] { m_list->refill(); });
}

// follow() does nothing once a source is held, so the redraw that brings in the new partnership's
// currency is asked for here.
void PayoutsTab::partnershipChanged()
{
    follow();
    if (m_source)
        refresh();
}

void PayoutsTab::onScreenChanged()
{
    follow();
}

// Leaves early while the tab is hidden, which puts off the first read until someone looks.
// m_source is a QPointer and turns null if the notifier is destroyed, so a later call can then
// connect anew.
void PayoutsTab::follow()
{
    if (!isOnScreen() || m_source)
        return;
    auto& payouts = payoutsListProvider(workspace().scope());
    m_source = &payouts;
    connect(&payouts, &Notifier::changed, this, &PayoutsTab::refresh);
    // Draws what the provider already holds, as the signal covers only what happens afterwards.
    refresh();
}

// Loading is tested before error, so a state that reports loading shows the spinner whatever else
// it carries. Only after both is the value looked at.
void PayoutsTab::refresh()
{
    // The pointer may have been cleared since the connection was made.
    if (!m_source)
        return;
    const PayoutsListNotifier::State& state = m_source->state();
    if (state.isLoading()) {
        m_pages->showLoading();
        return;
    }
    if (state.status == PayoutsListNotifier::State::Status::error) {
        m_pages->showError(state.error.value_or(QString()));
        return;
    }
    if (!state.value || state.value->isEmpty()) {
        // Empties the list as well as hiding it, so cards of earlier payouts do not linger behind
        // the message.
        m_list->setPayouts({}, partnership().currency);
        m_pages->showEmpty(translate(QStringLiteral("No payout disbursements recorded.")));
        return;
    }
    m_list->setPayouts(*state.value, partnership().currency);
    m_pages->showContent();
}

// Opens the dialog as a detached task that outlives this call, and enables the button again when
// the dialog's task has finished.
void PayoutsTab::disburse()
{
    // One dialog at a time: the button rests until the one it opened has closed.
    m_disburse->setEnabled(false);
    // The lambda captures nothing on purpose. A coroutine copies its parameters into its own
    // frame, but captures stay in the lambda object, which is gone at the end of this statement
    // while the dialog is still open.
    startDetached([](QPointer<PayoutsTab> self, PartnershipWorkspace* workspace, PartnershipModel partnership) -> QCoro::Task<> {
        auto shown = openRecordPayoutDialog(*workspace, std::move(partnership));
        co_await std::move(shown);
        // The tab can be destroyed while the dialog is open. The QPointer is then null and there
        // is no button left to enable.
        if (self)
            self->m_disburse->setEnabled(true);
    }(QPointer<PayoutsTab>(this), &workspace(), partnership()));
}

} // namespace tv

#include "moc_partnership_payouts_tab.cpp"
