#pragma once

#include "app/ops/packages.h"
#include "app/ops/plugin_results.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// A search for packages and the page of it that is shown. Any change to the search returns to its first
/// page.
class PackageBrowseModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// Empty for all of them.
    Q_PROPERTY(QString repository READ repository WRITE set_repository NOTIFY searchChanged)
    Q_PROPERTY(QString text READ text WRITE set_text NOTIFY searchChanged)
    Q_PROPERTY(QString type READ type WRITE set_type NOTIFY searchChanged)
    Q_PROPERTY(QStringList minecraftVersions READ minecraft_versions WRITE set_minecraft_versions NOTIFY
                   searchChanged)
    Q_PROPERTY(QStringList loaders READ loaders WRITE set_loaders NOTIFY searchChanged)
    Q_PROPERTY(QStringList categories READ categories WRITE set_categories NOTIFY searchChanged)
    Q_PROPERTY(bool filtered READ is_filtered NOTIFY searchChanged)
    Q_PROPERTY(int page READ page WRITE set_page NOTIFY searchChanged)

    Q_PROPERTY(bool withoutRepositories READ is_without_repositories NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList repositoryOptions READ repository_choices NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList typeOptions READ type_choices NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList categoryOptions READ category_choices NOTIFY optionsChanged)

    Q_PROPERTY(bool loading READ is_loading NOTIFY statusChanged)
    Q_PROPERTY(QString error READ error NOTIFY statusChanged)
    /// The whole chain beneath `error`, where it says more.
    Q_PROPERTY(QString errorDetails READ error_details NOTIFY statusChanged)
    /// Of the last search that succeeded, as `FoundPackage`s.
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int pageCount READ page_count NOTIFY resultsChanged)
    /// One line for each repository that the last search could not ask, and why; the results are the others'.
    Q_PROPERTY(QString unanswered READ unanswered NOTIFY resultsChanged)

public:
    static constexpr std::uint8_t page_size = 16;

    QString repository() const;
    void set_repository(const QString& id);
    QString text() const;
    void set_text(const QString& text);
    QString type() const;
    void set_type(const QString& id);
    QStringList minecraft_versions() const;
    void set_minecraft_versions(const QStringList& versions);
    QStringList loaders() const;
    void set_loaders(const QStringList& ids);
    QStringList categories() const;
    void set_categories(const QStringList& ids);
    bool is_filtered() const;
    int page() const { return page_; }
    void set_page(int page);

    /// Keeps the repository and the type.
    Q_INVOKABLE void resetFilters();

    bool is_without_repositories() const;
    QVariantList repository_choices() const;
    QVariantList type_choices() const;
    QVariantList category_choices() const;

    bool is_loading() const { return search_.loading(); }
    QString error() const;
    QString error_details() const;
    QVariantList results() const;
    int page_count() const;
    QString unanswered() const;

Q_SIGNALS:
    void searchChanged();
    void optionsChanged();
    void statusChanged();
    void resultsChanged();

private:
    void start() override;
    pkg::RepoMetadata chosen_repository() const;
    void fit_to_repository();
    void search();
    void take_results();

    bool started_ = false;
    std::optional<std::string> repository_;
    PackageSearchParameters wanted_{.count = page_size, .types = {PackageType::Mod}};
    int page_ = 0;
    std::shared_ptr<const app::SearchedPage> found_;
    Query<app::FetchRepositoryMetadata> repositories_{*this, [this] { Q_EMIT optionsChanged(); }};
    Query<app::SearchPackages> search_{*this, [this] { take_results(); }};
};

/// A package that a search found, as its card on the page of results takes it.
struct FoundPackage {
    Q_GADGET
    QML_VALUE_TYPE(foundPackage)
    Q_PROPERTY(QString request MEMBER request)
    /// As `package_card` gives it, or undefined where the search told nothing of it.
    Q_PROPERTY(QVariant preview MEMBER preview)

public:
    QString request{};
    QVariant preview{};
};

} // namespace zorv::gui
