// Writes compiled resources as one C++ source: the data arrays, the entry list and the
// static registration of the table with the device.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "compiler.h"

namespace rescomp {

void WriteTable(std::ostream& out, const std::vector<Resource>& resources,
                const std::string& sourceName);

}  // namespace rescomp
