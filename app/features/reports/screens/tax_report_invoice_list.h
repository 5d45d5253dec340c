#pragma once
// The tax report's bills as a list where only the cards in sight exist: the rows are read in
// stretches around what shows, so a year of a big shop never sits whole in memory. Until its
// stretch is read a row stays blank.
#include "core/widgets/paged_card_list.h"
#include "features/reports/models/report_date_range.h"
#include "features/reports/models/tax_report.h"

#include <functional>

namespace tv {

class TaxReportInvoiceCard;

class TaxReportInvoiceList : public PagedCardList<TaxInvoiceEntry> {
    Q_OBJECT
public:
    // Reads `count` bills of the range from `offset` (count < 0: all of them).
    using Reader = std::function<QCoro::Task<QueryOutcome<QList<TaxInvoiceEntry>>>(ReportDateRange range, qint64 offset, int count)>;
    // How many rows one read holds: a few screens around the one shown.
    static constexpr int kStretch = 90;

    explicit TaxReportInvoiceList(Reader reader, QWidget* parent = nullptr);

    // A fresh answer of the report: its range and how many bills it counts. The rows in sight are
    // read again; until then those of the same range stay shown.
    void setReport(const ReportDateRange& range, int count);
    void setSymbol(const QString& symbol);

    int entryCount() const { return int(rowTotal()); }
    const TaxInvoiceEntry* entryAt(int row) const { return rowAt(row); }
    // The cards in sight, top first.
    QList<TaxReportInvoiceCard*> shownCards() const;

signals:
    void readFailed(const QString& why);

protected:
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;
    void stretchFailed(const QString& why) override { emit readFailed(why); }

private:
    Reader m_reader;
    ReportDateRange m_range;
    QString m_symbol;
};

} // namespace tv
