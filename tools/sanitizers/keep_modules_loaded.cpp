// Linked into every program of the address-sanitizer build (cmake/AreoluxSanitizers.cmake).
//
// The leak check runs at exit. By then the Vulkan loader has closed its driver (lavapipe) and
// the validation layer, and Mesa its GL driver: the allocations they made while loaded are
// still there, but their stacks point into memory that no module owns any more, so no
// suppression can name them and every program that touched Vulkan or OpenGL failed its leak
// check. This dlclose() takes the place of the C library's for the whole program (the loader
// and the drivers call it through the dynamic linker) and unloads nothing, so every module
// keeps its name until the report. Leaks in our own code keep their stacks and are reported.

extern "C" int dlclose(void*) { return 0; }
