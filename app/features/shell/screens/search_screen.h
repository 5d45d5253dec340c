#pragma once
// Searches, as the user types, the customers and ledger entries the stores hold and opens the
// matching customer's ledger. Always dark; its texts are fixed English.
#include "features/shell/services/search_index.h"

#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace tv {

class SearchResultsModel;

class SearchScreen : public QWidget {
    Q_OBJECT
public:
    explicit SearchScreen(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QToolButton* clearButton() const { return m_clear; }
    QListView* results() const { return m_list; }
    SearchResultsModel* model() const { return m_model; }
    // The text shown while there is nothing in the list.
    QString messageText() const;

    // Opens what the row at that position stands for.
    void activateRow(int row);

    // Whether the index holds the lists the stores published last.
    bool isIndexCurrent() const { return m_builtGeneration == m_generation; }

private slots:
    void reindex();
    void refresh();

private:
    struct Indexed;
    void adopt(Indexed indexed);

    SearchIndex m_index;
    // The lists the index was built from: positions in its answers point into these.
    std::optional<QList<SearchCustomer>> m_customers;
    std::optional<QList<SearchEntry>> m_entries;
    quint64 m_generation = 0;
    quint64 m_builtGeneration = 0;
    QString m_query;
    QLineEdit* m_field;
    QToolButton* m_clear;
    QStackedWidget* m_body;
    QLabel* m_message;
    QLabel* m_emptyIcon;
    QListView* m_list;
    SearchResultsModel* m_model;
};

} // namespace tv
