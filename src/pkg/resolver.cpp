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
    enum class State { Unresolved, Resolved, Dropped, Excluded };

    /// The request that brought it in.
    PkgRequest request;
    RequirementKind kind = RequirementKind::Dependency;
    State state = State::Unresolved;
    /// As they were written.
    std::vector<VersionPattern> constraints{};
    /// The first of them, in the package's own content versions; the rest have come since it was last
    /// resolved.
    std::vector<VersionPattern> declared_constraints{};

    bool is_present() const { return state == State::Unresolved || state == State::Resolved; }
    bool needs_resolving() const {
        return state == State::Unresolved ||
               (state != State::Excluded && declared_constraints.size() < constraints.size());
    }
};

/// What went wrong with one package. Unlike an `Error`, an optional package may survive it.
struct Unresolvable {
    ResolutionError error;
};

/// Runs `work`, turning its failure into `Reason` with the failure's text after `fields`.
template <class Reason, class Work, class... Fields>
auto or_unresolvable(PackageEvaluator& evaluator, const Work& work, const Fields&... fields) {
    try {
        return work();
    } catch (const std::exception&) {
        const auto error = Error::current();
        if (error.is_cancellation())
            throw;
        evaluator.note_failure(error);
        throw Unresolvable{{Reason{fields..., error.message()}}};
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
    auto allowed = releases;
    for (const VersionPattern& constraint : constraints) {
        const auto selected = constraint.matching_versions(releases);
        const std::unordered_set<std::string_view> kept(selected.begin(), selected.end());
        std::erase_if(allowed, [&](const std::string& release) { return !kept.contains(release); });
    }
    return allowed;
}

std::vector<std::string> calculate_features(const PackageConfig& config,
                                            const PackageProperties& properties) {
    for (const std::string& feature : config.features)
        if (!properties.features || !holds(*properties.features, feature))
            fail("Configured feature '{}' does not exist", feature);

    auto features = config.features;
    if (config.use_default_features && properties.default_features)
        append(features, *properties.default_features);
    return features;
}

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
    std::vector<std::pair<PkgRequest, PkgRequest>> compats;
    std::vector<PkgRequest> extensions;
    std::vector<UnfulfilledRecommendation> recommendations;
    std::vector<PkgRequest> inclusions;
};

