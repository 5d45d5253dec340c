#pragma once
// The backup screen against the Google stand-in: a business with two customers, the screen built
// in a window, and reading what its parts show.
#include "features/backup/drive_fixture.h"
#include "features/backup/screens/backup_screen.h"
#include "features/backup/state/backup_notifier.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QLabel>

#include <memory>

namespace tv::test {

class BackupScreenTest : public DriveTestOn<ScreenTest> {
protected:
    void SetUp() override
    {
        DriveTestOn<ScreenTest>::SetUp();
        addBusiness(kShopA, "Lahore Store");
        addCustomer("c-1", kShopA, "Ali");
        addCustomer("c-2", kShopA, "Khalid");
    }
    void TearDown() override
    {
        screen.reset();
        settle();
        DriveTestOn<ScreenTest>::TearDown();
    }

    // Opens the screen and waits until its start (the renewal of a stored sign-in and the listing
    // that follows it) is over.
    BackupScreen& open(int width = 1366, int height = 768)
    {
        screen = std::make_unique<BackupScreen>();
        screen->resize(width, height);
        screen->show();
        settle();
        EXPECT_TRUE(waitIdle());
        return *screen;
    }
    static BackupNotifier& backups() { return backupProvider(); }
    static bool waitIdle()
    {
        // The start chains the renewal and the listing: idle twice in a row with nothing queued.
        return waitUntil([] {
            settle();
            return !backups().state().isBusy;
        });
    }
    // A backup of the business as it stands now, made through the service.
    DriveUploadResult uploadNow() { return run(service().uploadBackupToDrive()); }

    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return namedChild<T>(screen.get(), name);
    }
    QString text(const char* name) const { return labelText(screen.get(), name); }
    bool shown(const char* name) const
    {
        QWidget* w = find(name);
        return w && w->isVisibleTo(screen.get());
    }
    // The dialog the screen opened (top-most of that name), or null.
    template <typename T = QWidget>
    T* dialog(const char* name) const
    {
        const auto all = screen ? screen->findChildren<T*>(QLatin1String(name)) : QList<T*>{};
        for (T* d : all)
            if (d->isVisible())
                return d;
        return nullptr;
    }
    QStringList customerNames() const
    {
        QStringList names;
        for (const QVariantMap& row : db().query("SELECT name FROM customers ORDER BY name"))
            names << row.value("name").toString();
        return names;
    }

    std::unique_ptr<BackupScreen> screen;
};

} // namespace tv::test
