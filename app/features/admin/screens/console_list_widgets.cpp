/*
 * Supplies the shared style, small widgets and base view from which the console's list screens are
 * built. The style sheet picks its rules by each widget's consoleRole property, which the helpers
 * here set on what they create. The save line turns each AdminState into a message, and its Retry
 * button starts a detached save whose outcome appears as a snack. ConsoleEditableList joins these
 * parts: its render refreshes the style and the save line, clears the rows, and has addRows fill
 * them again.
 */
#include "console_list_widgets.h"

#include "core/utils/async.h"
#include "features/admin/state/admin_notifier.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {

// The #rrggbb form drops the alpha, so a translucent palette colour would be painted opaque.
QString consoleListCss(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// The save may finish after the view is gone, so the line is held by a QPointer, passed by value
// to live in the coroutine's own storage. Once it reads null the frame is not touched either. That
// check covers the frame too, so the frame must outlive the line.
QCoro::Task<> consoleListRetry(QPointer<QWidget> line, ConsoleFrame* frame)
{
    QCoro::Task<AdminSaveResult> saving = frame->store().retryConfigSave();
    const AdminSaveResult result = co_await std::move(saving);
    if (!line)
        co_return;
    if (result.ok)
        frame->showSnack(QStringLiteral("Changes saved"), ConsoleSnack::success);
    else
        frame->showSnack(QStringLiteral("Not saved: %1").arg(result.error.isEmpty() ? QStringLiteral("the save failed") : result.error),
                         ConsoleSnack::error);
}

} // namespace

// Takes no palette, so primary buttons and checked chips keep the same blue in the light and dark
// themes.
QColor consoleButtonBlue()
{
    return QColor(0x25, 0x63, 0xEB);
}

// The places are: %1 text, %2 muted text, %3 surface, %4 divider, %5 button blue, %6 field
// background, %7 accent. A new colour needs both a new number and an argument in the same
// position. Qt matches the consoleRole selectors when it styles a widget, so set the property
// before the widget is shown; a later change does not restyle it by itself.
QString consoleListStyleSheet(const ConsolePalette& p)
{
    const QString field = consoleListCss(p.dark ? p.background : p.background);
    return QStringLiteral(
               "QLabel { color: %1; background: transparent; }"
               "QLabel[consoleRole=\"muted\"] { color: %2; }"
               "QLabel[consoleRole=\"title\"] { font-size: 20px; font-weight: 700; }"
               "QLabel[consoleRole=\"heading\"] { font-size: 16px; font-weight: 700; }"
               "QLabel[consoleRole=\"bold\"] { font-weight: 700; }"
               "QFrame[consoleRole=\"card\"] { background: %3; border: 1px solid %4; border-radius: 12px; }"
               "QPushButton[consoleRole=\"primary\"] { background: %5; color: white; border: none; border-radius: 8px;"
               " padding: 8px 14px; font-weight: 600; }"
               "QPushButton[consoleRole=\"primary\"]:disabled { background: %2; }"
               "QPushButton[consoleRole=\"plain\"] { background: transparent; color: %1; border: 1px solid %4;"
               " border-radius: 8px; padding: 8px 14px; }"
               "QPushButton[consoleRole=\"icon\"] { background: transparent; border: none; border-radius: 16px; }"
               "QPushButton[consoleRole=\"icon\"]:hover { background: %4; }"
               "QPushButton[consoleRole=\"chip\"] { background: %3; color: %1; border: 1px solid %4; border-radius: 14px;"
               " padding: 5px 12px; }"
               "QPushButton[consoleRole=\"chip\"]:checked { background: %5; color: white; font-weight: 700; border-color: %5; }"
               "QLineEdit, QComboBox { background: %6; color: %1; border: 1px solid %4; border-radius: 8px; padding: 8px; }"
               "QLineEdit:focus, QComboBox:focus { border: 1px solid %7; }"
               "QComboBox QAbstractItemView { background: %3; color: %1; selection-background-color: %7;"
               " selection-color: white; }"
               "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"
               "QDialog { background: %3; }")
        .arg(consoleListCss(p.text), consoleListCss(p.mutedText), consoleListCss(p.surface), consoleListCss(p.divider),
             consoleListCss(consoleButtonBlue()), field, consoleListCss(p.accent));
}

// Being checkable, the button flips its own state on a click or the space bar, so users of the
// switch need only listen to clicked.
ConsoleSwitch::ConsoleSwitch(const ConsolePalette& palette, QWidget* parent)
    : QAbstractButton(parent), m_on(palette.success), m_off(palette.divider)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

