/*
 * Shows the built-in currencies as painted rows in a bottom sheet, filters them by the search text
 * and stores the one that is tapped. The constructor builds the rows in the list's order, and
 * setQuery relies on that order because the search answers with row positions. The check mark
 * follows the currency provider: its change signal runs refreshChecks, so the sheet keeps no
 * selection of its own. A tap starts choose, a coroutine that waits for the provider, then closes
 * the sheet and emits currencyChosen.
 */
#include "currency_selector_sheet.h"

#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "features/more/models/currency_search.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>

namespace tv {

namespace {

// Has to hold what paintEvent draws at fixed offsets: the code and name from 10 to 30, the symbol
// line from 32 to 50, and the badge of 40 with 10 left above and below it.
constexpr int kCurrencyRowHeight = 60;
constexpr int kCurrencyBadge = 40;

// One currency: its flag in a round badge, the code in bold with the name, below them the
// symbol and the label, and a check mark on the current one. Painted, as 151 of them are built
// at each opening.
class CurrencyRow : public QAbstractButton {
public:
    CurrencyRow(const CurrencyInfo& currency, QWidget* parent) : QAbstractButton(parent), m_currency(currency)
    {
        setObjectName(QStringLiteral("currency_") + currency.code());
        // paintEvent draws from m_currency and not from this text, which is there to serve as the
        // accessible name.
        setText(currency.code() + u' ' + currency.name());
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kCurrencyRowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    const CurrencyInfo& currency() const { return m_currency; }
    // refreshChecks calls this on every row, so the rows whose state stays the same skip the
    // repaint.
    void setCurrent(bool current)
    {
        if (current != m_current) {
            m_current = current;
            update();
        }
    }
    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override { return {320, kCurrencyRowHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& c = KitTheme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus()) {
            QColor wash = c.primary;
            wash.setAlphaF(0.07);
            p.fillRect(rect(), wash);
        }
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Rectangles are laid out for left to right and flipped here around the row's middle. In a
        // row 320 wide the badge at x 12 to 51 moves to 320 - 51 - 1 = 268. The extra 1 is needed
        // because QRect::right() is the last pixel inside the rectangle, not the edge after it.
        const auto mirrored = [&](const QRect& r) { return rtl ? QRect(width() - r.right() - 1, r.top(), r.width(), r.height()) : r; };
        const int pad = 12;
        const QRect badge = mirrored(QRect(pad, (height() - kCurrencyBadge) / 2, kCurrencyBadge, kCurrencyBadge));
        QColor halo = c.primary;
        halo.setAlphaF(0.10);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(badge);
        QFont flagFont = font();
        flagFont.setPixelSize(20);
        p.setFont(flagFont);
        p.setPen(c.bodyLarge);
        p.drawText(badge, Qt::AlignCenter, m_currency.flag());

        const int checkRoom = 32;
        const int textLeft = pad + kCurrencyBadge + 12;
        // In a row 320 wide this leaves 320 - 64 - 32 - 12 = 212. The lower bound keeps a very
        // narrow row from getting a negative width.
        const int textWidth = std::max(0, width() - textLeft - checkRoom - pad);
        QFont bold = font();
        bold.setPixelSize(15);
        bold.setBold(true);
        QFont plain = font();
        plain.setPixelSize(14);
        const QFontMetrics boldMetrics(bold);
        const QString code = m_currency.code();
        const int codeWidth = boldMetrics.horizontalAdvance(code);
        const QRect codeBox = mirrored(QRect(textLeft, 10, codeWidth, 20));
        p.setFont(bold);
        p.setPen(c.bodyLarge);
        p.drawText(codeBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, code);
        const int nameLeft = textLeft + codeWidth + 8;
        // The name gets what the code leaves over: after a code 36 wide it starts at 64 + 36 + 8 =
        // 108 and has 64 + 212 - 108 = 168 before it is elided.
        const int nameWidth = std::max(0, textLeft + textWidth - nameLeft);
        p.setFont(plain);
        const QString name = QFontMetrics(plain).elidedText(m_currency.name(), Qt::ElideRight, nameWidth);
        // AlignAbsolute makes left and right literal, as the side is already chosen from rtl and
        // must not be swapped a second time.
        p.drawText(mirrored(QRect(nameLeft, 10, nameWidth, 20)), Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), name);
        QFont small = font();
        small.setPixelSize(12);
        p.setFont(small);
        p.setPen(c.bodyMedium);
        // Kept left to right as written, whatever the page's direction: "Rs. · PKR (Rs)".
        const QString line = QChar(0x2066) + QFontMetrics(small).elidedText(m_currency.symbol() + QStringLiteral(" · ") + m_currency.label(),
                                                                           Qt::ElideRight, textWidth)
            + QChar(0x2069);
        // The isolate marks were put around the line after eliding, so shortening it cannot cut
        // off the closing mark.
        p.drawText(mirrored(QRect(textLeft, 32, textWidth, 18)), Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), line);
        if (m_current)
            paintIcon(p, IconKind::check, mirrored(QRect(width() - pad - 22, (height() - 22) / 2, 22, 22)), c.primary);
        p.setPen(c.fieldBorder);
        // The half pixel centres the line on the last pixel row, which keeps it sharp under
        // antialiasing. It starts where the text does and runs to the far edge.
        p.drawLine(QPointF(rtl ? 0 : textLeft, height() - 0.5), QPointF(rtl ? width() - textLeft : width(), height() - 0.5));
    }
    void enterEvent(QEnterEvent* e) override
    {
        // The wash depends on underMouse() at paint time, so entering and leaving each have to ask
        // for a repaint.
        QAbstractButton::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        update();
    }

private:
    CurrencyInfo m_currency;
    bool m_current = false;
};

} // namespace

