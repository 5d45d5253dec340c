#pragma once
// The left pane of the desktop customer or supplier view: the two totals, the search, the three
// balance chips, the parties and the add button. It shows what it is given and says what the
// user asked for; the view keeps the search, the filter and the selection.
#include "core/providers/list_state.h"
#include "features/parties/services/party_desk.h"

#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tv {

class KitButton;
class PartyDeskListModel;

class PartyDeskListPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 370;

    PartyDeskListPane(PartyKind kind, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // None: the totals are not read yet.
    void setTotals(const std::optional<NetLedgerBalance>& totals, const QString& symbol);
    // The store's state (loading, error, data) and the parties shown now.
    void setParties(const ListState<PartyBookRow>& state, QList<PartyBookRow> shown, const QString& selectedId, const QString& symbol);
    void setFilter(PartyBookFilter filter);

    QLineEdit* searchField() const { return m_search; }
    QToolButton* clearButton() const { return m_clear; }
    QListView* list() const { return m_list; }
    PartyDeskListModel* model() const { return m_model; }
    QList<KitButton*> chips() const { return m_chips; }
    QPushButton* addButton() const { return m_add; }
    QLabel* giveTotal() const { return m_giveAmount; }
    QLabel* getTotal() const { return m_getAmount; }
    // "No customers found", the error, or the list, whichever shows.
    QWidget* shownBody() const;

signals:
    void searchChanged(const QString& trimmed);
    void filterChosen(tv::PartyBookFilter filter);
    void partyChosen(const QString& id);
    void addRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTotals();
    void restyle();

    PartyKind m_kind;
    QLabel* m_giveAmount;
    QLabel* m_getAmount;
    QLineEdit* m_search;
    QToolButton* m_clear;
    QList<KitButton*> m_chips;
    QStackedWidget* m_body;
    QWidget* m_loading;
    QLabel* m_error;
    QWidget* m_empty;
    QListView* m_list;
    PartyDeskListModel* m_model;
    QPushButton* m_add;
    QList<QWidget*> m_totalBoxes;
    QString m_symbol;
};

} // namespace tv
