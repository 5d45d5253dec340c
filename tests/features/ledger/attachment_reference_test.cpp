// Attachment references as they arrive with entries from other devices: only inline data and
// this backend's own stored objects are ever read; another site or a path on this PC never is.
#include "features/ledger/services/attachment_reference.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using Source = AttachmentReference::Source;

TEST(AttachmentReference, ReferencesFromPeers)
{
    const QString base = QStringLiteral("http://127.0.0.1:54321");
    const QString own = base + QStringLiteral("/storage/v1/object/public/attachments/");
    struct Row {
        const char* what;
        QString reference;
        Source source;
        bool pdf;
    };
    const Row rows[] = {
        {"inline picture", "data:image/png;base64,iVBORw0KGgo=", Source::inlineData, false},
        {"inline PDF", "data:application/pdf;base64,JVBERi0=", Source::inlineData, true},
        {"own storage picture", own + "transactions/b1/bill.jpg", Source::ownStorage, false},
        {"own storage PDF in capitals", own + "transactions/b1/BILL.PDF", Source::ownStorage, true},
        {"own private address", base + "/storage/v1/object/attachments/transactions/b1/bill.jpg", Source::ownStorage, false},
        {"foreign site", "https://files.example.com/storage/v1/object/public/attachments/transactions/b1/bill.jpg", Source::refused, false},
        {"our host on another port", "http://127.0.0.1:5432/storage/v1/object/public/attachments/transactions/x.png", Source::refused, false},
        {"our address as a user name", "http://127.0.0.1:54321@evil.example/storage/v1/object/public/attachments/transactions/x.png",
         Source::refused, false},
        {"climbing out of the folder", own + "transactions/../../etc/passwd", Source::refused, false},
        {"encoded climb", own + "transactions/%2E%2E/%2E%2E/secret.png", Source::refused, false},
        {"not a folder this app writes", own + "other/x.png", Source::refused, false},
        {"a path on this PC", "/home/shop/Documents/bill.png", Source::refused, false},
        {"a Windows path", "C:\\Users\\shop\\bill.pdf", Source::refused, true},
        {"a file URI", "file:///etc/passwd", Source::refused, false},
        {"another scheme", "ftp://127.0.0.1:54321/storage/v1/object/public/attachments/transactions/x.png", Source::refused, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto ref = AttachmentReference::of(r.reference, base);
        EXPECT_EQ(ref.source, r.source);
        EXPECT_EQ(ref.isPdf, r.pdf);
        EXPECT_EQ(ref.isReadable(), r.source != Source::refused);
    }
    EXPECT_EQ(AttachmentReference::of(own + "transactions/x.png", "").source, Source::refused) << "no backend: nothing is its own";
    EXPECT_TRUE(AttachmentReference::of("https://cdn.example/a.pdf.folder/x.png", base).isPdf) << "\".pdf\" anywhere makes a PDF";
}

} // namespace
} // namespace tv
