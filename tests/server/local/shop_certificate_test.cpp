// The certificate the shop server shows on the shop's network: made once with an EC P-256 key,
// self-signed for the names given, its key owner-only, and reused at every later start; a pair of
// files that do not belong together is made afresh.
#include "core/config/certificate_pin.h"
#include "local/shop_certificate.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include <gtest/gtest.h>

namespace tvb {
namespace {

class ShopCertificateTest : public ::testing::Test {
protected:
    QString cert() const { return m_dir.filePath("tls-cert.pem"); }
    QString key() const { return m_dir.filePath("tls-key.pem"); }
    ShopCertificate ensure(const QStringList& names = {"192.168.1.5", "127.0.0.1", "shop-pc"})
    {
        ShopCertificate made;
        QString why;
        EXPECT_TRUE(ensureShopCertificate(cert(), key(), names, &made, &why)) << why.toStdString();
        return made;
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(ShopCertificateTest, IsMadeOnceForThisPcsNamesWithAnOwnerOnlyKeyAndReused)
{
    const ShopCertificate made = ensure();
    EXPECT_EQ(made.certFile, cert());
    EXPECT_EQ(made.keyFile, key());
    EXPECT_EQ(QFile::permissions(key()) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);

    const auto read = QSslCertificate::fromPath(cert());
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(made.fingerprint, tv::certificate_pin::of(read.first())) << "the fingerprint counters check";
    EXPECT_EQ(made.fingerprint.size(), 64);
    EXPECT_TRUE(read.first().isSelfSigned());
    const auto names = read.first().subjectAlternativeNames();
    QStringList addresses = names.values(QSsl::IpAddressEntry);
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{"127.0.0.1", "192.168.1.5"}));
    EXPECT_EQ(names.values(QSsl::DnsEntry), QStringList{"shop-pc"});
    EXPECT_GT(read.first().expiryDate(), QDateTime::currentDateTimeUtc().addYears(5)) << "no paired counter is locked out soon";
    QFile keyFile(key());
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QSslKey privateKey(&keyFile, QSsl::Ec);
    EXPECT_FALSE(privateKey.isNull());
    EXPECT_EQ(privateKey.length(), 256);

    // Later starts, on another network, keep the certificate counters pinned.
    EXPECT_EQ(ensure({"10.0.0.7"}).fingerprint, made.fingerprint);

    // A key that belongs to no certificate here (a restored half of the folder) gets a new pair.
    QFile::remove(key());
    ASSERT_TRUE(QFile::copy(cert(), key()));
    const ShopCertificate again = ensure();
    EXPECT_NE(again.fingerprint, made.fingerprint);
    EXPECT_EQ(again.fingerprint, tv::certificate_pin::of(QSslCertificate::fromPath(cert()).value(0)));
    EXPECT_EQ(QFile::permissions(key()) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST(CertificatePin, FingerprintsAreReadInTheSpellingsAPersonTypes)
{
    const QString fp = "09fc" + QString(60, u'a');
    struct Row {
        QString text;
        QString kept;
    } const rows[] = {
        {fp, fp},
        {"09FC" + QString(60, u'A'), fp},
        {"  09fc " + QString(60, u'a') + " ", fp},
        {"09:fc:" + QString(60, u'a'), fp},
        {fp.left(63), ""},
        {fp + "a", ""},
        {"09fg" + QString(60, u'a'), ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(tv::certificate_pin::normalized(row.text), row.kept);
    }
}

} // namespace
} // namespace tvb
