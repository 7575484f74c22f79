/*
 * Holds the plain data for adding, searching, querying and preloading custom package repositories,
 * and declares how each type maps to JSON. The requests each name their repository by a string, so
 * they can be built and sent independently of one another.
 */
#pragma once

#include "base/json/form.h"
#include "common/package_search.h"
#include "pkg/custom_instruction.h"
#include "pkg/repo/index.h"
#include "pkg/repo/query_result.h"
#include "pkg/repo/search_results.h"

#include <string>
#include <vector>

// What is exchanged with plugins that serve package repositories.

namespace zorv::plugin {

struct AddCustomPackageRepositoriesResult {
    bool is_preferred = false;
    std::string id;
    pkg::RepoMetadata metadata;
};

struct SearchCustomPackageRepositoryArg {
    std::string repository;
    PackageSearchParameters parameters;
};

/// How much of a package a query needs.
enum class RepoQueryDepth { MetaAndProps, Full };

struct QueryCustomPackageRepositoryArg {
    std::string repository;
    std::string package;
    // This default serves code that builds the argument; the JSON record still requires the key.
    RepoQueryDepth depth = RepoQueryDepth::Full;
};

struct PreloadPackagesArg {
    std::string repository;
    std::vector<std::string> packages;
};

// The unnamed tag only selects the overload. The overloads belong in the namespace of their types,
// where argument-dependent lookup finds them through the tag's template argument.
json::Form<AddCustomPackageRepositoriesResult> describe(json::Tag<AddCustomPackageRepositoriesResult>);
json::Form<SearchCustomPackageRepositoryArg> describe(json::Tag<SearchCustomPackageRepositoryArg>);
json::Form<RepoQueryDepth> describe(json::Tag<RepoQueryDepth>);
json::Form<QueryCustomPackageRepositoryArg> describe(json::Tag<QueryCustomPackageRepositoryArg>);
json::Form<PreloadPackagesArg> describe(json::Tag<PreloadPackagesArg>);

} // namespace zorv::plugin
