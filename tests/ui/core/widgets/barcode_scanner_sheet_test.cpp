// The scanner sheet: the manual field a USB scanner types into, continuous scanning, the camera
// (a fake one that detects what a test tells it) and the veil of a camera that cannot run.
#include "core/widgets/barcode_scanner_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/camera_code_source.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/utils/async.h"
#include "core/utils/ui_text.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "ui/features/screen_test.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Detects what the test hands it; records what the sheet asked of it.
class FakeCamera : public CameraCodeSource {
public:
    using CameraCodeSource::CameraCodeSource;
    // Only counts the call. The fake never detects or fails by itself; the tests emit those
    // signals on it directly.
    void start() override { ++starts; }
    void setTorch(bool on) override { torch = on; }
    void switchCamera() override { ++switches; }
    int starts = 0;
    int switches = 0;
    bool torch = false;
};

// Holds the host window and the outcome of the last sheet. The helpers find the sheet through the
// application's widgets, not through a stored pointer, so they work for whichever sheet is open at
// that moment.
class BarcodeScannerSheetTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window.resize(1366, 768);
        window.show();
        test::settle();
    }
    // The factory and the text lookup are global, so they are reset for the tests that follow. A
    // sheet still open is rejected and the event loop given time to settle while the fixture is
    // alive, because the waiting coroutine writes into result and closed.
    void TearDown() override
    {
        setCameraCodeSourceFactory({});
        setTextLookup({});
        if (QDialog* s = sheet())
            s->reject();
        test::settle();
        ScreenTest::TearDown();
    }
    // The shared widgets speak the chosen language once the application hands them its lookup.
    static void speakTheChosenLanguage()
    {
        setTextLookup([](const QString& text) { return translate(text); });
    }
    // The factory runs when the sheet asks for a camera, so camera is null until then. The raw
    // pointer goes to the sheet with the parent it supplied, and the test keeps only a guarded
    // pointer.
    void useFakeCamera()
    {
        setCameraCodeSourceFactory([this](QObject* parent) {
            camera = new FakeCamera(parent);
            return camera.data();
        });
    }
    // Opens the sheet; the answer lands in result once it closes.
    void open(BarcodeScannerOptions options = {})
    {
        // The lambda captures nothing and takes all it needs as parameters. Parameters are copied
        // into the coroutine's frame, whereas captures would be lost with the temporary lambda as
        // soon as this statement ends, while the coroutine is still waiting.
        startDetached([](BarcodeScannerSheetTest* test, QWidget* context, BarcodeScannerOptions o) -> QCoro::Task<> {
            QCoro::Task<std::optional<QString>> scan = showUniversalBarcodeScanner(context, std::move(o));
            std::optional<QString> code = co_await scan;
            // The result is stored before closed is set, so a test that waits for closed can read
            // the result at once.
            test->result = std::move(code);
            test->closed = true;
        }(this, &window, std::move(options)));
        test::settle();
        // A failure here leaves only this helper. A test that goes on to use the sheet's parts
        // would then be working with null pointers.
        ASSERT_NE(sheet(), nullptr);
    }
    // The visibility check matters because a closed dialog can still be among the widgets until it
    // is deleted. Without it a finished sheet could be taken for an open one.
    static QDialog* sheet()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == QLatin1String("barcodeScannerSheet"))
                return d;
        return nullptr;
    }
    // Null when no sheet is open or when it has no child of that type and name. Tests that use the
    // pointer directly rely on an open sheet.
    template <typename T>
    static T* part(const char* name)
    {
        return sheet() ? sheet()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    static QLineEdit* field() { return part<QLineEdit>("scannerManualField"); }
    // A part that doesn't exist and a part that is hidden both count as not visible, so these
    // checks don't depend on whether the sheet builds its parts early or late.
    static bool visible(const char* name)
    {
        QWidget* w = part<QWidget>(name);
        return w && w->isVisible();
    }
    // What a USB scanner does: types the code into the focused field and sends Enter.
    static void scanWithUsb(const QString& code)
    {
        // The keys go to whatever has the focus, not to the field by name, so a sheet that lost
        // the focus would fail the test. The focus is looked up again for Enter.
        QTest::keyClicks(QApplication::focusWidget(), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        test::settle();
    }
    // Empty both when the label is missing and when it is hidden, which lets a test check that
    // nothing has been scanned yet.
    static QString lastScanned()
    {
        QLabel* last = part<QLabel>("scannerLastScanned");
        return last && last->isVisible() ? last->text() : QString();
    }
    void switchToCamera()
    {
        part<KitButton>("scannerCameraChip")->click();
        test::settle();
    }

    QWidget window;
    // Becomes null by itself when the sheet's side deletes the camera, which is how a test can see
    // that it was let go.
    QPointer<FakeCamera> camera;
    std::optional<QString> result;
    // open doesn't reset this. A test that opens the sheet more than once must clear it, or the
    // next wait for closing would end at once.
    bool closed = false;
};

TEST_F(BarcodeScannerSheetTest, OpensOnTheFocusedManualFieldWithTheCallersTexts)
{
    BarcodeScannerOptions options;
    options.title = QStringLiteral("POS Barcode Scanner");
    options.subtitle = QStringLiteral("Camera & USB HID Continuous Billing Mode (supports qty*barcode)");
    open(options);
    EXPECT_EQ(part<QLabel>("scannerTitle")->text(), options.title);
    EXPECT_EQ(part<QLabel>("scannerSubtitle")->text(), options.subtitle);
    ASSERT_NE(field(), nullptr);
    EXPECT_TRUE(field()->isVisible());
    // Checked straight after opening, with no click on the field in between, because scanWithUsb
    // depends on this focus.
    EXPECT_EQ(QApplication::focusWidget(), field()) << "a USB scanner types straight into the field";
    EXPECT_EQ(field()->placeholderText(), "Scan with USB gun or type barcode (e.g. 5*89600123)...");
    EXPECT_TRUE(part<QLabel>("scannerTip")->text().startsWith("Tip: Multiply quantity with qty*barcode (e.g. 12*"));
    EXPECT_FALSE(visible("scannerCameraView"));
    EXPECT_FALSE(visible("scannerTorchButton")) << "no camera, no torch";
    EXPECT_TRUE(lastScanned().isEmpty());
}

TEST_F(BarcodeScannerSheetTest, SingleModeAnswersTheTrimmedCodeAndBlanksDoNothing)
{
    struct Case {
        const char* what;
        bool byButton;
    };
    // Both ways of submitting go through the same two steps: three spaces, which must leave the
    // sheet open, then a code with spaces around it, which must come back trimmed.
    for (const Case c : {Case{"Enter from the scanner", false}, Case{"the check button", true}}) {
        SCOPED_TRACE(c.what);
        result.reset();
        closed = false;
        open();
        field()->setText(QStringLiteral("   "));
        if (c.byButton)
            part<QToolButton>("scannerSubmitButton")->click();
        else
            QTest::keyClick(field(), Qt::Key_Return);
        test::settle();
        EXPECT_FALSE(closed) << "a blank code is no scan";
        ASSERT_NE(sheet(), nullptr);

        field()->setText(QStringLiteral("  8964000123457 "));
        if (c.byButton)
            part<QToolButton>("scannerSubmitButton")->click();
        else
            QTest::keyClick(field(), Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return closed; }));
        EXPECT_EQ(result, std::optional<QString>(QStringLiteral("8964000123457")));
        EXPECT_EQ(sheet(), nullptr);
    }
}

