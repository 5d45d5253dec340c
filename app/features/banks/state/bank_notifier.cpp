/*
 * Supplies what RecordStore needs to keep bank accounts: the table's description, the row for an
 * add, the changed columns for an edit and the recycle-bin writes for a delete. addBank,
 * updateBank and deleteBank each hand the base a function that receives the business, and return
 * the base's result as it is. The provider makes the store and gives it the recycle-bin writer,
 * without which a delete makes no copy.
 */
#include "bank_notifier.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/entity_media_service.h"
#include "core/utils/text_values.h"
#include "features/ledger/state/party_store_steps.h"

namespace tv {

namespace {

const QString kLogoUrl = QStringLiteral("logo_url");

RecordTable bankTable()
{
    return {.name = BankNotifier::kTable,
            .noun = QStringLiteral("bank account"),
            .orderBy = QStringLiteral("bank_name"),
            .ascending = true,
            .newFirst = false,
            .notSaved = BankNotifier::kNotSaved};
}

} // namespace

BankNotifier::BankNotifier(AppContext& context, QObject* parent) : RecordStore(context, bankTable(), parent)
{
    // A QCoro task runs at once up to its first suspension, so the picture mirror is set up before
    // the load is started.
    mirrorPictures(MediaKind::bank, kLogoUrl);
    startDetached(loadBanks());
}

QString BankNotifier::codeFromName(const QString& name, const std::optional<QString>& oldCode)
{
    // Trimming comes before the cut: "  main bank" gives "MAIN", not "  MA". A shorter name gives
    // a shorter code, as "ab" gives "AB".
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed.left(4).toUpper();
    if (oldCode && !oldCode->isEmpty())
        return *oldCode;
    return kFallbackCode;
}

QCoro::Task<bool> BankNotifier::addBank(NewBank in)
{
    AppContext& c = context();
    // This is a coroutine lambda: its body reads c and in from the closure object, so the closure
    // has to stay alive until the task it returned is finished.
    MakeRow make = [&c, in](QString business) -> QCoro::Task<NewRow> {
        // The id is settled before the upload, which is given the same one. A blank id counts as
        // none.
        const QString id = in.id && !in.id->trimmed().isEmpty() ? in.id->trimmed() : newUuid();
        std::optional<QString> logo;
        if (in.logoBytes && !in.logoBytes->isEmpty()) {
            QCoro::Task<std::optional<QString>> uploading = c.service<EntityMediaService>().uploadCompressedImage(id, MediaKind::bank, *in.logoBytes, business);
            logo = co_await uploading;
            // An empty address counts as no upload, which lets the stored logoUrl below step in.
            if (logo && logo->isEmpty())
                logo.reset();
        }
        QVariantMap row{{"id", id},
                        {"business_id", business},
                        {"bank_name", in.bankName},
                        {"bank_code", in.bankCode},
                        {"account_number", in.accountNumber},
                        {"account_title", in.accountTitle},
                        {"cached_balance", in.openingBalance.toDouble()},
                        {"created_at", Clock::instance().now().toString(Qt::ISODateWithMs)}};
        if (!logo && in.logoUrl && !in.logoUrl->trimmed().isEmpty())
            logo = in.logoUrl;
        if (logo)
            row.insert(kLogoUrl, *logo);
        co_return NewRow{id, row};
    };
    co_return co_await addRecord(std::move(make));
}

QCoro::Task<bool> BankNotifier::updateBank(Edit in)
{
    MakeChanges changes = [&c = context(), in](QString business, std::optional<BankAccountModel> listed) -> QCoro::Task<QVariantMap> {
        // Named first: g++ 12 mishandles temporaries inside a co_await expression.
        const std::optional<QString> currentLogo = listed ? listed->logoUrl : std::nullopt;
        QCoro::Task<party_store_steps::EditedPhoto> editing =
            party_store_steps::editedPhoto(c, in.id, MediaKind::bank, business, currentLogo, in.logoBytes, in.removeLogo);
        const party_store_steps::EditedPhoto logo = co_await editing;
        const QString name = in.bankName.trimmed();
        // The code is made again from the name on every edit: an account added with the code "XY"
        // and the name "Main Bank" gets "MAIN". The old code serves just for a blank name, and
        // then only if the account is in the list.
        QVariantMap changed{{"bank_name", name},
                            {"bank_code", codeFromName(name, listed ? std::optional(listed->bankCode) : std::nullopt)},
                            {"account_number", in.accountNumber.trimmed()},
                            {"account_title", in.accountTitle.trimmed()}};
        // An untouched logo is left out of the changes, so the stored address stays as it is.
        if (logo.changed)
            changed.insert(kLogoUrl, party_store_steps::orNull(logo.url));
        co_return changed;
    };
    co_return co_await editRecord(in.id, std::move(changes));
}

QCoro::Task<bool> BankNotifier::deleteBank(QString id)
{
    // The copy is of what the list showed, or of the stored row when the list does not hold it
    // (not loaded yet), so every deleted account can be put back.
    std::optional<BankAccountModel> stored;
    // The stored row is read here because the function below returns its writes directly and
    // cannot wait for a read.
    if (!record(id) && m_recycleBin) {
        QCoro::Task<std::optional<QVariantMap>> reading = context().service<OfflineRepository>().getById(kTable, id);
        if (const std::optional<QVariantMap> row = co_await reading)
            stored = BankAccountModel::fromRow(*row);
    }
    RemovedAlongside keepCopy = [this, stored](QString business, std::optional<BankAccountModel> listed) -> LocalUnitOfWork {
        // The listed account wins over the stored row. With neither, or with no recycle bin set,
        // the returned unit is empty.
        const std::optional<BankAccountModel>& b = listed ? listed : stored;
        if (!b || !m_recycleBin)
            return {};
        const QString details = b->detailsText();
        return m_recycleBin({kBinType, QStringLiteral("party"), QStringLiteral("Bank: ") + b->bankName, details, b->toJson()}, business);
    };
    co_return co_await removeRecord(std::move(id), std::move(keepCopy));
}

BankNotifier& bankAccountsProvider(ProviderScope& scope)
{
    return keptRecordStore<BankNotifier>(scope, [&scope] {
        auto* store = new BankNotifier(scope.context());
        store->setRecycleBin(RecycleBinNotifier::copyWritesOf(scope));
        return store;
    });
}

BankNotifier& bankAccountsProvider()
{
    return bankAccountsProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_bank_notifier.cpp"
