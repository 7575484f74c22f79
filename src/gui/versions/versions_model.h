#pragma once

#include "app/ops/plugin_results.h"
#include "gui/state/query.h"
#include "gui/versions/version_index.h"

namespace zorv::gui {

struct VersionCell;

/// The catalogue of game versions: searched, filtered, sorted and paged, each one press from being played.
class VersionsModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString search READ search WRITE set_search NOTIFY filterChanged)
    Q_PROPERTY(QStringList types READ types WRITE set_types NOTIFY filterChanged)
    Q_PROPERTY(QStringList loaders READ loaders WRITE set_loaders NOTIFY filterChanged)
    Q_PROPERTY(Installation installed READ installed WRITE set_installed NOTIFY filterChanged)
    Q_PROPERTY(Order sort READ sort WRITE set_sort NOTIFY filterChanged)
    Q_PROPERTY(bool narrowed READ is_narrowed NOTIFY filterChanged)
    Q_PROPERTY(int pageSize READ page_size CONSTANT)
    Q_PROPERTY(int page READ page WRITE set_page NOTIFY cellsChanged)
    Q_PROPERTY(int pageCount READ page_count NOTIFY cellsChanged)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY cellsChanged)
    Q_PROPERTY(bool empty READ is_empty NOTIFY cellsChanged)
    Q_PROPERTY(bool loading READ is_loading NOTIFY cellsChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY cellsChanged)

public:
    /// `InstalledFilter` and `VersionSort` under names that QML can compare with.
    enum Installation {
        AllVersions = static_cast<int>(InstalledFilter::All),
        InstalledOnly = static_cast<int>(InstalledFilter::Installed),
        NotInstalled = static_cast<int>(InstalledFilter::NotInstalled),
    };
    Q_ENUM(Installation)
    enum Order {
        Newest = static_cast<int>(VersionSort::Newest),
        Oldest = static_cast<int>(VersionSort::Oldest),
        ByName = static_cast<int>(VersionSort::Name),
    };
    Q_ENUM(Order)
    /// Where a version stands, as its card shows it.
    /// `NeedsPlugin`: a loader variant that no plugin provides, which would launch as plain Minecraft.
    /// `LoaderMissing`: a loader variant whose base is installed, and whose loader its first launch installs.
    enum Stage { Missing, Installing, Installed, Damaged, NeedsPlugin, LoaderMissing };
    Q_ENUM(Stage)

    static constexpr int page_size() { return 18; }

    QString search() const;
    void set_search(const QString& text);
    QStringList types() const;
    void set_types(const QStringList& types);
    QStringList loaders() const;
    void set_loaders(const QStringList& ids);
    Installation installed() const { return static_cast<Installation>(filter_.installed); }
    void set_installed(Installation filter);
    Order sort() const { return static_cast<Order>(filter_.sort); }
    void set_sort(Order order);
    /// Whether a filter other than the search is set.
    bool is_narrowed() const;

    int page() const { return std::min(page_, page_count() - 1); }
    void set_page(int page);
    int page_count() const;
    /// Always a whole page of `VersionCell`s, so that typing only changes cards and never builds any.
    QVariantList cells() const;
    bool is_empty() const { return selection_.empty(); }
    /// Only until there is something to show: cards stay while their statuses are fetched again.
    bool is_loading() const;
    /// Why there is no catalogue.
    QString failure() const;

    /// Plays, installs or repairs the version in a cell, or shows the plugins for a loader that none
    /// provides.
    Q_INVOKABLE void act(int cell);
    /// Keeps the order.
    Q_INVOKABLE void resetFilters();
    Q_INVOKABLE void retry() { index_.refresh(); }

Q_SIGNALS:
    void filterChanged();
    void cellsChanged();

private:
    struct Install {
        std::string version;
        /// It still shows as under way until the statuses say what came of it.
        bool ended = false;
    };

    void start() override;
    void follow_installs();
    template <class Value>
    void change_filter(Value VersionFilter::*part, Value value);
    void apply(VersionFilter filter);
    void select();

    const app::VersionCatalogEntry* entry_in(int cell) const;
    app::VersionStatus status(const app::VersionCatalogEntry& entry) const;
    std::span<const Loader> provided_loaders() const;
    bool is_installing(const app::VersionCatalogEntry& entry) const;
    bool is_loader_missing(const app::VersionCatalogEntry& entry) const;
    VersionCell cell_for(const app::VersionCatalogEntry& entry) const;

    VersionFilter filter_;
    int page_ = 0;
    std::map<app::RunId, Install> installs_;
    std::vector<const app::VersionCatalogEntry*> selection_;
    /// Keeps the entries of the selection alive.
    std::shared_ptr<const VersionIndex> selected_from_;
    Query<FetchVersionIndex> index_{*this, [this] { select(); }};
    Query<app::FetchVersionStatuses> statuses_{*this, [this] { select(); }};
    Query<app::FetchSupportedLoaders> loaders_{*this, [this] { select(); }};
};

/// What one cell of the versions page shows. A cell beyond the last version has no name.
struct VersionCell {
    Q_GADGET
    QML_VALUE_TYPE(versionCell)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString baseVersion MEMBER base_version)
    Q_PROPERTY(QString loader MEMBER loader)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(zorv::gui::VersionsModel::Stage state MEMBER state)
    Q_PROPERTY(bool local MEMBER local)

public:
    QString name{};
    QString base_version{};
    QString loader = QString::fromStdString(Loader{Loader::Vanilla}.id());
    QString type{};
    VersionsModel::Stage state = VersionsModel::Missing;
    bool local = false;
};

} // namespace zorv::gui
