#include "accounting_reports.h"

#include "accounting_report_figures.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/services/financial_statements.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

namespace tv {

namespace {

const QColor kAccent{0x0F, 0x76, 0x6E};
const QColor kDark{0x1E, 0x29, 0x3B};
const QColor kBorder{0xCB, 0xD5, 0xE1};
const QColor kLightShade{0xF8, 0xFA, 0xFC};
const QColor kAmountGreen{0x2E, 0x7D, 0x32};
const QColor kAmountRed{0xC6, 0x28, 0x28};
const QColor kMutedGrey{0x64, 0x74, 0x8B};
const QColor kFaintGrey{0x94, 0xA3, 0xB8};

// Tables whose last two columns are amounts: those sit right, so their digits line up.
const QList<Qt::Alignment> kTwoAmountsLast{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};

// A table's amount cell: two decimals when above zero, else "-".
QString cell(Money amount)
{
    return amount.paisas() > 0 ? voucherAmountDigits(amount) : QStringLiteral("-");
}

QString text(const std::optional<QString>& value, const QString& fallback = {})
{
    return value && !value->isEmpty() ? *value : fallback;
}

class AccountingLayout {
public:
    AccountingLayout(const ReportKit& kit, const AccountingReportRequest& request, const AppLocale& locale)
        : m_kit(kit), m_request(request), m_locale(locale), m_pager(kit, headerInfo(request, locale)), m_width(m_pager.bodyWidth())
    {
    }

    ReportDocument finish()
    {
        addLetterhead();
        gap(16);
        switch (m_request.kind) {
        case AccountingReport::dayBook:
            addDayBook();
            break;
        case AccountingReport::cashBook:
        case AccountingReport::bankBook:
            addBook(m_request.kind == AccountingReport::cashBook);
            break;
        case AccountingReport::trialBalance:
            addTrialBalance();
            break;
        case AccountingReport::profitAndLoss:
            addProfitAndLoss();
            break;
        case AccountingReport::balanceSheet:
            addBalanceSheet();
            break;
        }
        gap(32);
        addSignatures();
        m_pager.addEndStamp();
        return m_pager.finish();
    }

private:
    static ReportHeaderInfo headerInfo(const AccountingReportRequest& request, const AppLocale& locale)
    {
        ReportHeaderInfo info;
        info.title = translate(locale, accountingReportTitle(request.kind));
        info.businessName = request.business.name;
        QDate first = request.today, last = request.today;
        if (request.kind == AccountingReport::dayBook)
            first = last = request.day;
        else if (request.kind == AccountingReport::cashBook || request.kind == AccountingReport::bankBook)
            first = request.start, last = request.end;
        info.start = QDateTime(first, QTime(0, 0));
        info.end = QDateTime(last, QTime(0, 0));
        return info;
    }

    QString words(const QString& english) const { return translate(m_locale, english); }

    void gap(qreal height)
    {
        ReportBlock space;
        space.size = QSizeF(m_width, height);
        m_pager.add(space);
    }

    QString periodLine() const
    {
        switch (m_request.kind) {
        case AccountingReport::dayBook:
            return words(QStringLiteral("Date: ")) + reportDayText(m_request.day);
        case AccountingReport::cashBook:
        case AccountingReport::bankBook:
            return words(QStringLiteral("Period: ")) + reportDayText(m_request.start) + words(QStringLiteral(" to "))
                + reportDayText(m_request.end);
        case AccountingReport::profitAndLoss:
            return words(QStringLiteral("For Period Ended: ")) + reportDayText(m_request.today);
        case AccountingReport::trialBalance:
        case AccountingReport::balanceSheet:
            break;
        }
        return words(QStringLiteral("As of: ")) + reportDayText(m_request.today);
    }

