#pragma once
// The History's filter sheet: the entry type and the category, edited on a copy that reaches the
// screen only through "APPLY FILTER"; closing it any other way leaves the filters as they were.
#include "core/widgets/bottom_sheet.h"
#include "features/cashbook/data/till_rows.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QLabel;
class QRadioButton;

namespace tv {

class KitButton;

class CashBookFilterSheet : public BottomSheet {
    Q_OBJECT
public:
    // categories: the business's till categories, newest first appearance, each once.
    CashBookFilterSheet(const till_rows::Filter& current, QStringList categories, QWidget* parent = nullptr);

    // What APPLY FILTER hands the screen (the pending values).
    const till_rows::Filter& pending() const { return m_pending; }

    // In the order "All", "OUT", "IN".
    const QList<QRadioButton*>& typeOptions() const { return m_types; }
    // "All Categories" first, then one chip per category.
    const QList<KitButton*>& categoryChips() const { return m_chips; }
    KitButton* applyButton() const { return m_apply; }
    KitButton* clearAllButton() const { return m_clear; }

private:
    void refresh();

    till_rows::Filter m_pending;
    QStringList m_categories;
    QList<QRadioButton*> m_types;
    QList<KitButton*> m_chips;
    KitButton* m_apply = nullptr;
    KitButton* m_clear = nullptr;
};

} // namespace tv
