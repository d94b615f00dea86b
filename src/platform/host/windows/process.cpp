#include "platform/process.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/windows/host_calls.h"
#include "platform/text.h"

namespace platform {

namespace {

// Windows' status of a program ended by Ctrl-C or Ctrl-Break at its console.
constexpr DWORD controlCExit = 0xC000013AUL;

// One argument as the C runtime of the child splits its command line again: quoted when it
// is empty or holds a blank or a quote; inside the quotes a run of backslashes is doubled
// where a quote follows it (an escaped one or the closing one), and a quote is escaped.
void appendQuoted(std::wstring& line, std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring commandLine(const std::vector<std::string>& arguments) {
    std::wstring line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) {
            line += L' ';
        }
        appendQuoted(line, windows::toWide(argument));
    }
    return line;
}

// "NAME=value\0...\0\0", as CreateProcessW takes a Unicode environment.
std::wstring environmentBlock(const std::vector<std::string>& entries) {
    std::wstring block;
    for (const std::string& entry : entries) {
        block += windows::toWide(entry);
        block += L'\0';
    }
    block += L'\0';
    return block;
}

// A handle of this program's, duplicated so that the child inherits it; the descriptor's
// handle when one is given, else the program's own standard handle.
class InheritedHandle {
public:
    InheritedHandle(int descriptor, DWORD standard) {
        HANDLE source = descriptor >= 0 ? reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor))
                                        : ::GetStdHandle(standard);
        if (source == INVALID_HANDLE_VALUE || source == nullptr) {
            return;
        }
        const HANDLE self = ::GetCurrentProcess();
        if (!::DuplicateHandle(self, source, self, &handle_, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
            handle_ = nullptr;
        }
    }
    ~InheritedHandle() {
        if (handle_ != nullptr) {
            ::CloseHandle(handle_);
        }
    }
    InheritedHandle(const InheritedHandle&) = delete;
    InheritedHandle& operator=(const InheritedHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// While a child runs, Ctrl-C at the console is the child's: the waiting parent takes it as
// handled, so that it can still put its files back afterwards. (A handler, unlike ignoring
// Ctrl-C outright, is not inherited by the child.)
BOOL WINAPI keepRunning(DWORD) {
    return TRUE;
}

// The attribute of a child's start that makes it inherit these handles and no other: without
// it a child inherits every inheritable handle of the program (a file the C runtime opened, a
// pipe end), and may keep a file of the program's open or locked after the program closed it.
class InheritedOnly {
public:
    explicit InheritedOnly(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        buffer_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer_.data());
        if (handles_.empty() || !::InitializeProcThreadAttributeList(list, 1, 0, &size)) {
            return;
        }
        list_ = list;
        if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                         handles_.data(), handles_.size() * sizeof(HANDLE), nullptr,
                                         nullptr)) {
            ::DeleteProcThreadAttributeList(list_);
            list_ = nullptr;
        }
    }
    ~InheritedOnly() {
        if (list_ != nullptr) {
            ::DeleteProcThreadAttributeList(list_);
        }
    }
    InheritedOnly(const InheritedOnly&) = delete;
    InheritedOnly& operator=(const InheritedOnly&) = delete;
    // Whether the child inherits handles at all: not when it is given none.
    bool inherits() const { return !handles_.empty(); }
    // The attribute list; nothing when it could not be made (every inheritable handle then
    // goes to the child, as without the list).
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    std::vector<HANDLE> handles_;  // the list points into it while the child starts
    std::vector<unsigned char> buffer_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// The handles that are there (a program without a console has no standard handles).
std::vector<HANDLE> givenHandles(std::initializer_list<HANDLE> handles) {
    std::vector<HANDLE> given;
    for (const HANDLE handle : handles) {
        if (handle != nullptr && std::find(given.begin(), given.end(), handle) == given.end()) {
            given.push_back(handle);
        }
    }
    return given;
}

class InterruptsIgnored {
public:
    InterruptsIgnored() { ::SetConsoleCtrlHandler(keepRunning, TRUE); }
    ~InterruptsIgnored() { ::SetConsoleCtrlHandler(keepRunning, FALSE); }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;
};

int waitFor(HANDLE child) {
    DWORD status = 0;
    if (::WaitForSingleObject(child, INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(child, &status)) {
        return -1;
    }
    return static_cast<int>(status);
}

bool hasProgramExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find_first_of("\\/", dot) != std::string_view::npos) {
        return false;
    }
    const std::string extension = lowerCase(path.substr(dot));
    return extension == ".exe" || extension == ".com";
}

}  // namespace

namespace host {

int runChild(const std::string& path, const std::vector<std::string>& arguments,
             const ChildSetup& setup) {
    std::wstring line = commandLine(arguments);
    std::wstring environment;
    if (setup.environment != nullptr) {
        environment = environmentBlock(*setup.environment);
    }
    const std::wstring folder = windows::toWide(setup.workingFolder);
    const InheritedHandle input(setup.standardInput, STD_INPUT_HANDLE);
    const InheritedHandle output(setup.standardOutput, STD_OUTPUT_HANDLE);
    const InheritedHandle error(-1, STD_ERROR_HANDLE);

    const InheritedOnly inherited(givenHandles({input.get(), output.get(), error.get()}));

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.get();
    startup.StartupInfo.hStdOutput = output.get();
    startup.StartupInfo.hStdError = error.get();
    startup.lpAttributeList = inherited.get();
    DWORD flags = EXTENDED_STARTUPINFO_PRESENT;
    if (setup.environment != nullptr) {
        flags |= CREATE_UNICODE_ENVIRONMENT;
    }
    PROCESS_INFORMATION child{};
    std::fflush(nullptr);
    const InterruptsIgnored interrupts;
    const BOOL started =
        ::CreateProcessW(windows::toWide(path).c_str(), line.data(), nullptr, nullptr,
                         inherited.inherits() ? TRUE : FALSE, flags,
                         setup.environment != nullptr ? environment.data() : nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &child);
    if (!started) {
        return -1;
    }
    ::CloseHandle(child.hThread);
    const int status = waitFor(child.hProcess);
    ::CloseHandle(child.hProcess);
    return status;
}

bool endedByInterrupt(int status) {
    return static_cast<DWORD>(status) == controlCExit;
}

std::string besideOwnExecutable(const std::string& name) {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0) {
            return {};
        }
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    std::string folder = windows::toUtf8(self);
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder + name;
}

std::string programFileName(std::string_view name) {
    return std::string(name) + ".exe";
}

// Windows gives every program COMSPEC, naming its cmd.exe.
bool hostSetsComspec() {
    return true;
}

// A program Windows starts itself: a regular file named .exe or .com.
bool isExecutableFile(const std::string& path) {
    return hasProgramExtension(path) && isRegularFile(path);
}

// The name as given, then with ".exe" and ".com", in each folder of the ";"-separated list.
std::string findOnPath(const std::string& name, const char* pathList) {
    if (pathList == nullptr) {
        pathList = std::getenv("PATH");
    }
    const std::string_view folders = pathList != nullptr ? pathList : "";
    const bool named = hasProgramExtension(name);
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(';', start);
        if (end == std::string_view::npos) {
            end = folders.size();
        }
        const std::string folder(folders.substr(start, end - start));
        start = end + 1;
        if (folder.empty()) {
            continue;
        }
        for (const char* extension : {"", ".exe", ".com"}) {
            if (named && *extension != '\0') {
                break;
            }
            const std::string candidate = entryPath(folder, name + extension);
            if (isExecutableFile(candidate)) {
                return candidate;
            }
        }
    }
    return {};
}

}  // namespace host

}  // namespace platform
