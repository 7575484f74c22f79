/*
 * Works out which packages an instance needs, starting from the configured ones and following the
 * relations of each package that is evaluated. Resolver::run takes turns between resolving the
 * tasks in ready_, whose packages are preloaded, and preloading those in waiting_ as one batch,
 * until both are empty. Facts about a package are kept under its key, one canonical name that is
 * known only after preloading. Failures travel as Unresolvable: an optional package is dropped for
 * one, and otherwise resolve returns it as the error. Cancellation passes through as an exception.
 */
#include "pkg/resolver.h"

#include "base/error.h"
#include "base/lists.h"

#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace zorv::pkg {
namespace {

using SourceKind = PkgRequestSource::Kind;
using RequestSet = std::unordered_set<PkgRequest>;
template <class T>
using RequestMap = std::unordered_map<PkgRequest, T>;

/// Weakest first.
enum class RequirementKind { Dependency, Bundled, User };

/// All that is known of one required package.
struct ResolutionEntry {
    /// A merged entry is another name's of the same package, which has taken its constraints.
    enum class State { Unresolved, Resolved, Dropped, Excluded, Merged };

    /// The request that brought it in.
    PkgRequest request;
    // Only ever raised, by std::max in add_entry and settle, whatever the order of the requests.
    RequirementKind kind = RequirementKind::Dependency;
    // Excluded and Merged entries are not resolved again, while a Dropped one gets another try
    // when a new constraint arrives.
    State state = State::Unresolved;
    /// As they were written.
    std::vector<VersionPattern> constraints{};
    /// The first of them, in the package's own content versions; the rest have come since it was last
    /// resolved.
    std::vector<VersionPattern> declared_constraints{};

