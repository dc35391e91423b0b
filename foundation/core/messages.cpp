#include "messages.h"
#include <cstdio>

namespace {
// Until a window layer installs its boxes, messages go to standard error and questions say No.
class ConsoleMessages : public MessageSeam {
public:
    void info(const QString& text, const QString& caption) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
    }
    bool ask(const QString& text, const QString& caption) override {
        std::fprintf(stderr, "[%s] %s (no)\n", qPrintable(caption), qPrintable(text));
        return false;
    }
    void error(const QString& text, const QString& caption) override { info(text, caption); }
};

MessageSeam*& current() {
    static MessageSeam* s = nullptr;
    return s;
}
} // namespace

void SetMessages(MessageSeam* seam) { current() = seam; }

MessageSeam& Messages() {
    static ConsoleMessages fallback;
    return current() ? *current() : fallback;
}
