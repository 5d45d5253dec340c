/*
 * Shows the cash amount held in the shared draft and lets the cashier edit it by keypad or quick
 * amount. A key press writes nothing to the labels: it passes an edit to PaymentDraft::change,
 * whose changed signal runs refresh, and refresh rewrites the amount and the strip from the draft.
 * Colours come from one style sheet on the tab, rebuilt by restyle when the theme changes or the
 * strip turns between change due and amount short. The constructor has to build the strip and the
 * keys before its first restyle and refresh, which use them.
 */
#include "payment_cash_tab.h"

#include "payment_draft.h"

#include "core/theme/app_theme.h"
#include "core/widgets/fitted_text.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/pos/services/cash_keypad.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

namespace {

// Pixel sizes between which fitAmount picks the font of the amount; it starts at the larger one.
constexpr int kCashAmountLargest = 40;
constexpr int kCashAmountLeast = 16;
const QColor kCashChangeGreen(0x16, 0xA3, 0x4A);

// The label is what the key shows, with its grouping comma; the amount is the plain text written
// to enteredAmount, so "1,000" on the key enters "1000".
struct CashQuickAmount {
    const char* label;
    const char* amount;
    const char* objectName;
};
constexpr CashQuickAmount kCashQuickAmounts[] = {
    {"1,000", "1000", "paymentQuick1000"}, {"500", "500", "paymentQuick500"}, {"100", "100", "paymentQuick100"},
    {"50", "50", "paymentQuick50"},        {"20", "20", "paymentQuick20"},
};

// "Rs. 1500": the symbol, its point unless it has one, a blank and the amount typed.
QString cashAmountShown(const QString& symbol, const QString& typed)
{
    // Both "Rs" and "Rs." give "Rs. 1500" for a typed 1500, and nothing typed gives "Rs. 0".
    const QString point = symbol.endsWith(u'.') ? QString() : QStringLiteral(".");
    return symbol + point + u' ' + (typed.isEmpty() ? QStringLiteral("0") : typed);
}

} // namespace

PaymentCashTab::PaymentCashTab(PaymentDraft* draft, QWidget* parent) : QWidget(parent), m_draft(draft)
{
    setObjectName("paymentCashTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    m_amount = new QLabel(this);
    m_amount->setObjectName("paymentCashAmount");
    m_amount->setAlignment(Qt::AlignCenter);
    m_amount->setAccessibleName(translate(QStringLiteral("Amount received")));
    // Digits read left to right in every language.
    m_amount->setLayoutDirection(Qt::LeftToRight);
    QFont big = m_amount->font();
    big.setBold(true);
    big.setPixelSize(kCashAmountLargest);
    m_amount->setFont(big);
    column->addWidget(m_amount);

    m_strip = new QWidget(this);
    m_strip->setObjectName("paymentCashStrip");
    m_strip->setAttribute(Qt::WA_StyledBackground);
    auto* stripRow = new QHBoxLayout(m_strip);
    stripRow->setContentsMargins(12, 8, 12, 8);
    m_stripLabel = textLabel(QString(), "bodyMedium", m_strip);
    m_stripLabel->setObjectName("paymentCashStripLabel");
    m_stripAmount = textLabel(QString(), "bodyMedium", m_strip);
    m_stripAmount->setObjectName("paymentCashStripAmount");
    m_stripAmount->setWordWrap(false);
    m_stripAmount->setLayoutDirection(Qt::LeftToRight);
    stripRow->addWidget(m_stripLabel, 1);
    stripRow->addWidget(m_stripAmount);
    column->addWidget(m_strip);

    auto* pads = new QHBoxLayout;
    pads->setSpacing(10);
    pads->addWidget(buildKeypad(), 3);
    pads->addWidget(buildQuickAmounts(), 1);
    column->addLayout(pads, 1);

    connect(m_draft, &PaymentDraft::changed, this, &PaymentCashTab::refresh);
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, &PaymentCashTab::refresh);
    // These calls come last because restyle and refresh reach into widgets made above. The first
    // restyle finds no "paymentShort" property, reads it as false and uses the green tone; refresh
    // then restyles again if the amount is short.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    refresh();
}

