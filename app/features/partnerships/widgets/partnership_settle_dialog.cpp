/*
 * Shows the live cash figures, lets the user set a reserve percentage, and on confirming turns the
 * net profit into a saved calculation and a distribution to the partners. showFigures() takes in
 * new figures and keeps them in m_figures, which showSplit() and offerConfirm() then read.
 * settle() does the work in a fixed order: read the figures again, save the calculation, preview
 * the partners' rows, execute them. It answers with an empty string or the reason it stopped.
 * openSettleLiveProfitDialog() opens the dialog and, once it is accepted, reports what was paid.
 */
#include "partnership_settle_dialog.h"

#include "core/providers/provider_scope.h"
#include "core/utils/clock.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/stacking_row.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/services/partnership_live_settlement.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_dashboard_colours.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace amounts = partnership_amounts;
namespace settlement = partnership_live_settlement;

namespace {

// A label and its figure on one line, the figure under it where the line is too narrow.
QLabel* figureRow(QVBoxLayout* into, QWidget* parent, const QString& caption, const char* name, QWidget** row = nullptr)
{
    auto* line = new StackingRow(parent);
    QLabel* label = textLabel(caption, "bodyMedium", line);
    label->setWordWrap(false);
    QLabel* value = textLabel(QString(), "bodyMedium", line);
    value->setObjectName(QLatin1String(name));
    value->setWordWrap(false);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    line->row()->addWidget(label);
    line->row()->addStretch(1);
    line->row()->addWidget(value);
    into->addWidget(line);
    // Gives the caller the whole line, so the caption and the figure can be hidden together, as is
    // done for the amount already settled.
    if (row)
        *row = line;
    return value;
}

void colour(QLabel* label, const QColor& c)
{
    // Replaces the label's whole style sheet, so it can be called again whenever the colour
    // changes. The bold of a figure is set on its font and therefore survives.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
}

// Invalidates a provider only if the scope already holds it. Calling provider(scope) without the
// check could create one just to mark it stale. N is deduced from the provider function passed in.
template <typename N>
void readAgainIfMade(ProviderScope& scope, N& (*provider)(ProviderScope&))
{
    if (scope.contains<N>())
        provider(scope).invalidate();
}

} // namespace

