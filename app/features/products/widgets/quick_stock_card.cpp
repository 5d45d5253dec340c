/*
 * Shows one product's quick entry fields and reports what the user types, without storing it. The
 * constructor builds the fields from a table, bind() fills them from the drafts, and each edit
 * goes out through edited() with the product and field it belongs to. Cards are reused, so bind()
 * has to clear what belongs to the previous product, such as focus and cursor. An event filter
 * refits the name and the barcode field when their size or style changes.
 */
#include "quick_stock_card.h"

#include "core/widgets/flow_layout.h"
#include "core/widgets/scaled_font.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetricsF>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// One field's object name, width and kind. The caption's object name is derived from the same
// name, as in "quickCostLabel".
struct FieldLook {
    const char* name;
    int width; // 0: as wide as the longest code a shop scans
    bool number;
};

// The order must follow DraftField: the constructor uses one index for this table, the captions
// and the fields.
constexpr FieldLook kFieldLooks[kDraftFields] = {
    {"quickCost", 105, true},         {"quickRetail", 105, true},   {"quickWholesale", 105, true},
    {"quickStock", 105, true},       {"quickLowAlert", 105, true}, {"quickRack", 100, false},
    {"quickBarcode", 0, false},
};

const QString kChangedBorder = QStringLiteral("#16a34a");

// An EAN-13 in the field's widest digit, so any 13-digit code shows whole.
constexpr int kLongestBarcodeDigits = 13;

// The width at which the field shows a text that wide whole: the text, the line edit's own inner margin
// and cursor, and the style's padding and border around them.
int widthShowing(const QLineEdit& edit, qreal textWidth)
{
    constexpr int kInnerMargin = 2; // each side, inside the contents, where QLineEdit starts its text
    const QMargins margins = edit.textMargins();
    // A text 97.5 wide without text margins gives 98 + 4 + 1 + 1 = 104, before the style adds its
    // padding and border.
    const int inner = int(std::ceil(textWidth)) + 2 * kInnerMargin + margins.left() + margins.right() + 1 /* cursor */ + 1 /* rounding */;
    // The style is asked with the options of a framed line edit, so the padding and border it adds
    // are those of the current theme.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, edit.fontMetrics().height()), &edit).width();
}

void fitToLongestBarcode(QLineEdit& edit)
{
    const QFontMetricsF metrics(edit.font());
    // Digits may differ in width in a proportional font. If the widest takes 7.5, the text needs
    // 13 x 7.5 = 97.5.
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    edit.setFixedWidth(widthShowing(edit, widest * kLongestBarcodeDigits));
}

} // namespace

QuickStockCard::QuickStockCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("quickStockCard");
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    m_name = new QLabel(this);
    m_name->setObjectName("quickStockName");
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    // Product names are free text; as plain text, a "<" in one is shown and not read as markup.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setMinimumWidth(40);
    // The resize events caught here let the name be cut again to its new width.
    m_name->installEventFilter(this);
    // Ignoring the width hint keeps a long name from widening the card and lets the label shrink
    // down to its minimum of 40.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_unit = new QLabel(this);
    m_unit->setObjectName("quickStockUnit");
    m_unit->setTextFormat(Qt::PlainText);
    head->addWidget(m_name, 1);
    head->addWidget(m_unit);
    column->addLayout(head);

    auto* box = new QWidget(this);
    box->setObjectName("quickStockFields");
    auto* flow = new FlowLayout(box, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kDraftFields; ++i) {
        const FieldLook& look = kFieldLooks[i];
        auto* cell = new QWidget(box);
        auto* cellColumn = new QVBoxLayout(cell);
        cellColumn->setContentsMargins(0, 0, 0, 0);
        cellColumn->setSpacing(2);
        m_captions[i] = new QLabel(translate(QuickStockDrafts::fieldLabel(DraftField(i))), cell);
        m_captions[i]->setObjectName(QStringLiteral("%1Label").arg(QLatin1String(look.name)));
        m_captions[i]->setProperty("tvLook", "bodyMedium");
        QFont small = m_captions[i]->font();
        small = scaledFont(small, 0.85);
        m_captions[i]->setFont(small);
        m_fields[i] = new QLineEdit(cell);
        m_fields[i]->setObjectName(QLatin1String(look.name));
        if (look.width > 0)
            m_fields[i]->setFixedWidth(look.width);
        else
            m_fields[i]->installEventFilter(this);
        m_fields[i]->setAccessibleName(m_captions[i]->text());
        if (look.number)
            m_fields[i]->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        cellColumn->addWidget(m_captions[i]);
        cellColumn->addWidget(m_fields[i]);
        flow->addWidget(cell);
        const auto field = DraftField(i);
        // textEdited reports the user's edits and not setText(). The m_binding test also holds
        // back anything that arrives while bind() is filling the fields.
        connect(m_fields[i], &QLineEdit::textEdited, this, [this, field](const QString& text) {
            if (!m_binding)
                emit edited(m_product, field, text);
        });
    }
    column->addWidget(box);
    // m_changed is already false, but m_styled is not yet set, so this first call does apply the
    // border.
    setChanged(false);
}

