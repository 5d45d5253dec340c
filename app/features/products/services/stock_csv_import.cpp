#include "stock_csv_import.h"

#include <QtCore/QRegularExpression>

#include <cmath>

namespace tv::stock_csv {

namespace {

constexpr int kCells = 11;
constexpr int kProgressEvery = 500;

std::optional<QString> textCell(const QStringList& cells, int at)
{
    if (at >= cells.size())
        return std::nullopt;
    const QString cell = cells[at].trimmed();
    return cell.isEmpty() ? std::nullopt : std::optional<QString>(cell);
}

bool blank(const CsvRecord& r)
{
    for (const QString& cell : r.cells)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

QList<CsvRecord> csvRecords(const QString& text)
{
    QList<CsvRecord> out;
    CsvRecord current{1, {}};
    QString cell;
    bool quoted = false;     // inside a quoted cell
    bool cellStarted = false; // the record has a cell under way (also an empty one before a comma)
    int line = 1;
    const qsizetype n = text.size();
    const auto endRecord = [&] {
        current.cells << cell;
        out << current;
        cell.clear();
        current = CsvRecord{line, {}};
        cellStarted = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == u'"' && cell.trimmed().isEmpty()) {
            // A quote opens a quoted cell only at its start; elsewhere it is a character (12" pipe).
            cell.clear();
            quoted = true;
            cellStarted = true;
        } else if (c == u',') {
            current.cells << cell;
            cell.clear();
            cellStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++line;
            endRecord();
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (cellStarted || !cell.isEmpty() || quoted)
        endRecord();
    return out;
}

std::optional<double> plainNumber(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = cell.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ParsedFile parseStockCsv(const QByteArray& content, const std::function<void(int, int)>& progress)
{
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QList<CsvRecord> records = csvRecords(text);
    ParsedFile out;
    if (records.size() < 2) {
        out.tooShort = true;
        return out;
    }
    const int total = int(records.size()) - 1;
    for (qsizetype i = 1; i < records.size(); ++i) {
        if (progress && i % kProgressEvery == 0)
            progress(int(i), total);
        const CsvRecord& r = records[i];
        if (blank(r))
            continue;
        ImportRow row;
        row.line = r.line;
        row.name = textCell(r.cells, 0).value_or(QString());
        if (row.name.isEmpty()) {
            out.skipped << SkippedRow{r.line, RowFault::noName};
            continue;
        }
        bool unreadable = false;
        const auto numberCell = [&](int at) -> std::optional<double> {
            const std::optional<QString> t = textCell(r.cells, at);
            if (!t)
                return std::nullopt;
            const std::optional<double> value = plainNumber(*t);
            if (!value)
                unreadable = true;
            return value;
        };
        // A price keeps the decimal written (99.99, not 99); a number no amount can hold is unreadable.
        const auto priceCell = [&](int at) -> std::optional<Money> {
            if (!numberCell(at))
                return std::nullopt;
            const std::optional<Money> amount = Money::fromText(*textCell(r.cells, at));
            if (!amount)
                unreadable = true;
            return amount;
        };
        row.barcode = textCell(r.cells, 1);
        row.sku = textCell(r.cells, 2);
        row.purchasePrice = priceCell(3);
        const std::optional<Money> selling = priceCell(4);
        row.wholesalePrice = priceCell(5);
        row.openingStock = numberCell(6);
        row.category = textCell(r.cells, 7);
        row.brand = textCell(r.cells, 8);
        row.unit = textCell(r.cells, 9);
        row.rack = textCell(r.cells, 10);
        static_assert(kCells == 11, "the cells after the rack are ignored");
        if (unreadable) {
            out.skipped << SkippedRow{r.line, RowFault::unreadableNumber};
            continue;
        }
        if (!selling || !selling->isPositive()) {
            out.skipped << SkippedRow{r.line, RowFault::noSellingPrice};
            continue;
        }
        row.sellingPrice = *selling;
        out.rows << row;
    }
    if (progress)
        progress(total, total);
    return out;
}

} // namespace tv::stock_csv
