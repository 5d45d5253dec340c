#pragma once
#include "core/widgets/bottom_sheet.h"
#include "features/recycle_bin/models/recycle_bin_filter.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSet>

class QAction;
class QLabel;
class QScrollArea;
class QToolButton;

namespace tv {

enum class IconKind;
class KitButton;
class LabeledField;
class RecycleBinNotifier;
struct RecycleBinRestore;

// The user's view of the recycle bin: the deleted records still kept, narrowed by section, by
// words and by the day they were deleted, each put back with one tap. It keeps its filters only
// while it is open and follows the bin as it changes.
class RecycleBinSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit RecycleBinSheet(QWidget* parent = nullptr);

    const RecycleBinFilter& filter() const { return m_filter; }
    void setSection(RecycleBinSection section);
    // One of the fixed periods; a custom range chosen before is forgotten.
    void setPeriod(RecycleBinPeriod period);
    void setCustomRange(RecycleBinDays days);
    // Empties the query and the field and shows every item again.
    void resetFilters();
    // Opens the date-range picker on the last 90 days; a confirmed range becomes the filter.
    QCoro::Task<> pickCustomDateRange();
    // Puts the item back and says how it went; the item's button stays disabled until then.
    QCoro::Task<> restore(RecycleBinItem item);
    // The message of a finished restore: green when the record is back, red with the reason.
    void showRestoreOutcome(const RecycleBinItem& item, const RecycleBinRestore& outcome);

    LabeledField* searchField() const { return m_search; }
    QAction* clearSearchAction() const { return m_clear; }
    QToolButton* closeButton() const { return m_close; }
    KitButton* sectionChip(RecycleBinSection section) const;
    KitButton* dateChip(RecycleBinPeriod period) const;
    QLabel* countLabel() const { return m_count; }
    // The cards shown, in order; each carries its item's id in the property tvItemId.
    QList<QWidget*> cards() const { return m_cards; }
    KitButton* restoreButton(const QString& id) const;
    QWidget* emptyState() const { return m_empty; }
    QLabel* emptyTitle() const { return m_emptyTitle; }
    KitButton* resetButton() const { return m_reset; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Chip {
        KitButton* button;
        QString label;
    };
    void buildHeader();
    void buildFilters();
    void buildEmptyState();
    KitButton* buildSectionChip(RecycleBinSection value, const QString& label, IconKind mark, QWidget* row);
    KitButton* buildDateChip(RecycleBinPeriod value, const QString& label, QWidget* row);
    QScrollArea* chipStrip(QWidget* row, const char* name);
    QWidget* buildCard(const RecycleBinItem& item);
    static int sheetWidth(const QSize& overlay);
    void applyWidth();
    const QList<RecycleBinItem>& binItems() const;
    void refresh();
    void refreshChips();
    void restyle();

    QPointer<RecycleBinNotifier> m_bin;
    RecycleBinFilter m_filter;
    QSet<QString> m_restoring;
    bool m_narrow = false;

    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_mark = nullptr;
    QToolButton* m_close = nullptr;
    QWidget* m_note = nullptr;
    QLabel* m_noteIcon = nullptr;
    LabeledField* m_search = nullptr;
    QAction* m_clear = nullptr;
    QScrollArea* m_sectionStrip = nullptr;
    QScrollArea* m_dateStrip = nullptr;
    QMap<RecycleBinSection, Chip> m_sectionChips;
    QMap<RecycleBinPeriod, Chip> m_dateChips;
    QLabel* m_count = nullptr;
    QWidget* m_list = nullptr;
    QList<QWidget*> m_cards;
    QHash<QString, QPointer<KitButton>> m_restoreButtons;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyIcon = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyText = nullptr;
    KitButton* m_reset = nullptr;
};

// Opens the sheet over the context's window and returns it at once; it deletes itself when closed.
RecycleBinSheet* showRecycleBinSheet(QWidget* context);

} // namespace tv
