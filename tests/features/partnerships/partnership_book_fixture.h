#pragma once
// The active business's partnership book on a real local database, with the other books of the
// same file reachable for the rows a test writes straight to them (cash entries, vouchers,
// expenses). The book's document is settled before the app goes, so no write outlives the test.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_repository.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv::test {

class PartnershipBookTest : public AppTest {
public:
    void SetUp() override
    {
        AppTest::SetUp();
        fakeConnectivity().set(false);
        business = run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_TRUE(run(repo().ensureTablesCreated()).ok());
    }
    void TearDown() override
    {
        run(repo().mirror().settled());
        AppTest::TearDown();
    }
    PartnershipRepository& repo() { return context().service<PartnershipRepository>(); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    QString business;
    // Numbers the ids of the rows a test writes.
    int m_rows = 0;
};

} // namespace tv::test
