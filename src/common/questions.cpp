#include "common/questions.h"

#include "base/error.h"
#include "base/parallel.h"

namespace zorv {

bool Questions::prompt_yes_no(bool default_answer, const MessageContents&, const std::stop_token&) {
    return default_answer;
}

std::string Questions::prompt_password(const MessageContents&, const std::stop_token&) {
    throw Error{"No password prompt available"};
}

std::string Questions::prompt_new_password(const MessageContents& question, const std::stop_token& stop) {
    return prompt_password(question, stop);
}

void Questions::prompt_manual_files(const std::vector<ManualFile>& files, const std::stop_token& stop) {
    const auto folder = downloads_dir();
    while (present_manual_files(folder, files).size() < files.size())
        pause_for(std::chrono::milliseconds{100}, stop);
}

} // namespace zorv
