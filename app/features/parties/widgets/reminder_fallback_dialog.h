#pragma once
#include "core/widgets/app_dialog.h"

#include <QtCore/QUrl>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tv {

// Shown when no application on this PC took a reminder: it says so and offers the reminder's
// text, and for WhatsApp its web link, to copy, so the reminder can still be sent by hand.
class ReminderFallbackDialog : public AppDialog {
    Q_OBJECT
public:
    struct Params {
        QString message{}; // why nothing opened, e.g. "Could not open WhatsApp. …"
        QString text{};
        std::optional<QUrl> webLink{}; // the WhatsApp click-to-chat link, when there is one
    };

    // Opens over the host's window; the dialog deletes itself when closed.
    static ReminderFallbackDialog* open(QWidget* host, Params params);

    QPlainTextEdit* textBox() const { return m_text; }
    QLineEdit* linkBox() const { return m_link; }
    KitButton* copyTextButton() const { return m_copyText; }
    KitButton* copyLinkButton() const { return m_copyLink; }
    // What the last copy did; empty until something was copied.
    QLabel* copiedNote() const { return m_copied; }

private:
    ReminderFallbackDialog(Params params, QWidget* parent);
    // Puts the value on the clipboard and says so only when it is there.
    void copy(const QString& value, const QString& copiedText);

    QPlainTextEdit* m_text;
    QLineEdit* m_link = nullptr;
    KitButton* m_copyText;
    KitButton* m_copyLink = nullptr;
    QLabel* m_copied;
};

} // namespace tv
