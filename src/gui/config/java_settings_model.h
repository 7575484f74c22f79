#pragma once

#include "app/ops/plugin_results.h"
#include "gui/background_work.h"
#include "gui/config/editor_tab.h"

namespace zorv::gui {

/// The Java that runs the game: a kind, or the path of an installation.
class JavaSettingsModel : public zorv::gui::EditorTab {
    Q_OBJECT
    QML_ELEMENT
    /// As from `show_setting`. The empty text stands for any path.
    Q_PROPERTY(zorv::gui::ShownSetting choice READ choice NOTIFY changed)
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(bool custom READ is_custom NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(bool pathMissing READ is_path_missing NOTIFY changed)

public:
    /// Null inherits.
    Q_INVOKABLE void choose(const QVariant& choice);
    Q_INVOKABLE void setPath(const QString& path);

private:
    void follow_draft() override;

    const std::optional<std::string>& java() const { return draft().config.instance.launch.java; }
    void set_java(std::optional<std::string> java);
    bool is_kind(const std::string& text) const;

    ShownSetting choice() const;
    QVariantList options() const;
    bool is_custom() const { return java() && (typing_ || !is_kind(*java())); }
    QString path() const;
    bool is_path_missing() const { return path_missing_; }

    /// A path stays one when it happens to spell a kind on the way, as "system32" does.
    bool typing_ = false;
    bool path_missing_ = false;
    BackgroundWork path_check_;
    Query<app::FetchJavaTypes> plugin_kinds_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
