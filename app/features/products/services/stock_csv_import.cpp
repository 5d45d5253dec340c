#include "stock_csv_import.h"

#include "core/utils/shop_sizes.h"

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

// A text file holds no NUL byte and, past tabs and line breaks, hardly a control character; a
// picture, a workbook or a PDF holds plenty of both.
bool looksLikeText(const QByteArray& content)
{
    qsizetype controls = 0;
    for (const char byte : content) {
        const auto b = static_cast<unsigned char>(byte);
        if (b == 0)
            return false;
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v')
            ++controls;
    }
    return controls * 100 <= content.size();
}

bool blank(const CsvRecord& r)
{
    for (const QString& cell : r.cells)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

// Where the record after one starts: its position in the text and its line.
struct RecordEnd {
    qsizetype next = 0;
    int line = 0;
};

// Just past the line break after `from`, or the text's end.
qsizetype afterLineBreak(const QString& text, qsizetype from)
{
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n; ++i) {
        if (text[i] == u'\n')
            return i + 1;
        if (text[i] == u'\r')
            return i + 1 < n && text[i + 1] == u'\n' ? i + 2 : i + 1;
    }
    return n;
}

// The record that starts at `from` on `line`. A stray quote spoils only its own record: reading
// goes on from the record's second line, so one bad name never takes the rows after it along.
CsvRecord readRecord(const QString& text, qsizetype from, int line, RecordEnd& end)
{
    CsvRecord record{line, {}};
    QString cell;
    bool quoted = false;  // inside a quoted cell
    bool spanned = false; // the quoted cell holds a line break
    bool closed = false;  // the quoted cell closed
    int at = line;
    const qsizetype n = text.size();
    const auto stray = [&] {
        end = RecordEnd{afterLineBreak(text, from), line + 1};
        return CsvRecord{line, {}, true};
    };
    for (qsizetype i = from; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                    closed = true;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n'))) {
                    ++at;
                    spanned = true;
                }
                cell += c;
            }
            continue;
        }
        if (c == u',') {
            record.cells << cell;
            cell.clear();
            closed = false;
            spanned = false;
        } else if (c == u'\r' || c == u'\n') {
            record.cells << cell;
            end = RecordEnd{c == u'\r' && i + 1 < n && text[i + 1] == u'\n' ? i + 2 : i + 1, at + 1};
            return record;
        } else if (closed && spanned && c != u' ' && c != u'\t') {
            // Text after a quote that closed lines later: the opening quote was a stray one and
            // the "cell" is rows of the file. On one line ("Lux" Soap) the text just follows.
            return stray();
        } else if (c == u'"' && cell.trimmed().isEmpty()) {
            cell.clear();
            quoted = true;
            spanned = false;
        } else {
            cell += c;
        }
    }
    if (quoted)
        return stray();
    record.cells << cell;
    end = RecordEnd{n, at};
    return record;
}

} // namespace

QList<CsvRecord> csvRecords(const QString& text)
{
    QList<CsvRecord> out;
    qsizetype from = 0;
    int line = 1;
    while (from < text.size()) {
        RecordEnd end;
        out << readRecord(text, from, line, end);
        from = end.next;
        line = end.line;
    }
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
    ParsedFile out;
    if (!looksLikeText(content)) {
        out.notText = true;
        return out;
    }
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QList<CsvRecord> records = csvRecords(text);
    if (records.size() < 2) {
        out.tooShort = true;
        return out;
    }
    const int total = int(records.size()) - 1;
    for (qsizetype i = 1; i < records.size(); ++i) {
        if (progress && i % kProgressEvery == 0)
            progress(int(i), total);
        const CsvRecord& r = records[i];
        if (r.strayQuote) {
            out.skipped << SkippedRow{r.line, RowFault::strayQuote};
            continue;
        }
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
        bool tooLarge = false;
        bool tooLong = false;
        const auto boundedText = [&](int at) {
            std::optional<QString> t = textCell(r.cells, at);
            if (t && t->size() > shop_sizes::kLongestText)
                tooLong = true;
            return t;
        };
        const auto numberCell = [&](int at) -> std::optional<double> {
            const std::optional<QString> t = textCell(r.cells, at);
            if (!t)
                return std::nullopt;
            const std::optional<double> value = plainNumber(*t);
            if (!value)
                unreadable = true;
            else if (std::abs(*value) > shop_sizes::kLargestNumber)
                tooLarge = true;
            return value;
        };
        // A price keeps the decimal written (99.99, not 99).
        const auto priceCell = [&](int at) -> std::optional<Money> {
            const std::optional<double> value = numberCell(at);
            if (!value || std::abs(*value) > shop_sizes::kLargestNumber)
                return std::nullopt;
            const std::optional<Money> amount = Money::fromText(*textCell(r.cells, at));
            if (!amount)
                tooLarge = true;
            return amount;
        };
        row.name = *boundedText(0);
        row.barcode = boundedText(1);
        row.sku = boundedText(2);
        row.purchasePrice = priceCell(3);
        const std::optional<Money> selling = priceCell(4);
        row.wholesalePrice = priceCell(5);
        row.openingStock = numberCell(6);
        row.category = boundedText(7);
        row.brand = boundedText(8);
        row.unit = boundedText(9);
        row.rack = boundedText(10);
        static_assert(kCells == 11, "the cells after the rack are ignored");
        if (unreadable || tooLarge || tooLong) {
            out.skipped << SkippedRow{r.line, unreadable ? RowFault::unreadableNumber : tooLarge ? RowFault::numberTooLarge : RowFault::textTooLong};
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
