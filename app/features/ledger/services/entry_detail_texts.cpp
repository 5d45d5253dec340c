/*
 * Turns one ledger entry into the texts, ids and links its detail views use, keeping no state
 * between calls. shareText is composed from directionText, which follows gave, and wholeRupees;
 * the link functions then wrap whatever text they are given. Shared text and grouped figures use a
 * fixed US English locale, while the page and dialog dates follow the application's default
 * locale.
 */
#include "entry_detail_texts.h"

#include "core/ledger/party_link_helper.h"
#include "core/utils/name_initial.h"

#include <QtCore/QLocale>

namespace tv::entry_detail {

namespace {

const QLocale& english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Half away from zero, as Money rounds.
qint64 roundedRupees(qint64 paisas)
{
    // Rounding the absolute value keeps both signs symmetric: 150 paisas give 200 / 100 = 2, -150
    // give -2, and 149 give 1.
    const qint64 whole = (paisas < 0 ? -paisas : paisas) + 50;
    return (paisas < 0 ? -1 : 1) * (whole / 100);
}

QUrl linkWithText(const char* prefix, const QString& text)
{
    // Encoding the text keeps its spaces, ampersands and line breaks inside the one query value:
    // "a & b" becomes "a%20%26%20b".
    return QUrl::fromEncoded(QByteArray(prefix) + QUrl::toPercentEncoding(text), QUrl::StrictMode);
}

} // namespace

std::optional<QString> deleteId(const TransactionModel& entry)
{
    if (!entry.id.isEmpty())
        return entry.id;
    // The customer is tested first, so an entry naming both parties gets the customer's opening
    // id.
    if (entry.customerId && !entry.customerId->isEmpty())
        return QStringLiteral("opening_") + *entry.customerId;
    if (entry.supplierId && !entry.supplierId->isEmpty())
        return QStringLiteral("opening_supp_") + *entry.supplierId;
    return std::nullopt;
}

QString shareText(const TransactionModel& entry)
{
    return QStringLiteral("Transaction Details: ") + directionText(entry) + QStringLiteral(" Rs ") + wholeRupees(entry.amount)
        + QStringLiteral(" on ") + english().toString(entry.transactionDate, QStringLiteral("ddd, d MMM yy h:mm AP"))
        + QLatin1Char('.');
}

QUrl smsLink(const QString& text)
{
    return linkWithText("sms:?body=", text);
}

QUrl whatsAppLink(const QString& text)
{
    return linkWithText("whatsapp://send?text=", text);
}

std::optional<QString> shownNotes(const TransactionModel& entry)
{
    const QString cleaned = PartyLinkHelper::stripPartyTag(entry.notes);
    if (cleaned.isEmpty() || cleaned == QLatin1String("-"))
        return std::nullopt;
    return cleaned;
}

std::optional<QString> category(const TransactionModel& entry)
{
    if (auto fromNotes = CategoryHelper::parseCategory(entry.notes))
        return fromNotes;
    return CategoryHelper::parseCategory(entry.description);
}

bool gave(const TransactionModel& entry)
{
    // An entry naming both parties, or neither, is read by the customer's rule.
    const bool supplierOnly = entry.supplierId && !entry.supplierId->isEmpty() && !(entry.customerId && !entry.customerId->isEmpty());
    return isGave(supplierOnly ? PartyKind::supplier : PartyKind::customer, entry.subType, false);
}

QString directionText(const TransactionModel& entry)
{
    return gave(entry) ? QStringLiteral("You Gave") : QStringLiteral("You Got");
}

QString avatarLetter(const QString& name)
{
    const QString initial = nameInitial(name);
    return initial.isEmpty() ? QStringLiteral("?") : initial;
}

QString wholeRupees(Money amount)
{
    // The sign is dropped after rounding, so -150 paisas give "2"; in shareText the direction
    // words carry it instead. groupedRupees keeps the minus.
    const qint64 r = roundedRupees(amount.paisas());
    return QString::number(r < 0 ? -r : r);
}

QString groupedRupees(Money amount)
{
    return english().toString(roundedRupees(amount.paisas()));
}

QString pageDateText(const QDateTime& when)
{
    // Day and month names follow the default locale here, unlike in shareText.
    return QLocale().toString(when, QStringLiteral("ddd, d MMM yy · h:mm AP"));
}

QString dialogDateText(const QDateTime& when)
{
    return QLocale().toString(when, QStringLiteral("dddd, dd MMM yyyy • hh:mm AP"));
}

} // namespace tv::entry_detail
