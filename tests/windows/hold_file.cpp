// Holds a file open, as a virus scanner or a backup may, until another file appears; says
// "holding" once it holds the file, and lets it go before it ends. What it lets others do
// with the file meanwhile: "none", nothing; "read-write", read and write it but not delete
// it, which a check that only opens the file for reading and writing does not notice. For
// the installer's test (installer.sh).
// usage: hold_file <file> none|read-write <file whose appearance ends the hold>
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    DWORD sharing = 0;
    if (std::strcmp(argv[2], "read-write") == 0)
        sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    else if (std::strcmp(argv[2], "none") != 0)
        return 2;
    const HANDLE file = CreateFileA(argv[1], GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        std::printf("cannot open %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    while (GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES)
        Sleep(50);
    CloseHandle(file);
    return 0;
}
