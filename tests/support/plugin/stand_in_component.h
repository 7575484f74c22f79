#pragma once

#include "common/paths.h"
#include "support/plugin/stand_in_plugin.h"

#include <string>
#include <string_view>

namespace zorv::test {

/// What the build has made of the source with this name in `components/`.
fs::path component_file(std::string_view name);

/// An enabled plugin that handles `hook` with that component.
StandInPlugin wasm_plugin(const Paths& paths, const std::string& id, std::string_view component,
                          std::string_view hook);

/// An enabled plugin whose component answers `hook` with this JSON, its custom configuration.
StandInPlugin answering_wasm_plugin(const Paths& paths, const std::string& id, std::string_view hook,
                                    std::string_view answer,
                                    std::string_view component = "answers_its_config");

/// This machine's own Node.js executable.
fs::path real_node();

} // namespace zorv::test
