/*
 * Turns the rows of a caller's bill query into records in two passes. The first reads each bill's
 * own cells and collects the ids of the readable ones; the second fetches their lines in batches
 * and groups them by bill id. Both passes go through one cell reader that remembers the first cell
 * of a wrong kind, and such a cell drops the whole bill, whether it sits in the bill or in a line.
 * The column enums, the name tables and the select lists share one order, which must change
 * together.
 */
#include "invoice_bills.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>

namespace tv::invoice_bills {

namespace {

// The cells of the current row read as JsonRowReader reads a row map: null leaves the default,
// the wrong kind fails the record with its column's name.
class CellReader {
public:
    // Holds a reference to the row's cells, so a reader must not outlive the row callback it is
    // made in. The names are indexed by the same column numbers as the cells.
    CellReader(const SqliteCells& cells, const char* const* names) : m_cells(cells), m_names(names) {}

    bool isNull(int i) const { return m_cells.kind(i) == SqliteCells::Kind::null; }
    QString textAt(int i) const { return QString::fromUtf8(m_cells.bytes(i)); }
    // A blob counts as text; its bytes are decoded as UTF-8 like those of a text cell.
    bool isText(int i) const
    {
        const SqliteCells::Kind kind = m_cells.kind(i);
        return kind == SqliteCells::Kind::text || kind == SqliteCells::Kind::blob;
    }
    double numberAt(int i) const
    {
        // Callers rule out null and text first, since any kind but integer is read as a real here.
        return m_cells.kind(i) == SqliteCells::Kind::integer ? double(m_cells.integer(i)) : m_cells.real(i);
    }
    bool isNumber(int i) const
    {
        const SqliteCells::Kind kind = m_cells.kind(i);
        return kind == SqliteCells::Kind::integer || kind == SqliteCells::Kind::real;
    }

    void text(int i, std::optional<QString>& out)
    {
        if (isNull(i))
            return;
        if (!isText(i))
            return fail(i);
        out = textAt(i);
    }
    void text(int i, QString& out)
    {
        // Read through an optional so that a null or failed cell leaves the caller's default in
        // place instead of an empty string.
        std::optional<QString> read;
        text(i, read);
        if (read)
            out = *read;
    }
    // Numbers in their text form, as a row map's anyText gives them.
    void anyText(int i, QString& out)
    {
        // Never fails the record: a null cell simply keeps the default. The integer 42 becomes
        // "42", and 17 digits are enough to give a double back exactly.
        if (isText(i))
            out = textAt(i);
        else if (isNumber(i))
            out = QString::number(numberAt(i), 'g', 17);
    }
    void number(int i, double& out)
    {
        if (isNull(i))
            return;
        if (!isNumber(i))
            return fail(i);
        out = numberAt(i);
    }
    void integer(int i, int& out)
    {
        double read = 0;
        if (isNull(i))
            return;
        if (!isNumber(i))
            return fail(i);
        read = numberAt(i);
        // Clamped before the cast, because converting a double outside int's range is undefined:
        // 3e9 becomes 2147483647, and 2.9 is cut to 2.
        out = int(std::clamp(std::trunc(read), -2147483648.0, 2147483647.0));
    }
    void money(int i, std::optional<Money>& out)
    {
        if (isNull(i))
            return;
        // A number that fromDouble turns down fails the record just as a text cell does.
        const std::optional<Money> amount = isNumber(i) ? Money::fromDouble(numberAt(i)) : std::nullopt;
        if (!amount)
            return fail(i);
        out = amount;
    }
    void money(int i, Money& out)
    {
        std::optional<Money> read;
        money(i, read);
        if (read)
            out = *read;
    }
    // ISO-8601; anything else is no date, never a failure.
    std::optional<QDateTime> dateTime(int i) const
    {
        if (isNull(i))
            return std::nullopt;
        const QString text = isText(i) ? textAt(i) : QString::number(numberAt(i), 'g', 17);
        QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(text, Qt::ISODate);
        if (!when.isValid())
            return std::nullopt;
        return when;
    }

