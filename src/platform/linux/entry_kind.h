#pragma once

#include "platform/file_system.h"

#include <sys/stat.h>

namespace zorv::platform {

/// What the type in a status's mode says the entry is.
inline EntryKind entry_kind_of(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFREG: return EntryKind::File;
    case S_IFDIR: return EntryKind::Folder;
    case S_IFLNK: return EntryKind::Link;
    default: return EntryKind::Other;
    }
}

} // namespace zorv::platform
