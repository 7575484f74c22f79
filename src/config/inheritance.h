#pragma once

#include "common/output.h"
#include "config/instance_config.h"
#include "config/template_config.h"

#include <optional>

namespace zorv::config {

/// As a parent, this names the base template, unless a template has this id.
inline constexpr std::string_view base_template_id = "base";

/// Every template with all its ancestors merged under it. Of several parents the last that resolves counts.
/// A missing parent is reported, and a template that is left with none is left out. A cycle fails. A template
/// whose id this system cannot hold is reported, and kept.
TemplateConfigs resolve_templates(const TemplateConfigs& templates,
                                  const std::optional<TemplateConfig>& base_template, LauncherOutput& output);

/// An instance's effective settings: its own over those of its parents among the `resolved` templates, with
/// its loader settled and each package named once. Fails when a parent is missing.
InstanceConfig resolve_instance(const InstanceConfig& own, const TemplateConfigs& resolved,
                                const TemplateConfig& base_template = {});

} // namespace zorv::config
