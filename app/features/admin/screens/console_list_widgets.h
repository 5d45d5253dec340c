#pragma once
// The small pieces the console's list views are built from: the switch and the one-line label in
// the console's own colours, a tappable card, the line that tells whether the configuration edits
// are saved, and the rule for announcing an edit only once the backend holds it.
#include "console_view.h"
#include "core/widgets/icons.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <functional>
#include <optional>

class QLayout;
class QPushButton;
class QVBoxLayout;

namespace tv::admin {

// The style sheet of a console view and its dialogs, from the console's palette.
QString consoleListStyleSheet(const ConsolePalette& palette);
// The blue of the console's main buttons, the same in both palettes.
QColor consoleButtonBlue();

// An on/off switch painted in the console's accent and divider colours.
class ConsoleSwitch : public QAbstractButton {
public:
    explicit ConsoleSwitch(const ConsolePalette& palette, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_on;
    QColor m_off;
};

// A text on one line, cut with an ellipsis when the room is short; the whole text is its tooltip.
class ConsoleElidedLabel : public QLabel {
public:
    explicit ConsoleElidedLabel(const QString& text, QWidget* parent = nullptr);
    const QString& fullText() const { return m_full; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString m_full;
};

// A card that answers a tap (press and release inside it) anywhere on it.
class ConsoleTapCard : public QFrame {
public:
    explicit ConsoleTapCard(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

// A label that shows one icon.
QLabel* consoleIconLabel(IconKind kind, const QColor& color, int size, QWidget* parent);
// A small rounded badge with white text on the colour, or the colour's text on a pale tile.
QLabel* consoleBadge(const QString& text, const QColor& color, bool filled, QWidget* parent);
// A button of the console: blue filled with white text, with an optional leading icon.
QPushButton* consolePrimaryButton(const QString& text, std::optional<IconKind> icon, QWidget* parent);
// A round icon button (edit, delete) with a tooltip.
QPushButton* consoleIconButton(IconKind kind, const QColor& color, const QString& tooltip, QWidget* parent);
// Removes every item of the layout; widgets go later, as one of them may be the sender of the
// click that asked for the change.
void clearConsoleLayout(QLayout* layout);

// The line under a view's header that tells how the configuration edits stand: saving, saved, or
// not saved with the reason and a "Retry". Hidden while nothing was edited.
class ConsoleSaveLine : public QFrame {
public:
    ConsoleSaveLine(ConsoleFrame& frame, QWidget* parent);
    void show(const AdminState& state);

private:
    void retry();

    ConsoleFrame& m_frame;
    QLabel* m_text;
    QPushButton* m_retry;
    bool m_sawSaving = false;
    bool m_saved = false;
};

// An edit's success message, held until the backend holds the edit: dropped when the edit is not
// in the state, kept while the save runs or failed (a later successful retry announces it), and
// given out once the state holds the edit saved.
class SavedEditAnnouncement {
public:
    void arm(QString text, std::function<bool(const AdminState&)> present);
    std::optional<QString> settle(const AdminState& state);
    bool armed() const { return m_present != nullptr; }

private:
    QString m_text;
    std::function<bool(const AdminState&)> m_present;
};

// A view that edits one list of the configuration: its heading with an add button, the line
// that tells how the save stands, and the list's rows below in a scroll area, built anew on every
// render. Names its parts after the prefix ("<prefix>View", "<prefix>Title", "<prefix>Add", ...).
class ConsoleEditableList : public ConsoleView {
public:
    ConsoleEditableList(ConsoleFrame& frame, QWidget* parent, const QString& prefix, const QString& title, const QString& addLabel);
    void render(const AdminState& state) override;

protected:
    virtual void addRows(const AdminState& state, QVBoxLayout* rows) = 0;
    virtual void addPressed() = 0;
    // After the rows stand.
    virtual void rendered(const AdminState&) {}

private:
    QPushButton* m_add;
    ConsoleSaveLine* m_saveLine;
    QVBoxLayout* m_rows;
    bool m_styled = false;
    bool m_styledDark = false;
};

} // namespace tv::admin
