/*
 * Builds a form field from a label, a framed row and a message line, and keeps the editor inside
 * the frame in step with m_params. Exactly one of m_line and m_multi is set once buildEditor() has
 * run, and crossing between one line and several replaces the editor. Setters store their value in
 * m_params first, because applyLimits(), refreshCounter() and followReadingDirection() read it
 * from there. Edits reach afterEdit() from either editor, which drops a settled message, updates
 * the counter and then emits textChanged.
 */
#include "labeled_field.h"

#include "core/theme/app_theme.h"
#include "kit_theme.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QTextBlock>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStyle>

namespace tv {

namespace {
constexpr int kIconSide = 20;
constexpr int kPadding = 14;

// The leading icon, painted at each paint so it takes the focus and theme colours as they are.
class FieldIcon : public QWidget {
public:
    explicit FieldIcon(QWidget* parent) : QWidget(parent) { setFixedSize(kIconSide, kIconSide); }
    std::optional<IconKind> kind;
    std::optional<QColor> color;
    bool focused = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without a kind nothing is painted.
        if (!kind)
            return;
        const ThemeColors& c = KitTheme::colors();
        QPainter p(this);
        // A disabled field takes bodyMedium even when it has a colour of its own or was marked
        // focused. While enabled, its own colour wins over the focus colour.
        QColor tint = focused && isEnabled() ? c.primary : c.bodyMedium;
        if (color && isEnabled())
            tint = *color;
        paintIcon(p, *kind, QRectF(rect()), tint);
    }
};

// Runs the field's formatter inside the editor's own validation, so an edit is shown formatted
// at once (one textChanged, the cursor at the end) and a refused edit is undone by the editor.
class FormattingValidator : public QValidator {
public:
    FormattingValidator(LabeledField::Formatter format, std::function<QString()> before, QObject* parent)
        : QValidator(parent), m_format(std::move(format)), m_before(std::move(before))
    {
    }
    State validate(QString& input, int& pos) const override
    {
        const QString before = m_before();
        // Unchanged text must be let through before the formatter runs, since below an answer
        // equal to the text before means a refusal.
        if (input == before)
            return Acceptable;
        // With "12" before and "12a" typed, a formatter that answers "12" refuses the edit, while
        // one that answers "12-" has that shown with the cursor at 3.
        const QString shown = m_format(before, input);
        if (shown == before)
            return Invalid;
        input = shown;
        pos = int(shown.size());
        return Acceptable;
    }

private:
    LabeledField::Formatter m_format;
    std::function<QString()> m_before;
};
} // namespace

LabeledField::LabeledField(Params params, QWidget* parent) : QWidget(parent), m_params(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new QLabel(m_params.label, this);
    m_label->setProperty("tvText", "fieldLabel");
    m_label->setVisible(!m_params.label.isEmpty());
    column->addWidget(m_label);

    m_box = new QFrame(this);
    m_box->setProperty("tvRole", "field");
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(kPadding, 0, kPadding, 0);
    row->setSpacing(10);
    m_iconView = new FieldIcon(m_box);
    static_cast<FieldIcon*>(m_iconView)->color = m_params.iconColor;
    row->addWidget(m_iconView);
    m_prefix = new QLabel(m_box);
    m_prefix->setProperty("tvRole", "fieldPrefix");
    row->addWidget(m_prefix);
    column->addWidget(m_box);
    // The message and the counter share the line under the field: the message at the start, the
    // counter at the end.
    auto* under = new QHBoxLayout;
    under->setContentsMargins(0, 0, 0, 0);
    under->setSpacing(8);
    m_error = new QLabel(this);
    m_error->setObjectName("fieldError");
    m_error->setProperty("tvText", "fieldError");
    m_error->setWordWrap(true);
    m_error->hide();
    m_counter = new QLabel(this);
    m_counter->setObjectName("fieldCounter");
    m_counter->setProperty("tvText", "fieldCounter");
    m_counter->hide();
    under->addWidget(m_error, 1);
    // While the message is hidden this stretch takes the free width and pushes the counter to the
    // end; a visible message takes that width itself through its factor of 1.
    under->addStretch(0);
    under->addWidget(m_counter, 0, Qt::AlignTop | Qt::AlignTrailing);
    column->addLayout(under);

    // The icon view, prefix, message and counter must exist by now, because buildEditor() aligns
    // and refreshes them.
    buildEditor();
    setIcon(m_params.icon);
    setPrefix(m_params.prefix);
    // The icon reads its colours in paintEvent, so a repaint is all the callback has to ask for.
    KitTheme::follow(this, [this] { m_iconView->update(); });
}

