#include "voucher_line_fields.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "l10n/translate.h"

#include <QtCore/QAbstractProxyModel>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace tv::voucher_line_fields {

QString decimalText(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text += u'0';
    return text;
}

QString decimalText(Money amount)
{
    const qint64 paisas = amount.paisas();
    const qint64 whole = std::llabs(paisas) / 100;
    const qint64 fraction = std::llabs(paisas) % 100;
    QString text = (paisas < 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + u'.';
    if (fraction % 10 == 0)
        return text + QString::number(fraction / 10);
    return text + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

double numberOf(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

Money amountOf(const QString& text)
{
    return Money::fromText(text).value_or(Money());
}

LabeledField* decimalField(const QString& label, QWidget* parent)
{
    auto* field = new LabeledField(LabeledField::Params{.label = label}, parent);
    static const QRegularExpression decimal(QStringLiteral("\\d{0,13}([.]\\d{0,6})?"));
    field->lineEdit()->setValidator(new QRegularExpressionValidator(decimal, field->lineEdit()));
    field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Figures read left to right in Urdu too.
    field->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    return field;
}

QWidget* labeledBox(const QString& label, QComboBox** box, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* title = new QLabel(label, column);
    title->setProperty("tvText", "fieldLabel");
    *box = new QComboBox(column);
    (*box)->setFixedHeight(52);
    // Drawn by the card's style sheet.
    (*box)->setProperty("lineChoice", true);
    layout->addWidget(title);
    layout->addWidget(*box);
    layout->addStretch(1);
    return column;
}

void showText(LabeledField* field, const QString& text)
{
    if (field->text() == text)
        return;
    field->setText(text);
    // A long title not being typed into shows its start, not its end.
    if (QLineEdit* line = field->lineEdit(); line && !line->hasFocus())
        line->setCursorPosition(0);
}

QLabel* numberBadge(QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("lineNumber"));
    badge->setFixedSize(26, 26);
    badge->setAlignment(Qt::AlignCenter);
    return badge;
}

void showNumber(QLabel* badge, int position)
{
    badge->setText(QString::number(position));
}

QToolButton* deleteButton(QWidget* parent)
{
    auto* bin = new QToolButton(parent);
    bin->setObjectName(QStringLiteral("lineDelete"));
    bin->setIcon(makeIcon(IconKind::bin, QColor(0xEF, 0x44, 0x44), 20));
    bin->setIconSize(QSize(20, 20));
    // As tall as the field box it sits beside.
    bin->setFixedSize(40, 52);
    bin->setAutoRaise(true);
    bin->setCursor(Qt::PointingHandCursor);
    bin->setToolTip(translate(QStringLiteral("Delete")));
    bin->setAccessibleName(translate(QStringLiteral("Delete")));
    return bin;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("lineDivider"));
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    return line;
}

LineRowHead lineRowHead(QFrame* row, QWidget* mainField)
{
    LineRowHead head;
    head.column = new QVBoxLayout(row);
    head.column->setContentsMargins(0, 0, 0, 0);
    head.column->setSpacing(8);
    head.divider = divider(row);
    head.column->addWidget(head.divider);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    head.number = numberBadge(row);
    head.remove = deleteButton(row);
    first->addWidget(head.number, 0, Qt::AlignVCenter);
    first->addWidget(mainField, 1);
    first->addWidget(head.remove, 0, Qt::AlignBottom);
    head.column->addLayout(first);
    return head;
}

} // namespace tv::voucher_line_fields

