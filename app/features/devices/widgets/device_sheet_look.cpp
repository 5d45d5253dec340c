#include "features/devices/widgets/device_sheet_look.h"

#include "core/widgets/kit_theme.h"

#include <QtWidgets/QFrame>

namespace tv {

QFrame* deviceCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName("deviceCard");
    auto restyle = [card] {
        const bool dark = KitTheme::isDark();
        card->setStyleSheet(QStringLiteral("QFrame#deviceCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                                .arg(DeviceSheetLook::innerCard(dark).name(), KitTheme::rgba(DeviceSheetLook::muted(dark), 0.25)));
    };
    restyle();
    KitTheme::follow(card, restyle);
    return card;
}

} // namespace tv
