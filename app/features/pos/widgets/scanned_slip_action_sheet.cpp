/*
 * Builds the whole sheet in the constructor from a verdict worked out first: the header with its
 * mark and verdict line, the detail rows, and, when a bill was found, the actions that both the
 * verdict and the caller's callbacks allow. Rows go through addRow into m_rows, and action buttons
 * into m_buttons, which stays null when no action is offered. A bill that needs confirming first
 * gets a Confirm button, which a press swaps for the return button. Open and return both leave
 * through closeThen, which closes the sheet before the callback runs.
 */
#include "scanned_slip_action_sheet.h"

#include "l10n/currency_notifier.h"

#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/pos/services/counter_scan_decision.h"
#include "features/pos/widgets/scanned_slip_launch.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace tv {

namespace {

// Green stands for a found bill, a genuine slip and the paid status, orange for every other
// status, and indigo for a mark with neither bill nor proof behind it.
const QColor kSlipGreen(0x16, 0xA3, 0x4A);
const QColor kSlipOrange(0xEA, 0x58, 0x0C);
const QColor kSlipIndigo(0x4F, 0x46, 0xE5);

// Dates print in the receipt's own form whatever the screen language.
QString slipTime(const QDateTime& when)
{
    // Five past two in the afternoon of 5 March 2025 prints as "05 Mar 2025 · 02:05 PM"; hh counts
    // to twelve because the pattern carries AP.
    return QLocale(QLocale::English).toString(when, QStringLiteral("dd MMM yyyy · hh:mm AP"));
}

QString moneyText(const QString& symbol, Money amount)
{
    return symbol + QLatin1Char(' ') + CurrencyNotifier::amountText(amount);
}

QString verdictLine(const ScannedSlipVerdict& v)
{
    using Kind = ScannedSlipVerdict::Kind;
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // later. billMatched breaks out to the return below the switch.
    switch (v.kind) {
    case Kind::altered:
        return translate(QStringLiteral("Warning: QR signature mismatch (altered slip data)"));
    case Kind::genuineSameShop:
        return translate(QStringLiteral("Genuine Talvoro Slip • Same Shop Verified"));
    case Kind::genuineOtherShop:
        return translate(QStringLiteral("Genuine Talvoro Slip • Other Branch/Shop (%1)")).arg(v.shopId);
    case Kind::tokenOnly:
        return translate(QStringLiteral("Slip token recognized"));
    case Kind::billMatched:
        break;
    }
    return translate(QStringLiteral("Matched Bill Record in Bill Book"));
}

// A quantity of 3 goes to scanQuantityText as a whole number, while 1.26 is rounded to one decimal
// and shows as "1.3".
QString unitsText(double qty)
{
    return qty == std::floor(qty) ? scanQuantityText(qty) : QString::number(qty, 'f', 1);
}

} // namespace