    bool is_present() const { return state == State::Unresolved || state == State::Resolved; }
    // A package that was resolved or dropped with one constraint is due again once a second is
    // written, as one declared is then fewer than two written.
    bool needs_resolving() const {
        return state == State::Unresolved || ((state == State::Resolved || state == State::Dropped) &&
                                              declared_constraints.size() < constraints.size());
    }
};

/// What went wrong with one package. Unlike an `Error`, an optional package may survive it.
struct Unresolvable {
    ResolutionError error;
};

/// Runs `work`, turning its failure into `Reason` with the failure's whole chain after `fields`.
template <class Reason, class Work, class... Fields>
auto or_unresolvable(PackageEvaluator& evaluator, const Work& work, const Fields&... fields) {
    // Unresolvable does not derive from std::exception, so one thrown inside `work` passes this
    // handler unchanged.
    try {
        return work();
    } catch (const std::exception&) {
        const auto error = Error::current();
        // Rethrown as it is; turned into an Unresolvable, a cancellation could pass for the
        // failure of an optional package and be swallowed.
        if (error.is_cancellation())
            throw;
        evaluator.note_failure(error);
        // The failure's text is put after the given fields, so `error` must be the last member of
        // Reason, and the fields must match the members before it.
        throw Unresolvable{{Reason{fields..., error.one_line()},
                            error.has_player_sentence() ? error.player_sentence() : std::string{}}};
    }
}

template <class Items, class Item>
bool holds(const Items& items, const Item& item) {
    return std::ranges::find(items, item) != items.end();
}

RequestSet parse_all(const std::vector<std::string>& texts) {
    RequestSet requests;
    for (const std::string& text : texts)
        requests.insert(PkgRequest::parse(text));
    return requests;
}

/// Each constraint is read against all the releases, so that their order does not matter.
std::vector<std::string> allowed_releases(const std::vector<std::string>& releases,
                                          const std::vector<VersionPattern>& constraints) {
    // With releases 1, 2 and 3, a constraint that matches 1 and 2 and another that matches 2 and 3
    // leave only 2. Without constraints all releases stay, and the order of the releases is kept.
    auto allowed = releases;
    for (const VersionPattern& constraint : constraints) {
        const auto selected = constraint.matching_versions(releases);
        // Holds views and no copies, so the strings behind `selected` must live until the erase
        // below is done.
        const std::unordered_set<std::string_view> kept(selected.begin(), selected.end());
        std::erase_if(allowed, [&](const std::string& release) { return !kept.contains(release); });
    }
    return allowed;
}

std::vector<std::string> calculate_features(const PackageConfig& config,
                                            const PackageProperties& properties) {
    // A package that declares no features at all refuses each configured one. The check comes
    // before the defaults are added, so it covers only what the configuration names.
    for (const std::string& feature : config.features)
        if (!properties.features || !holds(*properties.features, feature))
            fail("Configured feature '{}' does not exist", feature);

    auto features = config.features;
    if (config.use_default_features && properties.default_features)
        append(features, *properties.default_features);
    return features;
}

// Replaces the features, stability and permissions of the base parameters. It is called only for
// configured packages, so the others keep the base values.
void apply_config(EvalParameters& parameters, const PackageConfig& config,
                  const PackageProperties& properties) {
    parameters.features = with_context("Failed to apply config to parameters", [&] {
        return with_context("Failed to calculate features",
                            [&] { return calculate_features(config, properties); });
    });
    parameters.stability = config.stability;
    parameters.permissions = config.permissions;
}

/// The relations of one package as requests, in the order in which they are acted on.
struct Demands {
    std::vector<PkgRequest> conflicts;
    /// With whether the dependency is explicit.
    std::vector<std::pair<PkgRequest, bool>> dependencies;
    std::vector<PkgRequest> bundled;
    // The second package is wanted once the first is installed.
    std::vector<std::pair<PkgRequest, PkgRequest>> compats;
    std::vector<PkgRequest> extensions;
    std::vector<UnfulfilledRecommendation> recommendations;
    // Packages that this one already contains, and which are therefore excluded.
    std::vector<PkgRequest> inclusions;
};

Demands parse_demands(const PkgRequest& package, PackageRelations relations) {
    // One shared copy is the parent of all the requests parsed here. Its own source leads on to
    // the packages above it, which is the chain that is_optional climbs.
    const auto parent = std::make_shared<const PkgRequest>(package);
    const auto parse = [&](const std::string& text, SourceKind kind = SourceKind::Dependency) {
        return PkgRequest::parse(text, {kind, parent});
    };

    std::vector<RequiredPackage> dependencies;
    for (const auto& group : relations.deps)
        append(dependencies, group);
    // Sorted so that the order of the tasks, and which of several failures is met first, does not
    // depend on how the package lists these relations. The others keep their written order.
    std::ranges::sort(dependencies);
    std::ranges::sort(relations.compats);
    std::ranges::sort(relations.recommendations);

    Demands demands;
    for (const auto& text : relations.conflicts)
        demands.conflicts.push_back(parse(text, SourceKind::Refused));
    for (const auto& [text, is_explicit] : dependencies)
        demands.dependencies.emplace_back(parse(text), is_explicit);
    for (const auto& text : relations.bundled)
        demands.bundled.push_back(parse(text, SourceKind::Bundled));
    for (const auto& [first, second] : relations.compats)
        demands.compats.emplace_back(parse(first), parse(second));
    for (const auto& text : relations.extensions)
        demands.extensions.push_back(parse(text));
    for (const auto& [text, invert] : relations.recommendations)
        demands.recommendations.push_back({parse(text), invert});
    for (const auto& text : relations.inclusions)
        demands.inclusions.push_back(parse(text));
    return demands;
}

/// No step looks at more than the package at hand and its own relations, which keeps resolution linear.
class Resolver {
public:
    // The base parameters and the evaluator are held by reference, and so must outlive the
    // resolver. The overrides are parsed into sets and not needed afterwards.
    Resolver(const EvalParameters& base_parameters, const config::PackageOverrides& overrides,
             PackageEvaluator& evaluator)
        : base_parameters_{base_parameters},
          evaluator_{evaluator},
          forced_{parse_all(overrides.force)},
          excluded_{parse_all(overrides.suppress)} {}

