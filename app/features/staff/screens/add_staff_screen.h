#pragma once
// "/staff_book/add": the form that registers a member of staff, or edits the one attached. Name
// and phone are required; the salary is a rate of the chosen salary type. SAVE says what really
// happened: the success message only once the member is stored, else the failure with its reason.
#include "core/utils/money.h"
#include "features/staff/models/staff_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;

namespace tv {

class AppBar;
class KitButton;
class LabeledField;

class AddStaffScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSalaryTypes[] = {QStringLiteral("Monthly"), QStringLiteral("Weekly"), QStringLiteral("Daily"),
                                                  QStringLiteral("Hourly")};
    static constexpr double kHourChoices[] = {4, 6, 8, 9, 10, 12};

    // member: the one edited; none adds a new member.
    explicit AddStaffScreen(std::optional<StaffModel> member = std::nullopt, QWidget* parent = nullptr);

    bool isEditing() const { return m_member.has_value(); }
    const QString& salaryType() const { return m_salaryType; }
    double workingHours() const { return m_hours; }
    const std::optional<QDate>& joiningDate() const { return m_joiningDate; }
    bool isSaving() const { return m_saving; }

    void chooseSalaryType(const QString& type);
    void setWorkingHours(double hours);
    void setJoiningDate(QDate date);
    // The working-hours sheet; a chip sets the hours and closes it.
    void openWorkingHours();
    // SAVE; a successful save closes the page.
    QCoro::Task<> save();

    AppBar* bar() const { return m_bar; }
    LabeledField* nameField() const { return m_name; }
    LabeledField* phoneField() const { return m_phone; }
    LabeledField* cnicField() const { return m_cnic; }
    LabeledField* roleField() const { return m_role; }
    LabeledField* salaryField() const { return m_salary; }
    KitButton* saveButton() const { return m_save; }

    // "8.0 Hrs".
    static QString hoursText(double hours);
    // "/Month", "/Week", "/Day" or "/Hour".
    static QString unitOf(const QString& salaryType);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void restyle();
    void leave(const QVariant& result = {});
    QCoro::Task<> pickJoiningDate();

    std::optional<StaffModel> m_member;
    QString m_salaryType = QStringLiteral("Monthly");
    double m_hours = 8.0;
    std::optional<QDate> m_joiningDate;
    bool m_saving = false;

    AppBar* m_bar;
    LabeledField* m_name;
    LabeledField* m_phone;
    LabeledField* m_cnic;
    LabeledField* m_role;
    QList<KitButton*> m_typeChips;
    LabeledField* m_salary;
    QLabel* m_unit;
    KitButton* m_hoursBox;
    KitButton* m_dateBox;
    KitButton* m_save;
};

void registerAddStaffPage();

} // namespace tv
