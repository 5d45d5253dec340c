#pragma once
// The kit's one push button: filled, outlined, text or danger, with an optional leading icon and
// a busy state.
#include "icons.h"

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    QColor contentColor() const;

    ButtonKind m_kind;
    std::optional<IconKind> m_icon;
    bool m_busy = false;
    bool m_enabledBeforeBusy = true;
    Spinner* m_spinner = nullptr;
};

} // namespace tv