TEST_F(BarcodeScannerSheetTest, TheScreensListenerStaysSilentWhileTheFieldHasTheKeys)
{
    // Made on the window before the sheet opens, as a screen's own listener would be. Both could
    // claim the same key strokes, so the test checks that the code reaches the result and that the
    // listener hears nothing.
    HardwareBarcodeListener listener(&window);
    QStringList heard;
    QObject::connect(&listener, &HardwareBarcodeListener::scanned, [&](const QString& code) { heard.append(code); });
    open();
    scanWithUsb(QStringLiteral("8964000123457"));
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));
    EXPECT_EQ(result, std::optional<QString>(QStringLiteral("8964000123457")));
    EXPECT_TRUE(heard.isEmpty()) << "one scan, answered once";
}

TEST_F(BarcodeScannerSheetTest, DismissingGivesNothingInEitherMode)
{
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous" : "single");
        // A leftover value is put in on purpose. An empty result at the end then proves that
        // dismissal delivered "nothing", and not that no answer was ever written.
        result = QStringLiteral("stale");
        closed = false;
        QStringList codes;
        BarcodeScannerOptions options;
        options.continuousMode = continuous;
        // Set in both modes. In single mode this also shows that a dismissed sheet doesn't pass
        // the typed text to the handler.
        options.onContinuousScan = [&](const QString& code) { codes.append(code); };
        open(options);
        field()->setText(QStringLiteral("123456"));
        // Sent to the dialog, not to the field, while the field still holds an unsubmitted code.
        QTest::keyClick(sheet(), Qt::Key_Escape);
        ASSERT_TRUE(test::waitUntil([&] { return closed; }));
        EXPECT_EQ(result, std::nullopt);
        EXPECT_TRUE(codes.isEmpty()) << "typed but not submitted";
    }
}

