#include "platform/utf8.h"

namespace zorv::platform {

fs::path to_path(std::string_view text) {
    return text;
}

std::string to_utf8(const fs::path& path) {
    return path.native();
}

} // namespace zorv::platform
