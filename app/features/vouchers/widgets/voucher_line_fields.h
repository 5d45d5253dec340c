#pragma once
// What the two line editors' rows share: the card around the rows, the row's number and delete
// mark, decimal fields, and how a field follows its line without disturbing the user's typing.
#include "core/utils/money.h"
#include "core/widgets/icons.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QFrame>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tv {

class LabeledField;

namespace voucher_line_fields {

// The journal rows' indigo, whatever the voucher's type.
inline const QColor kJournalColour{0x63, 0x66, 0xF1};

// A decimal that always shows a fraction part: 100 is "100.0", 99.5 is "99.5", 0.25 is "0.25".
QString decimalText(double value);
QString decimalText(Money amount);
// The field read as a number: empty or not a number is zero.
double numberOf(const QString& text);
Money amountOf(const QString& text);

// A one-line field for positive decimals, labelled above.
LabeledField* decimalField(const QString& label, QWidget* parent);
// A drop-down labelled above like the fields beside it, as tall as their boxes; answers the
// column that holds both, which the box is made in.
QWidget* labeledBox(const QString& label, QComboBox** box, QWidget* parent);
// Sets the text only when it differs, so the caret stays where the user left it.
void showText(LabeledField* field, const QString& text);

// The row's position counted from 1, in a small circle tinted with the card's colour.
QLabel* numberBadge(QWidget* parent);
void showNumber(QLabel* badge, int position);
// The red bin that takes the row out.
QToolButton* deleteButton(QWidget* parent);
// The thin line between two rows.
QFrame* divider(QWidget* parent);

// What every row of both editors opens with: the divider above it, then its number, its main
// field and its bin on one line. The caller adds its own second line to the column.
struct LineRowHead {
    QVBoxLayout* column;
    QFrame* divider;
    QLabel* number;
    QToolButton* remove;
};
LineRowHead lineRowHead(QFrame* row, QWidget* mainField);

// Makes or drops rows at the end so there is one per line; the rows kept are the caller's to
// show their (possibly other) line in place. A dropped row goes later: its own delete button may
// be what is being clicked.
template <typename Row, typename Make>
void fitRows(QList<Row*>& rows, qsizetype lines, Make make)
{
    while (rows.size() > lines) {
        Row* gone = rows.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    while (rows.size() < lines)
        rows.append(make());
}

} // namespace voucher_line_fields

// The list under a field that offers what contains the typed text, letter case ignored, and
// everything while the field is empty (on focus and once it is cleared).
class VoucherLineSuggestions : public QCompleter {
    Q_OBJECT
public:
    VoucherLineSuggestions(QAbstractItemModel* offers, LabeledField* field);
    // The offer's row in the model of all offers; -1 for none.
    static int chosenRow(const QModelIndex& completionIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerAllWhenEmpty();

    LabeledField* m_field;
};

// The card of a line editor: a heading with its icon, title and add button, a divider, then the
// hint while there are no rows, or the rows one under another with a divider between them.
class VoucherLineCard : public QFrame {
    Q_OBJECT
public:
    VoucherLineCard(const QString& addText, const QString& emptyHint, IconKind emptyIcon, QWidget* parent = nullptr);

    // The colour also tints the rows' numbers and the add button.
    void setHeading(IconKind icon, const QColor& colour, const QString& title);
    QPushButton* addButton() const { return m_add; }
    // Rows and the dividers between them go here.
    QVBoxLayout* rows() const { return m_rows; }
    void showEmpty(bool empty);

signals:
    void addClicked();

private:
    void restyle();

    QColor m_colour;
    std::optional<IconKind> m_icon;
    QLabel* m_headingIcon;
    QLabel* m_title;
    QPushButton* m_add;
    QWidget* m_empty;
    QLabel* m_emptyIcon;
    IconKind m_emptyKind;
    QVBoxLayout* m_rows;
};

} // namespace tv
