#pragma once
// A test of a printed report: the report fonts from the build's data folder, and English again
// after each test, so a test that prints in Urdu leaves no other language behind.
#include "core/documents/report_theme.h"
#include "l10n/locale_notifier.h"
#include "support/test_app.h"
#include "support/test_paths.h"

namespace tv::test {

class ReportPdfTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setReportFontDirectory(binDir() + QStringLiteral("/data/fonts"));
    }
    void TearDown() override
    {
        run(localeProvider().setLocale(QStringLiteral("en")));
        AppTest::TearDown();
    }
};

} // namespace tv::test
