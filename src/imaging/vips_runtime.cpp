#include "imaging/vips_runtime.h"

#include "imaging/vips.h"

#include <cstdlib>
#include <mutex>

namespace imaging {

void startVips() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (VIPS_INIT("areolux") != 0) {
            // Without libvips there is no image kit at all; this is an installation fault.
            std::fprintf(stderr, "imaging: libvips failed to start: %s\n", vips_error_buffer());
            std::abort();
        }
        vips_cache_set_max(0);
        // Refuse every loader, then allow the formats pictures and textures come in. ImageMagick,
        // PDF, OpenSlide, Matlab and the rest stay blocked: they are large attack surfaces for
        // formats this program never needs.
        vips_operation_block_set("VipsForeignLoad", TRUE);
        for (const char* allowed : {"VipsForeignLoadJpeg", "VipsForeignLoadPng", "VipsForeignLoadSpng",
                                    "VipsForeignLoadSvg", "VipsForeignLoadTiff", "VipsForeignLoadHeif",
                                    "VipsForeignLoadWebp", "VipsForeignLoadNsgif", "VipsForeignLoadVips"}) {
            vips_operation_block_set(allowed, FALSE);
        }
    });
}

std::string takeVipsError(const std::exception& error) {
    std::string message = error.what();
    vips_error_clear();
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    // Some loaders fail after mere warnings (a PNG chunk's bad checksum) and leave no message.
    if (message.empty()) message = "libvips failed without giving a reason (damaged or unsupported data)";
    return message;
}

}  // namespace imaging
