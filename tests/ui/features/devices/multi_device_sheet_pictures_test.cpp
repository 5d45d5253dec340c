// Pictures of the device sheets at a common laptop size, left to right and right to left, for
// looking at them; each also checks that the sheet's panel lies inside the window.
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/devices/screens/device_detail_sheet.h"
#include "features/devices/screens/multi_device_sheet.h"
#include "features/devices/screens/pair_new_device_sheet.h"
#include "features/devices/screens/pairing_scan_dialog.h"
#include "features/devices/screens/qr_generator_view.h"
#include "features/devices/screens/qr_scanner_view.h"
#include "features/devices/widgets/device_item_tile.h"
#include "features/devices/widgets/level_option_row.h"
#include "support/fake_clock.h"
#include "support/render_png.h"
#include "ui/core/widgets/kit_test.h"
#include "ui/features/devices/fake_device_sheet_actions.h"
#include "ui/features/layout_faults.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

// Sets up a PC with three other devices in different states, so that one list shows an active, an
// idle and a logged-out row. picture() does the work: it opens the sheet twice, once for each
// reading direction, and checks layout and saved file.
class MultiDeviceSheetPictures : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The sheet words times like "5m ago" against this clock; with a real one the pictures
        // would change from run to run.
        Clock::setInstance(&clock);
        actions = std::make_shared<test::FakeDeviceSheetActions>();
        actions->businessName = QStringLiteral("Raza General Store");
        // The longest server line a sheet shows: a shop server open to the shop's network.
        actions->server.backendUrl = QStringLiteral("https://192.168.10.23:41873");
        actions->server.backendKey = QStringLiteral("tvk_3f9a0c2b7e51d4a8");
        actions->server.backendPin = QStringLiteral("9f3ac2e1b0d4a7c65e8f1b2d3c4a5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1c2d");
        DevicePermissionState state;
        state.deviceFingerprint = QStringLiteral("fp-pc");
        // Takes the extra fields by value and adds the three common ones to that copy, so a call
        // lists only what sets its row apart.
        auto row = [](const char* id, const char* name, const char* fingerprint, QVariantMap more) {
            more.insert("id", id);
            more.insert("device_name", name);
            more.insert("device_fingerprint", fingerprint);
            return more;
        };
        // s1 carries the same fingerprint as the state, which makes it this PC's own row. The
        // others differ in role, level, activity and device type; s1 and s3 name no type.
        state.allSessions = {
            row("s1", "Main Counter PC", "fp-pc", {{"is_active", true}}),
            row("s2", "Counter 2 Cashier", "fp-till", {{"role", "cashier"}, {"is_active", true}, {"device_type", "tablet"},
                                                      {"last_active_at", "2026-01-15T09:56:00Z"}}),
            row("s3", "Sales Phone", "fp-phone", {{"role", "staff"}, {"permission_level", 2}, {"is_active", true},
                                                 {"last_active_at", "2026-01-13T08:05:00Z"}}),
            row("s4", "Back Office", "fp-office", {{"role", "manager"}, {"permission_level", 4}, {"is_active", false},
                                                  {"device_type", "desktop"}, {"last_active_at", "2099-12-31T23:59:59.000Z"}}),
        };
        actions->setState(state);
    }
    void TearDown() override
    {
        // picture() ends its loop right to left and the direction belongs to the whole
        // application, so without this later tests would run mirrored.
        qApp->setLayoutDirection(Qt::LeftToRight);
        // The global pointer refers to a member of this fixture and must be taken back before the
        // fixture is destroyed.
        Clock::setInstance(nullptr);
        KitTest::TearDown();
    }

    // Opens the sheet in a fresh window, lets prepare bring it to the state to show, and saves
    // the window's picture in both reading directions.
    void picture(const QString& name, const std::function<void(MultiDeviceSheet&)>& prepare)
    {
        for (const bool rtl : {false, true}) {
            qApp->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
            // A local window for each direction: nothing opened in the first round is left for the
            // second, so prepare starts from a fresh sheet both times.
            QWidget window;
            window.resize(1366, 768);
            window.show();
            window.activateWindow();
            // An ASSERT here leaves picture() only; the test body goes on with its next picture.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            MultiDeviceSheet* sheet = openMultiDeviceSheet(&window, actions);
            test::settle();
            prepare(*sheet);
            test::settle();
            // Waits for the fade to end, since a picture taken during it would show the sheet half
            // drawn.
            ASSERT_TRUE(test::waitUntil([sheet] { return !sheet->isFading(); })) << name.toStdString();
            // The panel's own coordinates say nothing about the window, so its corner is mapped
            // there first; the check below then catches a panel that sticks out on one side.
            const QRect panel(sheet->panel()->mapTo(&window, QPoint(0, 0)), sheet->panel()->size());
            EXPECT_TRUE(window.rect().contains(panel)) << name.toStdString();
            EXPECT_EQ(panel.width(), MultiDeviceSheet::kDialogWidth) << name.toStdString();
            // The "_ur" and "_en" in the names follow the reading direction alone: this helper
            // does not switch the language of the texts.
            test::expectSoundLayout(name + (rtl ? "_ur_1366" : "_en_1366"), window);
            const QString path = test::renderPng(window, name + (rtl ? "_ur_1366" : "_en_1366"), 1366, 768);
            // Reading the file back catches a picture that was not written or cannot be decoded.
            EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        }
    }

    // Four minutes after the last activity of s2 and two calendar days after that of s3.
    test::FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC)};
    std::shared_ptr<test::FakeDeviceSheetActions> actions;
};