TEST_F(BarcodeScannerSheetTest, ContinuousModeHandsOnEveryCodeAndStaysOpen)
{
    QStringList codes;
    BarcodeScannerOptions options;
    options.continuousMode = true;
    options.onContinuousScan = [&](const QString& code) {
        codes.append(code);
        EXPECT_NE(sheet(), nullptr) << "still open while the code is handled";
    };
    open(options);
    QStringList sent;
    for (int i = 1; i <= 10; ++i) {
        // Pads the counter to two digits: 1 gives 8960012301 and 10 gives 8960012310, so the ten
        // codes differ but have equal length.
        sent.append(QStringLiteral("89600123%1").arg(i, 2, 10, QLatin1Char('0')));
        // The fifth code is typed as 2*8960012305. The list holds the bare code at that point, and
        // the prefix is added to it only after typing, so that the expected entry matches what was
        // sent.
        scanWithUsb(i == 5 ? QStringLiteral("2*") + sent.last() : sent.last());
        if (i == 5)
            sent.last().prepend(QStringLiteral("2*")); // the quantity prefix is the caller's to read
        // The field must be cleared after each scan, or the next code would be typed on to the end
        // of the last one.
        EXPECT_TRUE(field()->text().isEmpty()) << "scan " << i;
    }
    EXPECT_EQ(codes, sent);
    EXPECT_EQ(lastScanned(), QStringLiteral("Last scanned: ") + sent.last());
    ASSERT_NE(sheet(), nullptr);
    EXPECT_FALSE(closed);
    // Continuous mode doesn't end by itself, so the test closes the sheet. The codes already
    // handed on are not repeated as a result.
    sheet()->reject();
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));
    EXPECT_EQ(result, std::nullopt);
}

TEST_F(BarcodeScannerSheetTest, ContinuousModeWithoutAHandlerClosesLikeSingleMode)
{
    BarcodeScannerOptions options;
    // No onContinuousScan is set, so there is nobody to hand the code to. The sheet then has to
    // answer through its result, or the scan would be lost.
    options.continuousMode = true;
    open(options);
    scanWithUsb(QStringLiteral("SKU-001"));
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));
    EXPECT_EQ(result, std::optional<QString>(QStringLiteral("SKU-001")));
}

