#pragma once
// The narrow-window list page of customers or of suppliers: a bar with the title (or the search
// field), the archive, search and refresh actions; the two totals; the filter tabs; the list
// (model/view, one painted row per party) or its loading, offline and empty states; and the add
// button. The two features differ only in the setup they hand over.
#include "core/widgets/icons.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/services/party_book.h"

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tv {

class KitButton;
class PartyBookModel;
class PartyBookNotifier;
class ProviderScope;
class Spinner;

// The page's words, asked again on every change of language.
struct PartyBookTexts {
    QString title{};
    QString archivedTitle{};
    QString searchHint{};
    QString getTotal{};
    QString giveTotal{};
    QStringList tabLabels{};
    QString cachedNote{};
    QString emptyTitle{};
    QString emptyHint{};
    QString notFoundPrefix{};
    QString addLabel{};
};

struct PartyBookSetup {
    PartyKind kind = PartyKind::customer;
    std::function<PartyBookTexts()> texts{};
    QList<PartyBookFilter> tabs{};
    bool archiveView = false;
    // The total to give stands first (suppliers: what the business owes comes first).
    bool giveFirst = false;
    QString fallbackInitial{};
    IconKind emptyIcon = IconKind::people;
    // Where a row leads: the prefix and the party's id ("/customers/" + id).
    QString routePrefix{};
    // The add button and the refresh action; the page passes itself as the host.
    std::function<void(QWidget* page)> add{};
    std::function<void()> reload{};
};

class PartyBookPage : public QWidget {
    Q_OBJECT
public:
    PartyBookPage(PartyBookSetup setup, ProviderScope& scope, QWidget* parent = nullptr);

    PartyBookNotifier& book() const { return *m_book; }
    PartyBookModel* model() const { return m_model; }

    // The search text and the filter without opening the search field (a kept search).
    void setQuery(const PartyBookQuery& query);
    bool searchMode() const { return m_searchMode; }
    void setSearchMode(bool on);
    bool archiveMode() const { return m_archive; }
    void setArchiveMode(bool on);
    // Puts an action into the bar before the search action.
    void addBarAction(QToolButton* action);

    QLabel* titleLabel() const { return m_title; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* archiveButton() const { return m_archiveButton; }
    QToolButton* searchButton() const { return m_searchButton; }
    QToolButton* refreshButton() const { return m_refreshButton; }
    QLabel* getTotalLabel() const { return m_getAmount; }
    QLabel* giveTotalLabel() const { return m_giveAmount; }
    const QList<QPushButton*>& tabs() const { return m_tabs; }
    QListView* list() const { return m_list; }
    QLabel* emptyTitle() const { return m_emptyTitle; }
    QLabel* emptyHint() const { return m_emptyHint; }
    QWidget* offlineState() const { return m_offline; }
    KitButton* addButton() const { return m_add; }
    // Which of the list area's states shows: "loading", "error", "list" or "empty".
    QString areaState() const;

signals:
    void searchChanged(const QString& text);
    void filterChanged(tv::PartyBookFilter filter);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void restyle();
    void placeAddButton();
    void applyQuery(PartyBookQuery query);
    void open(const QModelIndex& index);

    PartyBookSetup m_setup;
    PartyBookTexts m_texts;
    PartyBookNotifier* m_book;
    PartyBookModel* m_model;
    bool m_searchMode = false;
    bool m_archive = false;
    QWidget* m_bar;
    QToolButton* m_back;
    QLabel* m_title;
    QLineEdit* m_search;
    QWidget* m_actions;
    QToolButton* m_archiveButton;
    QToolButton* m_searchButton;
    QToolButton* m_refreshButton;
    QWidget* m_summary;
    QLabel* m_getCaption;
    QLabel* m_getAmount;
    QLabel* m_giveCaption;
    QLabel* m_giveAmount;
    QWidget* m_rule;
    QList<QPushButton*> m_tabs;
    QStackedWidget* m_area;
    Spinner* m_spinner;
    QWidget* m_offline;
    QLabel* m_offlineTitle;
    QLabel* m_offlineNote;
    QListView* m_list;
    QWidget* m_empty;
    QLabel* m_emptyIcon;
    QLabel* m_emptyTitle;
    QLabel* m_emptyHint;
    KitButton* m_add;
};

} // namespace tv
