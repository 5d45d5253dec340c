/*
 * Builds the style sheets, badges and wrapping choices the tax-authority widgets share. The
 * colours are worked out from the theme at the moment of the call and fixed in the resulting
 * string, so a caller has to ask again after a theme change.
 */
#include "fbr_look.h"

#include "core/widgets/kit_theme.h"

#include "core/widgets/text_label.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv::fbr_look {

namespace {

// Passes a tap on a choice's text on to its button.
class FbrChoiceTextTap : public QObject {
public:
    FbrChoiceTextTap(QAbstractButton* button, QObject* parent) : QObject(parent), m_button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Acts on the release of the left button alone; other events go on to the label as usual.
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // click() behaves like a real click: it changes the check state and emits clicked, so
            // the button's own handlers run, and it does nothing on a disabled button.
            m_button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractButton* m_button;
};

} // namespace

// The #name selector confines the frame to the one widget with that object name; its children
// don't inherit the border.
QString boxStyle(const QString& objectName, const QColor& colour)
{
    const double fill = KitTheme::isDark() ? 0.22 : 0.08;
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(objectName, KitTheme::rgba(colour, fill), KitTheme::rgba(colour, 0.55));
}

QString cardStyle(const QString& objectName)
{
    const ThemeColors& c = KitTheme::colors();
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(objectName, c.card.name(), c.fieldBorder.name());
}

void paintBadge(QLabel* badge, const QColor& colour)
{
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"
                                        " font-weight: bold; font-size: 11px; }")
                             .arg(colour.name(), KitTheme::rgba(colour, KitTheme::isDark() ? 0.3 : 0.14)));
}

QLabel* badge(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    paintBadge(label, colour);
    return label;
}

// The button needs its object name beforehand: fbrCriterion0 gives a label named
// fbrCriterion0Text. The returned row becomes the button's parent and so owns it.
QWidget* wrappingChoice(QAbstractButton* button, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    button->setParent(row);
    // The text sits in a separate label, so the button is given it as its accessible name for
    // screen readers.
    button->setAccessibleName(text);
    layout->addWidget(button, 0, Qt::AlignTop);
    QLabel* label = textLabel(text, "bodyMedium", row);
    label->setObjectName(button->objectName() + QStringLiteral("Text"));
    label->setCursor(Qt::PointingHandCursor);
    // The filter is a child of the label it watches and is deleted with it.
    label->installEventFilter(new FbrChoiceTextTap(button, label));
    layout->addWidget(label, 1);
    return row;
}

} // namespace tv::fbr_look