TEST_F(BarcodeScannerSheetTest, CameraReadsOneCodePerPauseAndSkipsEmptyCodes)
{
    useFakeCamera();
    QStringList codes;
    BarcodeScannerOptions options;
    options.continuousMode = true;
    options.onContinuousScan = [&](const QString& code) { codes.append(code); };
    open(options);
    EXPECT_TRUE(camera.isNull()) << "the camera waits until it is asked for";
    switchToCamera();
    ASSERT_FALSE(camera.isNull());
    EXPECT_EQ(camera->starts, 1);
    EXPECT_TRUE(visible("scannerCameraView"));
    EXPECT_FALSE(visible("scannerManualField"));
    EXPECT_FALSE(visible("scannerCameraVeil"));
    EXPECT_TRUE(visible("scannerTorchButton"));

    // A null string, a string of spaces and an empty list are the three forms of "nothing read".
    // None may reach the handler.
    emit camera->detected({QString(), QStringLiteral("   ")});
    emit camera->detected({});
    EXPECT_TRUE(codes.isEmpty()) << "frames without a text value are passed over";
    // Started just before the read, so the elapsed time is never shorter than the time since that
    // read.
    QElapsedTimer clock;
    clock.start();
    // The frame holds an empty code, a padded one and a further valid one. The first with text
    // wins and is trimmed, and the rest of the frame is dropped.
    emit camera->detected({QString(), QStringLiteral(" 8964000123457 "), QStringLiteral("second in frame")});
    EXPECT_EQ(codes, QStringList{QStringLiteral("8964000123457")}) << "empty codes don't make the camera busy";
    // One repeat and one new code, both ignored. The pause therefore holds back all codes, not
    // just a second sight of the same one.
    emit camera->detected({QStringLiteral("8964000123457")});
    emit camera->detected({QStringLiteral("SKU-001")});
    EXPECT_EQ(codes.size(), 1) << "busy right after a read";
    // Timers of a loaded machine run late (and a few ms early), so the pause is checked with
    // room on both sides rather than to the millisecond.
    QTest::qWait(800);
    emit camera->detected({QStringLiteral("SKU-001")});
    // The wait of 800 ms may take longer on a slow machine. The check is made only while the clock
    // shows less than 1100 ms, since after that a second read could be legitimate.
    if (clock.elapsed() < 1100) {
        EXPECT_EQ(codes.size(), 1) << "still resting well inside the pause";
    }
    // The condition itself sends a frame on each poll, like a camera that keeps seeing the code.
    // Frames inside the pause are dropped, and the first one accepted brings the count to two and
    // ends the wait.
    ASSERT_TRUE(test::waitUntil([&] {
        emit camera->detected({QStringLiteral("SKU-001")});
        return codes.size() == 2;
    }));
    // The limit is 100 ms under the nominal pause, to allow for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 1100) << "the camera rests about 1200 ms after each read";
    EXPECT_EQ(codes.last(), QStringLiteral("SKU-001"));
    EXPECT_EQ(lastScanned(), QStringLiteral("Last scanned: SKU-001"));

    part<QToolButton>("scannerTorchButton")->click();
    EXPECT_TRUE(camera->torch);
    part<QToolButton>("scannerSwitchCameraButton")->click();
    EXPECT_EQ(camera->switches, 1);

    // Going back to the field hides the camera view, but the last scanned code belongs to the
    // sheet and not to either of the two views.
    part<KitButton>("scannerManualChip")->click();
    test::settle();
    EXPECT_TRUE(visible("scannerManualField"));
    EXPECT_FALSE(visible("scannerCameraView"));
    EXPECT_EQ(lastScanned(), QStringLiteral("Last scanned: SKU-001")) << "survives the switch";
    switchToCamera();
    EXPECT_EQ(camera->starts, 1) << "the same camera again";
    // Closes the sheet so that the guarded pointer can show whether the camera object was really
    // deleted, and not merely hidden.
    sheet()->reject();
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));
    EXPECT_TRUE(camera.isNull()) << "the camera is let go when the sheet closes";
}

TEST_F(BarcodeScannerSheetTest, CameraReadClosesTheSheetInSingleMode)
{
    useFakeCamera();
    open();
    switchToCamera();
    // The spaces around the code show that the camera's answer is trimmed in single mode too.
    emit camera->detected({QStringLiteral(" QR-PAIR-42 ")});
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));
    EXPECT_EQ(result, std::optional<QString>(QStringLiteral("QR-PAIR-42")));
}