    ResolutionResult run(std::span<const PackageConfig> configured) {
        seed(configured);
        while (!ready_.empty()) {
            // run_task holds a reference to the front while it appends new tasks. That works
            // because push_back on a deque leaves references to its elements valid, and because
            // the task is popped only afterwards.
            for (; !ready_.empty(); ready_.pop_front())
                run_task(ready_.front());
            // A package may have been excluded after it was queued, by another that includes it;
            // it then need not be preloaded.
            std::erase_if(waiting_, [&](const PkgRequest& task) { return is_excluded(task); });
            if (!waiting_.empty())
                preload(waiting_);
            ready_.clear();
            // Must come after the preload, which is what makes the names known. Two names of one
            // package may give the same key twice, and run_task skips the second.
            for (const PkgRequest& request : waiting_)
                ready_.push_back(settle(request));
            waiting_.clear();
        }
        // Left to the end, since an extended package may be brought in by one that is resolved
        // later.
        check_extensions();
        return result();
    }

private:
    void seed(std::span<const PackageConfig> configured) {
        std::vector<const PackageConfig*> sorted;
        std::vector<PkgRequest> requests;
        for (const PackageConfig& config : configured) {
            sorted.push_back(&config);
            if (!excluded_.contains(config.req))
                requests.push_back(config.req);
        }
        // Preloaded before any entry is made, so that two configured names of one package share a
        // key from the start.
        preload(requests);

        // Makes the order of resolution independent of the order of the configurations, except
        // between those that compare equal.
        std::ranges::stable_sort(sorted, {}, [](const PackageConfig* config) {
            return std::tie(config->req, config->req.content_version, config->req.slug);
        });
        for (const PackageConfig* config : sorted) {
            add_entry(config->req, RequirementKind::User);
            configured_[key(config->req)] = config;
        }
        // Of two configurations that name one package differently, the later is the one whose name and
        // settings count: an instance's own follow those kept from its lock file.
        for (const PackageConfig& config : configured) {
            // Never null, as the loop above has stored a configuration for every one of these
            // keys. If one package is configured first by its id and then by its slug, `held` ends
            // as the slug's configuration, whichever of them was sorted last.
            const PackageConfig*& held = configured_[key(config.req)];
            if (held->req == config.req)
                continue;
            held = &config;
            if (auto* entry = find_entry(config.req))
                entry->request = config.req;
        }
    }

    /// Also learns the names of each package, which cost nothing once it is preloaded.
    void preload(const std::vector<PkgRequest>& requests) {
        // This runs outside run_task, so a batch that fails ends the whole resolution, even if it
        // holds only optional packages.
        or_unresolvable<ResolutionError::FailedToPreload>(evaluator_,
                                                          [&] { evaluator_.preload_packages(requests); });
        for (const PkgRequest& request : requests)
            if (!key_of_.contains(request))
                learn_names(request);
    }

    void learn_names(const PkgRequest& request) {
        // The first name becomes the canonical one. The request itself is added if it is not
        // listed, which also makes front() valid when the evaluator gives no names.
        auto names = evaluator_.names_of(request);
        if (std::ranges::find(names, request) == names.end())
            names.push_back(request);
        // Built from id and repository alone, so the key carries no version, slug or source of the
        // request that happened to come first.
        const PkgRequest canonical{.id = names.front().id, .repository = names.front().repository};
        // A name that already has a key keeps it. The names are copied here because the loop below
        // moves them.
        for (const PkgRequest& name : names)
            key_of_.try_emplace(name, canonical);
        auto& known = names_of_[canonical];
        for (PkgRequest& name : names)
            if (!holds(known, name))
                known.push_back(std::move(name));
    }

    /// The one request under which everything about a package is kept, whichever of its names is used.
    PkgRequest key(const PkgRequest& request) const {
        // A name that has not been preloaded is its own key for now; settle moves its entry later.
        const auto found = key_of_.find(request);
        return found == key_of_.end() ? request : found->second;
    }

    /// All the names of the package that `request` gets, as far as they are known.
    std::vector<PkgRequest> names(const PkgRequest& request) const {
        const auto found = names_of_.find(key(request));
        return found == names_of_.end() ? std::vector{request} : found->second;
    }

