/*
 * Lays out a bottom sheet for one stored bill and wires its buttons. The constructor works out a
 * BillDetailView once, then the sections append their widgets to the body's vertical layout, so
 * the order of those calls is the order on screen. The finished body goes into a scroll area, and
 * panelGeometry measures it to size the panel. The buttons hand copies of the bill and its
 * customer to the actions, which do the changing, printing and sharing; the rows are not rewritten
 * afterwards.
 */
#include "bill_detail_sheet.h"

#include "bill_detail_actions.h"
#include "bill_detail_view.h"
#include "stored_bill_receipt.h"

#include "core/utils/async.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "features/customers/state/customer_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

#include <functional>

namespace tv {

namespace {

const QColor kDetailGreen(0x16, 0xA3, 0x4A);
const QColor kDetailOrange(0xEA, 0x58, 0x0C);
constexpr int kSignatureHeight = 80;

// Text is forced to plain, so a name that holds markup is shown as typed instead of being
// rendered. Wrapping is on by default; the amount labels turn it off again after the call.
QLabel* detailLabel(const QString& text, const char* name, QWidget* parent, const char* look = "bodyMedium")
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("tvText", look);
    return label;
}

QFrame* detailDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName("billDetailDivider");
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(KitTheme::colors().fieldBorder.name()));
    return line;
}