TEST_F(BarcodeScannerSheetTest, ACameraThatCannotRunShowsWhyAndTheWayToTheField)
{
    struct Case {
        const char* what;
        bool builtIn; // this machine's own camera, which tests run without
        QString error;
    };
    const Case cases[] = {
        {"the built-in camera of a machine without one", true, QStringLiteral("unsupported")},
        {"a camera that fails while running", false, QStringLiteral("permissionDenied")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty factory makes the sheet use the built-in source, which reports "unsupported" by
        // itself. For the fake, the test has to emit the failure after the switch to the camera.
        if (c.builtIn)
            setCameraCodeSourceFactory({});
        else
            useFakeCamera();
        open();
        switchToCamera();
        if (!c.builtIn)
            emit camera->failed(c.error);
        // Waits instead of checking at once, because the built-in source may report its failure
        // only after the switch has settled.
        ASSERT_TRUE(test::waitUntil([] { return visible("scannerCameraVeil"); }));
        EXPECT_EQ(part<QLabel>("scannerCameraError")->text(), "Camera unavailable on this device (" + c.error + ").");
        EXPECT_FALSE(visible("scannerManualField"));
        part<KitButton>("scannerUseManualButton")->click();
        test::settle();
        EXPECT_TRUE(visible("scannerManualField"));
        // The button must also give the field the focus, since the scan on the next line is typed
        // into whatever holds it.
        EXPECT_EQ(QApplication::focusWidget(), field());
        scanWithUsb(QStringLiteral("4006381333931"));
        ASSERT_TRUE(test::waitUntil([&] { return closed; }));
        EXPECT_EQ(result, std::optional<QString>(QStringLiteral("4006381333931")));
        // Cleared for the next round, whose wait would otherwise succeed before its sheet had
        // closed.
        closed = false;
    }
}

TEST_F(BarcodeScannerSheetTest, ACameraThatCannotBeMadeLeavesTheField)
{
    // A null camera is a different case from one that fails: there is no object to report an
    // error. The sheet stays on the manual field and shows neither the camera view nor its torch
    // button.
    setCameraCodeSourceFactory([](QObject*) -> CameraCodeSource* { return nullptr; });
    open();
    switchToCamera();
    EXPECT_TRUE(visible("scannerManualField"));
    EXPECT_FALSE(visible("scannerCameraView"));
    EXPECT_FALSE(visible("scannerTorchButton"));
}

TEST_F(BarcodeScannerSheetTest, InUrduTheSheetSpeaksUrduAndKeepsTheCallersTexts)
{
    // Installed before the sheet is opened, so its texts are looked up in Urdu from the start.
    speakTheChosenLanguage();
    // The locale is shared by the process, so the test sets it back to English in its last line.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    BarcodeScannerOptions options;
    options.title = QStringLiteral("Scan Product to Add Label");
    open(options);
    // The title isn't translated although the locale is Urdu, because it is the caller's own text.
    EXPECT_EQ(part<QLabel>("scannerTitle")->text(), options.title);
    EXPECT_EQ(part<KitButton>("scannerCameraChip")->text(), "کیمرہ اسکین");
    EXPECT_EQ(part<KitButton>("scannerManualChip")->text(), "USB / دستی کوڈ");
    EXPECT_EQ(field()->placeholderText(), "USB گن سے اسکین کریں یا بارکوڈ لکھیں (مثلاً 5*89600123)...");
    // open takes the options by value, so changing them here doesn't touch the sheet that is still
    // open. They apply to the second one, which needs both the mode and a handler to stay open
    // after a scan.
    options.continuousMode = true;
    sheet()->reject();
    test::settle();
    options.onContinuousScan = [](const QString&) {};
    open(options);
    scanWithUsb(QStringLiteral("123"));
    EXPECT_EQ(lastScanned(), "آخری اسکین: 123");
    // No fake is installed in this test, so the switch reaches the built-in source. Its error code
    // stays untranslated inside the Urdu sentence.
    switchToCamera();
    ASSERT_TRUE(test::waitUntil([] { return visible("scannerCameraVeil"); }));
    EXPECT_EQ(part<QLabel>("scannerCameraError")->text(), "اس ڈیوائس پر کیمرہ دستیاب نہیں (unsupported)۔");
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

TEST_F(BarcodeScannerSheetTest, PicturesShowTheSheetWhole)
{
    // Returns a function that opens the sheet over the given host, brings it into the wanted state
    // and hands back the dialog to be pictured. The flag is captured by value because the inner
    // function runs after the outer one has returned.
    const auto withSheet = [this](bool cameraVeil) {
        return [this, cameraVeil](QWidget& w) -> QWidget* {
            BarcodeScannerOptions options;
            options.continuousMode = true;
            options.onContinuousScan = [](const QString&) {};
            // Started directly and not through open, since the host is the widget passed in and
            // the answer isn't needed. Continuous mode with an empty handler keeps the sheet open
            // after the scan, so there is still something to picture.
            startDetached(showUniversalBarcodeScanner(&w, options));
            test::settle();
            if (cameraVeil) {
                switchToCamera();
                test::waitUntil([] { return visible("scannerCameraVeil"); });
            } else {
                scanWithUsb(QStringLiteral("8964000123457"));
            }
            // Fails only for the manual picture without a last scanned code. The veil picture
            // scans nothing, so it is let through.
            EXPECT_FALSE(lastScanned().isEmpty() && !cameraVeil);
            return sheet();
        };
    };
    const auto page = [] {
        auto* w = new QWidget;
        w->setObjectName("scannerHost");
        return w;
    };
    renderLooks(QStringLiteral("barcode_scanner_manual"), page, withSheet(false), kWindowLooks);
    renderLooks(QStringLiteral("barcode_scanner_camera_veil"), page, withSheet(true), kWindowLooks);
    // The lookup is installed only after the English pictures, and only the manual sheet is drawn
    // again in Urdu.
    speakTheChosenLanguage();
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    const Look urdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("barcode_scanner_manual"), page, withSheet(false), urdu);
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
