/*
 * Keeps the transfer formats that support one direction, and the id chosen among them, for the
 * forms derived from it. A form calls `offer_formats`, and the query's outcome then runs
 * `rebuild`, which filters the formats and makes the options for QML.
 */
#include "gui/transfer/format_choice.h"

#include "gui/qt_text.h"
#include "gui/state/front_state.h"

#include <algorithm>

namespace zorv::gui {

void FormatChoice::offer_formats(Direction direction) {
    // Set before the query is asked, because `rebuild` filters through this member pointer, which
    // starts as null.
    direction_ = direction;
    formats_.ask({});
}

void FormatChoice::set_format(const QString& id) {
    if (std::exchange(format_, id) != id)
        Q_EMIT formatChanged();
}

// The pointer leads into `offered_`, so it must not be kept across a `rebuild`.
const FormatChoice::Format* FormatChoice::chosen() const {
    const auto found = std::ranges::find(offered_, format_.toStdString(), &Format::id);
    return found == offered_.end() ? nullptr : &*found;
}

bool FormatChoice::require(bool fine, const QString& complaint) const {
    if (!fine)
        front().push_toast(Toast::error(complaint));
    return fine;
}

void FormatChoice::rebuild() {
    offered_.clear();
    if (const auto formats = formats_.value())
        std::ranges::copy_if(*formats, std::back_inserter(offered_), [this](const Format& format) {
            return (format.*direction_).has_value();
        });

    QVariantList options;
    for (const auto& format : offered_)
        options.append(
            QVariantMap{{"value", to_qt(format.id)}, {"label", to_qt(format.name)}, {"icon", "box"}});
    if (std::exchange(options_, options) != options)
        Q_EMIT formatsChanged();
    Q_EMIT loadingChanged();
}

} // namespace zorv::gui

#include "moc_format_choice.cpp"
