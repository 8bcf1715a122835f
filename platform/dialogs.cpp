// File filters, default extensions and the scripted dialogs of tests.
#include "platform/dialogs.h"
#include "platform/printer.h"

#include <filesystem>

namespace qvr::ui {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
    std::vector<FileFilter> out;
    if (filter.empty()) return out;
    const std::vector<std::string_view> parts = Split(filter, '|');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string_view description = Trim(parts[i]);
        if (description.ends_with(')')) {
            const std::size_t open = description.rfind('(');
            if (open != std::string_view::npos) description = Trim(description.substr(0, open));
        }
        FileFilter entry{std::string(description), {}};
        for (std::string_view pattern : Split(parts[i + 1], ';'))
            if (!Trim(pattern).empty()) entry.patterns.emplace_back(Trim(pattern));
        if (entry.description.empty() && !entry.patterns.empty()) entry.description = entry.patterns.front();
        out.push_back(std::move(entry));
    }
    return out;
}

std::string QtFileFilter(std::string_view filter) {
    std::string out;
    for (const FileFilter& entry : ParseFileFilter(filter)) {
        if (!out.empty()) out += "\n";
        out += entry.description;
        out += " (";
        for (std::size_t i = 0; i < entry.patterns.size(); ++i) {
            if (i > 0) out += " ";
            out += entry.patterns[i];
        }
        out += ")";
    }
    return out;
}

std::string WithDefaultExtension(std::string_view path, std::string_view ext) {
    std::string out(path);
    const std::size_t slash = out.find_last_of('/');
    const std::string_view name = std::string_view(out).substr(slash == std::string::npos ? 0 : slash + 1);
    if (ext.empty() || name.empty() || name.find('.') != std::string_view::npos) return out;
    out += '.';
    out += ext;
    return out;
}

std::string ScriptedDialogs::LastMessage() const {
    return messages_.empty() ? std::string() : messages_.back().text;
}

void ScriptedDialogs::ClearRecord() {
    messages_.clear();
    fileRequests_.clear();
    printJobs_.clear();
    unanswered_ = 0;
}

MessageAnswer ScriptedDialogs::MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons) {
    messages_.push_back(Message{std::string(text), kind, buttons});
    if (messageAnswers_.empty()) {
        if (buttons != MessageButtons::Ok) ++unanswered_;
        return buttons == MessageButtons::SaveDiscardCancel ? MessageAnswer::Discard : MessageAnswer::Ok;
    }
    const MessageAnswer answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    // A box answers only with a button it has.
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return answer == MessageAnswer::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    case MessageButtons::SaveDiscardCancel:
        return answer == MessageAnswer::Ok ? MessageAnswer::Save : answer;
    }
    return answer;
}

std::optional<std::string> ScriptedDialogs::AnswerFile(FileDialog dialog, const FileDialogRequest& request,
                                                       std::deque<std::optional<std::string>>& answers) {
    fileRequests_.push_back(FileRequest{dialog, request});
    if (answers.empty()) {
        ++unanswered_;
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(answers.front());
    answers.pop_front();
    if (!answer || answer->empty()) return std::nullopt;
    std::filesystem::path path(*answer);
    if (path.is_relative() && !request.initialFolder.empty())
        path = std::filesystem::path(request.initialFolder) / path;
    return WithDefaultExtension(path.string(), request.defaultExtension);
}

std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogRequest& request) {
    return AnswerFile(FileDialog::Open, request, openAnswers_);
}

std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogRequest& request) {
    return AnswerFile(FileDialog::Save, request, saveAnswers_);
}

bool ScriptedDialogs::PrintSetup(Printer& printer) {
    printJobs_.push_back(printer.JobName());
    if (printAnswers_.empty()) {
        ++unanswered_;
        return false;
    }
    const bool print = printAnswers_.front();
    printAnswers_.pop_front();
    return print;
}

}  // namespace qvr::ui
