// The attendance dialog as the staff screens open it: the day's mark lit whatever form its code
// was stored in, each row's answer, and closing without a choice; and its pictures.
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "features/staff/widgets/staff_attendance_status_dialog.h"
#include "ui/features/chosen_language.h"
#include "support/qt_text_printer.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>

namespace tv {
namespace {

// Runs the attendance dialog on a bare host widget through a fixture that starts it as a detached
// coroutine and hands back the visible dialog. The coroutine writes its result into an answer
// record owned by the test, which polls that record after acting on the dialog. The record
// therefore has to outlive the coroutine. One case walks the stored forms of a mark and the ways
// to close, one looks for leftover English in Urdu, and one renders pictures.
struct AttendanceAnswer {
    bool done = false;
    std::optional<QString> code;
};

class StaffAttendanceDialogTest : public test::ScreenTest {
protected:
    // Opens the dialog over host for 5 March 2025 and answers the dialog once it is shown.
    static AppDialog* open(QWidget& host, std::optional<QString> current, AttendanceAnswer& answer)
    {
        // The lambda captures nothing and takes its values as parameters, because parameters are
        // kept in the coroutine's frame while captures would die with the temporary lambda at the
        // first suspension.
        startDetached([](QWidget* on, std::optional<QString> status, AttendanceAnswer* out) -> QCoro::Task<> {
            QCoro::Task<std::optional<QString>> asking = showStaffAttendanceStatusDialog(on, status, QDate(2025, 3, 5), QStringLiteral("Bilal Ahmed"));
            out->code = co_await std::move(asking);
            // Set after the code, so a test that sees done also sees the final answer.
            out->done = true;
        }(&host, std::move(current), &answer));
        AppDialog* dialog = nullptr;
        test::waitUntil([&] {
            dialog = host.findChild<AppDialog*>(QStringLiteral("staffAttendanceDialog"));
            return dialog && dialog->isVisible();
        });
        // Null when the dialog never appeared, so callers assert on it before use.
        return dialog;
    }
    static QStringList litRows(const AppDialog& dialog)
    {
        QStringList lit;
        for (auto* row : dialog.findChildren<QAbstractButton*>()) {
            if (!row->objectName().startsWith(QLatin1String("staffAttendanceRow_")) || !row->property("highlighted").toBool())
                continue;
            auto* check = row->findChild<QWidget*>(QStringLiteral("staffAttendanceCheck"));
            // The prefix "staffAttendanceRow_" has 19 characters, so "staffAttendanceRow_half"
            // gives "half", or "half+check" when its check is visible too. A lit row without its
            // check therefore fails the comparison.
            lit << row->objectName().mid(19) + (check && check->isVisibleTo(row) ? QStringLiteral("+check") : QString());
        }
        return lit;
    }
};

TEST_F(StaffAttendanceDialogTest, LightsTheDaysMarkAndAnswersTheRowTapped)
{
    QWidget host;
    host.resize(800, 700);
    host.show();
    struct Row {
        const char* what;
        std::optional<QString> current;
        const char* lit;
        const char* tap; // the row tapped; nullptr: "Close"
        std::optional<QString> answer;
    };
    const Row rows[] = {
        {"capital P", QStringLiteral("P"), "present+check", "present", QStringLiteral("present")},
        {"small p", QStringLiteral("p"), "present+check", "half", QStringLiteral("half")},
        {"old half-day code with spaces", QStringLiteral(" HALF_DAY "), "half+check", "leave", QStringLiteral("leave")},
        {"paid leave code", QStringLiteral("paid_leave"), "leave+check", "absent", QStringLiteral("absent")},
        {"absent", QStringLiteral("absent"), "absent+check", "__CLEAR__", kClearAttendance},
        {"unmarked day", std::nullopt, "__CLEAR__+check", "present", QStringLiteral("present")},
        {"unknown code", QStringLiteral("x"), "__CLEAR__+check", nullptr, std::nullopt},
        {"clear marker is no mark", kClearAttendance, "__CLEAR__+check", nullptr, std::nullopt},
    };
    // One host serves every row of the table. Waiting for done at the end of each round means the
    // coroutine has finished with that round's answer before it goes out of scope.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AttendanceAnswer answer;
        AppDialog* dialog = open(host, row.current, answer);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->titleLabel()->text(), "Bilal Ahmed");
        EXPECT_EQ(test::labelText(dialog, "staffAttendanceDate"), "Wednesday, 05 Mar 2025");
        // Comparing the whole list also catches a second lit row, not just a missing one.
        EXPECT_EQ(litRows(*dialog), QStringList{QString::fromUtf8(row.lit)});
        const QString target = row.tap ? QStringLiteral("staffAttendanceRow_") + QString::fromUtf8(row.tap) : QStringLiteral("staffAttendanceClose");
        auto* button = dialog->findChild<QAbstractButton*>(target);
        ASSERT_TRUE(button) << target.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return answer.done; }));
        EXPECT_EQ(answer.code, row.answer);
    }
    // Escape is a close without a choice too.
    AttendanceAnswer escaped;
    AppDialog* dialog = open(host, QStringLiteral("present"), escaped);
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return escaped.done; }));
    EXPECT_EQ(escaped.code, std::nullopt);
}

TEST_F(StaffAttendanceDialogTest, InUrduNoEnglishIsLeft)
{
    test::chooseLanguage(QStringLiteral("ur"));
    QWidget host;
    host.resize(800, 700);
    host.show();
    AttendanceAnswer answer;
    AppDialog* dialog = open(host, QStringLiteral("leave"), answer);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(test::englishTextsShown(dialog), QStringList());
    // Closing here lets the coroutine finish while the local answer it points to still exists.
    dialog->reject();
    EXPECT_TRUE(test::waitUntil([&] { return answer.done; }));
    test::chooseLanguage(QStringLiteral("en"));
}

TEST_F(StaffAttendanceDialogTest, Pictures)
{
    // Static because the dialog stays open after prepare returns, and its coroutine still holds a
    // pointer to this record.
    static AttendanceAnswer answer;
    const auto build = [] { return new QWidget; };
    const auto prepare = [](QWidget& host) -> QWidget* {
        answer = {};
        return open(host, QStringLiteral("half"), answer);
    };
    renderLooks("staff_attendance_dialog", build, prepare, kWindowLooks);
    test::chooseLanguage(QStringLiteral("ur"));
    // subspan(1, 1) takes just the second look and subspan(3, 1) just the fourth, so Urdu is drawn
    // in two looks.
    renderLooks("staff_attendance_dialog_urdu", build, prepare, std::span(kWindowLooks).subspan(1, 1));
    renderLooks("staff_attendance_dialog_urdu", build, prepare, std::span(kWindowLooks).subspan(3, 1));
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
