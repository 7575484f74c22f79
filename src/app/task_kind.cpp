/*
 * Turns a task's type and subject into the words that are logged and shown for it. A constexpr
 * table holds one row per type in enum order, so finding a row is a plain index. The methods of
 * TaskKind pick a row, then its progress, success or failure column, and either hand on the
 * message with its values or render it to a string at once. The table never changes, so these
 * lookups need no lock.
 */
#include "app/task_kind.h"

#include "base/enum_order.h"
#include "common/window_text.h"

#include <fmt/format.h>

#include <array>

namespace zorv::app {
namespace {

/// One of a task's texts, with the subject in its place if it has one. They are said in English, as the log
/// has them, and again in the window's language where it shows them.
struct Said {
    // Empty means that the task has no such text. Whoever reads a column that may be empty has to
    // test this before calling `with` or `text`.
    std::optional<WindowText> key{};
    bool names_subject = false;

    // Needs `key` to be set, since it is dereferenced without a test.
    WindowSaying with(std::string_view subject) const {
        WindowSaying said{*key};
        // A subject that the message has no place for is left out, even if the task carries one.
        if (names_subject)
            said.values.emplace_back("subject", subject);
        return said;
    }
    // Builds on `with`, so the string and the saying fill in the subject by the same rule.
    std::string text(std::string_view subject) const { return window_text(with(subject), false); }
};

// Whether a message takes a subject is read from the message itself at compile time, so the table
// rows need not repeat it and cannot disagree with it.
template <const auto& Message>
constexpr Said said{Message.key, declares(Message, "subject")};

// One row of the table. `type` is there for the static_assert below it, which compares it with the
// row's position; lookups go by position alone.
struct Texts {
    TaskKind::Type type;
    std::string_view name;
    Said progress;
    Said success; ///< None for the kinds without a success toast.
    Said failure;
    bool offers_cancel = false;
};

// Gives the last column a readable name; rows that leave it out get false.
constexpr bool cancellable = true;

using enum TaskKind::Type;

// clang-format off
constexpr auto texts = std::to_array<Texts>({
    {LaunchInstance, "LaunchInstance", said<window_msg::TaskLaunchInstance>, said<window_msg::TaskLaunchInstanceDone>, said<window_msg::TaskLaunchInstanceFailed>, cancellable},
    {UpdateInstance, "UpdateInstance", said<window_msg::TaskUpdateInstance>, said<window_msg::TaskUpdateInstanceDone>, said<window_msg::TaskUpdateInstanceFailed>, cancellable},
    {UpdateInstancePackages, "UpdateInstancePackages", said<window_msg::TaskUpdateInstancePackages>, said<window_msg::TaskUpdateInstancePackagesDone>, said<window_msg::TaskUpdateInstancePackagesFailed>, cancellable},
    {UpdateInstanceModpack, "UpdateInstanceModpack", said<window_msg::TaskUpdateInstanceModpack>, said<window_msg::TaskUpdateInstanceModpackDone>, said<window_msg::TaskUpdateInstanceModpackFailed>, cancellable},
    {DeleteInstance, "DeleteInstance", said<window_msg::TaskDeleteInstance>, {}, said<window_msg::TaskDeleteInstanceFailed>},
    {InstallPackage, "InstallPackage", said<window_msg::TaskInstallPackage>, said<window_msg::TaskInstallPackageDone>, said<window_msg::TaskInstallPackageFailed>},
    {ImportInstance, "ImportInstance", said<window_msg::TaskImportInstance>, said<window_msg::TaskImportInstanceDone>, said<window_msg::TaskImportInstanceFailed>},
    {ExportInstance, "ExportInstance", said<window_msg::TaskExportInstance>, said<window_msg::TaskExportInstanceDone>, said<window_msg::TaskExportInstanceFailed>},
    {MigrateInstances, "MigrateInstances", said<window_msg::TaskMigrateInstances>, said<window_msg::TaskMigrateInstancesDone>, said<window_msg::TaskMigrateInstancesFailed>},
    {SearchPackages, "SearchPackages", said<window_msg::TaskSearchPackages>, {}, said<window_msg::TaskSearchPackagesFailed>},
    {FetchRemotePlugins, "FetchRemotePlugins", said<window_msg::TaskFetchRemotePlugins>, {}, said<window_msg::TaskFetchRemotePluginsFailed>},
    {InstallPlugin, "InstallPlugin", said<window_msg::TaskInstallPlugin>, said<window_msg::TaskInstallPluginDone>, said<window_msg::TaskInstallPluginFailed>},
    {FetchPluginVersions, "FetchPluginVersions", said<window_msg::TaskFetchPluginVersions>, {}, said<window_msg::TaskFetchPluginVersionsFailed>},
    {InstallDefaultPlugins, "InstallDefaultPlugins", said<window_msg::TaskInstallDefaultPlugins>, said<window_msg::TaskInstallDefaultPluginsDone>, said<window_msg::TaskInstallDefaultPluginsFailed>, cancellable},
    {LoginAccount, "LoginAccount", said<window_msg::TaskLoginAccount>, said<window_msg::TaskLoginAccountDone>, said<window_msg::TaskLoginAccountFailed>, cancellable},
    {LoginFirstAccount, "LoginFirstAccount", said<window_msg::TaskLoginFirstAccount>, said<window_msg::TaskLoginFirstAccountDone>, said<window_msg::TaskLoginFirstAccountFailed>, cancellable},
    {FetchLoaderVersions, "FetchLoaderVersions", said<window_msg::TaskFetchLoaderVersions>, {}, said<window_msg::TaskFetchLoaderVersionsFailed>},
    {OneClickInstall, "OneClickInstall", said<window_msg::TaskOneClickInstall>, said<window_msg::TaskOneClickInstallDone>, said<window_msg::TaskOneClickInstallFailed>, cancellable},
    {EnsureJava, "EnsureJava", said<window_msg::TaskEnsureJava>, said<window_msg::TaskEnsureJavaDone>, said<window_msg::TaskEnsureJavaFailed>, cancellable},
    {Opening, "Opening", said<window_msg::TaskOpening>, {}, said<window_msg::TaskOpeningFailed>},
    {CustomAction, "CustomAction", said<window_msg::TaskCustomAction>, {}, said<window_msg::TaskCustomActionFailed>},
});
// clang-format on
static_assert(rows_in_enum_order(texts, &Texts::type));

// The index is not checked, so `type` must be one of the enumerators. DeleteInstance, the fifth,
// has the value 4 and gets texts[4]. A new type needs its row at the same position as in the enum,
// or the static_assert stops the build.
const Texts& texts_of(TaskKind::Type type) {
    return texts[static_cast<std::size_t>(type)];
}

} // namespace

// Needs no test for a key, since every row fills in its progress and failure columns.
std::string TaskKind::progress_text() const {
    return texts_of(type).progress.text(subject);
}

std::string TaskKind::failure_text() const {
    return texts_of(type).failure.text(subject);
}

WindowSaying TaskKind::progress_saying() const {
    return texts_of(type).progress.with(subject);
}

WindowSaying TaskKind::failure_saying() const {
    return texts_of(type).failure.with(subject);
}

// The one column that may be empty: DeleteInstance has {} there, so it yields nothing, while
// InstallPackage yields its text.
std::optional<std::string> TaskKind::success_text() const {
    const auto success = texts_of(type).success;
    return success.key ? std::optional{success.text(subject)} : std::nullopt;
}

// Tests the same key as `success_text`, so the two have a value for the same types.
std::optional<WindowSaying> TaskKind::success_saying() const {
    const auto success = texts_of(type).success;
    return success.key ? std::optional{success.with(subject)} : std::nullopt;
}

// The progress message alone decides whether the subject is printed. The `:?` format quotes and
// escapes it, so quotes or line breaks within a subject cannot blur where it ends.
std::string TaskKind::debug_form() const {
    const auto& row = texts_of(type);
    return row.progress.names_subject ? fmt::format("{}({:?})", row.name, subject) : std::string{row.name};
}

// Only a hint for display: TaskList cancels a run whatever this says.
bool TaskKind::offers_cancel() const {
    return texts_of(type).offers_cancel;
}

} // namespace zorv::app
