#include "staff_payment_action_dialog.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/keypad_arithmetic.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/toggle_switch.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

namespace {

const QString kDeduction = QStringLiteral("deduction");

// What the dialog shows for one payment type.
struct PaymentKind {
    const char* title;
    const char* defaultNote;
    QColor accent;
    IconKind icon;
    bool offersPosting;
};

PaymentKind paymentKind(const QString& type)
{
    if (type == QLatin1String("advance"))
        return {"Give Advance - %1", "Salary Advance (%1)", QColor(0xF59E0B), IconKind::wallet, true};
    if (type == QLatin1String("bonus"))
        return {"Add Bonus / Overtime - %1", "Overtime / Bonus (%1)", QColor(0x10B981), IconKind::trendingUp, true};
    if (type == kDeduction)
        return {"Record Deduction - %1", "Deduction / Fine (%1)", QColor(0xEF4444), IconKind::moneyOff, false};
    // An unknown type reads as a salary payment, but nothing the app does not know goes into the books.
    return {"Pay Salary - %1", "Salary Payment (%1)", QColor(0x5F5AF6), IconKind::payments, type == QLatin1String("salary")};
}

// The methods offered, as stored; shown through translate().
const char* const kMethods[] = {"Cash", "Bank", "Online"};

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(translate(text), parent);
    label->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 13px;"));
    return label;
}

// One staff payment being entered: amount, method, day, notes and, but for a deduction, whether it
// goes into the books as an expense too. Accepted once the payment is stored.
class StaffPaymentActionDialog : public AppDialog {
public:
    StaffPaymentActionDialog(QString monthKey, StaffModel staff, QString type, std::optional<Money> suggestedAmount, QWidget* parent)
        : AppDialog({}, parent), m_monthKey(std::move(monthKey)), m_staff(std::move(staff)), m_type(std::move(type)),
          m_kind(paymentKind(m_type)), m_date(Clock::instance().now())
    {
        setObjectName(QStringLiteral("staffPaymentDialog"));
        setFixedCardWidth(400);
        setScrollable(true);
        setTitle(translate(QString::fromUtf8(m_kind.title)).arg(m_staff.name));
        setTitleIcon(m_kind.icon);
        m_defaultNote = translate(QString::fromUtf8(m_kind.defaultNote)).arg(m_monthKey);
        QWidget* host = panel();
        QVBoxLayout* content = contentLayout();

        m_amount = new LabeledField({.label = translate(QStringLiteral("Amount (Rs)")),
                                     .hint = QStringLiteral("0"),
                                     .prefix = currencyProvider().state().symbol() + u' '},
                                    host);
        m_amount->setObjectName(QStringLiteral("staffPaymentAmount"));
        // Only a suggestion above zero is written in; with nothing due the amount starts empty.
        if (suggestedAmount && suggestedAmount->isPositive())
            m_amount->setText(KeypadArithmetic::resultText(*suggestedAmount));
        m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        content->addWidget(m_amount);

        content->addWidget(caption(QStringLiteral("Method"), host));
        m_method = new QComboBox(host);
        m_method->setObjectName(QStringLiteral("staffPaymentMethod"));
        m_method->setAccessibleName(translate(QStringLiteral("Method")));
        m_method->setMinimumHeight(40);
        m_method->setStyleSheet(QStringLiteral("QComboBox { padding: 10px 14px; } QComboBox::drop-down { border: none; width: 28px; }"));
        for (const char* method : kMethods)
            m_method->addItem(translate(QString::fromUtf8(method)), QString::fromUtf8(method));
        content->addWidget(m_method);

        content->addWidget(caption(QStringLiteral("Date"), host));
        m_dateButton = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, host);
        m_dateButton->setObjectName(QStringLiteral("staffPaymentDate"));
        QObject::connect(m_dateButton, &QPushButton::clicked, this, [this] { startDetached(pickDate()); });
        content->addWidget(m_dateButton);

        m_notes = new LabeledField({.label = translate(QStringLiteral("Notes")), .hint = m_defaultNote, .icon = IconKind::edit}, host);
        m_notes->setObjectName(QStringLiteral("staffPaymentNotes"));
        m_notes->setText(m_defaultNote);
        content->addWidget(m_notes);

        m_post = new ToggleSwitch(host);
        m_post->setObjectName(QStringLiteral("staffPaymentPost"));
        m_post->setCheckable(true);
        m_post->setChecked(m_kind.offersPosting);
        const QString postLabel = translate(QStringLiteral("Post Expense in Cash Book / Ledger"));
        m_post->setAccessibleName(postLabel);
        auto* postRow = new QWidget(host);
        postRow->setObjectName(QStringLiteral("staffPaymentPostRow"));
        auto* postLine = new QHBoxLayout(postRow);
        postLine->setContentsMargins(0, 0, 0, 0);
        auto* postText = new QLabel(postLabel, postRow);
        postText->setWordWrap(true);
        postLine->addWidget(postText, 1);
        postLine->addWidget(m_post, 0, Qt::AlignVCenter);
        // A deduction is money kept back, never an expense paid out.
        postRow->setVisible(m_type != kDeduction);
        content->addWidget(postRow);

