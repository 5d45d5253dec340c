#pragma once
// The underlined text links of the sign-in forms ("Forgot PIN?", "Register Now").
class QString;
class QWidget;

namespace tv {

class KitButton;

KitButton* linkButton(const QString& text, QWidget* parent);

// A centred line of text ending in a link ("Don't have a ledger profile? Register Now"). One
// English sentence over two widgets: its words keep their order in every layout direction.
struct SentenceWithLink {
    QWidget* row;
    KitButton* link;
};
SentenceWithLink sentenceWithLink(const QString& text, const QString& linkText, QWidget* parent);

} // namespace tv
