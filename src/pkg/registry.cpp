/*
 * Finds packages by asking the repositories in their order, and remembers both what they had and
 * what they lacked. A request is first looked up among the held packages; only then do the
 * repositories get a query, without the lock, and the answer is stored under every name of the
 * package. A repository that fails or has nothing is noted for that id and passed over from then
 * on, and `get` draws on these notes to explain a missing package. Preloading runs ahead of the
 * same look-up, the built-in repositories before the plugins.
 */
#include "pkg/registry.h"

#include "base/error.h"
#include "platform/mutex.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace zorv::pkg {
namespace {

// A request that names no repository may be met by any of them.
bool may_come_from(const PkgRequest& request, const PackageRepository& repository) {
    return !request.repository || *request.repository == repository.get_id();
}

/// Plain, since only the id and the repository tell packages apart.
std::vector<PkgRequest> names_for(const PkgRequest& request, const std::vector<std::string>& aliases,
                                  const std::string& repository) {
    // The order matters, as the first name is the one that lasts: aliases, then the id with its
    // repository, then the request's own form. A bare `a` found in `r` with alias `b` gives `b`
    // from `r`, `a` from `r`, and bare `a`. Had the request named `r`, the last two would be equal
    // and one would be dropped.
    std::vector<PkgRequest> names;
    const auto add = [&](PkgRequest name) {
        if (std::ranges::find(names, name) == names.end())
            names.push_back(std::move(name));
    };
    for (const auto& alias : aliases)
        add({.id = alias, .repository = repository});
    add({.id = request.id, .repository = repository});
    add({.id = request.id, .repository = request.repository});
    return names;
}

std::vector<std::string> ids_to_ask(const PackageRepository& repository,
                                    const std::set<PkgRequest>& requests) {
    // A set, because requests that differ only in their repository can share an id, which is then
    // passed on once.
    std::set<std::string> ids;
    for (const PkgRequest& request : requests)
        if (may_come_from(request, repository))
            ids.insert(request.id);
    return {ids.begin(), ids.end()};
}

} // namespace

PkgRegistry::PkgRegistry(RepositoryList repositories) {
    // Looks among those already kept, so ids `a`, `b`, `a` leave the first `a` and `b`. The list
    // is not changed after this, which is why it is read without the lock and why plain pointers
    // to its repositories can be handed out.
    for (auto& repository : repositories)
        if (!find_repository(repository->get_id()))
            repositories_.push_back(std::move(repository));
}

PackageRepository* PkgRegistry::find_repository(std::string_view id) const {
    for (const auto& repository : repositories_)
        if (repository->get_id() == id)
            return repository.get();
    return nullptr;
}

std::shared_ptr<const Package> PkgRegistry::get(const PkgRequest& request, const Job& job) {
    auto package = find_package(request, Ask::Everyone, job);
    if (!package) {
        // A noted failure outlives the call that met it, so a repeated request gets the same
        // explanation although that repository is not asked again.
        if (auto failure = failure_for(request))
            throw *std::move(failure);
        fail_for_player("Package '{}' does not exist", request.text());
    }
    return package;
}

std::optional<Error> PkgRegistry::failure_for(const PkgRequest& request) {
    const MutexLock lock{mutex_};
    // An entry without an error means that the repository answered but had nothing, so the search
    // goes on to the next one.
    for (const auto& repository : repositories_)
        if (const auto found = unanswered_.find({repository->get_id(), request.id});
            may_come_from(request, *repository) && found != unanswered_.end() && found->second)
            return found->second->under(fmt::format(
                "Failed to get package {} from repository {}", request.text(), repository->get_id()));
    return std::nullopt;
}

void PkgRegistry::preload_packages(std::span<const PkgRequest> requests, const Job& job) {
    std::set<PkgRequest> missing;
    {
        // Held for this look-up only, since `find_package` below takes the same mutex.
        const MutexLock lock{mutex_};
        for (const PkgRequest& request : requests)
            if (!packages_.contains(request))
                missing.insert(request);
    }
    // The built-in repositories that can fetch many packages at once do so first, for the queries below.
    start_and_wait_for_preloads(missing, false, job);
    // Looks up each request in the built-in repositories, which also stores what is found. Only
    // the rest is left for the plugins: with `a` held and `b` found here, just `c` of the three
    // goes on.
    std::erase_if(missing,
                  [&](const PkgRequest& request) { return find_package(request, Ask::AllButPlugins, job); });
    start_and_wait_for_preloads(missing, true, job);
}

