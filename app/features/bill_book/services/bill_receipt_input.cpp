/*
 * Builds the ReceiptDocumentData for a bill, either from an open preview or from a stored invoice.
 * ReceiptShop gathers the shop's side first: of() merges the business, the user's address and the
 * notes, and current() adds the language and the logo, which may have to be fetched. Both receipt
 * builders start from receiptWithShop and then fill in the bill's own lines and money. The preview
 * route copies figures computed elsewhere, while the stored route takes them from the invoice and
 * works out refund and balance here.
 */
#include "bill_receipt_input.h"

#include "core/services/entity_media_service.h"
#include "core/utils/file_names.h"
#include "core/utils/talvoro_logo.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/models/business.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"
#include "features/customers/models/customer_model.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/models/pos_settings_model.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "features/printer/models/printer_studio_settings_model.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "l10n/translate.h"

#include <algorithm>

namespace tv {

namespace {

const QString kReceiptFallbackStoreName = QStringLiteral("Talvoro Store");

// The printer profile's note wins unless it is blank; the POS note is then passed on unchanged,
// which may mean none.
std::optional<QString> receiptNoteOf(const QString& profileNote, const std::optional<QString>& posNote)
{
    if (!profileNote.trimmed().isEmpty())
        return profileNote;
    return posNote;
}

QString firstNonBlank(std::initializer_list<std::optional<QString>> candidates)
{
    for (const auto& c : candidates)
        if (c && !c->trimmed().isEmpty())
            return *c;
    return {};
}

} // namespace

// Tries the stored bytes first and fetches by address only when there are none. The business is
// taken by value so that the coroutine owns its copy across the co_await.
QCoro::Task<std::optional<QByteArray>> ReceiptShop::logoOf(std::optional<Business> business)
{
    const QString id = business ? business->id : QString();
    auto& logos = BusinessLogoStorage::instance();
    // This check has to come first: a logo that was cleared must stay off the receipt, and the
    // addresses gathered below, the owner's fallback among them, would bring one back.
    if (!id.isEmpty() && logos.isClearedSync(id))
        co_return std::nullopt;
    const QString address =
        firstNonBlank({logos.getLogo(id), business ? business->logoUrl : std::nullopt, logos.ownerFallbackUrl()}).trimmed();
    // Runs before the empty-address exit, so bytes already held are used even when no address is
    // known.
    if (auto bytes = logos.getLogoBytesSync(id, address); bytes && !bytes->isEmpty())
        co_return bytes;
    if (address.isEmpty())
        co_return std::nullopt;
    const QString key = id.isEmpty() ? QString() : EntityMediaService::entityKey(MediaKind::businessLogo, id);
    QCoro::Task<std::optional<QByteArray>> fetch = EntityMediaService::instance().resolveBytes(address, key);
    std::optional<QByteArray> fetched = co_await fetch;
    // Empty bytes count as no logo, so the receipt does not get an image with nothing in it.
    if (!fetched || fetched->isEmpty())
        co_return std::nullopt;
    co_return fetched;
}

namespace {

// Sets only what both kinds of receipt share. The store name is left to the callers, because the
// preview derives it from the shop and the stored bill is handed one.
ReceiptDocumentData receiptWithShop(const ReceiptShop& shop)
{
    ReceiptDocumentData d;
    d.locale = shop.language;
    d.shopId = shop.id;
    d.storeAddress = shop.address;
    d.storePhone = shop.phone;
    d.logoBytes = shop.logo;
    d.appLogoBytes = talvoroLogoPng();
    d.headerNote = shop.headerNote;
    d.footerNote = shop.footerNote;
    return d;
}

// Tests for empty and not for blank: text made only of spaces is kept, unlike in firstNonBlank.
std::optional<QString> receiptTextOrNone(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// Leaves language and logo unset; current() fills them in. Without a business the id and name stay
// empty, which receiptStoreName and receiptOfStoredBill both react to.
ReceiptShop ReceiptShop::of(const std::optional<Business>& business, const QString& userAddress, const PrinterStudioSettingsModel& profile,
                            const PosSettingsModel& posSettings)
{
    ReceiptShop shop;
    if (business) {
        shop.id = business->id;
        shop.name = business->name.trimmed();
        shop.address = business->address.trimmed();
        shop.phone = business->phone.value_or(QString()).trimmed();
    }
    // The user's address stands in only when the business gives none, and the phone has no such
    // fallback.
    if (shop.address.isEmpty())
        shop.address = userAddress.trimmed();
    shop.headerNote = receiptNoteOf(profile.headerNote, posSettings.receiptHeaderNote);
    shop.footerNote = receiptNoteOf(profile.footerNote, posSettings.receiptFooterNote);
    return shop;
}

QCoro::Task<ReceiptShop> ReceiptShop::current()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    // A reference into the provider's state, used only before the co_await below. Reading it after
    // the suspension would risk a state that has since been replaced.
    const auto& user = authProvider().state().currentUser;
    ReceiptShop shop = of(business, user ? user->address : QString(), printerStudioProvider().state(), posSettingsProvider().state());
    shop.language = shownLocale();
    shop.logo = co_await logoOf(business);
    co_return shop;
}

QString receiptStoreName(const ReceiptShop& shop)
{
    const QString name = shop.name.trimmed();
    return name.isEmpty() ? kReceiptFallbackStoreName : name;
}

// The figures must come from the same input and state that are passed here, since nothing is
// recomputed: the printed lines come from the state and the totals from the figures.
ReceiptDocumentData receiptOfPreview(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                                     const QString& partyName, const QString& partyPhone, const BillCashier& cashier,
                                     const ReceiptShop& shop)
{
    ReceiptDocumentData d = receiptWithShop(shop);
    d.billNo = input.billNo;
    d.date = input.date;
    d.storeName = receiptStoreName(shop);
    d.partyName = partyName;
    d.partyPhone = partyPhone;
    d.cashierName = cashier.name;
    d.cashierSlot = cashier.slot;
    // The line's total goes along with its rate, and the subtotal is the sum of these same totals,
    // so the printed lines add up to it even where rate times quantity would differ.
    for (const TransactionItem& item : state.currentItems)
        d.items.append(ReceiptLineItem::chargedLine(item.name, item.quantity, item.rate, item.total()));
    for (const BillReturnedLine& line : state.returnedItems)
        d.returnedItems.append({line.name.isEmpty() ? QStringLiteral("Item") : line.name, line.quantity, line.unitPrice});
    d.subtotal = figures.subTotal;
    d.discount = figures.discountAmt;
    d.discountLabel = billDiscountLabel(input);
    d.tax = input.tax;
    d.otherCharges = input.otherCharges;
    d.returnedAmount = figures.returnedValue;
    d.netTotal = figures.grandTotal;
    d.receivedAmount = input.receivedAmount;
    d.changeAmount = input.changeAmount;
    d.paidAmount = input.paidAmount;
    d.balanceDue = input.remainingBalance;
    d.paymentMethod = input.paymentMethod;
    d.bankName = input.bankName;
    d.referenceNo = input.referenceNo;
    d.invoiceMode = input.invoiceMode;
    d.fbrInvoiceNumber = input.fbrInvoiceNumber;
    d.fbrStatus = input.fbrStatus;
    d.fbrQrCode = input.fbrQrCode;
    d.fbrPosId = input.fbrPosId;
    return d;
}

// Convenience form that looks the customer up in the currently loaded list; the overload below
// takes the list as an argument and does the work.
ReceiptDocumentData receiptOfStoredBill(const InvoiceModel& bill, const CustomerModel& customer, const QString& storeName,
                                        const ReceiptShop& shop)
{
    return receiptOfStoredBill(bill, customer, storeName, shop, customersProvider().state().listOrEmpty());
}

ReceiptDocumentData receiptOfStoredBill(const InvoiceModel& bill, const CustomerModel& customer, const QString& storeName,
                                        const ReceiptShop& shop, const QList<CustomerModel>& customers)
{
    CustomerModel party = customer;
    // A caller that knows only the walk-in label still gets the real customer if the bill carries
    // an id found in the list. A customer passed under another name is left alone.
    if (party.name == kWalkInCustomer && bill.customerId && !bill.customerId->isEmpty())
        for (const CustomerModel& loaded : customers)
            if (loaded.id == bill.customerId) {
                party = loaded;
                break;
            }

    ReceiptDocumentData d = receiptWithShop(shop);
    // Without an active business the bill still names the shop it was sold in.
    if (shop.id.isEmpty()) {
        d.shopId = bill.businessId;
        // The logo was gathered without a business, so it is not shown as that of the shop named
        // by the bill.
        d.logoBytes = std::nullopt;
    }
    d.billNo = bill.invoiceNumber;
    d.date = bill.createdAt;
    d.storeName = storeName;
    // Name and phone stored on the bill win over the customer record, so a later change to the
    // record does not alter them on the receipt. Each falls back separately.
    const QString ownName = bill.partyName.value_or(QString()).trimmed();
    d.partyName = ownName.isEmpty() ? party.name : ownName;
    const QString ownPhone = bill.partyPhone.value_or(QString()).trimmed();
    d.partyPhone = ownPhone.isEmpty() ? party.phoneNumber : ownPhone;
    d.cashierName = bill.cashierName;
    d.cashierSlot = bill.cashierSlot;
    for (const InvoiceItemModel& line : bill.items.value_or(QList<InvoiceItemModel>())) {
        const QString name = line.productName && !line.productName->isEmpty() ? *line.productName : QStringLiteral("Product");
        // Returned lines are stored with negative quantities. Both quantity and charge are turned
        // positive for display, and a line that is neither sold nor returned is left out.
        if (line.isSold())
            d.items.append(ReceiptLineItem::chargedLine(name, line.quantity, line.unitPrice, line.chargedAmount()));
        else if (line.isReturned())
            d.returnedItems.append(ReceiptLineItem::chargedLine(name, -line.quantity, line.unitPrice, line.chargedAmount().abs()));
    }
    d.discount = bill.discount;
    d.discountLabel = QStringLiteral("Discount:");
    d.tax = bill.taxAmount;
    d.otherCharges = bill.otherCharges;
    // The sold lines hold only what stayed: the goods that came back are listed for the customer
    // to see but are in no figure again (they were taken off twice, "Sub Total 120 · Returned /
    // Refund -450 · Net Amount 120"); the money handed back has its own line below.
    d.subtotal = bill.computedSubtotal();
    // A negative net total is shown as zero, and the balance below is computed from this clamped
    // value.
    d.netTotal = std::max(bill.effectiveNetTotal(), Money());
    d.receivedAmount = bill.effectiveReceivedAmount();
    d.changeAmount = bill.effectiveChangeAmount();
    // With nothing paid the field stays unset instead of holding a zero amount.
    if (bill.paidAmount.isPositive())
        d.paidAmount = bill.paidAmount;
    // Goods back after the sale: what the customer paid then, less what the bill keeps as paid,
    // went back to him (an exchange of 450 for 120, paid 500 with 50 change, hands back 330).
    if (!d.returnedItems.isEmpty() && bill.receivedAmount && bill.receivedAmount->isPositive()) {
        // Needs d.changeAmount, so it must stay after that assignment. Money handed back as change
        // was never kept, and counting it would make the refund too large.
        const Money paidAtSale = *bill.receivedAmount - d.changeAmount;
        if (const Money back = paidAtSale - bill.paidAmount; back.isPositive())
            d.refundedAmount = back;
    }
    // A paid bill owes nothing whatever its paid amount says; a balance below one paisa is none.
    const Money balance = std::max(d.netTotal - bill.paidAmount, Money());
    // With a net total of 1000 and 600 paid, 400 is due. With 1000 or more paid, the difference is
    // clamped to zero and balanceDue stays unset.
    if (bill.status != InvoiceStatus::paid && balance.isPositive())
        d.balanceDue = balance;
    d.paymentMethod = bill.paymentMethodText();
    d.bankName = receiptTextOrNone(bill.bankName);
    d.referenceNo = receiptTextOrNone(bill.referenceNo);
    d.invoiceMode = toText(bill.invoiceMode);
    d.fbrInvoiceNumber = bill.fbrInvoiceNumber;
    d.fbrStatus = bill.fbrStatus;
    d.fbrQrCode = bill.fbrQrCode;
    d.fbrPosId = bill.fbrPosId;
    return d;
}

// For "INV-1" the name handed to safePdfFileName is "Bill_INV-1.pdf"; prefix and extension are
// added first, so the cleaning sees the whole name.
QString billPdfFileName(const QString& billNo)
{
    // A bill number is typed text: "INV/2024/../7" must not name another folder.
    return safePdfFileName(QStringLiteral("Bill_") + billNo + QStringLiteral(".pdf"));
}

} // namespace tv