PartnershipSettleDialog::PartnershipSettleDialog(PartnershipWorkspace& workspace, PartnershipModel partnership, const LiveCashSummary& shown,
                                                 QWidget* parent)
    : PartnershipDialog(translate(QStringLiteral("Settle & Distribute Live Profit")), parent), m_workspace(workspace),
      m_partnership(std::move(partnership))
{
    setObjectName("partnershipSettleDialog");
    // Laid out as the page it opens over, which follows the language.
    if (parent)
        setLayoutDirection(parent->layoutDirection());
    else
        setLayoutDirection(localeProvider().state().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    setTitleIcon(IconKind::sparkle);
    setScrollable(true);
    QVBoxLayout* content = contentLayout();
    content->setSpacing(8);

    QLabel* intro = textLabel(translate(QStringLiteral("Captures real-time cash flow from Talvoro Cash Book to calculate and distribute "
                                                       "earned net profits to partners:")),
                              "bodySmall", this);
    intro->setObjectName("settleIntro");
    content->addWidget(intro);
    m_in = figureRow(content, this, translate(QStringLiteral("Total Cash Inflow:")), "settleCashIn");
    colour(m_in, partnership_colours::green);
    m_out = figureRow(content, this, translate(QStringLiteral("Total Cash Outflow:")), "settleCashOut");
    // The inflow, outflow and settled colours are set once here; the net profit's colour depends
    // on its value and is left to showFigures().
    colour(m_out, partnership_colours::red);
    m_settled = figureRow(content, this, translate(QStringLiteral("Already Settled & Distributed:")), "settleAlreadySettled", &m_settledRow);
    colour(m_settled, partnership_colours::blueGrey);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    content->addWidget(rule);
    m_net = figureRow(content, this, translate(QStringLiteral("Net Distributable Profit:")), "settleNetProfit");

    // Holds everything that makes sense only with a profit to settle, so showFigures() can hide
    // the reserve field and the split in one call.
    m_settleBox = new QWidget(this);
    auto* box = new QVBoxLayout(m_settleBox);
    box->setContentsMargins(0, 4, 0, 0);
    box->setSpacing(6);
    m_reserve = new LabeledField({.label = translate(QStringLiteral("Retained Reserve % (Business Reinvestment)")), .icon = IconKind::percent},
                                 m_settleBox);
    m_reserve->setObjectName("settleReserveField");
    // Set before textChanged is connected, so it does not trigger showSplit(); the first split is
    // drawn by showFigures() at the end.
    m_reserve->setText(QStringLiteral("10"));
    // Only a hint for on-screen keyboards. It does not restrict what can be typed, so the raw text
    // is what reaches the settlement functions.
    if (QLineEdit* edit = m_reserve->lineEdit())
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    box->addWidget(m_reserve);
    QLabel* explain = textLabel(translate(QStringLiteral("Portion kept in business before dividing among partners")), "bodySmall", m_settleBox);
    box->addWidget(explain);
    auto* splitBox = new QFrame(m_settleBox);
    splitBox->setObjectName("settleSplitBox");
    splitBox->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box, so the background and the rounded corners do not spread to the
    // labels inside it.
    splitBox->setStyleSheet(QStringLiteral("#settleSplitBox { background: %1; border-radius: 10px; }")
                                .arg(KitTheme::rgba(partnership_colours::teal, 0.10)));
    auto* splitRows = new QVBoxLayout(splitBox);
    splitRows->setContentsMargins(12, 8, 12, 8);
    m_reserved = figureRow(splitRows, splitBox, translate(QStringLiteral("Reserved in Business:")), "settleReserved");
    m_toDivide = figureRow(splitRows, splitBox, translate(QStringLiteral("To Divide to Partners:")), "settleToDivide");
    colour(m_toDivide, partnership_colours::teal);
    box->addWidget(splitBox);
    content->addWidget(m_settleBox);

    // The counterpart of m_settleBox: showFigures() shows one and hides the other.
    m_notice = new QFrame(this);
    m_notice->setObjectName("settleNothingNotice");
    m_notice->setAttribute(Qt::WA_StyledBackground);
    m_notice->setStyleSheet(QStringLiteral("#settleNothingNotice { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                .arg(KitTheme::rgba(partnership_colours::amber, 0.12), KitTheme::rgba(partnership_colours::amber, 0.5)));
    auto* noticeRow = new QHBoxLayout(m_notice);
    noticeRow->setContentsMargins(12, 10, 12, 10);
    auto* infoIcon = new QLabel(m_notice);
    infoIcon->setPixmap(makeIcon(IconKind::info, partnership_colours::amber, 20).pixmap(20, 20));
    infoIcon->setFixedSize(20, 20);
    noticeRow->addWidget(infoIcon, 0, Qt::AlignTop);
    QLabel* noticeText = textLabel(translate(QStringLiteral("No distributable profit in current period (Operating Outflow >= Inflow or already "
                                                            "settled). Profits can only be settled when net profits are positive.")),
                                   "bodySmall", m_notice);
    noticeText->setObjectName("settleNothingText");
    noticeRow->addWidget(noticeText, 1);
    content->addWidget(m_notice);

    connect(m_reserve, &LabeledField::textChanged, this, [this] { showSplit(); });
    addCancel(translate(QStringLiteral("Cancel")));
    // A single "&" in a button's text marks a shortcut letter and is not drawn. Doubling it after
    // translation makes "Confirm & Distribute" appear with its "&" in whichever language supplies
    // one.
    KitButton* confirm = addSave(translate(QStringLiteral("Confirm & Distribute")).replace(u'&', QStringLiteral("&&")), [this] { return settle(); });
    confirm->setObjectName("settleConfirmButton");
    // Must follow addSave(), since it ends in offerConfirm(), which needs the button to exist to
    // switch it on or off.
    showFigures(shown);
}

// Used both for the figures the dialog opens with and for the fresh ones settle() reads, so the
// screen always follows the same rules.
void PartnershipSettleDialog::showFigures(const LiveCashSummary& figures)
{
    // Stored first, because showSplit() and offerConfirm() read the member and not the parameter.
    m_figures = figures;
    const QString& currency = m_partnership.currency;
    m_in->setText(amounts::money(currency, figures.periodIn));
    m_out->setText(amounts::money(currency, figures.periodOut));
    m_settled->setText(amounts::money(currency, figures.alreadyDistributed));
    m_settledRow->setVisible(figures.alreadyDistributed.isPositive());
    // Zero is not enough: a net profit of 0 shows the notice instead of the reserve box, colours
    // the figure orange and leaves the button off, just as a loss does.
    const bool possible = figures.netProfit.isPositive();
    m_net->setText(amounts::money(currency, figures.netProfit));
    colour(m_net, possible ? partnership_colours::teal : partnership_colours::orange);
    m_settleBox->setVisible(possible);
    m_notice->setVisible(!possible);
    showSplit();
    offerConfirm();
}

void PartnershipSettleDialog::showSplit()
{
    // Worked out from the latest figures and the text as typed, on each edit and after each
    // reading of the figures. It only updates the two labels; settle() passes the same text on
    // when it builds the calculation.
    const settlement::Split split = settlement::split(m_figures.netProfit, m_reserve->text());
    m_reserved->setText(amounts::money(m_partnership.currency, split.reserved));
    m_toDivide->setText(amounts::money(m_partnership.currency, split.toDivide));
}

void PartnershipSettleDialog::offerConfirm()
{
    // During a run the button is left alone, so the showFigures() call inside settle() cannot
    // enable it for a second press.
    if (saveButton() && !isRunning())
        saveButton()->setEnabled(m_figures.netProfit.isPositive());
}

void PartnershipSettleDialog::refreshAfter(bool distributed)
{
    ProviderScope& scope = m_workspace.scope();
    // A saved calculation touches these two even when nothing is distributed.
    readAgainIfMade(scope, &profitCalculationsProvider);
    readAgainIfMade(scope, &auditLogsProvider);
    if (!distributed)
        return;
    // A distribution also changes the ledger, the partners, the distributions, the profit accounts
    // and the live cash, so these are read again only after one.
    readAgainIfMade(scope, &capitalLedgerProvider);
    readAgainIfMade(scope, &partnersListProvider);
    readAgainIfMade(scope, &distributionsListProvider);
    readAgainIfMade(scope, &profitAccountsProvider);
    readAgainIfMade(scope, &liveCashSummaryProvider);
}

// Runs when the confirm button is pressed. After every wait it checks that the dialog still exists
// before using a member, and answers with an empty string if not, as there is nowhere left to show
// a reason.
QCoro::Task<QString> PartnershipSettleDialog::settle()
{
    QPointer<PartnershipSettleDialog> self(this);
    PartnershipRepository& repository = partnershipRepositoryProvider(m_workspace.scope());
    // A local copy that stays valid across the waits, whatever happens to the dialog.
    const PartnershipModel partnership = m_partnership;

    // The figures as they are now, not as the dialog opened with them: what was settled since
    // (another press, another counter) is out of them and cash entered since is in.
    auto readFigures = repository.getLiveCashMovementSummary(partnership.businessId);
    const QueryOutcome<LiveCashSummary> figures = co_await std::move(readFigures);
    if (!self)
        co_return QString();
    if (!figures.ok())
        co_return figures.error;
    // Puts the fresh figures on screen before going on, so the amounts shown are the ones about to
    // be settled.
    showFigures(*figures.value);
    // Tested again although the button was on: the profit seen at opening may have been settled in
    // the meantime.
    if (!figures.value->netProfit.isPositive()) {
        // The run ends by giving the button back; it stays off while there is nothing to settle.
        QMetaObject::invokeMethod(this, [this] { offerConfirm(); }, Qt::QueuedConnection);
        co_return translate(QStringLiteral("Nothing is left to settle: this month's cash profit has been settled already."));
    }

    auto readCalculations = repository.getProfitCalculations(partnership.id);
    const QueryOutcome<QList<ProfitCalculationModel>> calculations = co_await std::move(readCalculations);
    if (!self)
        co_return QString();
    if (!calculations.ok())
        co_return calculations.error;

    const QDateTime now = Clock::instance().now();
    // An id left from an earlier press is used again. If the first press saved the calculation but
    // the distribution failed, the next press saves under that same id instead of adding a second
    // calculation for the same profit.
    const QString id = m_savedId.isEmpty() ? partnership_ids::newId(QStringLiteral("CALC_LIVE_")) : m_savedId;
    const ProfitCalculationModel calculation =
        settlement::calculation(partnership, *figures.value, m_reserve->text(), now, *calculations.value, id);
    auto save = repository.saveProfitCalculation(calculation);
    const PartnershipWrite saved = co_await std::move(save);
    if (!self)
        co_return QString();
    if (!saved.ok())
        co_return saved.error;
    // Kept only once the save has succeeded, and cleared after the distribution has.
    m_savedId = id;

    // Past this point the calculation is in the book: a failure says so, so the owner knows
    // where to finish it.
    const auto notDistributed = [&](const QString& reason) {
        // The calculation is stored by now, so the lists showing it have to be read again even
        // though the settlement as a whole failed.
        refreshAfter(false);
        // Both values go into one arg() call, which fills the places in a single pass. A "%1"
        // inside the title or the reason is therefore not taken for a place to fill.
        return translate(QStringLiteral("The calculation \"%1\" was saved as approved but not distributed: %2 It can be distributed from "
                                        "Profit & Loss."))
            .arg(calculation.periodTitle, reason);
    };
    auto readPartners = repository.getPartners(partnership.id);
    const QueryOutcome<QList<PartnerModel>> partners = co_await std::move(readPartners);
    if (!self)
        co_return QString();
    if (!partners.ok())
        co_return notDistributed(partners.error);
    // Works out the partners' rows without paying anything; the same rows are then passed on to be
    // executed, so what is paid is what was computed here.
    auto preview = repository.computeDistributionPreview(calculation, *partners.value);
    const QueryOutcome<QList<ProfitDistributionModel>> rows = co_await std::move(preview);
    if (!self)
        co_return QString();
    if (!rows.ok())
        co_return notDistributed(rows.error);
    auto execute = repository.executeProfitDistribution(calculation, *rows.value);
    const PartnershipWrite distributed = co_await std::move(execute);
    if (!self)
        co_return QString();
    if (!distributed.ok())
        co_return notDistributed(distributed.error);

    // The settlement is complete, so a later run must start with a new id.
    m_savedId.clear();
    // These two are set before the empty answer is returned, because the accepted handler in
    // openSettleLiveProfitDialog() reads them for its message.
    m_distributed = calculation.distributableProfit();
    // Counts the distribution rows, not the partners read above.
    m_partnersPaid = int(rows.value->size());
    refreshAfter(true);
    co_return QString();
}

QCoro::Task<> openSettleLiveProfitDialog(PartnershipWorkspace& workspace, PartnershipModel partnership, LiveCashSummary shown)
{
    QPointer<QWidget> page(workspace.page());
    // Copied out now, since the partnership is moved into the dialog on the next line and the
    // message still needs its currency.
    const QString currency = partnership.currency;
    QPointer<PartnershipSettleDialog> dialog = new PartnershipSettleDialog(workspace, std::move(partnership), shown, workspace.page());
    const QPointer<AppDialog> opened(dialog.data());
    // Read before the wait ends: the dialog is gone once it answers.
    auto paid = std::make_shared<std::pair<Money, int>>();
    // With the dialog as the context object, the connection ends when the dialog does. The shared
    // pair lives on, so the amount and the count can still be read after that.
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, paid] {
        if (dialog)
            *paid = {dialog->distributed(), dialog->partnersPaid()};
    });
    const bool accepted = co_await openAndAwaitAccepted(opened);
    // A cancelled dialog gives no message, and without the page there is nowhere to show one.
    if (!accepted || !page)
        co_return;
    SnackBar::show(page, translate(QStringLiteral("Live profit of %1 distributed to %2 partners successfully!"))
                             .arg(partnership_amounts::money(currency, paid->first))
                             .arg(paid->second),
                   SnackKind::success);
}

} // namespace tv

#include "moc_partnership_settle_dialog.cpp"