TEST_F(MultiDeviceSheetPictures, MainViewDetailAndPairingViews)
{
    picture("multi_device_sheet", [](MultiDeviceSheet&) {});
    picture("device_detail", [](MultiDeviceSheet& sheet) { sheet.openDeviceDetail(sheet.tiles().at(0)->row()); });
    picture("pair_new_device_form", [](MultiDeviceSheet& sheet) { sheet.openPairNewDevice(); });
    // Walks from the form to the PIN screen. The settle after opening lets the form appear, the
    // one after the click lets the PIN arrive before the button is measured.
    picture("pair_new_device_pin", [](MultiDeviceSheet& sheet) {
        sheet.openPairNewDevice();
        test::settle();
        sheet.pairSheet()->levelRows().at(0)->click();
        sheet.pairSheet()->generateButton()->click();
        test::settle();
        QWidget* window = sheet.window();
        KitButton* done = sheet.pairSheet()->doneButton();
        // Checked inside prepare, so it holds for both directions; the button sits in a nested
        // sheet and is mapped to window coordinates like the panel.
        EXPECT_TRUE(window->rect().contains(QRect(done->mapTo(window, QPoint(0, 0)), done->size())))
            << "DONE is out of the window at " << window->height() << " px";
    });
    picture("qr_generator_form", [](MultiDeviceSheet& sheet) { sheet.webQrButton()->click(); });
    picture("qr_generator_code", [](MultiDeviceSheet& sheet) {
        sheet.webQrButton()->click();
        sheet.qrGenerator()->labelField()->setText(QStringLiteral("Counter 1 Cashier"));
        sheet.qrGenerator()->generateButton()->click();
    });
    picture("qr_scanner", [](MultiDeviceSheet& sheet) {
        sheet.scanQrButton()->click();
        sheet.scanner()->mobileField()->setText(QStringLiteral("03001234567"));
        sheet.scanner()->pinField()->setText(QStringLiteral("4821"));
    });
    // Shows the PIN dialog directly, without a reset request; 5 is the cashier level.
    picture("regenerated_pin", [](MultiDeviceSheet& sheet) {
        sheet.showRegeneratedPin(QStringLiteral("Counter 2 Cashier"), QStringLiteral("03001234567"), QStringLiteral("0917"), 5);
    });
}

TEST(PairingScanDialogTest, AnswersTheTypedTextOrNothingWhenDismissed)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    struct Case {
        const char* typed;
        bool accept;
        std::optional<QString> expected;
    };
    const Case cases[] = {{"03001234567|4821", true, QStringLiteral("03001234567|4821")}, {"03001234567|4821", false, std::nullopt}};
    for (const Case& c : cases) {
        // Two layers: the outer one is filled once the coroutine has finished, the inner one is
        // what the dialog answered. A dismissed dialog thus reads as a filled outer value holding
        // nothing, not as a dialog still waiting.
        std::optional<std::optional<QString>> answer;
        // The window and the result pointer are passed as parameters because a coroutine keeps its
        // parameters in its frame, whereas captures would die with the temporary lambda while the
        // dialog is still open.
        auto task = [](QWidget* host, std::optional<std::optional<QString>>* out) -> QCoro::Task<> {
            *out = co_await showPairingScanDialog(host, QStringLiteral("Scan Owner Pairing QR"), QStringLiteral("Point camera"));
        }(&window, &answer);
        test::settle();
        auto* dialog = window.findChild<PairingScanDialog*>();
        ASSERT_TRUE(dialog);
        // A handheld scanner types the text and ends it with Enter.
        QTest::keyClicks(dialog->codeField()->lineEdit(), QString::fromUtf8(c.typed));
        // Both cases type the same text, so only the way the dialog ends decides the answer: Enter
        // gives the text, reject gives nothing.
        if (c.accept)
            QTest::keyClick(dialog->codeField()->lineEdit(), Qt::Key_Return);
        else
            dialog->reject();
        test::settle();
        ASSERT_TRUE(answer.has_value()) << c.typed;
        EXPECT_EQ(*answer, c.expected);
        // A dialog left behind would also be the first one findChild returns in the next round.
        EXPECT_FALSE(window.findChild<PairingScanDialog*>());
    }
}

} // namespace
} // namespace tv
