/*
 * Lays out one checkable row per status and stores the status of the row that is pressed. A press
 * goes to choose(), which notes the status in m_chosen, moves the mark and starts run(); the
 * hidden save action then hands m_chosen to the store and returns its answer, empty for success.
 * m_rows is filled in the order of partnershipStatuses(), and both row() and choose() rely on the
 * two lists sharing their indexes.
 */
#include "partnership_status_dialog.h"

#include "core/utils/async.h"
#include "core/widgets/text_label.h"
#include "features/partnerships/widgets/partnership_settings_mark.h"
#include "features/partnerships/widgets/partnership_settings_row.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {
const QColor kStatusGreen{0x10, 0xB9, 0x81};
const QColor kStatusOrange{0xF5, 0x9E, 0x0B};
const QColor kStatusRed{0xEF, 0x44, 0x44};
} // namespace

PartnershipStatusLook partnershipStatusLook(const QString& status)
{
    if (status == u"active")
        return {IconKind::checkCircle, kStatusGreen, QStringLiteral("Active"), QStringLiteral("Operating and actively distributing profits.")};
    if (status == u"inactive")
        return {IconKind::pauseCircle, kStatusOrange, QStringLiteral("Inactive"), QStringLiteral("Temporarily paused operations.")};
    if (status == u"closed")
        return {IconKind::lock, kStatusRed, QStringLiteral("Closed"), QStringLiteral("Partnership dissolved & finalized.")};
    return {IconKind::lock, kStatusRed, status, QString()};
}

const QStringList& partnershipStatuses()
{
    // Built on the first call and kept, so the reference handed out stays valid for the whole run.
    static const QStringList all{QStringLiteral("active"), QStringLiteral("inactive"), QStringLiteral("closed")};
    return all;
}

PartnershipStatusDialog::PartnershipStatusDialog(const QString& current, Store store, QWidget* parent)
    : PartnershipDialog(translate(QStringLiteral("Set Partnership Status")), parent), m_store(std::move(store)), m_chosen(current)
{
    setObjectName("partnershipStatusDialog");
    for (const QString& status : partnershipStatuses()) {
        const PartnershipStatusLook look = partnershipStatusLook(status);
        auto* row = new PartnershipSettingsRow(this);
        row->setObjectName(QStringLiteral("partnershipStatus_") + status);
        row->setCheckable(true);
        // A current status outside the three matches no row, so the dialog then opens with none
        // marked.
        row->setChecked(status == current);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 8, 10, 8);
        line->setSpacing(12);
        line->addWidget(new PartnershipSettingsMark(look.icon, look.colour, row), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* title = textLabel(translate(look.title), "titleSmall", row);
        title->setStyleSheet(QStringLiteral("font-weight: bold;"));
        texts->addWidget(title);
        QLabel* subtitle = textLabel(translate(look.subtitle), "bodySmall", row);
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        // The labels cover most of the row; letting the mouse through makes a click on the text
        // press the row beneath.
        for (QLabel* label : {title, subtitle})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        contentLayout()->addWidget(row);
        m_rows << row;
        connect(row, &QAbstractButton::clicked, this, [this, status] { choose(status); });
    }
    addCancel(translate(QStringLiteral("Cancel")));
    // The rows are the dialog's save buttons: its own one is not shown.
    addSave(QString(), [this]() -> QCoro::Task<QString> {
        for (PartnershipSettingsRow* row : m_rows)
            row->setEnabled(false);
        // Both are copied into the coroutine before the wait: the dialog, and with it m_store and
        // m_chosen, may be gone when the store answers.
        const Store store = m_store;
        const QString status = m_chosen;
        QPointer<PartnershipStatusDialog> self(this);
        QString error = co_await store(status);
        // Only a dialog that still exists gets its rows back, so that after a failure another
        // status can be pressed.
        if (self)
            for (PartnershipSettingsRow* row : self->m_rows)
                row->setEnabled(true);
        co_return error;
    })->hide();
}

PartnershipSettingsRow* PartnershipStatusDialog::row(const QString& status) const
{
    // An unknown status gives -1 and so a null row; "closed" is at 2 and gives the third row.
    const qsizetype at = partnershipStatuses().indexOf(status);
    return at < 0 ? nullptr : m_rows.value(at);
}

void PartnershipStatusDialog::choose(const QString& status)
{
    if (isRunning())
        return;
    m_chosen = status;
    // A click has already toggled the pressed row by itself, which would unmark the current one
    // when it is pressed again. Setting every row leaves just the chosen one marked.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setChecked(partnershipStatuses()[i] == status);
    startDetached(run());
}

} // namespace tv

#include "moc_partnership_status_dialog.cpp"
