#include "support/platform/full_disk.h"

namespace zorv::test {

// Windows limits no process's files in this way.
FullDisk::FullDisk() = default;
FullDisk::~FullDisk() = default;

} // namespace zorv::test
