/*
 * Builds the shared pieces of the entry detail pages as plain widgets and leaves the page by the
 * router. Each builder gives its widgets to the parent passed in, so the returned pointers own
 * nothing. The linked party's rows are wired to the caller's callback here, while the share bar's
 * buttons are returned unconnected for the page to wire.
 */
#include "entry_detail_parts.h"

#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "features/ledger/widgets/reading_edges.h"
#include "features/parties/widgets/linked_party_badge.h"
#include "l10n/translate.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv::entry_detail_parts {

QLabel* label(const QString& text, const QColor& colour, int px, int weight, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(text, parent);
    // QColor::name() gives #RRGGBB without the alpha, so a translucent colour comes out solid.
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;")
                         .arg(colour.name())
                         .arg(px)
                         .arg(weight));
    if (!name.isEmpty())
        l->setObjectName(name);
    // The side is worked out once, when the label is made; a later change of layout direction does
    // not move the text.
    l->setAlignment(reading_edges::leading());
    return l;
}

QFrame* divider(const QColor& colour, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
    return line;
}

QWidget* linkedPartyRows(const LinkedPartyInfo& party, const QColor& accent, const QColor& muted, bool dark, const QString& prefix,
                         std::function<void()> open, QWidget* parent)
{
    auto* rows = new QWidget(parent);
    auto* box = new QVBoxLayout(rows);
    box->setContentsMargins(16, 14, 16, 14);
    box->setSpacing(8);
    auto* top = new QHBoxLayout;
    // The stretch of 1 gives the type label all spare width and so pushes the link to the far end
    // of the row.
    top->addWidget(label(translate(party.typeLabel()), muted, 13, 600, rows, prefix + QStringLiteral("LinkedType")), 1);
    auto* link = new QPushButton(translate(QStringLiteral("Ledger ›")), rows);
    link->setObjectName(prefix + QStringLiteral("LinkedLedger"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 700; border: none; background: transparent; }"
                                       "QPushButton:focus { text-decoration: underline; }")
                            .arg(accent.name()));
    // The link and the badge are each given open, so whatever it captures must outlive these rows.
    // It must not be empty: calling an empty std::function throws.
    QObject::connect(link, &QPushButton::clicked, rows, [open] { open(); });
    top->addWidget(link);
    box->addLayout(top);
    auto* badge = new LinkedPartyBadge(party, dark, 13, open, rows);
    badge->setObjectName(prefix + QStringLiteral("LinkedBadge"));
    // With an alignment the badge keeps its own width at the reading start instead of being
    // stretched across the row.
    box->addWidget(badge, 0, reading_edges::leading());
    return rows;
}

ShareBar shareBar(const QString& prefix, QWidget* parent)
{
    ShareBar out;
    out.bar = new QWidget(parent);
    out.bar->setObjectName(prefix + QStringLiteral("ShareBar"));
    out.bar->setProperty("tvBottomBar", true);
    auto* row = new QHBoxLayout(out.bar);
    row->setContentsMargins(16, 10, 16, 14);
    row->setSpacing(12);
    out.whatsApp = new KitButton(translate(QStringLiteral("WHATSAPP")), ButtonKind::outlined, IconKind::message, out.bar);
    out.whatsApp->setObjectName(prefix + QStringLiteral("WhatsApp"));
    // The service's own name, the same in every language.
    out.sms = new KitButton(QStringLiteral("SMS"), ButtonKind::outlined, IconKind::phone, out.bar);
    out.sms->setObjectName(prefix + QStringLiteral("Sms"));
    out.whatsApp->setMaximumWidth(304);
    out.sms->setMaximumWidth(304);
    // The buttons' stretch of 1 wins over these zero stretches until both reach their maximum;
    // after that the rest is split between the two ends. In a bar 800 px wide, 756 px remain after
    // margins and spacing, the buttons take 608 and each end gets 74.
    row->addStretch(0);
    row->addWidget(out.whatsApp, 1);
    row->addWidget(out.sms, 1);
    row->addStretch(0);
    return out;
}

void leave(const QVariant& result)
{
    AppRouter& router = routerProvider();
    // A page opened with nothing beneath it cannot be popped; it goes to the dashboard and the
    // result is dropped.
    if (router.canPop())
        router.pop(result);
    else
        router.go(QStringLiteral("/dashboard"));
}

} // namespace tv::entry_detail_parts