CurrencySelectorSheet::CurrencySelectorSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName("currencySelectorSheet");
    auto* content = contentLayout();
    content->setSpacing(10);
    auto* title = textLabel(translate(QStringLiteral("Business Currency")), "title", panel(), Qt::AlignHCenter);
    title->setObjectName("sheetTitle");
    content->addWidget(title);
    m_search = new LabeledField({.hint = translate(QStringLiteral("Search currency (e.g. USD, Rupee, Dollar, €)...")), .icon = IconKind::search},
                                panel());
    m_search->setObjectName("currencySearch");
    if (QLineEdit* line = m_search->lineEdit())
        line->setClearButtonEnabled(true);
    content->addWidget(m_search);

    auto* body = new QWidget;
    body->setObjectName("currencyList");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const CurrencyInfo& currency : CurrencyInfo::all()) {
        auto* row = new CurrencyRow(currency, body);
        column->addWidget(row);
        m_rows.append(row);
        // The lambda keeps its own copy of the currency and choose takes it by value, since the
        // coroutine can outlive the click that started it.
        connect(row, &QAbstractButton::clicked, this, [this, currency] { startDetached(choose(currency)); });
    }
    // Shares the column with the rows. Hidden widgets take no room in a layout, so this view moves
    // to the top once the rows are hidden.
    m_empty = new QWidget(body);
    m_empty->setObjectName("currencyEmpty");
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(16, 32, 16, 32);
    emptyColumn->setSpacing(8);
    auto* mark = new QLabel(m_empty);
    mark->setPixmap(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 44).pixmap(44, 44));
    emptyColumn->addWidget(mark, 0, Qt::AlignHCenter);
    m_emptyLine = textLabel(QString(), "bodyLarge", m_empty, Qt::AlignHCenter);
    m_emptyLine->setObjectName("currencyEmptyLine");
    emptyColumn->addWidget(m_emptyLine);
    auto* tryLine = textLabel(translate(QStringLiteral("Try searching by country or currency code")), "bodyMedium", m_empty, Qt::AlignHCenter);
    tryLine->setObjectName("currencyEmptyHint");
    emptyColumn->addWidget(tryLine);
    m_empty->hide();
    column->addWidget(m_empty);
    // Takes the spare height, so a few matches stay together at the top.
    column->addStretch(1);
    m_scroll = addScrollingBody(body, QStringLiteral("currencyScroll"));

    connect(m_search, &LabeledField::textChanged, this, &CurrencySelectorSheet::setQuery);
    connect(&currencyProvider(), &Notifier::changed, this, &CurrencySelectorSheet::refreshChecks);
    // The signal only reports later changes, so the first check mark is set here.
    refreshChecks();
}

// The panel is centred and stands on the overlay's bottom edge. An overlay 810 high gives
// int(688.5) = 688 for the height and 122 for the top.
QRect CurrencySelectorSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.85);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

// Walks the rows and the matches side by side in one pass, which needs the matches in ascending
// order. With matches 2 and 5, rows 0 and 1 are hidden, row 2 is shown and next moves on to wait
// for 5. Given as 5 and 2, only row 5 would show.
void CurrencySelectorSheet::setQuery(const QString& query)
{
    const QList<int> kept = CurrencySearch::matches(query);
    int next = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const bool shown = next < kept.size() && kept[next] == i;
        if (shown)
            ++next;
        m_rows[i]->setVisible(shown);
    }
    m_empty->setVisible(kept.isEmpty());
    if (kept.isEmpty())
        m_emptyLine->setText(translate(QStringLiteral("No currency found for ")) + u'"' + query + u'"');
}

QStringList CurrencySelectorSheet::shownCodes() const
{
    // isHidden() tells only whether the row itself was hidden. isVisible() would also be false for
    // every row while the sheet is not open.
    QStringList codes;
    for (QAbstractButton* row : m_rows)
        if (!row->isHidden())
            codes.append(static_cast<CurrencyRow*>(row)->currency().code());
    return codes;
}

// Finds filtered-out rows too. The code must match exactly, case included, and an unknown one
// gives null.
QAbstractButton* CurrencySelectorSheet::row(const QString& code) const
{
    for (QAbstractButton* row : m_rows)
        if (static_cast<CurrencyRow*>(row)->currency().code() == code)
            return row;
    return nullptr;
}

void CurrencySelectorSheet::refreshChecks()
{
    const QString current = currencyProvider().state().code();
    for (QAbstractButton* row : m_rows) {
        // The cast rests on m_rows being filled only in the constructor, and only with CurrencyRow
        // objects.
        auto* r = static_cast<CurrencyRow*>(row);
        r->setCurrent(r->currency().code() == current);
    }
}

QCoro::Task<> CurrencySelectorSheet::choose(CurrencyInfo currency)
{
    if (m_choosing)
        co_return;
    // Set before the first wait, so a second tap while the store is running returns at once.
    m_choosing = true;
    QPointer self(this);
    try {
        co_await currencyProvider().setCurrency(currency);
    } catch (...) {
        // The choice is published before it is stored: it shows now, and a failed store only
        // means the next start opens with the earlier one.
        notice(QStringLiteral("Currency choice notice: "), error_hooks::currentExceptionText());
    }
    // The sheet may be gone after the wait, and then no member can be touched. If it is still
    // there, a failed store closes and reports just as a good one does.
    if (!self)
        co_return;
    m_choosing = false;
    accept();
    emit currencyChosen(currency);
}

} // namespace tv