    // The business at the left, the report's title and period at the right, over an accent rule.
    void addLetterhead()
    {
        const AccountingLetterhead& b = m_request.business;
        const qreal half = m_width / 2 - 8;
        ReportBlock left;
        qreal y = 0;
        auto stack = [](ReportBlock& into, const ReportBlock& part, qreal& at, qreal x) {
            into.place(part, QPointF(x, at));
            at += part.size.height();
        };
        stack(left, m_kit.text(b.name.toUpper(), ReportFontRole::bold, 16, kAccent, half), y, 0);
        if (!b.address.isEmpty())
            stack(left, m_kit.text(b.address, ReportFontRole::regular, 9, kDark, half), y, 0);
        if (!b.phone.isEmpty())
            stack(left, m_kit.text(words(QStringLiteral("Phone: ")) + b.phone, ReportFontRole::regular, 9, kDark, half), y, 0);

        ReportBlock right;
        qreal ry = 0;
        const auto rightAligned = [&](const ReportBlock& part) { stack(right, part, ry, half - part.size.width()); };
        rightAligned(m_kit.text(words(accountingReportTitle(m_request.kind)).toUpper(), ReportFontRole::bold, 13, kDark, half));
        ry += 2;
        rightAligned(m_kit.text(periodLine(), ReportFontRole::regular, 9, kMutedGrey, half));
        rightAligned(m_kit.text(words(QStringLiteral("Generated via Talvoro")), ReportFontRole::regular, 8, kFaintGrey, half));

        ReportBlock head;
        head.place(left, QPointF(0, 0));
        head.place(right, QPointF(m_width - half, 0));
        const qreal top = std::max(y, ry) + 6;
        head.add(ReportRect{QRectF(0, top, m_width, 2), kAccent});
        head.size = QSizeF(m_width, top + 2 + 12);
        m_pager.add(head);
    }

    void addDayBook()
    {
        QList<QStringList> rows;
        rows.reserve(m_request.dayRows.size() + 1);
        bool anyUncounted = false;
        int n = 0;
        for (const DayBookRow& row : m_request.dayRows) {
            const VoucherModel& v = row.voucher;
            QString number = v.voucherNumber;
            if (!countsInDayBook(row)) {
                number += QStringLiteral(" (") + dayBookMark(row, m_locale) + u')';
                anyUncounted = true;
            }
            rows.append({QString::number(++n), number, row.entryAccount.value_or(QString()),
                         text(v.partyName, text(v.narration, QStringLiteral("-"))), cell(row.debit.value_or(Money())),
                         cell(row.credit.value_or(Money()))});
        }
        const BookTotals totals = dayBookTotals(m_request.dayRows);
        rows.append({{}, {}, words(QStringLiteral("TOTALS")), {}, voucherAmountDigits(totals.debit), voucherAmountDigits(totals.credit)});
        m_pager.addTable({QStringLiteral("#"), words(QStringLiteral("Voucher No")), words(QStringLiteral("Account / Particulars")),
                          words(QStringLiteral("Party / Narration")), words(QStringLiteral("Debit (PKR)")), words(QStringLiteral("Credit (PKR)"))},
                         rows, {1, 3, 4, 4, 3, 3}, kTwoAmountsLast, ReportPager::TableHeader::everyPage);
        if (anyUncounted) {
            gap(6);
            m_pager.add(m_kit.text(words(QStringLiteral("Vouchers not yet approved are listed, marked with their status, but not counted in the totals.")), ReportFontRole::regular, 8,
                                   kMutedGrey, m_width));
        }
    }

    void addBook(bool cash)
    {
        QList<QStringList> rows;
        rows.reserve(m_request.bookLines.size() + 1);
        int n = 0;
        for (const VoucherBookLine& line : m_request.bookLines) {
            const QString date = line.entry.entryDate.isValid() ? line.entry.entryDate.toString(Qt::ISODate).left(10) : QString();
            const QString particulars = cash ? line.entry.accountName : text(line.partyName, line.entry.accountName);
            rows.append({QString::number(++n), date, line.voucherNumber, particulars, cell(line.entry.debit), cell(line.entry.credit)});
        }
        const BookTotals totals = bookLineTotals(m_request.bookLines);
        rows.append({{}, {}, words(QStringLiteral("TOTALS")), words(QStringLiteral("Net: ")) + voucherAmountText(totals.net()),
                     voucherAmountDigits(totals.debit), voucherAmountDigits(totals.credit)});
        const QStringList titles = cash ? QStringList{QStringLiteral("#"), words(QStringLiteral("Date")), words(QStringLiteral("Voucher No")),
                                                      words(QStringLiteral("Particulars / Account")), words(QStringLiteral("Receipts (In)")),
                                                      words(QStringLiteral("Payments (Out)"))}
                                        : QStringList{QStringLiteral("#"), words(QStringLiteral("Date")), words(QStringLiteral("Voucher No")),
                                                      words(QStringLiteral("Particulars / Party")), words(QStringLiteral("Deposits (In)")),
                                                      words(QStringLiteral("Withdrawals (Out)"))};
        m_pager.addTable(titles, rows, {1, 3, 3, 5, 3, 3}, kTwoAmountsLast, ReportPager::TableHeader::everyPage);
    }

