#include "universal_printer_guide_texts.h"

namespace tv {

namespace {

// Menu names and buttons of Windows, the browsers and the drivers stay in English in every
// language: that is how the shop owner sees them on screen. In the Urdu table, sizes are written
// "80mm" without a space so the number and its unit stay together inside right-to-left text.

PrinterGuideTexts english()
{
    PrinterGuideTexts t;
    t.title = QStringLiteral("Printer Setup Guide");
    t.subtitle = QStringLiteral("Simple steps to set up a receipt printer and fix common problems");
    t.tabs = {
        {QStringLiteral("Desktop"),
         QStringLiteral("Desktop printers: USB, Wi-Fi and LAN"),
         {
             {QStringLiteral("USB thermal printer"),
              {QStringLiteral("Connect the printer with its USB cable and switch it on. Load the paper roll with the shiny side "
                              "facing the print head."),
               QStringLiteral("Install the driver from the CD or the maker’s website (Epson, XPrinter, Rongta, BlackCopper…). "
                              "The “Generic / Text Only” driver of Windows does not print pictures or Urdu."),
               QStringLiteral("Open Settings › Printers & scanners, choose the printer, then Printing preferences, and set "
                              "the paper size to 80 mm × 297 mm (58 mm for small rolls)."),
               QStringLiteral("On Linux, open Settings › Printers, add the printer and pick the maker’s driver (PPD file)."),
               QStringLiteral("Print a test page from the driver. When it prints, press “Scan again” here so the app finds "
                              "the printer.")}},
             {QStringLiteral("Paper size: 80 mm or 58 mm"),
              {QStringLiteral("Measure the roll: about 8 cm wide is 80 mm, about 5.8 cm wide is 58 mm."),
               QStringLiteral("Choose the same width in the driver and in the app’s preset. An 80 mm setting on a 58 mm roll "
                              "cuts off the right side of the bill.")}},
             {QStringLiteral("Wi-Fi or LAN printer"),
              {QStringLiteral("Connect the printer to the shop’s router with a network cable, or join it to the Wi-Fi with "
                              "the maker’s tool."),
               QStringLiteral("Hold the FEED button while switching the printer on: it prints a self-test slip that shows its "
                              "IP address (for example 192.168.1.100)."),
               QStringLiteral("On the computer choose Add a printer › “The printer that I want isn’t listed” › Add using an "
                              "IP address, type that IP and pick the thermal driver."),
               QStringLiteral("Give the printer a fixed IP in the router so its address does not change after a power cut.")}},
             {QStringLiteral("One printer for several counters"),
              {QStringLiteral("On the computer the printer is plugged into, open Printer properties › Sharing and tick “Share "
                              "this printer”."),
               QStringLiteral("On the other computer, add the printer by its network path (for example \\\\SHOP-PC\\Receipt) or "
                              "by its IP address.")}},
         }},
        {QStringLiteral("Phone"),
         QStringLiteral("Phone printing over Bluetooth or Wi-Fi"),
         {
             {QStringLiteral("Bluetooth printer"),
              {QStringLiteral("Switch the printer on and turn on Bluetooth and Location on the phone."),
               QStringLiteral("Pair the printer in the phone’s Bluetooth settings. The PIN is usually 0000 or 1234."),
               QStringLiteral("Keep the phone within a few metres of the printer. A printer talks to one phone at a time."),
               QStringLiteral("If printing stops, switch the printer off and on, unpair it and pair it again.")}},
             {QStringLiteral("Wi-Fi printer from the phone"),
              {QStringLiteral("Connect the phone to the same Wi-Fi as the printer."),
               QStringLiteral("Read the printer’s IP from its self-test slip and enter it as the phone printer in the app."),
               QStringLiteral("Network thermal printers usually listen on port 9100.")}},
             {QStringLiteral("Paper width on the phone"),
              {QStringLiteral("Pocket Bluetooth printers mostly take 58 mm rolls: choose the 58 mm preset for them.")}},
         }},
        {QStringLiteral("Browser"),
         QStringLiteral("Printing from a web browser"),
         {
             {QStringLiteral("Print settings"),
              {QStringLiteral("Press Ctrl+P (or Print) and choose the thermal printer as the destination."),
               QStringLiteral("Under More settings set Margins to “None” and Scale to 100 % (not “Fit to page”)."),
               QStringLiteral("Set the paper size to the roll: 80 mm (or 72 mm) or 58 mm. If the size is missing, add it in "
                              "the printer driver first."),
               QStringLiteral("Turn off “Headers and footers” so the date and the web address are not printed on the bill."),
               QStringLiteral("Turn on “Background graphics” so the logo and shaded rows print.")}},
             {QStringLiteral("Right side cut off?"),
              {QStringLiteral("Many 80 mm printers print only 72 mm. Use the first 80 mm preset, “Driver-Safe”, made for a "
                              "72 mm head.")}},
         }},
        {QStringLiteral("Problems"),
         QStringLiteral("Hardware troubleshooting"),
         {
             {QStringLiteral("Blank paper comes out"),
              {QStringLiteral("The thermal roll is upside down. Only one side turns dark with heat: scratch it with a "
                              "fingernail, and the side that turns dark must face the print head."),
               QStringLiteral("Turn the roll over, close the cover firmly and print again.")}},
             {QStringLiteral("Faint or light print"),
              {QStringLiteral("Raise the Density or Darkness in the driver’s settings."),
               QStringLiteral("Clean the print head with a cotton bud and spirit once it has cooled down."),
               QStringLiteral("Use good paper: old or cheap rolls print pale."),
               QStringLiteral("Check the power adapter: a weak adapter gives faint print.")}},
             {QStringLiteral("Edges cut off"),
              {QStringLiteral("Increase the left and right margins in the app, or choose a preset with a smaller printable "
                              "width."),
               QStringLiteral("In the driver the paper width must match the roll (80 mm or 58 mm), not A4 or Letter."),
               QStringLiteral("From a browser: Margins “None” and Scale 100 %.")}},
             {QStringLiteral("Strange characters or symbols"),
              {QStringLiteral("The printer has the wrong driver (Generic / Text Only) or the wrong port. Install the maker’s "
                              "driver."),
               QStringLiteral("Print through the driver as graphics, not as raw text, so Urdu comes out right."),
               QStringLiteral("For a network printer check the IP and port 9100; for a USB printer choose the USB port "
                              "(USB001), not LPT.")}},
             {QStringLiteral("Paper does not cut"),
              {QStringLiteral("Turn on the auto-cutter in the driver’s settings (Cut paper after document or Cut type)."),
               QStringLiteral("Printers without a cutter have a tear bar: pull the paper sideways against it."),
               QStringLiteral("If the cutter jams, switch the printer off, open the cover and take out the stuck paper.")}},
             {QStringLiteral("Printer not found"),
              {QStringLiteral("Check the cable and the power, then press “Scan again”. A Wi-Fi printer must be on the same "
                              "network as the computer.")}},
         }},
    };
    t.printersHeading = QStringLiteral("Printers found on this computer");
    t.noPrinters = QStringLiteral("No printers found yet. Switch the printer on, connect it and scan again.");
    t.thermalMark = QStringLiteral("Receipt / label printer");
    t.scanAgain = QStringLiteral("Scan again");
    t.recommendationHeading = QStringLiteral("Recommended preset");
    t.recommendedFor = QStringLiteral("For:");
    t.noRecommendation = QStringLiteral("No receipt printer found, so no thermal preset is recommended yet.");
    t.applyPreset = QStringLiteral("Apply recommended preset");
    t.presetApplied = QStringLiteral("Preset applied");
    t.calibrationTest = QStringLiteral("Print calibration test");
    t.close = QStringLiteral("Close");
    return t;
}

PrinterGuideTexts romanUrdu()
{
    PrinterGuideTexts t;
    t.title = QStringLiteral("Printer Lagane Ki Guide");
    t.subtitle = QStringLiteral("Receipt printer lagane aur aam masle hal karne ke aasaan tareeqay");
    t.tabs = {
        {QStringLiteral("Computer"),
         QStringLiteral("Computer printer: USB, Wi-Fi aur LAN"),
         {
             {QStringLiteral("USB thermal printer"),
              {QStringLiteral("Printer ko USB cable se lagayen aur on karen. Kaghaz ka roll is tarah dalen ke chamakdaar "
                              "taraf print head ki taraf ho."),
               QStringLiteral("Driver CD ya company ki website (Epson, XPrinter, Rongta, BlackCopper…) se install karen. "
                              "Windows ka “Generic / Text Only” driver tasveer aur Urdu print nahi karta."),
               QStringLiteral("Settings › Printers & scanners mein printer chunen, phir Printing preferences mein paper size "
                              "80 mm × 297 mm rakhen (chhotay roll ke liye 58 mm)."),
               QStringLiteral("Linux par Settings › Printers kholen, printer add karen aur company ka driver (PPD file) chunen."),
               QStringLiteral("Driver se test page print karen. Print ho jaye to yahan “Dobara talaash karen” dabayen taa ke "
                              "app printer dhoond le.")}},
             {QStringLiteral("Paper size: 80 mm ya 58 mm"),
              {QStringLiteral("Roll naapen: taqreeban 8 cm chaura roll 80 mm hai, taqreeban 5.8 cm chaura 58 mm."),
               QStringLiteral("Driver aur app ke preset mein ek hi width chunen. 58 mm roll par 80 mm setting se bill ka daayan "
                              "hissa kat jata hai.")}},
             {QStringLiteral("Wi-Fi ya LAN printer"),
              {QStringLiteral("Printer ko network cable se dukaan ke router se joren, ya company ke tool se Wi-Fi se milayen."),
               QStringLiteral("FEED button daba kar printer on karen: self-test parchi niklegi jis par IP address likha hota "
                              "hai (maslan 192.168.1.100)."),
               QStringLiteral("Computer par Add a printer › “The printer that I want isn’t listed” › Add using an IP address "
                              "chunen, wohi IP likhen aur thermal driver chunen."),
               QStringLiteral("Router mein printer ko fixed IP den taa ke bijli jaane ke baad address na badlay.")}},
             {QStringLiteral("Ek printer kai counters ke liye"),
              {QStringLiteral("Jis computer se printer laga hai, us mein Printer properties › Sharing kholen aur “Share this "
                              "printer” par tick karen."),
               QStringLiteral("Doosray computer par printer ko network path (maslan \\\\SHOP-PC\\Receipt) ya IP address se add "
                              "karen.")}},
         }},
        {QStringLiteral("Mobile"),
         QStringLiteral("Mobile se printing: Bluetooth ya Wi-Fi"),
         {
             {QStringLiteral("Bluetooth printer"),
              {QStringLiteral("Printer on karen aur phone mein Bluetooth aur Location on karen."),
               QStringLiteral("Phone ki Bluetooth settings mein printer ko pair karen. PIN aam tor par 0000 ya 1234 hota hai."),
               QStringLiteral("Phone ko printer se chand meter ke andar rakhen. Ek printer ek waqt mein ek hi phone se judta hai."),
               QStringLiteral("Printing ruk jaye to printer band kar ke on karen, unpair kar ke dobara pair karen.")}},
             {QStringLiteral("Mobile se Wi-Fi printer"),
              {QStringLiteral("Phone ko usi Wi-Fi se joren jis se printer juda hai."),
               QStringLiteral("Self-test parchi se printer ka IP dekhen aur app mein phone printer ki jagah likhen."),
               QStringLiteral("Network thermal printer ka aam port 9100 hota hai.")}},
             {QStringLiteral("Mobile par paper ki width"),
              {QStringLiteral("Chhotay jaib wale Bluetooth printer zyada tar 58 mm roll lete hain: un ke liye 58 mm preset "
                              "chunen.")}},
         }},
        {QStringLiteral("Browser"),
         QStringLiteral("Browser se printing"),
         {
             {QStringLiteral("Print settings"),
              {QStringLiteral("Ctrl+P dabayen (ya Print) aur Destination mein thermal printer chunen."),
               QStringLiteral("More settings mein Margins “None” aur Scale 100 % rakhen (“Fit to page” nahi)."),
               QStringLiteral("Paper size roll ke mutabiq rakhen: 80 mm (ya 72 mm) ya 58 mm. Size na mile to pehle printer "
                              "driver mein banayen."),
               QStringLiteral("“Headers and footers” band karen taa ke bill par tareekh aur website ka pata print na ho."),
               QStringLiteral("“Background graphics” on karen taa ke logo aur rang wali lines print hon.")}},
             {QStringLiteral("Daayan hissa kat raha hai?"),
              {QStringLiteral("Kai 80 mm printer sirf 72 mm print karte hain. Pehla 80 mm preset “Driver-Safe” istemal karen "
                              "jo 72 mm head ke liye bana hai.")}},
         }},
        {QStringLiteral("Masle"),
         QStringLiteral("Printer ke masle aur un ka hal"),
         {
             {QStringLiteral("Khaali kaghaz nikal raha hai"),
              {QStringLiteral("Thermal roll ulta laga hai. Sirf ek taraf garmi se kaali hoti hai: nakhun se ragren, jo taraf "
                              "kaali ho woh print head ki taraf honi chahiye."),
               QStringLiteral("Roll palat kar dalen, dhakkan achhi tarah band karen aur dobara print karen.")}},
             {QStringLiteral("Print halka aa raha hai"),
              {QStringLiteral("Driver ki settings mein Density ya Darkness barhayen."),
               QStringLiteral("Print head thanda ho jaye to roi aur spirit se saaf karen."),
               QStringLiteral("Achha kaghaz istemal karen: purana ya sasta roll halka print karta hai."),
               QStringLiteral("Power adapter check karen: kamzor adapter se print halka aata hai.")}},
             {QStringLiteral("Kinaray kat rahe hain"),
              {QStringLiteral("App mein left aur right margin barhayen, ya kam printable width wala preset chunen."),
               QStringLiteral("Driver mein paper ki width roll ke barabar ho (80 mm ya 58 mm), A4 ya Letter nahi."),
               QStringLiteral("Browser se print: Margins “None” aur Scale 100 %.")}},
             {QStringLiteral("Ajeeb huroof ya nishan print ho rahe hain"),
              {QStringLiteral("Printer par ghalat driver (Generic / Text Only) ya ghalat port laga hai. Company ka driver "
                              "install karen."),
               QStringLiteral("Driver ke zariye graphics ki soorat mein print karen, raw text nahi, taa ke Urdu theek chhapay."),
               QStringLiteral("Network printer mein IP aur port 9100 check karen; USB printer ke liye USB port (USB001) chunen, "
                              "LPT nahi.")}},
             {QStringLiteral("Kaghaz nahi kat raha"),
              {QStringLiteral("Driver ki settings mein auto-cutter on karen (Cut paper after document ya Cut type)."),
               QStringLiteral("Jin printers mein cutter nahi hota un mein tear bar hota hai: kaghaz ko us ke saath side mein "
                              "kheench kar kaaten."),
               QStringLiteral("Cutter phans jaye to printer band karen, dhakkan khol kar phansa hua kaghaz nikalen.")}},
             {QStringLiteral("Printer nahi mil raha"),
              {QStringLiteral("Cable aur bijli check karen, phir “Dobara talaash karen” dabayen. Wi-Fi printer aur computer ek "
                              "hi network par hone chahiyen.")}},
         }},
    };
    t.printersHeading = QStringLiteral("Is computer par milne wale printer");
    t.noPrinters = QStringLiteral("Abhi koi printer nahi mila. Printer on kar ke joren aur dobara talaash karen.");
    t.thermalMark = QStringLiteral("Receipt / label printer");
    t.scanAgain = QStringLiteral("Dobara talaash karen");
    t.recommendationHeading = QStringLiteral("Tajweez kardah preset");
    t.recommendedFor = QStringLiteral("Is printer ke liye:");
    t.noRecommendation = QStringLiteral("Koi receipt printer nahi mila, is liye abhi koi thermal preset tajweez nahi kiya gaya.");
    t.applyPreset = QStringLiteral("Tajweez kardah preset lagayen");
    t.presetApplied = QStringLiteral("Preset lag gaya");
    t.calibrationTest = QStringLiteral("Calibration test print karen");
    t.close = QStringLiteral("Band karen");
    return t;
}

PrinterGuideTexts urdu()
{
    PrinterGuideTexts t;
    t.title = QStringLiteral("پرنٹر لگانے کی گائیڈ");
    t.subtitle = QStringLiteral("رسید پرنٹر لگانے اور عام مسائل حل کرنے کے آسان طریقے");
    t.tabs = {
        {QStringLiteral("کمپیوٹر"),
         QStringLiteral("کمپیوٹر پرنٹر: USB، Wi-Fi اور LAN"),
         {
             {QStringLiteral("USB تھرمل پرنٹر"),
              {QStringLiteral("پرنٹر کو USB کیبل سے لگائیں اور آن کریں۔ کاغذ کا رول اس طرح ڈالیں کہ چمکدار طرف پرنٹ ہیڈ کی "
                              "طرف ہو۔"),
               QStringLiteral("ڈرائیور CD سے یا پرنٹر کی کمپنی (جیسے Epson، XPrinter، Rongta یا BlackCopper) کی ویب سائٹ سے "
                              "انسٹال کریں۔ ونڈوز کا \"Generic / Text Only\" ڈرائیور تصویر اور اردو پرنٹ نہیں کرتا۔"),
               QStringLiteral("Settings › Printers & scanners میں پرنٹر چنیں، پھر Printing preferences میں پیپر سائز 80mm "
                              "رکھیں (چھوٹے رول کے لیے 58mm)۔"),
               QStringLiteral("لینکس پر Settings › Printers کھولیں، پرنٹر شامل کریں اور کمپنی کا ڈرائیور (PPD فائل) چنیں۔"),
               QStringLiteral("ڈرائیور سے ٹیسٹ پیج پرنٹ کریں۔ پرنٹ ہو جائے تو یہاں \"دوبارہ تلاش کریں\" دبائیں تاکہ ایپ پرنٹر "
                              "ڈھونڈ لے۔")}},
             {QStringLiteral("پیپر سائز: 80mm یا 58mm"),
              {QStringLiteral("رول ناپیں: تقریباً 8 سینٹی میٹر چوڑا رول 80mm ہے، اور تقریباً 5.8 سینٹی میٹر چوڑا 58mm۔"),
               QStringLiteral("ڈرائیور اور ایپ کے پری سیٹ میں ایک ہی چوڑائی چنیں۔ 58mm رول پر 80mm سیٹنگ سے بل کا دایاں حصہ "
                              "کٹ جاتا ہے۔")}},
             {QStringLiteral("Wi-Fi یا LAN پرنٹر"),
              {QStringLiteral("پرنٹر کو نیٹ ورک کیبل سے دکان کے راؤٹر سے جوڑیں، یا کمپنی کے ٹول سے Wi-Fi سے ملائیں۔"),
               QStringLiteral("FEED بٹن دبا کر پرنٹر آن کریں: سیلف ٹیسٹ پرچی نکلے گی جس پر اس کا IP ایڈریس لکھا ہوتا ہے "
                              "(مثلاً 192.168.1.100)۔"),
               QStringLiteral("کمپیوٹر پر Add a printer کھولیں، \"The printer that I want isn't listed\" اور پھر Add using an "
                              "IP address چنیں، وہی IP لکھیں اور تھرمل ڈرائیور چنیں۔"),
               QStringLiteral("راؤٹر میں پرنٹر کو مستقل IP دیں تاکہ بجلی جانے کے بعد اس کا ایڈریس نہ بدلے۔")}},
             {QStringLiteral("ایک پرنٹر کئی کاؤنٹرز کے لیے"),
              {QStringLiteral("جس کمپیوٹر سے پرنٹر لگا ہے، اس میں Printer properties › Sharing کھولیں اور \"Share this "
                              "printer\" پر ٹک کریں۔"),
               QStringLiteral("دوسرے کمپیوٹر پر اس پرنٹر کو نیٹ ورک میں اس کے نام سے یا اس کے IP ایڈریس سے شامل کریں۔")}},
         }},
        {QStringLiteral("موبائل"),
         QStringLiteral("موبائل سے پرنٹنگ: Bluetooth یا Wi-Fi"),
         {
             {QStringLiteral("Bluetooth پرنٹر"),
              {QStringLiteral("پرنٹر آن کریں اور فون میں Bluetooth اور Location آن کریں۔"),
               QStringLiteral("فون کی Bluetooth سیٹنگز میں پرنٹر کو pair کریں۔ PIN عام طور پر 0000 یا 1234 ہوتا ہے۔"),
               QStringLiteral("فون کو پرنٹر سے چند میٹر کے اندر رکھیں۔ ایک پرنٹر ایک وقت میں ایک ہی فون سے جڑتا ہے۔"),
               QStringLiteral("پرنٹنگ رک جائے تو پرنٹر بند کر کے دوبارہ آن کریں، پھر unpair کر کے دوبارہ pair کریں۔")}},
             {QStringLiteral("موبائل سے Wi-Fi پرنٹر"),
              {QStringLiteral("فون کو اسی Wi-Fi سے جوڑیں جس سے پرنٹر جڑا ہے۔"),
               QStringLiteral("سیلف ٹیسٹ پرچی سے پرنٹر کا IP دیکھیں اور ایپ میں فون پرنٹر کی جگہ لکھیں۔"),
               QStringLiteral("نیٹ ورک تھرمل پرنٹر عام طور پر پورٹ 9100 پر چلتے ہیں۔")}},
             {QStringLiteral("موبائل پر کاغذ کی چوڑائی"),
              {QStringLiteral("چھوٹے جیبی Bluetooth پرنٹر زیادہ تر 58mm رول لیتے ہیں، ان کے لیے 58mm پری سیٹ چنیں۔")}},
         }},
        {QStringLiteral("براؤزر"),
         QStringLiteral("براؤزر سے پرنٹنگ"),
         {
             {QStringLiteral("پرنٹ سیٹنگز"),
              {QStringLiteral("Ctrl+P دبائیں (یا Print) اور Destination میں تھرمل پرنٹر چنیں۔"),
               QStringLiteral("More settings میں Margins کو \"None\" اور Scale کو 100% رکھیں، \"Fit to page\" نہیں۔"),
               QStringLiteral("پیپر سائز رول کے مطابق رکھیں: 80mm (یا 72mm) یا 58mm۔ سائز نہ ملے تو پہلے پرنٹر ڈرائیور میں "
                              "بنائیں۔"),
               QStringLiteral("\"Headers and footers\" بند کریں تاکہ بل پر تاریخ اور ویب سائٹ کا پتا پرنٹ نہ ہو۔"),
               QStringLiteral("\"Background graphics\" آن کریں تاکہ لوگو اور رنگین لائنیں پرنٹ ہوں۔")}},
             {QStringLiteral("دایاں حصہ کٹ رہا ہے؟"),
              {QStringLiteral("کئی 80mm پرنٹر صرف 72mm پرنٹ کرتے ہیں۔ پہلا 80mm پری سیٹ \"Driver-Safe\" استعمال کریں جو "
                              "72mm ہیڈ کے لیے بنا ہے۔")}},
         }},
        {QStringLiteral("مسائل"),
         QStringLiteral("پرنٹر کے مسائل اور ان کا حل"),
         {
             {QStringLiteral("خالی کاغذ نکل رہا ہے"),
              {QStringLiteral("تھرمل رول الٹا لگا ہے۔ صرف ایک طرف گرمی سے کالی ہوتی ہے: ناخن سے رگڑیں، جو طرف کالی ہو وہ "
                              "پرنٹ ہیڈ کی طرف ہونی چاہیے۔"),
               QStringLiteral("رول پلٹ کر ڈالیں، ڈھکن اچھی طرح بند کریں اور دوبارہ پرنٹ کریں۔")}},
             {QStringLiteral("پرنٹ ہلکا آ رہا ہے"),
              {QStringLiteral("ڈرائیور کی سیٹنگز میں Density یا Darkness بڑھائیں۔"),
               QStringLiteral("پرنٹ ہیڈ ٹھنڈا ہو جائے تو روئی اور اسپرٹ سے صاف کریں۔"),
               QStringLiteral("اچھا کاغذ استعمال کریں: پرانا یا سستا رول ہلکا پرنٹ کرتا ہے۔"),
               QStringLiteral("پاور اڈاپٹر چیک کریں: کمزور اڈاپٹر سے پرنٹ ہلکا آتا ہے۔")}},
             {QStringLiteral("کنارے کٹ رہے ہیں"),
              {QStringLiteral("ایپ میں بائیں اور دائیں مارجن بڑھائیں، یا کم پرنٹ ہونے والی چوڑائی کا پری سیٹ چنیں۔"),
               QStringLiteral("ڈرائیور میں کاغذ کی چوڑائی رول کے برابر ہو (80mm یا 58mm)، A4 یا Letter نہیں۔"),
               QStringLiteral("براؤزر سے پرنٹ: Margins کو \"None\" اور Scale کو 100% رکھیں۔")}},
             {QStringLiteral("عجیب حروف یا نشان پرنٹ ہو رہے ہیں"),
              {QStringLiteral("پرنٹر پر غلط ڈرائیور (Generic / Text Only) یا غلط پورٹ لگا ہے۔ کمپنی کا ڈرائیور انسٹال کریں۔"),
               QStringLiteral("ڈرائیور کے ذریعے گرافکس کی صورت میں پرنٹ کریں، raw text نہیں، تاکہ اردو ٹھیک چھپے۔"),
               QStringLiteral("نیٹ ورک پرنٹر میں IP اور پورٹ 9100 چیک کریں۔ USB پرنٹر کے لیے USB001 پورٹ چنیں، LPT نہیں۔")}},
             {QStringLiteral("کاغذ نہیں کٹ رہا"),
              {QStringLiteral("ڈرائیور کی سیٹنگز میں آٹو کٹر آن کریں (Cut paper after document یا Cut type)۔"),
               QStringLiteral("جن پرنٹرز میں کٹر نہیں ہوتا ان میں کاٹنے کی دھاری ہوتی ہے: کاغذ کو اس کے ساتھ ایک طرف کھینچ کر "
                              "کاٹیں۔"),
               QStringLiteral("کٹر پھنس جائے تو پرنٹر بند کریں، ڈھکن کھول کر پھنسا ہوا کاغذ نکالیں۔")}},
             {QStringLiteral("پرنٹر نہیں مل رہا"),
              {QStringLiteral("کیبل اور بجلی چیک کریں، پھر \"دوبارہ تلاش کریں\" دبائیں۔ Wi-Fi پرنٹر اور کمپیوٹر ایک ہی نیٹ ورک "
                              "پر ہونے چاہییں۔")}},
         }},
    };
    t.printersHeading = QStringLiteral("اس کمپیوٹر پر ملنے والے پرنٹر");
    t.noPrinters = QStringLiteral("ابھی کوئی پرنٹر نہیں ملا۔ پرنٹر آن کر کے جوڑیں اور دوبارہ تلاش کریں۔");
    t.thermalMark = QStringLiteral("رسید / لیبل پرنٹر");
    t.scanAgain = QStringLiteral("دوبارہ تلاش کریں");
    t.recommendationHeading = QStringLiteral("تجویز کردہ پری سیٹ");
    t.recommendedFor = QStringLiteral("اس پرنٹر کے لیے:");
    t.noRecommendation = QStringLiteral("کوئی رسید پرنٹر نہیں ملا، اس لیے ابھی کوئی تھرمل پری سیٹ تجویز نہیں کیا گیا۔");
    t.applyPreset = QStringLiteral("تجویز کردہ پری سیٹ لگائیں");
    t.presetApplied = QStringLiteral("پری سیٹ لگ گیا");
    t.calibrationTest = QStringLiteral("کیلیبریشن ٹیسٹ پرنٹ کریں");
    t.close = QStringLiteral("بند کریں");
    return t;
}

} // namespace

const PrinterGuideTexts& printerGuideTexts(GuideLanguage language)
{
    static const PrinterGuideTexts en = english();
    static const PrinterGuideTexts roman = romanUrdu();
    static const PrinterGuideTexts ur = urdu();
    switch (language) {
    case GuideLanguage::english:
        return en;
    case GuideLanguage::romanUrdu:
        return roman;
    case GuideLanguage::urdu:
        return ur;
    }
    return en;
}

QString guideLanguageName(GuideLanguage language)
{
    switch (language) {
    case GuideLanguage::english:
        return QStringLiteral("English");
    case GuideLanguage::romanUrdu:
        return QStringLiteral("Roman Urdu");
    case GuideLanguage::urdu:
        return QStringLiteral("اردو");
    }
    return {};
}

} // namespace tv
