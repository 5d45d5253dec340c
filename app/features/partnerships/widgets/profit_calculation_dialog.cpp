/*
 * Asks for a month's revenue, costs and retained reserve and saves them as an approved profit
 * calculation. The input widgets are reached through one shared Inputs, held by the mode handler,
 * the read from the books and the save action alike, so a read that ends after the dialog closed
 * finds null pointers rather than dead widgets. Choosing the automatic mode only fills the inputs;
 * saving takes whatever they hold by then. After a save the calculations and the audit log are
 * invalidated, and the page shows a message once the dialog has closed.
 */
#include "profit_calculation_dialog.h"

#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "features/partnerships/widgets/partnership_pnl_row.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv {

namespace amounts = partnership_amounts;

namespace {

// Both modes are the combo box's item data, and the one selected at saving is stored as the
// calculation type.
const QString kAutomatic = QStringLiteral("automatic");
const QString kManual = QStringLiteral("manual");
// Kept in English and translated at each use; the field's rule and the save action share it, so
// both refuse in the same words.
const QString kReserveOutOfRange = QStringLiteral("The retained reserve must be between 0 and 100%.");

// "12500.00": what an input holds once the books' figures are put in, no grouping.
QString inputText(Money amount)
{
    // The sign is set apart because whole-number division would lose it: -50 paisas gives 0
    // rupees, yet must read "-0.50". The remainder is padded to two digits, so 1250005 becomes
    // "12500.05" and not "12500.5".
    const qint64 paisas = amount.paisas();
    const qint64 whole = (paisas < 0 ? -paisas : paisas);
    return QStringLiteral("%1%2.%3").arg(paisas < 0 ? QStringLiteral("-") : QString()).arg(whole / 100).arg(whole % 100, 2, 10, QLatin1Char('0'));
}

// From the first day of the month at midnight to now.
std::pair<QDateTime, QDateTime> currentMonth()
{
    // The clock is read once for both ends. At 14:30 on 17 March the period runs from 1 March
    // 00:00 to 17 March 14:30.
    const QDateTime now = Clock::instance().now();
    const QDate today = now.date();
    return {QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0), now.timeSpec()), now};
}

// Shared by coroutines and handlers that may outlast the dialog. Each QPointer turns null when its
// widget is destroyed, so check it after every wait.
struct Inputs {
    QPointer<PartnershipDialog> dialog;
    QPointer<QComboBox> mode;
    QPointer<LabeledField> revenue;
    QPointer<LabeledField> cogs;
    QPointer<LabeledField> expenses;
    QPointer<LabeledField> reserve;
    // Only the figures of the latest choice of "automatic" are put in.
    int fetch = 0;
};

// No value means the text is accepted; 0 and 100 themselves are within the range.
std::optional<QString> reserveRefusal(const QString& text)
{
    const double percent = amounts::numberInput(text);
    if (percent < 0 || percent > 100)
        return translate(kReserveOutOfRange);
    return std::nullopt;
}

// The books' figures for the month into the three amount inputs, if the dialog is still open
// and no later choice asked again.
QCoro::Task<> fillFromBooks(std::shared_ptr<Inputs> inputs, PartnershipRepository* repository, PartnershipModel partnership)
{
    // Each read takes the next number. If automatic is chosen twice, the first read holds 1 and
    // finds 2 when it resumes, so its answer is dropped even if it arrives last.
    const int fetch = ++inputs->fetch;
    const auto [start, end] = currentMonth();
    const QueryOutcome<ProfitCalculationModel> figures = co_await repository->calculateProfitAutomatic(partnership.businessId, partnership.id, start, end);
    if (!inputs->dialog || inputs->fetch != fetch || !inputs->revenue || !inputs->cogs || !inputs->expenses)
        co_return;
    // A failed read leaves the three inputs as they were.
    if (!figures.ok()) {
        inputs->dialog->showError(translate(QStringLiteral("The figures could not be read from the books: %1")).arg(figures.error));
        co_return;
    }
    // Painting is held back so that the three figures appear together.
    inputs->dialog->setUpdatesEnabled(false);
    inputs->revenue->setText(inputText(figures.value->revenue));
    inputs->cogs->setText(inputText(figures.value->cogs));
    inputs->expenses->setText(inputText(figures.value->operatingExpenses));
    inputs->dialog->setUpdatesEnabled(true);
}

LabeledField* numberField(const char* name, const QString& label, const QString& initial, QWidget* parent)
{
    auto* field = new LabeledField({.label = label}, parent);
    field->setObjectName(name);
    field->setText(initial);
    // The hint only suggests a keyboard and does not restrict what is typed, so the text still has
    // to be parsed on saving.
    if (field->lineEdit())
        field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

} // namespace

