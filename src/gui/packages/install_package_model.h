#pragma once

#include "app/ops/packages.h"
#include "gui/state/query.h"
#include "gui/state/row_list.h"

namespace zorv::gui {

/// Where a package is to go: into an instance or a template or, for a modpack, into a new instance.
class InstallPackageModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString request READ request WRITE set_request NOTIFY changed REQUIRED)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString versionText READ version_text NOTIFY changed)
    /// Whether it is known yet what kind of package it is.
    Q_PROPERTY(bool loaded READ is_loaded NOTIFY changed)
    Q_PROPERTY(bool modpack READ is_modpack NOTIFY changed)
    Q_PROPERTY(bool loading READ is_loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    /// The whole chain beneath `error`, where it says more.
    Q_PROPERTY(QString errorDetails READ error_details NOTIFY changed)
    Q_PROPERTY(Tab tab READ tab WRITE set_tab NOTIFY changed)
    /// Those of the tab: { name, picture }.
    Q_PROPERTY(zorv::gui::RowList* targets READ targets CONSTANT)
    /// An index into `targets`, or -1.
    Q_PROPERTY(int selected READ selected WRITE select NOTIFY changed)
    Q_PROPERTY(QString newId READ new_id WRITE set_new_id NOTIFY changed)
    Q_PROPERTY(bool checking READ is_checking NOTIFY changed)
    /// Why the package does not suit the selected target; empty if it does, or if that is not known.
    Q_PROPERTY(QString incompatibility READ incompatibility NOTIFY changed)
    Q_PROPERTY(bool installing READ is_installing NOTIFY changed)
    Q_PROPERTY(bool canInstall READ can_install NOTIFY changed)
    /// What the package's repository warns of, as `flag_tags` gives it.
    Q_PROPERTY(QVariantList flags READ flags NOTIFY changed)

public:
    enum Tab { NewInstance, Instances, Templates };
    Q_ENUM(Tab)

    QString request() const;
    void set_request(const QString& text);
    QString title() const;
    QString version_text() const;
    bool is_loaded() const { return details_.value() != nullptr; }
    bool is_modpack() const;
    bool is_loading() const;
    QString error() const;
    QString error_details() const;

    Tab tab() const { return chosen_tab_.value_or(is_modpack() ? NewInstance : Instances); }
    void set_tab(Tab tab);
    RowList* targets() { return &targets_; }
    int selected() const;
    void select(int index);
    QString new_id() const;
    /// Stores what an id may hold of `text`.
    void set_new_id(const QString& text);

    bool is_checking() const { return compatibility_.input() && compatibility_.loading(); }
    QString incompatibility() const;
    bool is_installing() const { return installing_; }
    bool can_install() const;
    Q_INVOKABLE void install();
    QVariantList flags() const;

Q_SIGNALS:
    void changed();

private:
    std::span<const app::ItemInfo> items() const;
    void refresh();

    PkgRequest request_;
    std::optional<Tab> chosen_tab_;
    RowList targets_;
    std::string new_id_;
    bool installing_ = false;
    Query<app::Toasted<app::FetchPackageDetails>> details_{*this, [this] { refresh(); }};
    Query<app::FetchItems> items_{*this, [this] { refresh(); }};
    /// Its input is the selection.
    Query<app::CheckPackageCompatability> compatibility_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
