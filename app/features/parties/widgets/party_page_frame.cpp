#include "party_page_frame.h"

#include "features/shell/widgets/desktop_layout_scaffold.h"

#include <QtCore/QPointer>

namespace tv {

QWidget* inPartyFrame(QWidget* page, const QString& route, std::optional<QString> title, QWidget* backArrow)
{
    auto* scaffold = new DesktopLayoutScaffold(page, route, std::move(title));
    if (backArrow) {
        QPointer<QWidget> arrow(backArrow);
        QObject::connect(scaffold, &DesktopLayoutScaffold::framedChanged, backArrow, [arrow](bool framed) {
            if (arrow)
                arrow->setVisible(!framed);
        });
        backArrow->setVisible(!scaffold->isFramed());
    }
    return scaffold;
}

} // namespace tv
