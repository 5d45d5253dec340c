/*
 * Lays out one audit record as a framed card: a coloured badge with the action beside it, the time
 * below, then the bill, the endpoint and a short preview of the answer when the record has them.
 * The work is done once, in the constructor, and the card keeps no copy of the record, so a
 * changed record needs a new card. The badge takes its colour from statusColour, and the answer is
 * first cut down by fbrPayloadPreview.
 */
#include "fbr_audit_card.h"

#include "fbr_look.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

constexpr int kFbrPayloadLines = 4;
constexpr qsizetype kFbrPayloadWidth = 44;

// At most four lines of the answer, the last cut with an ellipsis when there is more. Answers
// are mostly one long JSON line: it is broken at a fixed width that fits a phone.
QString fbrPayloadPreview(const QString& payload)
{
    QStringList lines;
    for (const QString& part : payload.split(u'\n')) {
        const QString line = part.trimmed();
        // The second condition lets an empty line through once, so blank lines keep their place. A
        // line of 100 characters is cut at 0, 44 and 88 into pieces of 44, 44 and 12.
        for (qsizetype at = 0; at < line.size() || (at == 0 && line.isEmpty()); at += kFbrPayloadWidth) {
            lines.append(line.mid(at, kFbrPayloadWidth));
            if (line.isEmpty())
                break;
        }
    }
    const bool cut = lines.size() > kFbrPayloadLines;
    lines = lines.mid(0, kFbrPayloadLines);
    // One character gives way to the ellipsis, so the last line stays within the width. 200
    // characters make five pieces; four are kept, and the fourth shows 43 characters and the
    // ellipsis.
    if (cut)
        lines.last() = lines.last().left(kFbrPayloadWidth - 1) + u'…';
    return lines.join(u'\n');
}

} // namespace

// The match is exact and case-sensitive, so the constructor passes the status as stored and
// upper-cases it only for the badge text. An unknown or empty status comes out red.
QColor FbrAuditCard::statusColour(const QString& status)
{
    if (status == QLatin1String("success") || status == QLatin1String("accepted"))
        return fbr_look::kGreen;
    if (status == QLatin1String("offline_queued") || status == QLatin1String("pending_upload"))
        return fbr_look::kOrange;
    return fbr_look::kRed;
}

FbrAuditCard::FbrAuditCard(const FbrAuditLogModel& row, QWidget* parent) : QFrame(parent)
{
    // The name has to be set before the next line, which builds the style sheet from it.
    setObjectName("fbrAuditCard");
    setStyleSheet(fbr_look::cardStyle(objectName()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    const QColor colour = statusColour(row.status);
    QLabel* badge = fbr_look::badge(row.status.toUpper(), colour, this);
    badge->setObjectName("fbrAuditStatus");
    badge->setProperty("badgeColour", colour.name());
    top->addWidget(badge, 0, Qt::AlignVCenter);
    // The text is copied because replace() changes a string in place and the row is const.
    QLabel* action = textLabel(QString(row.action).replace(u'_', u' ').toUpper(), "bodyMedium", this);
    action->setObjectName("fbrAuditAction");
    action->setTextFormat(Qt::PlainText);
    action->setStyleSheet(QStringLiteral("font-weight: bold;"));
    top->addWidget(action, 1);
    QLabel* when = textLabel(QLocale().toString(row.createdAt, QStringLiteral("dd MMM yyyy • hh:mm:ss AP")), "bodyMedium", this);
    when->setObjectName("fbrAuditTime");
    column->addLayout(top);
    column->addWidget(when);

    // An absent or empty value adds no line at all, so the card has no gaps. Plain text keeps any
    // markup in the value visible as typed.
    const auto addLine = [&](const char* name, const QString& label, const std::optional<QString>& value) {
        if (!value || value->isEmpty())
            return;
        QLabel* line = textLabel(label.arg(*value), "bodyMedium", this);
        line->setObjectName(QLatin1String(name));
        line->setTextFormat(Qt::PlainText);
        column->addWidget(line);
    };
    addLine("fbrAuditInvoice", translate(QStringLiteral("Invoice: %1")), row.invoiceNumber);
    addLine("fbrAuditEndpoint", translate(QStringLiteral("Endpoint: %1")), row.endpoint);
    if (row.responsePayload && !row.responsePayload->isEmpty()) {
        QLabel* payload = new QLabel(fbrPayloadPreview(*row.responsePayload), this);
        payload->setObjectName("fbrAuditPayload");
        payload->setTextFormat(Qt::PlainText);
        // With a fixed-width font, pieces of equal length come out equally wide, which the
        // preview's cut by character count relies on.
        payload->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        payload->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 6px; }")
                                   .arg(KitTheme::rgba(KitTheme::colors().onSurface, 0.06)));
        // Left to right whatever the language: it is the authority's JSON.
        payload->setLayoutDirection(Qt::LeftToRight);
        payload->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(payload);
    }
}

} // namespace tv

#include "moc_fbr_audit_card.cpp"
