#pragma once
// The second line of an editor row: its fields side by side where they fit, else two to a line,
// else one under another, so a row on a phone stays short without cutting a field.
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QGridLayout;

namespace tv {

class VoucherLineFieldGrid : public QWidget {
    Q_OBJECT
public:
    explicit VoucherLineFieldGrid(QWidget* parent = nullptr);

    // In reading order; the stretch is the field's share of a full line.
    void addField(QWidget* field, int stretch, Qt::Alignment alignment = {});
    // Fields on one line: all of them, 2 or 1.
    int columns() const { return m_columns; }
    // Room left before the first field (the rows' numbers stand there).
    void setLeadingIndent(int indent);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Field {
        QWidget* widget;
        int stretch;
        Qt::Alignment alignment;
    };
    QList<Field> shown() const;
    int widthFor(int columns) const;
    void place(bool force = false);

    QGridLayout* m_grid;
    QList<Field> m_fields;
    int m_columns = 0;
    int m_lastShown = -1;
};

} // namespace tv
