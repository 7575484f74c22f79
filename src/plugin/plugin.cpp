#include "plugin/plugin.h"

#include "base/text.h"

namespace zorv::plugin {

std::string Plugin::with_directory(std::string_view text) const {
    return replace_all(text, "${PLUGIN_DIR}", directory ? to_valid_utf8(to_utf8(*directory)) : "");
}

} // namespace zorv::plugin
