// The voucher book's texts: loading the demo vouchers, and a cancel the books refuse.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherTexts[] = {
    {u"Load Demo Vouchers?", u"ڈیمو واؤچرز لوڈ کریں؟", u"Demo Vouchers Load Karein?"},
    {u"Sixteen sample vouchers, one of each type, will be saved into a separate demo business. Your live books are not changed.",
     u"ہر قسم کا ایک، سولہ نمونہ واؤچرز ایک الگ ڈیمو کاروبار میں محفوظ ہوں گے۔ آپ کے اصل کھاتے نہیں بدلیں گے۔",
     u"Har qism ka aik, solah namoona vouchers aik alag demo karobar mein mehfooz honge. Aap ke asal khatay nahi badlenge."},
    {u"Load Demo Vouchers", u"ڈیمو واؤچرز لوڈ کریں", u"Demo Vouchers Load Karein"},
    {u"The demo business could not be made: no demo vouchers were saved.",
     u"ڈیمو کاروبار نہیں بن سکا: کوئی ڈیمو واؤچر محفوظ نہیں ہوا۔", u"Demo karobar nahi ban saka: koi demo voucher mehfooz nahi hua."},
    {u"%1 demo vouchers saved in the demo business.", u"%1 ڈیمو واؤچرز ڈیمو کاروبار میں محفوظ ہو گئے۔",
     u"%1 demo vouchers demo karobar mein mehfooz ho gaye."},
    {u"No demo vouchers could be saved.", u"کوئی ڈیمو واؤچر محفوظ نہیں ہو سکا۔", u"Koi demo voucher mehfooz nahi ho saka."},
    {u"This voucher books a cash book or ledger entry: edit or delete the entry instead.",
     u"یہ واؤچر کیش بک یا کھاتے کے ایک اندراج کا ہے: اس کے بجائے اندراج بدلیں یا حذف کریں۔",
     u"Yeh voucher cash book ya khatay ke aik indraaj ka hai: is ke bajaye indraaj badlein ya delete karein."},
};
} // namespace

std::span<const ScreenText> voucherTexts()
{
    return kVoucherTexts;
}

} // namespace tv::l10n
