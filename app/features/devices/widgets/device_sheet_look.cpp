/*
 * Supplies the shared building blocks of the device sheets: styled text, a card that can be
 * recoloured and a flat icon button. Each function returns a widget owned by the parent it is
 * given.
 */
#include "features/devices/widgets/device_sheet_look.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

QLabel* sheetLabel(const QString& text, QWidget* parent, int pixelSize, int weight, std::optional<QColor> colour,
                   Qt::Alignment alignment)
{
    QLabel* label = textLabel(text, colour ? "bodyMedium" : "bodyLarge", parent, alignment);
    // The chained calls fill the places in order, and the colour part is empty when none was
    // given. Size 12, weight 400 and the light muted colour give "font-size: 12px; font-weight:
    // 400; color: #64748b;".
    label->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: %2;%3")
                             .arg(pixelSize)
                             .arg(weight)
                             .arg(colour ? QStringLiteral(" color: %1;").arg(colour->name()) : QString()));
    return label;
}

QFrame* deviceCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName("deviceCard");
    // The dark flag is read inside the lambda so that each run picks the current colours. The
    // selector names the card by its object name because QLabel is a QFrame too: a plain QFrame
    // rule would draw the border around labels inside the card.
    auto restyle = [card] {
        const bool dark = KitTheme::isDark();
        card->setStyleSheet(QStringLiteral("QFrame#deviceCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                                .arg(DeviceSheetLook::innerCard(dark).name(), KitTheme::rgba(DeviceSheetLook::muted(dark), 0.25)));
    };
    restyle();
    KitTheme::follow(card, restyle);
    return card;
}

QToolButton* sheetIconButton(const QIcon& icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace tv
