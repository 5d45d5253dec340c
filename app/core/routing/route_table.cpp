/*
 * Builds the table that turns a path into a page request, meaning a screen's name and its
 * constructor arguments; no screen is created here. Each row holds a function that takes a
 * RouteState, reads the extra, the path parameters or the query, mostly through the extra helpers,
 * and returns a PageRequest. Lenient rows answer missing or mistyped data with defaults or another
 * page, while strict ones refuse it with RouteError or typeMismatch. The detail rows also share
 * state: they keep their last map extra in the caller's RouteMemory, so building such a page can
 * write as well as read. Row order matters, because rows are matched in the order they are listed.
 */
#include "route_table.h"

#include "extra_reader.h"

#include "core/utils/clock.h"

#include <QtCore/QDateTime>

namespace tv {

namespace {

using namespace extra;

PageRequest page(const char* name, QVariantMap args = {})
{
    return {QString::fromLatin1(name), std::move(args)};
}

RouteDef plain(const char* path, const char* name)
{
    // The lambda keeps only the pointer, so name must live as long as the row; the string literals
    // passed below do. The state is ignored, so an extra sent to such a path has no effect.
    return {QString::fromLatin1(path), [name](const RouteState&) { return page(name); }, {}};
}

QString pathId(const RouteState& s)
{
    // Gives an empty string when the matched path has no ":id" parameter, so it belongs in rows
    // whose path declares one.
    return s.pathParameters.value(QStringLiteral("id"));
}

// A detail page given an id as a text extra or under a key of a map extra; no id: the dashboard.
RouteDef idDetail(const char* path, const char* name, const char* mapKey, const char* argName)
{
    // Copies the three name pointers into the lambda, which again relies on them being string
    // literals. With mapKey "bankId", the text extra "b7" and the map {"bankId": "b7"} lead to the
    // same page.
    return {QString::fromLatin1(path),
            [=](const RouteState& s) {
                QString id;
                if (isText(s.extra))
                    id = s.extra.toString();
                else if (isMap(s.extra))
                    id = text(toMap(s.extra), QLatin1String(mapKey)).value_or(QString());
                // An extra of another kind, a missing key, a value that is not text and an empty
                // text all end here, because each leaves id empty.
                if (id.isEmpty())
                    return page("DashboardScreen");
                return page(name, {{QLatin1String(argName), id}});
            },
            {}};
}

// Normalises the other party of an entry. A ready record passes through untouched, a map is
// reduced to type, name and id, and anything else gives an invalid QVariant, which the detail page
// receives as its linkedParty argument.
QVariant linkedParty(const QVariant& v)
{
    if (isRecord(v, "tv::LinkedPartyInfo"))
        return v;
    if (!isMap(v))
        return {};
    const QVariantMap m = toMap(v);
    // Type and name are present in the result even when the source lacks them, as empty text; id
    // is added only when given, so its absence stays visible.
    QVariantMap info{{"type", text(m, "type").value_or(QString())}, {"name", text(m, "name").value_or(QString())}};
    // The id is turned into text whatever its kind, so a numeric 12 arrives as "12".
    if (isGiven(m.value("id")))
        info.insert("id", m.value("id").toString());
    return info;
}

// The transaction and cash-entry detail pages: the map extra becomes the route's memory; without
// one the memory is used; without usable data the dashboard is shown.
enum class DetailKind { transaction, transactionNoParty, cashEntry };

RouteDef detailRoute(const char* path, DetailKind kind, RouteMemory& memory)
{
    // Kind is copied but memory is captured by reference: the function runs on each later
    // navigation and must see what earlier ones stored.
    return {QString::fromLatin1(path),
            [kind, &memory](const RouteState& s) {
                // Both transaction kinds use one slot, so a map sent to
                // /customers/transaction-detail also serves a later /transaction-detail without an
                // extra. Cash entries have their own slot and never mix with them.
                auto& slot = kind == DetailKind::cashEntry ? memory.cashEntryDetail : memory.transactionDetail;
                // A map extra replaces the whole remembered map rather than merging with it, and
                // does so before its content is checked. An extra of another kind leaves the
                // memory as it was.
                if (isMap(s.extra))
                    slot = toMap(s.extra);
                if (!slot || slot->isEmpty())
                    return page("DashboardScreen");
                const QVariantMap& m = *slot;
                const char* recordKey = kind == DetailKind::cashEntry ? "entry" : "transaction";
                const char* recordClass = kind == DetailKind::cashEntry ? "tv::CashEntryModel" : "tv::TransactionModel";
                const QVariant record = m.value(QLatin1String(recordKey));
                // The record may be the model object or a map of its fields; either is passed on
                // unchanged under the same key it had in the extra.
                if (!isRecord(record, recordClass) && !isMap(record))
                    return page("DashboardScreen");
                // A missing name or one that is not text becomes "Unknown", so the page has a
                // partyName to show in either case.
                QVariantMap args{{QLatin1String(recordKey), record},
                                 {"partyName", text(m, "partyName").value_or(QStringLiteral("Unknown"))}};
                // The row under /customers leaves the key out altogether, while the other two
                // kinds set it even when the value is invalid.
                if (kind != DetailKind::transactionNoParty)
                    args.insert("linkedParty", linkedParty(m.value("linkedParty")));
                if (kind != DetailKind::cashEntry) {
                    const QVariant rb = m.value("runningBalance");
                    // Whole numbers are widened, so 250 becomes 250.0; a missing or non-numeric
                    // balance becomes 0.0. Cash entries get no balance argument.
                    args.insert("runningBalance", isNumber(rb) ? rb.toDouble() : 0.0);
                }
                return page(kind == DetailKind::cashEntry ? "CashEntryDetailScreen" : "TransactionDetailScreen", args);
            },
            {}};
}

// A record argument or a map to be read by the record's fromJson.
QVariant recordOrMap(const QVariant& v, const char* recordClass)
{
    // The invalid QVariant stands for "nothing usable"; callers test isValid() before adding the
    // argument.
    return (isRecord(v, recordClass) || isMap(v)) ? v : QVariant();
}

// Lenient throughout: a field of the wrong kind is treated like a missing one, and without a map
// the page opens with no arguments. The extra may name its party in several ways, and the
// fallbacks below reduce them to the arguments the page takes.
PageRequest addTransaction(const RouteState& s)
{
    if (!isMap(s.extra))
        return page("AddTransactionScreen");
    const QVariantMap m = toMap(s.extra);
    QVariantMap a;
    // An explicit sub-type wins over isCredit.
    if (auto sub = text(m, "initialSubType")) {
        a.insert("initialSubType", *sub);
    } else {
        const QVariant isCredit = m.value("isCredit");
        // Credit is the default: only a real boolean false gives "debit_entry", while a missing
        // value or one of another kind, such as the text "false", gives "credit_entry".
        const bool credit = !isBool(isCredit) || isCredit.toBool();
        a.insert("initialSubType", credit ? QStringLiteral("credit_entry") : QStringLiteral("debit_entry"));
    }
    const bool bankParty = text(m, "partyType") == QLatin1String("bank");
    // Leaves the key out when there is no value, so the page can tell "not given" from an empty
    // text.
    const auto put = [&a](const char* key, const std::optional<QString>& v) {
        if (v)
            a.insert(QLatin1String(key), *v);
    };
    put("customerId", text(m, "customerId"));
    put("supplierId", text(m, "supplierId"));
    auto bankId = text(m, "bankId");
    // The generic partyId counts as a bank id only when partyType is "bank"; otherwise a
    // customer's or supplier's id would be taken for a bank's. The bank name below follows the
    // same rule.
    if (!bankId && bankParty)
        bankId = text(m, "partyId");
    put("bankId", bankId);
    auto bankName = text(m, "bankName");
    if (!bankName && bankParty)
        bankName = text(m, "partyName");
    put("bankName", bankName);
    auto shownName = text(m, "customerName");
    // The name to show is the first one found, in the order customer, supplier, party. The
    // fallback looks at whether a text was found, not at whether it is empty.
    if (!shownName)
        shownName = text(m, "supplierName");
    if (!shownName)
        shownName = text(m, "partyName");
    put("displayName", shownName);
    put("supplierName", text(m, "supplierName"));
    put("partyName", text(m, "partyName"));
    if (auto t = recordOrMap(m.value("editTransaction"), "tv::TransactionModel"); t.isValid())
        a.insert("editTransaction", t);
    if (auto c = recordOrMap(m.value("editCashEntry"), "tv::CashEntryModel"); c.isValid())
        a.insert("editCashEntry", c);
    put("linkedPartyName", text(m, "linkedPartyName"));
    put("linkedPartyType", text(m, "linkedPartyType"));
    auto linkedId = text(m, "linkedPartyId");
    // Uses bankId after its own fallback, so this must follow that step. For example,
    // {"partyType": "bank", "partyId": "b7"} gives both bankId and linkedPartyId the value "b7".
    if (!linkedId)
        linkedId = bankId;
    put("linkedPartyId", linkedId);
    return page("AddTransactionScreen", a);
}

// A strict route: without a map or an ExpenseAccountModel under "account" no page is built, as
// there is no default account to fall back on.
PageRequest addExpenseEntry(const RouteState& s)
{
    if (!isMap(s.extra))
        throw RouteError(QStringLiteral("Missing account extra for /add_expense_entry"));
    const QVariantMap m = toMap(s.extra);
    const QVariant account = m.value("account");
    if (!isRecord(account, "tv::ExpenseAccountModel"))
        typeMismatch(QStringLiteral("\"account\" of /add_expense_entry"), account, QStringLiteral("ExpenseAccountModel"));
    // Absent means false, but a present isCashIn that is not a boolean is refused rather than
    // ignored.
    QVariantMap a{{"account", account}, {"isCashIn", requireBoolOrAbsent(m, "isCashIn").value_or(false)}};
    const QVariant entry = m.value("entry");
    // An absent or null entry is simply left out of the arguments; any other value must be an
    // ExpenseEntryModel. Maps are not accepted here, unlike in the add-transaction route.
    if (isGiven(entry)) {
        if (!isRecord(entry, "tv::ExpenseEntryModel"))
            typeMismatch(QStringLiteral("\"entry\" of /add_expense_entry"), entry, QStringLiteral("ExpenseEntryModel"));
        a.insert("entry", entry);
    }
    return page("AddExpenseEntryScreen", a);
}

PageRequest posPayment(const RouteState& s)
{
    if (!isGiven(s.extra))
        return page("POSPaymentScreen", {{"amount", 0.0}});
    // Only a double passes: 250.0 is accepted, while the whole number 250 is refused although it
    // could be converted. Callers must send the amount as a double.
    if (!isRealNumber(s.extra))
        typeMismatch(QStringLiteral("extra of /pos_payment"), s.extra, QStringLiteral("real number"));
    return page("POSPaymentScreen", {{"amount", s.extra.toDouble()}});
}

// Brings the lines of a bill to one shape, in their given order. TransactionItem records pass
// through, maps are rebuilt with defaults, and elements of any other kind are dropped without an
// error. An absent list gives an empty one.
QVariantList billItems(const QVariant& v)
{
    QVariantList out;
    for (const QVariant& e : v.toList()) {
        if (isRecord(e, "tv::TransactionItem")) {
            out.append(e);
        } else if (isMap(e)) {
            const QVariantMap m = toMap(e);
            const QVariant q = m.value("quantity"), r = m.value("rate");
            // Only the keys listed here and just below survive the rebuild. For example, {"name":
            // "Tea", "quantity": 2} becomes productId "", name "Tea", quantity 2.0 and rate 0.0.
            QVariantMap item{{"productId", isGiven(m.value("productId")) ? m.value("productId").toString() : QString()},
                             {"name", isGiven(m.value("name")) ? m.value("name").toString() : QStringLiteral("Product")},
                             {"quantity", isNumber(q) ? q.toDouble() : 1.0},
                             {"rate", isNumber(r) ? r.toDouble() : 0.0}};
            // A stored line's charged amount and own discount, when it has them.
            for (const char* key : {"total", "discount"})
                if (isNumber(m.value(key)))
                    item.insert(QLatin1String(key), m.value(key).toDouble());
            out.append(item);
        }
    }
    return out;
}

// Takes the current time as a parameter, so the result depends only on its inputs. Without an
// extra it opens the billing screen; with a map each field is checked, and nearly every mistyped
// one is refused. An empty map is enough for a page: bill "1", dated now, paid in "Cash", with no
// items.
PageRequest billPreview(const RouteState& s, const QDateTime& now)
{
    if (!isGiven(s.extra))
        return page("POSBillingScreen");
    if (!isMap(s.extra))
        typeMismatch(QStringLiteral("extra of /bill_preview"), s.extra, QStringLiteral("map"));
    const QVariantMap m = toMap(s.extra);
    QVariantMap a;
    a.insert("billNo", requireTextOrAbsent(m, "billNo").value_or(QStringLiteral("1")));
    const QVariant date = m.value("date");
    if (isGiven(date) && !isDateTime(date))
        typeMismatch(QStringLiteral("\"date\""), date, QStringLiteral("date-time"));
    a.insert("date", isGiven(date) ? date.toDateTime() : now);
    // The party is passed on as it came, with no check of its kind.
    if (isGiven(m.value("party")))
        a.insert("party", m.value("party"));
    // Optional texts: absent ones are left out, and a present value that is not text stops the
    // build.
    for (const char* key : {"partyName", "partyPhone", "customerId", "supplierId", "bankName", "invoiceId", "fbrInvoiceNumber",
                            "fbrStatus", "fbrQrCode", "fbrPosId", "bankId", "referenceNo", "cashierName", "cashierSlot"})
        if (auto v = requireTextOrAbsent(m, QLatin1String(key)))
            a.insert(QLatin1String(key), *v);
    a.insert("paymentMethod", requireTextOrAbsent(m, "paymentMethod").value_or(QStringLiteral("Cash")));
    const QVariant items = m.value("items");
    if (isGiven(items) && !isList(items))
        typeMismatch(QStringLiteral("\"items\""), items, QStringLiteral("list"));
    // The check above covers only the list itself; its elements are handled leniently by
    // billItems.
    a.insert("items", billItems(items));
    // Amounts that are set in every case, with 0.0 when absent, unlike paidAmount and
    // remainingBalance further down.
    for (const char* key : {"discount", "tax", "total", "receivedAmount", "changeAmount", "otherCharges"})
        a.insert(QLatin1String(key), requireNumberOrAbsent(m, QLatin1String(key)).value_or(0.0));
    a.insert("notes", requireTextOrAbsent(m, "notes").value_or(QString()));
    for (const char* key : {"isFromPos", "isExistingInvoice", "isDiscountAmount"})
        a.insert(QLatin1String(key), requireBoolOrAbsent(m, QLatin1String(key)).value_or(false));
    const QVariant returned = m.value("returnedItems");
    if (isGiven(returned)) {
        if (!isList(returned))
            typeMismatch(QStringLiteral("\"returnedItems\""), returned, QStringLiteral("list of maps"));
        // Stricter than for items: one element that is not a map refuses the whole extra. The list
        // is then handed on unchanged, without the defaults that billItems fills in.
        for (const QVariant& e : returned.toList())
            if (!isMap(e))
                typeMismatch(QStringLiteral("an element of \"returnedItems\""), e, QStringLiteral("map"));
        a.insert("returnedItems", returned);
    }
    a.insert("invoiceMode", requireTextOrAbsent(m, "invoiceMode").value_or(QStringLiteral("normal")));
    // Left out when absent instead of set to 0.0, so that "nothing paid" and "not stated" remain
    // different for the page.
    for (const char* key : {"paidAmount", "remainingBalance"})
        if (auto v = requireNumberOrAbsent(m, QLatin1String(key)))
            a.insert(QLatin1String(key), *v);
    return page("BillPreviewScreen", a);
}

// Without a map extra the visit falls back to the staff book. Once a map is given, the staff
// record, the month, the four counts and the three main amounts are mandatory, and only bonus and
// deductions have a default.
PageRequest salarySlipPreview(const RouteState& s)
{
    if (!isMap(s.extra))
        return page("StaffBookScreen");
    const QVariantMap m = toMap(s.extra);
    // Turns a strict optional read into a mandatory one: the reader itself refuses a wrong kind,
    // and this adds the error for an absent value. The reader is a parameter so that counts and
    // amounts share the check while keeping their own number types.
    const auto required = [&m](const char* key, auto read) {
        auto v = read(m, QLatin1String(key));
        if (!v)
            throw RouteError(QStringLiteral("Missing \"%1\" for /staff_book/salary_slip_preview").arg(QLatin1String(key)));
        return *v;
    };
    const QVariant staff = m.value("staff");
    if (!isRecord(staff, "tv::StaffModel"))
        typeMismatch(QStringLiteral("\"staff\" of /staff_book/salary_slip_preview"), staff, QStringLiteral("StaffModel"));
    const QVariant month = m.value("month");
    if (!isDateTime(month))
        typeMismatch(QStringLiteral("\"month\" of /staff_book/salary_slip_preview"), month, QStringLiteral("date"));
    QVariantMap a{{"staff", staff}, {"month", month}};
    // Day counts must be whole numbers, so a double such as 22.0 is refused.
    for (const char* key : {"present", "absent", "paid", "unmarked"})
        a.insert(QLatin1String(key), required(key, requireWholeOrAbsent));
    for (const char* key : {"currentSalary", "paymentMade", "previousBalance"})
        a.insert(QLatin1String(key), required(key, requireNumberOrAbsent));
    for (const char* key : {"bonus", "deductions"})
        a.insert(QLatin1String(key), requireNumberOrAbsent(m, QLatin1String(key)).value_or(0.0));
    return page("SalarySlipPreviewScreen", a);
}

int partyTab(const RouteState& s)
{
    // The tab can be given by name or by index: "banks" and "Banks" give 2, "1" gives 1, and a
    // missing or unreadable value such as "abc" gives 0. Other names have no mapping and so also
    // give 0.
    const QString tab = s.queryParameters.value(QStringLiteral("tab"));
    if (tab.compare(QLatin1String("banks"), Qt::CaseInsensitive) == 0)
        return 2;
    bool ok = false;
    const int n = tab.toInt(&ok);
    return ok ? n : 0;
}

// Returns a ready argument map with one entry or none. The key serves both for reading the extra
// and as the argument's name, so the two must be the same. A map in place of the record is
// ignored.
QVariantMap optionalRecord(const QVariant& extra, const char* key, const char* recordClass)
{
    if (!isMap(extra))
        return {};
    const QVariant v = toMap(extra).value(QLatin1String(key));
    return isRecord(v, recordClass) ? QVariantMap{{QLatin1String(key), v}} : QVariantMap{};
}

} // namespace

// Paths with fixed words must stand before a pattern that would also match them, both here and
// among the children of a row. Keep this in mind when adding or moving rows.
QList<RouteDef> appRoutes(RouteMemory& memory)
{
    QList<RouteDef> r;
    r << plain("/notifications", "NotificationCenterScreen");
    r << plain("/", "SplashScreen");
    r << RouteDef{"/add-business",
                  [](const RouteState& s) {
                      const bool first = isMap(s.extra) && boolean(toMap(s.extra), "isFirstBusiness").value_or(false);
                      return page("AddBusinessScreen", {{"isFirstBusiness", first}});
                  },
                  {}};
    r << plain("/onboarding", "OnboardingScreen");
    r << plain("/login", "LoginScreen");
    r << plain("/signup", "SignupScreen");
    r << RouteDef{"/verify-email-otp",
                  [](const RouteState& s) {
                      // All four arguments are set up front, so the page gets a full set whatever
                      // the extra is. A map may override each of them, while a bare text is taken
                      // as the email and leaves the flags false.
                      QVariantMap a{{"email", QString()}, {"isSignup", false}, {"isForgotPin", false}, {"isPinChallenge", false}};
                      if (isMap(s.extra)) {
                          const QVariantMap m = toMap(s.extra);
                          a["email"] = text(m, "email").value_or(QString());
                          for (const char* k : {"isSignup", "isForgotPin", "isPinChallenge"})
                              a[QLatin1String(k)] = boolean(m, QLatin1String(k)).value_or(false);
                      } else if (isText(s.extra)) {
                          a["email"] = s.extra.toString();
                      }
                      return page("EmailOtpScreen", a);
                  },
                  {}};
    r << RouteDef{"/account-blocked",
                  [](const RouteState& s) {
                      QVariantMap a;
                      if (isMap(s.extra)) {
                          const QVariantMap m = toMap(s.extra);
                          // No defaults here: a contact that is missing or not text is left out.
                          for (const char* k : {"email", "mobile"})
                              if (auto v = text(m, QLatin1String(k)))
                                  a.insert(QLatin1String(k), *v);
                      }
                      return page("AccountBlockedScreen", a);
                  },
                  {}};
    r << RouteDef{"/verify-otp",
                  [](const RouteState& s) {
                      // An absent extra is fine and gives an empty number, but a present one must
                      // be text.
                      if (isGiven(s.extra) && !isText(s.extra))
                          typeMismatch(QStringLiteral("extra of /verify-otp"), s.extra, QStringLiteral("text"));
                      return page("OtpScreen", {{"mobileNumber", isGiven(s.extra) ? s.extra.toString() : QString()}});
                  },
                  {}};
    r << RouteDef{"/pin-setup",
                  [](const RouteState& s) {
                      // Comparing the optional with true makes an absent or non-boolean isReset
                      // count as false.
                      const bool reset = isMap(s.extra) && boolean(toMap(s.extra), "isReset") == true;
                      return page("PinSetupScreen", {{"isReset", reset}});
                  },
                  {}};
    r << plain("/pin-unlock", "PinUnlockScreen");
    r << plain("/dashboard", "DashboardScreen");
    // ":id" comes last among the children; placed earlier, it would take /customers/add as the
    // customer with id "add".
    r << RouteDef{"/customers",
                  [](const RouteState&) { return page("CustomerListScreen"); },
                  {plain("add", "AddCustomerScreen"),
                   detailRoute("transaction-detail", DetailKind::transactionNoParty, memory),
                   RouteDef{":id", [](const RouteState& s) { return page("CustomerDetailScreen", {{"customerId", pathId(s)}}); }, {}}}};
    r << RouteDef{"/party", [](const RouteState& s) { return page("PartyScreen", {{"initialTab", partyTab(s)}}); }, {}};
    r << plain("/all-transactions", "AllTransactionsScreen");
    // Must stay ahead of /banks/:id, which would otherwise read "add" as a bank id.
    r << plain("/banks/add", "AddBankScreen");
    r << RouteDef{"/banks/:id", [](const RouteState& s) { return page("BankDetailScreen", {{"bankId", pathId(s)}}); }, {}};
    r << idDetail("/bank-detail", "BankDetailScreen", "bankId", "bankId");
    r << idDetail("/customer-detail", "CustomerDetailScreen", "customerId", "customerId");
    r << idDetail("/supplier-detail", "SupplierDetailScreen", "supplierId", "supplierId");
    r << plain("/vouchers", "VoucherListScreen");
    r << RouteDef{"/vouchers/entry",
                  [](const RouteState& s) {
                      QVariantMap a;
                      if (isMap(s.extra)) {
                          const QVariantMap m = toMap(s.extra);
                          // The type is forwarded whatever its kind, while the voucher is taken
                          // only as a VoucherModel record.
                          if (isGiven(m.value("initialType")))
                              a.insert("initialType", m.value("initialType"));
                          if (isRecord(m.value("initialVoucher"), "tv::VoucherModel"))
                              a.insert("initialVoucher", m.value("initialVoucher"));
                      }
                      return page("VoucherEntryScreen", a);
                  },
                  {}};
    r << RouteDef{"/vouchers/detail/:id", [](const RouteState& s) { return page("VoucherDetailScreen", {{"voucherId", pathId(s)}}); }, {}};
    r << plain("/vouchers/reports", "VoucherReportsScreen");
    r << plain("/partnership", "PartnershipMainScreen");
    r << plain("/cash_book", "CashBookScreen");
    r << plain("/voice-entry", "VoiceEntryScreen");
    r << RouteDef{"/add-transaction", addTransaction, {}};
    r << RouteDef{"/add_expense_entry", addExpenseEntry, {}};
    r << plain("/pos", "POSBillingScreen");
    r << plain("/cart_checkout", "CartCheckoutScreen");
    r << RouteDef{"/pos_payment", posPayment, {}};
    r << RouteDef{"/bill_book", [](const RouteState&) { return page("BillBookScreen", {{"showAppBar", true}, {"showBottomBar", true}}); }, {}};
    r << plain("/create_new_bill", "CreateNewBillScreen");
    // The clock is read inside the lambda, at each build, so an undated bill gets the time of its
    // own navigation and not the time the table was made.
    r << RouteDef{"/bill_preview", [](const RouteState& s) { return billPreview(s, Clock::instance().now()); }, {}};
    r << RouteDef{"/inventory",
                  [](const RouteState&) { return page("InventoryScreen"); },
                  {RouteDef{"add",
                            [](const RouteState& s) {
                                QVariantMap a = optionalRecord(s.extra, "product", "tv::ProductModel");
                                // The barcode is read independently of the product, so either can
                                // be given without the other.
                                if (isMap(s.extra))
                                    if (auto code = text(toMap(s.extra), "initialBarcode"))
                                        a.insert("initialBarcode", *code);
                                return page("AddInventoryScreen", a);
                            },
                            {}},
                   plain("bulk-entry", "QuickStockEntryScreen")}};
    r << RouteDef{"/barcode-studio", [](const RouteState& s) { return page("BarcodeStudioScreen", optionalRecord(s.extra, "product", "tv::ProductModel")); }, {}};
    r << plain("/pos-settings", "PosSettingsScreen");
    r << plain("/printer-studio", "PrinterStudioScreen");
    r << plain("/cashier-dashboard", "CashierDashboardScreen");
    r << RouteDef{"/staff_book",
                  [](const RouteState&) { return page("StaffBookScreen"); },
                  {RouteDef{"add",
                            [](const RouteState& s) {
                                // For the staff rows the extra is the record itself, not a map
                                // holding it under a key; the slip preview below is the exception.
                                return page("AddStaffScreen", isRecord(s.extra, "tv::StaffModel") ? QVariantMap{{"staff", s.extra}} : QVariantMap{});
                            },
                            {}},
                   RouteDef{"detail/:id",
                            [](const RouteState& s) {
                                // The id comes from the path in every case, so the page can open
                                // from the path alone; a StaffModel extra is added to it when
                                // present.
                                QVariantMap a{{"staffId", pathId(s)}};
                                if (isRecord(s.extra, "tv::StaffModel"))
                                    a.insert("staff", s.extra);
                                return page("StaffDetailScreen", a);
                            },
                            {}},
                   RouteDef{"salary_slip_generator",
                            [](const RouteState& s) {
                                // Here the record is mandatory: the path carries no id from which
                                // the staff member could be found.
                                if (!isRecord(s.extra, "tv::StaffModel"))
                                    typeMismatch(QStringLiteral("extra of /staff_book/salary_slip_generator"), s.extra, QStringLiteral("StaffModel"));
                                return page("SalarySlipGeneratorScreen", {{"staff", s.extra}});
                            },
                            {}},
                   RouteDef{"salary_slip_preview", salarySlipPreview, {}}}};
    r << plain("/expense_book", "ExpenseBookScreen");
    r << RouteDef{"/suppliers",
                  [](const RouteState&) { return page("SupplierListScreen"); },
                  {RouteDef{":id", [](const RouteState& s) { return page("SupplierDetailScreen", {{"supplierId", pathId(s)}}); }, {}}}};
    r << RouteDef{"/reports",
                  [](const RouteState&) { return page("ReportsScreen"); },
                  {plain("tax", "TaxReportScreen"), plain("profit_loss", "ProfitLossScreen")}};
    r << plain("/search", "SearchScreen");
    r << plain("/analytics", "AnalyticsScreen");
    r << plain("/money", "MoneyScreen");
    r << plain("/more", "MoreScreen");
    r << plain("/settings", "SettingsScreen");
    r << plain("/fbr-settings", "FbrSettingsScreen");
    r << plain("/help-support", "HelpSupportScreen");
    r << plain("/about-us", "AboutUsScreen");
    r << plain("/backup", "BackupScreen");
    r << plain("/admin", "AdminLoginScreen");
    r << plain("/admin/dashboard", "AdminDashboardScreen");
    r << plain("/installments", "InstallmentsScreen");
    r << plain("/reminders", "RemindersScreen");
    r << detailRoute("/transaction-detail", DetailKind::transaction, memory);
    r << detailRoute("/cash-entry-detail", DetailKind::cashEntry, memory);
    // Opens the same login page as /admin.
    r << plain("/admin/login", "AdminLoginScreen");
    return r;
}

} // namespace tv
