#pragma once
// The names of a save's temporaries, for every platform's disk: a complete
// new file waits under one beside its target until the set is put in place,
// and an earlier file waits under one until the set is known to be whole.
//
// ".hullsave-HHHHHHHH-PID-N.tmp": the hash of the target's own name, so that
// a later save of the same target finds what an ended run left beside it;
// the process that made it, so that a run only ever removes those whose
// process is gone. Short, whatever the target's length, so that a name as
// long as the file system allows still has a temporary beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// A temporary of the target whose own name (no folder) is `target_name`.
std::string temporary_name(std::string_view target_name, std::uint64_t process, unsigned number);

// The process that made `file_name`, when it is a temporary of that target.
std::optional<std::uint64_t> temporary_maker(std::string_view file_name, std::string_view target_name);

}  // namespace rt
