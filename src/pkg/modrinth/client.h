#pragma once

#include "common/package_search.h"
#include "net/http.h"
#include "pkg/modrinth/records.h"

#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

/// The Modrinth API, at the address that the runtime configuration gives.
namespace zorv::pkg::modrinth {

/// A project, by its id or slug.
Project get_project(std::string_view project, const net::HttpClient& client, const std::stop_token& stop);

std::vector<Member> get_members(std::string_view project, const net::HttpClient& client,
                                const std::stop_token& stop);

/// Any number of versions, in no promised order.
std::vector<Version> get_versions(std::span<const std::string> ids, const net::HttpClient& client,
                                  const std::stop_token& stop);

SearchResults search(const PackageSearchParameters& parameters, const net::HttpClient& client,
                     const std::stop_token& stop);

} // namespace zorv::pkg::modrinth
