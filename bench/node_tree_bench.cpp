// The node tree's operations the room leans on, by number of children.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/node.h"

namespace {

// Gives n + 1 children: n fillers with z orders 0 to 19 and tags 1000 to 1049, and one with tag 2
// added last. No filler can match tag 2, so a lookup has exactly one hit.
engine::Ptr<engine::Node> parentWith(int n) {
    auto parent = engine::Node::create();
    for (int i = 0; i < n; ++i) parent->addChild(engine::Node::create(), i % 20, 1000 + i % 50);
    parent->addChild(engine::Node::create(), 5, 2);
    return parent;
}

}  // namespace

static void BM_LookupByTag(benchmark::State& state) {
    auto parent = parentWith(static_cast<int>(state.range(0)));
    // Read after the tree is built, so only allocations from the loop are counted; kAvgIterations
    // then divides them by the passes.
    const std::size_t before = bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(parent->getChildByTag(2));
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LookupByTag)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

static void BM_AddAndRemove(benchmark::State& state) {
    auto parent = parentWith(static_cast<int>(state.range(0)));
    auto child = engine::Node::create();
    // `child` keeps the node alive after its removal, so no pass creates or destroys a node, and
    // the parent is back to n + 1 children each time.
    for (auto _ : state) {
        parent->addChild(child, 3, 3);
        parent->removeChild(child.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddAndRemove)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

static void BM_ZOrderedIteration(benchmark::State& state) {
    auto parent = parentWith(static_cast<int>(state.range(0)));
    const std::size_t before = bench::allocations();
    for (auto _ : state) {
        int sum = 0;
        for (const auto& c : parent->getChildren()) sum += c->getLocalZOrder();
        // Using the sum keeps the compiler from dropping the walk.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(bench::allocations() - before), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
// Runs with 10, 100, 1000 and 10000 fillers, from which the library fits the growth.
BENCHMARK(BM_ZOrderedIteration)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