// A name in Latin letters starts at the row's reading edge, as an Urdu one would.
Qt::Alignment nearEdge(const QWidget* row)
{
    // Without AlignAbsolute Qt mirrors left and right for right-to-left text, which would swap
    // back the side picked here. The row's direction is read at the call, so a row already built
    // keeps its side.
    return (row->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

// A value in Latin digits sits at the far edge in either direction: its own text direction would
// put it beside its label in an Urdu row.
Qt::Alignment farEdge(const QWidget* row)
{
    return (row->isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

} // namespace

BillDetailSheet::BillDetailSheet(QWidget* context, QString currencySymbol, InvoiceModel bill)
    : BottomSheet(context), m_context(context), m_symbol(std::move(currencySymbol)), m_bill(std::move(bill))
{
    setObjectName("billDetailSheet");
    const BillDetailView view = BillDetailView::of(m_bill, customersProvider().state().listOrEmpty(), m_symbol);

    m_body = new QWidget;
    m_body->setObjectName("billDetailBody");
    // addHeader, addLines and addSignature cast the body's layout back to QVBoxLayout without a
    // check, so this type must not change alone.
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 6, 0);
    body->setSpacing(8);
    addHeader(view);
    addLines(view);
    addAmounts(view);
    addSignature();
    addActions(view);

    m_scroll = addScrollingBody(m_body, QStringLiteral("billDetailScroll"));
}

// Sizes the panel to its content, centred and resting on the bottom edge. With an overlay 1000
// high, margins of 16 above and below and a body of 600, wanted is 600 + 16 + 16 + 2 = 634 and the
// panel starts at y 366; a body of 1200 wants 1234 and is held to 920.
QRect BillDetailSheet::panelGeometry(const QSize& overlay) const
{
    if (!m_body)
        return BottomSheet::panelGeometry(overlay);
    const int w = std::min(overlay.width(), kMaxWidth);
    const QMargins margins = contentLayout()->contentsMargins();
    const int inner = w - margins.left() - margins.right();
    // Wrapped labels grow taller as the sheet gets narrower, so the height is asked for the width
    // left inside the margins; the plain size hint would ignore that width.
    const int bodyHeight = m_body->hasHeightForWidth() ? m_body->heightForWidth(inner) : m_body->sizeHint().height();
    const int wanted = bodyHeight + margins.top() + margins.bottom() + 2;
    // The 92 percent cap is applied last and beats the floor of 120: an overlay 100 high gives 92.
    const int h = std::min(std::max(wanted, 120), int(overlay.height() * 0.92));
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

// The title takes the spare width, so a long one wraps beside the status pill. Phone, cashier and
// FBR rows are added only when the view has a text for them.
void BillDetailSheet::addHeader(const BillDetailView& view)
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    auto* title = detailLabel(translate(QStringLiteral("Invoice - %1")).arg(m_bill.invoiceNumber), "billDetailTitle", m_body, "title");
    titleRow->addWidget(title, 1);
    auto* pill = new QLabel(translate(view.statusText), m_body);
    pill->setObjectName("billDetailStatus");
    pill->setTextFormat(Qt::PlainText);
    const QColor tone = view.paid ? kDetailGreen : KitTheme::colors().error;
    pill->setProperty("tvTint", tone.name());
    pill->setStyleSheet(QStringLiteral("QLabel#billDetailStatus { color: white; background: %1; border-radius: 10px; padding: 3px 10px;"
                                       " font-weight: 700; }")
                            .arg(tone.name()));
    titleRow->addWidget(pill, 0, Qt::AlignTop);
    layout->addLayout(titleRow);

    layout->addWidget(detailLabel(translate(QStringLiteral("Customer: %1")).arg(view.customer.name), "billDetailCustomer", m_body));
    if (!view.customer.phoneNumber.isEmpty())
        layout->addWidget(detailLabel(translate(QStringLiteral("Phone: %1")).arg(view.customer.phoneNumber), "billDetailPhone", m_body));
    if (!view.cashier.isEmpty())
        layout->addWidget(detailLabel(translate(QStringLiteral("Cashier: %1")).arg(view.cashier), "billDetailCashier", m_body));
    if (!view.fbrReporter.isEmpty())
        layout->addWidget(detailLabel(translate(QStringLiteral("Reported to FBR by %1")).arg(view.fbrReporter), "billDetailFbrReporter", m_body));
    layout->addWidget(detailLabel(translate(QStringLiteral("Total Items: %1  |  Total Qty: %2")).arg(view.itemsCount).arg(view.unitsText),
                                  "billDetailItems", m_body));
}

void BillDetailSheet::addLines(const BillDetailView& view)
{
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    layout->addWidget(detailDivider(m_body));
    if (view.lines.isEmpty())
        layout->addWidget(detailLabel(translate(QStringLiteral("No items logged in this invoice.")), "billDetailNoItems", m_body));
    const QString returnedStyle = QStringLiteral("color: %1; font-weight: 700;").arg(KitTheme::colors().error.name());
    for (const BillDetailLine& line : view.lines) {
        auto* row = new QWidget(m_body);
        row->setObjectName("billDetailLine");
        row->setProperty("returned", line.returned);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        // The view's left text does not say that the line is a return, so the mark is put in front
        // here, where it can be translated; the minus on the right text comes from the view.
        const QString left = line.returned ? translate(QStringLiteral("[RETURN]")) + QLatin1Char(' ') + line.left : line.left;
        auto* name = detailLabel(left, "billDetailLineLeft", row);
        name->setAlignment(nearEdge(row));
        auto* amount = detailLabel(line.right, "billDetailLineRight", row);
        amount->setWordWrap(false);
        amount->setAlignment(farEdge(row));
        if (line.returned) {
            name->setStyleSheet(returnedStyle);
            amount->setStyleSheet(returnedStyle);
        }
        rowLayout->addWidget(name, 1);
        rowLayout->addWidget(amount);
        layout->addWidget(row);
    }
    layout->addWidget(detailDivider(m_body));
}

// Translates the label itself, so callers must pass the English text. A non-empty style applies to
// label and value alike. The row is appended to the body at once, so rows appear in call order.
QWidget* BillDetailSheet::addAmountRow(const QString& english, const QString& value, const char* name, const QString& style)
{
    auto* row = new QWidget(m_body);
    row->setObjectName(QString::fromLatin1(name));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    auto* label = detailLabel(translate(english), "billDetailAmountLabel", row);
    label->setAlignment(nearEdge(row));
    auto* amount = detailLabel(value, "billDetailAmountValue", row);
    amount->setWordWrap(false);
    amount->setAlignment(farEdge(row));
    if (!style.isEmpty()) {
        label->setStyleSheet(style);
        amount->setStyleSheet(style);
    }
    rowLayout->addWidget(label, 1);
    rowLayout->addWidget(amount);
    m_body->layout()->addWidget(row);
    return row;
}

void BillDetailSheet::addAmounts(const BillDetailView& view)
{
    // Keyed by the English labels that BillDetailView::of writes, which are compared before
    // translation. A label changed there but not here gets the general name billDetailAmount, and
    // a renamed Discount also loses its orange.
    static const QHash<QString, const char*> kRowNames{{QStringLiteral("Sub Total"), "billDetailSubTotal"},
                                                       {QStringLiteral("Discount"), "billDetailDiscount"},
                                                       {QStringLiteral("Tax"), "billDetailTax"},
                                                       {QStringLiteral("Other Charges"), "billDetailOtherCharges"}};
    for (const BillDetailAmount& amount : view.totals) {
        const QString style = amount.label == QLatin1String("Discount") ? QStringLiteral("color: %1;").arg(kDetailOrange.name()) : QString();
        addAmountRow(amount.label, amount.value, kRowNames.value(amount.label, "billDetailAmount"), style);
    }
    const QString green = QStringLiteral("color: %1;").arg(kDetailGreen.name());
    addAmountRow(QStringLiteral("Net Amount"), view.netAmount, "billDetailNet", green + QStringLiteral("font-weight: 700;"));
    if (view.receivedMethod) {
        // Built by hand because addAmountRow translates its whole label: here the template is
        // translated first and the payment method put in afterwards, so the lookup does not depend
        // on the method.
        auto* row = new QWidget(m_body);
        row->setObjectName("billDetailReceived");
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto* label = detailLabel(translate(QStringLiteral("Received (%1)")).arg(*view.receivedMethod), "billDetailAmountLabel", row);
        label->setAlignment(nearEdge(row));
        rowLayout->addWidget(label, 1);
        auto* value = detailLabel(view.received, "billDetailAmountValue", row);
        value->setWordWrap(false);
        value->setAlignment(farEdge(row));
        rowLayout->addWidget(value);
        m_body->layout()->addWidget(row);
    }
    if (view.change)
        addAmountRow(QStringLiteral("Change"), *view.change, "billDetailChange", green);
}

// Adds nothing at all, not even the caption, when the bill has no signature or its bytes are not a
// picture Qt can load.
void BillDetailSheet::addSignature()
{
    const std::optional<QByteArray> bytes = billSignatureBytes(m_bill);
    QImage picture;
    if (!bytes || !picture.loadFromData(*bytes))
        return;
    auto* layout = static_cast<QVBoxLayout*>(m_body->layout());
    layout->addWidget(detailLabel(translate(QStringLiteral("Customer Signature:")), "billDetailSignatureLabel", m_body));
    auto* shown = new QLabel(m_body);
    shown->setObjectName("billDetailSignature");
    // The height is fixed and the width follows the picture's proportions: 400 by 200 becomes 160
    // by 80.
    shown->setPixmap(QPixmap::fromImage(picture.scaledToHeight(kSignatureHeight, Qt::SmoothTransformation)));
    shown->setFixedHeight(kSignatureHeight);
    layout->addWidget(shown, 0, Qt::AlignHCenter);
}

KitButton* BillDetailSheet::addAction(const QString& english, const char* name, ButtonKind kind)
{
    auto* button = new KitButton(translate(english), kind, m_actions);
    button->setObjectName(QString::fromLatin1(name));
    m_actions->layout()->addWidget(button);
    return button;
}

void BillDetailSheet::addActions(const BillDetailView& view)
{
    m_actions = new QWidget(m_body);
    m_actions->setObjectName("billDetailActions");
    new FlowLayout(m_actions, 8, 8);
    m_body->layout()->addWidget(m_actions);

    // The slots below capture copies, because the view is gone by the time a button is pressed.
    // The two QPointers turn null if the screen or the sheet is destroyed meanwhile, so deferred
    // work can test them.
    const QPointer<QWidget> screen = m_context;
    const QPointer<BottomSheet> self(this);
    const InvoiceModel bill = m_bill;
    const CustomerModel customer = view.customer;

    KitButton* status = addAction(view.paid ? QStringLiteral("Mark Unpaid") : QStringLiteral("Mark Paid"), "billDetailStatusButton",
                                  ButtonKind::filled);
    const QColor tone = view.paid ? kDetailOrange : kDetailGreen;
    status->setProperty("tvTint", tone.name());
    status->setStyleSheet(QStringLiteral("QPushButton#billDetailStatusButton { background: %1; border-color: %1; }").arg(tone.name()));
    connect(status, &QPushButton::clicked, this, [status, screen, self, bill] {
        // Marked busy before the task starts; nothing here lifts it, because the sheet closes once
        // the store has answered.
        status->setBusy(true);
        startDetached(toggleBillPaid(screen, self, bill));
    });
    // The sheet goes first, so what the action opens opens over the screen.
    const auto closeThen = [this](std::function<void()> action) {
        accept();
        // The zero timer runs the action from the event loop, after accept has returned. It is
        // given no receiver object: tied to the sheet, which may delete itself on closing, the
        // action could be dropped before it ran.
        QTimer::singleShot(0, [action = std::move(action)] { action(); });
    };
    connect(addAction(QStringLiteral("Edit / Return"), "billDetailEditReturn", ButtonKind::outlined), &QPushButton::clicked, this,
            [closeThen, screen, bill, customer] { closeThen([screen, bill, customer] { editOrReturnBill(screen, bill, customer); }); });
    connect(addAction(QStringLiteral("POS Slip"), "billDetailPosSlip", ButtonKind::outlined), &QPushButton::clicked, this,
            [closeThen, screen, bill, customer] {
                closeThen([screen, bill, customer] {
                    if (screen)
                        openBillPosSlip(bill, customer);
                });
            });
    connect(addAction(QStringLiteral("Print Receipt"), "billDetailPrint", ButtonKind::outlined), &QPushButton::clicked, this,
            [closeThen, screen, bill, customer] {
                closeThen([screen, bill, customer] {
                    if (screen)
                        startDetached(printStoredBillReceipt(screen, bill, customer, billDetailStoreName()));
                });
            });
    connect(addAction(QStringLiteral("Download Slip"), "billDetailDownload", ButtonKind::outlined), &QPushButton::clicked, this,
            [closeThen, screen, bill, customer] {
                closeThen([screen, bill, customer] {
                    if (screen)
                        startDetached(downloadStoredBillReceipt(screen, bill, customer, billDetailStoreName()));
                });
            });
    // Without a phone the button is not created at all. Sharing does not close the sheet first,
    // unlike the actions above that go through closeThen.
    if (view.offersWhatsApp)
        connect(addAction(QStringLiteral("WhatsApp Share"), "billDetailWhatsApp", ButtonKind::outlined), &QPushButton::clicked, this,
                [screen, bill, customer] {
                    if (screen)
                        startDetached(shareStoredBillReceipt(screen, bill, customer, billDetailStoreName()));
                });
    // The sheet is not closed here either; self goes along so the task can reach the sheet if it
    // still exists.
    connect(addAction(QStringLiteral("Delete Bill"), "billDetailDelete", ButtonKind::danger), &QPushButton::clicked, this,
            [screen, self, bill] { startDetached(confirmAndDeleteBill(screen, self, bill)); });
    connect(addAction(QStringLiteral("Close"), "billDetailClose", ButtonKind::text), &QPushButton::clicked, this, &QDialog::reject);
}

BottomSheet* showInvoiceDetails(QWidget* context, QString currencySymbol, InvoiceModel bill)
{
    auto* sheet = new BillDetailSheet(context, std::move(currencySymbol), std::move(bill));
    // Set before open, so closing also deletes the sheet. A caller that keeps the returned pointer
    // needs a QPointer, since a raw one dangles after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace tv

#include "moc_bill_detail_sheet.cpp"
