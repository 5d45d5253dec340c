#pragma once
// The category sheet of the entry form: "Choose One Category" over the fixed and the business's
// own categories of the form's direction (own ones with edit and delete), and "ADD NEW
// CATEGORY" at the bottom. Redraws itself whenever the form's state changes.
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>

#include <optional>

class QVBoxLayout;

namespace tv {

class EntryFormNotifier;

class EntryCategorySheet : public BottomSheet {
    Q_OBJECT
public:
    EntryCategorySheet(EntryFormNotifier& form, QWidget* parent = nullptr);

    static inline const QString kTitle = QStringLiteral("Choose One Category");
    static inline const QString kAdd = QStringLiteral("ADD NEW CATEGORY");

private:
    void rebuild();
    QCoro::Task<> addNew();
    QCoro::Task<> edit(QString name);

    EntryFormNotifier& m_form;
    QVBoxLayout* m_rows;
};

// The add or edit dialog of a category name: the trimmed text on the action, none on "CANCEL".
QCoro::Task<std::optional<QString>> askCategoryName(QWidget* host, QString title, QString initial, QString action, QColor theme);

} // namespace tv