void QuickStockCard::bind(const ProductModel& product, const QuickStockDrafts& drafts)
{
    // Compared before m_product is overwritten, or every bind would look like the same product.
    const bool another = product.id != m_product.id;
    m_product = product;
    m_binding = true;
    // A reused card must not keep the keyboard, or typing meant for the old product would go into
    // the new one's field.
    if (another)
        for (QLineEdit* f : m_fields)
            if (f->hasFocus())
                f->clearFocus();
    m_name->setToolTip(product.name);
    // Reads m_product, so it has to come after the assignment above.
    fitName();
    QString unit = shownUnit(product.saleUnit);
    if (product.brandName && !product.brandName->isEmpty())
        unit += QStringLiteral(" \u2022 ") + *product.brandName;
    m_unit->setText(unit);
    // The caption carries the product's unit, so it and the field's accessible name are renewed on
    // each bind.
    const QString stockCaption = translate(QStringLiteral("Stock")) + QStringLiteral(" (") + shownUnit(product.saleUnit) + u')';
    m_captions[int(DraftField::stock)]->setText(stockCaption);
    m_fields[int(DraftField::stock)]->setAccessibleName(stockCaption);
    for (int i = 0; i < kDraftFields; ++i) {
        const QString text = drafts.text(product, DraftField(i));
        // setText() moves the cursor to the end and clears the undo history. That is avoided for
        // an unchanged text of the same product, but wanted for another product even if the texts
        // match.
        if (m_fields[i]->text() != text || another)
            m_fields[i]->setText(text);
    }
    m_binding = false;
    setChanged(drafts.isChanged(product.id));
}

bool QuickStockCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::Resize)
        fitName();
    // The font and padding are known once the style has polished the field, and change with the theme.
    const QEvent::Type type = event->type();
    // setFixedWidth() needs the polished font, so the fit is repeated after each of these events.
    if (watched == m_fields[int(DraftField::barcode)] && (type == QEvent::Polish || type == QEvent::FontChange || type == QEvent::StyleChange))
        fitToLongestBarcode(*m_fields[int(DraftField::barcode)]);
    // The events are only watched: they go on to the widget as usual.
    return QFrame::eventFilter(watched, event);
}

void QuickStockCard::fitName()
{
    const QString name = m_product.name;
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, m_name->width())));
    m_name->setAccessibleName(name);
}

void QuickStockCard::setChanged(bool changed)
{
    // Setting a style sheet restyles the card and its children, so an unchanged state returns
    // early.
    if (m_styled && changed == m_changed)
        return;
    m_styled = true;
    m_changed = changed;
    // One border width in both states, so a changed card is exactly as tall as the others.
    setStyleSheet(QStringLiteral("QFrame#quickStockCard { border: 2px solid %1; border-radius: 10px; }")
                      .arg(changed ? kChangedBorder : QStringLiteral("rgba(128,128,128,70)")));
}

} // namespace tv

#include "moc_quick_stock_card.cpp"
