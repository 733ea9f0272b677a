// The framework loads the X11 client library at run time and unloads it when it shuts
// down, before LeakSanitizer looks at the heap: the library's own lifelong caches then
// seem leaked, allocated from a module that is gone. A window test process keeps the
// library loaded to its end, so that only real leaks are reported.
#include <dlfcn.h>

namespace
{
void* const x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);
}
