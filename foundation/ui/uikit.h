#pragma once
// The window layer's seams: message boxes, the modal runner, file choosers. Tests replace each with
// a scripted stand-in through SetUiSeams.
#include "messages.h"
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <typeindex>

class QtMessages : public MessageSeam {
public:
    void info(const QString& text, const QString& caption) override;
    bool ask(const QString& text, const QString& caption) override;
    void error(const QString& text, const QString& caption) override;
    Answer askYesNoCancel(const QString& text, const QString& caption) override;
};

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows the dialog modally and returns its result code.
    virtual int run(QDialog& dialog) { return dialog.exec(); }
};

// File dialogs open in the folder last used by any of them, at first the program folder; a
// suggested plain file name is placed there. The folder of every chosen file is remembered.
QString FileDialogStartPath(const QString& suggested = QString());
void RememberFileDialogFolder(const QString& chosenPath);

// Loads Qt's own Chinese translations (qtbase_zh_CN), from translations/ in the program folder when
// present, else from Qt's translations folder. False when none was found.
bool InstallQtTranslations();

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& filter);
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& suggested,
                             const QString& filter);
    virtual QString folder(QWidget* parent, const QString& caption);
};

struct UiSeams {
    MessageSeam* messages = nullptr;
    ModalRunner* modal = nullptr;
    FileChooser* files = nullptr;
};

// Installs the real boxes, runner and choosers (program start).
void InstallDefaultUiSeams();
// Tests install their stand-ins; a null member keeps the current one.
void SetUiSeams(const UiSeams& seams);
ModalRunner& Modal();
FileChooser& Files();

// Each window class is created once, on first use, and kept until the program ends.
class WindowRegistry {
public:
    template <class T> static T& get() {
        auto& map = windows();
        auto it = map.find(std::type_index(typeid(T)));
        if (it == map.end()) it = map.insert(std::type_index(typeid(T)), std::make_shared<Holder<T>>());
        return static_cast<Holder<T>*>(it->get())->window;
    }
    template <class T> static int showModal() { return Modal().run(get<T>()); }
    static void clear() { windows().clear(); } // program end, tests

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T> struct Holder : HolderBase {
        T window;
    };
    static QHash<std::type_index, std::shared_ptr<HolderBase>>& windows();
};
