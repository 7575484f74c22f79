/*
 * Looks for the prompt's files again and again until all are there. start() prepares the timer and
 * begins the first look; look() searches in the background and passes the names to note_found(),
 * which either reports the end or starts the timer for another look.
 */
#include "gui/questions/manual_files_model.h"

#include "gui/qt_text.h"

namespace zorv::gui {

void ManualFilesModel::set_prompt(app::ManualFilesPrompt prompt) {
    prompt_ = std::move(prompt);
    Q_EMIT filesChanged();
}

QVariantList ManualFilesModel::files() const {
    QVariantList rows;
    for (const auto& file : prompt_.files)
        rows.append(QVariantMap{{"filename", to_qt(file.filename)},
                                {"url", to_qt(file.url)},
                                {"request", to_qt(file.req ? file.req->text() : "")}});
    return rows;
}

void ManualFilesModel::start() {
    // Single shot, so the 250 ms count from the end of a look, and a slow search delays the next
    // one instead of overlapping it.
    pause_.setSingleShot(true);
    pause_.setInterval(std::chrono::milliseconds{250});
    pause_.callOnTimeout(this, &ManualFilesModel::look);
    look();
}

void ManualFilesModel::look() {
    // The search works on its own copy of the files, since set_prompt() may replace the prompt
    // meanwhile.
    looking_.start([this, files = prompt_.files](const std::stop_token&) -> BackgroundWork::Finish {
        return
            [this, found = to_qt_list(present_manual_files(downloads_dir(), files))] { note_found(found); };
    });
}

void ManualFilesModel::note_found(const QStringList& found) {
    // exchange() stores the new list and returns the old one, so QML hears only of a real change.
    if (std::exchange(found_, found) != found)
        Q_EMIT foundChanged();
    // With 2 of 3 files found the timer starts again; a prompt without files is complete at the
    // first look.
    if (found.size() == std::ssize(prompt_.files))
        Q_EMIT allFound();
    else
        pause_.start();
}

} // namespace zorv::gui

#include "moc_manual_files_model.cpp"
