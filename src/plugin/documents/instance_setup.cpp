/*
 * Maps the documents of an instance's set-up and launch to JSON records. The argument records mix
 * required keys with optional ones, for facts that may not be known at that stage, while the
 * result records default every key so that a plugin answers only what it wants to change.
 * VersionInfo is described once and nested in the arguments for set-up, for the step after package
 * installation and for launch. The process id of a replaced launch is the one field with a
 * conversion of its own.
 */
#include "plugin/documents/instance_setup.h"

#include "base/json/record.h"

namespace zorv::plugin {

json::Form<VersionInfo> describe(json::Tag<VersionInfo>) {
    using T = VersionInfo;
    return json::record(
        "VersionInfo", json::required("version", &T::version), json::required("versions", &T::versions));
}

json::Form<GetLoaderVersionsArg> describe(json::Tag<GetLoaderVersionsArg>) {
    using T = GetLoaderVersionsArg;
    return json::record("GetLoaderVersionsArg",
                        json::required("loader", &T::loader),
                        json::required("minecraft_version", &T::minecraft_version));
}

// The optional keys match the std::optional members, so a plugin has to cope without a side, a
// folder, an old version, a current loader version or a classpath. Required keys ignore the
// struct's initial values: update_depth and will_update_packages have defaults in C++ but must
// still be present in the JSON.
json::Form<OnInstanceSetupArg> describe(json::Tag<OnInstanceSetupArg>) {
    using T = OnInstanceSetupArg;
    return json::record("OnInstanceSetupArg",
                        json::required("id", &T::id),
                        json::optional("side", &T::side),
                        json::optional("inst_dir", &T::inst_dir),
                        json::required("version_info", &T::version_info),
                        json::optional("old_version", &T::old_version),
                        json::required("loader", &T::loader),
                        json::optional("current_loader_version", &T::current_loader_version),
                        json::required("desired_loader_version", &T::desired_loader_version),
                        json::required("config", &T::config),
                        json::required("internal_dir", &T::internal_dir),
                        json::required("update_depth", &T::update_depth),
                        json::required("will_update_packages", &T::will_update_packages),
                        json::required("jvm_path", &T::jvm_path),
                        json::required("game_jar_path", &T::game_jar_path),
                        json::optional("classpath", &T::classpath));
}

// An empty object is a complete answer: no overrides, no loader version, empty lists, and both
// exclude flags false. A plugin that only adds one JVM argument can therefore send jvm_args alone.
json::Form<OnInstanceSetupResult> describe(json::Tag<OnInstanceSetupResult>) {
    using T = OnInstanceSetupResult;
    return json::record("OnInstanceSetupResult",
                        json::defaulted("main_class_override", &T::main_class_override),
                        json::defaulted("jar_path_override", &T::jar_path_override),
                        json::defaulted("classpath_extension", &T::classpath_extension),
                        json::defaulted("loader_version", &T::loader_version),
                        json::defaulted("jvm_args", &T::jvm_args),
                        json::defaulted("game_args", &T::game_args),
                        json::defaulted("wrappers", &T::wrappers),
                        json::defaulted("exclude_game_jar", &T::exclude_game_jar),
                        json::defaulted("exclude_default_args", &T::exclude_default_args));
}

// Carries a subset of the set-up argument. The old version, both loader versions, the Java and
// game jar paths, the classpath and will_update_packages are left out, so a plugin that needs them
// here must keep them from set-up.
json::Form<AfterPackagesInstalledArg> describe(json::Tag<AfterPackagesInstalledArg>) {
    using T = AfterPackagesInstalledArg;
    return json::record("AfterPackagesInstalledArg",
                        json::required("id", &T::id),
                        json::optional("side", &T::side),
                        json::optional("inst_dir", &T::inst_dir),
                        json::required("version_info", &T::version_info),
                        json::required("loader", &T::loader),
                        json::required("config", &T::config),
                        json::required("internal_dir", &T::internal_dir),
                        json::required("update_depth", &T::update_depth));
}

// Unlike the set-up argument, this has no loader, internal_dir or update_depth. Its pid is a plain
// optional without the zero conversion used for the replacement's result.
json::Form<InstanceLaunchArg> describe(json::Tag<InstanceLaunchArg>) {
    using T = InstanceLaunchArg;
    return json::record("InstanceLaunchArg",
                        json::required("id", &T::id),
                        json::optional("side", &T::side),
                        json::optional("inst_dir", &T::inst_dir),
                        json::required("version_info", &T::version_info),
                        json::required("config", &T::config),
                        json::optional("pid", &T::pid),
                        json::optional("classpath", &T::classpath),
                        json::optional("stdout_path", &T::stdout_path),
                        json::optional("stdin_path", &T::stdin_path));
}

json::Form<ReplaceInstanceLaunchResult> describe(json::Tag<ReplaceInstanceLaunchResult>) {
    using T = ReplaceInstanceLaunchResult;
    using Pid = std::optional<std::uint32_t>;
    // The first function turns the number read into the member, the second turns the member into
    // the number written. Reading 4120 gives 4120 and reading 0 gives an empty optional; writing
    // an empty optional gives 0, which reads back as empty. A missing key also leaves the member
    // empty, so callers have a single case to test.
    const auto zero_is_none = json::via<Pid, std::uint32_t>(
        [](std::uint32_t pid) { return pid == 0 ? Pid{} : pid; }, [](Pid pid) { return pid.value_or(0); });
    return json::record("ReplaceInstanceLaunchResult",
                        json::defaulted("pid", &T::pid).with(zero_is_none),
                        json::defaulted("stdout_path", &T::stdout_path));
}

} // namespace zorv::plugin