// The shape follows from the widget's size. At 44 by 24 the track runs from 1 to 43 and is 22
// high, which leaves a 16 pixel knob with a gap of 3 around it; its left edge is at 43 - 3 - 16 =
// 24 when on and at 4 when off. The inset of 1 leaves room for the focus outline.
void ConsoleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = isChecked() ? m_on : m_off;
    if (!isEnabled())
        fill.setAlphaF(0.45);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(hasFocus() ? QPen(m_on.darker(130), 1.5) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knob = track.height() - 6;
    const double x = isChecked() ? track.right() - 3 - knob : track.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
}

// The Ignored policy keeps a long text from widening its row; the tooltip still gives it in full.
// The width is not settled yet, so this first shortening is provisional and resizeEvent repeats
// it.
ConsoleElidedLabel::ConsoleElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), m_full(text)
{
    setToolTip(text);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    elide();
}

// A minimum width of 0 lets a layout squeeze the label as far as it must.
QSize ConsoleElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

// Measured from the full text rather than the shortened one, so the hint does not shrink along
// with what is shown.
QSize ConsoleElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_full) + 2, fontMetrics().height()};
}

// Changing the text here does not lead to another resize, because neither size hint depends on the
// shortened text.
void ConsoleElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

// Always starts from m_full, so a label that grows again gets back the letters it had lost.
void ConsoleElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_full, Qt::ElideRight, qMax(0, width())));
}

ConsoleTapCard::ConsoleTapCard(std::function<void()> onTap, QWidget* parent) : QFrame(parent), m_onTap(std::move(onTap))
{
    setProperty("consoleRole", QStringLiteral("card"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Accepting the press keeps it from the widgets behind the card. A press with another button
// clears the mark, so its release is no tap.
void ConsoleTapCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A tap needs the left button pressed and released on the card; dragging off before letting go
// cancels it. The callback comes last, after the mark is cleared and the event accepted, because
// it may rebuild the list that holds this card.
void ConsoleTapCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap && m_onTap)
        m_onTap();
}

// Gives keyboard users the same action as a tap. Other keys, and these too when there is no
// callback, go on to QFrame.
void ConsoleTapCard::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onTap) {
        m_onTap();
        return;
    }
    QFrame::keyPressEvent(event);
}

QLabel* consoleIconLabel(IconKind kind, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(makeIcon(kind, color, size).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// A filled badge is white on the solid colour, an unfilled one has the colour on a pale tint of
// itself. The tint needs HexArgb, since the plain name would drop the alpha and make text and
// background the same.
QLabel* consoleBadge(const QString& text, const QColor& color, bool filled, QWidget* parent)
{
    auto* badge = new QLabel(text, parent);
    QColor pale = color;
    pale.setAlphaF(0.16);
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 2px 8px;"
                                        " font-size: 11px; font-weight: 700; }")
                             .arg(filled ? color.name() : pale.name(QColor::HexArgb), filled ? QStringLiteral("white") : color.name()));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

// Pass no icon for a text-only button. The icon is drawn white to match the text colour the style
// sheet gives this role.
QPushButton* consolePrimaryButton(const QString& text, std::optional<IconKind> icon, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setProperty("consoleRole", QStringLiteral("primary"));
    button->setCursor(Qt::PointingHandCursor);
    if (icon) {
        button->setIcon(makeIcon(*icon, Qt::white, 18));
        button->setIconSize({18, 18});
    }
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The button has no text, so the tooltip doubles as its accessible name. The fixed 32 pixel square
// and the sheet's 16 pixel radius together make the hover background a circle.
QPushButton* consoleIconButton(IconKind kind, const QColor& color, const QString& tooltip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setProperty("consoleRole", QStringLiteral("icon"));
    button->setIcon(makeIcon(kind, color, 20));
    button->setIconSize({20, 20});
    button->setFixedSize(32, 32);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Empties the layout, nested layouts included. takeAt hands each item to the caller, so it is
// deleted here; for a nested layout the item is the layout itself. Widgets are deleted later
// because one of them may be the button whose click led here, and hidden at once so that they do
// not linger over the new rows.
void clearConsoleLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearConsoleLayout(inner);
        }
        delete item;
    }
}

// Starts hidden and stays so until show has something to say. The text wraps under an Ignored
// width, so a long error grows downwards instead of widening the view.
ConsoleSaveLine::ConsoleSaveLine(ConsoleFrame& frame, QWidget* parent) : QFrame(parent), m_frame(frame)
{
    setObjectName("consoleSaveLine");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    m_text = new QLabel(this);
    m_text->setObjectName("consoleSaveText");
    m_text->setWordWrap(true);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);
    m_retry = new QPushButton(QStringLiteral("Retry"), this);
    m_retry->setObjectName("consoleSaveRetry");
    m_retry->setProperty("consoleRole", QStringLiteral("plain"));
    row->addWidget(m_retry, 0, Qt::AlignVCenter);
    QObject::connect(m_retry, &QPushButton::clicked, this, [this] { retry(); });
    setVisible(false);
}