// Replaces the editor and carries its text over. Pointers got earlier from lineEdit() or
// textEdit(), and connections made to them, end with the old editor. On the first call both
// pointers are null and there is no text to keep.
void LabeledField::buildEditor()
{
    const QString kept = text();
    auto* row = static_cast<QHBoxLayout*>(m_box->layout());
    delete m_line;
    delete m_multi;
    m_line = nullptr;
    m_multi = nullptr;
    QWidget* editor;
    if (m_params.maxLines <= 1) {
        m_line = new QLineEdit(m_box);
        // The new editor starts empty, so the formatter's "before" must be empty too, or the first
        // edit would be compared with the old editor's text.
        m_shown.clear();
        m_line->setPlaceholderText(m_params.hint);
        // m_shown is updated before afterEdit(), so a textChanged listener that sets the text
        // again gives the formatter the right "before".
        connect(m_line, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_shown = text;
            afterEdit(text);
        });
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_params.submitOnEnter)
                emit submitted();
        });
        row->setAlignment(m_iconView, Qt::AlignVCenter);
        m_box->setFixedHeight(52);
        editor = m_line;
    } else {
        m_multi = new QPlainTextEdit(m_box);
        m_multi->setPlaceholderText(m_params.hint);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->setTabChangesFocus(true);
        m_multi->document()->setDocumentMargin(0);
        // The field is as tall as its lines; the page's scroll bar is the only one.
        m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The text is read again after limiting, so listeners get what the editor holds and not
        // what was typed.
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            limitMultiLineText();
            afterEdit(m_multi->toPlainText());
        });
        row->setAlignment(m_iconView, Qt::AlignTop);
        editor = m_multi;
    }
    editor->setProperty("tvRole", "fieldEditor");
    // The editor takes the keyboard focus, not this widget, so its focus events are watched to
    // draw the frame and icon as focused.
    editor->installEventFilter(this);
    row->addWidget(editor, 1);
    setFocusProxy(editor);
    // The limits come before the kept text goes back in, so that text is cut to maxLength as it
    // enters.
    applyLimits();
    followReadingDirection();
    if (!kept.isEmpty())
        setText(kept);
    // Putting back an empty text changes nothing and fires no signal, so the counter is refreshed
    // here as well.
    refreshCounter();
}

// The message is settled before textChanged goes out, so an error set by a listener stays. Without
// a rule, a message stays until setError() or validate() replaces it.
void LabeledField::afterEdit(const QString& text)
{
    // A message goes as soon as what it asked for is done; a new one waits for the next check.
    if (m_rule && !m_error->text().isEmpty() && !m_rule(text))
        setError(QString());
    refreshCounter();
    emit textChanged(text);
}

void LabeledField::refreshCounter()
{
    // The count is in UTF-16 units, as is maxLength, so a character outside the basic plane, such
    // as most emoji, counts as two.
    const bool shown = m_params.showCounter && m_params.maxLength > 0;
    m_counter->setVisible(shown);
    if (shown)
        m_counter->setText(QString::number(text().size()) + u'/' + QString::number(m_params.maxLength));
}

