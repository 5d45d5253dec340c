#pragma once
// One cashier of the editor's roster list: name, PIN state and duty badge, counter and slot, and
// the actions on the entry. A tap makes it this counter's cashier, unless its access is stopped.
#include "core/models/cashier_allocation_model.h"

#include <QtWidgets/QFrame>

class QBoxLayout;
class QToolButton;

namespace tv {

class CashierEditorRosterRow : public QFrame {
    Q_OBJECT
public:
    enum class Badge { none, stopped, counterActive, onDuty };

    CashierEditorRosterRow(const CashierAllocationModel& entry, bool counterActive, bool onDuty, QWidget* parent = nullptr);

    const QString& entryId() const { return m_id; }
    Badge badge() const { return m_badge; }
    // While the entry's PIN is being renewed its renew action waits, so a double click asks once.
    void setRenewing(bool renewing);

signals:
    void renewPinRequested();
    void toggleAccessRequested();
    void salesReportRequested();
    void editRequested();
    void removeRequested();
    void chosen();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QBoxLayout* m_body;
    QToolButton* m_renew = nullptr;
    QString m_id;
    Badge m_badge = Badge::none;
    bool m_stopped = false;
};

} // namespace tv
