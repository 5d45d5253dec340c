#pragma once
// The rows of the reports screen's book lists: a title over a subtitle, a "DRAFT" mark, and the
// amounts at the trailing end, stacked (the books) or in two columns (the trial balance). The
// view paints only the rows in sight, so a day of thousands of lines costs no widget per row.
#include <QtCore/QAbstractListModel>
#include <QtGui/QColor>
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

struct ReportListAmount {
    QString text;
    QColor colour;
};

struct ReportListRow {
    QString title;
    QString subtitle;
    // Shown beside the title in a small band when not empty ("DRAFT").
    QString mark;
    QList<ReportListAmount> amounts;
};

class ReportListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    static constexpr int kRowRole = Qt::UserRole + 1;

    void setRows(QList<ReportListRow> rows);
    const QList<ReportListRow>& rows() const { return m_rows; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ReportListRow> m_rows;
};

class ReportListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // columns: the amounts side by side in columns of equal width, "-" where empty; else stacked.
    explicit ReportListDelegate(bool columns, QObject* parent = nullptr) : QStyledItemDelegate(parent), m_columns(columns) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_columns;
};

} // namespace tv

Q_DECLARE_METATYPE(tv::ReportListRow)