QWidget* PaymentCashTab::buildKeypad()
{
    auto* pad = new QWidget(this);
    pad->setObjectName("paymentKeypad");
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    QPushButton* clear = addKey(translate(QStringLiteral("Clear")), "paymentKeyClear", pad);
    // Clear stores "0" and not an empty text; cashAmountShown displays the two alike.
    connect(clear, &QPushButton::clicked, this, [this] { m_draft->change([](PaymentChoice& c) { c.enteredAmount = QStringLiteral("0"); }); });
    grid->addWidget(clear, 0, 0, 1, 2);
    m_backspace = addKey(QString(), "paymentKeyBackspace", pad);
    m_backspace->setToolTip(translate(QStringLiteral("Delete last digit")));
    m_backspace->setAccessibleName(m_backspace->toolTip());
    m_backspace->setIconSize(QSize(26, 26));
    // The new text is worked out from the draft's current one inside the edit, so a backspace that
    // alters nothing signals nothing.
    connect(m_backspace, &QPushButton::clicked, this,
            [this] { m_draft->change([](PaymentChoice& c) { c.enteredAmount = cash_keypad::backspaced(c.enteredAmount); }); });
    grid->addWidget(m_backspace, 0, 2);
    // Row 0 holds Clear and backspace and row 4 holds zero and the point, so the digits fill rows
    // 1 to 3. For 7 the row is 1 + 2 / 3 = 1 and the column 0; for 5 it is 1 + 4 / 3 = 2 and
    // column 1; for 3 it is 1 + 6 / 3 = 3 and column 2.
    for (int digit = 1; digit <= 9; ++digit) {
        const QChar key(u'0' + digit);
        // Kept in a variable so that the pointer passed to addKey stays valid during the call;
        // addKey copies the text into the object name.
        const QByteArray name = "paymentKey" + QByteArray::number(digit);
        QPushButton* b = addKey(QString(key), name.constData(), pad);
        connect(b, &QPushButton::clicked, this, [this, key] { tap(key); });
        // 7 8 9 on top, 1 2 3 at the bottom, as on a calculator.
        grid->addWidget(b, 1 + (9 - digit) / 3, (digit - 1) % 3);
    }
    QPushButton* zero = addKey(QStringLiteral("0"), "paymentKey0", pad);
    connect(zero, &QPushButton::clicked, this, [this] { tap(u'0'); });
    grid->addWidget(zero, 4, 0, 1, 2);
    QPushButton* point = addKey(QStringLiteral("."), "paymentKeyPoint", pad);
    connect(point, &QPushButton::clicked, this, [this] { tap(u'.'); });
    grid->addWidget(point, 4, 2);
    for (int r = 0; r < 5; ++r)
        grid->setRowStretch(r, 1);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    return pad;
}

QWidget* PaymentCashTab::buildQuickAmounts()
{
    auto* quick = new QWidget(this);
    quick->setObjectName("paymentQuickAmounts");
    auto* column = new QVBoxLayout(quick);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const CashQuickAmount& q : kCashQuickAmounts) {
        QPushButton* b = addKey(QLatin1String(q.label), q.objectName, quick);
        // Set on top of the "paymentKey" property from addKey, so a quick amount takes the common
        // key look and then its own colour and font size.
        b->setProperty("paymentQuick", true);
        const QString amount = QLatin1String(q.amount);
        // A quick amount replaces what was typed; it does not add to it.
        connect(b, &QPushButton::clicked, this, [this, amount] { m_draft->change([amount](PaymentChoice& c) { c.enteredAmount = amount; }); });
        column->addWidget(b, 1);
    }
    return quick;
}

