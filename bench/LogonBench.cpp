// The credential check: one Argon2id check as the server runs it (the credential check relation
// in process: wall time and the extra peak resident set it costs) against libsodium verifying the
// same kind of hash alone (target within 1.2x), and 20 clients guessing the
// administrator's password at once against one zrmbsrv for a while (answers a second, the
// server's peak resident set), while whatever throttles guessing does its work.
//   jov_logon_bench [--benchmark_filter=...]

#include "BenchZrmbsrv.h"
#include "ProcessUsage.h"
#include "ServerLogon.h"
#include "SummaryReporter.h"
#include "db/AppServerEngineFactory.h"
#include "db/SqliteDatabaseBuilder.h"
#include "framework/server/EAppServerConnectionError.h"
#include "platform/appserver/ServerSession.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <barrier>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sodium.h>
#include <thread>

namespace {

constexpr auto kGuessing = std::chrono::seconds(10);

struct Fixture {
    QTemporaryDir dir;
    DatabaseLocation database;
};
Fixture* fixture = nullptr;

void BM_CredentialCheck(benchmark::State& state) {
    auto engine = AppServerEngineFactory::create(fixture->database);
    auto session = engine->openSession();
    ServerLogon::checkCredentials(*session, ServerLogon::AdminUser, ServerLogon::AdminPassword);
    const qint64 self = QCoreApplication::applicationPid();
    const bool peakReset = ProcessUsage::resetPeak(self);
    const qint64 before = ProcessUsage::residentKiB(self);
    for (auto _ : state)
        if (!ServerLogon::checkCredentials(*session, ServerLogon::AdminUser,
                                           ServerLogon::AdminPassword))
            state.SkipWithError("the right password was refused");
    if (peakReset)
        state.counters["extra_peak_KiB"] = double(ProcessUsage::peakKiB(self) - before);
}

// The floor: libsodium verifying an Argon2id hash made with the limits the server's hasher uses.
void BM_SodiumVerify(benchmark::State& state) {
    const QByteArray password = ServerLogon::AdminPassword.toUtf8();
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, password.constData(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        state.SkipWithError("libsodium could not hash");
        return;
    }
    for (auto _ : state)
        if (crypto_pwhash_str_verify(stored, password.constData(), password.size()) != 0)
            state.SkipWithError("libsodium refused the right password");
}

// What the guessers heard.
struct Answers {
    std::atomic<int> wrong = 0;   // no row: the password is wrong
    std::atomic<int> refused = 0; // an error answer
    std::atomic<int> dropped = 0; // the connection went; the guesser opens a new one
};

void guess(const BenchZrmbsrv& server, std::chrono::steady_clock::time_point until,
           Answers& answers) {
    std::unique_ptr<SocketConnection> connection;
    for (int n = 0; std::chrono::steady_clock::now() < until; ++n) {
        try {
            if (!connection)
                connection = server.open();
            if (!ServerLogon::checkCredentials(*connection, ServerLogon::AdminUser,
                                               QStringLiteral("guess %1").arg(n)))
                ++answers.wrong;
        } catch (const EAppServerConnectionError&) {
            ++answers.dropped;
            connection.reset();
        } catch (const Exception&) {
            ++answers.refused;
        }
    }
}

// state.range(0) guessers against a fresh zrmbsrv for kGuessing; answers still on their way at
// the end are not counted.
void BM_WrongPasswordGuessers(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int guessers = int(state.range(0));
    for (auto _ : state) {
        BenchZrmbsrv server(fixture->database);
        const qint64 idle = server.peakKiB();
        Answers answers;
        Clock::time_point until;
        std::barrier ready(guessers + 1, [&until]() noexcept { until = Clock::now() + kGuessing; });
        std::vector<std::thread> threads;
        for (int i = 0; i < guessers; ++i)
            threads.emplace_back([&] {
                ready.arrive_and_wait();
                guess(server, until, answers);
            });
        ready.arrive_and_wait();
        std::this_thread::sleep_until(until);
        const int wrong = answers.wrong;
        const int refused = answers.refused;
        const int dropped = answers.dropped;
        const qint64 peak = server.peakKiB();
        server.stop(); // ends the calls still waiting
        for (auto& t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(kGuessing).count();
        state.SetIterationTime(seconds);
        state.counters["wrong_per_s"] = wrong / seconds;
        state.counters["refused_per_s"] = refused / seconds;
        state.counters["dropped"] = dropped;
        state.counters["server_idle_MiB"] = double(idle) / 1024;
        state.counters["server_peak_MiB"] = double(peak) / 1024;
    }
}

BENCHMARK(BM_CredentialCheck)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SodiumVerify)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrongPasswordGuessers)
    ->Arg(20)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    const QString file = f.dir.filePath(QStringLiteral("bench.db"));
    SqliteDatabaseBuilder::ensureExists(file, false);
    f.database = DatabaseLocation::sqliteFile(file);
    ServerLogon::createAdministrator(f.database);
    fixture = &f;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.hasCounter("extra_peak_KiB"))
        std::printf("one credential check: %.1f ms, %.1f MiB more peak memory\n",
                    reporter.time("BM_CredentialCheck/real_time"),
                    reporter.counter("extra_peak_KiB") / 1024);
    const double check = reporter.time("BM_CredentialCheck/real_time");
    const double floor = reporter.time("BM_SodiumVerify/real_time");
    if (check > 0 && floor > 0)
        std::printf("credential check / libsodium verify: %.2f (target within 1.2)\n",
                    check / floor);
    if (reporter.hasCounter("wrong_per_s"))
        std::printf("20 guessers: %.1f wrong-password answers a second, %.1f refusals a second,"
                    " zrmbsrv's peak RSS %.0f MiB\n",
                    reporter.counter("wrong_per_s"), reporter.counter("refused_per_s"),
                    reporter.counter("server_peak_MiB"));
    benchmark::Shutdown();
    return 0;
}
