#include "launcher/plugin_services/plugin_repository.h"

#include "base/error.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

namespace zorv::launcher {
namespace {

class PluginRepository final : public pkg::PackageRepository {
public:
    PluginRepository(std::string id, pkg::RepoMetadata metadata, std::string plugin_id,
                     const plugin::PluginManager& plugins)
        : PackageRepository{std::move(id)},
          metadata_{std::move(metadata)},
          plugin_id_{std::move(plugin_id)},
          plugins_{plugins} {}

    bool is_custom() const override { return true; }

    pkg::RepoMetadata metadata(const Job& /*job*/) override { return metadata_; }

    std::optional<pkg::RepoQueryResult> query(const std::string& package, const Job& job) override {
        auto handle = with_context("Failed to call query hook", [&] {
            return plugins_.call_on(
                plugin_id_, plugin::hooks::query_custom_package_repository, {get_id(), package}, job);
        });
        if (!handle)
            return std::nullopt;
        auto answer = handle->result(job);
        if (!answer)
            return std::nullopt;
        return pkg::RepoQueryResult{
            pkg::InlinePackage{std::move(answer->contents)}, answer->content_type, std::move(answer->flags)};
    }

    std::optional<pkg::PackageSearchResults> search(const PackageSearchParameters& parameters,
                                                    const Job& job) override {
        return with_context("Failed to search custom package repository " + get_id(), [&] {
            auto handle = with_context("Failed to call search hook", [&] {
                return plugins_.call_on(
                    plugin_id_, plugin::hooks::search_custom_package_repository, {get_id(), parameters}, job);
            });
            return handle ? handle->result(job) : pkg::PackageSearchResults{};
        });
    }

    Preload start_preload(const std::vector<std::string>& packages, const Job& job) override {
        auto handle =
            plugins_.call_on(plugin_id_, plugin::hooks::preload_packages, {get_id(), packages}, job);
        if (!handle)
            return {};
        handle->start(job);
        return [running = std::make_shared<plugin::HookHandle<plugin::Nothing>>(*std::move(handle)), job] {
            running->result(job);
        };
    }

private:
    pkg::RepoMetadata metadata_;
    std::string plugin_id_;
    const plugin::PluginManager& plugins_;
};

} // namespace

std::shared_ptr<pkg::PackageRepository> make_plugin_repository(std::string id, pkg::RepoMetadata metadata,
                                                               std::string plugin_id,
                                                               const plugin::PluginManager& plugins) {
    return std::make_shared<PluginRepository>(
        std::move(id), std::move(metadata), std::move(plugin_id), plugins);
}

} // namespace zorv::launcher
