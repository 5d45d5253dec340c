/*
 * Shows the agreement deeds of a partnership as a column of cards under a button that adds one.
 * Nothing is read until the tab first comes on screen; follow then connects to the list's notifier
 * and calls refresh. From then on a change of the list, of the partnership or of the theme leads
 * to refresh, which shows the error, loading or empty state or builds the cards anew. New deeds
 * come in through the dialog and reach the cards by way of the notifier.
 */
#include "partnership_agreements_tab.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/agreement_dialog.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kAgreementVersionBlue(0x25, 0x63, 0xEB);
// Used for the button bar and for the list, so that the button ends where the cards end.
constexpr int kAgreementsColumnWidth = 960;

// The deed's own words: shown as they were typed, in every language.
QLabel* agreementDataLabel(const QString& text, const char* look, const char* name, QWidget* parent)
{
    QLabel* label = textLabel(text, look, parent);
    label->setObjectName(QLatin1String(name));
    // Without this a label guesses the format, and typed text that looks like markup would be
    // rendered instead of shown.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("tvData", true);
    return label;
}

} // namespace

AgreementsTab::AgreementsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("agreementsTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The button stands at the end of the cards' column, however wide the window.
    auto* bar = new QWidget(this);
    bar->setObjectName("agreementsBar");
    bar->setMaximumWidth(kAgreementsColumnWidth);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->addStretch(1);
    m_add = new KitButton(translate(QStringLiteral("Add Agreement Deed")), ButtonKind::filled, IconKind::add, bar);
    m_add->setObjectName("agreementsAddButton");
    // Does nothing while no partnership is set. The dialog's task is started detached, as a click
    // handler cannot await it.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (!partnership().id.isEmpty())
            startDetached(openAddAgreementDialog(this->workspace(), partnership()));
    });
    barRow->addWidget(m_add);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(16, 12, 16, 4);
    // The bar takes nearly all the width up to its maximum; beyond that the equal stretches on
    // both sides share the rest and keep it centred.
    top->addStretch(1);
    top->addWidget(bar, 100);
    top->addStretch(1);
    column->addLayout(top);

    m_column = new QWidget;
    m_column->setObjectName("agreementsColumn");
    m_cards = new QVBoxLayout(m_column);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(10);
    QScrollArea* list = scrollColumn(m_column, {.maxWidth = kAgreementsColumnWidth, .margins = QMargins(16, 8, 16, 16)});
    list->setObjectName("agreementsList");
    m_states = new PartnershipTabStates(QStringLiteral("agreements"), this);
    m_states->setContent(list);
    m_states->setEmptyText(translate(QStringLiteral("No agreement deeds recorded.")));
    column->addWidget(m_states, 1);
    // The cards take their colours as they are made: made again in the other look.
    KitTheme::follow(this, [this] {
        // A theme change before the tab was first shown must not read the list; the cards made
        // later take the current colours anyway.
        if (m_following)
            refresh();
    });
}

void AgreementsTab::partnershipChanged()
{
    // Before the first showing there is nothing to redo, as follow does its own refresh.
    if (m_following)
        refresh();
}

void AgreementsTab::onScreenChanged()
{
    if (isOnScreen())
        follow();
}

// The list is read the first time the tab is on screen, then followed for as long as it lives.
void AgreementsTab::follow()
{
    // A second connection would rebuild the cards twice for each change.
    if (m_following)
        return;
    AgreementsListNotifier& agreements = agreementsListProvider(workspace().scope());
    // The handle doubles as the sign that the list is followed, which the theme and partnership
    // handlers check. With the tab as context, the connection ends when the tab is destroyed.
    m_following = connect(&agreements, &Notifier::changed, this, [this] { refresh(); });
    refresh();
}

// Brings the tab in line with the provider's state. The error is checked first, then whether a
// value is there, and both cases return before the cards are touched; the value is dereferenced
// only past these checks.
void AgreementsTab::refresh()
{
    const auto& state = agreementsListProvider(workspace().scope()).state();
    if (state.status == AgreementsListNotifier::State::Status::error) {
        m_states->showError(state.error.value_or(QString()));
        return;
    }
    if (!state.loaded()) {
        m_states->showLoading();
        return;
    }
    // takeAt hands over the layout item but leaves the widget alive as a child of the column, so
    // both are deleted. The loop ends when takeAt returns null.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The old cards are already gone here, so a list that became empty leaves none behind.
    if (state.value->isEmpty()) {
        m_states->showEmpty();
        return;
    }
    for (const AgreementDocumentModel& agreement : *state.value)
        m_cards->addWidget(card(agreement));
    m_states->showContent();
}

// Builds one card as a child of the column widget; the caller puts it into the layout. The colours
// are fixed at this moment, which is why a theme change needs new cards.
QWidget* AgreementsTab::card(const AgreementDocumentModel& agreement)
{
    const ThemeColors& colours = KitTheme::colors();
    auto* card = new QFrame(m_column);
    card->setObjectName("agreementCard");
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, so the border and background do not spread to the labels inside
    // it.
    card->setStyleSheet(QStringLiteral("#agreementCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(colours.card.name(), colours.fieldBorder.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    QLabel* title = agreementDataLabel(agreement.title, "bodyLarge", "agreementTitle", card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title, 1);
    QLabel* version = agreementDataLabel(QStringLiteral("v") + agreement.version, "bodyMedium", "agreementVersion", card);
    // The shared helper turns wrapping on. The version stays on one line, and the title, which has
    // the stretch, wraps in the width that is left.
    version->setWordWrap(false);
    version->setFont(bold);
    version->setStyleSheet(QStringLiteral("color: %1;").arg(kAgreementVersionBlue.name()));
    head->addWidget(version, 0, Qt::AlignTop);
    column->addLayout(head);

    // The status is put in capitals before it is translated, so the translation is looked up under
    // that form: "active" is sought as "ACTIVE". Only the day of the effective date is used, not
    // its time.
    QLabel* facts = textLabel(translate(QStringLiteral("Effective Date: ")) + shownDate(localeProvider().state(), agreement.effectiveDate.date(), QStringLiteral("dd MMM yyyy"))
                                  + translate(QStringLiteral(" • Status: ")) + translate(agreement.status.toUpper()),
                              "bodySmall", card);
    facts->setObjectName("agreementFacts");
    facts->setWordWrap(true);
    column->addWidget(facts);

    // A deed without terms gets no label, so the card ends after the facts.
    if (!agreement.termsContent.isEmpty())
        column->addWidget(agreementDataLabel(agreement.termsContent, "bodyMedium", "agreementTerms", card));
    return card;
}

} // namespace tv

#include "moc_partnership_agreements_tab.cpp"
