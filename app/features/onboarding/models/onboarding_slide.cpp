/*
 * Holds the fixed texts and colours of the introduction's slides in one table that is built on
 * first use and then shared by reference. at() reads through all() and clamps the index first, so
 * an index out of range gives the nearest end slide.
 */
#include "onboarding_slide.h"

#include <algorithm>

namespace tv {

const QList<OnboardingSlideSpec>& OnboardingSlides::all()
{
    // Built once, at the first call, and kept until the program ends, so references to the list or
    // its slides stay valid. The values are matched to the members of OnboardingSlideSpec by
    // position: two strings or two colours swapped by mistake would still compile. The number of
    // entries must equal kCount, because at() takes its upper bound from that constant and not
    // from the list's size.
    static const QList<OnboardingSlideSpec> slides{
        {QStringLiteral("01  •  SMART DIGITAL DUVEV"),
         QStringLiteral("Every Rupee Recorded.\nOffline & Cloud."),
         QStringLiteral("Unlike ordinary credit notebooks, Talvoro tracks Customers, Suppliers, and Banks offline-first "
                        "with automatic cloud recovery."),
         {QStringLiteral("Zero Data Loss"), QStringLiteral("Udhar & Jama Balance"), QStringLiteral("WhatsApp Reminders")},
         QColor(0x1E, 0x1B, 0x4B), QColor(0x43, 0x38, 0xCA), QColor(0xA5, 0xB4, 0xFC)},
        {QStringLiteral("02  •  LIGHTNING POS & BARCODES"),
         QStringLiteral("Instant Thermal Bills,\nBarcodes & Returns."),
         QStringLiteral("Scan products by phone camera or USB scanner, print 58mm, 80mm & A4 invoices, manage returns "
                        "seamlessly, and close Cash Register shifts."),
         {QStringLiteral("58mm / 80mm / A4"), QStringLiteral("Barcode Studio"), QStringLiteral("Refund Tracking")},
         QColor(0x02, 0x2C, 0x22), QColor(0x04, 0x78, 0x57), QColor(0x6E, 0xE7, 0xB7)},
        {QStringLiteral("03  •  COMPLETE BUSINESS CONTROL"),
         QStringLiteral("Cash Book, Expenses,\nPayroll & Real Profit."),
         QStringLiteral("Basic khata apps only count customer debt. Talvoro unites Cash-in-Hand, Bank ledgers, Staff "
                        "attendance & salaries, Vouchers, and P&L statements."),
         {QStringLiteral("Cash & Bank Books"), QStringLiteral("Staff Payroll"), QStringLiteral("Real Profit Reports")},
         QColor(0x45, 0x1A, 0x03), QColor(0xB4, 0x53, 0x09), QColor(0xFC, 0xD3, 0x4D)},
        {QStringLiteral("04  •  TEAM & MULTI-DEVICE SYNC"),
         QStringLiteral("Pair Counter Devices\nin 5 Seconds."),
         QStringLiteral("Connect cashiers via 4-digit QR/PIN in seconds. Cashiers stay locked to POS Billing while Owners "
                        "track every counter live in real time."),
         {QStringLiteral("Cashier Mode Lock"), QStringLiteral("4-Digit Pairing PIN"), QStringLiteral("Live Device Audit")},
         QColor(0x08, 0x2F, 0x49), QColor(0x03, 0x69, 0xA1), QColor(0x7D, 0xD3, 0xFC)},
        {QStringLiteral("05  •  QUARN-MTD SECURITY & BRANDING"),
         QStringLiteral("Bank-Grade Shield &\nYour Brand on Every PDF."),
         QStringLiteral("Your business photo prints on every bill and report powered by Talvoro\u2014protected by "
                        "encrypted PIN vaults and tamper quarantine defenses."),
         {QStringLiteral("Encrypted PIN Vault"), QStringLiteral("Your Logo on PDFs"), QStringLiteral("FBR Ready")},
         QColor(0x2E, 0x10, 0x65), QColor(0x6D, 0x28, 0xD9), QColor(0xC4, 0xB5, 0xFD)},
    };
    return slides;
}

const OnboardingSlideSpec& OnboardingSlides::at(int index)
{
    // With kCount at 5 the bounds are 0 and 4: -1 gives the first slide and 7 the last.
    return all().at(std::clamp(index, 0, kCount - 1));
}

} // namespace tv
