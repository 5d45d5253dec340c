#pragma once
// The category sheet of the money entry forms: "Choose One Category" in the form's colour, a
// radio row per category (the form's own ones with their edit and delete buttons), and "ADD NEW
// CATEGORY" at the bottom, which asks for a name. The form says what is listed and does each
// change; the sheet draws the list again when the form calls rebuild().
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtGui/QColor>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tv {

struct CategoryChoice {
    QString name;
    // As the row shows it: fixed names in the language, the shop's own as typed.
    QString shown;
    bool canRename = false;
    bool canDelete = false;
};

struct CategorySheetHooks {
    std::function<QList<CategoryChoice>()> choices;
    std::function<QString()> selected;
    std::function<QColor()> theme;
    std::function<void(const QString&)> choose;
    std::function<QCoro::Task<>(QString)> add;
    // Not needed while no row can be renamed; the sheet is where a refusal is said.
    std::function<QCoro::Task<>(QPointer<QWidget> sheet, QString oldName, QString newName)> rename;
    std::function<QCoro::Task<>(QString)> remove;
    // The sheet closes once a name was added (else it stays open on the list).
    bool closeAfterAdd = false;
};

// The names of the sheet and its parts, as the form's tests and styles know them.
struct CategorySheetNames {
    QString sheet;
    QString title;
    QString row;
    QString edit;
    QString remove;
    QString add;
};

class CategoryChoiceSheet : public BottomSheet {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Choose One Category");
    static inline const QString kAdd = QStringLiteral("ADD NEW CATEGORY");

    CategoryChoiceSheet(CategorySheetNames names, CategorySheetHooks hooks, QWidget* parent = nullptr);

    void rebuild();

private:
    QCoro::Task<> addNew();
    QCoro::Task<> edit(QString name);

    CategorySheetNames m_names;
    CategorySheetHooks m_hooks;
    QVBoxLayout* m_rows;
};

// The add or edit dialog of a category name: the trimmed text on the action, none on "CANCEL".
QCoro::Task<std::optional<QString>> askCategoryName(QWidget* host, QString title, QString initial, QString action, QColor theme);

} // namespace tv