// The verdict is made from the arguments as they stand, not moved, because bill, token and the
// callbacks are all read again below.
ScannedSlipActionSheet::ScannedSlipActionSheet(QWidget* parent, QString activeBusinessId, QString currencySymbol,
                                               std::optional<InvoiceModel> bill, std::function<void()> onOpen,
                                               std::function<void()> onReturn, std::optional<ReceiptQrParseResult> token,
                                               QString scanned)
    : BottomSheet(parent), m_verdict(ScannedSlipVerdict::of(activeBusinessId, bill, token, scanned))
{
    setObjectName("scannedSlipSheet");
    const ThemeColors& colours = KitTheme::colors();
    const QColor red = colours.error;
    auto* content = contentLayout();
    content->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The order of the tests matters: an altered slip stays red even when its bill was found.
    // After that a bill or a genuine slip gives green, and a bare token without a bill falls
    // through to indigo.
    const QColor tint = m_verdict.altered ? red : (bill || m_verdict.genuine) ? kSlipGreen : kSlipIndigo;
    auto* mark = new QLabel(panel());
    mark->setObjectName("slipVerdictIcon");
    mark->setProperty("tvIcon", m_verdict.altered ? QStringLiteral("brokenShield") : QStringLiteral("verified"));
    mark->setProperty("tvTint", tint.name());
    mark->setPixmap(makeIcon(m_verdict.altered ? IconKind::warning : IconKind::shield, tint, 32).pixmap(32, 32));
    header->addWidget(mark, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = new QLabel(translate(QStringLiteral("Scanned Slip: %1")).arg(m_verdict.slipNumber), panel());
    title->setObjectName("slipTitle");
    title->setProperty("tvText", "title");
    // QLabel detects rich text by default, so without this a number that looks like markup would
    // be rendered instead of shown.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    titles->addWidget(title);
    auto* line = new QLabel(verdictLine(m_verdict), panel());
    line->setObjectName("slipVerdict");
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    // The line is either red or green, so a recognized token without a bill reads green beside its
    // indigo mark.
    line->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg((m_verdict.altered ? red : kSlipGreen).name()));
    titles->addWidget(line);
    header->addLayout(titles, 1);
    auto* close = new QToolButton(panel());
    close->setObjectName("slipCloseButton");
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::TabFocus);
    close->setIcon(makeIcon(IconKind::close, colours.bodyLarge, 22));
    close->setIconSize(QSize(22, 22));
    close->setToolTip(translate(QStringLiteral("Close")));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    content->addLayout(header);

    m_rows = new QWidget(panel());
    m_rows->setObjectName("slipDetails");
    m_rows->setAttribute(Qt::WA_StyledBackground);
    // The selector keeps the fill and the rounded corners on this panel; a bare declaration would
    // reach the row labels inside it too.
    m_rows->setStyleSheet(QStringLiteral("#slipDetails { background: %1; border-radius: 12px; }").arg(colours.fieldFill.name()));
    auto* rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(14, 12, 14, 12);
    rows->setSpacing(8);
    content->addWidget(m_rows);

    // The presence of the bill, not the kind of verdict, picks the rows. Without one, only what
    // the slip itself says can be shown, and no action is offered whatever callbacks came in.
    if (!bill) {
        addRow(translate(QStringLiteral("Invoice Record:")),
               m_verdict.sameShop ? translate(QStringLiteral("Not found in current local Bill Book"))
                                  : translate(QStringLiteral("Issued by another shop/branch")),
               "slipRecordRow");
        // An amount that fromDouble cannot turn into Money shows as a default Money; the row is
        // left out only when the slip carries no amount.
        if (token && token->amount)
            addRow(translate(QStringLiteral("Slip Amount:")), moneyText(currencySymbol, Money::fromDouble(*token->amount).value_or(Money{})), "slipAmountRow", true);
        if (token && token->issuedAt)
            addRow(translate(QStringLiteral("Issued At:")), slipTime(*token->issuedAt), "slipIssuedRow");
    } else {
        addRow(translate(QStringLiteral("Bill Total:")), moneyText(currencySymbol, bill->effectiveNetTotal()), "slipTotalRow", true);
        const bool paid = bill->status == InvoiceStatus::paid;
        // The status is uppercased before the lookup, so its translations must be keyed by the
        // uppercase text.
        addRow(translate(QStringLiteral("Payment Status:")), translate(toText(bill->status).toUpper()), "slipStatusRow", true,
               paid ? kSlipGreen : kSlipOrange);
        // The first arg fills %1 and the second %2: a count of 3 and 4.5 units read "3 items (4.5
        // qty)".
        addRow(translate(QStringLiteral("Items:")),
               translate(QStringLiteral("%1 items (%2 qty)")).arg(bill->totalItemsCount()).arg(unitsText(bill->totalUnitsQty())),
               "slipItemsRow");
        addRow(translate(QStringLiteral("Date:")), slipTime(bill->createdAt), "slipDateRow");
        // A missing name and one of spaces only are treated alike, and the row is left out.
        const QString cashier = bill->cashierName.value_or(QString()).trimmed();
        if (!cashier.isEmpty())
            addRow(translate(QStringLiteral("Cashier:")), cashier, "slipCashierRow");

        // Each offer needs the callback as well as the verdict's leave, so no button is ever wired
        // to an empty function.
        const bool offersOpen = onOpen && m_verdict.mayOpen;
        const bool offersReturn = onReturn && m_verdict.mayReturn;
        const bool asksConfirm = onReturn && m_verdict.mayConfirm;
        if (offersOpen || offersReturn || asksConfirm) {
            // addReturnButton and addConfirmStep append to m_buttons without checking it, so it
            // has to exist before either is called.
            m_buttons = new QHBoxLayout;
            m_buttons->setSpacing(10);
            if (offersOpen) {
                auto* open = new KitButton(translate(QStringLiteral("Open / Reprint")), ButtonKind::outlined, IconKind::receipt, panel());
                open->setObjectName("slipOpenButton");
                open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                // The callback is captured by value, since the constructor's parameter is gone
                // long before the button is pressed.
                connect(open, &QPushButton::clicked, this, [this, onOpen] { closeThen(onOpen); });
                m_buttons->addWidget(open);
            }
            // A direct return takes precedence: the confirm step appears only when the verdict
            // asks for it and does not already allow the return.
            if (offersReturn)
                addReturnButton(onReturn);
            else if (asksConfirm)
                addConfirmStep(*bill, currencySymbol, onReturn);
            // Added after addConfirmStep has put its question into the content, so the question
            // stands above the buttons.
            content->addLayout(m_buttons);
        }
        // The reason is given only when the caller offered a return that the verdict refuses; with
        // no onReturn there is nothing to explain.
        if (onReturn && !m_verdict.mayReturn && !m_verdict.mayConfirm) {
            auto* why = new QLabel(m_verdict.altered ? translate(QStringLiteral("An altered slip cannot be returned or edited."))
                                                     : translate(QStringLiteral("Only bills of this shop can be returned or edited here.")),
                                   panel());
            why->setObjectName("slipNoReturnReason");
            why->setProperty("tvText", "bodyMedium");
            why->setWordWrap(true);
            content->addWidget(why);
        }
    }
}

