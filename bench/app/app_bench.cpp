// The app's costs on the shipped catalogue:
//   - a category switch from the menu ("Next Category": event → list refilled → dots rebuilt),
//     for all 29 categories in turn and for the worst case, into craters (1,179 dots);
//   - the window factory in a running app (landmarks cached), and its scene alone;
//   - cold start: the areolux program from process start to its window on screen, next to a
//     bare Qt window and a bare QOpenGLWidget window in the same run, with the child's own
//     breakdown and its resident size then;
//   - memory: resident size with one window, and what each further window adds.
// Needs a display (./run bench runs it under Xvfb) and AREOLUX_RESOURCES.

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/areolux_app.h"
#include "app_state/scene_data.h"
#include "catalogue/mars_data_manager.h"
#include "globe/scene_coordinator.h"
#include "imaging/cached_memory_image.h"
#include "app/areolux_window.h"
#include "app/content_view.h"
#include "app/main_commands.h"

extern char** environ;

namespace {

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

app::AreoluxApp& sharedApp()
{
    static app::AreoluxApp* app = [] {
        auto* made = new app::AreoluxApp(MarsDataManager::shared(), imaging::CachedMemoryImage::shared());
        ui::AreoluxWindow* window = made->start();
        (void)QTest::qWaitForWindowActive(window, 5000);
        return made;
    }();
    return *app;
}

int craterCategory()
{
    const auto categories = MarsDataManager::shared().fetchCategories(MarsDataManager::categoriesStatement);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i]._type == "craters") return static_cast<int>(i);
    }
    return 0;
}

// "Next Category" as the menu runs it, through every category in turn.
void BM_NextCategoryFromMenu(benchmark::State& state)
{
    app::AreoluxApp& app = sharedApp();
    ui::AreoluxWindow* window = app.windows().front();
    (void)QTest::qWaitForWindowActive(window, 5000);
    for (auto _ : state) {
        app.commands().nextCategory();
    }
    state.counters["dots"] = static_cast<double>(window->contentView().sceneCoordinator().scene()->dotsArr.size());
}
BENCHMARK(BM_NextCategoryFromMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst case: the switch into craters, as the menu sends it (from valles and back is not
// timed). With `1`, the list's pending relayout and repaint run too.
void BM_CategorySwitchIntoCraters(benchmark::State& state)
{
    app::AreoluxApp& app = sharedApp();
    ui::ContentView& content = app.windows().front()->contentView();
    app::SceneEventDispatcher& events = content.sceneData().sceneEventDispatcher();
    const int craters = craterCategory();
    const int other = craters == 0 ? 1 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        events.selectedCategoryEvent.send(other);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        content.sceneData().selectedCategory = craters;
        events.selectedCategoryEvent.send(craters);
        if (state.range(0) == 1) QCoreApplication::processEvents();
    }
    state.counters["dots"] = static_cast<double>(content.sceneCoordinator().scene()->dotsArr.size());
    state.counters["rows"] = static_cast<double>(content.currentLandmarks().size());
}
BENCHMARK(BM_CategorySwitchIntoCraters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window factory in a running app: landmarks cached, the scene built, the window shown.
void BM_OpenWindow(benchmark::State& state)
{
    app::AreoluxApp& app = sharedApp();
    for (auto _ : state) {
        ui::AreoluxWindow* window = app.openWindow();
        (void)QTest::qWaitForWindowExposed(window, 5000);
        state.PauseTiming();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of the factory that is the globe's: the coordinator and its MarsScene.
void BM_SceneCoordinator(benchmark::State& state)
{
    MarsDataManager::shared().allLandmarks();
    for (auto _ : state) {
        globe::SceneCoordinator coordinator(MarsDataManager::shared());
        benchmark::DoNotOptimize(coordinator.scene());
    }
}
BENCHMARK(BM_SceneCoordinator)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory: the app with one window shown, then each further window.
void BM_MemoryPerWindow(benchmark::State& state)
{
    for (auto _ : state) {
        app::AreoluxApp& app = sharedApp();
        QCoreApplication::processEvents();
        const double one = residentMegabytes();
        std::vector<ui::AreoluxWindow*> more;
        for (int i = 0; i < 3; ++i) {
            more.push_back(app.openWindow());
            (void)QTest::qWaitForWindowExposed(more.back(), 5000);
            QTest::qWait(50);
        }
        const double four = residentMegabytes();
        state.counters["rss_one_window_MB"] = one;
        state.counters["per_further_window_MB"] = (four - one) / 3;
        for (ui::AreoluxWindow* window : more) delete window;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MemoryPerWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

struct ChildRun {
    double shownMs = 0;    // from spawning to the child's "shown" line
    std::map<std::string, double> report;  // the child's own report: "window_built_ms" → 412
};

// Spawns the program, reads its standard output, and times the first line that says it shows.
ChildRun runChild(const std::vector<std::string>& arguments)
{
    ChildRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (run.shownMs == 0 && text.find("shown") != std::string::npos) {
            run.shownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream lines(text);
    std::string line;
    // Lines "<what> <number> <unit>", e.g. "window built 412 ms", "resident 180 MB".
    while (std::getline(lines, line)) {
        const auto unit = line.rfind(' ');
        if (unit == std::string::npos || unit == 0) continue;
        const auto space = line.rfind(' ', unit - 1);
        if (space == std::string::npos) continue;
        std::string name = line.substr(0, space) + "_" + line.substr(unit + 1);
        for (char& c : name) c = c == ' ' ? '_' : c;
        try {
            run.report[name] = std::stod(line.substr(space + 1, unit - space - 1));
        } catch (const std::exception&) {
        }
    }
    return run;
}

void reportChild(benchmark::State& state, const std::vector<std::string>& arguments)
{
    std::map<std::string, double> sums;
    for (auto _ : state) {
        const ChildRun run = runChild(arguments);
        state.SetIterationTime(run.shownMs / 1000.0);
        for (const auto& [phase, ms] : run.report) sums[phase] += ms;
        if (run.shownMs == 0) state.SkipWithError("the program did not report its window");
    }
    for (const auto& [name, value] : sums) state.counters[name] = value / static_cast<double>(state.iterations());
}

void BM_ColdStartAreolux(benchmark::State& state)
{
    reportChild(state, {AREOLUX_PROGRAM, "--startup-report"});
}
BENCHMARK(BM_ColdStartAreolux)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ColdStartBareWindow(benchmark::State& state) { reportChild(state, {BARE_WINDOW_PROGRAM}); }
BENCHMARK(BM_ColdStartBareWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ColdStartBareOpenGLWindow(benchmark::State& state) { reportChild(state, {BARE_WINDOW_PROGRAM, "--gl"}); }
BENCHMARK(BM_ColdStartBareOpenGLWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
