// A banner's picture: data addresses decoded once into the run's cache, web pictures loaded over
// the loopback, the placeholder for anything else and for every failure, and the picture on show
// kept while the next one is on its way.
#include "mobile_home_fixture.h"

#include "features/dashboard/widgets/banner_image.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace tv {
namespace {

// Answers every request with one status and body, after an optional hold.
class LoopbackPictures : public QObject {
public:
    LoopbackPictures()
    {
        // The server signals new connections and may have more than one waiting, so the loop takes
        // sockets until nextPendingConnection() returns null. The socket is also the context
        // object of the inner connection, so its handler goes when the socket does.
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Bytes may go on arriving after the request was recognised by its blank line.
                    // The "answered" property keeps such a socket from being counted, held or
                    // answered twice.
                    if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    ++requests;
                    // A held request is already counted but gets no byte back, so the client stays
                    // in its loading state until release().
                    if (hold) {
                        held << socket;
                        return;
                    }
                    answer(socket);
                });
            }
        });
        // No port is given, so the system picks a free one. address() reads it back from
        // serverPort(), which makes an address valid only for the server that built it.
        server.listen(QHostAddress::LocalHost);
    }
    QString address(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path); }
    void answer(QTcpSocket* socket)
    {
        // Status, cache header and body are read when the answer is written, not when the request
        // came. A held request therefore gets whatever the test has set by the time of release().
        const QByteArray head = QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: image/png\r\nCache-Control: " + cacheControl + "\r\nContent-Length: "
                                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head + body);
        // Qt sends what is still waiting to be written before it closes the connection, so the
        // body is not cut off.
        socket->disconnectFromHost();
    }
    void release()
    {
        // Cleared first, so requests that come after the release are answered at once and not
        // added to the list again.
        hold = false;
        for (QTcpSocket* s : held)
            answer(s);
        held.clear();
    }

    QTcpServer server;
    QByteArray status = "200 OK";
    // By default nothing may be stored, so one test's picture cannot answer for another. Only a
    // test about the disk cache should change this.
    QByteArray cacheControl = "no-store";
    QByteArray body;
    bool hold = false;
    int requests = 0;
    QList<QTcpSocket*> held;
};

class BannerImageTest : public test::HomeTest {
protected:
    static QRgb colourOf(const BannerImage& image)
    {
        // One pixel stands for the whole picture, which works for pictures of a single colour. The
        // picture must be at least 3 by 3 pixels for (2, 2) to lie inside it.
        return image.picture().toImage().pixel(2, 2);
    }
};

TEST_F(BannerImageTest, DataAddressesAreDecodedOnceIntoTheCache)
{
    BannerPictureCache cache;
    const QString blue = pictureAddress(Qt::blue);
    BannerImage first(blue, &cache);
    // Checked straight after construction with no waiting: a data address has to be decoded before
    // the constructor returns.
    ASSERT_FALSE(first.showsPlaceholder());
    EXPECT_EQ(colourOf(first), QColor(Qt::blue).rgb());
    ASSERT_TRUE(cache.contains(blue)) << "kept under the whole address";

    // The cache answers for the address from now on: a second banner draws what it holds.
    cache[blue] = pngBytes(Qt::red);
    BannerImage second(blue, &cache);
    EXPECT_EQ(colourOf(second), QColor(Qt::red).rgb()) << "not decoded again";
    // One entry means the second banner found the first one's key and did not add another.
    EXPECT_EQ(cache.size(), 1);
}

