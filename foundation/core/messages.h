#pragma once
// The message seam. Core code asks its questions and reports refusals through it; the windows
// install the message-box implementation, tests a scripted one.
#include <QString>

inline const QString kInfoCaption = QStringLiteral("系统提示");
inline const QString kAskCaption = QStringLiteral("信息提醒");

class MessageSeam {
public:
    virtual ~MessageSeam() = default;
    // Information and refusals: icon, OK button.
    virtual void info(const QString& text, const QString& caption) = 0;
    // Questions: Yes and No; true for Yes.
    virtual bool ask(const QString& text, const QString& caption) = 0;
    // The application-wide error box: no icon, OK button.
    virtual void error(const QString& text, const QString& caption) = 0;
    // Questions with a way back: Yes, No and Cancel. A seam without its own three-button box
    // answers as its Yes/No question does.
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(const QString& text, const QString& caption) {
        return ask(text, caption) ? Answer::Yes : Answer::No;
    }
};

void SetMessages(MessageSeam* seam);
MessageSeam& Messages();
inline void ShowInfo(const QString& text, const QString& caption = kInfoCaption) {
    Messages().info(text, caption);
}
inline bool AskYesNo(const QString& text, const QString& caption = kAskCaption) {
    return Messages().ask(text, caption);
}
inline MessageSeam::Answer AskYesNoCancel(const QString& text, const QString& caption = kAskCaption) {
    return Messages().askYesNoCancel(text, caption);
}

// A refusal or a result that carries its specified text.
struct Outcome {
    bool ok = true;
    QString text;
    QString caption = kInfoCaption;
    static Outcome success(const QString& text = {}) { return {true, text, kInfoCaption}; }
    static Outcome refuse(const QString& text, const QString& caption = kInfoCaption) {
        return {false, text, caption};
    }
    explicit operator bool() const { return ok; }
};
