/*
 * Fills a row with equally wide icon buttons, one for each entry. An entry without a route stands
 * for the current page: its button gets the accent colour and no click handler, while the others
 * push their route.
 */
#include "books_strip.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

namespace tv {

void addBooksStripButtons(QHBoxLayout* row, QWidget* parent, const QString& namePrefix, std::initializer_list<BooksStripEntry> entries)
{
    for (const BooksStripEntry& e : entries) {
        auto* b = new QToolButton(parent);
        // Built from the untranslated label, so the name stays the same in every language.
        b->setObjectName(namePrefix + QString::fromLatin1(e.label));
        b->setText(translate(QString::fromLatin1(e.label)));
        const QColor colour = e.route ? QColor(Qt::gray) : KitTheme::colors().primary;
        b->setIcon(makeIcon(e.icon, colour, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Five side by side on a phone: small bold labels.
        QFont f = b->font();
        f.setBold(true);
        f = scaledFont(f, 0.8);
        b->setFont(f);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The route is copied into a QString held by the lambda, so a click doesn't depend on the
        // caller's characters still being there. The button is also the connection's context,
        // which ends the connection with it.
        if (e.route)
            QObject::connect(b, &QToolButton::clicked, b, [route = QString::fromLatin1(e.route)] { startDetached(routerProvider().push(route)); });
        else
            b->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(KitTheme::colors().primary.name()));
        row->addWidget(b);
    }
}

} // namespace tv
