#include "net/known_services.h"

#include "net/github.h"

namespace zorv::net {

std::shared_ptr<const Service> known_service_of(std::string_view host) {
    // A download of a runtime or of an update meets GitHub's limit as much as its API does.
    static const auto github = std::make_shared<const Service>(github_service());
    return is_github_host(host) ? github : nullptr;
}

} // namespace zorv::net