QCoro::Task<> openCalculateProfitDialog(PartnershipWorkspace& workspace, PartnershipModel partnership)
{
    // Page and scope are held weakly because this coroutine waits for as long as the dialog is
    // open, and either may be gone when it resumes.
    QPointer<QWidget> page = workspace.page();
    QPointer<ProviderScope> scope = &workspace.scope();
    PartnershipRepository* repository = &partnershipRepositoryProvider(*scope);
    const QString currency = amounts::currencyCode(partnership.currency);

    auto inputs = std::make_shared<Inputs>();
    auto* dialog = new PartnershipDialog(translate(QStringLiteral("Profit & Loss Calculation")), page);
    dialog->setObjectName("profitCalculationDialog");
    // Over the page it reads as the page does; on its own, as the language does.
    if (!page)
        dialog->setLayoutDirection(localeProvider().state().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    dialog->setScrollable(true);
    inputs->dialog = dialog;
    QWidget* body = dialog;
    QVBoxLayout* form = dialog->contentLayout();
    form->setSpacing(12);

    form->addWidget(textLabel(translate(QStringLiteral("Calculation Mode")), "fieldLabel", body));
    auto* mode = new QComboBox(body);
    mode->setObjectName("pnlCalcMode");
    mode->addItem(translate(QStringLiteral("Automatic (Talvoro Live Data)")), kAutomatic);
    mode->addItem(translate(QStringLiteral("Manual Calculation")), kManual);
    form->addWidget(mode);
    inputs->mode = mode;

    // Opening fetches nothing: the figures come when a mode is chosen.
    inputs->revenue = numberField("pnlCalcRevenue", translate(QStringLiteral("Revenue / Total Sales (%1)")).arg(currency), QStringLiteral("0"), body);
    inputs->cogs = numberField("pnlCalcCogs", translate(QStringLiteral("Cost of Goods Sold (COGS) (%1)")).arg(currency), QStringLiteral("0"), body);
    inputs->expenses = numberField("pnlCalcExpenses", translate(QStringLiteral("Operating Expenses (%1)")).arg(currency), QStringLiteral("0"), body);
    inputs->reserve = numberField("pnlCalcReserve", translate(QStringLiteral("Retained Reserve %")), QStringLiteral("10"), body);
    inputs->reserve->setRule(reserveRefusal);
    LabeledField* reserve = inputs->reserve;
    // Checked on each change, so the message comes and goes while typing. The field is also the
    // receiver, which ends the connection along with it.
    QObject::connect(reserve, &LabeledField::textChanged, reserve, [reserve] { reserve->validate(); });
    for (LabeledField* field : {inputs->revenue.data(), inputs->cogs.data(), inputs->expenses.data(), reserve})
        form->addWidget(field);

    // Choosing the mode shown asks the books again too.
    QObject::connect(mode, &QComboBox::activated, dialog, [inputs, repository, partnership](int index) {
        // Choosing manual leaves the figures already in the inputs untouched.
        if (inputs->mode && inputs->mode->itemData(index).toString() == kAutomatic)
            startDetached(fillFromBooks(inputs, repository, partnership));
    });

    dialog->addCancel(translate(QStringLiteral("Cancel")));
    dialog->addSave(translate(QStringLiteral("Save Calculation")), [inputs, repository, scope, partnership]() -> QCoro::Task<QString> {
        if (!inputs->dialog || !inputs->reserve)
            co_return QString();
        // Checked once more at saving, since the rule otherwise runs only when the text changes.
        // The returned text is the reason for the refusal; an empty one means success.
        if (!inputs->reserve->validate())
            co_return translate(kReserveOutOfRange);
        const QDateTime now = Clock::instance().now();
        const auto [start, end] = currentMonth();
        ProfitCalculationModel calculation;
        calculation.id = partnership_ids::newId(QStringLiteral("CALC_"));
        calculation.partnershipId = partnership.id;
        calculation.businessId = partnership.businessId;
        // Stored with the record and printed on the statements: in English whatever the screen's language.
        calculation.periodTitle =
            QStringLiteral("Profit Period (%1)").arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(now, QStringLiteral("MMM yyyy")));
        calculation.startDate = start;
        // The period ends at the moment of saving, not at the end of the month.
        calculation.endDate = end;
        calculation.calculationType = inputs->mode ? inputs->mode->currentData().toString() : kAutomatic;
        // The amounts come from the inputs and not from the read itself: figures changed by hand
        // after an automatic fill are stored as changed, with the type still "automatic".
        calculation.revenue = amounts::amountInput(inputs->revenue->text());
        calculation.cogs = amounts::amountInput(inputs->cogs->text());
        calculation.operatingExpenses = amounts::amountInput(inputs->expenses->text());
        calculation.retainedProfitPercent = amounts::numberInput(inputs->reserve->text());
        calculation.status = QStringLiteral("approved");
        calculation.createdAt = now;
        const PartnershipWrite written = co_await repository->saveProfitCalculation(calculation);
        if (!written.ok())
            co_return written.error;
        // The calculation is already stored here; if the scope has gone, only the refresh is left
        // out.
        if (scope) {
            profitCalculationsProvider(*scope).invalidate();
            auditLogsProvider(*scope).invalidate();
        }
        co_return QString();
    });

    // Resumes when the dialog has closed; the message is for an accepted one only, and needs the
    // page to be there still.
    const bool saved = co_await openAndAwaitAccepted(QPointer<AppDialog>(dialog));
    if (saved && page)
        SnackBar::show(page, translate(QStringLiteral("Profit calculation saved.")), SnackKind::success);
}

} // namespace tv