void PkgRegistry::start_and_wait_for_preloads(const std::set<PkgRequest>& missing, bool of_plugins,
                                              const Job& job) {
    // All are started before the first is awaited, so that the plugins work at the same time.
    std::vector<PackageRepository::Preload> preloads;
    for (const auto& repository : repositories_) {
        if (repository->is_custom() != of_plugins)
            continue;
        const auto ids = ids_to_ask(*repository, missing);
        // A preload that cannot start costs only time: the query reports what is wrong.
        if (!ids.empty())
            ignore_failure("a preload that cannot start costs only time, and the query reports what is wrong",
                           [&] { preloads.push_back(repository->start_preload(ids, job)); });
    }
    // A preload may be empty, with nothing to wait for. Unlike a failure to start, one thrown
    // while waiting reaches the caller.
    for (const auto& wait : preloads)
        if (wait)
            wait();
}

std::vector<PkgRequest> PkgRegistry::names_of(const PkgRequest& request) {
    const MutexLock lock{mutex_};
    if (const auto names = names_.find(request); names != names_.end())
        return *names->second;
    return {PkgRequest{.id = request.id, .repository = request.repository}};
}

PkgRequest PkgRegistry::get_declarative_request(const PkgRequest& request, const Job& job) {
    const auto package = find_package(request, Ask::Everyone, job);
    if (!package || package->content_type() != PackageContentType::Declarative)
        return request;

    // Starts as a copy, so that a package that fails to parse costs a warning and leaves the
    // request as it was.
    PkgRequest declared = request;
    if (const auto failure = attempt([&] { declared = package->parse(job.stop)->declared_form(request); }))
        job.output.display_important(MessageContents::failure(TextKind::Warning, *failure));
    return declared;
}

std::shared_ptr<const Package> PkgRegistry::find_package(const PkgRequest& request, Ask ask, const Job& job) {
    // Comes before the look-up, so a cancelled job ends here even if the package is already held.
    throw_if_cancelled(job.stop);
    {
        const MutexLock lock{mutex_};
        if (const auto held = packages_.find(request); held != packages_.end())
            return held->second;
    }

    // Runs without the lock, as a query may take long and other threads need the maps meanwhile.
    // Two threads may therefore query for the same package.
    auto answer = query_repositories(request, ask, job);
    if (!answer)
        return nullptr;
    auto& [result, repository] = *answer;
    auto package = std::make_shared<const Package>(
        request, std::move(result.location), result.content_type, std::move(result.flags));
    const auto names = std::make_shared<const std::vector<PkgRequest>>(
        names_for(request, result.aliases, repository->get_id()));

    // Should another thread have been quicker, its package is the one that everybody shares. Its other names
    // cost no second query.
    const MutexLock lock{mutex_};
    auto held = packages_.try_emplace(request, std::move(package)).first->second;
    // A name that already has an entry keeps it. The request itself is among the names, so it gets
    // its list in `names_` here too.
    for (const auto& name : *names) {
        packages_.try_emplace(name, held);
        names_.try_emplace(name, names);
    }
    return held;
}

std::optional<PkgRegistry::Answer> PkgRegistry::query_repositories(const PkgRequest& request, Ask ask,
                                                                   const Job& job) {
    for (const auto& repository : repositories_) {
        if (!may_come_from(request, *repository) || (ask == Ask::AllButPlugins && repository->is_custom()))
            continue;

        auto asked = std::pair{repository->get_id(), request.id};
        {
            const MutexLock lock{mutex_};
            if (unanswered_.contains(asked))
                continue;
        }

        std::optional<RepoQueryResult> answer;
        auto failure = attempt([&] { answer = repository->query(request.id, job); });
        // Has to come before the note below: a cancelled query says nothing about the package, and
        // noting it would keep this repository from being asked for the id again.
        if (failure && failure->is_cancellation())
            throw *std::move(failure);
        if (failure)
            job.output.show(TextKind::Error,
                            fmt::format("Failed to get package from repository {}: {}",
                                        repository->get_id(),
                                        failure->report()));
        if (answer)
            return Answer{std::move(*answer), repository.get()};
        const MutexLock lock{mutex_};
        // Stores an empty failure when the repository simply had nothing. If another thread noted
        // the pair first, its entry stays.
        unanswered_.try_emplace(std::move(asked), std::move(failure));
    }
    return std::nullopt;
}

} // namespace zorv::pkg
