#pragma once
// One voucher as an A4 document: the business's letterhead, the voucher's title, number, date and
// status, the party or account, its lines (items, ledger lines or one amount), the amount in words,
// the summary and four signature lines. Long vouchers flow onto further pages, the table's header
// repeated on each, so every line is printed; the summary and signatures follow the last line.
#include "core/documents/report_document.h"
#include "features/vouchers/models/voucher_model.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tv {

class ReportKit;

struct VoucherLetterhead {
    QString name;
    QString phone;
    QString address;
};

// 2 cm on every side, as the paper voucher books have it.
inline constexpr qreal kPrintedVoucherMargin = 56.69;

// Pure layout on the kit's bundled faces; runs on any thread. The document's own words are in
// the given language; names, numbers and amounts print as stored.
ReportDocument layOutPrintedVoucher(const ReportKit& kit, const VoucherModel& voucher, const VoucherLetterhead& business,
                                    const AppLocale& locale = {});

// The PDF's bytes, laid out and painted on the report thread in the given language. Throws
// with the reason when the document cannot be made.
QCoro::Task<QByteArray> printedVoucherPdf(VoucherModel voucher, VoucherLetterhead business, AppLocale locale);
// The same in the language the user chose.
QCoro::Task<QByteArray> printedVoucherPdf(VoucherModel voucher, VoucherLetterhead business);

// "<voucher number>.pdf"; "voucher.pdf" for a voucher not numbered yet.
QString printedVoucherFileName(const VoucherModel& voucher);

} // namespace tv
