// Dragging a point of a measured path: the GUI thread's work for one move of the pointer (goal:
// under 4 ms, within one frame of the globe). One move measures the path again on the ellipsoid,
// profiles it along the four layers, rebuilds its ribbon and discs in the scene, and sets and
// paints the profile panel's plot. In the same run, the profile alone (the floor of a move) and
// the other parts one by one. (In the window the paint is coalesced: at most one a frame, however
// many moves arrive.)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <string>
#include <variant>
#include <vector>

#include "globe/surface_readout.h"
#include "shipped_path.h"
#include "measure/mars_geodesic.h"
#include "measure/path_on_globe.h"
#include "measure/path_profile.h"
#include "measure/view/profile_panel.h"
#include "measure/view/profile_plot.h"
#include "platform/scene/scene.h"

namespace {

using bench::shippedReadout;
const std::vector<measure::SurfacePoint>& PATH = bench::MEASURED_PATH;

void BM_DragPointMove(benchmark::State& state)
{
    const globe::SurfaceReadout* readout = shippedReadout();
    if (!readout) return state.SkipWithError("no surface_grids.bin");
    scene::Scene scene;
    auto planet = std::make_shared<scene::Node>();
    scene.rootNode()->addChildNode(planet);
    measure::PathOnGlobe drawing(scene, planet);
    measure::ProfilePanel panel;
    panel.resize(1000, 240);
    QImage canvas(panel.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<measure::SurfacePoint> points = PATH;
    int move = 0;
    for (auto _ : state) {
        points[1].eastLongitude = 158 + 0.05 * (move++ % 40);
        const measure::PathMeasurement measurement = measure::measurePath(points, false);
        measure::PathProfile profile = measure::profileAlongPath(points, false, *readout);
        drawing.show(points, false, 0.01f, 0.03f);
        panel.setMeasurement(measurement);
        panel.setProfile(std::move(profile));
        QPainter painter(&canvas);
        panel.plot().render(&painter);
    }
    state.counters["ribbon vertices"] =
        drawing.ribbon() ? double(drawing.ribbon()->geometry->sources().front().count()) : 0;
}
BENCHMARK(BM_DragPointMove)->Unit(benchmark::kMicrosecond);

void BM_DragPointProfileOnly(benchmark::State& state)
{
    const globe::SurfaceReadout* readout = shippedReadout();
    if (!readout) return state.SkipWithError("no surface_grids.bin");
    std::vector<measure::SurfacePoint> points = PATH;
    int move = 0;
    for (auto _ : state) {
        points[1].eastLongitude = 158 + 0.05 * (move++ % 40);
        benchmark::DoNotOptimize(measure::profileAlongPath(points, false, *readout));
    }
}
BENCHMARK(BM_DragPointProfileOnly)->Unit(benchmark::kMicrosecond);


// The parts of a move: the scene's ribbon and discs, the panel's new values, the plot's paint.
void BM_PartScene(benchmark::State& state)
{
    scene::Scene scene;
    auto planet = std::make_shared<scene::Node>();
    scene.rootNode()->addChildNode(planet);
    measure::PathOnGlobe drawing(scene, planet);
    std::vector<measure::SurfacePoint> points = PATH;
    int move = 0;
    for (auto _ : state) {
        points[1].eastLongitude = 158 + 0.05 * (move++ % 40);
        drawing.show(points, false, 0.01f, 0.03f);
    }
}
BENCHMARK(BM_PartScene)->Unit(benchmark::kMicrosecond);

void BM_PartPlotSetOnly(benchmark::State& state)
{
    const globe::SurfaceReadout* readout = shippedReadout();
    measure::ProfilePanel panel;
    panel.resize(1000, 240);
    const measure::PathProfile profile = measure::profileAlongPath(PATH, false, *readout);
    const measure::PathMeasurement measurement = measure::measurePath(PATH, false);
    for (auto _ : state) {
        panel.setMeasurement(measurement);
        panel.setProfile(profile);
    }
}
BENCHMARK(BM_PartPlotSetOnly)->Unit(benchmark::kMicrosecond);

void BM_PartPlotPaintOnly(benchmark::State& state)
{
    const globe::SurfaceReadout* readout = shippedReadout();
    measure::ProfilePlot plot;
    plot.resize(1000, 180);
    QImage canvas(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.setProfile(measure::profileAlongPath(PATH, false, *readout));
    for (auto _ : state) {
        QPainter painter(&canvas);
        plot.render(&painter);
    }
}
BENCHMARK(BM_PartPlotPaintOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