Demands parse_demands(const PkgRequest& package, PackageRelations relations) {
    const auto parent = std::make_shared<const PkgRequest>(package);
    const auto parse = [&](const std::string& text, SourceKind kind = SourceKind::Dependency) {
        return PkgRequest::parse(text, {kind, parent});
    };

    std::vector<RequiredPackage> dependencies;
    for (const auto& group : relations.deps)
        append(dependencies, group);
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
    Resolver(const EvalParameters& base_parameters, const config::PackageOverrides& overrides,
             PackageEvaluator& evaluator)
        : base_parameters_{base_parameters},
          evaluator_{evaluator},
          forced_{parse_all(overrides.force)},
          excluded_{parse_all(overrides.suppress)} {}

    ResolutionResult run(std::span<const PackageConfig> configured) {
        seed(configured);
        while (!ready_.empty()) {
            for (; !ready_.empty(); ready_.pop_front())
                run_task(ready_.front());
            std::erase_if(waiting_, [&](const PkgRequest& task) { return excluded_.contains(task); });
            if (!waiting_.empty())
                preload(waiting_);
            ready_.assign(waiting_.begin(), waiting_.end());
            waiting_.clear();
        }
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
        preload(requests);

        std::ranges::stable_sort(sorted, {}, [](const PackageConfig* config) {
            return std::tie(config->req, config->req.content_version, config->req.slug);
        });
        for (const PackageConfig* config : sorted) {
            add_entry(config->req, RequirementKind::User);
            configured_[config->req] = config;
        }
    }

    void preload(const std::vector<PkgRequest>& requests) {
        or_unresolvable<ResolutionError::FailedToPreload>(evaluator_,
                                                          [&] { evaluator_.preload_packages(requests); });
        preloaded_.insert(requests.begin(), requests.end());
    }

    ResolutionEntry* find_entry(const PkgRequest& request) {
        const auto found = entry_of_.find(request);
        return found == entry_of_.end() ? nullptr : found->second;
    }

    bool is_present(const PkgRequest& request) {
        const auto* entry = find_entry(request);
        return entry && entry->is_present();
    }

    /// Queues the package if it is new, or if the request brings a constraint that is.
    void add_entry(const PkgRequest& request, RequirementKind kind) {
        if (excluded_.contains(request))
            return;
        ResolutionEntry*& entry = entry_of_[request];
        const bool is_new = !entry;
        if (is_new)
            entry = &entries_.emplace_back(ResolutionEntry{request});
        entry->kind = std::max(entry->kind, kind);

        const VersionPattern& constraint = request.content_version;
        if (!constraint.is_any() && !holds(entry->constraints, constraint) &&
            !holds(entry->declared_constraints, constraint))
            entry->constraints.push_back(constraint);
        else if (!is_new)
            return;

        if (preloaded_.contains(request))
            ready_.push_back(request);
        else
            waiting_.push_back(request);
    }

    void exclude(const PkgRequest& request) {
        excluded_.insert(request);
        if (auto* entry = find_entry(request))
            entry->state = ResolutionEntry::State::Excluded;
    }

    void run_task(const PkgRequest& request) {
        ResolutionEntry& entry = *find_entry(request);
        if (!entry.needs_resolving())
            return;
        try {
            declare_constraints(entry);
            check_refused(request);
            // Nothing is recorded until all is checked, so that a package that is dropped leaves no trace.
            const Demands demands = parse_demands(request, evaluate(request, entry));
            check(request, demands);
            entry.state = ResolutionEntry::State::Resolved;
            record(request, demands);
        } catch (const Unresolvable& failure) {
            if (!is_optional(request))
                throw Unresolvable{
                    ResolutionError::in_package(declared(request), in_declared_form(failure.error))};
            entry.state = ResolutionEntry::State::Dropped;
        }
    }

    void declare_constraints(ResolutionEntry& entry) {
        PkgRequest constrained = entry.request;
        for (std::size_t i = entry.declared_constraints.size(); i < entry.constraints.size(); ++i) {
            constrained.content_version = entry.constraints[i];
            entry.declared_constraints.push_back(declared(constrained).content_version);
        }
    }

    PackageRelations evaluate(const PkgRequest& request, const ResolutionEntry& entry) {
        const auto properties = or_unresolvable<ResolutionError::FailedToGetProperties>(
            evaluator_, [&] { return evaluator_.get_package_properties(request); }, request);

        EvalParameters parameters = base_parameters_;
        parameters.force = forced_.contains(request);
        if (const auto& releases = properties->content_versions; releases && !releases->empty()) {
            parameters.content_versions = allowed_releases(*releases, entry.declared_constraints);
            if (parameters.content_versions.empty())
                throw Unresolvable{
                    {ResolutionError::NoValidVersionsFound{request, entry.declared_constraints}}};
        }
        for (const VersionPattern& constraint : entry.declared_constraints)
            if (constraint.kind == VersionPattern::Kind::Prefer)
                parameters.preferred_content_versions.push_back(constraint.version);
        if (const auto config = configured_.find(request); config != configured_.end())
            or_unresolvable<ResolutionError::Misc>(
                evaluator_, [&] { apply_config(parameters, *config->second, *properties); });

        return or_unresolvable<ResolutionError::FailedToEvaluate>(
            evaluator_, [&] { return evaluator_.eval_package(request, parameters); }, request);
    }

    void check_refused(const PkgRequest& request) const {
        if (const auto refusal = refusers_.find(request); refusal != refusers_.end())
            throw Unresolvable{{ResolutionError::IncompatiblePackage{request, refusal->second}}};
    }

    void check(const PkgRequest& package, const Demands& demands) {
        for (const PkgRequest& conflict : demands.conflicts)
            if (is_present(conflict))
                throw Unresolvable{{ResolutionError::IncompatiblePackage{conflict, {package.full_text()}}}};

        const auto check_wanted = [&](const PkgRequest& wanted) {
            check_refused(wanted);
            if (holds(demands.conflicts, wanted))
                throw Unresolvable{{ResolutionError::IncompatiblePackage{wanted, {package.id}}}};
        };
        for (const auto& [dependency, is_explicit] : demands.dependencies) {
            if (is_explicit && !is_user_requested(dependency))
                throw Unresolvable{{ResolutionError::ExplicitRequireNotFulfilled{dependency, package}}};
            check_wanted(dependency);
        }
        std::ranges::for_each(demands.bundled, check_wanted);
    }

    void record(const PkgRequest& package, const Demands& demands) {
        for (const PkgRequest& conflict : demands.conflicts)
            if (auto& refusers = refusers_[conflict]; !holds(refusers, package.id))
                refusers.push_back(package.id);
        for (const auto& [dependency, is_explicit] : demands.dependencies)
            add_entry(dependency, RequirementKind::Dependency);
        for (const PkgRequest& bundled : demands.bundled)
            add_entry(bundled, RequirementKind::Bundled);
        append(extensions_, demands.extensions);
        append(recommendations_, demands.recommendations);
        for (const PkgRequest& included : demands.inclusions)
            exclude(included);

        for (const auto& [first, second] : demands.compats) {
            compats_of_[first].push_back(second);
            add_compats_of(first);
        }
        add_compats_of(package);
    }

    /// A compatibility package waits until the package that calls for it is sure to be installed.
    void add_compats_of(const PkgRequest& request) {
        const auto* entry = find_entry(request);
        if (!entry || entry->state != ResolutionEntry::State::Resolved)
            return;
        if (const auto compats = compats_of_.extract(request))
            for (const PkgRequest& compat : compats.mapped())
                if (!find_entry(compat))
                    add_entry(compat, RequirementKind::Dependency);
    }

    bool is_user_requested(const PkgRequest& request) {
        const auto* entry = find_entry(request);
        return configured_.contains(request) ||
               (entry && entry->is_present() && entry->request.source.is_user_requested());
    }

    /// Only a configured package can be optional: by its own setting, or by that of the package it was pulled
    /// in for.
    bool is_optional(const PkgRequest& request) const {
        const PkgRequest* root = &request;
        while (root->source.parent)
            root = root->source.parent.get();
        const auto is_marked = [&](const PkgRequest& package) {
            const auto config = configured_.find(package);
            return config != configured_.end() && config->second->optional;
        };
        return configured_.contains(request) && (is_marked(request) || is_marked(*root));
    }

    void check_extensions() {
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
        for (const ResolutionEntry& entry : entries_) {
            if (entry.state == ResolutionEntry::State::Dropped)
                result.dropped.push_back(entry.request);
            if (!entry.is_present())
                continue;
            result.packages.push_back(entry.request);
            PkgRequestSource& source = result.packages_with_source.emplace_back(entry.request).source;
            if (entry.kind == RequirementKind::User)
                source = {};
            else
                source.kind =
                    entry.kind == RequirementKind::Bundled ? SourceKind::Bundled : SourceKind::Dependency;
        }

        RequestSet reported;
        for (const auto& [request, invert] : recommendations_)
            if (is_present(request) == invert && reported.insert(request).second)
                result.recommendations.push_back({declared(request), invert});
        return result;
    }

    const EvalParameters& base_parameters_;
    PackageEvaluator& evaluator_;
    RequestMap<const PackageConfig*> configured_;
    RequestSet forced_;
    /// Suppressed by the player, or included in another package.
    RequestSet excluded_;

    std::deque<ResolutionEntry> entries_;
    RequestMap<ResolutionEntry*> entry_of_;

    RequestSet preloaded_;
    std::deque<PkgRequest> ready_;
    /// Tasks for the next batch to preload.
    std::vector<PkgRequest> waiting_;

    RequestMap<std::vector<std::string>> refusers_;
    RequestMap<std::vector<PkgRequest>> compats_of_;
    std::vector<PkgRequest> extensions_;
    std::vector<UnfulfilledRecommendation> recommendations_;
};

} // namespace

std::variant<ResolutionResult, ResolutionError> resolve(std::span<const PackageConfig> configured,
                                                        const EvalParameters& base_parameters,
                                                        const config::PackageOverrides& overrides,
                                                        PackageEvaluator& evaluator) {
    try {
        return Resolver{base_parameters, overrides, evaluator}.run(configured);
    } catch (Unresolvable& failure) {
        return std::move(failure.error);
    }
}

} // namespace zorv::pkg
