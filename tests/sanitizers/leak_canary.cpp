// Leaks on purpose; the tests expect the leak check to report each leak with our function's
// name (tests/sanitizers/CMakeLists.txt).
//   leak_canary              leaks from a timer's slot under the event loop: the stack holds
//                            Qt's and glib's frames below ours, as every leak in our window
//                            code would
//   leak_canary MODULE_PATH  leaks inside MODULE_PATH, opened and closed again before exit, as
//                            the Vulkan loader and Mesa do with their drivers

#include <QCoreApplication>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>

namespace {

void* volatile kept = nullptr;

[[gnu::noinline]] void leakedOnPurpose() {
    kept = new char[96];
    kept = nullptr;  // the only pointer is gone
}

int leakInAClosedModule(const char* path) {
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "leak_canary: %s\n", dlerror());
        return 2;
    }
    auto leak = reinterpret_cast<void (*)()>(dlsym(module, "leakedInAClosedModule"));
    if (!leak) return 2;
    for (int i = 0; i < 8; ++i) leak();
    dlclose(module);
    std::puts("leak_canary: leaked 8 × 64 bytes in a module closed since; the leak check must name it");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return leakInAClosedModule(argv[1]);
    QCoreApplication app(argc, argv);
    QTimer::singleShot(0, &app, [] {
        for (int i = 0; i < 8; ++i) leakedOnPurpose();  // one stale copy on a stack must not hide them all
        QTimer::singleShot(10, QCoreApplication::instance(), &QCoreApplication::quit);
    });
    const int status = app.exec();
    std::puts("leak_canary: leaked 8 × 96 bytes on purpose; the leak check must report them");
    return status;
}
