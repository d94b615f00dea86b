#pragma once
// The put-back record of a simulator session: what the session changed in the game folder
// (the options block, the roster and its backup) as it was before, so that a session that was
// killed while the simulator ran can be put back at the next start.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// One file as the session found it.
struct PutBackFile {
    enum class Kind {
        Block,   // the first bytes of the file (`bytes`) are put back; the rest stays
        Whole,   // the whole file is put back as `bytes`, read-only when `readOnly`
        Absent,  // the file was not there: it is removed
    };
    Kind kind = Kind::Whole;
    std::string path;  // a DOS path text
    bool readOnly = false;
    std::string bytes;
    bool operator==(const PutBackFile&) const = default;
};

struct SessionRecord {
    std::string label;  // the session, for the sentence after "The ": "race session of race 3"
    std::vector<PutBackFile> files;
    bool operator==(const SessionRecord&) const = default;
};

// A header, the label, each file as a line of its kind, attribute and lengths followed by its
// path and bytes, and a closing line, so that a record cut short is never taken for a whole one.
std::string encodeSessionRecord(const SessionRecord& record);

// The record, or nothing when the bytes are no whole record of this kind.
std::optional<SessionRecord> decodeSessionRecord(std::string_view bytes);

}  // namespace formats
