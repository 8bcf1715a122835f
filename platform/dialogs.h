// The modal dialogs behind one interface (Dialogs): message boxes, the open
// and save file dialogs and the print dialog; QtDialogs shows them,
// ScriptedDialogs answers them from a queue for tests and never blocks.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QWidget;

namespace qvr::ui {

class Printer;

enum class MessageKind { Information, Warning, Error, Confirmation };
// SaveDiscardCancel: the question before unsaved changes would be lost.
enum class MessageButtons { Ok, OkCancel, SaveDiscardCancel };
enum class MessageAnswer { Ok, Cancel, Save, Discard };

struct FileDialogRequest {
    // Pairs of description and patterns separated by '|', as "QVR(*.qvr)|*.qvr"
    // or "Problems (*.qvr)|*.qvr|All files (*.*)|*.*".
    std::string filter;
    std::string initialFolder;
    std::string fileName;          // proposed name
    std::string defaultExtension;  // without the dot; added to a name typed without one
    std::string title;             // empty: the dialog's own
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box; Ok when it has only an OK button.
    virtual MessageAnswer MessageBox(std::string_view text, MessageKind kind = MessageKind::Information,
                                     MessageButtons buttons = MessageButtons::Ok) = 0;
    // The chosen file as a full path, or nothing when cancelled.
    [[nodiscard]] virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
    [[nodiscard]] virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
    // The print dialog on this printer (which it may set up: device, paper);
    // true when the user asks to print.
    [[nodiscard]] virtual bool PrintSetup(Printer& printer) = 0;
};

// One description and its patterns of a filter.
struct FileFilter {
    std::string description;            // "QVR"
    std::vector<std::string> patterns;  // {"*.qvr"}
};
// Splits "QVR(*.qvr)|*.qvr"; a trailing "(...)" of a description is dropped
// (the patterns say it). A last description without patterns is ignored.
[[nodiscard]] std::vector<FileFilter> ParseFileFilter(std::string_view filter);
// The Qt form of the filter: "QVR (*.qvr)", one filter a line.
[[nodiscard]] std::string QtFileFilter(std::string_view filter);
// path with ".ext" added when its file name has no extension (and ext is not empty).
[[nodiscard]] std::string WithDefaultExtension(std::string_view path, std::string_view ext);

// The real dialogs, on top of the active window.
class QtDialogs final : public Dialogs {
public:
    MessageAnswer MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons) override;
    // The message box as MessageBox runs it: the program's texts carry their
    // own line breaks, so the box is as wide as the longest line and never
    // wraps one (unless it is wider than the screen).
    [[nodiscard]] static std::unique_ptr<QDialog> MakeMessageBox(std::string_view text, MessageKind kind,
                                                                 MessageButtons buttons, QWidget* parent);
    [[nodiscard]] std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    [[nodiscard]] std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    [[nodiscard]] bool PrintSetup(Printer& printer) override;
};

// Answers queued by a test, in order; what is asked is recorded. With no
// answer queued: a message box answers Ok (the question of unsaved changes
// Discard), a file dialog and the print dialog are cancelled, and the
// request counts as unanswered.
class ScriptedDialogs final : public Dialogs {
public:
    struct Message {
        std::string text;
        MessageKind kind;
        MessageButtons buttons;
    };
    enum class FileDialog { Open, Save };
    struct FileRequest {
        FileDialog dialog;
        FileDialogRequest request;
    };

    void QueueMessageAnswer(MessageAnswer answer) { messageAnswers_.push_back(answer); }
    // The name the user picks or types (nothing: Cancel). As the real dialog
    // does, a relative name is taken in the request's initial folder and the
    // default extension is added to a name without one.
    void QueueOpenFile(std::optional<std::string> name) { openAnswers_.push_back(std::move(name)); }
    void QueueSaveFile(std::optional<std::string> name) { saveAnswers_.push_back(std::move(name)); }
    void QueuePrintSetup(bool print) { printAnswers_.push_back(print); }

    [[nodiscard]] const std::vector<Message>& Messages() const { return messages_; }
    // The text of the last message box, empty when none was shown.
    [[nodiscard]] std::string LastMessage() const;
    [[nodiscard]] const std::vector<FileRequest>& FileRequests() const { return fileRequests_; }
    [[nodiscard]] int PrintSetups() const { return static_cast<int>(printJobs_.size()); }
    // The printer's job name at each print dialog, in order.
    [[nodiscard]] const std::vector<std::string>& PrintJobs() const { return printJobs_; }
    [[nodiscard]] int Unanswered() const { return unanswered_; }
    // Forgets the record (not the queued answers).
    void ClearRecord();

    MessageAnswer MessageBox(std::string_view text, MessageKind kind = MessageKind::Information,
                             MessageButtons buttons = MessageButtons::Ok) override;
    [[nodiscard]] std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
    [[nodiscard]] std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
    [[nodiscard]] bool PrintSetup(Printer& printer) override;

private:
    std::optional<std::string> AnswerFile(FileDialog dialog, const FileDialogRequest& request,
                                          std::deque<std::optional<std::string>>& answers);

    std::deque<MessageAnswer> messageAnswers_;
    std::deque<std::optional<std::string>> openAnswers_;
    std::deque<std::optional<std::string>> saveAnswers_;
    std::deque<bool> printAnswers_;
    std::vector<Message> messages_;
    std::vector<FileRequest> fileRequests_;
    std::vector<std::string> printJobs_;
    int unanswered_ = 0;
};

}  // namespace qvr::ui
