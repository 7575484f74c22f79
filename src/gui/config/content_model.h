#pragma once

#include "app/ops/settings.h"
#include "gui/config/content_list.h"
#include "gui/config/editor_tab.h"

namespace zorv::gui {

/// The content tab: what an instance or template contains, and what can be done about it.
class ContentModel : public zorv::gui::EditorTab {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zorv::gui::RowList* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ is_loading NOTIFY changed)
    Q_PROPERTY(Origin origin READ origin WRITE set_origin NOTIFY changed)
    /// Empty for any.
    Q_PROPERTY(QString type READ type WRITE set_type NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE set_search NOTIFY changed)
    /// The `resolution_error_view` of the last update, if that failed.
    Q_PROPERTY(QVariant resolutionError READ resolution_error NOTIFY resolutionErrorChanged)

public:
    /// `ContentFilter::Origin` under names that QML can compare with.
    enum Origin {
        Configured = static_cast<int>(ContentFilter::Origin::Configured),
        Dependencies = static_cast<int>(ContentFilter::Origin::Dependencies),
        All = static_cast<int>(ContentFilter::Origin::All),
    };
    Q_ENUM(Origin)

    Q_INVOKABLE void toggleExpanded(const QString& name) { list_.toggle_expanded(name.toStdString()); }
    Q_INVOKABLE void remove(const QString& request);
    Q_INVOKABLE void browse();
    Q_INVOKABLE void updatePackages();
    Q_INVOKABLE void updateModpack();

Q_SIGNALS:
    void resolutionErrorChanged();

private:
    void follow_draft() override;

    RowList* rows() { return &list_.rows(); }
    bool is_loading() const { return loading_; }
    Origin origin() const { return static_cast<Origin>(list_.filter().origin); }
    void set_origin(Origin origin);
    QString type() const;
    void set_type(const QString& type);
    QString search() const;
    void set_search(const QString& search);
    QVariant resolution_error() const;

    void change_filter(const std::function<void(ContentFilter&)>& change);
    void gather();
    void gather_now();
    void take_details();
    void take_failures();
    /// Warns if there are any.
    bool has_unsaved_changes();

    bool loading_ = true;
    bool gathering_ = false;
    std::vector<ContentItem> items_;
    /// Kept across requests, so that removing one package does not send the others back to loading.
    PackageDetails details_;
    ContentList list_;
    Query<app::FetchInstanceLockfile> locked_{*this, [this] { gather(); }};
    Query<app::FetchInstanceAddons> files_{*this, [this] { gather(); }};
    Query<app::FetchPackages> packages_{*this, [this] { take_details(); }};
    Query<app::FetchLauncherData> launcher_data_{*this, [this] { Q_EMIT resolutionErrorChanged(); }};
};

} // namespace zorv::gui
