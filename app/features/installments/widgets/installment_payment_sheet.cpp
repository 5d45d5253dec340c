/*
 * Collects a payment for one plan in a bottom sheet and records it through the store passed in the
 * parameters. The constructor builds the header and then the form, whose preset and method chips
 * write to the amount field and to m_method. Pressing the confirm button starts confirm(), a
 * coroutine that checks the amount, waits for the store and then closes the sheet or shows the
 * failure. The sheet may be gone by the time the wait ends, so the last steps work on copies and
 * guarded pointers. The success message and the optional receipt belong to the screen behind the
 * sheet, not to the sheet.
 */
#include "installment_payment_sheet.h"

#include "core/utils/async.h"
#include "core/utils/context_alive.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {

using namespace installment_sheet;

namespace {

// The open parts of the first `count` unpaid installments.
Money openInstallments(const InstallmentModel& plan, int count)
{
    // Walks the schedule in its own order; paid items are skipped without using up the count. With
    // a paid item followed by open parts of 600 and 1000, a count of 1 gives 600 and a count of 2
    // gives 1600. If the schedule runs out first, the sum so far is returned, which is a default
    // Money when nothing is unpaid.
    Money open;
    for (const InstallmentScheduleItem& item : plan.effectiveSchedule()) {
        if (count <= 0)
            break;
        if (item.isPaid)
            continue;
        open += item.openAmount();
        --count;
    }
    return open;
}

} // namespace

Money InstallmentPaymentSheet::oneInstallment(const InstallmentModel& plan)
{
    return openInstallments(plan, 1);
}

// With a single unpaid installment left this equals oneInstallment().
Money InstallmentPaymentSheet::twoInstallments(const InstallmentModel& plan)
{
    return openInstallments(plan, 2);
}

// The dialog's parent is the screen's top-level window, while m_screen remembers the screen itself
// for the messages after a payment. It is a QPointer, so it turns null if the screen is destroyed
// first. The header is built before the body because both go into the panel in that order, and
// panelGeometry() needs both to measure the sheet.
InstallmentPaymentSheet::InstallmentPaymentSheet(Params params, QWidget* screen)
    : BottomSheet(screen ? screen->window() : nullptr), m_params(std::move(params)), m_screen(screen)
{
    setObjectName("installmentPaymentSheet");
    setAlwaysDark(true);
    buildHeader();
    m_body = buildBody();
    addScrollingBody(m_body, QStringLiteral("installmentPaymentScroll"));
}

// Shows the sheet and returns at once. The sheet deletes itself on closing, so a caller that keeps
// the pointer should hold it in a QPointer. The call is qualified because this static open() hides
// the one inherited from QDialog.
InstallmentPaymentSheet* InstallmentPaymentSheet::open(Params params, QWidget* screen)
{
    auto* sheet = new InstallmentPaymentSheet(std::move(params), screen);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->QDialog::open();
    return sheet;
}

// Places the panel at the bottom centre of the overlay, no taller than 90% of it. On an overlay
// 800 high the limit is 720; a form that wants 500 gets 500 and starts at y = 300. Until the
// header and body exist, the limit itself serves as the height.
QRect InstallmentPaymentSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    int wanted = int(overlay.height() * 0.9);
    if (m_header && m_body) {
        // As tall as the form, which scrolls only where the window is shorter.
        const QMargins m = contentLayout()->contentsMargins();
        const int inner = w - m.left() - m.right();
        QLayout* body = m_body->layout();
        // Wrapped labels and chip rows can grow taller as the width shrinks, so the height is
        // asked for at the real inner width where the layout supports it. A plain size hint could
        // leave the form too short on a narrow window.
        const int bodyHeight = body->hasHeightForWidth() ? body->heightForWidth(inner) : body->sizeHint().height();
        const int headerHeight = m_header->hasHeightForWidth() ? m_header->heightForWidth(inner) : m_header->sizeHint().height();
        wanted = m.top() + m.bottom() + headerHeight + contentLayout()->spacing() + bodyHeight + 8;
    }
    const int h = std::min(wanted, int(overlay.height() * 0.9));
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void InstallmentPaymentSheet::paintPanel(QPainter& p, const QRectF& box)
{
    paintSheet(p, box, QColor(kSurface), QColor(kDivider));
}