// Runs from the constructor when the return is allowed at once, or from the Confirm button's
// press; either way the button lands at the end of the row.
void ScannedSlipActionSheet::addReturnButton(const std::function<void()>& onReturn)
{
    auto* ret = new KitButton(translate(QStringLiteral("Return / Edit")), ButtonKind::filled, IconKind::swap, panel());
    ret->setObjectName("slipReturnButton");
    ret->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(ret, &QPushButton::clicked, this, [this, onReturn] { closeThen(onReturn); });
    m_buttons->addWidget(ret);
}

void ScannedSlipActionSheet::addConfirmStep(const InvoiceModel& bill, const QString& currencySymbol, const std::function<void()>& onReturn)
{
    auto* step = new QWidget(panel());
    step->setObjectName("slipConfirmStep");
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* question = new QLabel(translate(QStringLiteral("A bill number or barcode proves no sale. Confirm this is the bill in hand "
                                                         "before a return or edit:")),
                                step);
    question->setObjectName("slipConfirmQuestion");
    question->setProperty("tvText", "bodyMedium");
    question->setWordWrap(true);
    column->addWidget(question);
    // The bill named in full, so the cashier checks it against the paper in hand.
    const QString party = billPartyName(bill).value_or(translate(QStringLiteral("Walk-in / Cash Customer")));
    // The same date and money forms as in the rows above are used, so the two places can be
    // compared word for word.
    const QStringList named{m_verdict.slipNumber, slipTime(bill.createdAt), moneyText(currencySymbol, bill.effectiveNetTotal()), party};
    auto* which = new QLabel(named.join(QStringLiteral(" · ")), step);
    which->setObjectName("slipConfirmBill");
    which->setTextFormat(Qt::PlainText);
    which->setWordWrap(true);
    which->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(which);
    contentLayout()->addWidget(step);

    auto* confirm = new KitButton(translate(QStringLiteral("Confirm Bill")), ButtonKind::filled, IconKind::check, panel());
    confirm->setObjectName("slipConfirmButton");
    confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_buttons->addWidget(confirm);
    connect(confirm, &QPushButton::clicked, this, [this, step, confirm, onReturn] {
        // The question is only hidden and stays a child of the panel until the sheet goes.
        step->hide();
        confirm->hide();
        // Deletion must wait for the event loop: this lambda is running from the button's own
        // signal, and the onReturn used on the next line lives in that connection.
        confirm->deleteLater();
        addReturnButton(onReturn);
    });
}

// Must run after the constructor has given m_rows its vertical layout, which the cast at the end
// relies on.
void ScannedSlipActionSheet::addRow(const QString& label, const QString& value, const char* name, bool bold, std::optional<QColor> colour)
{
    auto* row = new QWidget(m_rows);
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* left = new QLabel(label, row);
    left->setObjectName("slipRowLabel");
    left->setTextFormat(Qt::PlainText);
    left->setProperty("tvText", "bodyMedium");
    auto* right = new QLabel(value, row);
    right->setObjectName("slipRowValue");
    right->setTextFormat(Qt::PlainText);
    // A label aligns by its own text's direction: a Latin value in an Urdu row would sit beside
    // its label, so the far edge is named absolutely.
    right->setAlignment((row->isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
    // Both parts are gathered first because setStyleSheet replaces what was set before. A bold
    // green value ends up with "font-weight: 700;color: #16a34a;".
    QString style;
    if (bold)
        style += QStringLiteral("font-weight: 700;");
    if (colour)
        style += QStringLiteral("color: %1;").arg(colour->name());
    if (!style.isEmpty())
        right->setStyleSheet(style);
    layout->addWidget(left);
    // The value takes all the width left over, which is what lets its alignment push it to the far
    // edge.
    layout->addWidget(right, 1);
    static_cast<QVBoxLayout*>(m_rows->layout())->addWidget(row);
}

// The timer holds its own copy of the action and does not capture the sheet, which may already be
// deleted when it fires.
void ScannedSlipActionSheet::closeThen(const std::function<void()>& action)
{
    done(Accepted);
    // After the sheet is gone, so an action that opens a sheet or page opens it over the screen.
    QTimer::singleShot(0, [action] { action(); });
}

ScannedSlipActionSheet* showScannedSlipActionSheet(QWidget* context, QString activeBusinessId, QString currencySymbol,
                                                   std::optional<InvoiceModel> bill, std::function<void()> onOpen,
                                                   std::function<void()> onReturn, std::optional<ReceiptQrParseResult> token,
                                                   QString scanned)
{
    auto* sheet = new ScannedSlipActionSheet(context, std::move(activeBusinessId), std::move(currencySymbol), std::move(bill),
                                             std::move(onOpen), std::move(onReturn), std::move(token), std::move(scanned));
    // From here the sheet owns its own lifetime, so a caller that keeps the returned pointer past
    // the close needs a QPointer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace tv

#include "moc_scanned_slip_action_sheet.cpp"
