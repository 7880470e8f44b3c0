// What the relay's store calls cost: a deal (one Lua step on Redis), the two reads of a
// resume on the process serving the match, and a bind; on the memory store and on a Redis
// named by BG_BENCH_REDIS (bench/server/store-round-trips.sh starts one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "server/core/Crypto.h"
#include "server/store/MemoryStore.h"
#include "server/store/RedisStore.h"

namespace {

using namespace bg::server;

std::unique_ptr<Store> MakeStore(bool redis) {
    if (!redis) {
        return std::make_unique<MemoryStore>();
    }
    const char* url = std::getenv("BG_BENCH_REDIS");
    return std::make_unique<RedisStore>(url != nullptr ? url : "redis://127.0.0.1:6379/0");
}

Allocation NewAllocation() {
    Allocation a;
    a.idBytes = crypto::RandomBytes(16);
    a.id = crypto::UuidText(a.idBytes);
    a.creatorId = "bench";
    a.maxConnections = 1;
    return a;
}

// A host allocation bound into its group: the state a match's deals and resumes work on.
Allocation BoundHost(Store& store) {
    const Allocation host = NewAllocation();
    store.CreateAllocation(host, 1 << 30);
    store.BindSeat(host.id, crypto::Sha256("secret"), crypto::RandomBytes(32), "bench:1", "", 0);
    return host;
}

void BM_Deal(benchmark::State& state) {
    auto store = MakeStore(state.range(0) != 0);
    const Allocation host = BoundHost(*store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->NextDeal(host.id, 0));
    }
    store->ReleaseAllocation(host.id, "");
}
BENCHMARK(BM_Deal)->ArgName("redis")->Arg(0)->Arg(1)->UseRealTime();

// A resume on the process that serves the match: the allocation, then its group.
void BM_ResumeReads(benchmark::State& state) {
    auto store = MakeStore(state.range(0) != 0);
    const Allocation host = BoundHost(*store);
    for (int i = 0; i < 60; ++i) {
        store->NextDeal(host.id, 0);  // a match's worth of deals to read back
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->FindAllocation(host.idBytes));
        benchmark::DoNotOptimize(store->GetRelayGroup(host.id));
    }
    store->ReleaseAllocation(host.id, "");
}
BENCHMARK(BM_ResumeReads)->ArgName("redis")->Arg(0)->Arg(1)->UseRealTime();

// A bind: the allocation, then the seat taken (made and released around each).
void BM_Bind(benchmark::State& state) {
    auto store = MakeStore(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        const Allocation host = NewAllocation();
        store->CreateAllocation(host, 1 << 30);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->FindAllocation(host.idBytes));
        benchmark::DoNotOptimize(store->BindSeat(host.id, "hash", "seed", "bench:1", "", 0));
        state.PauseTiming();
        store->ReleaseAllocation(host.id, "");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Bind)->ArgName("redis")->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