void LabeledField::followReadingDirection()
{
    // A prefixed value (a phone number) reads left to right in every language; any other text starts
    // at the window's reading side, the caret of an empty field too, whatever language it holds.
    const bool rightToLeft = m_params.prefix.isEmpty() && layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute keeps Qt from mirroring left and right again in a right-to-left widget; the
    // side has already been chosen here.
    const Qt::Alignment start = Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    // The label and message follow the window's direction even when a prefix holds the input left
    // to right.
    const Qt::Alignment labelStart = Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    m_label->setAlignment(labelStart | Qt::AlignVCenter);
    m_error->setAlignment(labelStart | Qt::AlignTop);
    if (m_line) {
        m_line->setAlignment(start | Qt::AlignVCenter);
    }
    if (m_multi) {
        QTextOption option = m_multi->document()->defaultTextOption();
        option.setAlignment(start);
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        m_multi->document()->setDefaultTextOption(option);
    }
}

void LabeledField::applyLimits()
{
    if (m_line) {
        // Without a limit, QLineEdit's own default maximum of 32767 is put back, which also lifts
        // an earlier limit.
        m_line->setMaxLength(m_params.maxLength > 0 ? m_params.maxLength : 32767);
        // The validator stays beside the limit: it refuses letters, the limit refuses the extra digit.
        const QValidator* old = m_line->validator();
        QValidator* validator = nullptr;
        if (m_formatter)
            validator = new FormattingValidator(m_formatter, [this] { return m_shown; }, m_line);
        else if (m_params.digitsOnly)
            validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_line);
        // The new validator goes in before the old one is deleted, so the editor is not left with
        // a deleted one. A null validator lifts the filter.
        m_line->setValidator(validator);
        delete old;
    }
    if (m_multi) {
        // Ensure the style sheet's font is in place before the height is measured.
        m_multi->ensurePolished();
        const int lines = std::max(2, m_params.maxLines);
        // With a line spacing of 18 and 4 lines the editor is 18 * 4 + 8 = 80 high, and the box
        // 106: the 26 added below are the row's margins of 14 and 12.
        const int editorHeight = m_multi->fontMetrics().lineSpacing() * lines + 8;
        m_multi->setFixedHeight(editorHeight);
        auto* row = static_cast<QHBoxLayout*>(m_box->layout());
        row->setContentsMargins(kPadding, 14, kPadding, 12);
        m_box->setFixedHeight(editorHeight + 26);
        limitMultiLineText();
    }
}

void LabeledField::limitMultiLineText()
{
    // Filters run first and the length cut last, so characters that are dropped don't use up
    // maxLength. digitsOnly removes line breaks too.
    const QString current = m_multi->toPlainText();
    QString allowed = current;
    if (m_params.digitsOnly)
        allowed.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // At most maxLines lines: a further line break joins its line to the one before.
    const int lines = std::max(2, m_params.maxLines);
    // With 3 lines allowed, "a\nb\nc\nd" keeps two breaks and becomes "a\nb\nc d". Taking the
    // count back lets each later break be replaced as well.
    for (qsizetype at = -1, count = 0; (at = allowed.indexOf(u'\n', at + 1)) >= 0;) {
        if (++count >= lines) {
            allowed[at] = u' ';
            --count;
        }
    }
    if (m_params.maxLength > 0 && allowed.size() > m_params.maxLength)
        allowed.truncate(m_params.maxLength);
    // Text within the limits is left alone, since setPlainText() would reset the cursor and the
    // undo history on each keystroke.
    if (allowed == current)
        return;
    // The text may now be shorter than the old cursor position, so the position is held to its
    // end.
    const int position = std::min<int>(m_multi->textCursor().position(), allowed.size());
    // Signals are blocked because this runs from the editor's textChanged, and setPlainText()
    // would enter it again.
    QSignalBlocker block(m_multi);
    m_multi->setPlainText(allowed);
    QTextCursor cursor = m_multi->textCursor();
    cursor.setPosition(position);
    m_multi->setTextCursor(cursor);
}

QString LabeledField::text() const
{
    if (m_line)
        return m_line->text();
    if (m_multi)
        return m_multi->toPlainText();
    return {};
}

// Goes through the editor's textChanged like typing does, so the message, the counter and
// listeners follow. Setting a one-line field to the text it already has emits nothing.
void LabeledField::setText(const QString& text)
{
    if (m_line)
        m_line->setText(text);
    else if (m_multi)
        m_multi->setPlainText(text);
}

