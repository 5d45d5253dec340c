// The entry form's attachments against the real backend's storage: a picked photo or PDF is
// uploaded and the saved entry carries its address; taking it off an edited entry keeps the
// notes, and the stored object goes only once the entry was saved without it.
#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/platform/plugin_registry.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "features/entry_form/screens/add_transaction_screen.h"
#include "features/entry_form/state/entry_form_notifier.h"
#include "features/entry_form/state/entry_form_saver.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/ledger_listed.h"
#include "support/fake_plugins.h"
#include "support/two_counter_test.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

// Drives one attachment from the file picker through upload, save and detach, and compares the
// form's state with the backend's storage and the locally kept entry. The test first saves a photo
// entry and a PDF entry through the real screen, then edits the photo entry with a form notifier
// that has no screen. The helpers turn the address held by the form into the file and the table
// row behind it. SetUp opens the shop only when a backend harness exists, so a test has to check
// for the harness before using any helper.
class EntryAttachmentFlowTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        // Returning here does not stop the test body from running, which is why the test repeats
        // this check and skips itself.
        if (!harness)
            return;
        openShop("attach", "Bilal Kiryana");
    }
    // Hands out the registry's own object, so answers queued on it reach the code that asks for a
    // file. The fake must already be registered under this name.
    test::FakeFileSelector& fileSelector()
    {
        return *PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    }
    // Where the backend keeps the object of a public storage address.
    QString storedFile(const QString& url) const
    {
        const QString marker = QStringLiteral("/object/public/attachments/");
        // QUrl::path() drops the host and decodes percent escapes, and the text after the marker
        // is the object's name. For example, ".../object/public/attachments/transactions/a.png"
        // becomes "transactions/a.png" under the storage directory. The address has to contain the
        // marker, as its absence is not reported here.
        const QString path = QUrl(url).path();
        return harness->dataDir() + QStringLiteral("/storage/attachments/") + path.mid(path.indexOf(marker) + marker.size());
    }
    QString objectRows(const QString& url) const
    {
        const QString marker = QStringLiteral("/object/public/attachments/");
        const QString path = QUrl(url).path();
        // The count comes back as text, so callers compare it with "1" or "0".
        return harness->sql(QStringLiteral("SELECT count(*) FROM storage.objects WHERE bucket = 'attachments' AND name = '%1'")
                                .arg(path.mid(path.indexOf(marker) + marker.size())));
    }
    // Searches the active business's entries by id. An unknown id gives an empty map, whose values
    // read as empty strings, so an empty column alone does not prove that the entry exists.
    QVariantMap storedEntry(const QString& id)
    {
        const QString business = test::run(BusinessService::instance().getActiveBusinessId());
        for (const LocalRow& r : test::run(OfflineRepository::instance().getAll("transactions", business)))
            if (r.value("id").toString() == id)
                return r.toMap();
        return {};
    }
    static void typeAmount(EntryFormNotifier& form, const char* digits)
    {
        // Each character goes in as its own key press, so "250" arrives as "2", "5", "0" and
        // passes through the form's key handling.
        for (const char* d = digits; *d; ++d)
            form.pressKey(QString(QChar(*d)));
    }
};