    // Looks at all the known names, since an override or an inclusion may use another name than
    // the request does.
    bool is_excluded(const PkgRequest& request) const {
        return std::ranges::any_of(names(request),
                                   [&](const PkgRequest& name) { return excluded_.contains(name); });
    }

    bool is_forced(const PkgRequest& request) const {
        return std::ranges::any_of(names(request),
                                   [&](const PkgRequest& name) { return forced_.contains(name); });
    }

    // The pointer stays valid while packages are added, as entries_ only grows at its end.
    ResolutionEntry* find_entry(const PkgRequest& request) {
        const auto found = entry_of_.find(key(request));
        return found == entry_of_.end() ? nullptr : found->second;
    }

    bool is_present(const PkgRequest& request) {
        const auto* entry = find_entry(request);
        return entry && entry->is_present();
    }

    /// Queues the package if it is new, or if the request brings a constraint that is. Until the package is
    /// preloaded, its names are not known, and its entry is kept under the name that the request gives.
    void add_entry(const PkgRequest& request, RequirementKind kind) {
        if (is_excluded(request))
            return;
        const PkgRequest package = key(request);
        ResolutionEntry*& entry = entry_of_[package];
        // operator[] has just inserted a null pointer if the package had no entry.
        const bool is_new = !entry;
        if (is_new)
            entry = &entries_.emplace_back(ResolutionEntry{request});
        // Raised even when the request brings nothing else and returns below: a dependency that is
        // later bundled counts as bundled.
        entry->kind = std::max(entry->kind, kind);

        // Compared with both lists, because a request may give a version as it was written or in
        // its declared form. A second request without a version changes nothing, while one with an
        // unseen version queues the package again. A new entry is queued either way.
        const VersionPattern& constraint = request.content_version;
        if (!constraint.is_any() && !holds(entry->constraints, constraint) &&
            !holds(entry->declared_constraints, constraint))
            entry->constraints.push_back(constraint);
        else if (!is_new)
            return;

        // A preloaded package is queued by its key. Another waits under its own name, by which
        // settle finds the entry again.
        if (key_of_.contains(request))
            ready_.push_back(package);
        else
            waiting_.push_back(request);
    }

    /// Moves the entry of a package that has just been preloaded to its key, where another of its names may
    /// have brought it in already, and gives that key.
    PkgRequest settle(const PkgRequest& request) {
        PkgRequest package = key(request);
        const auto named = entry_of_.find(request);
        // Nothing to move: an earlier task of the batch has moved the entry already, or the name
        // is itself the key.
        if (named == entry_of_.end() || package == request)
            return package;
        ResolutionEntry* source = named->second;
        // Erased before the insertion below, which may rehash the map and invalidate `named`.
        entry_of_.erase(named);
        ResolutionEntry*& target = entry_of_[package];
        if (!target) {
            target = source;
        } else if (target != source) {
            target->kind = std::max(target->kind, source->kind);
            for (const VersionPattern& constraint : source->constraints)
                if (!holds(target->constraints, constraint) &&
                    !holds(target->declared_constraints, constraint))
                    target->constraints.push_back(constraint);
            // The source stays in entries_, since other pointers and the order depend on it, and
            // this state keeps it out of the result. Its constraints, now on the target, make that
            // due for resolving again if they are new.
            source->state = ResolutionEntry::State::Merged;
        }
        // Only now are all the names known, and one of them may be suppressed or included
        // elsewhere.
        if (is_excluded(package))
            target->state = ResolutionEntry::State::Excluded;
        return package;
    }

    // Works for requests before and after: the set turns away later ones, and the state takes out
    // an entry that is there already.
    void exclude(const PkgRequest& request) {
        excluded_.insert(request);
        if (auto* entry = find_entry(request))
            entry->state = ResolutionEntry::State::Excluded;
    }

