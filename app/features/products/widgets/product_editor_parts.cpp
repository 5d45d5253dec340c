/*
 * Builds the pieces an editor page is put together from: titled section cards, labelled text
 * fields, drop-downs and rows that fold into a column. The free functions return widgets without a
 * parent, so the caller has to place them in a layout, which then gives them an owner. A section's
 * look comes from the current theme colours and is worked out again by the same styling function
 * when the theme is followed. A row picks its direction from its own width at each resize, and its
 * minimum size is reported so that it can shrink far enough to fold.
 */
#include "product_editor_parts.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scaled_font.h"
#include "l10n/translate.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {

// Hands back the card with an empty body layout for the caller to fill. The object name also names
// the title: "serialsSection" gives "serialsSectionTitle".
EditorSection editorSection(IconKind icon, const QString& title, const char* objectName)
{
    EditorSection s;
    s.card = new QFrame;
    s.card->setObjectName(QLatin1String(objectName));
    s.card->setProperty("editorSection", true);
    auto* column = new QVBoxLayout(s.card);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* mark = new QLabel;
    mark->setObjectName(QStringLiteral("editorSectionIcon"));
    mark->setPixmap(makeIcon(icon, KitTheme::colors().primary, 20).pixmap(20, 20));
    mark->setFixedSize(22, 22);
    s.title = new QLabel(title);
    s.title->setObjectName(QLatin1String(objectName) + QStringLiteral("Title"));
    s.title->setWordWrap(true);
    QFont bold = s.title->font();
    bold.setBold(true);
    bold = scaledFont(bold, 1.1);
    s.title->setFont(bold);
    head->addWidget(mark);
    head->addWidget(s.title, 1);
    column->addLayout(head);
    s.body = new QVBoxLayout;
    s.body->setSpacing(12);
    column->addLayout(s.body);
    // Needs the object name set above, because the style rule is built from it.
    styleEditorSection(s.card);
    // The icon's colour is painted into its pixmap, where a style sheet cannot reach it, so a
    // restyle has to draw the pixmap again too.
    KitTheme::follow(s.card, [card = s.card, mark, icon] {
        styleEditorSection(card);
        mark->setPixmap(makeIcon(icon, KitTheme::colors().primary, 20).pixmap(20, 20));
    });
    return s;
}

void styleEditorSection(QFrame* card)
{
    const ThemeColors& c = KitTheme::colors();
    // The rule is tied to the object name because QLabel is itself a QFrame: a bare QFrame rule
    // would also draw the border and background round the labels inside the card.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                            .arg(card->objectName(), c.card.name(), c.fieldBorder.name()));
}

LabeledField* editorField(const QString& label, const char* objectName, bool numeric)
{
    auto* field = new LabeledField(LabeledField::Params{.label = label});
    field->setObjectName(QLatin1String(objectName));
    // Long labels (Urdu ones above all) wrap rather than widen the page.
    field->label()->setWordWrap(true);
    if (numeric && field->lineEdit())
        field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

EditorChoice::EditorChoice(const QString& label, const char* objectName, bool withAdd, QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(objectName));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QLatin1String(objectName) + QStringLiteral("Label"));
    m_label->setProperty("tvText", "fieldLabel");
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QLatin1String(objectName) + QStringLiteral("Box"));
    m_combo->setAccessibleName(label);
    // With this policy the width hint comes from the minimum length of 6 characters and not from
    // the longest entry, so one long entry cannot widen the page.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    m_combo->setMinimumHeight(48);
    line->addWidget(m_combo, 1);
    // Without this the add button stays null, and addButton() returns null; callers must know
    // which kind they built.
    if (withAdd) {
        m_add = new QToolButton(this);
        m_add->setObjectName(QLatin1String(objectName) + QStringLiteral("Add"));
        m_add->setText(QStringLiteral("+"));
        m_add->setFixedSize(48, 48);
        m_add->setToolTip(translate(QStringLiteral("Add new")) + u' ' + label);
        m_add->setAccessibleName(m_add->toolTip());
        line->addWidget(m_add);
    }
    column->addLayout(line);
}

void EditorChoice::setLabel(const QString& label)
{
    m_label->setText(label);
    m_combo->setAccessibleName(label);
}

EditorRow::EditorRow(int stackBelow, QWidget* parent) : QWidget(parent), m_stackBelow(stackBelow)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
}

void EditorRow::add(QWidget* widget, int stretch, Qt::Alignment alignment)
{
    m_layout->addWidget(widget, stretch, alignment);
}

bool EditorRow::stacked() const
{
    return m_layout->direction() == QBoxLayout::TopToBottom;
}

// The layout's own minimum is the sum of the children while they stand side by side. Children of
// 150 and 200 with the spacing of 12 would ask for 362, and a parent layout would then not shrink
// the row to the width where it folds. Here the answer is 200. Hidden children and nested layouts
// are not counted.
QSize EditorRow::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    int widest = 0;
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget* w = m_layout->itemAt(i)->widget(); w && !w->isHidden())
            widest = std::max(widest, w->minimumSizeHint().width());
    hint.setWidth(widest);
    return hint;
}

void EditorRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bound is strict: with the default of 560, a width of 560 stays a row and 559 becomes a
    // column.
    const QBoxLayout::Direction want = event->size().width() < m_stackBelow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_layout->direction() != want)
        m_layout->setDirection(want);
}

} // namespace tv

#include "moc_product_editor_parts.cpp"
