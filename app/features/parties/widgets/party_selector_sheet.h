#pragma once
// The single-party picker of the money screens: the business's customers, suppliers and bank
// accounts on three tabs with their balances, a search, and an inline add of each kind. A
// centred dialog on wide windows, a tall bottom sheet on narrow ones.
#include "core/ledger/linked_party_info.h"
#include "core/widgets/app_dialog.h"
#include "features/parties/services/party_quick_add.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtGui/QColor>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QListView;
class QTabBar;
class QToolButton;

namespace tv {

class PickerListModel;
class ProviderScope;

class PartySelectorSheet : public ModalOverlay {
    Q_OBJECT
public:
    // From this window width on the picker is a dialog, below it a bottom sheet.
    static constexpr int kDialogFromWidth = 700;
    static constexpr int kDialogMaxWidth = 540;
    static constexpr int kDialogMaxHeight = 680;
    static constexpr int kDialogMargin = 24;
    static constexpr double kSheetHeightShare = 0.88;

    // name, type ("customer", "supplier" or "bank"), id (empty when the record has none).
    using OnSelected = std::function<void(const QString& name, const QString& type, const QString& id)>;

    PartySelectorSheet(ProviderScope& scope, QColor accentColor, QWidget* parent = nullptr);

    // Opens the picker over the context's window and completes when it closes; the choice
    // travels through onSelected, called right before the picker closes.
    static QCoro::Task<> show(QWidget* context, OnSelected onSelected, QColor accentColor);
    // The same, answering the chosen party (none when closed without a choice).
    static QCoro::Task<std::optional<LinkedPartyInfo>> pick(QWidget* context, QColor accentColor);

    void setOnSelected(OnSelected onSelected) { m_onSelected = std::move(onSelected); }
    bool isSheet() const;

    QLineEdit* searchField() const { return m_search; }
    QTabBar* tabBar() const { return m_tabs; }
    QListView* list() const { return m_list; }
    PickerListModel* model() const { return m_model; }
    QToolButton* closeButton() const { return m_close; }
    // The add form open over the picker, or null.
    AppDialog* addDialog() const { return m_addDialog; }

    // Runs the row's action: the add form for the first row, else the choice of that party.
    void activateRow(int row);

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void restyle();
    void choose(const QString& name, const QString& type, const QString& id);
    QCoro::Task<> openAddForm(PickerTab kind);
    QCoro::Task<> saveAddForm(QPointer<AppDialog> dialog, QuickAddInput input);

    ProviderScope& m_scope;
    QColor m_accent;
    OnSelected m_onSelected;
    QLineEdit* m_search = nullptr;
    QAction* m_searchIcon = nullptr;
    QToolButton* m_close = nullptr;
    QTabBar* m_tabs = nullptr;
    QListView* m_list = nullptr;
    PickerListModel* m_model = nullptr;
    QPointer<AppDialog> m_addDialog;
    bool m_followsBanks = false;
    bool m_wasSheet = false;
};

} // namespace tv
