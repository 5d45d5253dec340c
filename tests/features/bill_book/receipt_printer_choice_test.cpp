// Which printers the bill preview offers for a quick print, and which of them it picks first.
#include "features/bill_book/services/receipt_printer_choice.h"

#include "core/platform/printing_plugin.h"
#include "features/printer/models/printer_studio_settings_model.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

namespace tv {
namespace {

// A print service with a fixed list; some of its printers stopped.
class ListedPrinters : public PrintingPlugin {
public:
    // The whole list as the service reports it, stopped printers included; leaving those out is up
    // to the code under test.
    QStringList names;
    QString defaultName;
    // Matched by exact name, so an entry here must be spelled as it is in names to count as
    // stopped.
    QSet<QString> stopped;
    QStringList printerNames() const override { return names; }
    QString defaultPrinterName() const override { return defaultName; }
    bool isPrinterAvailable(const QString& name) const override { return !stopped.contains(name); }
    // Finishes at once with success and ignores its arguments, since these tests are about the
    // choice and not the printing.
    QCoro::Task<PlatformStatus> printPdf(QByteArray, QString, QString, bool) override { co_return PlatformStatus::success(); }
    QCoro::Task<PlatformStatus> printWithDialog(QByteArray, QString, std::optional<PrintPageSetup>) override
    {
        co_return PlatformStatus::success();
    }
};

// A service that cannot tell whether a printer is ready.
class PlainPrinters : public ListedPrinters {
public:
    // Goes past the override in ListedPrinters to the base class's own answer, so the stopped set
    // plays no part for this service.
    bool isPrinterAvailable(const QString& name) const override { return PrintingPlugin::isPrinterAvailable(name); }
};

// Puts the same text in url and name, so a case below can give a printer's name where a URL is
// wanted. Availability stays at the struct's own default.
ReceiptPrinter receiptPrinterNamed(const char* name, bool isDefault = false)
{
    return {.url = QString::fromUtf8(name), .name = QString::fromUtf8(name), .isDefault = isDefault};
}

TEST(ReceiptPrinterChoiceTest, OnlyAvailablePrintersAreListedInTheServicesOrder)
{
    ListedPrinters service;
    service.names = {QStringLiteral("Office LaserJet"), QStringLiteral("XP-80C"), QStringLiteral("Stopped POS-58")};
    // This name is also in the list, which is why the first expected printer carries isDefault and
    // the second does not.
    service.defaultName = QStringLiteral("Office LaserJet");
    service.stopped = {QStringLiteral("Stopped POS-58")};
    const QList<ReceiptPrinter> expected = {receiptPrinterNamed("Office LaserJet", true), receiptPrinterNamed("XP-80C")};
    EXPECT_EQ(availableReceiptPrinters(&service), expected);

    PlainPrinters plain;
    plain.names = service.names;
    EXPECT_EQ(availableReceiptPrinters(&plain).size(), 3) << "a service that cannot tell lists every printer";
    // A null service is valid input and gives an empty list.
    EXPECT_TRUE(availableReceiptPrinters(nullptr).isEmpty());

    // The stopped thermal printer is never the default, though its name is the only thermal one
    // besides the ones listed.
    ListedPrinters onlyStopped;
    // No default name is set here. Once POS-58 is left out, Office LaserJet is the only candidate,
    // chosen without a thermal name or a default mark.
    onlyStopped.names = {QStringLiteral("Office LaserJet"), QStringLiteral("POS-58")};
    onlyStopped.stopped = {QStringLiteral("POS-58")};
    const auto chosen = chooseReceiptPrinter(availableReceiptPrinters(&onlyStopped), PrinterStudioSettingsModel{}, QString());
    // An assertion that stops the test, because the next check dereferences the optional.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, QStringLiteral("Office LaserJet"));
}

TEST(ReceiptPrinterChoiceTest, TheFirstRuleThatFindsAPrinterWins)
{
    // The three are arranged so the result tells which rule decided: Office LaserJet is the system
    // default and first listed, XP-80C has the thermal name though it comes last, and Canon MG can
    // win only by being preferred or remembered.
    const QList<ReceiptPrinter> three = {receiptPrinterNamed("Office LaserJet", true), receiptPrinterNamed("Canon MG"), receiptPrinterNamed("XP-80C")};
    struct Case {
        const char* what;
        QList<ReceiptPrinter> printers;
        // The name counts only beside a URL that is not blank. Both are compared without outer
        // spaces, so " Canon MG " finds "Canon MG".
        std::optional<QString> preferredUrl, preferredName;
        QString remembered;
        // No value means that no printer may be chosen at all.
        std::optional<QString> expected;
    };
    // The rows follow the order of the rules: profile URL, profile name, remembered name, first
    // thermal name, system default, first listed. In the unavailable row XP-80C is preferred,
    // remembered and thermal, yet Canon MG wins, so availability comes before every rule.
    const Case cases[] = {
        {"the profile's printer by its URL", three, QStringLiteral(" Canon MG "), std::nullopt, QStringLiteral("XP-80C"),
         QStringLiteral("Canon MG")},
        {"a URL gone, its name still there", three, QStringLiteral("ipp://old/XP"), QStringLiteral(" Canon MG"), QString(),
         QStringLiteral("Canon MG")},
        {"the profile's printer gone: the remembered one", three, QStringLiteral("ipp://old/XP"), std::nullopt, QStringLiteral("Canon MG"),
         QStringLiteral("Canon MG")},
        {"a name alone is no profile choice", three, std::nullopt, QStringLiteral("Canon MG"), QString(), QStringLiteral("XP-80C")},
        {"a blank URL is no profile choice", three, QStringLiteral("  "), QStringLiteral("Canon MG"), QString(), QStringLiteral("XP-80C")},
        {"remembered by name", three, std::nullopt, std::nullopt, QStringLiteral("Canon MG"), QStringLiteral("Canon MG")},
        {"remembered printer gone: the first thermal one", three, std::nullopt, std::nullopt, QStringLiteral("Gone"),
         QStringLiteral("XP-80C")},
        {"a thermal name beats the system default", {receiptPrinterNamed("Office LaserJet", true), receiptPrinterNamed("Receipt Printer")}, std::nullopt,
         std::nullopt, QString(), QStringLiteral("Receipt Printer")},
        {"no thermal name: the system default", {receiptPrinterNamed("Canon MG"), receiptPrinterNamed("Office LaserJet", true)}, std::nullopt, std::nullopt,
         QString(), QStringLiteral("Office LaserJet")},
        {"no default either: the first listed", {receiptPrinterNamed("Canon MG"), receiptPrinterNamed("Office LaserJet")}, std::nullopt, std::nullopt, QString(),
         QStringLiteral("Canon MG")},
        {"an unavailable printer is never chosen",
         {{.url = QStringLiteral("XP-80C"), .name = QStringLiteral("XP-80C"), .isAvailable = false}, receiptPrinterNamed("Canon MG")},
         QStringLiteral("XP-80C"), std::nullopt, QStringLiteral("XP-80C"), QStringLiteral("Canon MG")},
        {"no printers: none", {}, QStringLiteral("XP-80C"), std::nullopt, QStringLiteral("XP-80C"), std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh profile for each row, so no preference carries over from the row before.
        PrinterStudioSettingsModel profile;
        profile.preferredPrinterUrl = c.preferredUrl;
        profile.preferredPrinterName = c.preferredName;
        const auto chosen = chooseReceiptPrinter(c.printers, profile, c.remembered);
        // Both sides are optionals, so a row that expects no printer is compared without
        // dereferencing an empty choice.
        EXPECT_EQ(chosen ? std::optional<QString>(chosen->name) : std::nullopt, c.expected) << c.what;
    }
}

} // namespace
} // namespace tv
