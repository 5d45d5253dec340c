/*
 * Drives the device panel, its dialogs and its QR and scanner views through their own buttons and
 * fields, with FakeDeviceSheetActions in place of the service. A test usually sets the fake's
 * answers, opens the sheet on a prepared DevicePermissionState, clicks, and lets test::settle()
 * run what the click started before it compares texts, the last snack bar message and the recorded
 * calls. A new state pushed into the fake while the sheet is open plays a reload. The clock, the
 * snack bar's last text and the language outlive a sheet, so they are set and put back around the
 * tests. One smaller fixture checks the QR text of AppDeviceSheetActions itself.
 */
#include "core/backend/backend_client.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/toggle_switch.h"
#include "features/devices/models/device_levels.h"
#include "features/devices/screens/app_device_sheet_actions.h"
#include "features/devices/screens/device_detail_sheet.h"
#include "features/devices/screens/multi_device_sheet.h"
#include "features/devices/screens/pair_new_device_sheet.h"
#include "features/devices/screens/qr_generator_view.h"
#include "features/devices/screens/qr_scanner_view.h"
#include "features/devices/screens/regenerated_pin_dialog.h"
#include "features/devices/widgets/device_item_tile.h"
#include "features/devices/widgets/level_option_row.h"
#include "features/devices/widgets/pin_boxes.h"
#include "features/devices/widgets/qr_code_view.h"
#include "support/fake_clock.h"
#include "support/test_app.h"
#include "ui/core/widgets/kit_test.h"
#include "ui/features/chosen_language.h"
#include "ui/features/devices/fake_device_sheet_actions.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Stands both in the state and in the first session row; that match is what makes the row this
// device's own and keeps it out of the tiles.
const QString kThisPrint = QStringLiteral("fp-this-pc");

// Builds one session row as the state holds it. A null name leaves the key out altogether, which
// is how the tests get a device without a name; an empty but non-null name would be stored. The
// parameter more is a copy, and id, name and fingerprint overwrite equal keys in it.
QVariantMap sessionRow(const QString& id, const QString& name, const QString& fingerprint, QVariantMap more = {})
{
    more.insert("id", id);
    if (!name.isNull())
        more.insert("device_name", name);
    more.insert("device_fingerprint", fingerprint);
    return more;
}

// Holds one window, one fake and one sheet at a time. Tests change the fake through actions, even
// while the sheet is open, because both share the same object.
class MultiDeviceSheetTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Clock::setInstance(&clock);
        // The last message is kept outside the sheet; without this a test that expects silence
        // could read the text of an earlier one.
        SnackBar::clearLast();
        window.resize(1366, 768);
        window.show();
        actions = std::make_shared<test::FakeDeviceSheetActions>();
    }
    void TearDown() override
    {
        SnackBar::dismiss();
        // The sheet may already have closed itself; the QPointer is then null and the delete does
        // nothing. The sheet goes before the clock is taken back, and before the window member is
        // destroyed.
        delete sheet.data();
        test::settle();
        Clock::setInstance(nullptr);
        KitTest::TearDown();
    }

    // The owner's PC, its own row and two linked devices: a cashier till and a staff phone that
    // has never signed in.
    static DevicePermissionState ownerState(bool owner = true)
    {
        DevicePermissionState state;
        // With owner false the same three rows are seen from a manager's device at level 3, so a
        // difference between the two runs comes from the viewer and not from the list.
        state.isOwner = owner;
        state.role = owner ? QStringLiteral("owner") : QStringLiteral("manager");
        state.permissionLevel = owner ? 4 : 3;
        state.deviceFingerprint = kThisPrint;
        // The order matters: the own row comes first and is not listed, so tile(0) is s-till and
        // tile(1) is s-phone throughout these tests.
        state.allSessions = {
            sessionRow("s-own", "Main Counter PC", kThisPrint, {{"is_active", true}, {"device_type", "desktop"}}),
            sessionRow("s-till", "Counter 2", "fp-till",
                       {{"role", "cashier"}, {"permission_level", 2}, {"is_active", true}, {"device_type", "tablet"},
                        {"last_active_at", QDateTime(QDate(2026, 1, 15), QTime(9, 55), Qt::UTC).toString(Qt::ISODate)}}),
            sessionRow("s-phone", QString(), "fp-phone", {{"last_active_at", "2099-12-31T23:59:59.000Z"}, {"is_active", false}}),
        };
        return state;
    }

    // The state goes in before the sheet is made, so its first build already shows it. An earlier
    // sheet is not closed here: the pointer just moves on, so a test that opens twice must see to
    // it that the first one is gone.
    MultiDeviceSheet* open(DevicePermissionState state)
    {
        actions->setState(std::move(state));
        sheet = openMultiDeviceSheet(&window, actions);
        test::settle();
        return sheet;
    }

    // value() gives a null pointer for an index outside the list, where at() would stop the
    // program.
    DeviceItemTile* tile(int index) const { return sheet->tiles().value(index); }

    // A real mouse press and release near the tile's top left corner; without a point QTest would
    // hit the centre. Returns null when no detail has opened, so callers assert on it.
    DeviceDetailSheet* openDetail(int index)
    {
        QTest::mouseClick(tile(index), Qt::LeftButton, {}, QPoint(30, 20));
        test::settle();
        return sheet->detailSheet();
    }

    // Five minutes after the till's last activity at 09:55, which gives the "5m ago" in its line.
    test::FakeClock clock{QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC)};
    QWidget window;
    std::shared_ptr<test::FakeDeviceSheetActions> actions;
    // Turns null when the sheet is deleted, so EXPECT_FALSE(sheet) is how a test sees that the
    // panel has gone.
    QPointer<MultiDeviceSheet> sheet;
};

