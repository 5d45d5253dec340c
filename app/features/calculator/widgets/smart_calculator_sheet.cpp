/*
 * Shows a SmartCalculator as a bottom sheet. The constructor builds the header, a display of three
 * lines and the key grid, then calls refresh to fill the display. Each calculator key goes through
 * onKeyPress, which hands its label to the calculator and refreshes again. The expression and its
 * results live in m_calculator; the labels are only written to.
 */
#include "smart_calculator_sheet.h"

#include "core/widgets/icons.h"
#include "l10n/translate.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kAccent(0x5F, 0x5A, 0xF6);
const QColor kRed(0xEF, 0x44, 0x44);
const QColor kDim(0x94, 0xA3, 0xB8);
const QColor kSky(0x38, 0xBD, 0xF8);

// The label shows the text's end when it is too long: the digits being typed stay in sight.
class EndElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Keeps the whole text apart from the label's own, which is the shortened one with its marks;
    // a label that grows wider can then show more of it again.
    void setFullText(const QString& text)
    {
        m_full = text;
        elide();
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // The cut depends on the width, so it is worked out again from the full text.
        elide();
    }

private:
    // Left-to-right marks at both ends keep a leading or trailing bracket from being mirrored in
    // a right-to-left window.
    void elide()
    {
        const QChar mark(0x200E);
        setText(mark + QFontMetrics(font()).elidedText(m_full, Qt::ElideLeft, width()) + mark);
    }
    QString m_full;
};

QPushButton* calcKey(const QString& label, const QColor& background, const QColor& text, QWidget* parent)
{
    // A left-to-right mark keeps a bracket from being mirrored in a right-to-left window.
    auto* key = new QPushButton(QChar(0x200E) + label + QChar(0x200E), parent);
    // The object name holds the bare label, without the direction marks of the shown text.
    key->setObjectName(QStringLiteral("calcKey_") + label);
    key->setCursor(Qt::PointingHandCursor);
    key->setMinimumHeight(52);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The pressed colour is derived from the key's own background, 30 percent brighter, so a new
    // key colour needs no second one.
    key->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 14px; font-size: 22px; font-weight: bold; }"
                                      "QPushButton:pressed { background: %3; }")
                           .arg(background.name(QColor::HexArgb), text.name(), background.lighter(130).name(QColor::HexArgb)));
    return key;
}

} // namespace