TEST_F(EntryAttachmentFlowTest, PickedFilesAreUploadedAndRemovedOnlyWithASavedEntry)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    struct Row {
        const char* file;
        const char* extension;
    };
    // The extension decides which kind of file is written below and is also the ending expected on
    // the uploaded address.
    const Row rows[] = {{"bill_photo.png", ".png"}, {"bill.pdf", ".pdf"}};
    ProviderScope& scope = AppContext::current().scope();
    // Filled in row order, so first() is later the photo's entry and last() the PDF's.
    QList<TransactionModel> saved;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const QString path = home() + u'/' + QString::fromLatin1(row.file);
        if (QString::fromLatin1(row.extension) == ".png") {
            QImage photo(120, 90, QImage::Format_RGB32);
            photo.fill(QColor(0xF5, 0x9E, 0x0B));
            ASSERT_TRUE(photo.save(path, "PNG"));
        } else {
            // The file object closes at the end of this block, which flushes the bytes before the
            // path is handed to the form.
            QFile pdf(path);
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            pdf.write("%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
        }
        auto screen = std::make_unique<AddTransactionScreen>(
            EntryFormParams{.initialSubType = TransactionSubType::creditEntry, .customerId = "c0", .customerName = "Sajid"});
        screen->resize(400, 800);
        screen->show();
        // The answer has to be queued before the click, because the click is what asks the
        // selector for a file.
        fileSelector().nextAnswers = {path};
        QTest::mouseClick(screen->findChild<QPushButton*>("entryAttachment"), Qt::LeftButton);
        // The upload runs asynchronously. Waiting for both the address and the end of the upload
        // lets the next line dereference the address and keeps the save from starting too early.
        ASSERT_TRUE(test::waitUntil([&] { return screen->form().state().attachmentUrl.has_value() && !screen->form().state().isUploading; }));
        const QString url = *screen->form().state().attachmentUrl;
        EXPECT_TRUE(url.startsWith(harness->baseUrl() + "/storage/v1/object/public/attachments/transactions/")) << url.toStdString();
        EXPECT_TRUE(url.endsWith(QString::fromLatin1(row.extension)));
        EXPECT_TRUE(QFileInfo(storedFile(url)).isFile()) << "uploaded to the backend's storage";
        EXPECT_EQ(screen->findChild<QPushButton*>("entryAttachment")->text(), QString::fromLatin1(row.file));

        typeAmount(screen->form(), "250");
        screen->form().setNote("Cement");
        const EntrySaveOutcome outcome = test::run(EntryFormSaver::save(screen->form(), scope));
        ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
        // The provider's list may lag behind the finished save, so it is read only once it is
        // listed.
        ASSERT_TRUE(test::waitUntil([&scope] { return test::ledgerListed(transactionsProvider(scope)); }));
        const auto entries = transactionsProvider(scope).state().entries;
        ASSERT_FALSE(entries.isEmpty());
        // On the second pass the list also holds the photo's entry, so this relies on the newest
        // entry coming first. The address comparison below fails if the order changes.
        const TransactionModel entry = entries.first();
        EXPECT_EQ(entry.attachmentUrl.value_or(QString()), url) << "the entry carries the stored address";
        saved << entry;
        screen.reset();
        test::settle();
    }

    // Taking the photo off the first entry: a save the device may not make keeps the object and
    // the entry as they were; the save that goes through stores the entry without it and only
    // then removes the object.
    const TransactionModel entry = saved.first();
    const QString url = *entry.attachmentUrl;
    const EntryFormParams editing{.customerId = "c0", .customerName = "Sajid", .editTransaction = entry};
    // The notifier starts from the stored entry, attachment included, and is used for both saves
    // below, so the refused save must leave the detached state in it.
    EntryFormNotifier form(editing, EntryFormSaver::currentLists(scope), Clock::instance().now());
    EXPECT_EQ(form.state().note, "Cement");
    EXPECT_TRUE(form.detachAttachment().isEmpty()) << "the entry's own file is not removed when taken off the form";
    EXPECT_EQ(form.state().note, "Cement") << "removing the file keeps the notes";
    EXPECT_TRUE(QFileInfo(storedFile(url)).isFile());

    // Kept so that the same form can be saved again with the original rights after the refusal.
    const QVariantMap ownSession = DeviceSessionService::instance().session();
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 2}, {"is_active", true}});
    // Confirms the premise: if this session could still edit, the save below would go through and
    // remove the object.
    ASSERT_FALSE(DeviceSessionService::instance().canEdit());
    const EntrySaveOutcome refused = test::run(EntryFormSaver::save(form, scope));
    EXPECT_FALSE(refused.saved);
    EXPECT_EQ(refused.error, EntryFormSaver::kNoEditRight);
    EXPECT_TRUE(QFileInfo(storedFile(url)).isFile()) << "a save that failed keeps the object";
    // The file and its table row are checked separately, since either could disappear without the
    // other.
    EXPECT_EQ(objectRows(url), "1");
    EXPECT_EQ(storedEntry(entry.id).value("attachment_url").toString(), url);

    DeviceSessionService::instance().setSession(ownSession);
    ASSERT_TRUE(DeviceSessionService::instance().canEdit());
    const EntrySaveOutcome done = test::run(EntryFormSaver::save(form, scope));
    ASSERT_TRUE(done.saved) << done.error.toStdString();
    const QVariantMap row = storedEntry(entry.id);
    EXPECT_TRUE(row.value("attachment_url").toString().isEmpty());
    // Also proves that the row was found, because a missing entry would pass the empty address
    // check above.
    EXPECT_TRUE(row.value("notes").toString().startsWith("Cement")) << row.value("notes").toString().toStdString();
    EXPECT_FALSE(QFileInfo(storedFile(url)).exists()) << "removed once the entry was saved without it";
    EXPECT_EQ(objectRows(url), "0");
    EXPECT_TRUE(QFileInfo(storedFile(*saved.last().attachmentUrl)).isFile()) << "the other entry's file stays";
}

} // namespace
} // namespace tv