    bool finish(QString* error) const
    {
        // The caller's string is written only on failure, so it stays empty for a row that was
        // read in full.
        if (!m_failed.isEmpty() && error)
            *error = m_failed;
        return m_failed.isEmpty();
    }

private:
    void fail(int i)
    {
        // Only the first failing column is kept, so the readers can run on after a failure and
        // check once at the end.
        if (m_failed.isEmpty())
            m_failed = QString::fromLatin1(m_names[i]);
    }

    const SqliteCells& m_cells;
    const char* const* m_names;
    QString m_failed;
};

// Each entry is both the cell's position in the row and its index in kBillNames, so a column must
// be added at the same place in both. bColumnCount stays last because it sizes the table and the
// select list; a name left out would leave a null pointer at the table's end.
enum BillColumn {
    bId, bBusiness, bCustomer, bNumber, bTotal, bDiscount, bTax, bPaid, bReceived, bChange, bBank, bReference, bPartyName,
    bPartyPhone, bOtherCharges, bMethod, bNotes, bTier, bCashierName, bCashierSlot, bShift, bReturnedFrom, bStatus, bDue,
    bSignature, bMode, bFbrNumber, bFbrStatus, bFbrQr, bFbrPos, bFbrReportedBy, bFbrReportedByDevice, bCreated, bColumnCount
};

constexpr const char* kBillNames[bColumnCount] = {
    "id", "business_id", "customer_id", "invoice_number", "total_amount", "discount", "tax_amount", "paid_amount",
    "received_amount", "change_amount", "bank_name", "reference_no", "party_name", "party_phone", "other_charges",
    "payment_method", "notes", "price_tier", "cashier_name", "cashier_slot", "shift_id", "returned_from_invoice_id", "status",
    "due_date", "signature_url", "invoice_mode", "fbr_invoice_number", "fbr_status", "fbr_qr_code", "fbr_pos_id",
    "fbr_reported_by", "fbr_reported_by_device", "created_at"};

// lProductName must stay directly before the count: linesOf selects the names ahead of it from
// invoice_items and adds the joined product name as the next cell.
enum LineColumn {
    lId, lBill, lProduct, lName, lUnit, lImei, lBatch, lVariation, lQuantity, lUnitPrice, lTotal, lMultiplier, lDiscount, lTax,
    lSort, lProductName, lColumnCount
};

constexpr const char* kLineNames[lColumnCount] = {
    "id", "invoice_id", "product_id", "product_name", "unit_name", "imei_serial", "batch_number", "variation_id", "quantity",
    "unit_price", "total_price", "unit_multiplier", "discount_amount", "tax_amount", "sort_order",
    // The product's name stands in for the line's own: a failure names the line's column.
    "product_name"};

// With the alias "i" the list begins "i.id, i.business_id", in table order, which is what makes
// the enum values valid cell positions.
QByteArray columnList(const char* const* names, int count, const char* alias)
{
    QByteArray list;
    for (int i = 0; i < count; ++i) {
        if (i)
            list += ", ";
        list += QByteArray(alias) + '.' + names[i];
    }
    return list;
}

std::optional<InvoiceModel> billOf(const SqliteCells& cells, QString* error)
{
    CellReader read(cells, kBillNames);
    InvoiceModel bill;
    read.anyText(bId, bill.id);
    read.anyText(bBusiness, bill.businessId);
    read.anyText(bNumber, bill.invoiceNumber);
    // These texts start as the model's defaults, so a null cell converts back to the default
    // further down.
    QString paymentMethod = toText(bill.paymentMethod);
    QString priceTier = toText(bill.priceTier);
    QString status = toText(bill.status);
    QString invoiceMode = toText(bill.invoiceMode);
    read.anyText(bMethod, paymentMethod);
    read.anyText(bTier, priceTier);
    read.anyText(bStatus, status);

    read.text(bCustomer, bill.customerId);
    read.text(bBank, bill.bankName);
    read.text(bReference, bill.referenceNo);
    read.text(bPartyName, bill.partyName);
    read.text(bPartyPhone, bill.partyPhone);
    read.text(bNotes, bill.notes);
    read.text(bCashierName, bill.cashierName);
    read.text(bCashierSlot, bill.cashierSlot);
    read.text(bShift, bill.shiftId);
    read.text(bReturnedFrom, bill.returnedFromInvoiceId);
    read.text(bSignature, bill.signatureUrl);
    read.text(bMode, invoiceMode);
    read.text(bFbrNumber, bill.fbrInvoiceNumber);
    read.text(bFbrStatus, bill.fbrStatus);
    read.text(bFbrQr, bill.fbrQrCode);
    read.text(bFbrPos, bill.fbrPosId);
    read.text(bFbrReportedBy, bill.fbrReportedBy);
    read.text(bFbrReportedByDevice, bill.fbrReportedByDevice);

    read.money(bTotal, bill.totalAmount);
    read.money(bDiscount, bill.discount);
    read.money(bTax, bill.taxAmount);
    read.money(bPaid, bill.paidAmount);
    read.money(bOtherCharges, bill.otherCharges);
    read.money(bReceived, bill.receivedAmount);
    read.money(bChange, bill.changeAmount);
    // One check covers all the reads above. The conversions below it work on texts already known
    // to be readable.
    if (!read.finish(error))
        return std::nullopt;
    bill.paymentMethod = paymentMethodFromText(paymentMethod);
    // A stored method that does not survive the trip through the enum is kept word for word beside
    // it. Letter case and outer spaces do not count as a difference, and a blank text is not
    // recorded.
    if (!paymentMethod.trimmed().isEmpty() && toText(bill.paymentMethod).compare(paymentMethod.trimmed(), Qt::CaseInsensitive) != 0)
        bill.unknownPaymentMethod = paymentMethod;
    bill.priceTier = priceTierFromText(priceTier);
    bill.status = invoiceStatusFromText(status);
    bill.invoiceMode = invoiceModeFromText(invoiceMode);
    // Dates cannot fail a record, so they may be read after finish.
    bill.dueDate = read.dateTime(bDue);
    // A missing or unparsable created_at takes the app clock's present time, so the field is
    // filled either way.
    bill.createdAt = read.dateTime(bCreated).value_or(Clock::instance().now().toLocalTime());
    return bill;
}

std::optional<InvoiceItemModel> lineOf(const SqliteCells& cells, QString* error)
{
    CellReader read(cells, kLineNames);
    InvoiceItemModel line;
    read.anyText(lId, line.id);
    read.anyText(lBill, line.invoiceId);
    read.text(lProduct, line.productId);
    // A line sold before its product was renamed keeps what the bill said; a blank one shows the
    // product's current name.
    const bool blank = read.isNull(lName) || (read.isText(lName) && read.textAt(lName).trimmed().isEmpty());
    // With a blank name and no joined product name, the line's own cell is read as it is. A number
    // in the name cell is not blank, so it fails the line even when the product has a name.
    read.text(blank && !read.isNull(lProductName) ? lProductName : lName, line.productName);
    read.text(lUnit, line.unitName);
    read.text(lImei, line.imeiSerial);
    read.text(lBatch, line.batchNumber);
    read.text(lVariation, line.variationId);
    read.number(lQuantity, line.quantity);
    read.money(lUnitPrice, line.unitPrice);
    read.money(lTotal, line.totalPrice);
    read.number(lMultiplier, line.unitMultiplier);
    read.money(lDiscount, line.discountAmount);
    read.money(lTax, line.taxAmount);
    read.integer(lSort, line.sortOrder);
    if (!read.finish(error))
        return std::nullopt;
    return line;
}

// Bound variables of one IN list; far below SQLite's limit.
constexpr qsizetype kIdsPerStatement = 500;

// Three gives "?,?,?". Zero would give an empty list, but linesOf never asks for that, as its loop
// does not run without ids.
QByteArray placeholders(qsizetype n)
{
    QByteArray marks;
    marks.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        marks += i ? ",?" : "?";
    return marks;
}

// Both maps are keyed by bill id. A bill can be in both when some lines were read and one was not;
// read then goes by unreadable and drops it.
struct LinesByBill {
    QHash<QString, QList<InvoiceItemModel>> lines;
    QHash<QString, QString> unreadable;
};

LinesByBill linesOf(SqliteConnection& c, const QStringList& ids)
{
    // The left join keeps lines whose product is no longer in the table; their joined name is
    // null.
    static const QByteArray kSelect = "SELECT " + columnList(kLineNames, lProductName, "it") +
                                      ", p.name AS joined_product_name FROM invoice_items it "
                                      "LEFT JOIN products p ON p.id = it.product_id WHERE it.invoice_id IN (";
    LinesByBill out;
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        // 1200 ids make three statements of 500, 500 and 200. A bill's lines all come from one of
        // them, so their order holds.
        const QStringList some = ids.mid(from, kIdsPerStatement);
        // A missing sort order counts as 0, and rowid settles ties so that equal lines keep a
        // fixed order.
        const QByteArray sql = kSelect + placeholders(some.size()) +
                               ") AND coalesce(it._sync_status, '') <> 'pending_delete' "
                               "ORDER BY it.invoice_id, coalesce(it.sort_order, 0), it.rowid";
        c.eachRow(sql, QVariantList(some.cbegin(), some.cend()), [&out](const SqliteCells& cells) {
            QString error;
            std::optional<InvoiceItemModel> line = lineOf(cells, &error);
            // A line that failed has no record to ask, so its bill is taken from the raw cell.
            // Only the first failure of each bill is kept.
            const QString bill = line ? line->invoiceId : QString::fromUtf8(cells.bytes(lBill));
            if (line)
                out.lines[bill].append(std::move(*line));
            else if (!out.unreadable.contains(bill))
                out.unreadable.insert(bill, QStringLiteral("line ") + error);
        });
    }
    return out;
}

} // namespace

