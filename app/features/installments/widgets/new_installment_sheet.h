#pragma once
// The form of a new installment plan: the customer (a stored one linked, or typed), the item,
// the price and the advance with the financed rest and the amount per payment shown as they are
// typed, the number and rhythm of the installments, the start and first due dates, a guarantor,
// notes and the reminder flag. "Create & Save Plan" hands it to the installment store and waits;
// a plan the store did not take leaves the sheet open with the store's reason and every input.
#include "core/widgets/bottom_sheet.h"
#include "features/installments/widgets/installment_sheet_parts.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>

class QComboBox;
class QLabel;
class QPushButton;

namespace tv {

class KitButton;
class LabeledField;
class ToggleSwitch;

class NewInstallmentSheet : public BottomSheet {
    Q_OBJECT
public:
    struct CustomerChoice {
        QString id;
        QString name;
        QString phone;
    };
    struct Params {
        // The customers to link, as the store held them when the sheet opened.
        QList<CustomerChoice> customers;
        QString symbol;
        // When the sheet opened: the start date, and the first due date one month on.
        QDateTime openedAt;
        installment_sheet::Store store;
    };

    // The snack bars go to `screen`'s window; the sheet covers `screen`'s window.
    NewInstallmentSheet(Params params, QWidget* screen);
    static NewInstallmentSheet* open(Params params, QWidget* screen);

    // The figures of the preview box as shown.
    QString financedText() const;
    QString perPaymentText() const;
    QDateTime startDate() const { return m_start; }
    QDateTime firstDueDate() const { return m_firstDue; }
    // The pickers' answers, as a pick of the tiles gives them.
    void pickStartDate(const QDate& day);
    void pickFirstDueDate(const QDate& day);

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    void buildHeader();
    QWidget* buildForm();
    void refreshPreview();
    void refreshDates();
    void linkCustomer(int index);
    void chooseFrequency(int index);
    QCoro::Task<> pickDate(bool start);
    QCoro::Task<> save();

    Params m_params;
    QPointer<QWidget> m_screen;
    QString m_frequency;
    QDateTime m_start;
    QDateTime m_firstDue;
    std::optional<QString> m_linkedCustomer;
    QComboBox* m_customerLink = nullptr;
    LabeledField* m_name;
    LabeledField* m_phone;
    LabeledField* m_item;
    LabeledField* m_total;
    LabeledField* m_advance;
    LabeledField* m_count;
    QComboBox* m_frequencyChoice;
    QPushButton* m_startTile;
    QPushButton* m_dueTile;
    QLabel* m_startText;
    QLabel* m_dueText;
    LabeledField* m_guarantorName;
    LabeledField* m_guarantorPhone;
    LabeledField* m_notes;
    ToggleSwitch* m_reminders;
    QLabel* m_financed;
    QLabel* m_perPayment;
    installment_sheet::SavingRow m_saving;
    KitButton* m_save;
};

} // namespace tv