SmartCalculatorSheet::SmartCalculatorSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName(QStringLiteral("smartCalculatorSheet"));
    // The white text and fixed key colours below do not follow the theme, so the panel has to stay
    // dark under them.
    setAlwaysDark(true);

    auto* header = new QHBoxLayout;
    // Roughly balances the close button on the other side, so that the title sits near the middle.
    header->addSpacing(36);
    auto* title = new QLabel(translate(QStringLiteral("Smart Calculator")), panel());
    title->setObjectName(QStringLiteral("calcTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: bold;"));
    header->addWidget(title, 1);
    auto* close = new QToolButton(panel());
    close->setObjectName(QStringLiteral("calcClose"));
    close->setIcon(makeIcon(IconKind::close, Qt::white));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setToolTip(translate(QStringLiteral("Close")));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    contentLayout()->addLayout(header);

    // The display reads left to right in every language: it is arithmetic.
    auto* display = new QWidget(panel());
    display->setLayoutDirection(Qt::LeftToRight);
    auto* lines = new QVBoxLayout(display);
    lines->setContentsMargins(8, 8, 8, 8);
    // refresh casts m_history and m_expression back to EndElidedLabel without a check, so both
    // must be created as that class.
    auto* history = new EndElidedLabel(display);
    m_history = history;
    m_history->setObjectName(QStringLiteral("calcHistory"));
    // AlignAbsolute keeps Qt from swapping right for left in a right-to-left layout.
    m_history->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_history->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(kDim.name()));
    lines->addWidget(m_history);
    auto* expression = new EndElidedLabel(display);
    m_expression = expression;
    m_expression->setObjectName(QStringLiteral("calcExpression"));
    m_expression->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_expression->setStyleSheet(QStringLiteral("color: white; font-size: 36px; font-weight: bold;"));
    // By default a label asks for room for its whole text. An explicit minimum lets the layout
    // make it narrower, and the text is then elided instead of widening the sheet.
    m_expression->setMinimumWidth(1);
    lines->addWidget(m_expression);
    m_live = new QLabel(display);
    m_live->setObjectName(QStringLiteral("calcLive"));
    m_live->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_live->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: bold;").arg(kSky.name()));
    lines->addWidget(m_live);
    contentLayout()->addWidget(display);

    auto* keys = new QWidget(panel());
    keys->setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(keys);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    const QColor plain(0x33, 0x41, 0x55);
    const QColor soft(0x28, 0x35, 0x48);
    const char16_t* const labels[5][4] = {{u"C", u"(", u")", u"⌫"}, {u"7", u"8", u"9", u"/"}, {u"4", u"5", u"6", u"*"},
                                          {u"1", u"2", u"3", u"-"}, {u"%", u"0", u".", u"+"}};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col) {
            const QString label = QString::fromUtf16(labels[row][col]);
            QColor text = Qt::white;
            if (label == u"C")
                text = kRed;
            else if (label == u"⌫" || label == u"/" || label == u"*" || label == u"-" || label == u"+")
                text = kAccent.lighter(140);
            else if (label == u"(" || label == u")" || label == u"%")
                text = kDim;
            QPushButton* key = calcKey(label, label.front().isDigit() || label == u"." ? plain : soft, text, keys);
            // The label is captured by value because the loop's variable is gone by the time of a
            // click. It carries no direction marks, which matters because the calculator compares
            // it with its plain key names.
            connect(key, &QPushButton::clicked, this, [this, label] { onKeyPress(label); });
            grid->addWidget(key, row, col);
        }
    QPushButton* equals = calcKey(QStringLiteral("="), kAccent, Qt::white, keys);
    connect(equals, &QPushButton::clicked, this, [this] { onKeyPress(QStringLiteral("=")); });
    // Row 5 lies below the label rows 0 to 4; the key is one row high and spans all four columns.
    grid->addWidget(equals, 5, 0, 1, 4);
    contentLayout()->addWidget(keys, 1);
    // Before the first key this shows "0" and hides the empty history and live lines.
    refresh();
}

// Centred at the bottom edge with 85 percent of the overlay's height: in an overlay 800 high the
// panel is 680 high and starts at 120.
QRect SmartCalculatorSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    const int h = int(overlay.height() * 0.85);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void SmartCalculatorSheet::onKeyPress(const QString& key)
{
    // The press must come first, since refresh only reads what it left in the calculator.
    m_calculator.press(key);
    refresh();
}

void SmartCalculatorSheet::refresh()
{
    static_cast<EndElidedLabel*>(m_history)->setFullText(m_calculator.historyLine());
    // A hidden line takes no room in the layout, so the display shrinks when there is no history.
    m_history->setVisible(!m_calculator.historyLine().isEmpty());
    static_cast<EndElidedLabel*>(m_expression)->setFullText(m_calculator.expression());
    const QString live = m_calculator.liveResult();
    // The calculator reports a failed "=" with the untranslated word "Error"; the comparison
    // relies on that word, and only the text shown is translated.
    m_live->setText(live.isEmpty() ? QString() : live == u"Error" ? translate(QStringLiteral("= Error")) : QStringLiteral("= ") + live + QChar(0x200E));
    m_live->setVisible(!live.isEmpty());
}

void showSmartCalculatorSheet(QWidget* context)
{
    auto* sheet = new SmartCalculatorSheet(context);
    // The sheet has to outlive this call and no pointer to it is kept here, so Qt deletes it when
    // it closes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

} // namespace tv