    void run_task(const PkgRequest& package) {
        ResolutionEntry& entry = *find_entry(package);
        // A package can be queued several times, and only the first task, or one that follows a
        // new constraint, has work to do.
        if (!entry.needs_resolving())
            return;
        // Its evaluation is kept under this name, which is the one that the installation asks for.
        const PkgRequest& request = entry.request;
        try {
            // Comes first because evaluate reads only the declared constraints.
            declare_constraints(entry);
            check_refused(request);
            // Nothing is recorded until all is checked, so that a package that is dropped leaves no trace.
            const Demands demands = parse_demands(request, evaluate(request, entry));
            check(request, demands);
            // Set before record, which calls add_compats_of for this very package, and that does
            // nothing unless the package is resolved.
            entry.state = ResolutionEntry::State::Resolved;
            record(request, demands);
        } catch (const Unresolvable& failure) {
            // A package that is not optional ends the resolution. The error is wrapped in the
            // package's context and passes on up through run.
            if (!is_optional(request))
                throw Unresolvable{
                    ResolutionError::in_package(declared(request), in_declared_form(failure.error))};
            log_dropped_failure("an optional package that cannot be had is left out",
                                Error{ResolutionError::in_package(request, failure.error).text()});
            // Kept as an entry, so that the result can list it as dropped and a new constraint can
            // bring it up again.
            entry.state = ResolutionEntry::State::Dropped;
        }
    }

    void declare_constraints(ResolutionEntry& entry) {
        PkgRequest constrained = entry.request;
        // Starts after those already done, so that each declared constraint stands at the same
        // place as its written one. With three written and one declared, only places 1 and 2 are
        // converted.
        for (std::size_t i = entry.declared_constraints.size(); i < entry.constraints.size(); ++i) {
            constrained.content_version = entry.constraints[i];
            entry.declared_constraints.push_back(declared(constrained).content_version);
        }
    }

    PackageRelations evaluate(const PkgRequest& request, const ResolutionEntry& entry) {
        const auto properties = or_unresolvable<ResolutionError::FailedToGetProperties>(
            evaluator_, [&] { return evaluator_.get_package_properties(request); }, request);

        EvalParameters parameters = base_parameters_;
        parameters.force = is_forced(request);
        // A package that lists no releases is not held to the constraints here, and the content
        // versions of the base parameters stay as they are.
        if (const auto& releases = properties->content_versions; releases && !releases->empty()) {
            parameters.content_versions = allowed_releases(*releases, entry.declared_constraints);
            if (parameters.content_versions.empty())
                throw Unresolvable{
                    {ResolutionError::NoValidVersionsFound{request, entry.declared_constraints}}};
        }
        // A preferred version goes through the narrowing above like any other constraint, and is
        // also passed on by itself, in the order of the constraints.
        for (const VersionPattern& constraint : entry.declared_constraints)
            if (constraint.kind == VersionPattern::Kind::Prefer)
                parameters.preferred_content_versions.push_back(constraint.version);
        // Looked up by key, so a configuration applies whichever name the package was requested
        // by. A configured feature that the package lacks fails here as Misc.
        if (const auto config = configured_.find(key(request)); config != configured_.end())
            or_unresolvable<ResolutionError::Misc>(
                evaluator_, [&] { apply_config(parameters, *config->second, *properties); });

        return or_unresolvable<ResolutionError::FailedToEvaluate>(
            evaluator_, [&] { return evaluator_.eval_package(request, parameters); }, request);
    }

    /// A refusal may have named the package by any of its names, even before they were known.
    void check_refused(const PkgRequest& request) const {
        // Gathered over all the names, with each refuser listed once even if it refused the
        // package under two of them.
        std::vector<std::string> refusers;
        for (const PkgRequest& name : names(request))
            if (const auto refusal = refusers_.find(name); refusal != refusers_.end())
                for (const auto& refuser : refusal->second)
                    if (!holds(refusers, refuser))
                        refusers.push_back(refuser);
        if (!refusers.empty())
            throw Unresolvable{{ResolutionError::IncompatiblePackage{request, std::move(refusers)}}};
    }

