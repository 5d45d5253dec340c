/*
 * Shows the partnership's audit log in a tab that reads nothing until it is first on screen.
 * onScreenChanged then starts follow, which connects to the audit provider's change signal and
 * draws once; from there a change runs refresh. That picks one of four views from the provider's
 * state: error, loading, empty or the list.
 */
#include "partnership_audit_tab.h"

#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_audit_list.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "l10n/translate.h"

#include <QtWidgets/QVBoxLayout>

namespace tv {

AuditLogsTab::AuditLogsTab(PartnershipWorkspace& workspace, QWidget* parent) : PartnershipTab(workspace, parent)
{
    setObjectName("auditLogsTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list = new AuditLogList;
    m_states = new PartnershipTabStates(QStringLiteral("auditLogs"), this);
    m_states->setContent(m_list);
    m_states->setEmptyText(translate(QStringLiteral("No audit log entries.")));
    column->addWidget(m_states);
}

void AuditLogsTab::onScreenChanged()
{
    if (isOnScreen())
        follow();
}

// Read the first time the tab is on screen, then followed: the provider reads again after each
// write and for another partnership.
void AuditLogsTab::follow()
{
    if (m_following)
        return;
    AuditLogsNotifier& rows = auditLogsProvider(workspace().scope());
    // The connection doubles as the flag tested above, so a return to the tab doesn't connect
    // twice. The direct refresh after it draws the state that is already there.
    m_following = connect(&rows, &Notifier::changed, this, [this] { refresh(); });
    refresh();
}

void AuditLogsTab::refresh()
{
    const auto& state = auditLogsProvider(workspace().scope()).state();
    if (state.status == AuditLogsNotifier::State::Status::error) {
        m_states->showError(state.error.value_or(QString()));
        return;
    }
    if (!state.loaded()) {
        m_states->showLoading();
        return;
    }
    // Set even when empty, so that rows from an earlier read don't stay in the list behind the
    // empty view.
    m_list->setRows(*state.value);
    if (state.value->isEmpty())
        m_states->showEmpty();
    else
        m_states->showContent();
}

} // namespace tv

#include "moc_partnership_audit_tab.cpp"
