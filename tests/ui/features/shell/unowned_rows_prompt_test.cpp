// After a restore that brought in records of no business, the user is asked before they join the
// active business: "Not Now" leaves them as they are, the yes adds them and says how many.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/snack_bar.h"
#include "features/backup/models/backup_format.h"
#include "features/backup/state/backup_notifier.h"
#include "features/shell/widgets/unowned_rows_prompt.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

// Restores a backup holding customers with and without a business, then answers the offer to adopt
// the ownerless ones, first with a refusal and then with a yes. The backup is a real JSON file
// that the fake file selector hands to the import, and the outcome is read from the customers
// table, not from the screen. The active business has to be set before the restore, and the
// refusal has to come before the yes, since a yes leaves nothing to ask about.
const QString kShop = QStringLiteral("11111111-1111-4111-8111-111111111111");

class UnownedRowsPromptTest : public test::AppTest {
protected:
    // A backup of the active business holding two customers without a business and one with it.
    void restoreBackupWithRowsOfNoBusiness()
    {
        // Each table the format knows gets an empty list first; the later inserts for "businesses"
        // and "customers" replace theirs, as a key is held once.
        QJsonObject tables;
        for (const QString& t : backup_format::tables())
            tables.insert(t, QJsonArray());
        tables.insert("businesses", QJsonArray{QJsonObject{{"id", kShop}, {"name", "Lahore Store"}}});
        QJsonArray customers;
        for (const char* id : {"c-1", "c-2"})
            customers.append(QJsonObject{{"id", id}, {"business_id", ""}, {"name", "Khalid"}, {"phone_number", "0300"},
                                         {"_local_updated_at", "2026-01-12T09:00:00.000000Z"}});
        customers.append(QJsonObject{{"id", "c-3"}, {"business_id", kShop}, {"name", "Sana"}, {"phone_number", "0301"}});
        tables.insert("customers", customers);
        // The total of 4 is the one business and the three customers.
        const QJsonObject doc{{"app", "Talvoro"}, {"version", "1.0.0"}, {"backup_version", 2}, {"created_at", "2026-01-12T10:00:00.000Z"},
                              {"business_id", kShop}, {"total_records", 4}, {"tables", tables}};
        QFile file(QDir(m_folder.path()).filePath("shop.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(doc).toJson());
        // Closed before the import, so that all of the text is on disk when the file is read.
        file.close();
        PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector)->nextAnswers = {file.fileName()};
        ASSERT_TRUE(test::run(backupProvider().importFromFile()));
    }
    // A null QString equals an empty one, so a row without a business matches the expected
    // QString() whether the column holds NULL or "".
    static QString businessOf(const char* id)
    {
        return OfflineDatabase::instance().connection().scalar("SELECT business_id FROM customers WHERE id = ?", {QString::fromLatin1(id)}).toString();
    }
    // Looks through all widgets of the application, as the offer does not hand its dialog back.
    // When the wait runs out the answer is nullptr, which the caller asserts on.
    static AppDialog* openDialog()
    {
        AppDialog* found = nullptr;
        test::waitUntil([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == "adoptUnownedDialog" && w->isVisible())
                    found = qobject_cast<AppDialog*>(w);
            return found != nullptr;
        });
        return found;
    }
    QTemporaryDir m_folder;
};

TEST_F(UnownedRowsPromptTest, RecordsOfNoBusinessJoinOnlyOnTheUsersYes)
{
    test::run(BusinessService::instance().setActiveBusinessId(kShop));
    restoreBackupWithRowsOfNoBusiness();
    EXPECT_EQ(businessOf("c-3"), kShop);
    QWidget window;
    window.resize(900, 700);
    window.show();

    // The order matters: "not now" leaves c-1 and c-2 ownerless, so the second round is asked
    // about the same 2 records.
    struct Step {
        const char* what;
        bool agree;
        QString business; // of c-1 and c-2 afterwards
    } steps[] = {{"not now", false, QString()}, {"agreed", true, kShop}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SnackBar::clearLast();
        // Started without waiting, because the offer needs an answer that this test gives further
        // down.
        startDetached(offerToAdoptUnownedRows(&window));
        AppDialog* dialog = openDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->findChild<QLabel*>("adoptUnownedText")->text(), "2 restored records belong to no business. Add them to this business?");
        if (step.agree)
            QTest::mouseClick(dialog->findChild<KitButton*>("adoptUnownedConfirm"), Qt::LeftButton);
        else
            dialog->reject();
        // A yes is followed by a message, so the table is read after it appears. A refusal has no
        // message to wait for, so pending events are just let through.
        if (step.agree)
            ASSERT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "Added 2 records to this business."; }));
        else
            test::settle();
        EXPECT_EQ(businessOf("c-1"), step.business);
        EXPECT_EQ(businessOf("c-2"), step.business);
    }
    // Nothing left to ask about.
    startDetached(offerToAdoptUnownedRows(&window));
    test::settle();
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_FALSE(w->objectName() == "adoptUnownedDialog" && w->isVisible());
}

} // namespace
} // namespace tv
