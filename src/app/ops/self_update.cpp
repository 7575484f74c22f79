#include "app/ops/self_update.h"

#include "app/context.h"
#include "net/http.h"
#include "updater/update_install.h"

namespace zorv::app {

std::optional<updater::UpdateManifest> CheckForUpdate::run(Context& context) const {
    return updater::check_for_update_on_startup(runtime_config(), context.client, context.job.stop);
}

void InstallUpdate::run(Context& context) const {
    auto& back = context.back;
    const auto progress = [&](double fraction) { back.events.send(event::UpdateProgress{fraction}); };
    updater::install_update(manifest, back.locate_installation(), progress, context.client, context.job.stop);
}

} // namespace zorv::app