TEST_F(BannerImageTest, WhatCannotBeDrawnShowsThePlaceholder)
{
    const QByteArray png = pngBytes(Qt::green);
    // Each row gets its own cache and banner, so no row can pass on a picture left by the row
    // before. The flag tells whether a picture must be drawn.
    const struct Case {
        const char* what;
        QString address;
        bool picture;
    } cases[] = {
        {"a data address without a comma is decoded whole", QStringLiteral("data:image") + QString::fromLatin1(png.toBase64()), false},
        {"Base64 of a picture", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()), true},
        {"not Base64", QStringLiteral("data:image/png;base64,%%%not-base64%%%"), false},
        {"Base64 of no picture", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(QByteArray("plain words").toBase64()), false},
        {"a file of this computer", QStringLiteral("file:///etc/passwd"), false},
        {"another scheme", QStringLiteral("ftp://files.talvoro.pk/banner.png"), false},
        {"no address", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BannerPictureCache cache;
        BannerImage image(c.address, &cache);
        // Gives a load that was started by mistake time to show itself before the state is read.
        test::settle();
        EXPECT_EQ(!image.showsPlaceholder(), c.picture);
        EXPECT_FALSE(image.isLoading());
    }
    // Whole: "data:image" + Base64 is no Base64 text, so nothing is drawn and nothing is kept.
    BannerPictureCache cache;
    // The colon in "data:image" is outside the Base64 alphabet, so decoding the whole text fails.
    // The bare Base64 text below has no such character and gives back the PNG bytes.
    BannerImage whole(QStringLiteral("data:image") + QString::fromLatin1(png.toBase64()), &cache);
    EXPECT_TRUE(cache.isEmpty());
    EXPECT_EQ(decodeImageDataUrl(QString::fromLatin1(png.toBase64())), png) << "an address without a comma is all Base64";
}

TEST_F(BannerImageTest, WebPicturesLoadAndFailuresShowThePlaceholder)
{
    LoopbackPictures web;
    ASSERT_TRUE(web.server.isListening());
    web.body = pngBytes(Qt::blue);
    BannerImage image(web.address("/banner.png"), nullptr);
    EXPECT_TRUE(image.isLoading());
    // Loading ends on success and on failure alike, so the placeholder check that follows is what
    // tells the two apart.
    ASSERT_TRUE(test::waitUntil([&] { return !image.isLoading(); }));
    ASSERT_FALSE(image.showsPlaceholder());
    EXPECT_EQ(colourOf(image), QColor(Qt::blue).rgb());

    // The next picture is on its way: the blue one stays until it comes.
    web.hold = true;
    web.body = pngBytes(Qt::red);
    image.setAddress(web.address("/next.png"));
    // Once the server holds the request, the new load is surely under way. Checking the colour
    // earlier could pass merely because nothing had started.
    ASSERT_TRUE(test::waitUntil([&] { return !web.held.isEmpty(); }));
    EXPECT_TRUE(image.isLoading());
    EXPECT_EQ(colourOf(image), QColor(Qt::blue).rgb()) << "the old picture while the new one loads";
    web.release();
    ASSERT_TRUE(test::waitUntil([&] { return !image.isLoading(); }));
    EXPECT_EQ(colourOf(image), QColor(Qt::red).rgb());

    // The old picture stays only while a load is running. When the load fails, the placeholder
    // takes the place of the red picture.
    web.status = "404 Not Found";
    web.body = "gone";
    image.setAddress(web.address("/gone.png"));
    ASSERT_TRUE(test::waitUntil([&] { return !image.isLoading(); }));
    EXPECT_TRUE(image.showsPlaceholder());

    web.status = "200 OK";
    // The answer still says 200 and image/png, so the placeholder here comes from the bytes
    // failing to decode, not from the status or the header.
    web.body = "<html>not a picture</html>";
    image.setAddress(web.address("/page.html"));
    ASSERT_TRUE(test::waitUntil([&] { return !image.isLoading(); }));
    EXPECT_TRUE(image.showsPlaceholder());
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST_F(BannerImageTest, APictureSeenOnceShowsWithoutTheNetwork)
{
    QString address;
    {
        LoopbackPictures web;
        // 86400 seconds is 24 hours, so the answer may be stored and is still fresh when the
        // second banner asks. With the default "no-store" the second load would have nothing to
        // fall back on.
        web.cacheControl = "max-age=86400";
        web.body = pngBytes(Qt::magenta);
        // Kept outside the block because the port is part of the address, and the second banner
        // must ask for exactly the same one.
        address = web.address("/kept.png");
        BannerImage first(address, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return !first.isLoading(); }));
        ASSERT_FALSE(first.showsPlaceholder());
    }
    // The server is gone: the disk cache answers.
    BannerImage again(address, nullptr);
    // Nothing of this test listens on that port any more, so a load that needed the network would
    // end in the placeholder.
    ASSERT_TRUE(test::waitUntil([&] { return !again.isLoading(); }));
    ASSERT_FALSE(again.showsPlaceholder());
    EXPECT_EQ(colourOf(again), QColor(Qt::magenta).rgb());
}

} // namespace
} // namespace tv
