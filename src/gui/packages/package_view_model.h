#pragma once

#include "app/ops/packages.h"
#include "app/ops/plugin_results.h"
#include "gui/state/query.h"
#include "gui/state/row_list.h"

namespace zorv::gui {

/// One package in full. Until its details have come it is shown as a package that says nothing of itself.
class PackageViewModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString request READ request WRITE set_request NOTIFY detailsChanged REQUIRED)
    Q_PROPERTY(bool loaded READ is_loaded NOTIFY detailsChanged)
    Q_PROPERTY(QString error READ error NOTIFY detailsChanged)
    /// The whole chain beneath `error`, where it says more.
    Q_PROPERTY(QString errorDetails READ error_details NOTIFY detailsChanged)
    /// { title, summary, icon, banner, loaders }
    Q_PROPERTY(QVariantMap header READ header NOTIFY detailsChanged)
    Q_PROPERTY(QString description READ description NOTIFY detailsChanged)
    Q_PROPERTY(bool descriptionIsHtml READ description_is_html NOTIFY detailsChanged)
    Q_PROPERTY(QStringList gallery READ gallery NOTIFY detailsChanged)
    Q_PROPERTY(QVariantList facts READ facts NOTIFY detailsChanged)
    /// As `repository_badge` gives it; undefined when the request names no repository.
    Q_PROPERTY(QVariant repository READ repository NOTIFY repositoryChanged)
    Q_PROPERTY(zorv::gui::RowList* versions READ versions CONSTANT)
    Q_PROPERTY(bool loadingVersions READ is_loading_versions NOTIFY versionsChanged)
    Q_PROPERTY(QString versionsError READ versions_error NOTIFY versionsChanged)

public:
    QString request() const;
    void set_request(const QString& text);
    bool is_loaded() const { return details_.value() != nullptr; }
    QString error() const;
    QString error_details() const;
    QVariantMap header() const;
    QString description() const;
    bool description_is_html() const;
    QStringList gallery() const;
    QVariantList facts() const;
    QVariant repository() const;
    RowList* versions() { return &version_rows_; }
    bool is_loading_versions() const { return versions_.loading(); }
    QString versions_error() const;

    // These open the install dialog.
    Q_INVOKABLE void installVersion(const QString& version);
    Q_INVOKABLE void installLatestStable();

Q_SIGNALS:
    void detailsChanged();
    void repositoryChanged();
    void versionsChanged();

private:
    const pkg::PackageMetadata& meta() const;
    void take_versions();

    PkgRequest request_;
    RowList version_rows_;
    Query<app::Toasted<app::FetchPackageDetails>> details_{*this, [this] { Q_EMIT detailsChanged(); }};
    Query<app::FetchPackageContentVersions> versions_{*this, [this] { take_versions(); }};
    Query<app::FetchRepositoryMetadata> repositories_{*this, [this] { Q_EMIT repositoryChanged(); }};
};

} // namespace zorv::gui
