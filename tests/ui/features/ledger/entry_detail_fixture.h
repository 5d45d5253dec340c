#pragma once
// What the entry detail tests share: a stored entry with a picture attached, the device's
// permission level, and the yes/no question answered.
#include "core/services/device_session_service.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/ledger_listed.h"
#include "ui/features/screen_test.h"

#include <QtCore/QBuffer>
#include <QtWidgets/QPushButton>

namespace tv::test {

class EntryDetailTest : public ScreenTest {
protected:
    // Narrow and 1366 by 768, English and Urdu, light and dark.
    static constexpr Look kDetailLooks[] = {
        {"en_phone", false, false, 400, 800},       {"ur_phone_dark", true, true, 400, 800},
        {"en_desktop", false, false, 1366, 768},    {"en_desktop_dark", true, false, 1366, 768},
        {"ur_desktop", false, true, 1366, 768},     {"ur_desktop_dark", true, true, 1366, 768},
    };
    void SetUp() override
    {
        ScreenTest::SetUp();
        fakeConnectivity().set(false);
        ASSERT_TRUE(waitUntil([] { return test::ledgerListed(); }));
        setLevel(4);
    }
    static void setLevel(int level)
    {
        DeviceSessionService::instance().setSession({{"role", level == 4 ? "owner" : "viewer"}, {"permission_level", level}});
    }
    static QString pictureUri()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(QColor(0x0E, 0xA5, 0xE9));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    }
    // "Rice bags" for Rs 2,500, given to a customer, with a picture of the bill.
    static TransactionModel storedEntry(const QString& id, std::optional<QString> attachment = pictureUri())
    {
        TransactionNotifier::NewEntry e{.amount = Money::fromRupees(2500),
                                        .customerId = QStringLiteral("c-ali"),
                                        .notes = QStringLiteral("Rice bags [Category:Sales]"),
                                        .customId = id,
                                        .subType = TransactionSubType::creditEntry,
                                        .date = QDateTime(QDate(2026, 12, 16), QTime(13, 5)),
                                        .attachmentUrl = std::move(attachment)};
        EXPECT_TRUE(run(transactionsProvider().addTransaction(e)));
        return *transactionsProvider().entry(id);
    }
    // Answers the open yes/no question inside the window.
    static bool answerQuestion(QWidget& window, bool yes)
    {
        settle();
        auto* button = window.findChild<QPushButton*>(yes ? "confirmOk" : "confirmCancel");
        if (!button)
            return false;
        button->click();
        settle();
        return true;
    }
};

} // namespace tv::test