// Built during static initialisation, so a static initialiser in another source file must not
// count on it being filled.
const QByteArray kBillColumns = columnList(kBillNames, bColumnCount, "i");

BillRead read(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds)
{
    // Keeps readable and failed rows together in the statement's order until the lines are known.
    struct Header {
        std::optional<InvoiceModel> bill;
        QString id;
        QString error;
    };
    QList<Header> headers;
    QStringList ids;
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        Header h;
        h.bill = billOf(cells, &h.error);
        h.id = h.bill ? h.bill->id : QString::fromUtf8(cells.bytes(bId));
        // Only readable bills are looked up, so no lines are fetched for a bill that is dropped
        // anyway.
        if (h.bill)
            ids.append(h.id);
        headers.append(std::move(h));
    });
    LinesByBill lines = linesOf(c, ids);
    BillRead out;
    out.bills.reserve(ids.size());
    for (Header& h : headers) {
        // An empty text means readable: value gives one for a bill without bad lines, and a failed
        // header carries its column's name.
        QString error = h.bill ? lines.unreadable.value(h.id) : h.error;
        if (error.isEmpty()) {
            // Taking moves the lines out, so the statement must give each bill once; a second row
            // with the same id would find none left. A bill without lines gets an empty list.
            h.bill->items = lines.lines.take(h.id);
            out.bills.append(std::move(*h.bill));
        } else if (out.skipped++ == 0) {
            // The count rises for each dropped bill, but only the first sets the text, for example
            // "B7 (line quantity)".
            out.firstError = h.id + QStringLiteral(" (") + error + QLatin1Char(')');
        }
    }
    return out;
}

} // namespace tv::invoice_bills
