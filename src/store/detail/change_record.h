#pragma once
// The intent record of a transaction (transaction.h) as bytes: private to the store.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

struct RecordStep {
    enum class Kind { Folder, Write, Remove, Move };
    Kind kind;
    std::string target;  // absolute host path: the folder made, the file written or removed,
                         // the source of a move
    std::string other;   // a write's temporary, a move's destination
};

struct ChangeRecord {
    std::string label;
    std::vector<RecordStep> steps;  // folders first, then the files in the order of the change
};

// One line per step after a header and the label, and a closing line, so that a record cut
// short is never taken for a whole one.
std::string encodeRecord(const ChangeRecord& record);

// The record, or nothing when the bytes are no whole record or when it names a path that is
// not absolute, holds a "." or ".." part or lies outside every folder of `allowed`
// (absolute host paths), or a temporary that is not of the writer's pattern beside its target.
std::optional<ChangeRecord> decodeRecord(std::string_view bytes,
                                         const std::vector<std::string>& allowed);

}  // namespace store