// Two counts are kept apart: the line at the top counts the rows of the state, this device
// included, while the header counts the tiles. Three rows give "3 devices" and "(2)".
TEST_F(MultiDeviceSheetTest, ListsTheOtherDevicesAndCountsEveryRow)
{
    open(ownerState());
    ASSERT_TRUE(sheet);
    // Each opening reloads the lists.
    EXPECT_TRUE(actions->calls.contains("refresh"));
    EXPECT_EQ(sheet->countLine()->text(), "3 devices connected across all locations");
    EXPECT_EQ(sheet->connectedHeader()->text(), "CONNECTED DEVICES (2)");
    EXPECT_EQ(sheet->thisDeviceTitle()->text(), "Main Counter PC (This Device • Owner)");
    EXPECT_EQ(sheet->thisDeviceRoleLine()->text(), "Role: Owner • View, Add, Edit & Delete");
    // isVisibleTo asks whether the widget would show inside the sheet, so the answer does not
    // depend on the sheet itself being on screen.
    EXPECT_FALSE(sheet->emptyText()->isVisibleTo(sheet));
    ASSERT_EQ(sheet->tiles().size(), 2);

    EXPECT_EQ(tile(0)->row().name, "Counter 2");
    EXPECT_EQ(tile(0)->badge()->text(), "Active");
    EXPECT_EQ(tile(0)->detailLine()->text(), "Active 5m ago • Cashier (Bill Screen Only)");
    // A row without a name: "Linked Device"; never signed in: logged out, pending its first login.
    EXPECT_EQ(tile(1)->row().name, "Linked Device");
    EXPECT_EQ(tile(1)->badge()->text(), "Logged out");
    EXPECT_EQ(tile(1)->detailLine()->text(), "Paired • Pending First Login • View & Add");

    // Only this device's own row: nothing listed.
    DevicePermissionState alone = ownerState();
    // Keeps the first row only, which is this device's own.
    alone.allSessions.resize(1);
    // No settle follows: the open sheet has to update its counts, texts and tiles before setState
    // returns.
    actions->setState(alone);
    EXPECT_EQ(sheet->countLine()->text(), "1 device connected across all locations");
    EXPECT_EQ(sheet->connectedHeader()->text(), "CONNECTED DEVICES (0)");
    EXPECT_TRUE(sheet->emptyText()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->tiles().isEmpty());
}

// Runs the same steps as owner and as follower. Looking on, the sales report, refresh and scanning
// stay open to both; what changes other devices needs the owner.
TEST_F(MultiDeviceSheetTest, OnlyTheOwnersDeviceGetsTheControlsThatChangeOtherDevices)
{
    for (const bool owner : {true, false}) {
        SCOPED_TRACE(owner ? "owner" : "follower");
        open(ownerState(owner));
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->pairNewButton()->isEnabled(), owner);
        EXPECT_EQ(sheet->pairPinButton()->isEnabled(), owner);
        EXPECT_EQ(sheet->webQrButton()->isEnabled(), owner);
        EXPECT_EQ(sheet->cleanStaleButton()->isEnabled(), owner);
        EXPECT_TRUE(sheet->scanQrButton()->isEnabled());
        EXPECT_TRUE(sheet->refreshButton()->isEnabled());
        EXPECT_TRUE(sheet->salesReportButton()->isEnabled());
        EXPECT_EQ(sheet->thisDeviceTitle()->text().endsWith(owner ? "Owner)" : "Follower)"), true);

        EXPECT_EQ(tile(0)->hasOwnerControls(), owner);
        EXPECT_EQ(tile(0)->resetPinButton() != nullptr, owner);
        // A follower's tile has the chevron where the owner's has its buttons, so exactly one of
        // the two is found in each round.
        EXPECT_EQ(tile(0)->findChild<QLabel*>("chevron") != nullptr, !owner);

        // The detail opens on every device; a follower's only shows.
        DeviceDetailSheet* detail = openDetail(0);
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->autoSyncSwitch()->isEnabled(), owner);
        // A follower sees the level rows but cannot press them, so the click further down must
        // send nothing.
        for (LevelOptionRow* row : detail->levelRows())
            EXPECT_EQ(row->isEnabled(), owner) << row->level();
        EXPECT_EQ(detail->resetPinButton() != nullptr, owner);
        EXPECT_EQ(detail->revokeButton() != nullptr, owner);
        // The stored level 2 of a cashier reads as level 5.
        EXPECT_EQ(detail->level(), 5);
        // The rows run from level 5 down to 1, so index 3 is level 2. On a disabled row click()
        // has no effect, which leaves the follower's count of role changes at 0.
        detail->levelRows().at(3)->click();
        test::settle();
        EXPECT_EQ(actions->calls.filter("updateDeviceRole").size(), owner ? 1 : 0);

        // Today's sales works everywhere, under the device's name.
        if (DeviceDetailSheet* again = owner ? openDetail(0) : detail) {
            // The owner's accepted change has closed the detail, so it was opened a second time;
            // the follower still uses the first one.
            again->salesButton()->click();
            test::settle();
            EXPECT_TRUE(actions->calls.contains("salesReport Counter 2"));
        }
        // The next round counts calls from zero, and open() does not remove an old sheet, so both
        // are cleared here.
        actions->calls.clear();
        delete sheet.data();
        test::settle();
    }
}