// The properties and names set here are what the selectors in restyle match. They are in place
// before the constructor first sets the style sheet, so no key needs polishing again.
QPushButton* PaymentCashTab::addKey(const QString& label, const char* objectName, QWidget* parent)
{
    auto* b = new QPushButton(label, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setProperty("paymentKey", true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumSize(44, 40);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Digits keep their order on the key itself; the pad's rows follow the reading direction.
    b->setLayoutDirection(Qt::LeftToRight);
    return b;
}

void PaymentCashTab::tap(QChar key)
{
    m_draft->change([key](PaymentChoice& c) { c.enteredAmount = cash_keypad::tapped(c.enteredAmount, key); });
}

// Runs on a change of the draft or the currency. With a total of 1250, typing 1500 gives a change
// of 250 to return, and typing 1000 gives -250, shown as 250 more needed. Typing exactly 1250, or
// nothing above zero, hides the strip.
void PaymentCashTab::refresh()
{
    const PaymentChoice& c = m_draft->choice();
    const QString symbol = currencyProvider().state().symbol();
    m_amount->setText(cashAmountShown(symbol, c.enteredAmount));
    fitAmount();
    const Money typed = payment_bill::cashTyped(c);
    const Money change = typed - c.grandTotal;
    const bool shows = typed.isPositive() && !change.isZero();
    m_strip->setVisible(shows);
    if (!shows)
        return;
    const bool short_ = change.isNegative();
    // Has to be read before the property is overwritten below. While the strip is hidden the
    // property keeps its last value, which is still the tone the style sheet was built with.
    const bool toneChanged = m_strip->property("paymentShort").toBool() != short_;
    m_strip->setProperty("paymentShort", short_);
    if (short_) {
        m_stripLabel->setText(translate(QStringLiteral("Amount is less than total. Need %1 more."))
                                  .arg(symbol + u' ' + CurrencyNotifier::amountText(-change)));
        // The missing amount is already part of the sentence in the label, so the separate amount
        // is emptied and hidden.
        m_stripAmount->clear();
        m_stripAmount->hide();
    } else {
        m_stripLabel->setText(translate(QStringLiteral("Change to return:")));
        m_stripAmount->setText(symbol + u' ' + CurrencyNotifier::amountText(change));
        m_stripAmount->show();
    }
    // Setting a style sheet polishes the whole tab again, so it is left out for key presses that
    // keep the tone.
    if (toneChanged)
        restyle();
}

// Measures from the largest size each time, not from the current one, so the type grows back when
// digits are deleted or the tab widens. Eight pixels of the width stay free, and without room the
// font is left as it is.
void PaymentCashTab::fitAmount()
{
    const int room = m_amount->width() - 8;
    if (room <= 0)
        return;
    QFont f = m_amount->font();
    f.setPixelSize(fittingPixelSize(f, m_amount->text(), room, kCashAmountLargest, kCashAmountLeast));
    m_amount->setFont(f);
}

// A new width changes the room for the amount without any change of the draft, so refresh would
// not run for it.
void PaymentCashTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitAmount();
}

// The icon is drawn in a fixed colour and must be made anew for each theme. The strip's tone comes
// from the property refresh stored, so a theme change needs no new sum.
void PaymentCashTab::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    if (m_backspace)
        m_backspace->setIcon(makeIcon(IconKind::backspace, c.onSurface, 26));
    const bool short_ = m_strip->property("paymentShort").toBool();
    const QColor tone = short_ ? c.error : kCashChangeGreen;
    // The order of the rules matters: the "paymentQuick" rule weighs the same as the "paymentKey"
    // one and wins by coming later, while the Clear key wins through its object name. The tone is
    // used twice, faint as %7 behind the strip and full as %8 for its border and text.
    setStyleSheet(QStringLiteral("QPushButton[paymentKey=\"true\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                                 " font-size: 20px; font-weight: 600; }"
                                 "QPushButton[paymentKey=\"true\"]:pressed { background: %4; }"
                                 "QPushButton[paymentQuick=\"true\"] { color: %5; font-size: 16px; }"
                                 "#paymentKeyClear { color: %6; font-size: 16px; }"
                                 "#paymentCashStrip { background: %7; border: 1px solid %8; border-radius: 8px; }"
                                 "#paymentCashStrip QLabel { color: %8; font-weight: 600; }")
                      .arg(c.card.name(), c.onSurface.name(), c.fieldBorder.name(), KitTheme::rgba(c.primary, 0.18), c.primary.name(),
                           c.error.name(), KitTheme::rgba(tone, 0.12), tone.name()));
}

} // namespace tv

#include "moc_payment_cash_tab.cpp"
