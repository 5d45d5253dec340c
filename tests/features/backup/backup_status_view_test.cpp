// What the backup screen's status says for each state of the backup and of Google Drive, in
// English and Urdu.
#include "features/backup/models/backup_status_view.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_notifier.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The chosen language outlasts a single case, so this fixture sets it for each one and returns to
// English when the test ends, however it ended.
class BackupStatusViewTest : public test::AppTest {
protected:
    // Sets the provider's locale first and then hands that same state to the toolkit, so the two
    // do not differ.
    void choose(const QString& code)
    {
        test::run(localeProvider().setLocale(code));
        AppLocalizationsDelegate::applyToToolkit(localeProvider().state());
    }
    void TearDown() override
    {
        // Done before the base class tears down, while the locale provider can still be used.
        choose(QStringLiteral("en"));
        AppTest::TearDown();
    }
};

TEST_F(BackupStatusViewTest, EachStateSaysWhatIsTrue)
{
    const QDateTime made(QDate(2026, 1, 12), QTime(15, 7));
    struct Case {
        const char* what;
        const char* language;
        // Three forms matter here: no time, a time that is present but invalid, and a valid one.
        // The first two must both read as no backup.
        std::optional<QDateTime> last;
        bool connected;
        QString headline;
        QString cardLine;
        QString driveLine;
    };
    const Case cases[] = {
        {"never backed up, Drive not connected", "en", std::nullopt, false, "No backup yet", "No backup yet.", "Google Drive is not connected"},
        {"never backed up, Drive connected", "en", std::nullopt, true, "No backup yet", "No backup yet.", "Google Drive connected"},
        {"an invalid stored time is no backup", "en", QDateTime(), true, "No backup yet", "No backup yet.", "Google Drive connected"},
        {"backed up, Drive connected", "en", made, true, "Backup is up to date", "Backup is up to date.", "Google Drive connected"},
        {"backed up, Drive disconnected since", "en", made, false, "Backup is up to date", "Backup is up to date.",
         "Google Drive is not connected"},
        {"never backed up, in Urdu", "ur", std::nullopt, false, u"ابھی تک کوئی بیک اپ نہیں"_qs, u"ابھی تک کوئی بیک اپ نہیں۔"_qs,
         u"گوگل ڈرائیو جڑی ہوئی نہیں"_qs},
        {"never backed up, in Roman Urdu", "ur_roman", std::nullopt, true, "Abhi tak koi backup nahi", "Abhi tak koi backup nahi.",
         "Google Drive juri hui hai"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the view is made, because its texts are compared in this language.
        choose(QString::fromLatin1(c.language));
        const BackupStatusView view = BackupStatusView::of(c.last, c.connected);
        EXPECT_EQ(view.headline, c.headline);
        EXPECT_EQ(view.cardLine, c.cardLine);
        EXPECT_EQ(view.driveLine, c.driveLine);
        // Worked out from the input alone; the connection plays no part, so a backup stays up to
        // date after Drive is disconnected.
        const bool backedUp = c.last && c.last->isValid();
        EXPECT_EQ(view.backedUp, backedUp);
        EXPECT_EQ(view.lastBackupAt, backedUp ? c.last : std::nullopt) << "the time shown is only a backup's own";
    }
}

} // namespace
} // namespace tv
