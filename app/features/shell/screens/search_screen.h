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

private slots:
    void reindex();
    void refresh();

private:
    SearchIndex m_index;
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
