/*
 * Builds a dialog around a reminder that could not be handed over, with read-only boxes to copy
 * from and a line that reports each copy. The constructor lays out the boxes first and then the
 * buttons, because the presence of the link box decides whether there is a link button. Both copy
 * buttons go through copy(), which writes its result into the m_copied line.
 */
#include "reminder_fallback_dialog.h"
#include "l10n/translate.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

namespace tv {

namespace {

constexpr int kCardWidth = 460;
constexpr int kTextRows = 6;

QLabel* wrappedLabel(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setProperty("tvText", role);
    label->setWordWrap(true);
    return label;
}

} // namespace

ReminderFallbackDialog* ReminderFallbackDialog::open(QWidget* host, Params params)
{
    auto* dialog = new ReminderFallbackDialog(std::move(params), host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The qualified call reaches the inherited open(); the static open(host, params) hides that
    // name in this class.
    dialog->AppDialog::open();
    return dialog;
}

ReminderFallbackDialog::ReminderFallbackDialog(Params params, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Send the reminder yourself")), parent)
{
    setObjectName("reminderFallbackDialog");
    setTitleIcon(IconKind::message);
    setFixedCardWidth(kCardWidth);
    QVBoxLayout* column = contentLayout();

    auto* why = wrappedLabel(params.message, "bodyLarge", panel());
    why->setObjectName("reminderFailure");
    column->addWidget(why);
    column->addWidget(wrappedLabel(translate(QStringLiteral("Copy the reminder and send it from WhatsApp or your phone:")), "bodyMedium", panel()));

    m_text = new QPlainTextEdit(params.text, panel());
    m_text->setObjectName("reminderText");
    m_text->setReadOnly(true);
    // Fixes the box at six lines of text plus 36 pixels: with a line spacing of 20 that is 156. A
    // longer reminder scrolls inside it.
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * kTextRows + 36);
    column->addWidget(m_text);

    if (params.webLink) {
        column->addWidget(wrappedLabel(translate(QStringLiteral("Or open this WhatsApp link in a browser:")), "bodyMedium", panel()));
        // The encoded form of a URL is plain ASCII, so reading it as Latin-1 loses nothing and the
        // copied link keeps its percent escapes.
        m_link = new QLineEdit(QString::fromLatin1(params.webLink->toEncoded()), panel());
        m_link->setObjectName("reminderLink");
        m_link->setReadOnly(true);
        // Shows the start of a long link; otherwise the box would scroll to its end.
        m_link->setCursorPosition(0);
        column->addWidget(m_link);
    }
    m_copied = wrappedLabel(QString(), "bodyMedium", panel());
    m_copied->setObjectName("reminderCopied");
    // Room for the line from the start, so the card keeps its size when it fills.
    m_copied->setMinimumHeight(m_copied->fontMetrics().lineSpacing() * 2);
    column->addWidget(m_copied);
    // m_link stays null when no web link was given, and m_copyLink then stays null too, so users
    // of either must check for null.
    if (m_link) {
        m_copyLink = addAction(translate(QStringLiteral("COPY LINK")), ButtonKind::outlined);
        m_copyLink->setObjectName("copyReminderLink");
        connect(m_copyLink, &QPushButton::clicked, this,
                [this] { copy(m_link->text(), translate(QStringLiteral("The link is on the clipboard."))); });
    }
    m_copyText = addAction(translate(QStringLiteral("COPY TEXT")), ButtonKind::filled);
    m_copyText->setObjectName("copyReminderText");
    connect(m_copyText, &QPushButton::clicked, this,
            [this] { copy(m_text->toPlainText(), translate(QStringLiteral("The reminder is on the clipboard."))); });
    KitButton* close = addAction(translate(QStringLiteral("CLOSE")), ButtonKind::text);
    close->setObjectName("closeReminderFallback");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void ReminderFallbackDialog::copy(const QString& value, const QString& copiedText)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard)
        clipboard->setText(value);
    // Reads the clipboard back, since setText reports no failure. If the text is not there, or
    // there is no clipboard at all, the note tells the user to copy by hand.
    const bool there = clipboard && clipboard->text() == value;
    m_copied->setText(there ? copiedText : translate(QStringLiteral("Could not copy: select the text and copy it with Ctrl+C.")));
}

} // namespace tv

#include "moc_reminder_fallback_dialog.cpp"