// Covers both answers of the service: an accepted change closes the detail and confirms it, a
// refused one keeps the detail open with the old level selected again.
TEST_F(MultiDeviceSheetTest, ALevelChangeCallsTheNotifierAndTurnsBackWhenRefused)
{
    open(ownerState());
    // Each level is sent with the role text of its row.
    const std::pair<int, const char*> sent[] = {{5, "cashier"}, {4, "manager"}, {3, "editor"}, {2, "staff"}, {1, "viewer"}};
    for (const auto& [level, role] : sent) {
        // Opened anew for each level, because the accepted change before it has closed the detail.
        DeviceDetailSheet* detail = openDetail(1);
        ASSERT_TRUE(detail);
        for (LevelOptionRow* row : detail->levelRows())
            if (row->level() == level)
                row->click();
        test::settle();
        // For the first pair this is "updateDeviceRole s-phone|cashier|5"; the row's role text and
        // its level must travel together.
        EXPECT_EQ(actions->calls.last(), QStringLiteral("updateDeviceRole s-phone|%1|%2").arg(role).arg(level));
        // Accepted: the detail closes and says so.
        EXPECT_FALSE(sheet->detailSheet());
        EXPECT_EQ(SnackBar::lastText(), "Updated role to " + DeviceLevels::title(level));
    }

    actions->updateAnswer = false;
    DeviceDetailSheet* detail = openDetail(1);
    // Still 2 after five accepted changes: the fake answers true but does not touch its rows, and
    // a row without a role or level reads as level 2.
    ASSERT_EQ(detail->level(), 2);
    detail->levelRows().at(0)->click(); // level 5
    test::settle();
    // The sheet must still be there before detail is used again: after an accepted change the
    // pointer would no longer be good to read.
    ASSERT_TRUE(sheet->detailSheet());
    EXPECT_EQ(detail->level(), 2);
    // Checks the marks on the rows as well as level(), since the picked row could stay marked
    // while the value has gone back.
    EXPECT_TRUE(detail->levelRows().at(3)->isSelected());
    EXPECT_FALSE(detail->levelRows().at(0)->isSelected());
    EXPECT_EQ(SnackBar::lastText(), "Could not update device role. Please check connection and try again.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);

    // Auto sync: the label follows at once and the flag is sent.
    detail->autoSyncSwitch()->click();
    // Read without a settle: the label must not wait for the service's answer.
    EXPECT_EQ(detail->autoSyncLabel()->text(), "Auto Sync: OFF");
    EXPECT_EQ(actions->calls.last(), "setDeviceAutoSync s-phone|false");
}

// Follows the question through three outcomes: dismissed, confirmed, and confirmed but refused by
// the service. A request may go out only after the confirming button.
TEST_F(MultiDeviceSheetTest, RemovingADeviceAsksFirst)
{
    open(ownerState());
    // From the row's bin: the dialog, and nothing sent before the answer.
    tile(0)->removeButton()->click();
    test::settle();
    ASSERT_TRUE(sheet->revokeDialog());
    EXPECT_EQ(sheet->revokeDialog()->titleLabel()->text(), "Logout & Disconnect Counter 2?");
    EXPECT_TRUE(actions->calls.filter("revokeDevice").isEmpty());
    sheet->revokeDialog()->reject();
    test::settle();
    EXPECT_TRUE(actions->calls.filter("revokeDevice").isEmpty());
    EXPECT_TRUE(SnackBar::lastText().isEmpty());

    // From the detail of a device that never signed in: the same dialog, then the request.
    DeviceDetailSheet* detail = openDetail(1);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->revokeButton()->text(), "Remove Device Permanently");
    detail->revokeButton()->click();
    test::settle();
    // The detail closes before the question appears, so the two are not stacked.
    EXPECT_FALSE(sheet->detailSheet());
    ASSERT_TRUE(sheet->revokeDialog());
    EXPECT_EQ(sheet->revokeDialog()->titleLabel()->text(), "Logout & Disconnect Linked Device?");
    // The button is found by its object name, so renaming "disconnectButton" in the dialog would
    // make findChild return null here.
    sheet->revokeDialog()->findChild<KitButton*>("disconnectButton")->click();
    test::settle();
    // Comparing the whole list shows that exactly one request went out, for the phone, and that
    // the dismissed dialog for the till sent none.
    EXPECT_EQ(actions->calls.filter("revokeDevice"), QStringList{"revokeDevice s-phone"});
    EXPECT_EQ(SnackBar::lastText(), "Linked Device has been disconnected successfully!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success) << "a removal that happened is no error";

    // A refused revoke says nothing.
    SnackBar::clearLast();
    // The success message was cleared just before; otherwise the empty text expected at the end
    // could not show that a refusal stays silent.
    actions->revokeAnswer = false;
    tile(0)->removeButton()->click();
    test::settle();
    sheet->revokeDialog()->findChild<KitButton*>("disconnectButton")->click();
    test::settle();
    // One accepted removal from before and this refused one. The till's tile is still there to
    // click because the fake keeps its rows.
    EXPECT_EQ(actions->calls.filter("revokeDevice").size(), 2);
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

// Tries the failure first and then the success on the same tile, so a failed reset must leave the
// button working.
TEST_F(MultiDeviceSheetTest, ResetPinShowsTheNewPinOrSaysItFailed)
{
    open(ownerState());
    actions->nextPin.reset();
    tile(0)->resetPinButton()->click();
    test::settle();
    // The till's row stores level 2 with the role cashier; the request carries 5, the level that
    // belongs to that role.
    EXPECT_EQ(actions->calls.last(), "regeneratePin Counter 2|5|cashier|s-till");
    EXPECT_FALSE(sheet->pinDialog());
    EXPECT_EQ(SnackBar::lastText(), "Could not reset device PIN right now. Please try again.");

    // Begins with a zero on purpose of the checks below: the PIN has to stay text, since as a
    // number it would lose its first box.
    actions->nextPin = QStringLiteral("0917");
    tile(0)->resetPinButton()->click();
    test::settle();
    auto* dialog = qobject_cast<RegeneratedPinDialog*>(sheet->pinDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), "New One-Time PIN (Counter 2)");
    EXPECT_EQ(dialog->pinBoxes()->shown(), (QStringList{"0", "9", "1", "7"}));
    // The fake's QR format; the "-" in the last field means that no business name was passed.
    EXPECT_EQ(dialog->qrCode()->text(), "03001234567|0917|cashier|-");
    EXPECT_TRUE(dialog->qrCode()->hasCode());
    EXPECT_EQ(dialog->details()->text(), "Owner Mobile: 03001234567\nRole: Cashier (Bill Screen Only) • Pairs One Device");
    dialog->copyButton()->click();
    // Only the digits go to the clipboard, while the shared text below adds the device, the
    // owner's mobile and the role.
    EXPECT_EQ(actions->clipboard, "0917");
    EXPECT_EQ(SnackBar::lastText(), "PIN copied!");
    dialog->shareButton()->click();
    EXPECT_EQ(actions->shared.last(), "Talvoro Reset PIN for Counter 2\nOwner Mobile: 03001234567\n4-Digit One-Time PIN: 0917\n"
                                      "Role: Cashier (Bill Screen Only)");
}

// Takes the sheet from its defaults through a failed attempt to a PIN, then opens it again from
// the second button.
TEST_F(MultiDeviceSheetTest, PairNewDeviceSheetIssuesAPinForTheChosenLevel)
{
    open(ownerState());
    sheet->pairNewButton()->click();
    test::settle();
    PairNewDeviceSheet* pair = sheet->pairSheet();
    ASSERT_TRUE(pair);
    // The defaults: a ready-made name and level 2, which is the fourth row.
    EXPECT_EQ(pair->labelField()->text(), "Staff Device");
    EXPECT_EQ(pair->level(), 2);
    EXPECT_TRUE(pair->levelRows().at(3)->isSelected());

    // No PIN: the form stays, ready again, without a message.
    actions->nextPin.reset();
    pair->generateButton()->click();
    test::settle();
    // The button must be ready again after the failure, since the same form is used for the next
    // attempt.
    EXPECT_FALSE(pair->showsPin());
    EXPECT_TRUE(pair->generateButton()->isEnabled());
    EXPECT_TRUE(SnackBar::lastText().isEmpty());

    actions->nextPin = QStringLiteral("4821");
    pair->levelRows().at(0)->click(); // cashier
    // The spaces around the name are dropped before it is sent: "  Till 3 " arrives as "Till 3".
    pair->labelField()->setText(QStringLiteral("  Till 3 "));
    pair->generateButton()->click();
    test::settle();
    EXPECT_EQ(actions->calls.last(), "generatePin Till 3|5|cashier");
    ASSERT_TRUE(pair->showsPin());
    EXPECT_EQ(pair->title()->text(), "Pairing PIN Ready!");
    EXPECT_EQ(pair->pinBoxes()->shown(), (QStringList{"4", "8", "2", "1"}));
    EXPECT_EQ(pair->roleAssigned()->text(), "Role Assigned: Cashier (Bill Screen Only)");
    EXPECT_EQ(pair->qrCode()->text(), "03001234567|4821|cashier|-");
    EXPECT_EQ(pair->step2()->text(), "2. Scan this QR or enter Owner Mobile (03001234567) + PIN (4821).");
    EXPECT_EQ(pair->step3()->text(), "3. The device links with Cashier (Bill Screen Only) access. The PIN works once: each further device needs a new PIN.");
    pair->copyButton()->click();
    EXPECT_EQ(actions->clipboard, "4821");
    EXPECT_EQ(SnackBar::lastText(), "PIN copied to clipboard!");

    // An emptied label goes as it is: the service names the device.
    pair->doneButton()->click();
    test::settle();
    sheet->pairPinButton()->click();
    test::settle();
    ASSERT_TRUE(sheet->pairSheet());
    // The cashier level picked before is not remembered; a newly opened sheet starts at level 2
    // again.
    EXPECT_EQ(sheet->pairSheet()->level(), 2);
    sheet->pairSheet()->labelField()->setText(QString());
    sheet->pairSheet()->generateButton()->click();
    test::settle();
    // Nothing stands between the space and the bar: the empty name is sent as it is. The QR view
    // differs here and fills in a name of its own.
    EXPECT_EQ(actions->calls.last(), "generatePin |2|staff");
}

// A PIN pairs one device: once one has paired while a PIN is on screen, the sheet shows a new
// PIN for the next device, or goes back to its form when none could be issued.
TEST_F(MultiDeviceSheetTest, APairingWhileAPinIsShownBringsANewPin)
{
    // Kept outside the fake because setState replaces the whole state: devices added one after
    // another must pile up in one list.
    DevicePermissionState state = ownerState();
    open(state);
    // Plays a pairing: a session id the sheet has not seen is added and the whole state is pushed
    // again. The settle gives the sheet time to ask for the next PIN and show it.
    const auto devicePaired = [&](const QString& id) {
        state.allSessions.append(sessionRow(id, "Till " + id, "fp-" + id, {{"is_active", true}}));
        actions->setState(state);
        test::settle();
    };

    sheet->pairNewButton()->click();
    test::settle();
    PairNewDeviceSheet* pair = sheet->pairSheet();
    ASSERT_TRUE(pair);
    pair->generateButton()->click();
    test::settle();
    ASSERT_EQ(pair->pin(), "4821");
    EXPECT_EQ(pair->subtitle()->text(), "One-Time Code — Pairs One Device");

    // A reload that brings no new device leaves the PIN alone.
    actions->setState(state);
    test::settle();
    // The same rows pushed again must not count as a pairing, or each refresh would replace a PIN
    // somebody is typing.
    EXPECT_EQ(actions->calls.filter("generatePin").size(), 1);

    // Set before the pairing, because the sheet asks for the next PIN while devicePaired runs.
    actions->nextPin = QStringLiteral("5930");
    devicePaired("s-new");
    EXPECT_EQ(actions->calls.filter("generatePin").size(), 2);
    EXPECT_EQ(actions->calls.last(), "generatePin Staff Device|2|staff") << "the same name and level again";
    ASSERT_TRUE(pair->showsPin());
    EXPECT_EQ(pair->pin(), "5930");
    EXPECT_EQ(pair->pinBoxes()->shown(), (QStringList{"5", "9", "3", "0"}));
    EXPECT_EQ(pair->step2()->text(), "2. Scan this QR or enter Owner Mobile (03001234567) + PIN (5930).");
    EXPECT_EQ(pair->qrCode()->text(), "03001234567|5930|staff|-");
    // Names the spent PIN, 4821, so the person at the screen can tell why the digits changed.
    EXPECT_EQ(pair->subtitle()->text(), "A device paired with PIN 4821. This new PIN pairs the next one.");

    // No new PIN: the spent one is not left on screen.
    actions->nextPin.reset();
    // A second pairing in a row: the device that used 5930 is noticed just as the first was,
    // though no new PIN can be had this time.
    devicePaired("s-next");
    EXPECT_FALSE(pair->showsPin());
    EXPECT_TRUE(pair->generateButton()->isVisibleTo(pair));
    EXPECT_EQ(SnackBar::lastText(), "A device paired with PIN 5930. Could not issue a new PIN right now. Please try again.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    pair->reject();
    test::settle();

    // The QR view does the same.
    actions->nextPin = QStringLiteral("1357");
    sheet->webQrButton()->click();
    QrGeneratorView* generator = sheet->qrGenerator();
    generator->generateButton()->click();
    test::settle();
    ASSERT_EQ(generator->generatedPin(), "1357");
    // The note belongs to a replaced PIN only, so it stays hidden for the first one.
    EXPECT_FALSE(generator->nextPinNote()->isVisibleTo(generator));
    actions->nextPin = QStringLiteral("2468");
    devicePaired("s-qr");
    // The name field was left untouched, so the cashier chip's own name is sent, and sent again
    // for the follow-up PIN.
    EXPECT_EQ(actions->calls.last(), "generatePin POS Cashier|5|cashier");
    EXPECT_EQ(generator->generatedPin(), "2468");
    EXPECT_EQ(generator->qrCode()->text(), "03001234567|2468|cashier|Talvoro");
    EXPECT_EQ(generator->pinLabel()->text(), "ONE-TIME PIN: 2468  •  CASHIER");
    EXPECT_TRUE(generator->nextPinNote()->isVisibleTo(generator));
    EXPECT_EQ(generator->nextPinNote()->text(), "A device paired with PIN 1357. This new PIN pairs the next one.");
    actions->nextPin.reset();
    devicePaired("s-qr2");
    // An empty optional: the view has dropped the spent PIN and not merely hidden it, and the
    // form's button is back.
    EXPECT_FALSE(generator->generatedPin());
    EXPECT_TRUE(generator->generateButton()->isVisibleTo(generator));
    EXPECT_EQ(SnackBar::lastText(), "A device paired with PIN 2468. Could not issue a new PIN right now. Please try again.");
}

// The sheet, the PIN screen and the QR's screen name the shop server a counter must use, so a
// counter that types the PIN can type the address too; a PC without one says so.
TEST_F(MultiDeviceSheetTest, TheSheetAndItsPinScreensNameTheShopServerACounterUses)
{
    const QString named = "Counters connect to http://127.0.0.1:54321 with the key pk-shop";
    const QString none = "This PC works offline: there is no shop server for counters to connect to.";
    // Set before open(), so the line is right from the sheet's first build. No certificate is
    // given here, and the expected text therefore ends after the key.
    actions->server = BuildSettings{"http://127.0.0.1:54321", "pk-shop"};
    open(ownerState());
    EXPECT_EQ(sheet->shopServerLine()->text(), named);
    EXPECT_TRUE(sheet->shopServerLine()->isVisibleTo(sheet));

    sheet->pairNewButton()->click();
    test::settle();
    PairNewDeviceSheet* pair = sheet->pairSheet();
    ASSERT_TRUE(pair);
    actions->nextPin = QStringLiteral("4821");
    pair->generateButton()->click();
    test::settle();
    ASSERT_TRUE(pair->showsPin());
    EXPECT_EQ(pair->shopServerStep()->text(), named);
    EXPECT_TRUE(pair->shopServerStep()->isVisibleTo(pair));
    // Deletes the nested sheet outright, leaving the main one free to switch to its QR view.
    delete pair;
    test::settle();

    sheet->webQrButton()->click();
    QrGeneratorView* generator = sheet->qrGenerator();
    generator->generateButton()->click();
    test::settle();
    ASSERT_TRUE(generator->generatedPin());
    EXPECT_EQ(generator->shopServerLine()->text(), named);
    sheet->close();
    test::settle();

    // Empty settings mean that there is no shop server, which the sheet must say in words and not
    // by leaving the line blank.
    actions->server = {};
    open(ownerState());
    EXPECT_EQ(sheet->shopServerLine()->text(), none);
}

// On the PC that runs the shop server, the owner lets counters on the shop's network in: the
// sheet asks once, saying what it does, then names the network address with its certificate and
// says when sign-in codes need the shop's mail settings; back to this PC alone asks nothing.
TEST_F(MultiDeviceSheetTest, TheOwnerLetsTheShopsNetworkInAfterOneQuestion)
{
    // 64 characters: "09fc" and sixty times "a". The sheet is expected to show them in sixteen
    // groups of four.
    const QString fp = "09fc" + QString(60, u'a');
    actions->server = BuildSettings{"http://127.0.0.1:54321", "pk-shop"};
    open(ownerState());
    EXPECT_FALSE(sheet->shopNetworkButton()->isVisibleTo(sheet)) << "a PC that does not run the server";
    sheet->close();
    test::settle();
    actions->runsServer = true;
    // The button needs two things at once, a PC that runs the server and an owner signed in. The
    // first sheet lacked the server, this one lacks the owner; the third has both.
    open(ownerState(false));
    EXPECT_FALSE(sheet->shopNetworkButton()->isVisibleTo(sheet)) << "a staff member of the owner's PC";
    sheet->close();
    test::settle();

    open(ownerState());
    ASSERT_TRUE(sheet->shopNetworkButton()->isVisibleTo(sheet));
    // The wording follows shopNetworkOpen(), which is still false; once the network is open the
    // same button offers the way back.
    EXPECT_EQ(sheet->shopNetworkButton()->text(), "Let counters on this shop's network connect");
    EXPECT_FALSE(sheet->shopMailLine()->isVisibleTo(sheet));
    sheet->shopNetworkButton()->click();
    test::settle();
    ASSERT_TRUE(sheet->shopNetworkDialog());
    EXPECT_EQ(sheet->shopNetworkDialog()->titleLabel()->text(), "Let other counters connect?");
    sheet->shopNetworkDialog()->reject();
    test::settle();
    EXPECT_TRUE(actions->calls.filter("shopNetwork").isEmpty()) << "no is no";

    // With a refusal set the fake records the request and returns this text but leaves networkOpen
    // false, so the button must keep its first wording.
    actions->networkRefusal = "The shop server did not start listening on the shop's network";
    sheet->shopNetworkButton()->click();
    test::settle();
    sheet->shopNetworkDialog()->findChild<QPushButton*>("shopNetworkYesButton")->click();
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), actions->networkRefusal);
    EXPECT_EQ(sheet->shopNetworkButton()->text(), "Let counters on this shop's network connect") << "nothing changed";

    actions->networkRefusal.clear();
    // Opening does not change the fake's address, so the test swaps it before the click. The sheet
    // must then ask for the server again and not repeat the line it built when it opened.
    actions->server = BuildSettings{"https://192.168.1.5:54321", "pk-shop", fp};
    sheet->shopNetworkButton()->click();
    test::settle();
    sheet->shopNetworkDialog()->findChild<QPushButton*>("shopNetworkYesButton")->click();
    test::settle();
    // The refused and the accepted request; the dialog that was dismissed left no entry.
    EXPECT_EQ(actions->calls.filter("shopNetwork"), (QStringList{"shopNetwork open", "shopNetwork open"}));
    EXPECT_EQ(SnackBar::lastText(), "Counters on this shop's network can connect now");
    EXPECT_EQ(sheet->shopServerLine()->text(),
              "Counters connect to https://192.168.1.5:54321 with the key pk-shop and the certificate 09fc aaaa aaaa aaaa aaaa aaaa aaaa aaaa "
              "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa");
    EXPECT_EQ(sheet->shopNetworkButton()->text(), "Keep the shop server to this PC");
    // Shown because the network is now open while mailConfigured is still false; before the
    // opening it was hidden.
    EXPECT_TRUE(sheet->shopMailLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->shopMailLine()->text(),
              "Sign-in codes for the other counters need the shop's mail settings (see the README); pairing by PIN works without them.");

    actions->server = BuildSettings{"http://127.0.0.1:54321", "pk-shop"};
    sheet->shopNetworkButton()->click();
    test::settle();
    // Closing the network goes ahead without a question, and the request is already recorded.
    EXPECT_FALSE(sheet->shopNetworkDialog());
    EXPECT_EQ(actions->calls.filter("shopNetwork").last(), "shopNetwork closed");
    EXPECT_EQ(SnackBar::lastText(), "The shop server answers this PC alone now");
    EXPECT_FALSE(sheet->shopMailLine()->isVisibleTo(sheet));
}

