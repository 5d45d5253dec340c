#include "features/printer/services/thermal_printer_name.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(ThermalPrinterNameTest, NamesOfReceiptAndLabelPrinters)
{
    struct Case {
        const char* name;
        bool thermal;
    };
    const Case cases[] = {
        {"EPSON TM-T20III Receipt", true},
        {"XP-80C", true},
        {"Zebra ZD220 Label", true},
        {"Printer at 192.168.1.80", true},       // a paper width in an address still counts
        {"HP LaserJet Pro M58dw", true},         // so does a model number holding 58
        {"Microsoft Print to PDF", false},
        {"Canon iR2520 Office", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isThermalPrinterName(QString::fromUtf8(c.name)), c.thermal) << c.name;
}

} // namespace
} // namespace tv
