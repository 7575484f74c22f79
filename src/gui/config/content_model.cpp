/*
 * Feeds the content tab from the draft, the lock file, the addon files and the package details.
 * `follow_draft` asks for what belongs to the instance, and each answer about the lock file or the
 * files leads through `gather` to `gather_now`, which joins the items and asks for their packages.
 * `take_details` then hands both to the list. Edits go through the editor, whose change signal
 * leads back to `follow_draft`, while updates run on the backend.
 */
#include "gui/config/content_model.h"

#include "app/ops/item_changes.h"
#include "app/ops/versions.h"
#include "gui/config/resolution_error_view.h"
#include "gui/qt_text.h"
#include "gui/state/front_state.h"

namespace zorv::gui {
namespace {

// An error counts as an answer too, so a failed fetch ends the loading state and is then treated
// as an empty result.
template <class Op>
bool has_answered(const Query<Op>& query) {
    return query.value() || query.error();
}

template <class Op>
const app::ResultOf<Op>& value_or_empty(const Query<Op>& query) {
    // Static, because the function returns a reference that must outlive the call.
    static const app::ResultOf<Op> empty;
    return query.value() ? *query.value() : empty;
}

} // namespace

void ContentModel::follow_draft() {
    // This runs after every change of the draft, and without the unique connection each run would
    // add another call of `take_failures` per signal.
    connect(&front(),
            &FrontState::packageFailuresChanged,
            this,
            &ContentModel::take_failures,
            Qt::UniqueConnection);
    take_failures();
    if (const auto& id = draft().target.id; id && draft().is_instance()) {
        locked_.ask({*id});
        files_.ask({*id});
        launcher_data_.ask({});
    }
    gather();
}

// The configuration, the lock file and the files often arrive together, and one look at them all serves.
void ContentModel::gather() {
    // Only the first call of a burst queues a run. The later ones find the flag set and rely on
    // the run that is already waiting.
    if (!std::exchange(gathering_, true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the work, so that a call made during it queues a fresh run
                // instead of being lost.
                gathering_ = false;
                gather_now();
            },
            Qt::QueuedConnection);
}

void ContentModel::gather_now() {
    // Without the lock file, every package would flash up as missing and every file as loose.
    loading_ =
        editor().is_loading() || (draft().is_instance() && !(has_answered(locked_) && has_answered(files_)));
    if (!loading_) {
        items_ = gather_content(draft(), value_or_empty(locked_), value_or_empty(files_));
        const app::FetchPackages wanted{requests_of(items_)};
        // If the same packages were already asked for, the items are shown at once with the
        // details in hand, as when only their flags have changed. Otherwise the list waits for
        // `take_details`.
        if (packages_.input() && *packages_.input() == wanted)
            list_.show(items_, details_);
        else
            packages_.ask(wanted);
    }
    Q_EMIT changed();
}

// A template, or an instance without an id, gets an empty map, which also clears messages left in
// the list.
void ContentModel::take_failures() {
    const auto& id = draft().target.id;
    list_.set_failures(id && draft().is_instance() ? front().package_failures(*id)
                                                   : FrontState::PackageFailures{});
}

void ContentModel::take_details() {
    if (const auto fetched = packages_.value())
        details_ = *fetched;
    else if (const auto* error = packages_.error())
        for (const auto& request : packages_.input()->requests)
            details_.emplace(request, *error);
    list_.show(items_, details_);
}

void ContentModel::remove(const QString& request) {
    editor().edit(
        [&](ConfigDraft& draft) { draft.remove_package(PkgRequest::parse(request.toStdString())); });
}

void ContentModel::browse() {
    if (has_unsaved_changes())
        return;

    const auto& settings = editor().resolved();
    // Taken from the resolved settings and not from the draft.
    const auto loader = settings.get_loader(Side::Client).value_or(config::LoaderRequirement{}).loader;
    const auto instance = draft().is_instance() ? draft().target.id : std::nullopt;
    // Holds the loader and the instance by value, because it may run after `browse` has returned.
    const auto open = [this, loader, instance](const std::optional<std::string>& version) {
        PackageBrowsePreset preset{.loader = loader, .instance_id = instance};
        if (version)
            preset.minecraft_versions = {*version};
        front().navigate(route::PackageBrowse{std::move(preset)});
    };
    if (!settings.instance.version)
        return open(std::nullopt);
    // The setting may be a word such as "latest", which has to become a concrete version first. If
    // that fails, the browser opens without a version.
    backend().run(app::CanonicalizeVersion{*settings.instance.version, instance},
                  this,
                  [open](const auto& outcome) { open(outcome.value ? *outcome.value : std::nullopt); });
}

void ContentModel::updatePackages() {
    if (!has_unsaved_changes())
        backend().run(app::UpdateInstance{.id = draft().id, .mode = app::UpdateMode::Packages});
}

void ContentModel::updateModpack() {
    backend().run(app::UpdateInstance{.id = draft().id, .mode = app::UpdateMode::Modpack});
}

bool ContentModel::has_unsaved_changes() {
    if (editor().has_changes())
        front().push_toast(Toast::unsaved_changes());
    return editor().has_changes();
}

// The list gives out its filter as const, so a copy is changed and put back, which also filters
// the rows anew. The signal makes QML read origin, type and search again.
void ContentModel::change_filter(const std::function<void(ContentFilter&)>& change) {
    auto filter = list_.filter();
    change(filter);
    list_.set_filter(std::move(filter));
    Q_EMIT changed();
}

void ContentModel::set_origin(Origin origin) {
    change_filter([&](ContentFilter& filter) { filter.origin = static_cast<ContentFilter::Origin>(origin); });
}

QString ContentModel::type() const {
    const auto& type = list_.filter().type;
    return to_qt(type ? to_string(*type) : "");
}

void ContentModel::set_type(const QString& type) {
    change_filter([&](ContentFilter& filter) { filter.type = parse_package_type(type.toStdString()); });
}

QString ContentModel::search() const {
    return to_qt(list_.filter().search);
}

void ContentModel::set_search(const QString& search) {
    change_filter([&](ContentFilter& filter) { filter.search = search.toStdString(); });
}

QVariant ContentModel::resolution_error() const {
    const auto& errors = value_or_empty(launcher_data_).last_resolution_errors;
    const auto found = errors.find(draft().target.id.value_or(""));
    return found == errors.end() ? QVariant{} : resolution_error_view(found->second);
}

} // namespace zorv::gui

#include "moc_content_model.cpp"
