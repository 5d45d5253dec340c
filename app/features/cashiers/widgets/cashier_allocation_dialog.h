#pragma once
// The cashier editor: allocate a cashier (name, phone, counter, slot), list the roster with its
// actions, and open the PIN dialog and the sales report sheet. The owner's own device only.
#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace tv {

class CashierEditorForm;
struct CashierStaffChoice;

// Completes when the dialog closes; on a cashier device it refuses to open.
QCoro::Task<> showCashierAllocationDialog(QWidget* parent);

class CashierAllocationDialog : public AppDialog {
    Q_OBJECT
public:
    // Where the owner went from the dialog: it closes first, then the hub or the sheet opens.
    struct Onward {
        bool dashboard = false;
        std::optional<QString> salesReportFor;
    };

    explicit CashierAllocationDialog(QWidget* parent = nullptr);
    ~CashierAllocationDialog() override;

    CashierEditorForm* form() const { return m_form; }
    void setStaffChoices(QList<CashierStaffChoice> staff);
    std::shared_ptr<const Onward> onward() const { return m_onward; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void followStaff();
    void showRenewing();
    QCoro::Task<> save();
    QCoro::Task<> renewPin(QString id);
    QCoro::Task<> toggleAccess(QString id, bool active);
    QCoro::Task<> remove(QString id, QString name);
    // The store's reason for a refusal, or the fallback; then its notice, when it left one.
    void sayFailure(const QString& fallback);
    void sayNotice();
    void goOnward(Onward onward);

    CashierEditorForm* m_form;
    QLabel* m_activeLine;
    QLabel* m_rosterHeading;
    QWidget* m_ownerMode;
    QLabel* m_rosterHint;
    QLabel* m_empty;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    std::shared_ptr<Onward> m_onward = std::make_shared<Onward>();
    bool m_saving = false;
};

} // namespace tv
