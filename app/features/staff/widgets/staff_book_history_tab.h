#pragma once
// The staff book's "History & PDF" tab: the month's sheet to download or print, the payments'
// type and month filters, and the payments they let through.
#include "features/staff/widgets/staff_book_history_list.h"

class QLabel;

namespace tv {

class KitButton;

class StaffBookHistoryTab : public QWidget {
    Q_OBJECT
public:
    // The type filters' keys, in their chips' order.
    static const QStringList& typeKeys();

    explicit StaffBookHistoryTab(QWidget* parent = nullptr);

    void showFilters(const QString& monthTitle, const QString& type, bool allMonths);
    // No rows: the empty text in their place.
    void showRows(QList<StaffBookHistoryRow> rows, const QString& emptyText);

    StaffBookHistoryList* list() const { return m_list; }
    QLabel* emptyLabel() const { return m_empty; }
    KitButton* downloadButton() const { return m_download; }
    KitButton* printButton() const { return m_print; }
    KitButton* typeChip(const QString& key) const;
    KitButton* monthChip() const { return m_month; }

signals:
    void typeChosen(const QString& key);
    void allMonthsToggled(bool allMonths);
    void exportRequested(bool print);
    void openRequested(const QString& staffId);

private:
    void styleChip(KitButton* chip, bool selected);

    KitButton* m_download;
    KitButton* m_print;
    QList<KitButton*> m_typeChips;
    KitButton* m_month;
    bool m_allMonths = false;
    StaffBookHistoryList* m_list;
    QLabel* m_empty;
};

} // namespace tv
