#pragma once
// The "Reports & Statements" tab: the two printed statements.
#include "core/widgets/icons.h"
#include "features/partnerships/widgets/partnership_tab.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QAbstractButton>

namespace tv {

// One statement of the card: its mark, name and what it holds, and a download mark; a press (or
// Enter/Space with the focus on it) prints it.
class ReportEntry : public QAbstractButton {
    Q_OBJECT
public:
    ReportEntry(IconKind icon, const QColor& colour, const QString& title, const QString& description, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PartnershipReportsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit PartnershipReportsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);

    // The newest calculation, whatever its status, with its distribution rows (possibly none) to
    // the system print dialog. None: "No calculation available to print."; a failure says the
    // report was not printed and why.
    QCoro::Task<> printDistributionReport();
    bool isPrinting() const { return m_printing; }

private:
    ReportEntry* m_summary = nullptr;
    ReportEntry* m_distribution = nullptr;
    bool m_printing = false;
};

} // namespace tv
