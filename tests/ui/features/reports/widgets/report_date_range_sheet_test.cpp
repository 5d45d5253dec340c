/*
 * Drives the sheet that asks for a report's date range, through the same coroutine call that a
 * page would make, inside a 400 by 800 window. openSheet() starts that call and returns the sheet;
 * the result lands in the fixture's answer once the sheet is applied or dismissed. In between, the
 * tests click the presets and the two day tiles, each of which opens a calendar picker of its own.
 * The clock is fixed, so the days can be compared exactly, and after each click settle() has to
 * run before its effect is checked.
 */
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "features/reports/widgets/report_date_range_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_notifier.h"
#include "support/fake_clock.h"
#include "support/render_png.h"
#include "ui/core/widgets/kit_test.h"
#include "ui/features/layout_faults.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

using Answer = std::optional<std::optional<ReportDateRange>>;

// Times are in UTC, so the comparisons do not depend on the zone of the machine.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

// Writes only when the sheet has closed, so the target must live as long as the sheet is open.
QCoro::Task<> answerInto(QWidget* context, Answer* answer)
{
    *answer = co_await showReportDateRangePicker(context);
}

class ReportDateRangeSheetTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Clock::setInstance(&clock);
        window.resize(400, 800);
        window.show();
    }
    void TearDown() override
    {
        Clock::setInstance(nullptr);
        KitTest::TearDown();
    }
    // The sheet is looked up as a child of the window, and null means it did not open. Before
    // opening another one, close the last and let it settle, or the search may find the old sheet.
    ReportDateRangeSheet* openSheet()
    {
        task.emplace(answerInto(&window, &answer));
        test::settle();
        return window.findChild<ReportDateRangeSheet*>();
    }

    // In January, so "Last Month" reaches into the year before.
    test::FakeClock clock{at(2026, 1, 15, 10, 0)};
    QWidget window;
    // The outer level is empty until the sheet has answered; the inner one is empty when it was
    // dismissed without a range.
    Answer answer;
    std::optional<QCoro::Task<>> task;
};

TEST_F(ReportDateRangeSheetTest, APresetThenGenerateAnswersItsWholeDays)
{
    ReportDateRangeSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    // The sheet starts with the last 30 days: 15 January less 30 days is 16 December.
    EXPECT_EQ(sheet->fromText()->text(), "16 Dec 2025");
    EXPECT_EQ(sheet->toText()->text(), "15 Jan 2026");

    QTest::mouseClick(sheet->presetChip(ReportDatePreset::lastMonth), Qt::LeftButton);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->fromText()->text(), "01 Dec 2025");
    EXPECT_EQ(sheet->toText()->text(), "31 Dec 2025");
    // A preset only fills in the two days. The sheet stays open and nothing is answered until the
    // button is pressed.
    EXPECT_FALSE(answer);

    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    test::settle();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (ReportDateRange{at(2025, 12, 1), at(2025, 12, 31, 23, 59, 59)}));
    EXPECT_FALSE(window.findChild<ReportDateRangeSheet*>());
}

TEST_F(ReportDateRangeSheetTest, UntouchedOrDismissed)
{
    ReportDateRangeSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    test::settle();
    ASSERT_TRUE(answer);
    // Left untouched, the range starts at the clock's time of day, 10:00, 30 days back, while a
    // preset starts at midnight. The end is the last second of the day in both cases.
    EXPECT_EQ(*answer, (ReportDateRange{at(2025, 12, 16, 10, 0), at(2026, 1, 15, 23, 59, 59)}));

    // Emptied so that the first answer cannot pass for the second.
    answer.reset();
    sheet = openSheet();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    test::settle();
    ASSERT_TRUE(answer);
    // An answer that holds no range, which differs from no answer at all.
    EXPECT_EQ(*answer, std::nullopt);
}

// Starts from 1 to 31 December and moves the first day to 3 January. That is past the last day, so
// the last day moves along to 3 January and the range becomes that single day, not a reversed one.
TEST_F(ReportDateRangeSheetTest, AFromDayAfterTheToDayCarriesTheToDayAlong)
{
    ReportDateRangeSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->presetChip(ReportDatePreset::lastMonth), Qt::LeftButton);

    QTest::mouseClick(sheet->fromTile(), Qt::LeftButton);
    test::settle();
    ASSERT_TRUE(sheet->picker());
    QCalendarWidget* calendar = sheet->pickerCalendar();
    // The calendar opens on the day its tile shows, and its limits run from 2020 to the clock's
    // today.
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 12, 1));
    EXPECT_EQ(calendar->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 1, 15));
    calendar->setSelectedDate(QDate(2026, 1, 3));
    sheet->picker()->accept();
    test::settle();
    EXPECT_FALSE(sheet->picker());
    EXPECT_EQ(sheet->fromText()->text(), "03 Jan 2026");
    EXPECT_EQ(sheet->toText()->text(), "03 Jan 2026");

    // A cancelled pick leaves the day as it was.
    QTest::mouseClick(sheet->toTile(), Qt::LeftButton);
    test::settle();
    ASSERT_TRUE(sheet->picker());
    sheet->pickerCalendar()->setSelectedDate(QDate(2026, 1, 10));
    sheet->picker()->reject();
    test::settle();
    EXPECT_EQ(sheet->toText()->text(), "03 Jan 2026");

    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    test::settle();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (ReportDateRange{at(2026, 1, 3), at(2026, 1, 3, 23, 59, 59)}));
}

