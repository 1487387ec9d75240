#pragma once
// libvips' C++ API for the image kit's headers. glib names a struct member `signals`, which Qt
// defines as a keyword macro; including through this header works in either order.

#ifdef signals
#pragma push_macro("signals")
#undef signals
#include <vips/vips8>
#pragma pop_macro("signals")
#else
#include <vips/vips8>
#endif
