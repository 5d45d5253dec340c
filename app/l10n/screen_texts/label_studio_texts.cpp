// The barcode label studio: its queue, preview, test scan, settings pane and label presets.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Symbology names (EAN-13, Code 128, QR), "PDF", "BT", "SKU", "WS" and "mm" stay as a shop reads
// them on its scanner and its printer.
constexpr ScreenText kLabelStudioTexts[] = {
    {u"Barcode & Shelf Label Studio", u"بارکوڈ اور شیلف لیبل اسٹوڈیو", u"Barcode aur shelf label studio"},
    {u"Scan Barcode into Queue", u"بارکوڈ اسکین کر کے قطار میں ڈالیں", u"Barcode scan kar ke queue mein dalein"},
    {u"PDF / BT Share", u"PDF / BT شیئر", u"PDF / BT share"},
    {u"Print (%1)", u"پرنٹ (%1)", u"Print (%1)"},
    {u"Preview & Queue", u"پیش منظر اور قطار", u"Preview aur queue"},
    {u"Label Settings", u"لیبل سیٹنگ", u"Label setting"},
    {u"Live WYSIWYG Label Preview", u"لیبل کا لائیو پیش منظر (جیسا دکھے ویسا چھپے)", u"Label ka live preview (jaisa dikhe waisa chhape)"},
    {u"Print Queue (%1 items)", u"پرنٹ قطار (%1 اشیاء)", u"Print queue (%1 items)"},
    {u"+ Queue All (Match Stock)", u"+ سب قطار میں (اسٹاک کے مطابق)", u"+ Sab queue mein (stock ke mutabiq)"},
    {u"Tap \"+ Add\" on any item below to queue labels", u"لیبل قطار میں ڈالنے کے لیے نیچے کسی بھی چیز پر \"+ شامل کریں\" دبائیں",
     u"Label queue mein dalne ke liye neeche kisi bhi item par \"+ Add\" dabayein"},
    {u"… and %1 more entries in the queue, all printed", u"… اور قطار میں %1 مزید اندراج، سب چھپیں گے", u"… aur queue mein %1 mazeed entries, sab print hongi"},
    {u"Code: ", u"کوڈ: ", u"Code: "},
    {u" • Stock: ", u" • اسٹاک: ", u" • Stock: "},
    {u"Save Barcode", u"بارکوڈ محفوظ کریں", u"Barcode save karein"},
    {u"One copy less", u"ایک کاپی کم", u"Ek copy kam"},
    {u"One copy more", u"ایک کاپی زیادہ", u"Ek copy zyada"},
    {u"Search products or scan barcode...", u"اشیاء تلاش کریں یا بارکوڈ اسکین کریں...", u"Items talash karein ya barcode scan karein..."},
    {u"Test without wasting paper: scan the preview above or a printed tag with a USB barcode scanner.",
     u"کاغذ ضائع کیے بغیر جانچیں: اوپر والا پیش منظر یا چھپا ٹیگ USB بارکوڈ اسکینر سے اسکین کریں۔",
     u"Kaghaz zaya kiye baghair check karein: upar wala preview ya chhapa tag USB barcode scanner se scan karein."},
    {u"VERIFIED: \"%1\" -> %2 (1-sec POS ready!)", u"تصدیق شدہ: \"%1\" -> %2 (POS پر ایک سیکنڈ میں تیار!)",
     u"Tasdeeq shuda: \"%1\" -> %2 (POS par 1 second mein tayyar!)"},
    {u"Scanned \"%1\" — save barcode or add product in Stock Book.", u"اسکین ہوا \"%1\" — بارکوڈ محفوظ کریں یا اسٹاک بک میں چیز شامل کریں۔",
     u"Scan hua \"%1\" — barcode save karein ya Stock Book mein item add karein."},
    {u"Scan Product to Add Label", u"لیبل کے لیے چیز اسکین کریں", u"Label ke liye item scan karein"},
    {u"Scans SKU, Product Barcode, or Variation Barcode", u"SKU، چیز کا بارکوڈ یا ویری ایشن کا بارکوڈ پڑھتا ہے",
     u"SKU, item ka barcode ya variation ka barcode parhta hai"},
    {u"No item matched \"%1\". Add product first?", u"\"%1\" سے کوئی چیز نہیں ملی۔ پہلے چیز شامل کریں؟", u"\"%1\" se koi item nahi mila. Pehle item add karein?"},
    {u"Queued label for ", u"لیبل قطار میں: ", u"Label queue mein: "},
    {u"The barcode could not be saved for ", u"بارکوڈ محفوظ نہیں ہو سکا: ", u"Barcode save nahi ho saka: "},
    {u"Add at least one item to the label queue first.", u"پہلے لیبل قطار میں کم از کم ایک چیز شامل کریں۔",
     u"Pehle label queue mein kam az kam ek item add karein."},
    {u"The labels could not be printed: ", u"لیبل پرنٹ نہیں ہو سکے: ", u"Label print nahi ho sake: "},
    {u"The labels could not be shared: ", u"لیبل شیئر نہیں ہو سکے: ", u"Label share nahi ho sake: "},
    {u"There are no labels to print", u"پرنٹ کے لیے کوئی لیبل نہیں", u"Print ke liye koi label nahi"},
    {u"The label PDF could not be made", u"لیبل کی PDF نہیں بن سکی", u"Label ki PDF nahi ban saki"},
    {u"%1 cannot hold this code: printed as Code 128", u"%1 یہ کوڈ نہیں رکھ سکتا: Code 128 میں چھپے گا", u"%1 yeh code nahi rakh sakta: Code 128 mein print hoga"},
    {u"No barcode can hold this code: the label shows it as text", u"کوئی بارکوڈ یہ کوڈ نہیں رکھ سکتا: لیبل پر یہ لکھا ہوا دکھے گا",
     u"Koi barcode yeh code nahi rakh sakta: label par yeh likha hua dikhega"},
    // The settings pane.
    {u"Label Preset & Paper Geometry", u"لیبل پری سیٹ اور کاغذ کی پیمائش", u"Label preset aur kaghaz ki paimaish"},
    {u"Thermal & A4 Label Presets", u"تھرمل اور A4 لیبل پری سیٹ", u"Thermal aur A4 label preset"},
    {u"Default Barcode Type", u"بارکوڈ کی بنیادی قسم", u"Barcode ki buniyadi qism"},
    {u"1-Up Roll", u"ایک لیبل والا رول", u"Ek label wala roll"},
    {u"Dynamic Length Roll", u"لمبائی کے حساب سے رول", u"Lambai ke hisab se roll"},
    {u"A4 Sticker Sheet", u"A4 اسٹیکر شیٹ", u"A4 sticker sheet"},
    {u"Labels per Row (Columns): ", u"ایک قطار میں لیبل (کالم): ", u"Ek qatar mein label (column): "},
    {u"Label Size: ", u"لیبل سائز: ", u"Label size: "},
    {u"%1 mm W", u"چوڑائی %1 mm", u"Chaurai %1 mm"},
    {u"%1 mm H", u"اونچائی %1 mm", u"Oonchai %1 mm"},
    {u"%1 mm gap", u"فاصلہ %1 mm", u"Fasla %1 mm"},
    {u"Vertical Gap Between Labels: ", u"لیبلوں کے درمیان عمودی فاصلہ: ", u"Labels ke darmiyan amoodi fasla: "},
    {u"Font Size: ", u"فونٹ سائز: ", u"Font size: "},
    {u" • Columns: ", u" • کالم: ", u" • Column: "},
    {u"Visible Elements on Label", u"لیبل پر دکھنے والی چیزیں", u"Label par dikhne wali cheezein"},
    {u"Product / Item Name", u"چیز کا نام", u"Item ka naam"},
    {u"Retail Price", u"پرچون قیمت", u"Parchoon qeemat"},
    {u"Wholesale Price (WS)", u"تھوک قیمت (WS)", u"Thok qeemat (WS)"},
    {u"Barcode Digits Text", u"بارکوڈ کے ہندسے", u"Barcode ke hindse"},
    {u"Category / Brand / Unit / Rack", u"کیٹیگری / برانڈ / یونٹ / ریک", u"Category / brand / unit / rack"},
    {u"Price Prefix (e.g. Rs.  or MRP )", u"قیمت سے پہلے (مثلاً Rs.  یا MRP )", u"Qeemat se pehle (maslan Rs.  ya MRP )"},
    {u"Custom Footer Line 1 (Optional)", u"نیچے کی اپنی لائن 1 (اختیاری)", u"Neeche ki apni line 1 (ikhtiyari)"},
    // The presets, as the drop-down offers them.
    {u"Receipt-Style Product Tag (72mm · Instant 1-Sec Scan)", u"رسید جیسا پروڈکٹ ٹیگ (72 mm · ایک سیکنڈ میں اسکین)",
     u"Raseed jaisa product tag (72mm · 1 second mein scan)"},
    {u"80mm Dynamic Continuous Roll (Xprinter XP-365B / 72mm)", u"80 mm مسلسل رول (Xprinter XP-365B / 72 mm)", u"80mm musalsal roll (Xprinter XP-365B / 72mm)"},
    {u"80mm 2-Up Dynamic Roll (33 x 24 mm Pair)", u"80 mm دو لیبل والا رول (33 x 24 mm جوڑا)", u"80mm do label wala roll (33 x 24 mm jora)"},
    {u"58mm Dynamic Continuous Roll (48mm Safe)", u"58 mm مسلسل رول (48 mm محفوظ)", u"58mm musalsal roll (48mm mehfooz)"},
    {u"38 x 25 mm (1-Up Thermal)", u"38 x 25 mm (ایک لیبل تھرمل)", u"38 x 25 mm (ek label thermal)"},
    {u"38 x 25 mm (2-Up Thermal Roll)", u"38 x 25 mm (دو لیبل تھرمل رول)", u"38 x 25 mm (do label thermal roll)"},
    {u"40 x 30 mm (Standard Retail)", u"40 x 30 mm (عام ریٹیل)", u"40 x 30 mm (aam retail)"},
    {u"50 x 25 mm (Pharmacy / Apparels)", u"50 x 25 mm (فارمیسی / کپڑے)", u"50 x 25 mm (pharmacy / kapre)"},
    {u"50 x 30 mm (Universal Thermal)", u"50 x 30 mm (ہر جگہ چلنے والا تھرمل)", u"50 x 30 mm (har jagah chalne wala thermal)"},
    {u"70 x 36 mm (Shelf Price Tag)", u"70 x 36 mm (شیلف قیمت ٹیگ)", u"70 x 36 mm (shelf qeemat tag)"},
    {u"80 x 40 mm (Wide Shelf / Carton)", u"80 x 40 mm (چوڑا شیلف / کارٹن)", u"80 x 40 mm (chaura shelf / carton)"},
    {u"100 x 50 mm (Warehouse Carton)", u"100 x 50 mm (گودام کارٹن)", u"100 x 50 mm (godam carton)"},
    {u"A4 Sheet — 24 Labels (3 x 8)", u"A4 شیٹ — 24 لیبل (3 x 8)", u"A4 sheet — 24 label (3 x 8)"},
    {u"A4 Sheet — 40 Labels (4 x 10)", u"A4 شیٹ — 40 لیبل (4 x 10)", u"A4 sheet — 40 label (4 x 10)"},
    {u"A4 Sheet — 65 Labels (5 x 13)", u"A4 شیٹ — 65 لیبل (5 x 13)", u"A4 sheet — 65 label (5 x 13)"},
    {u"A4 Sheet — 84 Labels (4 x 21)", u"A4 شیٹ — 84 لیبل (4 x 21)", u"A4 sheet — 84 label (4 x 21)"},
    // The size summary beside the preview heading.
    {u"%1x%2 mm · Dynamic Roll (%3×%4mm strip)", u"%1x%2 mm · مسلسل رول (%3×%4 mm پٹی)", u"%1x%2 mm · musalsal roll (%3×%4mm patti)"},
    {u"%1x%2 mm • Thermal Roll", u"%1x%2 mm • تھرمل رول", u"%1x%2 mm • thermal roll"},
    {u"%1x%2 mm • A4 Sheet", u"%1x%2 mm • A4 شیٹ", u"%1x%2 mm • A4 sheet"},
};
} // namespace

// Returns the label studio's rows as a read-only view over the constant array, each row in the
// order English, Urdu script, Roman Urdu. Several rows begin or end with a space, such as "Code: "
// and " • Stock: ". That space is the gap to whatever is set next to the text, so trimming it
// would run the words together. "Queued label for " becomes a phrase ending in a colon in both
// translations, which lets an item name come last although an Urdu sentence would normally place
// it earlier. The price prefix hint likewise keeps the space after each sample prefix.
std::span<const ScreenText> labelStudioTexts()
{
    // Numbers inside the texts are plain wording, so they must be kept in step by hand. In the A4
    // presets the label count is columns times rows: 3 x 8 gives 24, 4 x 10 gives 40, 5 x 13 gives
    // 65 and 4 x 21 gives 84. A change to one of these has to reach all three columns. The roll
    // summary takes four values: 33, 24, 72 and 24 give "33x24 mm · Dynamic Roll (72×24mm strip)".
    // With EAN-13 as %1, the fallback notice reads "EAN-13 cannot hold this code: printed as Code
    // 128".
    return kLabelStudioTexts;
}

} // namespace tv::l10n
