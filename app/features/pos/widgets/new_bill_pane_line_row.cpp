/*
 * Shows one bill line as a row of labels and small buttons, and turns clicks and keys into
 * signals. The row changes no quantity and removes nothing itself: whoever listens must act on the
 * signal and then show the new figures. Mouse and keyboard end in the same four signals, so a
 * listener need not know which was used.
 */
#include "new_bill_pane_line_row.h"

#include "features/pos/services/new_bill_draft.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/pos/widgets/counter_amounts.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// A 24 x 24 square stepper with a rounded 1-pixel border.
QToolButton* lineRowStepper(const QString& mark, const char* name, const QColor& border, const QColor& colour, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(mark);
    b->setAccessibleName(mark);
    b->setFixedSize(24, 24);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-size: 14px; font-weight: bold; border: 1px solid %2; border-radius: 6px; }")
                         .arg(colour.name(), border.name()));
    return b;
}

// With a fixed width and no wrapping, the figures of different rows line up in one column, however
// long each one is.
QLabel* lineRowFigure(const QString& text, const char* name, int width, QWidget* parent)
{
    QLabel* label = textLabel(text, "bodyMedium", parent, Qt::AlignRight | Qt::AlignVCenter);
    label->setObjectName(name);
    label->setWordWrap(false);
    label->setFixedWidth(width);
    // Figures read left to right in Urdu too.
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

} // namespace

// The item is read only while the row is built. The rate and total labels are not kept in members,
// so a line whose figures change needs a new row.
NewBillPaneLineRow::NewBillPaneLineRow(const TransactionItem& item, QWidget* parent)
    : QFrame(parent)
{
    setObjectName("newBillLine");
    // Lets the row take the focus by Tab as well as by click; without it keyPressEvent would not
    // get keys meant for the row itself.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const ThemeColors& colours = KitTheme::colors();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(6);

    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* name = new ElidedLabel(item.name, "bodyLarge", 2, this);
    name->setObjectName("newBillLineName");
    auto* hint = new ElidedLabel(translate(QStringLiteral("Tap row to edit rate/qty")), "bodyMedium", 1, this);
    hint->setObjectName("newBillLineHint");
    names->addWidget(name);
    names->addWidget(hint);
    // The name takes the width the fixed columns leave. Those need 92 + 64 + 76 + 24 = 256, with
    // four gaps of 6 and side margins of 4 that makes 288, so a row 400 wide leaves 112.
    row->addLayout(names, 1);

    auto* stepper = new QWidget(this);
    stepper->setObjectName("newBillLineStepper");
    stepper->setFixedWidth(kQuantityWidth);
    // Keeps minus on the left and plus on the right when the rest of the row is mirrored for Urdu.
    stepper->setLayoutDirection(Qt::LeftToRight);
    auto* steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(2);
    m_minus = lineRowStepper(QStringLiteral("\u2212"), "newBillLineMinus", colours.fieldBorder, colours.error, stepper);
    m_quantity = textLabel(NewBillDraft::quantityText(item.quantity), "bodyLarge", stepper, Qt::AlignCenter);
    m_quantity->setObjectName("newBillLineQuantity");
    m_quantity->setWordWrap(false);
    m_plus = lineRowStepper(QStringLiteral("+"), "newBillLinePlus", colours.fieldBorder, colours.primary, stepper);
    steps->addWidget(m_minus);
    steps->addWidget(m_quantity, 1);
    steps->addWidget(m_plus);
    row->addWidget(stepper);

    row->addWidget(lineRowFigure(counter_amounts::exactAmount(item.rate), "newBillLineRate", kRateWidth, this));
    row->addWidget(lineRowFigure(counter_amounts::exactAmount(item.total()), "newBillLineTotal", kTotalWidth, this));
    m_remove = new QToolButton(this);
    m_remove->setObjectName("newBillLineRemove");
    m_remove->setText(QStringLiteral("\u2715"));
    m_remove->setAccessibleName(translate(QStringLiteral("Remove")));
    m_remove->setFixedSize(kRemoveWidth, kRemoveWidth);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; border: none; }").arg(colours.error.name()));
    row->addWidget(m_remove);

    // A click on a text goes to the widget beneath it. This has to come after the labels are made,
    // as findChildren sees only those that exist; it searches deeply, so the quantity inside the
    // stepper is included.
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_minus, &QToolButton::clicked, this, &NewBillPaneLineRow::minusClicked);
    connect(m_plus, &QToolButton::clicked, this, &NewBillPaneLineRow::plusClicked);
    connect(m_remove, &QToolButton::clicked, this, &NewBillPaneLineRow::removeClicked);
}

void NewBillPaneLineRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the row cancels the click, as with a button. The steppers and the remove
    // mark handle their own releases, so using them does not open the editor too.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit editRequested();
    QFrame::mouseReleaseEvent(event);
}

void NewBillPaneLineRow::keyPressEvent(QKeyEvent* event)
{
    // Handled keys return without the base class, so they go no further up. The keypad's plus,
    // minus and Enter work too.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit editRequested();
        return;
    case Qt::Key_Plus:
        emit plusClicked();
        return;
    case Qt::Key_Minus:
        emit minusClicked();
        return;
    case Qt::Key_Delete:
        emit removeClicked();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

} // namespace tv

#include "moc_new_bill_pane_line_row.cpp"
