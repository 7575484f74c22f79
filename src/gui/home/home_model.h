#pragma once

#include "app/ops/items.h"
#include "app/ops/plugin_results.h"
#include "gui/state/query.h"
#include "gui/state/row_list.h"

namespace zorv::gui {

/// The instances or templates that pass the home page's filters, and the one that is selected.
class HomeModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsTemplates MEMBER shows_templates_ NOTIFY filterChanged)
    Q_PROPERTY(bool clientOnly MEMBER client_only_ NOTIFY filterChanged)
    Q_PROPERTY(QString search MEMBER search_ NOTIFY filterChanged)
    /// Rows of { name, icon, side, loader, version, plugin, selected }, and whether no plugin provides the
    /// loader. The last card `creates` a new item.
    Q_PROPERTY(zorv::gui::RowList* cards READ cards CONSTANT)
    Q_PROPERTY(bool loading READ is_loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    /// The tab has items, but none passes the filters.
    Q_PROPERTY(bool allFilteredOut READ is_all_filtered_out NOTIFY changed)

public:
    RowList* cards() { return &cards_; }
    bool is_loading() const { return !items_.value() && !items_.error(); }
    QString error() const;
    bool is_all_filtered_out() const { return shown_.empty() && !listed().empty(); }

    /// Selects a card, or opens it if it is selected already.
    Q_INVOKABLE void press(int card);
    /// One of "instance", "template", "import" and "migrate".
    Q_INVOKABLE void add(const QString& what);
    Q_INVOKABLE void reload() { items_.refresh(); }

Q_SIGNALS:
    void filterChanged();
    void changed();

private:
    void start() override;
    std::span<const app::ItemInfo> listed() const;
    const app::ItemInfo* selection() const;
    bool is_selected(const app::ItemInfo& item) const { return selection() && *selection() == item; }
    void follow_selection();
    void open(const app::ItemInfo& item);
    void rebuild();
    std::span<const Loader> provided_loaders() const;

    bool shows_templates_ = false;
    bool client_only_ = false;
    QString search_;
    std::vector<app::ItemInfo> shown_;
    RowList cards_{{{"title", QString{}},
                    {"itemIcon", QString{}},
                    {"sourcePlugin", QString{}},
                    {"selected", false},
                    {"creates", false},
                    {"gameSide", QString{}},
                    {"loaderName", QString{}},
                    {"loaderMissing", false},
                    {"gameVersion", QString{}}}};
    Query<app::FetchItems> items_{*this, [this] {
                                      follow_selection();
                                      rebuild();
                                  }};
    Query<app::FetchSupportedLoaders> loaders_{*this, [this] { rebuild(); }};
};

} // namespace zorv::gui