namespace tv {

VoucherLineSuggestions::VoucherLineSuggestions(QAbstractItemModel* offers, LabeledField* field)
    : QCompleter(offers, field), m_field(field)
{
    setCaseSensitivity(Qt::CaseInsensitive);
    setFilterMode(Qt::MatchContains);
    setCompletionMode(QCompleter::PopupCompletion);
    setMaxVisibleItems(8);
    field->lineEdit()->setCompleter(this);
    field->lineEdit()->installEventFilter(this);
    connect(field->lineEdit(), &QLineEdit::textEdited, this, &VoucherLineSuggestions::offerAllWhenEmpty);
}

int VoucherLineSuggestions::chosenRow(const QModelIndex& completionIndex)
{
    if (!completionIndex.isValid())
        return -1;
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(completionIndex.model());
    return proxy ? proxy->mapToSource(completionIndex).row() : completionIndex.row();
}

void VoucherLineSuggestions::offerAllWhenEmpty()
{
    if (!m_field->lineEdit()->text().isEmpty())
        return;
    setCompletionPrefix(QString());
    complete();
}

bool VoucherLineSuggestions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field->lineEdit() && event->type() == QEvent::FocusIn)
        // After the focus has settled, or the popup takes it straight back.
        QTimer::singleShot(0, this, [this] {
            if (m_field->lineEdit()->hasFocus())
                offerAllWhenEmpty();
        });
    return QCompleter::eventFilter(watched, event);
}

VoucherLineCard::VoucherLineCard(const QString& addText, const QString& emptyHint, IconKind emptyIcon, QWidget* parent)
    : QFrame(parent), m_emptyKind(emptyIcon)
{
    setObjectName(QStringLiteral("voucherLineCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_headingIcon = new QLabel(this);
    m_headingIcon->setFixedSize(22, 22);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lineCardTitle"));
    m_title->setWordWrap(true);
    m_add = new QPushButton(addText, this);
    m_add->setObjectName(QStringLiteral("lineCardAdd"));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setFlat(true);
    connect(m_add, &QPushButton::clicked, this, &VoucherLineCard::addClicked);
    heading->addWidget(m_headingIcon, 0, Qt::AlignVCenter);
    heading->addWidget(m_title, 1);
    heading->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(heading);
    column->addWidget(voucher_line_fields::divider(this));

    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("lineCardEmpty"));
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(0, 16, 0, 16);
    m_emptyIcon = new QLabel(m_empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(emptyHint, m_empty);
    hint->setObjectName(QStringLiteral("lineCardHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    emptyColumn->addWidget(m_emptyIcon);
    emptyColumn->addWidget(hint);
    column->addWidget(m_empty);

    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    column->addLayout(m_rows);
    KitTheme::follow(this, [this] { restyle(); });
}

void VoucherLineCard::setHeading(IconKind icon, const QColor& colour, const QString& title)
{
    m_icon = icon;
    m_colour = colour;
    m_title->setText(title);
    restyle();
}

void VoucherLineCard::showEmpty(bool empty)
{
    m_empty->setVisible(empty);
}

void VoucherLineCard::restyle()
{
    // One sheet for the card and every row in it: a sheet per row widget would be worked out
    // again for each of hundreds of rows.
    const ThemeColors& c = KitTheme::colors();
    QColor faint = c.bodyMedium;
    faint.setAlphaF(0.45);
    setStyleSheet(QStringLiteral("#voucherLineCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                                 "QLabel#lineCardTitle { font-size: 15px; font-weight: 700; color: %3; }"
                                 "QPushButton#lineCardAdd { color: %4; font-weight: 700; border: none; padding: 6px 10px; background: transparent; }"
                                 "QPushButton#lineCardAdd:hover { background: %5; border-radius: 8px; }"
                                 "QLabel#lineCardHint { color: %6; font-size: 13px; }"
                                 "QLabel#lineNumber { background: %7; color: %4; border-radius: 13px; font-size: 12px; font-weight: 700; }"
                                 "QFrame#lineDivider { background: %2; }"
                                 "QComboBox[lineChoice=\"true\"] { padding: 0 12px; font-size: 14px; }"
                                 "QLabel#lineTotal { font-weight: 700; font-size: 15px; color: %3; }")
                      .arg(c.card.name(), c.fieldBorder.name(), c.displayMedium.name(), m_colour.name(),
                           KitTheme::rgba(m_colour, 0.10), c.bodyMedium.name(), KitTheme::rgba(m_colour, 0.14)));
    if (m_icon)
        m_headingIcon->setPixmap(makeIcon(*m_icon, m_colour).pixmap(22, 22));
    m_add->setIcon(makeIcon(IconKind::add, m_colour, 18));
    m_emptyIcon->setPixmap(makeIcon(m_emptyKind, faint).pixmap(40, 40));
}

} // namespace tv

#include "moc_voucher_line_fields.cpp"
