#pragma once
// The cashier editor's form: a cashier's name, phone and counter, the slot's label and times from
// the presets or the time picker, and the button that allocates a new cashier or updates one.
#include "core/models/cashier_allocation_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QMenu;

namespace tv {

class KitButton;
class LabeledField;

// A staff member "Pick Staff" offers; a blank phone leaves the phone field as it is.
struct CashierStaffChoice {
    QString name;
    QString role;
    QString phone;
};

class CashierEditorForm : public QFrame {
    Q_OBJECT
public:
    explicit CashierEditorForm(QWidget* parent = nullptr);

    // Edit mode for the entry, every field from it.
    void loadForEdit(const CashierAllocationModel& entry);
    // Add mode with the defaults: Main Counter, Morning Shift from 08:00 to 16:00.
    void reset();
    const std::optional<QString>& editingId() const { return m_editingId; }

    QString cashierName() const;
    QString phone() const;
    QString counterName() const;
    QString slotName() const;
    const QString& startTime() const { return m_startTime; }
    const QString& endTime() const { return m_endTime; }
    void setTimes(const QString& start, const QString& end);

    // The chip is hidden while there is no staff to pick from.
    void setStaffChoices(QList<CashierStaffChoice> staff);
    void pickStaff(const CashierStaffChoice& member);
    // The preset the form's label and times equal, or -1.
    int chosenPreset() const;
    void choosePreset(int index);
    void setBusy(bool busy);

signals:
    void saveRequested();

private:
    QCoro::Task<> pickTime(bool isStart);
    void refresh();

    std::optional<QString> m_editingId;
    QString m_startTime;
    QString m_endTime;
    QList<CashierStaffChoice> m_staff;
    QLabel* m_heading;
    KitButton* m_pickStaff;
    QMenu* m_staffMenu;
    LabeledField* m_name;
    LabeledField* m_phone;
    LabeledField* m_counter;
    LabeledField* m_slot;
    QList<KitButton*> m_presets;
    KitButton* m_from;
    KitButton* m_to;
    KitButton* m_save;
    KitButton* m_cancel;
};

} // namespace tv
