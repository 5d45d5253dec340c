#include "link_button.h"

#include "core/widgets/buttons.h"

namespace tv {

KitButton* linkButton(const QString& text, QWidget* parent)
{
    auto* link = new KitButton(text, ButtonKind::text, parent);
    // Tight and at the size of the text around it, so a link sits in a line of text.
    link->setStyleSheet(QStringLiteral("padding: 4px 2px; font-size: 14px; text-decoration: underline;"));
    link->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return link;
}

} // namespace tv
