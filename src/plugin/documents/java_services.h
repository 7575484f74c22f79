#pragma once

#include "base/json/form.h"
#include "common/update_depth.h"

#include <string>

// What is exchanged with plugins that provide kinds of Java installation.

namespace zorv::plugin {

struct JavaTypeInfo {
    std::string id;
    std::string name;
    std::string color;
};

struct InstallCustomJavaArg {
    std::string kind;
    std::string major_version;
    UpdateDepth update_depth = UpdateDepth::Shallow;
};

struct InstallCustomJavaResult {
    /// The folder that holds `bin` and `lib`.
    std::string path;
    std::string version;
};

json::Form<JavaTypeInfo> describe(json::Tag<JavaTypeInfo>);
json::Form<InstallCustomJavaArg> describe(json::Tag<InstallCustomJavaArg>);
json::Form<InstallCustomJavaResult> describe(json::Tag<InstallCustomJavaResult>);

} // namespace zorv::plugin
