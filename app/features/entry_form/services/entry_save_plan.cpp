/*
 * Derives one save from the form in two stages: shared values first, then the calls that carry
 * them. make works out notes, date, both party sides, bank name and direction, and then branches
 * on edit or new entry and on whether a bank account is involved. Where a bank movement also
 * touches a party, the cash-book call and the ledger call carry the same entry id. Stock moves
 * come last because they refer to the id settled in those branches. The helpers keep nothing
 * between calls, so order matters only inside make.
 */
#include "entry_save_plan.h"

#include "core/ledger/party_link_helper.h"
#include "features/entry_form/services/entry_party_choice.h"

#include <QtCore/QHash>

#include <cmath>

namespace tv {

namespace {

using Party = LinkedPartyInfo;

// An empty id counts as missing, so an optional that holds "" never passes for a party or an
// attachment. Blanks are not trimmed: " " is given.
bool given(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// Skips names that are only blanks but returns the chosen one untrimmed, so a fallback is used
// just when no candidate has a visible character.
QString firstOf(std::initializer_list<std::optional<QString>> names, const QString& fallback)
{
    for (const auto& name : names)
        if (name && !name->trimmed().isEmpty())
            return *name;
    return fallback;
}

std::optional<QString> textOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// One side of the entry (customer or supplier): the opener's party, else the one picked in the
// party box, found in its list by id or by name.
struct SideInputs {
    // These members are references into the state, the parameters and the lists, so build a
    // SideInputs inside the call that uses it and don't store it.
    const QString& type;
    const std::optional<QString>& routeId;
    const std::optional<QString>& selectedId;
    const PartyNames& list;
    QList<std::optional<QString>> nameFallbacks; // between the list's name and the selected name
    QString defaultName;
};

// Tries ids before names. The opener's id wins whatever the box shows; the box's ids count only
// when its type is this side's. With an id, the name comes from the list, then the fallbacks, then
// the shown name, then the default. Without one, the shown name is searched in the list.
std::optional<ResolvedParty> resolveSide(const EntryFormState& s, const SideInputs& in)
{
    const QString partyType = EntryPartyChoice::partyTypeToSave(s);
    const bool picked = partyType == in.type;
    // The shown name belongs to this side only if the shown type does; otherwise a picked
    // supplier's name could end up on the opener's customer.
    const QString selectedName = s.selectedPartyType == in.type ? s.selectedPartyName : QString();
    std::optional<QString> candidate = in.routeId;
    if (!given(candidate) && picked)
        candidate = given(in.selectedId) ? in.selectedId : s.linkedPartyId;
    if (given(candidate)) {
        std::optional<QString> name = EntryPartyLists::nameIn(in.list, candidate);
        for (const auto& fallback : in.nameFallbacks)
            if (!name && given(fallback))
                name = fallback;
        return ResolvedParty{candidate, name ? *name : firstOf({selectedName}, in.defaultName)};
    }
    // Neither an id nor a matching type: the entry has no party on this side, which is what later
    // makes hasParty false.
    if (!picked)
        return std::nullopt;
    // The match ignores case and outer blanks, so " main store " finds "Main Store" and takes over
    // its id and spelling. The first match in list order wins. A name the list does not know still
    // gives a party, but one without an id.
    const QString wanted = s.selectedPartyName.trimmed();
    for (const auto& [id, name] : in.list) {
        if ((given(in.selectedId) && id == *in.selectedId)
            || (!wanted.isEmpty() && name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0))
            return ResolvedParty{id, name};
    }
    return ResolvedParty{given(in.selectedId) ? in.selectedId : std::nullopt, firstOf({wanted}, in.defaultName)};
}

// The party tag the notes carry: the party tied to the entry, unless it is the opener's own.
std::optional<PartyLinkHelper::Tag> partyTag(const EntryFormState& s, const EntryFormParams& p, const EntryPartyLists& lists)
{
    // The linked type goes first here, the reverse of partyTypeToSave, because the tag describes
    // the linked id read below. A party known only by name gets no tag.
    const QString type = s.linkedPartyType.isEmpty() ? s.selectedPartyType : s.linkedPartyType;
    if (type.isEmpty() || !given(s.linkedPartyId))
        return std::nullopt;
    const QString& id = *s.linkedPartyId;
    if ((type == Party::kCustomer && p.customerId == id) || (type == Party::kSupplier && p.supplierId == id)
        || (type == Party::kBank && p.bankId == id))
        return std::nullopt;
    const std::optional<QString> shown = textOrNone(s.selectedPartyName.isEmpty() ? s.linkedPartyName : s.selectedPartyName);
    QString name;
    if (type == Party::kCustomer)
        name = firstOf({EntryPartyLists::nameIn(lists.customers, id), shown}, QStringLiteral("Customer"));
    else if (type == Party::kSupplier)
        name = firstOf({EntryPartyLists::nameIn(lists.suppliers, id), shown}, QStringLiteral("Supplier"));
    else if (type == Party::kBank)
        name = firstOf({EntryPartyLists::nameIn(lists.banks, id), shown}, QStringLiteral("Bank"));
    else
        name = shown.value_or(QString());
    return PartyLinkHelper::Tag{type, id, name};
}

// Reads cash in or out from the form, except when the opener is a supplier alone. There the entry
// type decides: creditEntry and paymentReceived are money in, debitEntry and paymentGiven money
// out.
CashDirection directionOf(const EntryFormState& s, const EntryFormParams& p)
{
    const auto in = [](bool cashIn) { return cashIn ? CashDirection::cashIn : CashDirection::cashOut; };
    if (p.bankId || p.customerId || !p.supplierId)
        return in(s.isCashIn());
    // What a supplier's ledger records as got ("credit_entry") brought money in.
    return in(s.selectedSubType == TransactionSubType::creditEntry || s.selectedSubType == TransactionSubType::paymentReceived);
}

} // namespace

QString EntrySavePlan::userNotesOf(const QString& note, const QString& billNo)
{
    // The note is cleaned before the bill number is added, so the number is always placed behind
    // the user's words. Its wording has to stay in step with
    // EntryFormPrefill::extractNotesAndBillNo, which splits it off again when the entry is edited.
    const QString words = PartyLinkHelper::cleanUserNotes(note.trimmed());
    const QString bill = billNo.trimmed();
    if (bill.isEmpty())
        return words;
    return words.isEmpty() ? QStringLiteral("Bill No: ") + bill : words + QStringLiteral(" (Bill No: ") + bill + u')';
}

TransactionSubType EntrySavePlan::partySubTypeOf(const EntryFormState& s, const EntryFormParams& p, PartyKind kind)
{
    // Only the opener counts here. A bank account picked in the party box of a customer's form
    // leaves the form's own type in place.
    if (!p.bankId)
        return s.selectedSubType;
    // The same money lands in different columns: cash in is paymentReceived for a customer but
    // creditEntry for a supplier, and cash out is creditEntry for a customer but debitEntry for a
    // supplier.
    if (kind == PartyKind::customer)
        return s.isCashIn() ? TransactionSubType::paymentReceived : TransactionSubType::creditEntry;
    return s.isCashIn() ? TransactionSubType::creditEntry : TransactionSubType::debitEntry;
}

StockDirection EntrySavePlan::stockDirectionOf(const EntryFormState& s, const EntryFormParams& p)
{
    const QString picked = EntryPartyChoice::partyTypeToSave(s);
    // An opener's customer beats everything, so a supplier picked in a customer's form does not
    // turn the entry into a supplier's. Both sides are never true at once, and both are false when
    // there is no customer or supplier.
    const bool supplierSide = p.supplierId ? !p.customerId : !p.customerId && picked == Party::kSupplier;
    const bool customerSide = !supplierSide && (p.customerId || picked == Party::kCustomer);
    bool leaves = false;
    // For example, creditEntry takes goods out for a customer and brings them in from a supplier,
    // while debitEntry does the opposite. With no side, both bring goods in.
    switch (s.selectedSubType) {
    // Money got pays for goods the shop handed over; money paid out buys goods in, or refunds
    // goods brought back.
    case TransactionSubType::paymentReceived: leaves = true; break;
    case TransactionSubType::paymentGiven: leaves = false; break;
    // On credit the goods follow the party's column: what the shop gave a customer (or gave
    // back to a supplier) leaves, what it got from a supplier (or got back from a customer)
    // comes in. Without a party it is a cash-book "Cash Out": goods bought.
    case TransactionSubType::creditEntry: leaves = customerSide; break;
    case TransactionSubType::debitEntry: leaves = supplierSide; break;
    }
    return leaves ? StockDirection::stockOut : StockDirection::stockIn;
}

EntrySavePlan EntrySavePlan::make(const EntryFormState& s, const EntryFormParams& p, const EntryPartyLists& lists,
                                  Money amount, const QString& newId, const std::optional<QString>& storedDescription)
{
    EntrySavePlan plan;
    plan.userNotes = userNotesOf(s.note, s.billNo);
    // The form's time is cut to the minute, so a new or changed time is written with zero seconds.
    plan.date = QDateTime(s.selectedDate, QTime(s.selectedTime.hour(), s.selectedTime.minute(), 0));
    // An edit that leaves the shown minute alone keeps the stored moment. Stored 10:15:42 and
    // shown 10:15 saves 10:15:42 again; changed to 10:16 it saves 10:16:00. The comparison is in
    // local time, so the stored value is converted first.
    if (p.isEditing() && s.storedDateTime.isValid()) {
        const QDateTime shown = s.storedDateTime.toLocalTime();
        if (shown.date() == s.selectedDate && shown.time().hour() == s.selectedTime.hour()
            && shown.time().minute() == s.selectedTime.minute())
            plan.date = s.storedDateTime;
    }
    const std::optional<QString> itemsText = s.items.isEmpty() ? std::nullopt
                                                               : std::optional<QString>(TransactionItem::itemsText(s.items));
    // Removed and replaced exclude each other. Only a removal sets clearAttachment in the edits,
    // since a replacement already carries the new address; both put the old address up for
    // deletion at the end.
    const bool removed = given(s.initialAttachmentUrl) && !given(s.attachmentUrl);
    const bool replaced = given(s.initialAttachmentUrl) && given(s.attachmentUrl) && *s.initialAttachmentUrl != *s.attachmentUrl;
    const std::optional<QString> attachment = given(s.attachmentUrl) ? s.attachmentUrl : std::nullopt;

    plan.bankId = EntryPartyChoice::bankAccountToSave(s, p);
    // From here on, this flag decides whether the calls are written as a bank movement. An empty
    // bank id does not count as one.
    const bool bankMode = given(plan.bankId);
    const QString partyType = EntryPartyChoice::partyTypeToSave(s);
    // Both sides can resolve at once, for instance when a customer's form has a supplier picked.
    // The single-party choices below then take the customer.
    plan.customer = resolveSide(s, {Party::kCustomer, p.customerId, s.selectedCustomerId, lists.customers,
                                    {p.customerName}, QStringLiteral("Customer")});
    plan.supplier = resolveSide(s, {Party::kSupplier, p.supplierId, s.selectedSupplierId, lists.suppliers,
                                    {p.supplierName, p.customerName}, QStringLiteral("Supplier")});
    plan.bankName = QStringLiteral("Bank");
    if (bankMode) {
        const std::optional<QString> shown = s.selectedPartyType == Party::kBank
                                                 ? textOrNone(s.selectedPartyName.isEmpty() ? s.linkedPartyName : s.selectedPartyName)
                                                 : std::nullopt;
        plan.bankName = firstOf({EntryPartyLists::nameIn(lists.banks, plan.bankId), p.bankName, shown}, QStringLiteral("Bank"));
    }

    QString tagged = plan.userNotes;
    if (const auto tag = partyTag(s, p, lists))
        tagged = PartyLinkHelper::buildNotesWithPartyTag(plan.userNotes, *tag);
    // A category still equal to untaggedCategory was not chosen by the user in this edit, so the
    // notes builder gets an empty category instead. The category field of the calls still receives
    // s.category.
    const bool categoryUntouched = !s.untaggedCategory.isEmpty() && s.category == s.untaggedCategory;
    // The category tag is built onto the notes that may already hold the party tag; plan.userNotes
    // itself stays free of both for the texts below.
    plan.partyNotes = CategoryHelper::buildNotesWithCategoryTag(tagged, categoryUntouched ? QString() : s.category);

    plan.direction = directionOf(s, p);
    const bool cashIn = plan.direction == CashDirection::cashIn;
    const TransactionSubType customerType = partySubTypeOf(s, p, PartyKind::customer);
    const TransactionSubType supplierType = partySubTypeOf(s, p, PartyKind::supplier);

    // The bank account's cash-book entry names the party it came from or went to; the party's
    // ledger entry names the bank account.
    const QString label = cashIn ? QStringLiteral("Payment Received") : QStringLiteral("Payment Given");
    // Cash in from customer X with the note "Rent" reads "From Customer: X (Payment Received:
    // Rent)", and without a note "From Customer: X (Payment Received)". The bracket is closed
    // before the tag is added, so the tag stays outside the readable text.
    const auto fromParty = [&](const char* heading, const QString& type, const ResolvedParty& party) {
        QString text = QLatin1String(heading) + party.name + QStringLiteral(" (") + label;
        if (!plan.userNotes.isEmpty())
            text += QStringLiteral(": ") + plan.userNotes;
        return PartyLinkHelper::buildNotesWithPartyTag(text + u')', {type, party.id.value_or(QString()), party.name});
    };
    // Used only by the bank calls. Without a party the text is the note or the direction followed
    // by the account, such as "Cash In — Bank".
    QString bankDescription;
    if (plan.customer)
        bankDescription = fromParty("From Customer: ", Party::kCustomer, *plan.customer);
    else if (plan.supplier)
        bankDescription = fromParty("From Supplier: ", Party::kSupplier, *plan.supplier);
    else
        bankDescription = (plan.userNotes.isEmpty() ? (cashIn ? QStringLiteral("Cash In") : QStringLiteral("Cash Out")) : plan.userNotes)
                          + QStringLiteral(" — ") + plan.bankName;
    const QString bankWords = plan.userNotes.isEmpty()
                                  ? (cashIn ? QStringLiteral("Payment Received via ") : QStringLiteral("Payment Given via ")) + plan.bankName
                                  : plan.userNotes;
    const QString bankNotes = CategoryHelper::buildNotesWithCategoryTag(
        PartyLinkHelper::buildNotesWithPartyTag(bankWords, {Party::kBank, plan.bankId.value_or(QString()), plan.bankName}), s.category);

    // A party without an id counts too, so a name that matched nothing still takes the party
    // branches.
    const bool hasParty = plan.customer || plan.supplier;
    const std::optional<QString> customerId = plan.customer ? plan.customer->id : std::nullopt;
    const std::optional<QString> supplierId = plan.supplier ? plan.supplier->id : std::nullopt;
    const TransactionSubType partySubType = plan.customer ? customerType : plan.supplier ? supplierType : s.selectedSubType;
    // Lines all removed leave no list behind; free words of an entry without lines stay.
    const std::optional<QString> editDescription = itemsText                    ? itemsText
                                                   : !s.storedItems.isEmpty() ? std::optional<QString>(QString())
                                                                              : storedDescription;
    // Stock moves refer to this id. It is the new one unless an edit replaces it below.
    QString entryId = newId;

    if (p.isEditing()) {
        const std::optional<QString> id = p.editTransaction && !p.editTransaction->id.isEmpty() ? std::optional(p.editTransaction->id)
                                          : p.editCashEntry && !p.editCashEntry->id.isEmpty()  ? std::optional(p.editCashEntry->id)
                                                                                               : std::nullopt;
        // Returns before any call, stock move or attachment deletion is planned, so a caller finds
        // missingId set and those lists empty.
        if (!id) {
            plan.missingId = true;
            return plan;
        }
        entryId = *id;
        // The bank account is the cash entry's party, and the customer or supplier appears only in
        // its description. Both edits carry skip flags because the plan itself lists what each
        // book gets.
        if (bankMode) {
            plan.calls << CashEntryNotifier::CashEdit{.id = *id, .amount = amount, .description = bankDescription,
                                                      .entryDate = plan.date, .attachmentUrl = attachment,
                                                      .clearAttachment = removed, .partyId = plan.bankId,
                                                      .partyType = Party::kBank, .category = s.category,
                                                      .skipTxMirror = true};
            // A ledger entry being edited is updated even when it has no party left; it then gets
            // the plain notes and the form's own type.
            if (hasParty || p.editTransaction)
                plan.calls << TransactionNotifier::EntryEdit{
                    .id = *id, .amount = amount, .subType = partySubType, .notes = hasParty ? bankNotes : plan.partyNotes,
                    .date = plan.date, .customerId = customerId, .supplierId = supplierId, .clearAttachment = removed,
                    .description = editDescription, .paymentMethod = LedgerPaymentMethod::bank,
                    .attachmentUrl = attachment, .skipCashMirror = true};
        } else {
            // The opener's id goes first, then the one stored in the edited ledger entry, and the
            // party box only when both are empty. An edit without editTransaction has no stored
            // id, so there the pick can decide.
            const auto sideId = [&](const std::optional<QString>& route, std::optional<QString> stored, const QString& type,
                                    const std::optional<ResolvedParty>& resolved) -> std::optional<QString> {
                if (given(route))
                    return route;
                if (given(stored))
                    return stored;
                return partyType == type && resolved && given(resolved->id) ? resolved->id : std::nullopt;
            };
            const std::optional<QString> x = sideId(p.customerId, p.editTransaction ? p.editTransaction->customerId : std::nullopt,
                                                    Party::kCustomer, plan.customer);
            const std::optional<QString> y = sideId(p.supplierId, p.editTransaction ? p.editTransaction->supplierId : std::nullopt,
                                                    Party::kSupplier, plan.supplier);
            // A cash entry holds one party, so a customer goes before a supplier, and clearParty
            // is set when there is neither. Without editCashEntry the id above can only have come
            // from editTransaction, which is why the other branch may dereference it.
            if (p.editCashEntry) {
                const std::optional<QString> partyId = x ? x : y;
                plan.calls << CashEntryNotifier::CashEdit{
                    .id = *id, .amount = amount, .description = plan.partyNotes, .entryDate = plan.date,
                    .attachmentUrl = attachment, .clearAttachment = removed, .partyId = partyId,
                    .partyType = x ? std::optional(Party::kCustomer) : y ? std::optional(Party::kSupplier) : std::nullopt,
                    .category = s.category, .clearParty = !partyId,
                    .direction = s.isCashIn() ? CashDirection::cashIn : CashDirection::cashOut, .skipTxMirror = false};
            } else {
                // A cheque or online entry stays one; only a bank movement that is no longer
                // one turns into cash.
                LedgerPaymentMethod method = p.editTransaction->paymentMethod;
                if (method == LedgerPaymentMethod::bank)
                    method = LedgerPaymentMethod::cash;
                plan.calls << TransactionNotifier::EntryEdit{
                    .id = *id, .amount = amount, .subType = s.selectedSubType, .notes = plan.partyNotes, .date = plan.date,
                    .customerId = x, .supplierId = y, .clearAttachment = removed, .description = editDescription,
                    .paymentMethod = method, .attachmentUrl = attachment, .skipCashMirror = false};
            }
        }
    } else if (bankMode) {
        // The cash-book entry must stay first: its answer is the save's, and the ledger entry is
        // written only if it succeeds.
        plan.calls << CashEntryNotifier::NewCashEntry{.category = s.category, .description = bankDescription,
                                                      .direction = plan.direction, .entryDate = plan.date,
                                                      .partyId = plan.bankId, .amount = amount, .partyType = Party::kBank,
                                                      .id = newId, .attachmentUrl = attachment};
        if (hasParty)
            plan.calls << TransactionNotifier::NewEntry{.amount = amount, .customerId = customerId, .supplierId = supplierId,
                                                        .notes = bankNotes, .customId = newId, .subType = partySubType,
                                                        .description = itemsText, .paymentMethod = LedgerPaymentMethod::bank,
                                                        .date = plan.date, .attachmentUrl = attachment, .skipCashMirror = true};
    } else if (!hasParty) {
        // No customer or supplier resolved, so this is a plain cash-book entry. A type left in the
        // box is written without a party id.
        plan.calls << CashEntryNotifier::NewCashEntry{.category = s.category, .description = plan.partyNotes,
                                                      .direction = s.isCashIn() ? CashDirection::cashIn : CashDirection::cashOut,
                                                      .entryDate = plan.date, .amount = amount,
                                                      .partyType = textOrNone(partyType), .id = newId,
                                                      .attachmentUrl = attachment};
    } else {
        // The opener's party is written whatever the box shows, and a pick of the other kind is
        // added to it: a customer's form with a supplier picked writes both ids.
        const auto newSide = [&](const std::optional<QString>& route, const QString& type,
                                 const std::optional<ResolvedParty>& resolved) -> std::optional<QString> {
            if (given(route))
                return route;
            return partyType == type && resolved ? resolved->id : std::nullopt;
        };
        plan.calls << TransactionNotifier::NewEntry{.amount = amount,
                                                    .customerId = newSide(p.customerId, Party::kCustomer, plan.customer),
                                                    .supplierId = newSide(p.supplierId, Party::kSupplier, plan.supplier),
                                                    .notes = plan.partyNotes, .customId = newId,
                                                    .subType = s.selectedSubType, .description = itemsText,
                                                    .paymentMethod = LedgerPaymentMethod::cash, .date = plan.date,
                                                    .attachmentUrl = attachment};
    }

    const StockDirection stock = stockDirectionOf(s, p);
    const QString party = firstOf({textOrNone(s.selectedPartyName), p.customerName}, QStringLiteral("customer"));
    const QString notes = (s.isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out")) + QStringLiteral(" — ") + party;
    const auto move = [&](StockDirection direction, const QString& productId, double quantity) {
        plan.stockMoves << StockMovementRequest{.direction = direction, .productId = productId, .quantity = quantity,
                                                .notes = notes, .referenceType = StockReference::transaction,
                                                .referenceId = entryId};
    };
    // Nothing was booked from stored lines, so each line moves its full quantity. Lines without a
    // product id are free text and move nothing. Two lines of one product make two moves.
    if (s.storedItems.isEmpty()) {
        for (const TransactionItem& item : s.items)
            if (given(item.productId))
                move(stock, *item.productId, item.quantity);
    } else {
        // An edit moves each product only by what changed against the lines as stored: stock
        // in counts up, stock out down.
        const auto sign = [](StockDirection d) { return d == StockDirection::stockIn ? 1.0 : -1.0; };
        const double was = s.storedItemsLeftStock ? -1.0 : 1.0;
        // A QHash has no fixed order, so this list keeps the products in the order they were first
        // seen and the moves come out the same each time.
        QStringList order;
        QHash<QString, double> change;
        const auto count = [&](const QList<TransactionItem>& lines, double factor) {
            for (const TransactionItem& item : lines) {
                if (!given(item.productId))
                    continue;
                if (!change.contains(*item.productId))
                    order << *item.productId;
                change[*item.productId] += factor * item.quantity;
            }
        };
        // The stored lines are undone and the present ones applied. A sale of 5 cut to 3 gives +5
        // - 3 = +2, so 2 come back in. A purchase of 4 turned into a sale of 4 gives -4 - 4 = -8,
        // so 8 go out.
        count(s.storedItems, -was);
        count(s.items, sign(stock));
        QSet<QString> kept;
        for (const TransactionItem& item : s.items)
            if (given(item.productId))
                kept.insert(*item.productId);
        for (const QString& productId : order) {
            const double delta = change.value(productId);
            // Sums of fractions rarely cancel exactly in doubles: 0.1 + 0.2 against 0.3 leaves a
            // tiny rest. The tolerance keeps an unchanged product from being moved.
            if (std::abs(delta) > 1e-9)
                move(delta > 0 ? StockDirection::stockIn : StockDirection::stockOut, productId, std::abs(delta));
            // Such a product came from the stored lines alone. Giving it back means stock in for a
            // former sale but stock out for a former purchase.
            if (!kept.contains(productId))
                plan.givenBackOnly.insert(productId);
        }
    }
    // The plan only names the old address; nothing is deleted here.
    if (removed || replaced)
        plan.attachmentToDelete = s.initialAttachmentUrl;
    return plan;
}

} // namespace tv