// Each chip fixes a role together with a level, and the name field falls back to a default when it
// is blank.
TEST_F(MultiDeviceSheetTest, QrGeneratorChipsChooseTheRoleAndLevelSent)
{
    open(ownerState());
    sheet->webQrButton()->click();
    ASSERT_EQ(sheet->view(), MultiDeviceSheet::View::qrGenerator);
    QrGeneratorView* generator = sheet->qrGenerator();
    EXPECT_EQ(generator->role(), "cashier");
    EXPECT_EQ(generator->level(), 5);

    // label is what gets typed, sentLabel is the name the service must receive, and sent is the
    // level and role behind it.
    struct Case {
        int chip;
        const char* label;
        const char* sentLabel;
        const char* sent;
    };
    // An empty name becomes "POS Cashier" on the first chip and "Follower Device" on the second;
    // on the last, two spaces count as empty. The manager chip sends level 3, unlike the level
    // rows of the detail, which pair manager with 4.
    const Case cases[] = {
        {0, "", "POS Cashier", "5|cashier"},
        {1, "", "Follower Device", "2|staff"},
        {2, "Back Office", "Back Office", "3|manager"},
        {3, "  ", "Follower Device", "1|viewer"},
    };
    for (const Case& c : cases) {
        generator->roleChips().at(c.chip)->click();
        generator->labelField()->setText(QString::fromUtf8(c.label));
        generator->generateButton()->click();
        test::settle();
        EXPECT_EQ(actions->calls.last(), QStringLiteral("generatePin %1|%2").arg(c.sentLabel, c.sent)) << c.chip;
        ASSERT_TRUE(generator->generatedPin()) << c.chip;
        EXPECT_FALSE(generator->generateButton()->isVisibleTo(generator));
        // "New QR": the form again, name and chip kept.
        generator->newQrButton()->click();
        EXPECT_TRUE(generator->generateButton()->isVisibleTo(generator));
        // Compared with the raw text: the name filled in for the request is not written back into
        // the field.
        EXPECT_EQ(generator->labelField()->text(), QString::fromUtf8(c.label));
    }
    // One request for each chip: going back to the form with "New QR" asks for nothing.
    EXPECT_EQ(actions->calls.filter("generatePin").size(), 4);

    // Without an active business the QR names the app; with one, the business.
    generator->roleChips().at(2)->click();
    generator->generateButton()->click();
    test::settle();
    EXPECT_EQ(generator->qrCode()->text(), "03001234567|4821|manager|Talvoro");
    EXPECT_EQ(generator->pinLabel()->text(), "ONE-TIME PIN: 4821  •  MANAGER");
    EXPECT_EQ(generator->ownerLine()->text(), "Owner Mobile: 03001234567 • Pairs One Device");
    generator->shareButton()->click();
    EXPECT_EQ(actions->shared.last(), "Talvoro Pairing\nOwner Mobile: 03001234567\nOne-Time 4-Digit PIN: 4821\nRole: MANAGER");
    generator->newQrButton()->click();
    // Changed while the sheet is open, so the business has to be read when the code is made and
    // not once when the view is built.
    actions->businessName = QStringLiteral("Raza General Store");
    generator->generateButton()->click();
    test::settle();
    EXPECT_EQ(generator->qrCode()->text(), "03001234567|4821|manager|Raza General Store");

    // Back: the main view; the next visit starts fresh on the cashier chip.
    generator->backButton()->click();
    EXPECT_EQ(sheet->view(), MultiDeviceSheet::View::main);
    sheet->webQrButton()->click();
    // The same view object is reused, so the old PIN and the manager chip must be cleared when it
    // is shown again.
    EXPECT_FALSE(generator->generatedPin());
    EXPECT_EQ(generator->role(), "cashier");
}

