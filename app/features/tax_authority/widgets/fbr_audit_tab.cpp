/*
 * Shows the audit list as a scrolling column that is rebuilt from scratch whenever FbrScreenSource
 * emits logsChanged. The tab holds no records of its own: refresh() reads the error, the loading
 * flag and the list from the source and shows exactly one of four states. reload() only starts a
 * fetch and touches no widget, so what it brings is seen at the next refresh().
 */
#include "fbr_audit_tab.h"

#include "fbr_audit_card.h"
#include "fbr_screen_source.h"

#include "core/utils/async.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

namespace tv {

FbrAuditTab::FbrAuditTab(QWidget* parent) : QWidget(parent)
{
    setObjectName("fbrAuditTab");
    m_column = new QWidget;
    m_column->setObjectName("fbrAuditColumn");
    m_rows = new QVBoxLayout(m_column);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollColumn(m_column, {.maxWidth = 1000, .margins = {16, 16, 16, 24}}));
    connect(&FbrScreenSource::current(), &FbrScreenSource::logsChanged, this, &FbrAuditTab::refresh);
    // Draws what the source holds already; the signal tells only of later changes.
    refresh();
}

// Returns without waiting for the fetch, and its outcome is not handed to the caller.
void FbrAuditTab::reload()
{
    startDetached(FbrScreenSource::current().reloadLogs());
}

void FbrAuditTab::refresh()
{
    // A layout does not own the widgets in it, so the widget and its item are deleted separately.
    // Spacing and stretch items have no widget, and deleting null does nothing; removing them too
    // keeps old stretches from piling up with each refresh.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const FbrScreenSource& source = FbrScreenSource::current();
    const auto addCentred = [this](QWidget* w) { m_rows->addWidget(w, 0, Qt::AlignHCenter); };
    // The order matters: an error wins over loading, and loading wins over an empty list, so the
    // "no logs" text does not appear while a fetch is still running.
    if (!source.logsError().isEmpty()) {
        QLabel* error = textLabel(translate(QStringLiteral("Error loading audit logs: %1")).arg(source.logsError()), "bodyMedium", m_column,
                                  Qt::AlignCenter);
        error->setObjectName("fbrAuditError");
        error->setTextFormat(Qt::PlainText);
        error->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
        m_rows->addWidget(error);
    } else if (source.logsLoading()) {
        auto* spinner = new Spinner(32, m_column);
        spinner->setObjectName("fbrAuditLoading");
        addCentred(spinner);
    } else if (const QList<FbrAuditLogModel> logs = source.logs(); logs.isEmpty()) {
        auto* icon = new QLabel(m_column);
        icon->setObjectName("fbrAuditEmptyIcon");
        icon->setPixmap(makeIcon(IconKind::calendar, QColor(0x9C, 0xA3, 0xAF), 56).pixmap(56, 56));
        m_rows->addSpacing(40);
        addCentred(icon);
        QLabel* title = textLabel(translate(QStringLiteral("No FBR API logs found yet.")), "bodyLarge", m_column, Qt::AlignCenter);
        title->setObjectName("fbrAuditEmpty");
        m_rows->addWidget(title);
        m_rows->addWidget(textLabel(translate(QStringLiteral("API logs and audit records will appear here as tests and invoices are "
                                                             "submitted.")),
                                    "bodyMedium", m_column, Qt::AlignCenter));
    } else {
        // This is the same list that was tested for being empty above; it stays in scope for this
        // branch. The cards follow its order, with no sorting here.
        for (const FbrAuditLogModel& row : logs)
            m_rows->addWidget(new FbrAuditCard(row, m_column));
    }
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    m_rows->addStretch(1);
}

} // namespace tv

#include "moc_fbr_audit_tab.cpp"