    void check(const PkgRequest& package, const Demands& demands) {
        // Covers the conflicting packages that are already there, whether resolved or still
        // queued; record sees to those that come later.
        for (const PkgRequest& conflict : demands.conflicts)
            if (is_present(conflict))
                throw Unresolvable{{ResolutionError::IncompatiblePackage{conflict, {package.full_text()}}}};

        // A wanted package must be refused neither by an earlier package nor by this one itself.
        // Keys are compared, so a conflict and a dependency that use different names of one
        // package still meet.
        const auto check_wanted = [&](const PkgRequest& wanted) {
            check_refused(wanted);
            if (std::ranges::any_of(demands.conflicts,
                                    [&](const PkgRequest& conflict) { return key(conflict) == key(wanted); }))
                throw Unresolvable{{ResolutionError::IncompatiblePackage{wanted, {package.id}}}};
        };
        for (const auto& [dependency, is_explicit] : demands.dependencies) {
            // An explicit dependency is not added on the package's word alone: the user must have
            // asked for it.
            if (is_explicit && !is_user_requested(dependency))
                throw Unresolvable{{ResolutionError::ExplicitRequireNotFulfilled{dependency, package}}};
            check_wanted(dependency);
        }
        std::ranges::for_each(demands.bundled, check_wanted);
    }

    void record(const PkgRequest& package, const Demands& demands) {
        // Stored for check_refused, which turns away a conflicting package that is requested
        // later. A package that is resolved a second time is not listed twice.
        for (const PkgRequest& conflict : demands.conflicts)
            if (auto& refusers = refusers_[key(conflict)]; !holds(refusers, package.id))
                refusers.push_back(package.id);
        for (const auto& [dependency, is_explicit] : demands.dependencies)
            add_entry(dependency, RequirementKind::Dependency);
        for (const PkgRequest& bundled : demands.bundled)
            add_entry(bundled, RequirementKind::Bundled);
        append(extensions_, demands.extensions);
        append(recommendations_, demands.recommendations);
        // Comes after the dependencies and bundled packages, so one that is also included ends up
        // excluded.
        for (const PkgRequest& included : demands.inclusions)
            exclude(included);

        for (const auto& [first, second] : demands.compats) {
            // Both orders are covered: if the first package is already resolved, its compatibility
            // package is added at once, and otherwise when the first is itself recorded.
            compats_of_[key(first)].push_back(second);
            add_compats_of(first);
        }
        // Earlier packages may have left compatibility packages that wait for this one.
        add_compats_of(package);
    }

    /// A compatibility package waits until the package that calls for it is sure to be installed.
    void add_compats_of(const PkgRequest& request) {
        const auto* entry = find_entry(request);
        if (!entry || entry->state != ResolutionEntry::State::Resolved)
            return;
        // All names are tried, since a list may have been stored under a name whose key was not
        // yet known. extract takes the list out of the map, so each is acted on once, and the
        // handle keeps it alive during the loop. A compatibility package that has an entry in any
        // state is left alone.
        for (const PkgRequest& name : names(request))
            if (const auto compats = compats_of_.extract(name))
                for (const PkgRequest& compat : compats.mapped())
                    if (!find_entry(compat))
                        add_entry(compat, RequirementKind::Dependency);
    }

    bool is_user_requested(const PkgRequest& request) {
        const auto* entry = find_entry(request);
        // A configured package counts even if it was dropped or excluded. Any other must be
        // present and have come from a request of the user's own.
        return configured_.contains(key(request)) ||
               (entry && entry->is_present() && entry->request.source.is_user_requested());
    }

    /// Only a configured package can be optional: by its own setting, or by that of the package it was pulled
    /// in for.
    bool is_optional(const PkgRequest& request) const {
        // Climbs to the request that has no parent. If a is marked optional and brings in b, a
        // failure of b drops b when b is configured too, and ends the resolution when it is not.
        const PkgRequest* root = &request;
        while (root->source.parent)
            root = root->source.parent.get();
        const auto is_marked = [&](const PkgRequest& package) {
            const auto config = configured_.find(key(package));
            return config != configured_.end() && config->second->optional;
        };
        return configured_.contains(key(request)) && (is_marked(request) || is_marked(*root));
    }

    void check_extensions() {
        // The parent can be dereferenced because parse_demands gives one to every request it
        // makes. The first extended package that is absent is the one reported.
        for (const PkgRequest& extended : extensions_)
            if (!is_present(extended))
                throw Unresolvable{{ResolutionError::ExtensionNotFulfilled{declared(*extended.source.parent),
                                                                           declared(extended)}}};
    }

