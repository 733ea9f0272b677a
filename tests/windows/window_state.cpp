// Minimises, or tells the state of, the visible top-level window with a given title, as
// Windows itself keeps it (Wine's own record, not the X window manager's, which Wine does
// not read back): "minimised" or "shown". For the one-copy test (second_copy.sh).
// usage: window_state minimise|tell <title>
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace
{
struct Search
{
    const char* title;
    HWND found = nullptr;
};

BOOL CALLBACK considerWindow(HWND window, LPARAM searchAddress)
{
    auto& search = *reinterpret_cast<Search*>(searchAddress);
    char title[256] = {};
    GetWindowTextA(window, title, sizeof(title));
    if (!IsWindowVisible(window) || std::strcmp(title, search.title) != 0)
        return TRUE;
    search.found = window;
    return FALSE;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    Search search{argv[2]};
    EnumWindows(&considerWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr)
    {
        std::printf("no window \"%s\"\n", argv[2]);
        return 1;
    }
    if (std::strcmp(argv[1], "minimise") == 0)
        ShowWindow(search.found, SW_MINIMIZE);
    std::printf("%s\n", IsIconic(search.found) ? "minimised" : "shown");
    return 0;
}