void LabeledField::setLabel(const QString& label)
{
    m_params.label = label;
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
}

void LabeledField::setHint(const QString& hint)
{
    m_params.hint = hint;
    if (m_line)
        m_line->setPlaceholderText(hint);
    if (m_multi)
        m_multi->setPlaceholderText(hint);
}

void LabeledField::setIcon(std::optional<IconKind> icon)
{
    m_params.icon = icon;
    auto* view = static_cast<FieldIcon*>(m_iconView);
    view->kind = icon;
    view->setVisible(icon.has_value());
    view->update();
}

void LabeledField::setIconColor(std::optional<QColor> color)
{
    m_params.iconColor = color;
    auto* view = static_cast<FieldIcon*>(m_iconView);
    view->color = color;
    view->update();
}

void LabeledField::setMaxLength(int maxLength)
{
    // A negative length becomes 0, which means no limit.
    m_params.maxLength = std::max(0, maxLength);
    applyLimits();
    // The counter shows the limit itself, and a cut made in the multi-line editor is silent, so it
    // is refreshed here.
    refreshCounter();
}

void LabeledField::setDigitsOnly(bool digitsOnly)
{
    m_params.digitsOnly = digitsOnly;
    applyLimits();
}

void LabeledField::setMaxLines(int maxLines)
{
    // Read before the new value is stored. Going from 3 to 5 lines only measures the editor again;
    // going from 1 to 3 builds another one.
    const bool wasSingle = m_params.maxLines <= 1;
    m_params.maxLines = std::max(1, maxLines);
    if (wasSingle != (m_params.maxLines <= 1))
        buildEditor();
    else
        applyLimits();
}

void LabeledField::setSubmitOnEnter(bool submit)
{
    // The Enter handler reads this at each press, so the editor needs no change.
    m_params.submitOnEnter = submit;
}

void LabeledField::setPrefix(const QString& prefix)
{
    // Stored first, since followReadingDirection() below decides by m_params.prefix.
    m_params.prefix = prefix;
    m_prefix->setText(prefix);
    m_prefix->setVisible(!prefix.isEmpty());
    // A prefixed value (a phone number after its country code) reads left to right in every
    // language.
    if (prefix.isEmpty())
        m_box->unsetLayoutDirection();
    else
        m_box->setLayoutDirection(Qt::LeftToRight);
    followReadingDirection();
}

void LabeledField::setFormatter(Formatter formatter)
{
    // An empty formatter brings back the digitsOnly filter. A multi-line editor doesn't use the
    // formatter, but it is kept for when the field has one line again.
    m_formatter = std::move(formatter);
    applyLimits();
}

void LabeledField::setRule(Rule rule)
{
    m_rule = std::move(rule);
}

bool LabeledField::validate()
{
    // Without a rule the text passes and any message is cleared. A rule that answers an empty
    // string still fails the text, though no message shows.
    const std::optional<QString> problem = m_rule ? m_rule(text()) : std::nullopt;
    setError(problem.value_or(QString()));
    return !problem;
}

void LabeledField::setError(const QString& message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_box->setProperty("tvError", !message.isEmpty());
    repolishBox();
}

QString LabeledField::error() const
{
    return m_error->text();
}

void LabeledField::repolishBox()
{
    // Qt doesn't apply style sheet rules again when a dynamic property changes, so the box is
    // polished anew after tvError or tvFocused is set.
    m_box->style()->unpolish(m_box);
    m_box->style()->polish(m_box);
}

void LabeledField::setFocused(bool focused)
{
    m_box->setProperty("tvFocused", focused);
    repolishBox();
    static_cast<FieldIcon*>(m_iconView)->focused = focused;
    m_iconView->update();
}

void LabeledField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        followReadingDirection();
}

bool LabeledField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        setFocused(true);
    else if (event->type() == QEvent::FocusOut)
        setFocused(false);
    // The focus events are only observed; the base answers false, so the editor still handles
    // them.
    return QWidget::eventFilter(watched, event);
}

} // namespace tv

#include "moc_labeled_field.cpp"
