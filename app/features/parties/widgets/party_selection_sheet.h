#pragma once
// Picks parties of one hub tab's list for the detailed statement: a search of its own, select
// all or none, and the generate button with the count. Picked ids stay picked while a search
// hides them; only parties still in the list are handed on, in the list's order.
#include "core/widgets/bottom_sheet.h"
#include "features/parties/models/unified_party_item.h"

#include <QtCore/QSet>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QStandardItemModel;

namespace tv {

class KitButton;
class ProviderScope;

class PartySelectionSheet : public BottomSheet {
    Q_OBJECT
public:
    PartySelectionSheet(ProviderScope& scope, QString tabName, std::function<void(QList<UnifiedPartyItem>)> onGenerate,
                        QWidget* parent = nullptr);

    QLineEdit* search() const { return m_search; }
    QListView* rows() const { return m_view; }
    QLabel* countLabel() const { return m_count; }
    QLabel* noneFound() const { return m_none; }
    KitButton* selectAll() const { return m_selectAll; }
    KitButton* generate() const { return m_generate; }
    // The ids of the visible rows, top to bottom.
    QStringList visibleIds() const;
    const QStringList& selectedIds() const { return m_selected; }
    void toggle(const QString& id);

    // "300 Get", "300 Give" or "0": the whole amount and what it means for the business.
    static QString amountText(const UnifiedPartyItem& item);

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void rebuildRows();
    void refreshCounts();
    void toggleAll();
    void generateNow();
    const QList<UnifiedPartyItem>& parties() const;

    ProviderScope& m_scope;
    QString m_tab;
    std::function<void(QList<UnifiedPartyItem>)> m_onGenerate;
    QStringList m_selected; // in the order picked
    QSet<QString> m_selectedSet;
    QLineEdit* m_search;
    QListView* m_view;
    QStandardItemModel* m_model;
    QLabel* m_count;
    QLabel* m_none;
    KitButton* m_selectAll;
    KitButton* m_generate;
};

} // namespace tv
