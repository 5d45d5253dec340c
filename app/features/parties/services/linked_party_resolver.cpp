/*
 * Finds an entry's other party through a chain of steps in which the first answer wins, so the
 * order of the steps is part of the result. forTransaction handles ledger entries and forCashEntry
 * cash-book entries, both using the same helpers to compare names and find ids. lookedUpBy mirrors
 * the lookups of forTransaction as keys, so a name source added to one must be added to the other.
 * Calls share nothing but the compiled expressions.
 */
#include "linked_party_resolver.h"

#include "core/ledger/party_link_helper.h"
#include "core/ledger/party_phrases.h"

#include <QtCore/QRegularExpression>

namespace tv {

namespace {

constexpr auto kCase = QRegularExpression::CaseInsensitiveOption;

const QRegularExpression& bankNameInNotes()
{
    // The capture ends at the first character that is not an ASCII letter, digit, underscore or
    // space: "Bank: City Branch (ref 4)" gives "City Branch " before trimming. It may match
    // anywhere in the notes.
    static const QRegularExpression re(QStringLiteral("Bank\\s*[-\u2014:]\\s*([a-zA-Z0-9_\\s]+)"), kCase);
    return re;
}
const QRegularExpression& bankCategoryPrefix()
{
    static const QRegularExpression re(QStringLiteral("^Bank\\s*[-\u2014]\\s*"));
    return re;
}

std::optional<QString> phraseName(const QRegularExpression& re, const QString& text)
{
    return party_phrases::nameIn(re, text);
}

// A missing id and an unknown id both give an empty name; nameIn is the one that tells an unknown
// id apart.
QString nameOf(const PartyNames& names, const std::optional<QString>& id)
{
    if (!id)
        return {};
    for (const auto& [key, name] : names)
        if (key == *id)
            return name;
    return {};
}

// The empty optional lets callers supply their own default word, while a listed party with an
// empty name keeps that name.
std::optional<QString> nameIn(const PartyNames& names, const QString& id)
{
    for (const auto& [key, name] : names)
        if (key == id)
            return name;
    return std::nullopt;
}

QString folded(const QString& text)
{
    return text.trimmed().toLower();
}

bool present(const std::optional<QString>& v)
{
    return v && !v->isEmpty();
}

// Whether the tag names this party: the same id, or the same name as the party has in its list.
bool tagNames(const LinkedPartyInfo& tag, const QString& type, const std::optional<QString>& partyId, const PartyNames& names)
{
    if (!present(partyId) || tag.type != type)
        return false;
    // Names are compared too, so a tag with no id or another id still counts as this party. If the
    // party is not in the list its name is empty, which equals only a blank tag name.
    return tag.id == partyId || folded(tag.name) == folded(nameOf(names, partyId));
}

// Has to stay in step with PartyLedger::nameKey, the form the header promises for these keys.
QString nameKeyOf(const QString& name)
{
    return name.trimmed().toLower();
}

} // namespace

QStringList LinkedPartyResolver::lookedUpBy(const TransactionModel& entry)
{
    QStringList out;
    const auto id = [&out](const std::optional<QString>& v) {
        if (present(v))
            out << QStringLiteral("#") + *v;
    };
    id(entry.customerId);
    id(entry.supplierId);
    // Both texts are scanned, although forTransaction reads phrases in the description only when
    // there are no notes. An extra key is harmless, but a missing one would hide a party change
    // that affects the answer.
    for (const std::optional<QString>& text : {entry.notes, entry.description}) {
        if (const auto tag = PartyLinkHelper::parsePartyFromNotes(text)) {
            id(tag->id);
            out << nameKeyOf(tag->name);
        }
        // The same quick test as in forTransaction: without "from" no phrase is looked up there
        // either.
        if (!text || !text->contains(QLatin1String("from"), Qt::CaseInsensitive))
            continue;
        for (const QRegularExpression* re : {&party_phrases::customer(), &party_phrases::supplier(), &party_phrases::bank(), &party_phrases::anyParty(),
                                             &party_phrases::anyCashParty()})
            if (const auto name = phraseName(*re, *text))
                out << nameKeyOf(*name);
    }
    out.removeDuplicates();
    return out;
}

// Only letter case is ignored; surrounding spaces count, unlike in folded. When parties share a
// name, the first in the list wins.
std::optional<QString> LinkedPartyResolver::firstNamed(const PartyNames& names, const QString& wanted)
{
    const QString w = wanted.toLower();
    for (const auto& [id, name] : names)
        if (name.toLower() == w)
            return id;
    return std::nullopt;
}

PartyNames LinkedPartyResolver::namesOf(const QList<QPair<QString, QString>>& records)
{
    PartyNames out;
    for (const auto& [id, name] : records) {
        bool replaced = false;
        // For example, (1, A), (2, B), (1, C) becomes (1, C), (2, B).
        for (auto& entry : out)
            if (entry.first == id) {
                entry.second = name;
                replaced = true;
            }
        if (!replaced)
            out.append({id, name});
    }
    return out;
}

std::optional<LinkedPartyInfo> LinkedPartyResolver::forTransaction(const TransactionModel& entry, const PartyNames& banks,
                                                                   const PartyNames& customers, const PartyNames& suppliers,
                                                                   const LedgerViewer& viewer)
{
    std::optional<LinkedPartyInfo> tag = PartyLinkHelper::parsePartyFromNotes(entry.notes);
    // The description's tag is read only when the notes carry none.
    if (!tag)
        tag = PartyLinkHelper::parsePartyFromNotes(entry.description);
    if (tag) {
        // A tag may name the viewed party or the party already in the entry's own columns. Either
        // says nothing about the other side, so the search goes on to the columns and phrases.
        const bool own = tagNames(*tag, LinkedPartyInfo::kCustomer, viewer.currentCustomerId, customers)
            || tagNames(*tag, LinkedPartyInfo::kSupplier, viewer.currentSupplierId, suppliers)
            || tagNames(*tag, LinkedPartyInfo::kCustomer, entry.customerId, customers)
            || tagNames(*tag, LinkedPartyInfo::kSupplier, entry.supplierId, suppliers);
        if (!own)
            return tag;
    }
    // Dereferences supplierId, so call it only after present(entry.supplierId) has held.
    const auto supplierSide = [&]() {
        const QString name = nameIn(suppliers, *entry.supplierId).value_or(QStringLiteral("Supplier"));
        return LinkedPartyInfo{LinkedPartyInfo::kSupplier, entry.supplierId, name};
    };
    if (viewer.currentCustomerId && present(entry.supplierId))
        return supplierSide();
    if (viewer.currentSupplierId && present(entry.customerId))
        return LinkedPartyInfo{LinkedPartyInfo::kCustomer, entry.customerId,
                               nameIn(customers, *entry.customerId).value_or(QStringLiteral("Customer"))};
    // With no ledger being viewed, an entry that has both columns is named by its supplier.
    if (!viewer.currentCustomerId && !viewer.currentSupplierId && present(entry.customerId) && present(entry.supplierId))
        return supplierSide();

    // A bank payment always ends the search here, so the phrases below are never tried for it. The
    // answer carries no id, and the name is plain "Bank" when the notes give none.
    if (entry.paymentMethod == LedgerPaymentMethod::bank) {
        const QRegularExpressionMatch m = bankNameInNotes().match(entry.notes.value_or(QString()));
        return LinkedPartyInfo{LinkedPartyInfo::kBank, std::nullopt, entry.notes && m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("Bank")};
    }

    // Notes that are set but empty still take precedence over the description, and the entry then
    // has no party.
    const QString text = entry.notes ? *entry.notes : entry.description.value_or(QString());
    if (text.isEmpty())
        return std::nullopt;
    // Every generated phrase says "From"; most notes do not, and skip the expressions.
    if (!text.contains(QLatin1String("from"), Qt::CaseInsensitive))
        return text.startsWith(QStringLiteral("Cash Book")) ? std::optional(LinkedPartyInfo::cashBook()) : std::nullopt;
    const auto phrasePart = [&](const QRegularExpression& re, const QString& type, const PartyNames& names,
                                const std::optional<QString>& current, const std::optional<QString>& column) -> std::optional<LinkedPartyInfo> {
        const auto name = phraseName(re, text);
        if (!name)
            return std::nullopt;
        const std::optional<QString> id = firstNamed(names, *name);
        // Without a viewed party of this type, only the entry's column is ruled out. If the column
        // holds c1, a phrase name found as c2 is the answer and one found as c1 is not. A name not
        // in the list has no id, which equals an empty column and gives no answer.
        if (!current)
            return id != column ? std::optional(LinkedPartyInfo{type, id, *name}) : std::nullopt;
        // The name is checked besides the id because firstNamed returns the first of several
        // namesakes, whose id can differ from the viewed party's.
        if (id != current && name->toLower() != nameOf(names, current).toLower() && id != column)
            return LinkedPartyInfo{type, id, *name};
        return std::nullopt;
    };
    if (phraseName(party_phrases::customer(), text))
        if (auto found = phrasePart(party_phrases::customer(), LinkedPartyInfo::kCustomer, customers, viewer.currentCustomerId, entry.customerId))
            return found;
    if (phraseName(party_phrases::supplier(), text))
        if (auto found = phrasePart(party_phrases::supplier(), LinkedPartyInfo::kSupplier, suppliers, viewer.currentSupplierId, entry.supplierId))
            return found;
    // A bank phrase is answered even when the bank is not listed, then without an id.
    if (const auto name = phraseName(party_phrases::bank(), text))
        return LinkedPartyInfo{LinkedPartyInfo::kBank, firstNamed(banks, *name), *name};
    // This phrase does not tell the party's type, so the lists decide it, customers before
    // suppliers. A name in neither list falls through.
    if (const auto name = phraseName(party_phrases::anyParty(), text)) {
        if (const auto id = firstNamed(customers, *name); id && id != viewer.currentCustomerId && id != entry.customerId)
            return LinkedPartyInfo{LinkedPartyInfo::kCustomer, id, *name};
        if (const auto id = firstNamed(suppliers, *name); id && id != viewer.currentSupplierId && id != entry.supplierId)
            return LinkedPartyInfo{LinkedPartyInfo::kSupplier, id, *name};
    }
    if (text.startsWith(QStringLiteral("Cash Book")))
        return LinkedPartyInfo::cashBook();
    return std::nullopt;
}

std::optional<LinkedPartyInfo> LinkedPartyResolver::forCashEntry(const CashEntryLink& entry, const PartyNames& customers,
                                                                 const PartyNames& suppliers, const PartyNames& banks,
                                                                 const BankViewer& viewer)
{
    if (auto tag = PartyLinkHelper::parsePartyFromNotes(entry.description)) {
        // The viewed bank is recognised by id or, failing that, by name. Its tag is passed over so
        // that the steps below can find the other side; any other tag is final.
        const bool viewedBank = viewer.currentBankId && tag->type == LinkedPartyInfo::kBank
            && (tag->id == viewer.currentBankId || (viewer.currentBankName && folded(tag->name) == folded(*viewer.currentBankName)));
        if (!viewedBank)
            return tag;
    }
    if (entry.partyType && present(entry.partyId)
        && !(viewer.currentBankId && *entry.partyType == LinkedPartyInfo::kBank && entry.partyId == viewer.currentBankId)) {
        // An id missing from its list still gives an answer, under the type's general word. A type
        // other than these three is shown by its own text.
        const QString& type = *entry.partyType;
        QString name;
        if (type == LinkedPartyInfo::kCustomer)
            name = nameIn(customers, *entry.partyId).value_or(QStringLiteral("Customer"));
        else if (type == LinkedPartyInfo::kSupplier)
            name = nameIn(suppliers, *entry.partyId).value_or(QStringLiteral("Supplier"));
        else if (type == LinkedPartyInfo::kBank)
            name = nameIn(banks, *entry.partyId).value_or(QStringLiteral("Bank"));
        else
            name = type;
        return LinkedPartyInfo{type, entry.partyId, name};
    }
    const QString description = entry.description.value_or(QString());
    if (!description.isEmpty()) {
        if (const auto name = phraseName(party_phrases::customer(), description))
            return LinkedPartyInfo{LinkedPartyInfo::kCustomer, firstNamed(customers, *name), *name};
        if (const auto name = phraseName(party_phrases::supplier(), description))
            return LinkedPartyInfo{LinkedPartyInfo::kSupplier, firstNamed(suppliers, *name), *name};
        // Unlike in forTransaction, a name found in neither list is still answered, as a customer
        // without an id. Listed names are returned in the list's spelling.
        if (const auto name = phraseName(party_phrases::anyCashParty(), description)) {
            if (const auto id = firstNamed(customers, *name))
                return LinkedPartyInfo{LinkedPartyInfo::kCustomer, id, nameOf(customers, id)};
            if (const auto id = firstNamed(suppliers, *name))
                return LinkedPartyInfo{LinkedPartyInfo::kSupplier, id, nameOf(suppliers, id)};
            return LinkedPartyInfo{LinkedPartyInfo::kCustomer, std::nullopt, *name};
        }
        if (description.startsWith(QStringLiteral("Cash Book")) || description.contains(QStringLiteral("From Cash Book")))
            return LinkedPartyInfo::cashBook();
    }
    const QString category = entry.category.value_or(QString());
    // The last resort. "Bank - City" gives "City", and a bare "Bank - " gives "Bank".
    if (category.startsWith(QStringLiteral("Bank \u2014 ")) || category.startsWith(QStringLiteral("Bank - "))) {
        QString name = category;
        name.remove(bankCategoryPrefix());
        name = name.trimmed();
        // The category holds no id, so the viewed bank can be recognised only by its name.
        if (viewer.currentBankName && folded(*viewer.currentBankName) == folded(name))
            return std::nullopt;
        return LinkedPartyInfo{LinkedPartyInfo::kBank, std::nullopt, name.isEmpty() ? QStringLiteral("Bank") : name};
    }
    return std::nullopt;
}

} // namespace tv
