#pragma once
// The hub's twelve book-report tiles, four, three or two to a row by the width it gets: each
// gathers one feature's records, mostly for a picked range, and hands a document to the
// print-or-download sheet.
#include "features/reports/screens/hub/book_report_layout.h"
#include "features/reports/screens/hub/book_report_tiles.h"
#include "features/reports/screens/hub/report_hub_inputs.h"

#include <QtWidgets/QWidget>

namespace tv {

class BookReportTile;

class BookReportGrid : public QWidget {
    Q_OBJECT
public:
    explicit BookReportGrid(QWidget* parent = nullptr);

    // The hub's period, business and currency changed (also once after it is made).
    void setInputs(const ReportHubInputs& inputs);

    // In grid order.
    const QList<BookReportTile*>& tiles() const { return m_tiles; }
    book_report::GridShape shape() const { return book_report::gridShape(width()); }

    // As tall as its rows: the grid does not scroll, the hub's page does.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeTiles();

    ReportHubInputs m_inputs;
    // The taps of the last inputs: each holds the texts it was made with.
    QList<book_report::Tile> m_made;
    QList<BookReportTile*> m_tiles;
};

} // namespace tv