// Goes through a bad PIN, a refused connection and scanned texts in one sheet, checking at each
// stage what reached the service and what stayed in the fields.
TEST_F(MultiDeviceSheetTest, ScannerChecksThePinBeforeAskingTheService)
{
    open(ownerState(false));
    sheet->scanQrButton()->click();
    ASSERT_EQ(sheet->view(), MultiDeviceSheet::View::scanner);
    QrScannerView* scanner = sheet->scanner();

    // Three digits, a letter, a leading space, a minus sign and nothing. " 123" and "-123" are
    // four characters long and would both convert to a number, so neither the length nor a
    // conversion is enough: four digits are needed.
    for (const char* pin : {"123", "12a4", " 123", "-123", ""}) {
        // The message is the same for each PIN; clearing it first shows that this click produced
        // it.
        SnackBar::clearLast();
        scanner->mobileField()->setText(QStringLiteral("03001234567"));
        scanner->pinField()->setText(QString::fromUtf8(pin));
        scanner->connectButton()->click();
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), "Please enter a valid 4-digit PIN.") << pin;
    }
    EXPECT_TRUE(actions->calls.filter("connectWithPin").isEmpty());

    // Refused: the service's text (or a fallback), the fields kept, ready again.
    for (const QVariantMap& answer : {QVariantMap{{"success", false}, {"message", "Invalid owner mobile number format."}},
                                      QVariantMap{{"success", false}}}) {
        actions->connectAnswer = answer;
        scanner->pinField()->setText(QStringLiteral("4821"));
        scanner->connectButton()->click();
        test::settle();
        EXPECT_EQ(actions->calls.last(), "connectWithPin 03001234567|4821");
        // The second answer has no message; the missing key reads as an empty string, and the
        // fallback text is expected.
        const QString message = answer.value("message").toString();
        EXPECT_EQ(SnackBar::lastText(), message.isEmpty() ? QStringLiteral("Pairing failed.") : message);
        EXPECT_TRUE(sheet);
        // The PIN stays in its field after a refusal, so the user can try again without typing it
        // anew.
        EXPECT_EQ(scanner->pinField()->text(), "4821");
        EXPECT_TRUE(scanner->connectButton()->isEnabled());
    }

    // Scanned texts: empty does nothing, a stranger is refused, a pairing QR fills and connects.
    actions->calls.clear();
    // Only blanks: treated like a scan that brought nothing, with no message and no attempt to
    // connect. The single "scan" in the list confirms it.
    actions->scanned = QStringLiteral("   ");
    scanner->cameraButton()->click();
    test::settle();
    EXPECT_EQ(actions->calls, QStringList{"scan"});
    // Has no bar, so the fake's parser refuses it. The PIN field must keep what was in it before.
    actions->scanned = QStringLiteral("https://example.com/menu");
    scanner->cameraButton()->click();
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), "Invalid pairing QR code. Try Owner Mobile + PIN below.");
    EXPECT_EQ(scanner->pinField()->text(), "4821");
    EXPECT_TRUE(actions->calls.filter("connectWithPin").isEmpty());
}

