/*
 * Carries out what can be done with a previewed bill: hand over its PDF, pass its text to
 * WhatsApp, find its stored bill, and convert between the preview's state and bill records. The
 * saving and sending tasks report their outcome as a value for the caller to act on. Of the
 * conversions, billAsShown reads the preview into an InvoiceModel, and applyBillEdit writes the
 * result of an edit back into the preview's state.
 */
#include "bill_preview_actions.h"

#include "features/bill_book/services/bill_whatsapp_text.h"

#include "core/utils/notice_log.h"
#include "core/services/pdf_file_handoff.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/share_plugin.h"
#include "core/platform/url_launcher_plugin.h"
#include "l10n/translate.h"

#include <QtCore/QJsonValue>

#include <exception>

namespace tv {

namespace {

// A missing launcher, an unusable link and an exception all become false, so the caller can simply
// try its next route; an exception also leaves a notice.
QCoro::Task<bool> pvLaunch(UrlLauncherPlugin* launcher, QUrl url)
{
    if (!launcher || !url.isValid() || url.isEmpty())
        co_return false;
    try {
        const bool opened = co_await launcher->launch(url);
        co_return opened;
    } catch (const std::exception& e) {
        notice(QStringLiteral("WhatsApp link failed: "), QString::fromUtf8(e.what()));
    } catch (...) {
        notice(QStringLiteral("WhatsApp link failed: "), QStringLiteral("unknown error"));
    }
    co_return false;
}

} // namespace

// The text of the outcome depends on its kind: the path when saved, a message for the user when
// failed, nothing when cancelled.
QCoro::Task<BillFileOutcome> saveBillPdf(QByteArray pdf, QString fileName)
{
    if (pdf.isEmpty())
        co_return BillFileOutcome{BillFileOutcome::Kind::failed, translate(QStringLiteral("Could not build the bill PDF."))};
    QCoro::Task<PdfHandoff> handing = saveOrSharePdf(pdf, fileName, translate(QStringLiteral("Save PDF")));
    const PdfHandoff handed = co_await std::move(handing);
    switch (handed.kind) {
    case PdfHandoff::Kind::written:
        co_return BillFileOutcome{BillFileOutcome::Kind::saved, handed.path};
    case PdfHandoff::Kind::cancelled:
        co_return BillFileOutcome{BillFileOutcome::Kind::cancelled, {}};
    case PdfHandoff::Kind::failed:
        break;
    }
    co_return BillFileOutcome{BillFileOutcome::Kind::failed, translate(QStringLiteral("Could not save the PDF: ")) + handed.error};
}

QCoro::Task<BillTextRoute> handBillTextToWhatsApp(QString text, QString digits)
{
    PluginRegistry& plugins = PluginRegistry::instance();
    auto* launcher = plugins.get<UrlLauncherPlugin>(QLatin1String(plugin_names::urlLauncher));
    // The first route that opens ends the search: the app link, the web link, then the share
    // sheet. The answer is none only when both links failed and there is no share plugin.
    const bool app = co_await pvLaunch(launcher, billWhatsAppAppLink(digits, text));
    if (app)
        co_return BillTextRoute::whatsAppApp;
    const bool web = co_await pvLaunch(launcher, billWhatsAppWebLink(digits, text));
    if (web)
        co_return BillTextRoute::whatsAppWeb;
    if (auto* share = plugins.get<SharePlugin>(QLatin1String(plugin_names::share))) {
        // The last resort: what the share sheet does with the text is the user's business.
        const PlatformStatus shared = co_await share->shareText(text);
        Q_UNUSED(shared);
        co_return BillTextRoute::shareSheet;
    }
    co_return BillTextRoute::none;
}

std::optional<InvoiceModel> findPreviewedBill(const QList<InvoiceModel>& bills, const QString& id, const QString& billNo)
{
    // The first bill in list order that matches by id or by number is taken. An empty id is not
    // compared, so then the number alone decides.
    for (const InvoiceModel& bill : bills)
        if ((!id.isEmpty() && bill.id == id) || bill.invoiceNumber == billNo)
            return bill;
    return std::nullopt;
}

InvoiceModel billAsShown(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                         const QString& id, const BillCashier& cashier)
{
    // Filled in memory from the preview's figures; nothing is looked up or saved.
    InvoiceModel bill;
    bill.id = id;
    bill.invoiceNumber = input.billNo;
    bill.totalAmount = figures.grandTotal;
    bill.discount = figures.discountAmt;
    bill.taxAmount = input.tax;
    bill.paidAmount = input.paidAmount.value_or(figures.grandTotal);
    bill.receivedAmount = input.receivedAmount;
    bill.changeAmount = input.changeAmount;
    bill.otherCharges = input.otherCharges;
    bill.paymentMethod = paymentMethodFromText(input.paymentMethod);
    // A text that was read as cash without being that word, in whatever letter case, is also kept
    // as written, so the original method is not lost.
    if (bill.paymentMethod == PaymentMethod::cash && input.paymentMethod.compare(QLatin1String("cash"), Qt::CaseInsensitive) != 0)
        bill.unknownPaymentMethod = input.paymentMethod;
    bill.priceTier = PriceTier::retail;
    bill.cashierName = cashier.name;
    bill.cashierSlot = cashier.slot;
    // The payment text alone decides: "Credit" gives unpaid and "Cash" paid, whatever the amounts
    // say.
    bill.status = input.paymentMethod.toLower().contains(QLatin1String("credit")) ? InvoiceStatus::unpaid : InvoiceStatus::paid;
    bill.invoiceMode = InvoiceMode::normal;
    bill.createdAt = input.date;
    QList<InvoiceItemModel> lines;
    for (const TransactionItem& item : state.currentItems) {
        InvoiceItemModel line;
        line.invoiceId = id;
        line.productId = item.productId;
        line.quantity = item.quantity;
        line.unitPrice = item.rate;
        line.totalPrice = item.total();
        line.discountAmount = item.discount;
        line.productName = item.name;
        line.unitMultiplier = 1;
        lines << line;
    }
    bill.items = lines;
    return bill;
}

void applyBillEdit(BillPreviewState& state, const QList<QJsonObject>& kept, const QList<QJsonObject>& returned, Money newTotal)
{
    const auto text = [](const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); };
    // A missing key or a value that is not a JSON number reads as 0, and an amount that Money
    // cannot take becomes zero too, so such a line does not stop the edit.
    const auto money = [](const QJsonObject& o, const char* key) {
        return Money::fromDouble(o.value(QLatin1String(key)).toDouble()).value_or(Money{});
    };
    QList<TransactionItem> sold;
    for (const QJsonObject& line : kept) {
        TransactionItem item;
        const QString productId = text(line, "productId");
        // An empty id leaves the field unset instead of storing an empty text as a product's id.
        if (!productId.isEmpty())
            item.productId = productId;
        item.name = text(line, "name").isEmpty() ? QStringLiteral("Product") : text(line, "name");
        item.quantity = line.value(QLatin1String("quantity")).toDouble();
        item.rate = money(line, "unitPrice");
        sold << item;
    }
    QList<BillReturnedLine> back;
    for (const QJsonObject& line : returned)
        back << BillReturnedLine{text(line, "productId"), text(line, "name"), line.value(QLatin1String("quantity")).toDouble(),
                                 money(line, "unitPrice")};
    // The lists replace what the state held rather than adding to it, so applying the same edit
    // twice gives the same result.
    state.currentItems = sold;
    state.returnedItems = back;
    state.savedGrandTotal = newTotal;
}

} // namespace tv
