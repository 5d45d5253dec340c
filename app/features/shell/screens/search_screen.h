#pragma once
// Searches, as the user types, the customers the store holds and the ledger entries in the file,
// and opens the matching customer's ledger. Always dark; its texts are fixed English.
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

    // Whether the index holds the customers the store published last.
    bool isIndexCurrent() const { return m_builtGeneration == m_generation; }
    // Whether the entries shown are the file's answer for the text in the field.
    bool areEntriesCurrent() const { return m_entriesFor && *m_entriesFor == m_query; }

private slots:
    void reindex();
    void refresh();
    void takeEntries();

private:
    struct Indexed;
    void adopt(Indexed indexed);

    SearchIndex m_index;
    // The list the index was built from: positions in its answers point into it.
    std::optional<QList<SearchCustomer>> m_customers;
    // The file's last answer for the entries, and the text it answers.
    std::optional<QList<SearchEntry>> m_entries;
    std::optional<QString> m_entriesFor;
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