        m_failure = new QLabel(host);
        m_failure->setObjectName(QStringLiteral("staffPaymentFailure"));
        m_failure->setWordWrap(true);
        m_failure->setStyleSheet(QStringLiteral("color: #EF4444; font-weight: 600;"));
        m_failure->hide();
        content->addWidget(m_failure);

        m_cancel = addAction(translate(QStringLiteral("Cancel")));
        m_cancel->setObjectName(QStringLiteral("staffPaymentCancel"));
        m_save = addAction(translate(QStringLiteral("SAVE")), ButtonKind::filled);
        m_save->setObjectName(QStringLiteral("staffPaymentSave"));
        m_save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; } QPushButton:hover { background: %2; }"
                                             " QPushButton:disabled { background: %3; color: white; }")
                                  .arg(m_kind.accent.name(), m_kind.accent.lighter(110).name(), m_kind.accent.lighter(140).name()));
        QObject::connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        QObject::connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
        showDate();
    }

private:
    void showDate()
    {
        m_dateButton->setText(shownDate(localeProvider().state(), m_date.date(), QStringLiteral("dd MMM yyyy")));
    }

    QCoro::Task<> pickDate()
    {
        QPointer<StaffPaymentActionDialog> self(this);
        QPointer<AppDialog> picker = new AppDialog(translate(QStringLiteral("Select date")), this);
        KitButton* cancel = picker->addAction(translate(QStringLiteral("Cancel")));
        KitButton* ok = picker->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
        QObject::connect(cancel, &QPushButton::clicked, picker, &QDialog::reject);
        QObject::connect(ok, &QPushButton::clicked, picker, &QDialog::accept);
        const QDate initial = m_date.date();
        QCoro::Task<std::optional<QDate>> picking =
            pickDayIn(picker, QStringLiteral("staffPaymentCalendar"), initial, QDate(2020, 1, 1), QDate(2100, 1, 1));
        const std::optional<QDate> day = co_await std::move(picking);
        if (!self || !day)
            co_return;
        self->m_date = day->startOfDay();
        self->showDate();
    }

    void setSaving(bool saving)
    {
        m_saving = saving;
        // A payment on its way cannot be left behind by a click beside the card or Escape.
        setDismissible(!saving);
        m_cancel->setEnabled(!saving);
        m_save->setBusy(saving);
    }

    QCoro::Task<> save()
    {
        if (m_saving)
            co_return;
        const std::optional<Money> amount = Money::fromText(m_amount->text().trimmed());
        if (!amount || !amount->isPositive())
            co_return;
        QPointer<StaffPaymentActionDialog> self(this);
        m_failure->hide();
        setSaving(true);
        const QString typed = m_notes->text().trimmed();
        StaffPaymentDraft draft;
        draft.staff = m_staff;
        draft.type = m_type;
        draft.amount = *amount;
        draft.monthKey = m_monthKey;
        draft.paymentMethod = m_method->currentData().toString();
        draft.notes = typed.isEmpty() ? m_defaultNote : typed;
        draft.paymentDate = m_date;
        if (m_post->isChecked() && m_type != kDeduction)
            draft.expenseNotes = m_type.toUpper() + QStringLiteral(" - ") + m_staff.name + QStringLiteral(": ") + draft.notes;
        // The store belongs to the context: one closed while the payment was on its way is gone too.
        const ContextAlive alive = ContextAlive::take();
        StaffPaymentsNotifier& store = staffPaymentsProvider();
        bool stored = false;
        QString reason;
        try {
            QCoro::Task<bool> adding = store.addPayment(std::move(draft));
            stored = co_await std::move(adding);
            if (alive.gone() || !self)
                co_return;
            if (!stored)
                reason = store.lastError();
        } catch (...) {
            reason = error_hooks::currentExceptionText();
        }
        if (alive.gone() || !self)
            co_return;
        if (stored) {
            self->accept();
            co_return;
        }
        self->setSaving(false);
        if (reason.isEmpty())
            reason = translate(QStringLiteral("Failed to save. Please try again."));
        self->m_failure->setText(translate(QStringLiteral("Payment not saved: %1")).arg(translate(reason)));
        self->m_failure->show();
    }

    QString m_monthKey;
    StaffModel m_staff;
    QString m_type;
    PaymentKind m_kind;
    // The moment the dialog opened, or midnight of the day picked.
    QDateTime m_date;
    QString m_defaultNote;
    bool m_saving = false;
    LabeledField* m_amount;
    QComboBox* m_method;
    KitButton* m_dateButton;
    LabeledField* m_notes;
    ToggleSwitch* m_post;
    QLabel* m_failure;
    KitButton* m_cancel;
    KitButton* m_save;
};

} // namespace

QCoro::Task<bool> showStaffPaymentActionDialog(QWidget* context, QString monthKey, StaffModel staff, QString type,
                                               std::optional<Money> suggestedAmount)
{
    QPointer<AppDialog> dialog = new StaffPaymentActionDialog(std::move(monthKey), std::move(staff), std::move(type), suggestedAmount,
                                                              context ? context->window() : nullptr);
    co_return co_await openAndAwaitAccepted(dialog);
}

std::optional<Money> staffSalarySuggestion(Money balance)
{
    return balance > Money() ? std::optional<Money>(balance) : std::nullopt;
}

} // namespace tv
