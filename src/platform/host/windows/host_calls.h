#pragma once
// Internal to the Windows host layer: the program keeps UTF-8 texts, the host's calls take
// and give UTF-16 ones; and a host error code told as the errno value the layer reports.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::windows {

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring toWide(std::string_view text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view text);

// The errno value for a Windows error code (GetLastError): ENOENT for a missing file or
// folder, EACCES, EEXIST, ENOSPC, EBUSY (a file another program holds), EXDEV,
// ENAMETOOLONG, EMFILE, ENOMEM, EBADF, EPIPE, EINVAL, ENOTEMPTY; EIO for any other.
int errnoOf(unsigned long windowsError);
// errnoOf(GetLastError()).
int lastErrno();

// A file or folder (a host path; empty for the current folder) opened for its attributes
// only, shared with every other opener; INVALID_HANDLE_VALUE when it cannot be.
void* openForAttributes(const std::string& hostPath);

// What the host tells of an open file or folder: its attributes and its identity (its
// volume's serial number and its file index).
struct HandleFacts {
    unsigned long attributes = 0;
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};
// Nothing when the host cannot tell.
std::optional<HandleFacts> factsOf(void* handle);

// The path Windows gives an open handle ("\\?\C:\games\ic2"), empty when it cannot tell.
std::wstring finalPath(void* handle);
// Equal without regard to case, as Windows compares names.
bool sameIgnoringCase(std::wstring_view a, std::wstring_view b);
// The entry `name` of the folder whose path is `folder`, as a path of the same form.
std::wstring entryOf(const std::wstring& folder, const std::wstring& name);

// True for a name Windows takes for a device in every folder, whatever its extension and
// case: con, prn, aux, nul, conin$, conout$, com0-9 and lpt0-9 (blanks before the extension
// count for nothing).
bool isDeviceName(std::string_view name);

}  // namespace platform::windows
