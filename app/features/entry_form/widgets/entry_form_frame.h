#pragma once
// The frame of a money entry form below its bar: the scrolling column of the form's cards, a
// readable width in the middle of a wide window, with SAVE in a strip under it that stays in sight, and the calculator keypad on its grey band, under the form on a
// narrow window and beside it on a wide one. Shared by the ledger's entry form, the cash entry
// page and the expense entry screen; the parts are named prefix + "Scroll", "Body", "FormSide",
// "SaveStrip", "Save", "KeypadBand".
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QHBoxLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tv {

class AmountKeypad;
class Spinner;

class EntryFormFrame {
public:
    static constexpr int kColumnWidth = 640;
    static constexpr int kSideMargin = 12;
    static constexpr int kColumnTop = 10;
    static constexpr int kCardGap = 8;
    // From this width on the keypad sits beside the form rather than under it.
    static constexpr int kKeypadBesideFrom = 850;

    // Adds the form side (the column above SAVE) and the keypad band to page, whose widgets are
    // owned by host.
    EntryFormFrame(const QString& prefix, QWidget* host, QVBoxLayout* page, const QColor& pageColor, int bottomMargin = 12);

    // The column the cards go in, and a card added under those there.
    QWidget* column() const { return m_column; }
    void addCard(QWidget* card);

    QPushButton* save() const { return m_save; }
    QWidget* saveStrip() const { return m_saveStrip; }
    AmountKeypad* keypad() const { return m_keypad; }
    QWidget* keypadBand() const { return m_keypadBand; }

    // SAVE in the form's colour; while saving, disabled with a spinner instead of its label.
    void showSave(bool saving, const QColor& theme);
    // Moves the keypad beside the form (up to besideWidth wide) or under it.
    void placeKeypad(bool beside, int besideWidth);

    // The bar over the form, 56 high, in the form's colour (set by the form's style): the back
    // arrow first and the calendar last; the form puts its own parts between them
    // (row->insertWidget(row->count() - 1, …)).
    struct Bar {
        QWidget* widget;
        QHBoxLayout* row;
        QToolButton* back;
        QToolButton* calendar;
    };
    static Bar addBar(QWidget* host, QVBoxLayout* page, const QString& barName, const QString& backName, const QString& calendarName);

    // w held to its maximum width in the middle of the row; the stretches beside it take only
    // what it leaves, so it asks for no width beyond its own.
    static QHBoxLayout* centred(QWidget* w);

private:
    QVBoxLayout* m_page;
    QWidget* m_column;
    QVBoxLayout* m_cards;
    QHBoxLayout* m_sides;
    QWidget* m_saveStrip;
    QPushButton* m_save;
    Spinner* m_saveSpinner;
    AmountKeypad* m_keypad;
    QWidget* m_keypadBand;
};

} // namespace tv
