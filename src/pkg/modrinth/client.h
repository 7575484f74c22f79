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

/// What a project that does not exist fails with.
std::string no_such_project(std::string_view project);

/// A project, by its id or slug.
Project get_project(std::string_view project, const net::HttpClient& client, const std::stop_token& stop);

std::vector<Member> get_members(std::string_view project, const net::HttpClient& client,
                                const std::stop_token& stop);

/// Any number of projects, by their ids or slugs, in no promised order. Those that do not exist are left out.
std::vector<Project> get_projects(std::span<const std::string> projects, const net::HttpClient& client,
                                  const std::stop_token& stop);

/// The members of any number of teams, each with the id of its team.
std::vector<Member> get_teams(std::span<const std::string> teams, const net::HttpClient& client,
                              const std::stop_token& stop);

/// Any number of versions, in no promised order.
std::vector<Version> get_versions(std::span<const std::string> ids, const net::HttpClient& client,
                                  const std::stop_token& stop);

SearchResults search(const PackageSearchParameters& parameters, const net::HttpClient& client,
                     const std::stop_token& stop);

} // namespace zorv::pkg::modrinth
