/*
 * Runs six logged-on sessions at once, each taking ten employee numbers through the
 * rel_Take_Employee_Number provider, and checks that together they got sixty distinct numbers.
 * Those numbers must form the unbroken run just after the set-up's LAST_EMP_NUMBER, which must
 * then hold the last one given. A barrier lets every client finish its log-on and provider request
 * before any of them takes a number, so the takes overlap. Each thread writes only its own slot of
 * taken and failures, and both are read after every thread is joined.
 */
#include "TestRequestContext.h"
#include "ZrmbsrvOverEngine.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <barrier>
#include <set>
#include <thread>
#include <vector>

namespace {

class ZrmbsrvEmployeeNumber : public ZrmbsrvOverEngine {};

} // namespace

// Administrators adding employees at once, each on a session of his own: every one is given
// numbers nobody else is given, and the set-up's last number counts them all.
TEST_P(ZrmbsrvEmployeeNumber, ClientsTakingNumbersAtOnceAreEachGivenTheirOwn) {
    constexpr int kClients = 6;
    constexpr int kTakes = 10;
    const int last = db->value("select LAST_EMP_NUMBER from JOV_SETUP").toInt();
    std::vector<std::vector<int>> taken(kClients);
    std::vector<QString> failures(kClients);
    std::barrier ready(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            try {
                auto c = server->connection();
                c->Open();
                ServerLogon::logOn(*c);
                Variant ownerData = requestContext();
                const QString provider = c->RequestProvider("rel_Take_Employee_Number", {},
                                                            "dbRazaVoda", Variant(), ownerData);
                ready.arrive_and_wait();
                for (int t = 0; t < kTakes; ++t) {
                    const FetchResult result =
                        c->getRecords(provider, -1, true, Variant(), ownerData);
                    taken[size_t(i)].push_back(result.Packet.value(0, 0).toInt());
                }
                c->ReleaseProvider(provider);
            } catch (const std::exception& e) {
                failures[size_t(i)] = QString::fromUtf8(e.what());
                // A client that failed leaves the barrier so the others do not wait for it
                // forever; its message is reported after the join.
                ready.arrive_and_drop();
            }
        });
    for (auto& t : clients)
        t.join();
    std::set<int> numbers;
    for (int i = 0; i < kClients; ++i) {
        ASSERT_TRUE(failures[size_t(i)].isEmpty()) << failures[size_t(i)].toStdString();
        numbers.insert(taken[size_t(i)].begin(), taken[size_t(i)].end());
    }
    EXPECT_EQ(numbers.size(), size_t(kClients * kTakes)) << "no number given twice";
    // With a last number of 40, the takes must be 41 through 100: sixty distinct values that start
    // and end there leave no gap.
    EXPECT_EQ(*numbers.begin(), last + 1);
    EXPECT_EQ(*numbers.rbegin(), last + kClients * kTakes);
    EXPECT_EQ(db->value("select LAST_EMP_NUMBER from JOV_SETUP").toInt(), last + kClients * kTakes);
}

JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvEmployeeNumber);
