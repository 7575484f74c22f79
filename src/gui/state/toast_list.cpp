/*
 * Builds toasts and keeps them in a list model with two uses. A list made with `on_show` takes
 * them through `push`, gives each a deadline and has one timer call `expire` at the nearest. The
 * bell's list takes them through `keep`, which puts errors first and merges repeats. Both put a
 * toast into the language of the moment as it comes in, and `retell` changes it later. Toasts are
 * addressed by id, since their rows shift as others come and go.
 */
#include "gui/state/toast_list.h"

#include "app/operation.h"
#include "gui/qt_text.h"
#include "gui/theme/ui_language.h"

#include <QLocale>

#include <algorithm>

namespace zorv::gui {

namespace {

/// Its texts in the language of the moment, where it knows them as window texts.
Toast told_now(Toast toast) {
    if (toast.saying)
        toast.text = QString::fromStdString(window_text(*toast.saying, UiLanguage::instance().is_persian()));
    return toast;
}

/// A stack trace's frame stays on the line of its "at", indented, when the line wraps: no break is taken
/// after the indent or after "at", which would leave either alone on a line.
QString with_frames_kept(const QString& text) {
    QStringList lines = text.split('\n');
    for (auto& line : lines) {
        // Counts the leading spaces and tabs; a line of nothing else gives its full length and is
        // passed over below.
        const auto indent = static_cast<qsizetype>(
            std::ranges::find_if(line, [](QChar c) { return c != ' ' && c != '\t'; }) - line.begin());
        if (!QStringView{line}.mid(indent).startsWith(u"at "))
            continue;
        // A tab becomes four no-break spaces, so "\tat foo" turns into four of them, "at", one
        // more and "foo". The 3 skipped below is the length of "at ".
        QString kept;
        for (const QChar c : QStringView{line}.left(indent))
            kept += QString(c == '\t' ? 4 : 1, QChar{0xa0});
        line = kept + "at" + QChar{0xa0} + line.mid(indent + 3);
    }
    return lines.join('\n');
}

// Leaves out the action, as a `std::function` cannot be compared; the label has to tell two
// actions apart.
bool same(const Toast& one, const Toast& other) {
    return one.kind == other.kind && one.text == other.text && one.cause == other.cause &&
           one.detail == other.detail && one.action_label == other.action_label;
}

/// When it came, the time alone on its day, and how often where more than once, in the language shown.
QString came_text(const QDateTime& came, int count) {
    const QLocale locale{UiLanguage::instance().is_persian() ? QLocale::Persian : QLocale::English};
    auto text = came.date() == QDate::currentDate() ? locale.toString(came.time(), QLocale::ShortFormat)
                                                    : locale.toString(came, QLocale::ShortFormat);
    if (count > 1)
        text += QString{"  \u00d7"} + locale.toString(count);
    return text;
}

} // namespace

// Splits a report at its "Caused by:" part. From "x", a blank line, "Caused by:", "    0: a" and "
// 1: b" come the text "x", the cause "b" and the whole as detail. Without that part, everything is
// the text.
Toast Toast::warning(std::string_view text) {
    const auto whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QString causes = "\n\nCaused by:\n";
    const auto at = whole.indexOf(causes);
    if (at < 0)
        return {ToastKind::Warning, whole};
    const auto lines = whole.mid(at + causes.size()).split('\n');
    // One cause is indented by four; several are numbered, "    0: ", and their next lines indented by seven.
    const auto starts_cause = [](const QString& line) {
        // More than seven characters means that there is text after the number, and keeps
        // `line[4]` in range.
        return line.size() > 7 && line[4].isDigit() && line.mid(5, 2) == ": ";
    };
    const bool numbered = starts_cause(lines.front());
    // Searches back from the last line for the start of the last numbered cause, so that its
    // further lines are kept. It can stop at 0 unchecked, since `numbered` says that a cause
    // starts there.
    auto first = numbered ? lines.size() - 1 : 0;
    while (first > 0 && !starts_cause(lines[first]))
        --first;
    QStringList innermost;
    for (auto line = first; line < lines.size(); ++line)
        innermost.append(lines[line].mid(numbered ? 7 : 4));
    Toast toast{ToastKind::Warning, whole.left(at)};
    toast.cause = innermost.join('\n');
    toast.detail = whole;
    return toast;
}

Toast Toast::warning(const Error& failure) {
    Toast toast{ToastKind::Warning, to_qt(failure.message())};
    toast.cause = to_qt(app::cause_sentence(failure));
    // With a single message there is no chain to unfold, so the detail stays empty.
    if (failure.chain().size() > 1)
        toast.detail = to_qt(failure.report());
    return toast;
}

std::chrono::milliseconds display_time(ToastKind kind) {
    using namespace std::chrono_literals;
    switch (kind) {
    case ToastKind::Info: return 5s;
    case ToastKind::Success: return 3s;
    case ToastKind::Warning:
    case ToastKind::Error: return 8s;
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return 5s;
}

ToastList::ToastList(bool on_show)
    : clock_{[] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      }},
      on_show_{on_show} {
    // Fires once for the nearest deadline; `expire` then sets it for the next.
    expiry_.setSingleShot(true);
    expiry_.setTimerType(Qt::PreciseTimer);
    connect(&expiry_, &QTimer::timeout, this, [this] { expire(); });
}

uint ToastList::push(Toast toast) {
    toast = told_now(std::move(toast));
    const auto id = next_id_++;
    Entry entry{id, std::move(toast)};
    if (on_show_) {
        const auto time = display_time(entry.toast.kind);
        // Two clocks on purpose: the deadline must not move when the system time is changed, while
        // `ends_at` is wall time for the card.
        entry.deadline = clock_() + time.count();
        entry.ends_at = QDateTime::currentMSecsSinceEpoch() + time.count();
    }
    beginInsertRows({}, rowCount(), rowCount());
    entries_.push_back(std::move(entry));
    endInsertRows();
    Q_EMIT countChanged();
    // Sets the timer anew, since the newcomer may be due first: a success pushed one second after
    // an error ends at 4 s, the error at 8 s.
    if (on_show_)
        expire();
    return id;
}

void ToastList::expire() {
    const auto now = clock_();
    // Backwards, because `remove` shifts the entries behind the one it erases, and those have been
    // looked at already.
    for (std::size_t at = entries_.size(); at-- > 0;)
        if (entries_[at].deadline && *entries_[at].deadline <= now)
            remove(entries_[at].id);
    // An empty deadline sorts before any time, so finding one here means that there is nothing to
    // wait for.
    const auto next = std::ranges::min_element(entries_, {}, &Entry::deadline);
    if (next == entries_.end() || !next->deadline)
        expiry_.stop();
    else
        expiry_.start(std::chrono::milliseconds{std::max<qint64>(0, *next->deadline - now)});
}

void ToastList::keep(uint id, Toast toast) {
    // Comes before the comparison, which is between texts as they are shown.
    toast = told_now(std::move(toast));
    // The same said again is counted, or every launch would add a line that the player cannot tell apart.
    int count = 1;
    if (const auto said =
            std::ranges::find_if(entries_, [&](const Entry& entry) { return same(entry.toast, toast); });
        said != entries_.end()) {
        // Read before `remove`, which invalidates `said`. The place is likewise sought only
        // afterwards.
        count += said->count;
        remove(said->id);
    }
    // Errors first, since they are what the player comes back for.
    const bool is_error = toast.kind == ToastKind::Error;
    // An error goes to the very top, anything else right behind the last error: with two errors
    // and an info kept, a warning gets row 2.
    const auto place = is_error ? entries_.begin() : std::ranges::find_if(entries_, [](const Entry& entry) {
        return entry.toast.kind != ToastKind::Error;
    });
    const auto row = static_cast<int>(place - entries_.begin());
    beginInsertRows({}, row, row);
    entries_.insert(
        place, {.id = id, .toast = std::move(toast), .count = count, .came = QDateTime::currentDateTime()});
    endInsertRows();
    Q_EMIT countChanged();
}

void ToastList::remove(uint id) {
    const auto found = std::ranges::find(entries_, id, &Entry::id);
    if (found == entries_.end())
        return;
    const auto row = static_cast<int>(found - entries_.begin());
    beginRemoveRows({}, row, row);
    entries_.erase(found);
    endRemoveRows();
    Q_EMIT countChanged();
}

// Gives a copy, which stays usable after the toast has gone; an unknown id gives an empty
// function.
std::function<void()> ToastList::action_of(uint id) const {
    const auto found = std::ranges::find(entries_, id, &Entry::id);
    return found == entries_.end() ? std::function<void()>{} : found->toast.action;
}

// Replaces only the texts, so the id, kind, action, deadline and count stay as they were.
void ToastList::retell(bool persian) {
    for (auto& [id, toast, deadline, ends_at, count, came] : entries_) {
        if (toast.retold) {
            auto told = toast.retold(persian);
            toast.text = std::move(told.text);
            toast.detail = std::move(told.detail);
            toast.cause = std::move(told.cause);
            toast.action_label = std::move(told.action_label);
        }
        // Comes second, so a saying decides the text even where `retold` has set one.
        if (toast.saying)
            toast.text = QString::fromStdString(window_text(*toast.saying, persian));
    }
    // Names no roles, so views read all of them again, including the time in `Came`, which is put
    // into words at each reading.
    if (!entries_.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int ToastList::error_count() const {
    return static_cast<int>(
        std::ranges::count(entries_, ToastKind::Error, [](const Entry& entry) { return entry.toast.kind; }));
}

void ToastList::act(uint id) {
    const auto found = std::ranges::find(entries_, id, &Entry::id);
    if (found == entries_.end() || !found->toast.action)
        return;
    // Copied first, as `remove` destroys the entry that holds it. Removing before the call means
    // that a second press finds nothing, and that the action may change the list.
    const auto action = found->toast.action;
    remove(id);
    action();
}

int ToastList::rowCount(const QModelIndex& /*parent*/) const {
    return static_cast<int>(entries_.size());
}

QVariant ToastList::data(const QModelIndex& index, int role) const {
    const auto& [id, toast, deadline, ends_at, count, came] =
        entries_.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Id: return id;
    case Kind: return static_cast<int>(toast.kind);
    case Text: return toast.text;
    case Detail: return toast.detail;
    case ShownDetail: return with_frames_kept(toast.detail);
    case ActionLabel: return toast.action_label;
    case Cause: return toast.cause;
    case EndsAt: return ends_at;
    // Only `keep` sets the time, so a toast on show gives an empty text.
    case Came: return came.isValid() ? came_text(came, count) : QString{};
    default: return {};
    }
}

QHash<int, QByteArray> ToastList::roleNames() const {
    return {{Id, "toastId"},
            {Kind, "kind"},
            {Text, "title"},
            {Detail, "detail"},
            {ShownDetail, "shownDetail"},
            {ActionLabel, "actionLabel"},
            {Cause, "cause"},
            {EndsAt, "endsAt"},
            {Came, "came"}};
}

} // namespace zorv::gui

#include "moc_toast_list.cpp"