    void addTrialBalance()
    {
        QList<QStringList> rows;
        rows.reserve(m_request.trialRows.size() + 1);
        for (const TrialBalanceRow& row : m_request.trialRows)
            rows.append({row.accountName, trialBalanceTypeText(row, m_locale), cell(row.totalDebit),
                         cell(row.totalCredit)});
        const TrialBalanceTotals totals = financialStatements(m_request.trialRows).trialBalance;
        const QString state = totals.balanced() ? words(QStringLiteral("BALANCED")) : words(QStringLiteral("DISCREPANCY"));
        rows.append({words(QStringLiteral("TOTALS")) + QStringLiteral(" (") + state + u')', {}, voucherAmountDigits(totals.debit),
                     voucherAmountDigits(totals.credit)});
        m_pager.addTable({words(QStringLiteral("Account Title")), words(QStringLiteral("Account Type")), words(QStringLiteral("Debit Balance (PKR)")),
                          words(QStringLiteral("Credit Balance (PKR)"))},
                         rows, {5, 3, 3, 3}, {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight},
                         ReportPager::TableHeader::everyPage);
        if (!totals.balanced()) {
            gap(6);
            m_pager.add(m_kit.text(words(QStringLiteral("Difference: ")) + voucherAmountText(totals.difference().abs()), ReportFontRole::bold,
                                   10, kAmountRed, m_width));
        }
    }

    // A label at the left and its amount at the right, 2 points above and below.
    ReportBlock line(const QString& label, Money amount, ReportFontRole role = ReportFontRole::regular, const QColor& amountColour = kDark,
                     qreal points = 10) const
    {
        const ReportBlock left = m_kit.text(label, role, points, kDark, m_width * 0.65);
        const ReportBlock right = m_kit.text(voucherAmountText(amount), role, points, amountColour, m_width * 0.33);
        ReportBlock row;
        row.place(left, QPointF(0, 2));
        row.place(right, QPointF(m_width - right.size.width(), 2));
        row.size = QSizeF(m_width, std::max(left.size.height(), right.size.height()) + 4);
        return row;
    }

    void section(const QString& title)
    {
        ReportBlock block = m_kit.text(title, ReportFontRole::bold, 11, kAccent, m_width);
        block.size.rheight() += 4;
        m_pager.add(block);
    }

    void divider()
    {
        ReportBlock rule;
        rule.add(ReportLine{QPointF(0, 3), QPointF(m_width, 3), kBorder, 0.8});
        rule.size = QSizeF(m_width, 6);
        m_pager.add(rule);
    }

    void lines(const QList<StatementLine>& of)
    {
        for (const StatementLine& l : of)
            m_pager.add(line(l.accountName, l.amount));
    }

    // The result in a light box: label at the left, amount at the right.
    void resultBox(const QString& label, Money amount)
    {
        const QColor colour = amount.isNegative() ? kAmountRed : kAmountGreen;
        const ReportBlock left = m_kit.text(label, ReportFontRole::bold, 12, kDark, m_width * 0.6);
        const ReportBlock right = m_kit.text(voucherAmountText(amount), ReportFontRole::bold, 13, colour, m_width * 0.35);
        const qreal inner = std::max(left.size.height(), right.size.height());
        ReportBlock box;
        box.add(ReportRect{QRectF(0, 0, m_width, inner + 20), kLightShade, kBorder, 0.8, 6});
        box.place(left, QPointF(10, 10 + (inner - left.size.height()) / 2));
        box.place(right, QPointF(m_width - 10 - right.size.width(), 10 + (inner - right.size.height()) / 2));
        box.size = QSizeF(m_width, inner + 20);
        m_pager.add(box);
    }

    void addProfitAndLoss()
    {
        const ProfitAndLoss pl = financialStatements(m_request.trialRows).profitAndLoss;
        section(words(QStringLiteral("OPERATING REVENUE")));
        lines(pl.revenue);
        divider();
        m_pager.add(line(words(QStringLiteral("Total Operating Revenue")), pl.totalRevenue, ReportFontRole::bold, kAmountGreen));
        gap(16);
        section(words(QStringLiteral("OPERATING EXPENSES")));
        lines(pl.expenses);
        divider();
        m_pager.add(line(words(QStringLiteral("Total Operating Expenses")), pl.totalExpenses, ReportFontRole::bold, kAmountRed));
        gap(16);
        resultBox(words(QStringLiteral("NET PROFIT / (LOSS)")), pl.netResult());
    }

