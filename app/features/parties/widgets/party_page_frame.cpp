#include "party_page_frame.h"

#include "features/shell/widgets/desktop_layout_scaffold.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>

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
    // A page of its own around the frame, as every framed page is, so the router swaps it whole.
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    return host;
}

} // namespace tv
