#include "entry_form_params.h"

#include "core/routing/extra_reader.h"

#include <QtCore/QJsonObject>

namespace tv {

namespace {

std::optional<QString> given(const QVariantMap& args, const char* key)
{
    auto value = extra::text(args, QLatin1String(key));
    return value && !value->isEmpty() ? value : std::nullopt;
}

template <typename Record>
std::optional<Record> record(const QVariant& v, const char* className)
{
    if (extra::isRecord(v, className))
        return v.value<Record>();
    if (extra::isMap(v))
        return Record::fromJson(QJsonObject::fromVariantMap(extra::toMap(v)));
    return std::nullopt;
}

} // namespace

EntryFormParams EntryFormParams::fromPageArgs(const QVariantMap& args)
{
    EntryFormParams p;
    if (const auto sub = given(args, "initialSubType"))
        p.initialSubType = subTypeFromText(*sub).value_or(TransactionSubType::creditEntry);
    p.customerId = given(args, "customerId");
    p.supplierId = given(args, "supplierId");
    p.bankId = given(args, "bankId");
    p.bankName = given(args, "bankName");
    p.customerName = given(args, "displayName");
    if (!p.customerName)
        p.customerName = given(args, "customerName");
    p.supplierName = given(args, "supplierName");
    p.partyName = given(args, "partyName");
    p.editTransaction = record<TransactionModel>(args.value("editTransaction"), "tv::TransactionModel");
    p.editCashEntry = record<CashEntryModel>(args.value("editCashEntry"), "tv::CashEntryModel");
    // A ledger entry's cash-book copy carries only its day and a category of its own; it follows
    // the ledger entry's edit. Only a bank account's movement is edited as the cash entry it is.
    if (p.editTransaction && p.editCashEntry && p.editCashEntry->id == p.editTransaction->id
        && p.editCashEntry->partyType != CashEntryModel::kBank)
        p.editCashEntry.reset();
    p.linkedPartyName = given(args, "linkedPartyName");
    p.linkedPartyType = given(args, "linkedPartyType");
    p.linkedPartyId = given(args, "linkedPartyId");
    return p;
}

} // namespace tv
