// The data tree's reader and writer on a catalogue-sized document, and what
// the text cache saves: a cached ToString beside one rebuilt after a change.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/tree/DataTree.h"

using namespace Zintar::Data;

namespace {

// The text depends on the row count alone, so runs are comparable. The ratio's digits cycle
// through 1 to 97: row 0 gets 0.1, row 11 gets 0.12 and row 97 gets 0.1 again.
std::string Catalogue(int rows) {
    std::string text = "{\"rows\": [";
    for (int i = 0; i < rows; ++i) {
        if (i) text += ", ";
        text += "{\"id\": \"item_" + std::to_string(i) + "\", \"price\": " + std::to_string(i * 10) +
                ", \"ratio\": 0." + std::to_string(i % 97 + 1) + ", \"tags\": [\"a\", \"b\"], \"on\": true}";
    }
    return text + "]}";
}

void BM_Parse(benchmark::State& state) {
    const std::string text = Catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(DataElement::Parse(text));
    // Total bytes parsed over all iterations, from which the library reports throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse)->Arg(1000)->Arg(4000);

void BM_ToStringCached(benchmark::State& state) {
    auto root = DataElement::Parse(Catalogue(static_cast<int>(state.range(0))));
    // The change and one ToString come before the loop, so the timed calls all see an unchanged
    // tree.
    root->AsObject()->Set("touched", true);
    (void)root->ToString();
    for (auto _ : state) benchmark::DoNotOptimize(root->ToString());
}
BENCHMARK(BM_ToStringCached)->Arg(1000);

void BM_ToStringAfterChange(benchmark::State& state) {
    auto root = DataElement::Parse(Catalogue(static_cast<int>(state.range(0))));
    auto first = root->Get("rows")->Get(0);
    int n = 0;
    for (auto _ : state) {
        // The growing n gives the row a new value each pass, so the root's text must differ every
        // time although only one of its rows changed.
        first->Set("n", ++n);
        benchmark::DoNotOptimize(root->ToString());
    }
}
BENCHMARK(BM_ToStringAfterChange)->Arg(1000);

}  // namespace
