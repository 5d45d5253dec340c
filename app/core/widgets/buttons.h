#pragma once
// The kit's one push button: filled, outlined, text or danger, with an optional leading icon and
// a busy state.
#include "icons.h"

#include <QtCore/QList>
#include <QtWidgets/QPushButton>

#include <optional>

namespace tv {

class Spinner;

enum class ButtonKind { filled, outlined, text, danger };

class KitButton : public QPushButton {
    Q_OBJECT
public:
    explicit KitButton(const QString& text, ButtonKind kind = ButtonKind::filled, QWidget* parent = nullptr);
    KitButton(const QString& text, ButtonKind kind, IconKind icon, QWidget* parent = nullptr);

    ButtonKind kind() const { return m_kind; }
    void setKind(ButtonKind kind);
    void setLeadingIcon(std::optional<IconKind> icon);

    // Busy: disabled, a spinner in place of the text, the same size; back to the enabled state it
    // had before when busy ends.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // On: while busy the text stays and the spinner takes the leading icon's place, for a busy
    // state that says what it is doing ("Checking status...").
    void setBusyShowsText(bool shows);
    // On: the caption keeps its letters as written, for a main button whose text holds data (a
    // currency symbol) that capitals would change.
    void setCaptionAsWritten(bool asWritten);

    // Whether the focus ring shows: the button has the keys and got them from the keyboard.
    bool showsFocusRing() const { return hasFocus() && m_keyboardFocus; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void restyle();
    void placeSpinner();
    void paintFocusRing();
    QRect leadingSlot(int markWidth) const;
    QColor contentColor() const;

    ButtonKind m_kind;
    std::optional<IconKind> m_icon;
    bool m_busy = false;
    bool m_enabledBeforeBusy = true;
    bool m_busyShowsText = false;
    bool m_keyboardFocus = false;
    bool m_captionAsWritten = false;
    Spinner* m_spinner = nullptr;
};

// A chip: a small outlined button for quick choices. The chosen one of a row is filled.
KitButton* chipButton(const QString& text, QWidget* parent);
void markChosenChip(const QList<KitButton*>& chips, int chosen);

} // namespace tv
