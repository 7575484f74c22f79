#pragma once

#include "net/rate_limit.h"

#include <memory>
#include <string_view>

namespace zorv::net {

/// The service that answers from `host`, where it is one that a service is known by, such as GitHub's API and
/// the hosts of its downloads; nothing for any other. Its answers are read by its rules whichever client asks
/// it, a client that names another service for all of its answers too.
std::shared_ptr<const Service> known_service_of(std::string_view host);

} // namespace zorv::net
