#pragma once
// The catalogue's six master lists (categories, sub-categories, brands, units, racks, tax
// profiles), one tab each, where the owner adds, renames and deletes entries. Holds nothing of its
// own: every change goes through the attribute store and the list follows the store.
#include "core/widgets/bottom_sheet.h"
#include "features/products/models/item_attribute_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tv {

class KitButton;

class StockAttributeManagerSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit StockAttributeManagerSheet(QString initialType = QStringLiteral("category"), QWidget* parent = nullptr);

    // Opens the sheet over the context's window on the list of that type.
    static StockAttributeManagerSheet* open(QWidget* context, const QString& initialType = QStringLiteral("category"));

    // The six lists in tab order.
    static const QList<AttributeType>& types();
    // A list's tab label, as the sheet shows it and as the chips that lead to it show it elsewhere.
    static QString tabLabel(AttributeType type);
    // The second line of an entry's row; empty when it has none.
    static QString detailLine(const ItemAttributeModel& entry);
    // Whether another entry of the list (not exceptId) carries the name, ignoring case and spaces.
    static bool nameTaken(AttributeType type, const QString& name, const QString& exceptId);

    AttributeType selectedType() const { return m_selected; }
    void selectType(AttributeType type);
    const QList<KitButton*>& tabs() const { return m_tabs; }
    QLineEdit* nameInput() const { return m_name; }
    QLineEdit* shortInput() const { return m_short; }
    QLineEdit* numberInput() const { return m_number; }
    QComboBox* parentBox() const { return m_parent; }
    KitButton* addButton() const { return m_add; }

    QCoro::Task<> addAttribute();
    // Asks for the new name first; a name another entry of the list carries already is refused.
    QCoro::Task<> renameAttribute(ItemAttributeModel entry);
    QCoro::Task<> deleteAttribute(ItemAttributeModel entry);

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void refreshParents();
    void showChosenTab();
    QWidget* entryRow(const ItemAttributeModel& entry);

    AttributeType m_selected;
    QList<KitButton*> m_tabs;
    QLineEdit* m_name;
    QScrollArea* m_tabScroll = nullptr;
    QWidget* m_extras;
    QLineEdit* m_short;
    QLineEdit* m_number;
    QLabel* m_parentLabel;
    QComboBox* m_parent;
    std::optional<QString> m_chosenParent;
    KitButton* m_add;
    QWidget* m_listHost;
    QVBoxLayout* m_list;
    QLabel* m_empty;
};

} // namespace tv