TEST_F(ReportDateRangeSheetTest, PicturesLightAndDark)
{
    for (const bool dark : {false, true}) {
        useTheme(dark);
        const QString name = QStringLiteral("report_date_range_sheet_%1").arg(dark ? "dark" : "light");
        ReportDateRangeSheet* sheet = openSheet();
        ASSERT_TRUE(sheet);
        test::expectSoundLayout(name, window);
        test::expectSoundLayout(name, *sheet);
        const QString path = test::renderPng(window, name, 400, 800);
        QImage picture(path);
        QPainter p(&picture);
        // The sheet is grabbed by itself and painted over the saved picture of the window, which
        // is then written back to the same file. The painter has to end before the image is saved.
        p.drawPixmap(0, 0, sheet->grab());
        p.end();
        picture.save(path);
        if (!dark) {
            sheet->pickDate(true);
            test::settle();
            ASSERT_TRUE(sheet->picker());
            const QString pickerPath = test::renderPng(window, "report_date_picker", 400, 800);
            QImage withPicker(pickerPath);
            QPainter q(&withPicker);
            q.drawPixmap(0, 0, sheet->grab());
            // The picker is painted last so that it lies on top of the sheet.
            q.drawPixmap(0, 0, sheet->picker()->grab());
            q.end();
            withPicker.save(pickerPath);
            sheet->picker()->reject();
        }
        // Closed here so that the next round opens and finds a sheet of its own, built in the
        // other theme.
        sheet->reject();
        test::settle();
    }
}

// In Urdu the sheet, its quick choices and its date picker read Urdu, and its days are written
// with the language's month names.
TEST_F(ReportDateRangeSheetTest, SpeaksUrdu)
{
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    // Setting the language and handing it to the toolkit are two steps, and both come before the
    // sheet is built.
    AppLocalizationsDelegate::applyToToolkit(localeProvider().state());
    ReportDateRangeSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("sheetTitle")->text(), QStringLiteral("PDF رپورٹ ڈاؤن لوڈ کریں"));
    EXPECT_EQ(sheet->applyButton()->text(), QStringLiteral("PDF بنائیں اور ڈاؤن لوڈ کریں"));
    const struct {
        ReportDatePreset preset;
        QString shown;
    } chips[] = {
        {ReportDatePreset::today, QStringLiteral("آج")},           {ReportDatePreset::last7Days, QStringLiteral("پچھلے 7 دن")},
        {ReportDatePreset::last30Days, QStringLiteral("پچھلے 30 دن")}, {ReportDatePreset::thisMonth, QStringLiteral("اس مہینے")},
        {ReportDatePreset::lastMonth, QStringLiteral("پچھلا مہینہ")},  {ReportDatePreset::last3Months, QStringLiteral("پچھلے 3 مہینے")},
    };
    for (const auto& chip : chips)
        EXPECT_EQ(sheet->presetChip(chip.preset)->text(), chip.shown) << int(chip.preset);
    // The first day is 16 December, so the month's Urdu name must be there and its English short
    // form must not.
    EXPECT_TRUE(sheet->fromText()->text().contains(QStringLiteral("دسمبر"))) << sheet->fromText()->text().toStdString();
    EXPECT_FALSE(sheet->fromText()->text().contains(QStringLiteral("Dec")));
    QTest::mouseClick(sheet->fromTile(), Qt::LeftButton);
    test::settle();
    ASSERT_TRUE(sheet->picker());
    EXPECT_EQ(sheet->picker()->titleLabel()->text(), QStringLiteral("سے"));
    QStringList actions;
    for (const QPushButton* b : sheet->picker()->findChildren<QPushButton*>())
        actions << b->text();
    EXPECT_TRUE(actions.contains(QStringLiteral("منسوخ"))) << actions.join(u'|').toStdString();
    EXPECT_TRUE(actions.contains(QStringLiteral("ٹھیک ہے"))) << actions.join(u'|').toStdString();
    sheet->picker()->reject();
    test::settle();
    // The default locale is shared by the whole process, so it is put back along with the app's
    // language for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English));
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
