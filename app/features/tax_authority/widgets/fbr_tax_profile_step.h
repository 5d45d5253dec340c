#pragma once
// Step 1 of the wizard: the business's NTN, STRN, tax category and standard sales-tax rate,
// saved by its own button. Typed text stays through every refresh; only empty fields take the
// stored values.
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QBoxLayout;
class QComboBox;

namespace tv {

class FbrStepCard;
class KitButton;
class LabeledField;

class FbrTaxProfileStep : public QWidget {
    Q_OBJECT
public:
    explicit FbrTaxProfileStep(QWidget* parent = nullptr);
    void setProfile(const FbrSettingsModel& profile);
    // Narrow: the inputs one under another and the button across the width.
    void setStacked(bool stacked);

    // The rate a text gives: a decimal number, 18 when it is none; nothing when it is out of 0 to 100.
    static std::optional<double> rateOf(const QString& text);

private:
    QCoro::Task<> save();

    FbrStepCard* m_card;
    LabeledField* m_ntn;
    LabeledField* m_strn;
    LabeledField* m_taxRate;
    QComboBox* m_category;
    KitButton* m_save;
    QBoxLayout* m_firstRow;
    QBoxLayout* m_secondRow;
    QBoxLayout* m_buttonRow;
    bool m_categoryTaken = false;
};

} // namespace tv
