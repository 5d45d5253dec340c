#pragma once
// What a scanned or typed code names among a business's products: the product, and the variation
// when the code is a variation's own. Codes match tolerantly (letter case, blanks and hyphens,
// leading zeros, a missing EAN/UPC check digit), but an exact match always wins over a tolerant
// one and, among matches of one strength, the earliest in the list wins. An index of the
// normalised codes answers in constant time; it is rebuilt when the product codes change.
#include "features/products/models/product_kinds.h"
#include "features/products/models/product_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

struct ScanMatch {
    ProductModel product;
    // Set when a variation's own barcode or SKU matched.
    std::optional<ProductVariation> variation{};
};

class ScanResolution {
public:
    // How closely a stored code matches a scanned one, strongest first.
    enum class Strength {
        exact,                 // equal, ignoring case and surrounding blanks
        ignoringSeparators,    // equal once blanks and hyphens are gone
        ignoringLeadingZeros,  // equal digits (4 or more) once leading zeros are gone
        missingCheckDigit,     // the stored 7, 11 or 12 digits begin the scanned code, which has one more
        missingCheckDigitOfZeroless, // the same once leading zeros are gone
    };

    // Control characters removed, trimmed, in lower case.
    static QString scannedForm(const QString& text);
    // The keys a scanned code (given in scannedForm) is looked up under, strongest form first: a
    // stored code's key in the same form names the product. The name is not among them.
    struct Try {
        Strength form;
        QString key;
    };
    static QList<Try> triesOf(const QString& scanned);
    // How the stored candidate matches the scanned code (given in scannedForm); none when not at all.
    static std::optional<Strength> codeMatches(const std::optional<QString>& candidate, const QString& scanned);

    // The product the text names in the list, or none. The codes of each product in the order
    // they are tried: barcode, SKU, display barcode, each variation's barcode then SKU, each
    // serial; a product's name, compared exactly, only when no code matches anywhere.
    std::optional<ScanMatch> resolve(const QList<ProductModel>& products, const QString& text);
    // Whether any product answers to the code (names aside).
    bool isCodeTaken(const QList<ProductModel>& products, const QString& code);

    // A new code for a product in the symbology's format, from the time given: "TV" and 8 digits,
    // or an EAN-13 ("896…") or EAN-8 ("89…") with its check digit. A code some product already
    // answers to, or one given out before in this run, is skipped for the next one.
    // Empty only when every code of the format is taken.
    QString generateBarcode(const QList<ProductModel>& products, BarcodeSymbology symbology, qint64 epochMs);

    // The first code of the format from the time given on that `taken` does not hold (see
    // generateBarcode); empty when every code of the format is taken.
    static QString firstFreeCode(BarcodeSymbology symbology, qint64 epochMs, const std::function<bool(const QString&)>& taken);

    // Builds the index now (the store calls it when its list changes, so the next scan is fast).
    void rebuild(const QList<ProductModel>& products);
    // For a change of the list in place that leaves every code as it is (a stock movement): the
    // index lets go of its share of the list, so that the change copies nothing, and takes the
    // changed list up again afterwards. An index that did not fit the list before still does not.
    void releaseList(const QList<ProductModel>& products);
    void keepFor(const QList<ProductModel>& products);
    // The index of a list, built anywhere (a worker thread too: it only reads the list), to be
    // adopted on the thread that scans. Building it for 100,000 products takes a good part of a
    // second, so a large catalogue is indexed off the GUI thread when it loads.
    class Index;
    static std::shared_ptr<const Index> buildIndex(const QList<ProductModel>& products);
    // Answers the index it replaces, for the caller to release where it likes.
    std::shared_ptr<const Index> adopt(std::shared_ptr<const Index> index);

private:
    // Where a code was found: the product's position, and its variation's (-1 for none).
    struct Ref {
        int product = -1;
        int variation = -1;
        bool isSet() const { return product >= 0; }
    };
    // One normalised text and the earliest code found under it in each form; a name last. One
    // entry serves every form whose text is the same (a plain digit code is its own form without
    // separators and without leading zeros).
    struct Entry {
        Ref forms[5];
        Ref name;
    };
    void ensureIndexed(const QList<ProductModel>& products);
    std::optional<Ref> findCode(const QString& scanned) const;

    std::shared_ptr<const Index> m_index;
    // Set while the index is let go of the list it fits.
    bool m_released = false;
    QSet<QString> m_issued;
};

} // namespace tv
