#include "plugin/plugin.h"

#include "base/text.h"

namespace zorv::plugin {

std::string Plugin::with_directory(std::string_view text) const {
    return replace_all(text, "${PLUGIN_DIR}", directory ? path_text(*directory) : "");
}

} // namespace zorv::plugin
