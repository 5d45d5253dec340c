#pragma once
// One hub tab's parties as a list: picture or initial, name and phone, kind, and the balance
// with what it means for the business ("You will get", "You will give", "Settled").
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QListView;

namespace tv {

class FilteredPartiesNotifier;
class PartyListModel;
struct UnifiedPartyItem;

class PartyListView : public QWidget {
    Q_OBJECT
public:
    explicit PartyListView(FilteredPartiesNotifier& parties, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    PartyListModel* model() const { return m_model; }
    // The texts of a row as shown: the meaning of its balance and the whole-unit amount.
    static QString balanceMeaning(const UnifiedPartyItem& item);
    static QString amountText(const UnifiedPartyItem& item);
    // Shown in place of the list while it has no rows, instead of "No parties found".
    void setEmptyState(QWidget* empty);

signals:
    // The route of the chosen party ("/customers/<id>" and the like).
    void partyChosen(const QString& route);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    PartyListModel* m_model = nullptr;
    QListView* m_list = nullptr;
    FilteredPartiesNotifier* m_parties = nullptr;
    QLabel* m_empty = nullptr;
    QLabel* m_loading = nullptr;
    QPointer<QWidget> m_emptyState;
};

} // namespace tv