void InstallmentPaymentSheet::buildHeader()
{
    const InstallmentModel& plan = m_params.plan;
    m_header = new QWidget(panel());
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    auto* icon = new QLabel(m_header);
    icon->setPixmap(makeIcon(IconKind::receiptLong, QColor(kGreen)).pixmap(28, 28));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = sheetLabel(translate(QStringLiteral("Collect Payment — %1")).arg(planName(plan.customerName)), 0xFFFFFF, 17, true, m_header);
    title->setObjectName("paymentSheetTitle");
    titles->addWidget(title);
    // Both values go into one arg() call, which fills the markers in a single pass. With chained
    // calls, an item name containing "%2" would be taken for the next marker.
    QLabel* remaining = sheetLabel(translate(QStringLiteral("%1 • Remaining: %2"))
                                       .arg(planName(plan.itemName), moneyText(m_params.symbol, plan.remainingAmount())),
                                   kDim, 12, false, m_header);
    remaining->setObjectName("paymentSheetRemaining");
    titles->addWidget(remaining);
    header->addLayout(titles, 1);
    QToolButton* close = headerButton(IconKind::close, kDim, translate(QStringLiteral("Close")), "paymentSheetClose", m_header);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    contentLayout()->addWidget(m_header);
}

QWidget* InstallmentPaymentSheet::buildBody()
{
    const InstallmentModel& plan = m_params.plan;
    const QString& symbol = m_params.symbol;
    auto* body = new QWidget;
    body->setObjectName("paymentBody");
    // Only the body itself: a rule without a selector would reach every button and field in it.
    body->setStyleSheet(QStringLiteral("QWidget#paymentBody { background: transparent; }"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 6, 4);
    column->setSpacing(12);

    auto* presetHolder = new QWidget(body);
    auto* presets = new FlowLayout(presetHolder, 8, 8);
    presets->setContentsMargins(0, 0, 0, 0);
    const Money one = oneInstallment(plan);
    const Money two = twoInstallments(plan);
    // Comes from the plan's own remainder, not from adding up schedule items as the other two
    // presets do.
    const Money all = plan.remainingAmount();
    const struct {
        const char* label;
        const char* name;
        Money amount;
    } presetRows[] = {
        {"1 Installment (%1)", "paymentPresetOne", one},
        {"2 Installments (%1)", "paymentPresetTwo", two},
        {"Full Remaining (%1)", "paymentPresetFull", all},
    };
    for (const auto& row : presetRows) {
        QPushButton* chip = presetChip(translate(QString::fromUtf8(row.label)).arg(moneyText(symbol, row.amount)), row.name, presetHolder);
        // The amount is captured by value because presetRows is gone once this function returns,
        // long before a click. The error is cleared as well, since the preset replaces the input
        // it referred to.
        connect(chip, &QPushButton::clicked, this, [this, amount = row.amount] {
            m_amount->setText(fieldText(amount));
            m_amount->setError(QString());
        });
        presets->addWidget(chip);
    }
    column->addWidget(presetHolder);

    m_amount = inputField(IconKind::payments, translate(QStringLiteral("Amount Paid (%1) *")).arg(isolated(symbol)), "paymentAmount", body);
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The form opens with the first preset already filled in, so the common case needs no typing.
    m_amount->setText(fieldText(one));
    column->addWidget(m_amount);

    column->addWidget(sheetLabel(translate(QStringLiteral("Payment Method")), kDim, 12, true, body));
    auto* methodHolder = new QWidget(body);
    auto* methods = new FlowLayout(methodHolder, 8, 8);
    methods->setContentsMargins(0, 0, 0, 0);
    for (const PaymentMethod& method : kPaymentMethods) {
        const QString code = QString::fromUtf8(method.code);
        QPushButton* chip = methodChip(translate(QString::fromUtf8(method.label)), nullptr, methodHolder);
        chip->setObjectName(QStringLiteral("paymentMethod_") + code);
        // The untranslated code travels with the chip: chooseMethod() compares it, and confirm()
        // stores it as the payment method. The translated label is for display only.
        chip->setProperty("methodCode", code);
        connect(chip, &QPushButton::clicked, this, [this, code] { chooseMethod(code); });
        methods->addWidget(chip);
        m_methods << chip;
    }
    column->addWidget(methodHolder);
    // Has to follow the loop, as it marks the default method among the chips collected in
    // m_methods.
    chooseMethod(m_method);

    m_notes = inputField(IconKind::document, translate(QStringLiteral("Notes / Remarks (optional)")), "paymentNotes", body);
    column->addWidget(m_notes);

    m_saving = SavingRow::add(column, translate(QStringLiteral("Send WhatsApp Receipt to Customer")),
                              translateLabel(QStringLiteral("Confirm & Record Payment")),
                              {.toggle = "paymentSendReceipt", .failure = "paymentFailure", .button = "paymentConfirm"}, body);
    m_sendReceipt = m_saving.toggle;
    m_confirm = m_saving.button;
    m_confirm->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }"
                                            "QPushButton:disabled { background-color: rgba(16, 185, 129, 120); }")
                                 .arg(QColor(kGreen).name()));
    // The click handler does not wait for the coroutine; confirm() carries on by itself after its
    // first suspension.
    connect(m_confirm, &QPushButton::clicked, this, [this] { startDetached(confirm()); });
    column->addWidget(m_confirm);
    column->addStretch(1);
    return body;
}

