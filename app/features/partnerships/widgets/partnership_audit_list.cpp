/*
 * Draws a partnership's audit rows as cards: a history icon beside three text lines for the
 * action, the details, and who acted when. Rows enter through setRows in the header; makeCard
 * supplies the cards and bindRecord hands a row to AuditCard::bind, which turns it into the three
 * texts. Card colours come from the theme and are set again by restyle when it changes.
 */
#include "partnership_audit_list.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

const QColor kAuditBlueGrey(0x60, 0x7D, 0x8B);

ElidedLabel* auditLineLabel(const char* name, const char* look, bool data, QWidget* parent)
{
    auto* label = new ElidedLabel(QString(), look, 1, parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps angle brackets in a stored detail on screen as characters; automatic
    // detection could read them as markup.
    label->setTextFormat(Qt::PlainText);
    // The action codes and the details are stored as they were written, in English: data.
    label->setProperty("tvData", data);
    return label;
}

} // namespace

AuditCard::AuditCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("auditCard");
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setObjectName("auditCardIcon");
    m_icon->setFixedSize(24, 24);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    m_action = auditLineLabel("auditCardAction", "bodyLarge", true, this);
    QFont bold = m_action->font();
    bold.setBold(true);
    m_action->setFont(bold);
    text->addWidget(m_action);
    m_details = auditLineLabel("auditCardDetails", "bodyMedium", true, this);
    text->addWidget(m_details);
    // The performer as stored (the repository writes "Admin"), in translated words.
    m_actor = auditLineLabel("auditCardActor", "bodySmall", true, this);
    text->addWidget(m_actor);
    row->addLayout(text, 1);
    restyle();
    KitTheme::follow(this, [this] { restyle(); });
}

void AuditCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // The id selector keeps the border and background off the child labels, and it must match the
    // object name set in the constructor.
    setStyleSheet(QStringLiteral("#auditCard { background: %1; border: 1px solid %2; border-radius: 12px; }").arg(c.card.name(), c.fieldBorder.name()));
    m_icon->setPixmap(makeIcon(IconKind::history, kAuditBlueGrey, 24).pixmap(24, 24));
}

QString AuditCard::actorLine(const PartnershipAuditModel& row)
{
    // A missing and an empty performer are treated alike; a stored name is shown untranslated. A
    // row by "Cashier 2" from 5 March 2026, 14:07 reads "Actor: Cashier 2 • 05/03/2026 14:07" in
    // English.
    const QString actor = row.performedBy && !row.performedBy->isEmpty() ? *row.performedBy : translate(QStringLiteral("Admin"));
    return translate(QStringLiteral("Actor: ")) + actor + QStringLiteral(" • ")
        + partnership_amounts::date(row.createdAt, QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Writes all three lines, so a card filled before keeps nothing of its former row.
void AuditCard::bind(const PartnershipAuditModel& row)
{
    m_action->setFullText(row.action);
    m_details->setFullText(row.details);
    m_actor->setFullText(actorLine(row));
}

AuditLogList::AuditLogList(QWidget* parent) : PartnershipRecordList(QStringLiteral("auditLogList"), parent) {}

QWidget* AuditLogList::makeCard(QWidget* parent)
{
    return new AuditCard(parent);
}

void AuditLogList::bindRecord(QWidget* card, const PartnershipAuditModel& row)
{
    // The cast relies on makeCard above making nothing but AuditCards.
    static_cast<AuditCard*>(card)->bind(row);
}

} // namespace tv

#include "moc_partnership_audit_list.cpp"
