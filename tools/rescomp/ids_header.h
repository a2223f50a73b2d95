// Writes the names a resource script defines as a C++ header, so the program names its commands
// and resources with the same numbers the scripts give them.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace rescomp {

// Refuses (false, with the reason in error) a name that is no C++ identifier or a value that is
// neither an int nor a 32-bit unsigned; writes nothing then.
bool WriteIdsHeader(std::ostream& out, const std::map<std::string, std::int64_t>& symbols,
                    const std::string& source, std::string& error);

}  // namespace rescomp
