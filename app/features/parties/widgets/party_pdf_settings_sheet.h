#pragma once
// The party report chooser: an optional period for the detailed reports, then the basic party
// list, the detailed statement of every listed party, or of parties picked one by one.
#include "core/widgets/bottom_sheet.h"
#include "features/reports/models/report_date_range.h"

#include <QtCore/QDate>

#include <optional>

namespace tv {

class KitButton;

class PartyPdfSettingsSheet : public BottomSheet {
    Q_OBJECT
public:
    enum class Choice { none, basicSummary, detailedAll, detailedSelected };

    explicit PartyPdfSettingsSheet(QWidget* parent = nullptr);

    Choice choice() const { return m_choice; }
    // None when neither date is set (see party_statement_assembly::chosenRange).
    std::optional<ReportDateRange> range() const;
    std::optional<QDate> fromDate() const { return m_from; }
    std::optional<QDate> toDate() const { return m_to; }
    void setFromDate(const QDate& day);
    void setToDate(const QDate& day);

    KitButton* fromBox() const { return m_fromBox; }
    KitButton* toBox() const { return m_toBox; }
    // In the order of Choice, from basicSummary.
    const QList<KitButton*>& options() const { return m_options; }

    static QDate earliestPickable() { return QDate(2000, 1, 1); }
    static QDate latestPickable() { return QDate(2100, 1, 1); }

private:
    void refresh();
    void pick(bool from);

    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
    Choice m_choice = Choice::none;
    KitButton* m_fromBox;
    KitButton* m_toBox;
    QList<KitButton*> m_options;
};

} // namespace tv
