// SolWidget costs: one rendered entry, the CPU of an hour of timelines (simulated clock,
// every entry rendered as the window would), and an idle solwidget window's memory and CPU.

#include "platform/widgetkit/timeline_player.h"
#include "platform/widgetkit/view.h"
#include "widget/mars_day.h"

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace platform::widgetkit;

// The instant every entry is built for and where the simulated clock starts; BM_SimulatedHour
// stops serving wakes 3600 seconds after it.
constexpr double kNewYear2024 = 1704067200.0;

// Creates one QGuiApplication for the whole process on the first call and never destroys it. The
// offscreen platform is set before construction so that rendering needs no display. argc and argv
// are static because Qt keeps references to them while the application lives.
QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "widget_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

// Each call after the first returns the same instance, so pictures decoded by one benchmark stay
// cached for the next.
std::shared_ptr<const widget::WidgetImages> images() {
    static const auto shared = std::make_shared<const widget::WidgetImages>(AREOLUX_TEST_RESOURCE_DIR);
    return shared;
}

void BM_RenderMediumEntry(benchmark::State& state) {
    application();
    // The scale comes from the registration below: 1 or 2.
    const double scale = static_cast<double>(state.range(0));
    const widget::MarsDay marsDay(images(), nullptr);
    // The view is built once, outside the loop, so only renderWidget is timed.
    const auto view = marsDay.content({kNewYear2024, widget::BackgroundColor::blue, widget::Rover::curiosity});
    for (auto _ : state) {
        QImage image = renderWidget(*view, {WidgetFamily::systemMedium, ColorScheme::light}, scale);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderMediumEntry)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first render of a picture also parses and rasterises its SVG.
void BM_RenderMediumEntryColdPictures(benchmark::State& state) {
    application();
    for (auto _ : state) {
        // A new WidgetImages in each iteration, so no picture is cached from an earlier one.
        const widget::MarsDay marsDay(std::make_shared<widget::WidgetImages>(AREOLUX_TEST_RESOURCE_DIR), nullptr);
        const auto view = marsDay.content({kNewYear2024, widget::BackgroundColor::blue, widget::Rover::curiosity});
        QImage image = renderWidget(*view, {WidgetFamily::systemMedium, ColorScheme::light}, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderMediumEntryColdPictures)->Unit(benchmark::kMillisecond);

// Time moves only when the benchmark assigns now_.
class SimulatedClock final : public Clock {
public:
    double now() const override { return now_; }
    double now_ = kNewYear2024;
};

// Records the next wake instant instead of waiting for it. cancel clears the instant, which ends
// the loop in BM_SimulatedHour.
class SimulatedTimer final : public WakeTimer {
public:
    void wakeAt(double instant) override { pending = instant; }
    void cancel() override { pending.reset(); }
    std::optional<double> pending;
};

// Returns the CPU time of the whole process, across all its threads, in seconds.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// An hour of the host's work: every timeline asked for, every entry drawn into a window-sized
// medium image. Reported as CPU seconds per simulated hour.
void BM_SimulatedHour(benchmark::State& state) {
    application();
    double cpu = 0;
    int shown = 0;
    for (auto _ : state) {
        SimulatedClock clock;
        SimulatedTimer timer;
        const widget::MarsDay marsDay(images(), &clock);
        const auto configuration = marsDay.body();
        QImage canvas;
        // The first lambda supplies each timeline the player asks for. The second runs for each
        // entry the player shows, redrawing canvas and counting the entry.
        TimelinePlayer player(
            clock, timer, [&] { return configuration->timeline({{"rover", 2}}, TimelineProviderContext{}); },
            [&](const ViewTimelineEntry& entry) {
                canvas = renderWidget(*entry.view, {WidgetFamily::systemMedium, ColorScheme::light}, 2);
                ++shown;
            });
        const double start = processCpuSeconds();
        player.reload();
        // Jumps the clock straight to each requested wake, so the hour costs only CPU time. The
        // loop ends when no wake is pending or the next one falls past the hour. For example, with
        // wakes at +60 and +3660, the first is served and the second stops the loop.
        while (timer.pending && *timer.pending < kNewYear2024 + 3600) {
            clock.now_ = *timer.pending;
            player.wake();
        }
        cpu += processCpuSeconds() - start;
    }
    // cpu and shown add up over every iteration, so both are divided by the iteration count.
    state.counters["cpu_s_per_hour"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
    state.counters["entries_per_hour"] = benchmark::Counter(static_cast<double>(shown) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SimulatedHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// Matches a "Key:" prefix in /proc/PID/status. stol skips the spaces after the colon and stops at
// " kB". The result is -1 when no line matches.
long statusKilobytes(qint64 pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

// Parsing starts after the last ')', because the command name in parentheses can itself contain
// spaces or ')'. The +2 skips ") ", so the first field read is field 3. Ticks are divided by ticks
// per second.
double processCpu(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
        if (i == 15) break;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A real solwidget window left alone: resident memory after start-up, and the CPU it uses
// while idle (measured over state.range(0) seconds, reported per hour).
void BM_IdleWindow(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QTemporaryDir config;
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        // A fresh configuration directory for each run, so the instance finds no saved
        // configuration.
        environment.insert("XDG_CONFIG_HOME", config.path());
        if (!environment.contains("DISPLAY")) environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("AREOLUX_RESOURCES", AREOLUX_TEST_RESOURCE_DIR);
        process.setProcessEnvironment(environment);
        process.start(AREOLUX_BINARY_DIR "/bin/solwidget", {"--instance", "bench"});
        if (!process.waitForStarted()) {
            state.SkipWithError("solwidget did not start");
            return;
        }
        QThread::sleep(3);  // start-up, first timeline, first paint
        const qint64 pid = process.processId();
        const double cpuBefore = processCpu(pid);
        QThread::sleep(static_cast<unsigned long>(seconds));
        const double cpuAfter = processCpu(pid);
        state.counters["rss_MB"] = benchmark::Counter(statusKilobytes(pid, "VmRSS") / 1024.0);
        // Scales the CPU used per hour. For example, 0.013 CPU seconds over 65 seconds gives 0.013
        // × 3600 / 65 = 0.72 seconds per hour.
        state.counters["idle_cpu_s_per_hour"] = benchmark::Counter((cpuAfter - cpuBefore) * 3600.0 / seconds);
        process.kill();
        process.waitForFinished();
    }
}
// Real time is used because the measured CPU belongs to the child process, not to this one.
BENCHMARK(BM_IdleWindow)->Arg(65)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
