// One keystroke's search over the whole shipped catalogue (goal: under 1 ms), next to the
// floor of any search by name: one case-insensitive substring scan over the same names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/landmark_search_index.h"
#include "catalogue/mars_data_manager.h"
#include "catalogue/search_folding.h"

namespace {

MarsDataManager& shipped() {
    static MarsDataManager loader(
        [] { return std::optional<std::filesystem::path>(std::filesystem::path(AREOLUX_TEST_RESOURCE_DIR) / "regions.db"); });
    return loader;
}

const LandmarkSearchIndex& shippedIndex() {
    static const LandmarkSearchIndex index(shipped());
    return index;
}

// What people type: whole names, a prefix, a word prefix, typos, one letter, and nothing found
// (which runs the typo pass over every name).
const std::vector<std::string> queries = {"schiaparelli", "al qahira", "mari",   "Olympas Mons", "Jezzero",
                                          "marinaris",    "m",         "xyzzy", "valles marineris"};

void BM_Search(benchmark::State& state) {
    const std::string& typed = queries[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(typed);
    const LandmarkSearchIndex& index = shippedIndex();
    for (auto _ : state) benchmark::DoNotOptimize(index.search(typed));
}
BENCHMARK(BM_Search)->DenseRange(0, static_cast<int>(queries.size()) - 1)->Unit(benchmark::kMicrosecond);

// Typing "olympas mons" one key at a time: one search per prefix, timed per keystroke.
void BM_SearchWhileTyping(benchmark::State& state) {
    const std::string text = "olympas mons";
    const LandmarkSearchIndex& index = shippedIndex();
    for (auto _ : state)
        for (std::size_t n = 1; n <= text.size(); ++n) benchmark::DoNotOptimize(index.search(std::string_view(text).substr(0, n)));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["per_keystroke"] = benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                            benchmark::Counter::kIs1000);
}
BENCHMARK(BM_SearchWhileTyping)->Unit(benchmark::kMicrosecond);

// The floor: lower-case every name and look for the typed text in it, nothing more.
void BM_Floor_SubstringScan(benchmark::State& state) {
    const std::string& typed = queries[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(typed);
    std::string needle = typed;
    for (char& c : needle) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<MarsLandmark>& all = shipped().allLandmarks();
    std::string lowered;
    for (auto _ : state) {
        std::vector<std::int32_t> found;
        for (const MarsLandmark& l : all) {
            lowered = *l._feature();
            for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lowered.find(needle) != std::string::npos) found.push_back(l._index());
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Floor_SubstringScan)->DenseRange(0, static_cast<int>(queries.size()) - 1)->Unit(benchmark::kMicrosecond);

// Folding the typed text alone (ICU decomposition and case folding), part of every search.
void BM_FoldTyped(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(foldForSearch("Olympas Mons"));
}
BENCHMARK(BM_FoldTyped);

// Building the index at start-up from the loaded catalogue (landmarks already read).
void BM_BuildIndex(benchmark::State& state) {
    const std::vector<MarsLandmark>& all = shipped().allLandmarks();
    const std::vector<MarsCategory> categories = shipped().fetchCategories(MarsDataManager::categoriesStatement);
    for (auto _ : state) benchmark::DoNotOptimize(LandmarkSearchIndex(all, categories));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

}  // namespace
