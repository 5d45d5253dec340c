#pragma once
// The payments of the staff book's history, drawn in one widget: an avatar letter in the
// payment's colour, who and what, when and how, and the amount. Ten thousand payments of "All
// Months" are one paint of the rows in sight.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace tv {

struct StaffBookHistoryRow {
    QString paymentId;
    QString letter;
    QColor colour;
    QString title;
    QString subtitle;
    QString amountText;
    // Empty when the member is no longer in the register: the row then opens nothing.
    QString staffId;
};

class StaffBookHistoryList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    explicit StaffBookHistoryList(QWidget* parent = nullptr);

    void showRows(QList<StaffBookHistoryRow> rows, QString openText);
    const QList<StaffBookHistoryRow>& rows() const { return m_rows; }
    QRect rowRect(int row) const { return QRect(0, row * kRowHeight, width(), kRowHeight); }

    QSize sizeHint() const override;

signals:
    void openRequested(const QString& staffId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QList<StaffBookHistoryRow> m_rows;
    QString m_openText;
};

} // namespace tv