    PkgRequest declared(const PkgRequest& request) { return evaluator_.get_declarative_request(request); }

    /// With the slugs by which the player knows the packages.
    ResolutionError in_declared_form(ResolutionError error) {
        std::visit(
            [&](auto& reason) {
                // Decided at compile time for each reason by the members it has, so reasons
                // without these members pass unchanged. An error nested in a PackageContext is not
                // visited.
                if constexpr (requires { reason.package; })
                    reason.package = declared(reason.package);
                if constexpr (requires { reason.required; }) {
                    reason.required = declared(reason.required);
                    reason.requirer = declared(reason.requirer);
                }
            },
            error.reason);
        return error;
    }

    ResolutionResult result() {
        ResolutionResult result;
        // Follows the order in which the entries were created. Merged and excluded entries appear
        // in neither list.
        for (const ResolutionEntry& entry : entries_) {
            if (entry.state == ResolutionEntry::State::Dropped)
                result.dropped.push_back(entry.request);
            if (!entry.is_present())
                continue;
            result.packages.push_back(entry.request);
            // This copy tells how the package is needed in the end, which may differ from the
            // request that first brought it in: one that is configured too loses its source, and
            // the others keep their parent under the final kind.
            PkgRequestSource& source = result.packages_with_source.emplace_back(entry.request).source;
            if (entry.kind == RequirementKind::User)
                source = {};
            else
                source.kind =
                    entry.kind == RequirementKind::Bundled ? SourceKind::Bundled : SourceKind::Dependency;
        }

        // A plain recommendation is reported while its package is absent, and an inverted one
        // while it is present. Each package is reported once, by the first that applies, which
        // also covers those recorded again when a package was resolved twice.
        RequestSet reported;
        for (const auto& [request, invert] : recommendations_)
            if (is_present(request) == invert && reported.insert(key(request)).second)
                result.recommendations.push_back({declared(request), invert});
        return result;
    }

    const EvalParameters& base_parameters_;
    PackageEvaluator& evaluator_;
    // By key. The pointers lead into the caller's configurations, which must outlive the resolver.
    RequestMap<const PackageConfig*> configured_;
    RequestSet forced_;
    /// Suppressed by the player, or included in another package.
    RequestSet excluded_;

    // A deque, because entry_of_ points into it and run_task holds a reference to an element while
    // entries are added: appending does not move the others.
    std::deque<ResolutionEntry> entries_;
    // By key, or by the requested name until the package is preloaded and settled.
    RequestMap<ResolutionEntry*> entry_of_;

    /// From each name of a package that has been preloaded to its key, and from the key to the names.
    RequestMap<PkgRequest> key_of_;
    // Always includes the name that was asked for, even if the evaluator did not list it.
    RequestMap<std::vector<PkgRequest>> names_of_;
    /// By key.
    std::deque<PkgRequest> ready_;
    /// Tasks for the next batch to preload.
    std::vector<PkgRequest> waiting_;

    // From a refused package, under the key known at the time, to the ids of those that refuse it.
    RequestMap<std::vector<std::string>> refusers_;
    // From a package to the compatibility packages that wait for it to be resolved; add_compats_of
    // removes a list when it acts on it.
    RequestMap<std::vector<PkgRequest>> compats_of_;
    // Gathered from all the resolved packages and looked at only once the queues are empty.
    std::vector<PkgRequest> extensions_;
    std::vector<UnfulfilledRecommendation> recommendations_;
};

} // namespace

std::variant<ResolutionResult, ResolutionError> resolve(std::span<const PackageConfig> configured,
                                                        const EvalParameters& base_parameters,
                                                        const config::PackageOverrides& overrides,
                                                        PackageEvaluator& evaluator) {
    // Only Unresolvable becomes a returned error. A cancellation, or another exception that was
    // not converted, goes on to the caller.
    try {
        return Resolver{base_parameters, overrides, evaluator}.run(configured);
    } catch (Unresolvable& failure) {
        return std::move(failure.error);
    }
}

} // namespace zorv::pkg
