#pragma once
// The filter and sort sheet of one hub tab: each choice is in force at once (the list behind
// the sheet follows), "VIEW RESULT" only closes it.
#include "core/widgets/bottom_sheet.h"

class QRadioButton;

namespace tv {

class KitButton;
class ProviderScope;

class PartyFilterSheet : public BottomSheet {
    Q_OBJECT
public:
    PartyFilterSheet(ProviderScope& scope, QString tabName, QWidget* parent = nullptr);

    // In the order of PartyFilterType and PartySortType.
    const QList<KitButton*>& filterChips() const { return m_chips; }
    const QList<QRadioButton*>& sortRows() const { return m_sorts; }
    KitButton* viewResult() const { return m_done; }

private:
    void refresh();

    ProviderScope& m_scope;
    QString m_tab;
    QList<KitButton*> m_chips;
    QList<QRadioButton*> m_sorts;
    KitButton* m_done;
};

} // namespace tv
