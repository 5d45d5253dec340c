#pragma once
// One party tab of the hub (customers, suppliers or bank accounts): the summary card, the
// searched and filtered list or its empty state, and the add button floating at the bottom.
#include "features/parties/models/party_hub_tabs.h"

#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

class KitButton;
class PartyListView;
class PartySummaryCard;
class ProviderScope;

class PartyHubTabPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 900;

    PartyHubTabPage(ProviderScope& scope, int tabIndex, QWidget* parent = nullptr);

    int tabIndex() const { return m_index; }
    PartySummaryCard* summary() const { return m_summary; }
    PartyListView* list() const { return m_list; }
    QWidget* emptyState() const { return m_empty; }
    KitButton* addButton() const { return m_add; }

signals:
    void partyChosen(const QString& route);
    void addRequested(const QString& route);
    void allEntriesRequested();

private:
    void refreshFigures();
    void restyle();

    ProviderScope& m_scope;
    int m_index;
    PartySummaryCard* m_summary;
    PartyListView* m_list;
    QWidget* m_empty;
    QLabel* m_emptyIcon;
    QList<QLabel*> m_hints;
    KitButton* m_add;
    QLabel* m_arrow;
};

} // namespace tv
