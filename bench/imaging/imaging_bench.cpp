// Picture cache against libvips' own thumbnail, cache hits, and a map-texture-sized load.
#include <benchmark/benchmark.h>

#include <glib.h>

#include "imaging/cached_memory_image.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "imaging/fixture_images.h"

namespace {

using namespace imaging;

struct Pictures {
    testing::TemporaryDirectory dir;
    Pictures() {
        testing::writeJpeg(dir.path() / "gale.jpg", 1000, 600);
        testing::writeJpeg(dir.path() / "shaded_relief.jpg", 4096, 2048);
    }
    std::filesystem::path gale() const { return dir.path() / "gale.jpg"; }
};

const Pictures& pictures() {
    static const Pictures files;
    return files;
}

// A cache miss: load, fill-scale 1000 × 600 to 250 × 150, render, wrap as a QImage, store.
void BM_PictureCacheMiss(benchmark::State& state) {
    const platform::ResourceDirectory bundle(pictures().dir.path());
    for (auto _ : state) {
        CachedMemoryImage cache(bundle);
        benchmark::DoNotOptimize(cache.image("gale", 250, 120, "jpg"));
    }
}
BENCHMARK(BM_PictureCacheMiss)->Unit(benchmark::kMillisecond);

// The floor: libvips' thumbnail of the same file to the same 250 × 150, written to memory.
void BM_VipsThumbnailFloor(benchmark::State& state) {
    startVips();
    const std::string path = pictures().gale().string();
    for (auto _ : state) {
        vips::VImage thumbnail = vips::VImage::thumbnail(path.c_str(), 250, vips::VImage::option()->set("height", 150));
        std::size_t length = 0;
        void* memory = thumbnail.write_to_memory(&length);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
    }
}
BENCHMARK(BM_VipsThumbnailFloor)->Unit(benchmark::kMillisecond);

void BM_PictureCacheHit(benchmark::State& state) {
    CachedMemoryImage cache{platform::ResourceDirectory(pictures().dir.path())};
    cache.image("gale", 250, 120, "jpg");
    for (auto _ : state) benchmark::DoNotOptimize(cache.image("gale", 250, 120, "jpg"));
}
BENCHMARK(BM_PictureCacheHit)->Unit(benchmark::kNanosecond);

// A 4096 × 2048 map texture: load the JPEG and render it into an RGBA bitmap for upload.
void BM_TextureLoadAndRender4096x2048(benchmark::State& state) {
    const auto path = pictures().dir.path() / "shaded_relief.jpg";
    for (auto _ : state) {
        const Image texture = loadImageFile(path).image;
        auto bitmap = sharedImageContext().render(texture);
        if (!bitmap) state.SkipWithError("render failed");
        benchmark::DoNotOptimize(bitmap);
    }
}
BENCHMARK(BM_TextureLoadAndRender4096x2048)->Unit(benchmark::kMillisecond);

}  // namespace
