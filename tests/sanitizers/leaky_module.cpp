// A module that the leak canary opens, leaks from and closes again before exit, as the Vulkan
// loader does with its driver and layers.

extern "C" void* volatile leakyModuleKept = nullptr;

extern "C" [[gnu::noinline]] void leakedInAClosedModule() {
    leakyModuleKept = new char[64];
    leakyModuleKept = nullptr;
}
