#include "gui/config/config_tabs_model.h"

#include "gui/qt_text.h"

#include <algorithm>

namespace zorv::gui {
namespace {

using Section = ConfigTabsModel::Section;

/// Those with a control for this side, by name.
std::vector<Section> sections_of(const std::vector<plugin::Control>& controls, std::optional<Side> side) {
    std::vector<Section> sections{{"plugin:plugins", "Plugins", "jigsaw"}};
    const auto section_for = [&](const std::string& id) -> Section& {
        const auto tab = "plugin:" + to_qt(id);
        const auto found = std::ranges::find(sections, tab, &Section::tab);
        return found != sections.end() ? *found : sections.emplace_back(Section{tab, id, "box"});
    };

    for (const auto& control : controls) {
        if (std::holds_alternative<plugin::SectionSchema>(control.schema)) {
            auto& section = section_for(control.id);
            section.name = control.name;
            section.icon = control.icon.value_or("box");
        } else if (!control.side || control.side == side) {
            section_for(control.section.value_or("plugins")).controls.push_back(control);
        }
    }
    std::erase_if(sections, [](const Section& section) { return section.controls.empty(); });
    std::ranges::stable_sort(sections, {}, &Section::name);
    return sections;
}

} // namespace

void ConfigTabsModel::start() {
    connect(&controls_, &ControlsModel::edited, this, &ConfigTabsModel::store_settings);
    EditorTab::start();
}

void ConfigTabsModel::follow_draft() {
    const auto& target = draft().target;
    if (!editor().is_loaded() || target.creating)
        return;

    json::Value settings = json::Object{};
    for (const auto& [key, value] : draft().config.instance.extra)
        settings.set(key, value);
    controls_.set_settings(std::move(settings));

    declared_.ask({target.id, target.kind, draft().config.instance.source_plugin});
    if (const auto side = draft().effective(&config::InstanceConfig::type);
        std::exchange(side_, side) != side)
        gather_sections();
}

QVariantList ConfigTabsModel::options() const {
    QVariantList options{make_option("general", "General", "gear"),
                         make_option("content", "Content", "honeycomb"),
                         make_option("launch", "Launch Settings", "play")};
    for (const auto& section : sections_)
        options.append(make_option(section.tab, to_qt(section.name), to_qt(section.icon)));
    return options;
}

void ConfigTabsModel::set_current(const QString& tab) {
    current_ = tab;
    show_current_section();
}

void ConfigTabsModel::gather_sections() {
    const auto declared = declared_.value();
    sections_ = declared ? sections_of(*declared, side_) : std::vector<Section>{};
    show_current_section();
}

void ConfigTabsModel::show_current_section() {
    const auto section = std::ranges::find(sections_, current_, &Section::tab);
    controls_.set_controls(section != sections_.end() ? section->controls : std::vector<plugin::Control>{},
                           side_);
    Q_EMIT changed();
}

void ConfigTabsModel::store_settings() {
    editor().edit([&](ConfigDraft& draft) {
        for (const auto& [key, value] : *controls_.settings().as<json::Object>())
            draft.config.instance.extra[key] = value;
    });
}

} // namespace zorv::gui

#include "moc_config_tabs_model.cpp"