// Must see the states in order, since "All changes saved" depends on what came before. A saving
// state followed by one without an error sets m_saved, and the message then stays through later
// quiet states until a new save or an error. If no save was seen, the text is empty and the line
// hides.
void ConsoleSaveLine::show(const AdminState& state)
{
    const ConsolePalette& p = m_frame.palette();
    QString text;
    QColor color = p.mutedText;
    bool retry = false;
    if (state.isSavingConfig) {
        m_sawSaving = true;
        m_saved = false;
        text = QStringLiteral("Saving changes… not saved yet");
    } else if (!state.configSaveError.isEmpty()) {
        // Forgetting the save here means that an error which merely disappears is not reported as
        // saved; a new saving state has to come first.
        m_sawSaving = false;
        m_saved = false;
        text = QStringLiteral("Not saved: %1").arg(state.configSaveError);
        color = p.danger;
        retry = true;
    } else {
        if (m_sawSaving)
            m_saved = true;
        m_sawSaving = false;
        if (m_saved) {
            text = QStringLiteral("All changes saved");
            color = p.success;
        }
    }
    m_text->setText(text);
    m_text->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: 600; }").arg(color.name()));
    m_retry->setVisible(retry);
    QColor tint = color;
    tint.setAlphaF(0.12);
    // The selector names this one object because QLabel is a QFrame too, and a bare QFrame rule
    // would tint the text label as well.
    setStyleSheet(QStringLiteral("QFrame#consoleSaveLine { background: %1; border-radius: 8px; }").arg(tint.name(QColor::HexArgb)));
    setVisible(!text.isEmpty());
}

// Returns at once; the detached coroutine reports the result itself.
void ConsoleSaveLine::retry()
{
    startDetached(consoleListRetry(QPointer<QWidget>(this), &m_frame));
}

// Replaces an announcement still waiting. Arm it once the edit is in the state, because settle
// drops it at the first state in which present returns false.
void SavedEditAnnouncement::arm(QString text, std::function<bool(const AdminState&)> present)
{
    m_text = std::move(text);
    m_present = std::move(present);
}

// Gives the text at most once for each arm. Saving yields nothing, a failed save yields nothing
// but stays armed, and a retry that succeeds yields the text; the next call yields nothing again.
std::optional<QString> SavedEditAnnouncement::settle(const AdminState& state)
{
    if (!m_present)
        return std::nullopt;
    // Tested before the save status, so an edit that has left the state is dropped even while a
    // save is running.
    if (!m_present(state)) {
        m_present = nullptr;
        return std::nullopt;
    }
    if (state.isSavingConfig || !state.configSaveError.isEmpty())
        return std::nullopt;
    m_present = nullptr;
    return m_text;
}

// The prefix names the parts: "faq" would give faqView, faqTitle, faqAdd, faqScroll and faqList.
// The rows stay empty until the first render.
ConsoleEditableList::ConsoleEditableList(ConsoleFrame& consoleFrame, QWidget* parent, const QString& prefix, const QString& title,
                                         const QString& addLabel)
    : ConsoleView(consoleFrame, parent)
{
    setObjectName(prefix + QLatin1String("View"));
    auto* column = new QVBoxLayout(this);
    // The same inset from the side panel and the window's edge as the other views.
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(title, this);
    heading->setObjectName(prefix + QLatin1String("Title"));
    heading->setProperty("consoleRole", QStringLiteral("title"));
    heading->setWordWrap(true);
    header->addWidget(heading, 1);
    m_add = consolePrimaryButton(addLabel, IconKind::add, this);
    m_add->setObjectName(prefix + QLatin1String("Add"));
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);
    m_saveLine = new ConsoleSaveLine(consoleFrame, this);
    column->addWidget(m_saveLine);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(prefix + QLatin1String("Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(prefix + QLatin1String("List"));
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    m_rows->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    connect(m_add, &QPushButton::clicked, this, [this] { addPressed(); });
}

// The order matters: the rows go in after the clearing and before the stretch that holds them at
// the top, and rendered runs last, when the new rows are in place.
void ConsoleEditableList::render(const AdminState& state)
{
    const ConsolePalette& p = frame().palette();
    if (!m_styled || m_styledDark != p.dark) {
        setStyleSheet(consoleListStyleSheet(p));
        m_styled = true;
        m_styledDark = p.dark;
    }
    m_add->setEnabled(!state.isSavingConfig);
    m_saveLine->show(state);
    clearConsoleLayout(m_rows);
    addRows(state, m_rows);
    m_rows->addStretch(1);
    rendered(state);
}

} // namespace tv::admin
