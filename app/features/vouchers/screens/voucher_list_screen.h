#pragma once
// The voucher register: the shop's vouchers newest first, filtered by type, status, date and search.
// The filters are the app-wide cells of the voucher providers, so they outlive the screen; the
// list reads a page at a time and the next one as the user scrolls near the end of what was read.
#include "features/vouchers/models/voucher_filter.h"
#include "features/vouchers/models/voucher_model.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace tv {

class DesktopLayoutScaffold;
class ElidedLabel;
class KitButton;
class ProviderScope;
class Spinner;
class VoucherCardList;
class VoucherTypeChipRow;
class VouchersListNotifier;

// "All Dates" without a range; else "3/5 - 9/5", the days and months without leading zeros.
QString voucherRangeLabel(const std::optional<VoucherDateRange>& range);

class VoucherListScreen : public QWidget {
    Q_OBJECT
public:
    // With fewer vouchers than this the list offers the sixteen samples under its last card.
    static constexpr int kFewVouchers = 5;

    explicit VoucherListScreen(QWidget* parent = nullptr);

    bool isSearching() const { return m_searching; }
    bool isSeeding() const { return m_seeding; }
    // The vouchers of the pages read so far, as the list shows them.
    const QList<VoucherModel>& shownVouchers() const { return m_rows; }
    VoucherCardList* cardList() const { return m_cards; }
    VoucherTypeChipRow* chipRow() const { return m_chips; }

    // The controls' actions, as the user starts them.
    void toggleSearch();
    QCoro::Task<> pickDateRange();
    QCoro::Task<> seedDemoVouchers();
    void chooseStatus(int entry);
    void openVoucher(const QString& voucherId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildAppBar(QWidget* parent);
    QWidget* buildFilterBar(QWidget* parent);
    QWidget* buildEmptyState(QWidget* parent);
    QWidget* buildSamplesRow(QWidget* parent);
    void refreshFilters();
    void refreshList();
    void readMore();
    void setSeeding(bool seeding);

    ProviderScope& m_scope;
    VouchersListNotifier& m_list;
    QList<VoucherModel> m_rows;
    // Whether the last page read was full, so another may follow.
    bool m_more = false;
    // The filter of the rows shown (without their span): another one starts at the top.
    std::optional<VoucherFilter> m_shownFilter;
    bool m_searching = false;
    bool m_seeding = false;

    DesktopLayoutScaffold* m_frame = nullptr;
    QToolButton* m_back = nullptr;
    ElidedLabel* m_title = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_searchToggle = nullptr;
    QToolButton* m_demo = nullptr;
    Spinner* m_demoSpinner = nullptr;
    VoucherTypeChipRow* m_chips = nullptr;
    KitButton* m_dateChip = nullptr;
    QToolButton* m_clearDates = nullptr;
    QComboBox* m_status = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_error = nullptr;
    KitButton* m_emptyDemo = nullptr;
    VoucherCardList* m_cards = nullptr;
    QWidget* m_samples = nullptr;
    KitButton* m_samplesDemo = nullptr;
    QWidget* m_loadingMore = nullptr;
    KitButton* m_new = nullptr;
};

// Makes "VoucherListScreen" a page of the router.
void registerVoucherListPage();

} // namespace tv
