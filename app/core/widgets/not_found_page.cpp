/*
 * Fills the page with an app bar that leads back and a centred message naming the location that
 * was asked for.
 */
#include "not_found_page.h"

#include "app_bar.h"

#include "core/utils/ui_text.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

NotFoundPage::NotFoundPage(const QString& location, QWidget* parent) : QWidget(parent)
{
    setObjectName("NotFoundPage");
    setProperty("tvRole", "page");
    // A plain QWidget subclass doesn't paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new AppBar(uiText(QStringLiteral("Page Not Found")), this);
    connect(bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(bar);
    // The stretches of 1 above and 2 below put the message about a third of the way down.
    column->addStretch(1);
    auto* text = new QLabel(uiText(QStringLiteral("No page is found at %1")).arg(location), this);
    text->setObjectName("notFoundText");
    text->setProperty("tvText", "bodyLarge");
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(2);
}

} // namespace tv

#include "moc_not_found_page.cpp"
