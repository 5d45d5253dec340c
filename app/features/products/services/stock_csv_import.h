#pragma once
// Reads a stock import file into product rows: CSV as spreadsheets write it (quoted cells that
// hold commas, doubled quotes and line breaks; UTF-8 with or without a byte-order mark), one
// header line that is skipped, then eleven cells per product by position. Rows that cannot be
// imported are kept with their line number and what is wrong with them; numbers and texts past
// a shop's sizes are among them. Pure: no store, no GUI.
#include "core/utils/money.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace tv::stock_csv {

// The cells of one record and the line of the file it starts on (1 is the first line).
struct CsvRecord {
    int line = 0;
    QStringList cells;
    // A quoted cell that never closes, or that closes lines later with text after its quote: the
    // record has no cells, and the next record starts on the line after its first.
    bool strayQuote = false;
};

// The records of the text; a line break inside quotes stays in its cell. A quote opens a quoted
// cell only at the cell's start; elsewhere it is a character (12" pipe). A final line break ends
// the last record and opens none.
QList<CsvRecord> csvRecords(const QString& text);

// One product as a row of the file gives it; an empty cell is none.
struct ImportRow {
    int line = 0;
    QString name;
    std::optional<QString> barcode;
    std::optional<QString> sku;
    std::optional<Money> purchasePrice;
    Money sellingPrice;
    std::optional<Money> wholesalePrice;
    std::optional<double> openingStock;
    std::optional<QString> category;
    std::optional<QString> brand;
    std::optional<QString> unit;
    std::optional<QString> rack;
};

enum class RowFault { noName, noSellingPrice, unreadableNumber, numberTooLarge, textTooLong, strayQuote };

struct SkippedRow {
    int line = 0;
    RowFault fault = RowFault::noName;
};

struct ParsedFile {
    // Fewer than a header and one more line.
    bool tooShort = false;
    // Bytes no text file holds (a picture, a workbook, a PDF): nothing was read.
    bool notText = false;
    QList<ImportRow> rows;
    QList<SkippedRow> skipped;
};

// A plain decimal number (optional sign, fraction and exponent); none for anything else, a
// currency sign or a thousands separator included.
std::optional<double> plainNumber(const QString& cell);

// The whole file; progress, when given, hears (rows read, rows in all) now and then.
ParsedFile parseStockCsv(const QByteArray& content, const std::function<void(int, int)>& progress = {});

} // namespace tv::stock_csv
