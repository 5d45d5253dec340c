/*
 * Groups expense entries into totals and rows, then lays the result out as pages. The first
 * function does the sorting and adding without touching fonts or pages: an entry in the range
 * counts once in the grand total, once under an account name and, if its account is known, once in
 * that account's section. The second function prints that result in the same order and adds
 * nothing up itself. Money out and money in stay in separate sums throughout, and the net is taken
 * from them only when it is printed.
 */
#include "expense_summary_report.h"

#include "core/documents/report_kit.h"
#include "core/documents/report_pager.h"
#include "core/documents/report_theme.h"

namespace tv {

namespace {

const QColor kOutColour{0xF4, 0x43, 0x36};
const QColor kInColour{0x1B, 0x7A, 0x3A};

} // namespace

ExpenseSummaryContent expenseSummaryContent(const QList<ExpenseAccountModel>& accounts, const QList<ExpenseEntryModel>& entries,
                                            const ReportDateRange& range)
{
    // The first account of an id is the entry's; accounts of one name share a summary row.
    QHash<QString, qsizetype> accountAt;
    // Each name is entered before an entry is counted, so the rows follow the accounts' order and
    // not the order in which the entries happen to come.
    NamedTotals byName;
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (!accountAt.contains(accounts[i].id))
            accountAt.insert(accounts[i].id, i);
        byName.of(accounts[i].name);
    }
    const QString& uncategorized = kUncategorizedAccount;
    byName.of(uncategorized);

    ExpenseSummaryContent content;
    // Runs parallel to accounts, so an index from accountAt fits both lists. A later account that
    // repeats an id gets no rows here, and its empty section is dropped at the end.
    QList<ExpenseAccountSection> sections(accounts.size());
    for (const ExpenseEntryModel& entry : entries) {
        if (!inExpenseRange(entry, range))
            continue;
        ExpenseReportRow row = expenseReportRow(entry);
        // Counted before the account is looked up, so the grand total also holds entries whose
        // account is unknown.
        addToTotals(content.total, row.cashIn, row.amount);
        const auto at = accountAt.constFind(entry.expenseAccountId);
        if (at == accountAt.constEnd()) {
            addToTotals(byName.of(uncategorized), row.cashIn, row.amount);
            continue;
        }
        // Summed by name, while sections go by account: two accounts called "Travel" with 100 and
        // 50 out give one summary row of 150 but two sections.
        addToTotals(byName.of(accounts[*at].name), row.cashIn, row.amount);
        ExpenseAccountSection& section = sections[*at];
        addToTotals(section.totals, row.cashIn, row.amount);
        // The row is moved away here, so its amount and direction have to be read before this
        // line.
        section.rows.append(std::move(row));
    }
    // Tests both sums and not the net: a name with 500 in and 500 out nets to zero but still moved
    // money, so its row stays.
    for (const NamedExpenseTotals& named : byName.list()) {
        if (!named.totals.in.isZero() || !named.totals.out.isZero())
            content.accounts.append(named);
    }
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (sections[i].rows.isEmpty())
            continue;
        sections[i].accountName = accounts[i].name;
        content.sections.append(std::move(sections[i]));
    }
    return content;
}

ReportDocument layOutExpenseSummary(const ReportKit& kit, const ReportHeaderInfo& header, const QString& currencySymbol,
                                    const ExpenseSummaryContent& content)
{
    const auto amount = [&currencySymbol](Money value) { return expensePrintedAmount(currencySymbol, value); };
    const auto column = [&](const QString& title) { return title + QStringLiteral(" (") + currencySymbol + u')'; };
    ReportPager pager(kit, header);
    const qreal width = pager.bodyWidth();

    // Money out is what the business spent; money in stands beside it, never inside it.
    pager.add(kit.text(QStringLiteral("Total Expenses: ") + amount(content.total.out), ReportFontRole::bold,
                       18, kOutColour, width));
    pager.add(kit.text(QStringLiteral("Total Cash In: ") + amount(content.total.in), ReportFontRole::bold,
                       13, kInColour, width));
    pager.add(kit.text(QStringLiteral("Net Balance: ") + amount(content.total.net()), ReportFontRole::bold,
                       13, kPdfDark, width));
    pager.add(ReportBlock{QSizeF(width, 16), {}});

    const QList<int> accountWeights{1, 4, 3, 3, 3};
    pager.add(kit.tableHeaderWithFlex({QStringLiteral("#"), QStringLiteral("Account Name"), column(QStringLiteral("Cash Out")),
                                       column(QStringLiteral("Cash In")), column(QStringLiteral("Net Balance"))},
                                      accountWeights, width));
    if (content.accounts.isEmpty())
        pager.add(kit.tableRowWithFlex({QStringLiteral("-"), kNoExpenseRows, {}, {}, {}}, accountWeights, width));
    // The printed number counts from 1 while i counts from 0, so the rows numbered 2, 4 and so on
    // get the alternate look.
    for (int i = 0; i < content.accounts.size(); ++i) {
        const NamedExpenseTotals& named = content.accounts[i];
        pager.add(kit.tableRowWithFlex({QString::number(i + 1), named.name, amount(named.totals.out), amount(named.totals.in),
                                        amount(named.totals.net())},
                                       accountWeights, width, i % 2 == 1));
    }
    // With no sections the summary is the whole report and takes the end stamp itself; otherwise
    // the stamp follows each section's totals.
    if (content.sections.isEmpty())
        pager.addEndStamp();

    const QList<int> entryWeights{1, 3, 3, 5, 2, 3};
    const QString in = QStringLiteral("Cash In");
    const QString out = QStringLiteral("Cash Out");
    for (const ExpenseAccountSection& section : content.sections) {
        // A copy for this section, so the new title, such as "Travel - Detailed Report", does not
        // reach the shared header.
        ReportHeaderInfo sectionHeader = header;
        sectionHeader.title = section.accountName + QStringLiteral(" - Detailed Report");
        pager.startSection(sectionHeader);
        pager.add(kit.tableHeaderWithFlex({QStringLiteral("#"), QStringLiteral("Date"), QStringLiteral("Category"),
                                           QStringLiteral("Description"), QStringLiteral("Type"),
                                           column(QStringLiteral("Amount"))},
                                          entryWeights, width));
        for (int i = 0; i < section.rows.size(); ++i) {
            const ExpenseReportRow& row = section.rows[i];
            pager.add(kit.tableRowWithFlex({QString::number(i + 1), expenseReportDate(row.date), row.category, row.description,
                                            row.cashIn ? in : out, amount(row.amount)},
                                           entryWeights, width, i % 2 == 1));
        }
        pager.addSummary({{QStringLiteral("Total Expenses"), amount(section.totals.out)},
                          {QStringLiteral("Total Cash In"), amount(section.totals.in)},
                          {QStringLiteral("Net Balance"), amount(section.totals.net())},
                          {QStringLiteral("Entries Count"), QString::number(section.rows.size())}});
        pager.addEndStamp();
    }
    return pager.finish();
}

} // namespace tv
