#pragma once
// The questions and messages of the start-up and register windows (message boxes, the input box, the
// file dialogs) go through one replaceable object, so tests answer them without a modal window ever
// waiting for a click.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTranslator;
class QWidget;

namespace qor {

// The answers of the program's questions.
inline const QString kYesButtonText = QStringLiteral("Taip");
inline const QString kNoButtonText = QStringLiteral("Ne");
inline const QString kCancelButtonText = QStringLiteral("Atsaukti");
inline const QString kOkButtonText = QStringLiteral("Gerai");

class Prompter {
public:
    enum class Kind { Information, Warning, Error };
    enum class Buttons { YesNo, YesCancel };

    virtual ~Prompter() = default;

    // A message acknowledged with OK.
    virtual void message(QWidget* parent, const QString& text, Kind kind) = 0;
    // A question; true for Yes.
    virtual bool ask(QWidget* parent, const QString& text, Buttons buttons) = 0;
    // A question whose Yes overwrites or loses something, shown with the warning icon; true for Yes.
    virtual bool askWarning(QWidget* parent, const QString& text, Buttons buttons)
    {
        return ask(parent, text, buttons);
    }
    // A question answered by one of several buttons, the last of which also answers Escape and closing
    // the box; the index of the choice. Without a window (tests that do not care) the last one is taken.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& choices)
    {
        (void)parent;
        (void)text;
        return int(choices.size()) - 1;
    }
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                             const QString& preset) = 0;
    // File dialogs; an empty text when cancelled. `filter` is a Qt name filter such as "*.cds".
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& preset,
                                 const QString& filter) = 0;
};

// Qt's own Lithuanian texts for its standard dialogs and buttons (file dialogs, input boxes), to install
// in the application; nullptr when Qt's translations are not installed (the dialogs stay in English).
std::unique_ptr<QTranslator> standardDialogTexts();

// The prompter in use: real dialogs unless replaced.
Prompter& prompter();

// Replaces the prompter (not owned) for a scope and restores the previous one.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter* p);
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

private:
    Prompter* previous_;
};

// The caption of the program's message boxes and input boxes.
inline QString programCaption()
{
    return QStringLiteral("Qor for (NORA-SERIES)-");
}

} // namespace qor
