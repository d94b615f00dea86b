#include "platform/console.h"

#include <windows.h>

#include <cstdio>

namespace platform {

namespace {

bool isConsole(HANDLE handle, DWORD& mode) {
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

int readOneByte(HANDLE input) {
    unsigned char byte = 0;
    DWORD got = 0;
    if (!::ReadFile(input, &byte, 1, &got, nullptr) || got != 1) {
        return -1;
    }
    return byte;
}

// One key from the console without echo and without waiting for Enter. A key outside ASCII
// has no byte of its own: it reads as '?'.
int readConsoleKey(HANDLE input, DWORD savedMode) {
    const DWORD raw = savedMode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    if (!::SetConsoleMode(input, raw)) {
        return readOneByte(input);
    }
    wchar_t key = 0;
    DWORD got = 0;
    const bool read = ::ReadConsoleW(input, &key, 1, &got, nullptr) && got == 1;
    ::SetConsoleMode(input, savedMode);
    if (!read || key == 26) {  // Ctrl-Z ends console input
        return -1;
    }
    return key < 128 ? static_cast<int>(key) : '?';
}

}  // namespace

Utf8Console::Utf8Console() {
    const UINT before = ::GetConsoleOutputCP();  // 0 without a console
    if (before != 0 && before != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        saved_ = before;
    }
}

Utf8Console::~Utf8Console() {
    if (saved_ != 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        ::SetConsoleOutputCP(saved_);
    }
}

void clearConsole() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (!isConsole(output, mode) || !::GetConsoleScreenBufferInfo(output, &screen)) {
        return;
    }
    std::fflush(stdout);
    const DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    const COORD home{0, 0};
    DWORD written = 0;
    ::FillConsoleOutputCharacterW(output, L' ', cells, home, &written);
    ::FillConsoleOutputAttribute(output, screen.wAttributes, cells, home, &written);
    ::SetConsoleCursorPosition(output, home);
}

int readKeyByte() {
    std::fflush(stdout);  // the question must be visible before the wait
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!isConsole(input, mode)) {
        return readOneByte(input);
    }
    return readConsoleKey(input, mode);
}

namespace {

// Milliseconds left until `deadline` (GetTickCount64's clock); INFINITE without a limit.
DWORD remainingUntil(ULONGLONG deadline, bool limited) {
    if (!limited) {
        return INFINITE;
    }
    const ULONGLONG now = ::GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

// A console key within the time: events other than a key with a character (mouse, focus,
// key releases) are taken out of the queue and passed over.
int readConsoleKeyWithin(HANDLE input, DWORD mode, ULONGLONG deadline, bool limited) {
    for (;;) {
        if (::WaitForSingleObject(input, remainingUntil(deadline, limited)) != WAIT_OBJECT_0) {
            return keyTimedOut;
        }
        INPUT_RECORD record{};
        DWORD got = 0;
        if (!::PeekConsoleInputW(input, &record, 1, &got) || got != 1) {
            return -1;
        }
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
            record.Event.KeyEvent.uChar.UnicodeChar != 0) {
            return readConsoleKey(input, mode);
        }
        ::ReadConsoleInputW(input, &record, 1, &got);
    }
}

// A byte of a pipe within the time; a pipe whose writer is gone is the end of input.
int readPipeByteWithin(HANDLE input, ULONGLONG deadline, bool limited) {
    for (;;) {
        DWORD available = 0;
        if (!::PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) {
            return -1;
        }
        if (available > 0) {
            return readOneByte(input);
        }
        if (remainingUntil(deadline, limited) == 0) {
            return keyTimedOut;
        }
        ::Sleep(10);
    }
}

}  // namespace

int readKeyByteWithin(int milliseconds) {
    std::fflush(stdout);
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    const bool limited = milliseconds >= 0;
    const ULONGLONG deadline = ::GetTickCount64() + (limited ? milliseconds : 0);
    DWORD mode = 0;
    if (isConsole(input, mode)) {
        return readConsoleKeyWithin(input, mode, deadline, limited);
    }
    if (input != INVALID_HANDLE_VALUE && input != nullptr &&
        ::GetFileType(input) == FILE_TYPE_PIPE) {
        return readPipeByteWithin(input, deadline, limited);
    }
    return readOneByte(input);
}

}  // namespace platform
