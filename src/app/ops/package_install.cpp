/*
 * Enters packages and modpacks into instances and templates, and turns a modpack into a new
 * instance. Installing a package judges it first, then picks by kind one of three change
 * functions, which apply a callback to the stored settings; for an instance a fitting release is
 * chosen before that. A modpack for a new instance is downloaded, imported into the instance's
 * folder and only then added to the configuration, so an entry appears only after its import has
 * succeeded.
 */
#include "app/ops/package_install.h"

#include "app/context.h"
#include "app/ops/new_instance.h"
#include "app/ops/packages.h"
#include "app/ops/versions.h"
#include "base/files.h"
#include "config/ids.h"
#include "launcher/configuration/config_file.h"
#include "launcher/lifecycle/import_export.h"
#include "launcher/packages/modpack.h"
#include "net/download.h"
#include "pkg/declarative_eval.h"
#include "pkg/package.h"
#include "pkg/registry.h"

namespace zorv::app {
namespace {

using Change = std::function<void(config::TemplateConfig&)>;

/// The request with the release that suits the instance: the one that it names, if that does.
PkgRequest with_fitting_release(PkgRequest request, const launcher::Instance& instance,
                                const launcher::Config& config, Context& context) {
    const auto version = CanonicalizeVersion{instance.version, instance.id}.run(context);
    if (!version)
        fail("Failed to get instance version");
    // Fetched before the aggregate is built: GCC 12 destroys members it never built when an initialiser
    // throws, and the manifest may have to come from the network.
    auto constants = std::make_shared<const pkg::EvalConstants>(
        pkg::EvalConstants{version, context.version_manifest().list, instance.loader, config.prefs.language});
    pkg::EvalParameters parameters{.constants = std::move(constants)};

    const auto package = config.packages->get(request, context.job);
    const auto releases = package->get_content_versions(context.job.stop);
    const auto properties = package->get_properties(context.job.stop);

    // A pinned release stays only if an addon version can still be chosen with the choice narrowed
    // to it. If not, the pin is replaced below: a request pinned to release 5, which does not suit
    // the instance's version, may come back pinned to release 7, which does. The narrowing is done
    // on a copy, so that it does not carry over into that second choice.
    if (request.content_version.kind == VersionPattern::Kind::Single) {
        auto pinned = parameters;
        pinned.content_versions = {
            config.packages->get_declarative_request(request, context.job).content_version.version};
        if (pkg::choose_addon_version(releases, pinned, *properties))
            return request;
    }
    const auto* chosen = pkg::choose_addon_version(releases, parameters, *properties);
    // When nothing suits, or the chosen addon version names no content version, the request goes
    // back as it came, an unfitting pin included.
    if (chosen && !chosen->content_versions().empty())
        request.content_version = VersionPattern::single(chosen->content_versions().front());
    return request;
}

// Each change is made to the settings as they are written at that moment, so that nothing inherited is stored
// and nothing saved during a download is lost.

void change_instance(const launcher::Instance& instance,
                     const std::function<void(config::InstanceConfig&)>& change, Context& context) {
    // Settings that come from a plugin are not edited in the configuration file but handed whole
    // to `write_config`. The change is made to a copy of `original_config` from a fresh load,
    // since `instance` may date from before a download.
    if (instance.original_config.source_plugin) {
        auto fresh = context.load_config();
        auto settings = find_instance(fresh, instance.id).original_config;
        change(settings);
        return context.write_config({launcher::ModifyInstance{instance.id, std::move(settings)}});
    }
    launcher::edit_config_file(context.paths, [&](config::ConfigDeser& file) {
        // Looked up again, because the instance may have left the file since the caller loaded it.
        if (!file.instances.contains(instance.id))
            throw no_such_instance(instance.id);
        change(file.instances.at(instance.id));
    });
}

void change_template(const std::string& id, const Change& change, Context& context) {
    // Only the id is given, so the template must be loaded to learn whether a plugin owns it. An
    // unknown id is no error yet: it falls through to the file edit, which reports it.
    auto templates = context.load_config().templates;
    if (templates.contains(id) && templates.at(id).instance.source_plugin) {
        change(templates.at(id));
        return context.write_config({launcher::ModifyTemplate{id, templates.at(id)}});
    }
    launcher::edit_config_file(context.paths, [&](config::ConfigDeser& file) {
        if (!file.templates.contains(id))
            fail("Template does not exist");
        change(file.templates.at(id));
    });
}

void change_base_template(const Change& change, Context& context) {
    launcher::edit_config_file(context.paths, [&](config::ConfigDeser& file) {
        // A file without a base template gets an empty one first. Both branches yield a reference
        // into `file`, so the change reaches what is written and not a copy.
        change(file.base_template ? *file.base_template : file.base_template.emplace());
    });
}

void install_into_instance(const InstallPackage& install, Context& context) {
    auto config = context.load_config();
    const auto& instance = find_instance(config, install.id);
    // A modpack is stored just as it was requested, with no release chosen for it.
    if (install.as_modpack)
        return change_instance(
            instance, [&](auto& settings) { settings.modpack = install.package.text(); }, context);

    // Chosen before the edit, as this may fetch over the network; the callback then only has to
    // enter a finished text.
    const auto request = with_fitting_release(install.package, instance, config, context);
    const auto add = [&](config::InstanceConfig& settings) {
        config::add_or_replace_package(settings.packages, {request.text()});
    };
    change_instance(instance, add, context);
}

launcher::ModpackDownload download_modpack(const InstallModpackAsInstance& install,
                                           const launcher::Config& config,
                                           const std::vector<std::string>& versions, Context& context) {
    const ProcessScope process{context.output};
    context.output.show(TextKind::StartProcess, "Downloading modpack");
    // There is no instance yet whose loader could narrow the choice, hence `Loader::Any`; the
    // parameters carry no instance version either.
    const pkg::EvalConstants constants{
        .version_list = versions, .loader = Loader::Any, .language = config.prefs.language};
    auto modpack = launcher::install_modpack_package(
        install.package,
        {.constants = std::make_shared<const pkg::EvalConstants>(constants)},
        install.id,
        {*config.packages, context.back.plugins, context.paths, context.client, context.output},
        context.job);
    if (!modpack)
        fail("Modpack package did not return an addon");
    context.output.show(TextKind::Success, "Modpack downloaded");
    return *std::move(modpack);
}

config::InstanceConfig import_modpack(const std::string& id, const launcher::ModpackDownload& modpack,
                                      const std::vector<std::string>& versions, Context& context) {
    const auto& plugins = context.back.plugins;
    // Two kinds of format meet here: the modpack's own format names the transfer format that can
    // import it. One that names none can be downloaded but not imported, so this ends before the
    // transfer formats are loaded.
    const auto format =
        launcher::find_modpack_format(modpack.format, plugins, context.job).item.transfer_format;
    if (!format)
        fail("Modpack format does not support importing");
    const auto formats = with_context("Failed to load transfer formats",
                                      [&] { return launcher::get_transfer_formats(plugins, context.job); });
    return with_context("Failed to install modpack", [&] {
        return launcher::import_instance({id, *format, modpack.path, Side::Client, versions},
                                         formats,
                                         context.load_config(),
                                         plugins,
                                         context.job);
    });
}

fs::path fetch_icon(const PkgRequest& modpack, const std::string& url, Context& context) {
    // The name comes from the request and not from the URL, so an icon already there is reused
    // even if the URL has changed. The request's text is sanitized first because it becomes a file
    // name.
    auto path = safe_join(context.paths.internal / "icons", config::sanitize_id(modpack.to_string()));
    const auto download = [&] {
        net::download_file(url, path, context.client, context.job.stop, net::FileKind::Small);
    };
    // A missing icon does not fail the import: the error is shown, and the path is returned
    // whether or not the download succeeded.
    if (!path_exists(path))
        if (const auto error = attempt(download))
            context.output.show(TextKind::Error, "Failed to download modpack icon: " + error->message());
    return path;
}

} // namespace

// For example, the template `foo` gives "template foo", while an instance gives its bare id.
// `InstallModpackAsInstance` relies on the latter, as it builds an `InstallPackage` with only an
// id to borrow its reporting.
std::string InstallPackage::subject() const {
    switch (kind) {
    case ConfigKind::Instance: return id;
    case ConfigKind::Template: return "template " + id;
    case ConfigKind::BaseTemplate: return "the base template";
    }
    return id;
}

void InstallPackage::run(Context& context) const {
    // Once stored, a package that does not suit fails every later update of the instance.
    if (!as_modpack)
        if (const auto verdict = judge_compatibility(package, kind, id, context);
            verdict != PackageCompatibility::Compatible)
            throw Error{std::string{incompatibility_text(verdict)}};
    // Serves both kinds of template. Instances have settings of another type, so
    // `install_into_instance` builds its own changes. A modpack takes the place of the one set
    // before, while a package joins the others.
    const auto change = [this](config::TemplateConfig& settings) {
        if (as_modpack)
            settings.instance.modpack = package.text();
        else
            settings.packages.add_package({package.text()}, std::nullopt);
    };
    switch (kind) {
    case ConfigKind::Instance: return install_into_instance(*this, context);
    case ConfigKind::Template: return change_template(id, change, context);
    case ConfigKind::BaseTemplate: return change_base_template(change, context);
    }
}

void InstallModpackAsInstance::run(Context& context) const {
    const auto config = context.load_config();
    // Must come before the folder is filled, since `filling_new_instance_folder` relies on the id
    // being free.
    launcher::check_new_instance_id(id, config, context.paths);
    // Fetched before the folder is made, so a failure here leaves nothing to take away. The same
    // list serves the choice of the release and the import.
    const auto versions = context.version_manifest().list;

    filling_new_instance_folder(context.paths.data, id, [&] {
        auto settings = with_context("Failed to import the new instance", [&] {
            const auto modpack = download_modpack(*this, config, versions, context);
            auto imported = import_modpack(id, modpack, versions, context);
            if (modpack.icon)
                imported.icon = to_utf8(fetch_icon(package, *modpack.icon, context));
            return imported;
        });
        // Set after the import, so that the requested package stands as the modpack whatever the
        // importer entered there.
        settings.modpack = package.text();
        // Part of the guarded work, so that a failed write takes the imported folder away as well.
        context.write_config({launcher::AddInstance{id, std::move(settings)}});
    });
}

} // namespace zorv::app
