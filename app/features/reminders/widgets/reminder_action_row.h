#pragma once
// A card's buttons sharing a line equally: all on one line when their captions fit, else as many
// a line as fit, the last line's button taking the room left, so Urdu's longer captions never
// hold a card wider than a phone's window.
#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QGridLayout;

namespace tv {

class ReminderActionRow : public QWidget {
public:
    explicit ReminderActionRow(QWidget* parent = nullptr);

    void addButton(QWidget* button);
    // How many buttons stand on a line now.
    int perLine() const { return m_perLine; }

    // The narrowest arrangement: one button a line.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A caption that changed (the language) or a button shown again asks again what fits.
    bool event(QEvent* event) override;

private:
    int widestButton() const;
    void place();

    QGridLayout* m_grid;
    QList<QWidget*> m_buttons;
    int m_perLine = 0;
};

} // namespace tv