// A scanned pairing code runs the whole way without further clicks: it is parsed, the PIN is sent,
// the profile signs in and the panel closes.
TEST_F(MultiDeviceSheetTest, APairedDeviceClosesThePanelAndACashierGoesToTheCounter)
{
    struct Case {
        QVariant role;
        const char* message;
        bool toPos;
    };
    // "CASHIER" in capitals must still lead to the counter, the message shows the role in
    // capitals, and an answer without a role counts as staff.
    const Case cases[] = {{"CASHIER", "Connected as CASHIER!", true}, {"manager", "Connected as MANAGER!", false},
                          {QVariant(), "Connected as STAFF!", false}};
    for (const Case& c : cases) {
        // A new sheet each time, since the pairing in the round before has closed the last one.
        open(ownerState(false));
        // The first case sets this to true; left standing, it would spoil the two cases that
        // expect false.
        actions->wentToPos = false;
        // Assigns a whole new map, so the role of the previous round is gone, and the last case
        // really has no role key.
        actions->connectAnswer = {{"success", true}, {"profile", QVariantMap{{"id", "owner-1"}}}};
        if (c.role.isValid())
            actions->connectAnswer.insert("role", c.role);
        actions->scanned = QStringLiteral("03001234567|4821|cashier|Raza General Store");
        sheet->scanQrButton()->click();
        sheet->scanner()->cameraButton()->click();
        test::settle();
        EXPECT_TRUE(actions->calls.contains("connectWithPin 03001234567|4821")) << c.message;
        EXPECT_TRUE(actions->calls.contains("signInAsFollower owner-1")) << c.message;
        // The sheet has deleted itself by now, so the scanner and other children must not be used
        // after this point.
        EXPECT_FALSE(sheet) << c.message;
        EXPECT_EQ(SnackBar::lastText(), c.message);
        EXPECT_EQ(actions->wentToPos, c.toPos) << c.message;
        actions->calls.clear();
    }
}

