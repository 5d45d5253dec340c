// Reading stored profiles, the presets, and the page and length figures printing relies on.
#include "features/printer/models/printer_hardware_preset.h"
#include "features/printer/models/printer_studio_settings_model.h"

#include <QtCore/QJsonArray>

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

using Model = PrinterStudioSettingsModel;
constexpr double kPt = 72.0 / 25.4;

Model read(const QJsonObject& json)
{
    auto m = Model::fromJson(json);
    EXPECT_TRUE(m);
    return m.value_or(Model{});
}

TEST(PrinterProfileReading, AnEmptyDocumentIsTheDefaultProfile)
{
    Model m = read({});
    Model d = Model::defaults("");
    m.updatedAt = d.updatedAt = {};
    EXPECT_EQ(m, d);
}

TEST(PrinterProfileReading, ClampsAndDefaults)
{
    struct Row {
        const char* name;
        QJsonObject json;
        std::function<bool(const Model&)> holds;
    };
    const Row rows[] = {
        {"column width above its range", {{"item_col_flex", 99}}, [](const Model& m) { return m.itemColFlex == 70; }},
        {"preview count below its range", {{"preview_product_count", 0}}, [](const Model& m) { return m.previewProductCount == 1; }},
        {"integers truncate", {{"qty_col_flex", 12.9}}, [](const Model& m) { return m.qtyColFlex == 12; }},
        {"a real below its range", {{"content_scale", 0.1}}, [](const Model& m) { return m.contentScale == 0.7; }},
        {"a paper width has no read range", {{"paper_width_mm", 10}}, [](const Model& m) { return m.paperWidthMm == 10; }},
        {"flag 0 is false", {{"show_logo", 0}}, [](const Model& m) { return !m.showLogo; }},
        {"flag 2 is true", {{"show_logo", 2}}, [](const Model& m) { return m.showLogo; }},
        {"flag as text keeps the default", {{"show_logo", "yes"}, {"use_monospace_font", "yes"}},
         [](const Model& m) { return m.showLogo && !m.useMonospaceFont; }},
        {"a text in number form", {{"paper_size_key", 58}}, [](const Model& m) { return m.paperSizeKey == "58"; }},
        {"a null text is the default", {{"footer_note", QJsonValue::Null}},
         [](const Model& m) { return m.footerNote == "Thank you for shopping with us!"; }},
        {"id falls back to the business id", {{"business_id", "b1"}}, [](const Model& m) { return m.id == "b1"; }},
        {"blank-named rows are dropped, then the built-ins fill in",
         {{"sample_catalog", QJsonArray{QJsonObject{{"name", "  "}}, QJsonObject{{"name", ""}}}}},
         [](const Model& m) { return m.sampleCatalog == Model::buildDefault39Products(); }},
        {"a catalogue kept as JSON text", {{"sample_catalog", R"([{"id":"x","name":"Tea","qty":2,"rate":50}])"}},
         [](const Model& m) { return m.sampleCatalog.size() == 1 && m.sampleCatalog[0].amount() == Money::fromPaisas(10000); }},
        {"a sample rate rounds to the paisa",
         {{"sample_catalog", QJsonArray{QJsonObject{{"name", "Tea"}, {"qty", 3}, {"rate", 10.005}}}}},
         [](const Model& m) { return m.sampleCatalog[0].rate == Money::fromPaisas(1001) && m.sampleCatalog[0].amount() == Money::fromPaisas(3003); }},
        {"an unreadable catalogue text gives the built-ins", {{"sample_catalog", "[oops"}},
         [](const Model& m) { return m.sampleCatalog.size() == 39; }},
        {"an unparsable time is now", {{"updated_at", "yesterday"}}, [](const Model& m) { return m.updatedAt.isValid(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.holds(read(row.json)));
    }
}

TEST(PrinterProfileReading, AValueOfTheWrongKindSpoilsTheDocument)
{
    const QJsonObject rows[] = {
        {{"paper_width_mm", "80"}},
        {{"item_col_flex", true}},
        {{"preferred_printer_name", 5}},
        {{"sample_catalog", QJsonArray{QJsonObject{{"name", "Tea"}, {"rate", "50"}}}}},
        {{"sample_catalog", QJsonArray{QJsonObject{{"name", "Tea"}, {"rate", 1e20}}}}},
        {{"header_note", QJsonArray{"Eid"}}},
    };
    for (const QJsonObject& json : rows) {
        SCOPED_TRACE(json.keys().first().toStdString());
        QString bad;
        EXPECT_FALSE(Model::fromJson(json, &bad));
        EXPECT_FALSE(bad.isEmpty());
    }
}

TEST(PrinterProfileReading, WhatIsWrittenReadsBackTheSame)
{
    Model m = Model::defaults("b1").applyPreset(PrinterHardwarePreset::byId("a5_multipage"));
    m.preferredPrinterName = "XP-80";
    m.headerNote = "Eid offer";
    m.updatedAt = QDateTime(QDate(2025, 3, 3), QTime(9, 5, 7, 120));
    EXPECT_EQ(read(m.toJson()), m);
    EXPECT_EQ(m.toJson().size(), 65);
}

TEST(PrinterPresets, LookUpAndApply)
{
    EXPECT_EQ(printerHardwarePresets().size(), 9);
    EXPECT_EQ(PrinterHardwarePreset::byId("thermal_80_safe").id, "thermal_80_safe");
    for (const char* unknown : {"THERMAL_80_SAFE", "", "a4"})
        EXPECT_EQ(PrinterHardwarePreset::byId(unknown).id, "thermal_80_head72") << unknown;

    Model roll = Model::defaults("b1");
    roll.fixedRollHeightMm = 150;
    roll.preferredPrinterName = "XP-80";
    roll.footerNote = "Shukriya";
    const Model sheet = roll.applyPreset(PrinterHardwarePreset::byId("a4_multipage"));
    EXPECT_FALSE(sheet.isContinuousRoll);
    EXPECT_EQ(sheet.fixedRollHeightMm, 0);
    EXPECT_EQ(sheet.bottomFeedMm, 0);
    EXPECT_TRUE(sheet.showOuterBorder);
    EXPECT_EQ(sheet.preferredPrinterName, "XP-80");
    EXPECT_EQ(sheet.footerNote, "Shukriya");
}

TEST(PrinterProfileFigures, PageFormatAndPrintableWidth)
{
    Model m = Model::defaults("b1");
    m.fixedRollHeightMm = 20;
    EXPECT_TRUE(std::isinf(m.toPdfPageFormat().heightPt)) << "an unfixed roll ends where its receipt ends";
    m.fixedRollHeightMm = 21;
    EXPECT_NEAR(m.toPdfPageFormat().heightPt, 21 * kPt, 1e-9);
    const PdfPageFormat f = m.toPdfPageFormat();
    EXPECT_NEAR(f.widthPt, 80 * kPt, 1e-9);
    EXPECT_NEAR(f.marginBottomPt, (4 + 8) * kPt, 1e-9) << "a roll's feed is part of its bottom margin";

    EXPECT_DOUBLE_EQ(m.effectivePrintableWidthMm(), 72);
    m.printableWidthMm = 76;
    EXPECT_DOUBLE_EQ(m.effectivePrintableWidthMm(), 72) << "the margins leave 72 mm";
    m.paperWidthMm = 20;
    EXPECT_DOUBLE_EQ(m.effectivePrintableWidthMm(), 20) << "paper narrower than the floor";
}

TEST(PrinterProfileFigures, EstimatesOfRollLengthAndSheetPages)
{
    const Model roll = Model::defaults("b1");
    EXPECT_NEAR(roll.estimateOutputDimensions(39).lengthMm, 293.4, 0.05);

    const Model a4 = roll.applyPreset(PrinterHardwarePreset::byId("a4_multipage"));
    const std::pair<int, int> rows[] = {{32, 1}, {33, 2}, {75, 2}, {76, 3}, {400, 10}};
    for (const auto& [lines, pages] : rows) {
        SCOPED_TRACE(lines);
        const OutputEstimate e = a4.estimateOutputDimensions(lines);
        EXPECT_EQ(e.pages, pages);
        EXPECT_DOUBLE_EQ(e.lengthMm, 297.0 * pages);
    }
}

TEST(PrinterSampleCatalog, GrowsWithGeneratedRows)
{
    const auto builtIn = Model::buildDefault39Products();
    ASSERT_EQ(builtIn.size(), 39);
    EXPECT_EQ(builtIn.last().id, "sample_39");
    const auto grown = Model::expandCatalogToCount(builtIn, 41);
    ASSERT_EQ(grown.size(), 41);
    EXPECT_EQ(grown[39].id, "sample_40");
    EXPECT_EQ(grown[39].rate, Money::fromPaisas(148800));
    EXPECT_EQ(grown[39].qty, 4);
    EXPECT_EQ(grown[40].id, "sample_41");
    EXPECT_EQ(grown[40].rate, Money::fromPaisas(152500));
    EXPECT_EQ(grown[40].qty, 1);
    EXPECT_EQ(grown[39].rack, "R8-S5");
    EXPECT_EQ(Model::expandCatalogToCount(builtIn, 1000).size(), 400);
    EXPECT_EQ(Model::expandCatalogToCount(builtIn, 10).size(), 10);

    Model m = Model::defaults("b1");
    m.sampleCatalog.clear();
    m.previewProductCount = 45;
    EXPECT_EQ(m.activeSampleItems().size(), 45);
}

} // namespace
} // namespace tv
