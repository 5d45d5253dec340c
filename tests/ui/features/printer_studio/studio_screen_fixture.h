#pragma once
// The printer studio's screen in a window of its own, on a clock the test moves, so the exact
// preview renders only when a test lets its delay pass.
#include "features/printer/state/printer_studio_notifier.h"
#include "features/printer_studio/screens/printer_studio_screen.h"

#include "core/documents/report_background.h"
#include "core/platform/desktop/desktop_printing_plugin.h"
#include "core/documents/report_theme.h"
#include "support/fake_clock.h"
#include "support/test_paths.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtTest/QTest>

#include <memory>

namespace tv::test {

// The screen's app bar keeps its subtitle and its four actions on one line at every width, so on a
// phone they are cut; these tests look at the preview and the catalogue below it.
inline constexpr LayoutAllowance kStudioAllowances[] = {
    {"studioSubtitle", "cut"}, {"studioGuide", "cut"}, {"studioPdfPreview", "cut"}, {"studioTestPrint", "cut"}};

// A print service whose page pictures are the desktop's own, for pictures of the exact preview.
class PaintingPrinting : public FakePrinting {
public:
    PlatformResult<QList<QByteArray>> rasterisePdf(const QByteArray& pdf, double dotsPerInch) const override
    {
        ++rasterisedDocuments;
        return DesktopPrintingPlugin().rasterisePdf(pdf, dotsPerInch);
    }
};

// The studio alone in an active window of that size, as the router shows it.
inline PrinterStudioScreen* showStudioIn(std::unique_ptr<QWidget>& host, int width, int height)
{
    host = std::make_unique<QWidget>();
    host->resize(width, height);
    auto* column = new QVBoxLayout(host.get());
    column->setContentsMargins(0, 0, 0, 0);
    auto* screen = new PrinterStudioScreen(host.get());
    column->addWidget(screen);
    host->show();
    host->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
    return screen;
}

class StudioScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setReportFontDirectory(binDir() + QStringLiteral("/data/fonts"));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
        settle();
        screen = nullptr;
        host.reset();
        // An exact render still on the report thread ends before this test's print service goes.
        reportThreadPool()->waitForDone();
        settle();
        ScreenTest::TearDown();
    }

    PrinterStudioScreen& open(int width = 1366, int height = 768)
    {
        screen = showStudioIn(host, width, height);
        settleLayout();
        return *screen;
    }

    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return host ? host->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QString text(const char* name) const
    {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    static FakePrinting& printing() { return *PluginRegistry::instance().get<FakePrinting>(plugin_names::printing); }
    static PrinterStudioNotifier& store() { return printerStudioProvider(); }
    // Waits for the store's profile to satisfy the check.
    static bool profileBecomes(const std::function<bool(const PrinterStudioSettingsModel&)>& check)
    {
        return waitUntil([&] { return check(store().state()); });
    }

    FakeClock clock;
    std::unique_ptr<QWidget> host;
    PrinterStudioScreen* screen = nullptr;
};

} // namespace tv::test
