// Reads a shortcut back through the shell's own link interface, as Explorer does, and prints
// what it starts, one "name=value" line each, in UTF-8:
//   read_link.exe <file.lnk>
//   target=C:\...\Mirabund.exe  directory=C:\...  icon=C:\...\Mirabund.exe,0  arguments=
#include <shlobj.h>
#include <windows.h>

#include <string>

namespace {

void print(const char* name, const std::wstring& value)
{
    std::string line = name;
    line += '=';
    if (!value.empty()) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, value.data(), int(value.size()), nullptr, 0, nullptr, nullptr);
        std::string bytes(size, '\0');
        WideCharToMultiByte(CP_UTF8, 0, value.data(), int(value.size()), bytes.data(), size, nullptr, nullptr);
        line += bytes;
    }
    line += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
}

int read_link(const wchar_t* file)
{
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return 2;
    IPersistFile* persist = nullptr;
    int status = 3;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        if (SUCCEEDED(persist->Load(file, STGM_READ))) {
            wchar_t text[MAX_PATH * 2] = {};
            int icon_index = 0;
            link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
            print("target", text);
            text[0] = 0;
            link->GetWorkingDirectory(text, MAX_PATH * 2);
            print("directory", text);
            text[0] = 0;
            link->GetIconLocation(text, MAX_PATH * 2, &icon_index);
            print("icon", std::wstring(text) + L"," + std::to_wstring(icon_index));
            text[0] = 0;
            link->GetArguments(text, MAX_PATH * 2);
            print("arguments", text);
            status = 0;
        }
        persist->Release();
    }
    link->Release();
    return status;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 1;
    if (FAILED(CoInitialize(nullptr)))
        return 2;
    const int status = read_link(argv[1]);
    CoUninitialize();
    return status;
}