// Sets every chip's checked state from the code, which keeps exactly the matching one checked
// without a button group.
void InstallmentPaymentSheet::chooseMethod(const QString& code)
{
    m_method = code;
    // Tapping the chosen chip keeps it chosen.
    for (QPushButton* chip : m_methods)
        chip->setChecked(chip->property("methodCode").toString() == code);
}

// Runs in three stages: check the input, take copies and wait for the store, then report. Until
// the wait the sheet's members can be used directly; after it they are reached only through the
// guarded pointer.
QCoro::Task<> InstallmentPaymentSheet::confirm()
{
    // A second press while a payment is being stored ends here, so it does not send the payment
    // twice.
    if (m_saving.isBusy())
        co_return;
    showFailure(m_saving.failure, QString());
    // Text that cannot be read as money becomes a default Money and fails the same test as zero or
    // a negative amount, so these cases share one message on the field.
    const Money amount = Money::fromText(m_amount->text().trimmed()).value_or(Money());
    if (!amount.isPositive()) {
        m_amount->setError(translate(QStringLiteral("Enter an amount above zero.")));
        co_return;
    }
    m_amount->setError(QString());
    const QString notes = m_notes->text().trimmed();
    // Blank notes are stored as no value, not as an empty string. The date is the moment the sheet
    // was opened, however long the form stayed on screen.
    InstallmentPaymentDraft payment{.planId = m_params.plan.id,
                                    .amount = amount,
                                    .notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes),
                                    .paymentDate = m_params.openedAt,
                                    .paymentMethod = m_method};
    // What a recorded payment is said with, held apart: the sheet may be closed while it is stored.
    QPointer<InstallmentPaymentSheet> self(this);
    const ContextAlive alive = ContextAlive::take();
    const QPointer<QWidget> screen = m_screen;
    const installment_sheet::Store store = m_params.store;
    const InstallmentModel plan = m_params.plan;
    const QString method = m_method;
    const bool sendReceipt = m_sendReceipt->isChecked();
    const ShareReceipt shareReceipt = m_params.shareReceipt;
    const QString symbol = m_params.symbol;
    // Comes after the amount check, so a refused amount never puts the form into its saving state.
    m_saving.start();
    QCoro::Task<bool> recording = store.recordPayment(std::move(payment));
    const bool recorded = co_await recording;
    // Tested before anything else after the wait; when it reports gone, neither the sheet nor the
    // screen is touched.
    if (alive.gone())
        co_return;
    if (self) {
        self->m_saving.finish(recorded, store, translate(QStringLiteral("The payment could not be recorded. Please try again.")));
        if (!recorded)
            co_return;
        // Only a recorded payment closes the sheet. From here on the code uses local copies alone,
        // because closing can delete the sheet.
        self->accept();
    }
    // A recorded payment is said on the screen, even where its sheet was closed meanwhile.
    if (!recorded || !screen)
        co_return;
    SnackBar::show(screen, translate(QStringLiteral("✓ Payment of %1 recorded successfully!")).arg(moneyText(symbol, amount)),
                   SnackKind::success);
    // The receipt gets the plan as it stood before this payment, together with the amount, and an
    // unset callback is skipped.
    if (sendReceipt && shareReceipt)
        shareReceipt(screen, plan, method, amount);
}

} // namespace tv

#include "moc_installment_payment_sheet.cpp"
