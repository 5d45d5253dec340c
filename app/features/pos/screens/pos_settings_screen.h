#pragma once
// "POS & Receipt Settings" at "/pos-settings": how the counter behaves, the default tax rate,
// rounding, quick-cash amounts, the receipt switches and notes, and the way to the printer
// studio. Switches and drop-downs are saved as they change, the text fields by "Save"; each save
// reaches the business's other counters.
#include "features/pos/models/pos_settings_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <optional>
#include <utility>

class QComboBox;
class QToolButton;

namespace tv {

class LabeledField;
class ToggleSwitch;

class PosSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosSettingsScreen(QWidget* parent = nullptr);

    // "Save": the four text fields read by their rules into the record as last drawn, then
    // saved; a tax rate outside 0 to 100 is refused at the field and nothing is saved.
    void saveTextFields();
    // Whether a save is on its way to the store.
    bool isSaving() const { return m_writing; }

private:
    struct FieldFill {
        LabeledField* field;
        QString filled; // what the screen last wrote into it: a different text is the user's edit
    };

    void buildBody(QWidget* column);
    void refresh();
    void fillField(FieldFill& fill, const QString& text);
    // The four fields' texts for a record: header, footer, tax rate, quick cash.
    static QStringList fieldValues(const PosSettingsModel& record);
    void fillUneditedFields(const PosSettingsModel& record);
    QString fieldText(const FieldFill& fill) const;
    // The record with one change, sent at once; saves run one after the other, each carrying
    // every change made before it.
    void updateSettings(PosSettingsModel record, bool fromSave = false);
    QCoro::Task<> writePending();

    PosSettingsModel m_record;
    std::optional<PosSettingsModel> m_pending;
    bool m_pendingFromSave = false;
    bool m_writing = false;
    QList<std::pair<ToggleSwitch*, bool PosSettingsModel::*>> m_switches;
    QList<std::pair<QComboBox*, QString PosSettingsModel::*>> m_dropDowns;
    FieldFill m_header{};
    FieldFill m_footer{};
    FieldFill m_taxRate{};
    FieldFill m_quickCash{};
    // The field texts a "Save" on its way sent: the fields still showing them take the saved
    // record's values once it is stored.
    std::optional<QStringList> m_sentTexts;
    QToolButton* m_save = nullptr;
};

} // namespace tv
