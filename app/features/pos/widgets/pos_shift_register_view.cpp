#include "pos_shift_register_view.h"

#include "features/pos/services/cashier_allocation.h"
#include "features/pos/state/pos_shifts_notifier.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

namespace tv {

namespace {

// The shift's figures in the order a cashier reads them, each with its label's object name.
struct Figure {
    const char* name;
    const char16_t* label;
};
constexpr Figure kFigures[] = {
    {"shiftOpeningCash", u"Opening cash"}, {"shiftCashSales", u"Cash sales"},     {"shiftCardSales", u"Card sales"},
    {"shiftOnlineSales", u"Online sales"}, {"shiftCreditSales", u"Credit sales"}, {"shiftReturns", u"Returns"},
    {"shiftCashIn", u"Cash put in"},       {"shiftCashOut", u"Cash taken out"},   {"shiftExpectedCash", u"Expected cash"},
};

QLineEdit* shiftAmountField(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setPlaceholderText(QStringLiteral("0"));
    field->setLayoutDirection(Qt::LeftToRight);
    return field;
}

QLineEdit* shiftTextField(const char* name, const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    return field;
}

} // namespace

PosShiftRegisterView::PosShiftRegisterView(QString currencyPrefix, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Cash Register Shift")), parent), m_prefix(std::move(currencyPrefix))
{
    setObjectName("shiftRegisterDialog");
    setTitleIcon(IconKind::pointOfSale);
    setScrollable(true);
    setFixedCardWidth(480);
    m_pages = new QStackedWidget;
    m_pages->addWidget(buildOpenPage());
    m_pages->addWidget(buildShiftPage());
    contentLayout()->addWidget(m_pages);
    KitButton* done = addAction(translate(QStringLiteral("Close")));
    done->setObjectName("shiftDialogClose");
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(&posShiftsProvider(), &PosShiftsNotifier::changed, this, &PosShiftRegisterView::refresh);
    refresh();
}

QWidget* PosShiftRegisterView::buildOpenPage()
{
    auto* page = new QWidget;
    page->setObjectName("shiftOpenPage");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(textLabel(translate(PosShiftsNotifier::kNoOpenShift), "bodyMedium", page));
    auto* form = new QFormLayout;
    m_cashier = shiftTextField("shiftCashierName", translate(QStringLiteral("Cashier name")), page);
    if (const std::optional<CashierAllocationModel> entry = activeAllocation(AppContext::current()))
        m_cashier->setText(entry->cashierName);
    m_register = shiftTextField("shiftRegisterName", translate(QStringLiteral("Register")), page);
    m_register->setText(kSessionCounterName);
    m_openingCash = shiftAmountField("shiftOpeningCashField", page);
    form->addRow(translate(QStringLiteral("Cashier name")), m_cashier);
    form->addRow(translate(QStringLiteral("Register")), m_register);
    form->addRow(translate(QStringLiteral("Opening cash")) + QStringLiteral(" (") + m_prefix.trimmed() + u')', m_openingCash);
    column->addLayout(form);
    auto* open = new KitButton(translate(QStringLiteral("Open Shift")), ButtonKind::filled, page);
    open->setObjectName("shiftOpen");
    column->addWidget(open);
    connect(open, &QPushButton::clicked, this, [this] { startDetached(openShift()); });
    connect(m_openingCash, &QLineEdit::returnPressed, open, &QPushButton::click);
    return page;
}

QWidget* PosShiftRegisterView::buildShiftPage()
{
    auto* page = new QWidget;
    page->setObjectName("shiftOpenedPage");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* heading = textLabel(QString(), "bodyMedium", page);
    heading->setObjectName("shiftHeading");
    m_figures.insert(QStringLiteral("shiftHeading"), heading);
    column->addWidget(heading);
    auto* figures = new QFormLayout;
    for (const Figure& f : kFigures) {
        auto* value = new QLabel(page);
        value->setObjectName(f.name);
        value->setLayoutDirection(Qt::LeftToRight);
        value->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        m_figures.insert(QLatin1String(f.name), value);
        figures->addRow(translate(QString::fromUtf16(f.label)), value);
    }
    column->addLayout(figures);

    column->addWidget(textLabel(translate(QStringLiteral("Cash in or out of the drawer")), "fieldLabel", page));
    auto* dropRow = new QHBoxLayout;
    m_dropAmount = shiftAmountField("shiftDropAmount", page);
    m_dropReason = shiftTextField("shiftDropReason", translate(QStringLiteral("Reason (optional)")), page);
    dropRow->addWidget(m_dropAmount, 1);
    dropRow->addWidget(m_dropReason, 2);
    column->addLayout(dropRow);
    auto* dropButtons = new QHBoxLayout;
    auto* cashIn = new KitButton(translate(QStringLiteral("Cash In")), ButtonKind::outlined, page);
    cashIn->setObjectName("shiftAddCashIn");
    auto* cashOut = new KitButton(translate(QStringLiteral("Cash Out")), ButtonKind::outlined, page);
    cashOut->setObjectName("shiftAddCashOut");
    dropButtons->addWidget(cashIn);
    dropButtons->addWidget(cashOut);
    column->addLayout(dropButtons);
    connect(cashIn, &QPushButton::clicked, this, [this] { startDetached(addDrop(PosShiftDrop::kCashIn)); });
    connect(cashOut, &QPushButton::clicked, this, [this] { startDetached(addDrop(PosShiftDrop::kCashOut)); });

    column->addWidget(textLabel(translate(QStringLiteral("Count the drawer to close")), "fieldLabel", page));
    auto* notes = new QGridLayout;
    int at = 0;
    for (int note : kNotes) {
        auto* spin = new QSpinBox(page);
        spin->setObjectName(QStringLiteral("shiftNote%1").arg(note));
        spin->setRange(0, 100000);
        spin->setAccessibleName(QStringLiteral("%1 × %2").arg(m_prefix.trimmed()).arg(note));
        spin->setLayoutDirection(Qt::LeftToRight);
        m_noteCounts.insert(note, spin);
        auto* caption = new QLabel(QString::number(note) + QStringLiteral(" ×"), page);
        notes->addWidget(caption, at / 2, (at % 2) * 2);
        notes->addWidget(spin, at / 2, (at % 2) * 2 + 1);
        connect(spin, &QSpinBox::valueChanged, this, &PosShiftRegisterView::recount);
        ++at;
    }
    column->addLayout(notes);
    auto* closeForm = new QFormLayout;
    m_closingCash = shiftAmountField("shiftClosingCash", page);
    m_closingNote = shiftTextField("shiftClosingNote", translate(QStringLiteral("Closing note (optional)")), page);
    closeForm->addRow(translate(QStringLiteral("Counted cash")) + QStringLiteral(" (") + m_prefix.trimmed() + u')', m_closingCash);
    closeForm->addRow(translate(QStringLiteral("Note")), m_closingNote);
    column->addLayout(closeForm);
    auto* close = new KitButton(translate(QStringLiteral("Close Shift")), ButtonKind::danger, page);
    close->setObjectName("shiftClose");
    column->addWidget(close);
    connect(close, &QPushButton::clicked, this, [this] { startDetached(closeShift()); });
    return page;
}

QString PosShiftRegisterView::money(Money amount) const
{
    return m_prefix + CurrencyNotifier::amountText(amount);
}

void PosShiftRegisterView::refresh()
{
    const std::optional<PosShiftModel> shift = posShiftsProvider().activeShift();
    m_pages->setCurrentIndex(shift ? 1 : 0);
    if (shift)
        showFigures(*shift);
    m_pages->setFixedHeight(m_pages->currentWidget()->sizeHint().height());
}

void PosShiftRegisterView::showFigures(const PosShiftModel& shift)
{
    m_figures.value(QStringLiteral("shiftHeading"))
        ->setText(translate(QStringLiteral("%1 at %2, opened %3"))
                      .arg(shift.cashierName.value_or(QString()), shift.registerName,
                           QLocale::c().toString(shift.openedAt.toLocalTime(), QStringLiteral("dd MMM hh:mm AP"))));
    const Money values[] = {shift.openingCash, shift.cashSales,  shift.cardSales,    shift.onlineSales,           shift.creditSales,
                            shift.returnsTotal, shift.cashInDrops, shift.cashOutDrops, shift.computedExpectedCash()};
    for (std::size_t i = 0; i < std::size(kFigures); ++i)
        m_figures.value(QLatin1String(kFigures[i].name))->setText(money(values[i]));
}

void PosShiftRegisterView::recount()
{
    qint64 rupees = 0;
    for (auto it = m_noteCounts.cbegin(); it != m_noteCounts.cend(); ++it)
        rupees += qint64(it.key()) * it.value()->value();
    m_closingCash->setText(QString::number(rupees));
}

std::optional<Money> PosShiftRegisterView::amountIn(QLineEdit* field)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return Money{};
    const std::optional<Money> amount = Money::fromText(text);
    if (!amount || amount->isNegative()) {
        say(translate(QStringLiteral("Enter the amount as a number, such as 1500.")), true);
        field->setFocus();
        field->selectAll();
        return std::nullopt;
    }
    return amount;
}

void PosShiftRegisterView::say(const QString& text, bool failed)
{
    SnackBar::show(this, text, failed ? SnackKind::error : SnackKind::success);
}

QCoro::Task<> PosShiftRegisterView::openShift()
{
    if (m_busy)
        co_return;
    const std::optional<Money> opening = amountIn(m_openingCash);
    if (!opening)
        co_return;
    QPointer self(this);
    m_busy = true;
    auto opened = posShiftsProvider().openShift(m_cashier->text().trimmed(), m_register->text().trimmed(), *opening);
    const std::optional<PosShiftModel> shift = co_await opened;
    if (!self)
        co_return;
    m_busy = false;
    if (!shift) {
        say(translate(posShiftsProvider().lastError().isEmpty() ? PosShiftsNotifier::kNotStored : posShiftsProvider().lastError()), true);
        co_return;
    }
    m_openingCash->clear();
    refresh();
    say(translate(QStringLiteral("Shift opened with %1.")).arg(money(shift->openingCash)), false);
}

QCoro::Task<> PosShiftRegisterView::addDrop(QString type)
{
    if (m_busy)
        co_return;
    const std::optional<Money> amount = amountIn(m_dropAmount);
    if (!amount)
        co_return;
    if (!amount->isPositive()) {
        say(translate(QStringLiteral("Enter an amount above 0.")), true);
        m_dropAmount->setFocus();
        co_return;
    }
    QPointer self(this);
    m_busy = true;
    auto adding = posShiftsProvider().addCashDrop(m_dropReason->text(), type, *amount);
    const bool added = co_await adding;
    if (!self)
        co_return;
    m_busy = false;
    if (!added) {
        say(translate(posShiftsProvider().lastError().isEmpty() ? PosShiftsNotifier::kNotStored : posShiftsProvider().lastError()), true);
        co_return;
    }
    m_dropAmount->clear();
    m_dropReason->clear();
    refresh();
    say((type == PosShiftDrop::kCashIn ? translate(QStringLiteral("Cash put in: %1")) : translate(QStringLiteral("Cash taken out: %1")))
            .arg(money(*amount)),
        false);
}

QCoro::Task<> PosShiftRegisterView::closeShift()
{
    if (m_busy)
        co_return;
    const std::optional<Money> counted = amountIn(m_closingCash);
    if (!counted)
        co_return;
    QMap<int, int> notes;
    for (auto it = m_noteCounts.cbegin(); it != m_noteCounts.cend(); ++it)
        if (it.value()->value() > 0)
            notes.insert(it.key(), it.value()->value());
    QPointer self(this);
    m_busy = true;
    auto closing = posShiftsProvider().closeShift(m_closingNote->text(), notes, *counted);
    const std::optional<PosShiftModel> closed = co_await closing;
    if (!self)
        co_return;
    m_busy = false;
    if (!closed) {
        say(translate(posShiftsProvider().lastError().isEmpty() ? PosShiftsNotifier::kNotStored : posShiftsProvider().lastError()), true);
        co_return;
    }
    for (QSpinBox* spin : std::as_const(m_noteCounts))
        spin->setValue(0);
    m_closingCash->clear();
    m_closingNote->clear();
    refresh();
    say(translate(QStringLiteral("Shift closed. Expected %1, counted %2, difference %3."))
            .arg(money(closed->expectedCash), money(closed->closingCash), money(closed->cashDifference)),
        false);
}

} // namespace tv

#include "moc_pos_shift_register_view.cpp"
