/*
 * Installs a plugin from a ZIP archive held in memory. The manifest is read and the files are
 * extracted to a staging folder before anything of an earlier installation is touched; then the
 * worker is stopped, the loader's entry invalidated and the staged folder committed. Precompiling
 * needs the committed folder, and enabling comes last, so a failure before it leaves the plugins
 * config as it was.
 */
#include "plugin/install.h"

#include "base/archive.h"
#include "base/error.h"
#include "base/files.h"
#include "plugin/manager.h"
#include "plugin/manifest.h"
#include "plugin/plugin_files.h"
#include "plugin/plugins_config.h"
#include "plugin/wasm/wasm_loader.h"

#include <algorithm>

namespace zorv::plugin {
namespace {

// Keeps two failures apart by their context: an archive without the manifest, and a manifest that
// cannot be read as one.
PluginManifest read_manifest(Archive& archive) {
    const auto text = with_context("Plugin manifest file missing", [&] {
        auto contents = archive.read(manifest_file_name);
        if (!contents)
            fail("specified file not found in archive");
        return *std::move(contents);
    });
    return with_context("Failed to read plugin manifest",
                        [&] { return json::read_text<PluginManifest>(text); });
}

void replace_files(const std::string& id, Archive& archive, PluginManager& plugins, const Job& job) {
    constexpr std::string_view removal_failed = "Failed to remove existing plugin";
    // The id becomes a path in the plugins folder and may come from the archive's own manifest, so
    // it is checked before any path is built from it.
    with_context(removal_failed, [&] { require_plain_id(id); });

    const PluginFiles files{id, plugins.paths().plugins};
    auto staged =
        with_context("Failed to create plugin directory", [&] { return StagedFolder{files.folder}; });
    const auto copied_links = with_context("Failed to extract plugin files",
                                           [&] { return archive.extract(staged.path(), job.stop); });
    if (!copied_links.empty())
        job.output.show(TextKind::Warning, links_not_made(copied_links));

    // Waits until the extraction has succeeded, so that a bad archive leaves a running worker
    // alone, but must precede the commit, which replaces the files that the worker may be using.
    plugins.stop_worker(id);
    plugins.wasm_loader().invalidate(id);
    with_context(removal_failed, [&] {
        staged.commit();
        // Beside the committed folder, in the plugins folder as it was opened.
        with_context("Failed to remove plugin JSON",
                     [&] { staged.folder().remove_tree(files.lone_manifest.filename()); });
    });
}

/// Spares the plugin's first hook call the wait. It is no reason to fail the installation.
void precompile(const std::string& id, const PluginManifest& manifest, PluginManager& plugins,
                const Job& job) {
    const auto component = PluginFiles{id, plugins.paths().plugins}.folder / component_file_name;
    const auto is_wasm = [](const auto& hook) {
        return std::holds_alternative<WasmHandler>(hook.second.form);
    };
    if (!std::ranges::any_of(manifest.hooks, is_wasm) || !path_exists(component))
        return;
    // `attempt` turns a failure into a value, so it is shown and the installation goes on.
    if (const auto error = attempt([&] { plugins.wasm_loader().precompile(id, component, job); }))
        job.output.show(TextKind::Error, "Failed to precompile WASM: " + error->message());
}

} // namespace

void install_plugin_from_zip(const std::optional<std::string>& id, std::string zip, PluginManager& plugins,
                             const Job& job) {
    const auto damaged =
        id ? fmt::format("The download of the plugin {} is damaged; try installing it again", *id)
           : std::string{"The plugin's download is damaged; try installing it again"};
    auto archive = with_context("Failed to read zip archive", [&] {
        return with_player_context(damaged, [&] { return Archive::from_memory(std::move(zip)); });
    });
    const auto manifest = read_manifest(archive);
    // The caller's id wins: with "a" in `id` and "b" in the manifest, the plugin is installed as
    // "a".
    const auto& chosen_id = id ? id : manifest.id;
    if (!chosen_id)
        fail("ID missing in plugin manifest");

    replace_files(*chosen_id, archive, plugins, job);
    precompile(*chosen_id, manifest, plugins, job);
    if (manifest.install_message)
        job.output.show(TextKind::Warning, *manifest.install_message);
    with_context("Failed to enable plugin", [&] { enable_plugin(*chosen_id, plugins.paths().config); });
}

} // namespace zorv::plugin