    void addBalanceSheet()
    {
        const BalanceSheet bs = financialStatements(m_request.trialRows).balanceSheet;
        section(words(QStringLiteral("ASSETS")));
        lines(bs.assets);
        divider();
        m_pager.add(line(words(QStringLiteral("Total Assets")), bs.totalAssets, ReportFontRole::bold, kAmountGreen));
        gap(16);
        // Equity sorts before liability in the trial balance, and keeps that order here.
        section(words(QStringLiteral("LIABILITIES & EQUITY")));
        lines(bs.equity);
        lines(bs.liabilities);
        m_pager.add(line(words(QStringLiteral("Net Profit / (Loss)")), bs.netResult, ReportFontRole::regular,
                         bs.netResult.isNegative() ? kAmountRed : kDark));
        divider();
        m_pager.add(line(words(QStringLiteral("Total Liabilities & Equity")), bs.totalLiabilitiesAndEquity(), ReportFontRole::bold, kDark));
        gap(10);
        const QString check = bs.balances()
            ? words(QStringLiteral("Balanced: Total Assets equal Total Liabilities & Equity."))
            : words(QStringLiteral("Not balanced: Total Assets differ from Total Liabilities & Equity by %1")).arg(voucherAmountText(bs.difference()));
        m_pager.add(m_kit.text(check, ReportFontRole::bold, 10, bs.balances() ? kAmountGreen : kAmountRed, m_width));
    }

    void addSignatures()
    {
        const ReportBlock prepared = m_kit.text(words(QStringLiteral("Prepared By (Accountant)")), ReportFontRole::regular, 9, kDark, 200);
        const ReportBlock signature = m_kit.text(words(QStringLiteral("Authorized Signature / Seal")), ReportFontRole::regular, 9, kDark, 200);
        ReportBlock row;
        row.add(ReportLine{QPointF(0, 0.5), QPointF(140, 0.5), kFaintGrey, 1});
        row.add(ReportLine{QPointF(m_width - 140, 0.5), QPointF(m_width, 0.5), kFaintGrey, 1});
        row.place(prepared, QPointF(0, 5));
        row.place(signature, QPointF(m_width - signature.size.width(), 5));
        row.size = QSizeF(m_width, 5 + std::max(prepared.size.height(), signature.size.height()));
        m_pager.add(row);
    }

    const ReportKit& m_kit;
    const AccountingReportRequest& m_request;
    const AppLocale& m_locale;
    ReportPager m_pager;
    qreal m_width;
};

} // namespace

QString accountingReportTitle(AccountingReport kind)
{
    switch (kind) {
    case AccountingReport::dayBook:
        return QStringLiteral("Daily Transaction Register (Day Book)");
    case AccountingReport::cashBook:
        return QStringLiteral("Cash Book Statement");
    case AccountingReport::bankBook:
        return QStringLiteral("Bank Book Statement");
    case AccountingReport::trialBalance:
        return QStringLiteral("Trial Balance Statement");
    case AccountingReport::profitAndLoss:
        return QStringLiteral("Statement of Profit & Loss");
    case AccountingReport::balanceSheet:
        return QStringLiteral("Balance Sheet Statement");
    }
    return {};
}

QString accountingReportFileName(const AccountingReportRequest& r)
{
    switch (r.kind) {
    case AccountingReport::dayBook:
        return QStringLiteral("Day_Book_%1_%2_%3.pdf").arg(r.day.year()).arg(r.day.month()).arg(r.day.day());
    case AccountingReport::cashBook:
        return QStringLiteral("Cash_Book_%1_%2.pdf").arg(r.start.year()).arg(r.start.month());
    case AccountingReport::bankBook:
        return QStringLiteral("Bank_Book_%1_%2.pdf").arg(r.start.year()).arg(r.start.month());
    case AccountingReport::trialBalance:
        return QStringLiteral("Trial_Balance_%1.pdf").arg(r.today.year());
    case AccountingReport::profitAndLoss:
        return QStringLiteral("Profit_Loss_%1.pdf").arg(r.today.year());
    case AccountingReport::balanceSheet:
        return QStringLiteral("Balance_Sheet_%1.pdf").arg(r.today.year());
    }
    return {};
}

ReportDocument layOutAccountingReport(const ReportKit& kit, const AccountingReportRequest& request, const AppLocale& locale)
{
    return AccountingLayout(kit, request, locale).finish();
}

QCoro::Task<ReportDocument> buildAccountingReportDoc(AccountingReportRequest request)
{
    // The language and theme are read here, on the interface's thread; the worker is given them.
    const AppLocale locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    ReportKit kit(reportTheme());
    auto work = [kit = std::move(kit), request = std::move(request), locale] { return layOutAccountingReport(kit, request, locale); };
    ReportDocument doc = co_await runInBackground(std::move(work));
    co_return doc;
}

} // namespace tv
