#pragma once
// Shows the application in another language for a test, as the root view applies it, and reads
// back the texts a widget shows that are still their English source.
#include "core/widgets/elided_label.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_notifier.h"
#include "support/test_app.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

namespace tv::test {

// "ur", "ur_roman" or "en": the texts, the toolkit's locale and the reading direction follow.
inline void chooseLanguage(const QString& code)
{
    run(localeProvider().setLocale(code));
    AppLocalizationsDelegate::applyToToolkit(localeProvider().state());
    qApp->setLayoutDirection(localeProvider().state().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

inline QString textShownBy(QWidget* w)
{
    // A label that wraps and elides a text to its room shows that text, whatever lines it takes.
    if (auto* elided = qobject_cast<ElidedLabel*>(w))
        return elided->fullText();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText) {
            QTextDocument doc;
            doc.setHtml(l->text());
            return doc.toPlainText();
        }
        return l->text();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().isEmpty() ? e->placeholderText() : QString();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* t = qobject_cast<QTabBar*>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i)
            tabs << t->tabText(i);
        return tabs.join(QLatin1Char('|'));
    }
    return {};
}

// A text the shop or the system named itself (a printer's name), shown as it is in any language;
// or a text of a page whose body is fixed English as written (the analytics and report screens).
inline bool showsData(QWidget* w)
{
    for (QWidget* at = w; at; at = at->parentWidget())
        if (at->property("tvData").toBool())
            return true;
    return false;
}

// Every text the widget and its visible children show, in the order they were built.
inline QStringList textsShown(QWidget* root)
{
    QStringList texts;
    const QList<QWidget*> all = QList<QWidget*>{root} + root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w == root || w->isVisibleTo(root))
            if (const QString t = textShownBy(w).trimmed(); !t.isEmpty())
                texts << t;
    return texts;
}

// Whether a text still holds a word of two or more Latin letters once the words written the same
// in Urdu (abbreviations, the brand, file kinds: a short, reviewed list) and e-mail addresses
// (the user's own) are taken out.
inline bool stillEnglish(QString text)
{
    static const QRegularExpression same(QStringLiteral("\\b(PDF|Talvoro|QR|PIN|OTP|SMS|POS|Rs|PKR|CNIC|IBAN|AM|PM|WhatsApp|JPG|PNG|mm|cm|pt|KB|FBR|NTN|Courier|USB|RawBT|MLabel|AirPrint|MHT|XP|Xprinter|XPrinter|Epson|Rongta|BlackCopper|BT|SKU|WS|MRP|Zebra|DS2208)\\b"));
    // A voucher type's code in brackets beside its label, printed as it is on the voucher.
    static const QRegularExpression voucherCode(QStringLiteral("\\((RV|PV|JV|CV|SV|PurchV|SRV|PRV|EV|IV|ADV|OBV|SAV|DN|CN|PAYV)\\)"));
    static const QRegularExpression address(QStringLiteral("\\S+@\\S+"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    text.remove(QLatin1Char('&')).remove(address).remove(voucherCode).remove(same);
    return word.match(text).hasMatch();
}

// The shown texts that are still English.
inline QStringList englishTextsShown(QWidget* root)
{
    QStringList english;
    const QList<QWidget*> all = QList<QWidget*>{root} + root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if ((w == root || w->isVisibleTo(root)) && !showsData(w))
            if (const QString text = textShownBy(w).trimmed(); !text.isEmpty() && stillEnglish(text))
                english << text;
    return english;
}

} // namespace tv::test