// The count is reported even when it is 0, the fake's default, so the user sees that the cleaning
// ran.
TEST_F(MultiDeviceSheetTest, CleanStaleSaysHowManyWent)
{
    open(ownerState());
    sheet->cleanStaleButton()->click();
    test::settle();
    EXPECT_TRUE(actions->calls.contains("cleanStaleSessions"));
    EXPECT_EQ(SnackBar::lastText(), "Removed 0 old/duplicate sessions!");
    sheet->salesReportButton()->click();
    // "*" is the fake's mark for no cashier: from the main view the report is not narrowed to one
    // device, unlike the one from a device's detail.
    EXPECT_EQ(actions->calls.last(), "salesReport *");
}

// Works on AppDeviceSheetActions without a sheet or the fake, because the fake has a QR format of
// its own and says nothing about the one the app draws.
class AppDeviceSheetActionsTest : public test::AppTest {};

TEST_F(AppDeviceSheetActionsTest, ReadsBackThePairingQrItDraws)
{
    const AppDeviceSheetActions actions;
    for (const std::optional<QString>& business : {std::optional<QString>(), std::optional<QString>("Raza General Store")}) {
        const QString text = actions.buildPairingQrData(QStringLiteral("03001234567"), QStringLiteral("0917"), QStringLiteral("cashier"), business);
        const std::optional<PairingQrData> read = actions.parsePairingQrData(text);
        ASSERT_TRUE(read) << text.toStdString();
        // The leading zero has to survive the round trip.
        EXPECT_EQ(read->pin, "0917");
        // Compares the digits after the leading zero only, so the check does not depend on the
        // prefix with which the number is read back.
        EXPECT_TRUE(read->ownerMobile.endsWith("3001234567")) << read->ownerMobile.toStdString();
    }
    EXPECT_FALSE(actions.parsePairingQrData(QStringLiteral("https://example.com/menu")));

    // At a shop server, the code names it for the counter that scans it.
    test::run(BackendClient::instance().initialize({QStringLiteral("http://127.0.0.1:54321/"), QStringLiteral("pk-shop")}));
    // The address was given with a slash at its end and is held without it; the QR below must
    // carry the same form.
    EXPECT_EQ(actions.shopServer().backendUrl, "http://127.0.0.1:54321");
    // Built after the backend has been set, because the address and key come from there and are
    // not parameters of buildPairingQrData.
    const std::optional<PairingQrData> read =
        actions.parsePairingQrData(actions.buildPairingQrData(QStringLiteral("03001234567"), QStringLiteral("0917"), QStringLiteral("cashier"), {}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->serverUrl, "http://127.0.0.1:54321");
    EXPECT_EQ(read->serverKey, "pk-shop");
}

// With Urdu chosen the sheet, its detail, pairing and QR views say everything in Urdu; the
// devices' own names stay as they were typed.
TEST_F(MultiDeviceSheetTest, TheSheetAndItsViewsSpeakUrdu)
{
    // Switches the language for the length of the test. The destructor puts English back even when
    // an ASSERT leaves the body early, so later tests find their English texts.
    struct Urdu {
        Urdu() { test::chooseLanguage(QStringLiteral("ur")); }
        ~Urdu() { test::chooseLanguage(QStringLiteral("en")); }
    } urdu;
    DevicePermissionState state = ownerState();
    // Rows 1 and 2 get Urdu names, so that an English text found later cannot be a device's name.
    // Row 0 is not renamed.
    state.allSessions[1].insert("device_name", u"کاؤنٹر 2"_qs);
    state.allSessions[2].insert("device_name", u"سیلز فون"_qs);
    open(state);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->countLine()->text(), u"تمام جگہوں پر 3 آلات جڑے ہوئے ہیں"_qs);
    EXPECT_EQ(sheet->connectedHeader()->text(), u"جڑے ہوئے آلات (2)"_qs);
    // The fake names this PC "Main Counter PC": the name is the user's, only the rest is translated.
    EXPECT_EQ(sheet->thisDeviceTitle()->text(), u"Main Counter PC (یہ آلہ • مالک)"_qs);
    EXPECT_EQ(sheet->thisDeviceRoleLine()->text(), u"کردار: مالک • دیکھیں، شامل، ترمیم اور حذف"_qs);
    EXPECT_EQ(tile(0)->badge()->text(), u"فعال"_qs);
    EXPECT_EQ(tile(0)->detailLine()->text(), u"5 منٹ پہلے فعال • کیشیئر (صرف بل اسکرین)"_qs);
    EXPECT_EQ(tile(1)->badge()->text(), u"لاگ آؤٹ"_qs);
    EXPECT_EQ(tile(1)->detailLine()->text(), u"جڑ گیا • پہلے لاگ ان کا انتظار • دیکھیں اور درج کریں"_qs);
    // Exactly one text with English in it may remain, the title that holds this PC's own name; an
    // untranslated label would make the list longer.
    EXPECT_EQ(test::englishTextsShown(sheet), QStringList{sheet->thisDeviceTitle()->text()});

    DeviceDetailSheet* detail = openDetail(0);
    ASSERT_TRUE(detail);
    // The detail shows the renamed till, so here no English text at all is accepted.
    EXPECT_EQ(test::englishTextsShown(detail), QStringList());
    EXPECT_TRUE(test::textsShown(detail).contains(u"کردار دیں"_qs));
    delete detail;
    test::settle();

    sheet->pairNewButton()->click();
    test::settle();
    PairNewDeviceSheet* pair = sheet->pairSheet();
    ASSERT_TRUE(pair);
    EXPECT_EQ(test::englishTextsShown(pair), QStringList());
    EXPECT_TRUE(test::textsShown(pair).contains(u"تابع آلہ جوڑیں"_qs));
    actions->nextPin = QStringLiteral("4821");
    pair->generateButton()->click();
    test::settle();
    ASSERT_TRUE(pair->showsPin());
    // Checked again after the PIN has arrived, because this screen has texts that the form did not
    // show.
    EXPECT_EQ(test::englishTextsShown(pair), QStringList());
    EXPECT_TRUE(test::textsShown(pair).contains(u"دیا گیا کردار: دیکھیں اور درج کریں"_qs));
    delete pair;
    test::settle();

    sheet->webQrButton()->click();
    ASSERT_EQ(sheet->view(), MultiDeviceSheet::View::qrGenerator);
    EXPECT_EQ(test::englishTextsShown(sheet->qrGenerator()), QStringList());
    EXPECT_TRUE(test::textsShown(sheet->qrGenerator()).contains(u"کیشیئر (صرف POS)"_qs));
}

TEST_F(MultiDeviceSheetTest, TheScannerAndItsRefusalsSpeakUrdu)
{
    struct Urdu {
        Urdu() { test::chooseLanguage(QStringLiteral("ur")); }
        ~Urdu() { test::chooseLanguage(QStringLiteral("en")); }
    } urdu;
    // The language is chosen before the sheet is made, so its texts are built in Urdu from the
    // start.
    open(ownerState(false));
    sheet->scanQrButton()->click();
    ASSERT_EQ(sheet->view(), MultiDeviceSheet::View::scanner);
    QrScannerView* scanner = sheet->scanner();
    EXPECT_EQ(test::englishTextsShown(scanner), QStringList());
    scanner->mobileField()->setText(QStringLiteral("03001234567"));
    // Two digits are too few, so the refusal comes from the scanner's own check, whose message
    // must be translated too.
    scanner->pinField()->setText(QStringLiteral("12"));
    scanner->connectButton()->click();
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), u"براہ کرم درست 4 ہندسوں کا PIN درج کریں۔"_qs);
}

} // namespace
} // namespace tv
