#pragma once
// The sheet in which a party's details and picture are changed: the picture with a camera badge
// and "Remove Photo", one text field per detail, "Save Changes", and, where the device may
// delete, a delete icon. The screen that opens it says what saving and deleting do; the sheet
// waits for the store's answer and closes only when the change was kept, else it stays with what
// was typed and says why.
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/icons.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;

namespace tv {

class EntityAvatar;
class KitButton;
class LabeledField;

class PartySettingsSheet : public BottomSheet {
    Q_OBJECT
public:
    struct Field {
        QString label;
        IconKind icon;
        const char* objectName;
        QString text;
        // Set: the field may not be left blank; the sheet says this under it and asks the
        // store nothing.
        QString requiredText{};
    };
    struct Values {
        QStringList texts; // in the order of the fields, as typed
        std::optional<QByteArray> pickedPhoto;
        bool clearPhoto = false;
    };
    struct Params {
        QString title{};
        std::optional<QString> photoUrl{};
        std::optional<QString> mediaKey{};
        IconKind placeholderIcon = IconKind::person;
        QList<Field> fields{};
        // Answers none when the store kept the change, else the text that says why not.
        std::function<QCoro::Task<std::optional<QString>>(Values)> save{};
        // Set: a red delete icon in the title row, which closes the sheet and then runs it.
        std::function<void()> remove{};
    };

    explicit PartySettingsSheet(Params params, QWidget* parent = nullptr);

    void setPickedPhoto(std::optional<QByteArray> photo);
    void removePhoto();
    void save();

    Values values() const;
    bool isSaving() const { return m_saving; }
    EntityAvatar* avatar() const { return m_avatar; }
    QPushButton* removePhotoButton() const { return m_remove; }
    QToolButton* deleteButton() const { return m_delete; }
    LabeledField* field(int i) const { return m_fields.at(i); }
    KitButton* saveButton() const { return m_save; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void setSaving(bool saving);
    QCoro::Task<> pickPhoto();
    QCoro::Task<> saveNow();

    Params m_params;
    std::optional<QByteArray> m_picked;
    bool m_clearPhoto = false;
    bool m_saving = false;
    EntityAvatar* m_avatar = nullptr;
    QPushButton* m_remove = nullptr;
    QToolButton* m_delete = nullptr;
    QList<LabeledField*> m_fields;
    KitButton* m_save = nullptr;
};

} // namespace tv
