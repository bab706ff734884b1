/*
 * Shows the program's message, question, choice, text and file dialogs through Qt, with the
 * program's caption and button words. prompter() hands out the Prompter installed by a
 * ScopedPrompter, or else the built-in dialog one. ScopedPrompter saves the current one and
 * restores it on destruction, so nested scopes must end in reverse order. standardDialogTexts
 * loads Qt's own translation for the program's locale, or gives nullptr when none is found.
 */
#include "register/Prompter.h"

#include "data/ProgramLocale.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>

namespace qor {
namespace {

// The program's own words on the buttons of its message boxes, whatever language Qt's are in.
void useProgramButtonTexts(QMessageBox& box)
{
    // Holds references to the program's constant strings; a button the box lacks is skipped
    // because box.button returns null for it.
    const struct {
        QMessageBox::StandardButton button;
        const QString& text;
    } texts[] = {{QMessageBox::Ok, kOkButtonText},
                 {QMessageBox::Yes, kYesButtonText},
                 {QMessageBox::No, kNoButtonText},
                 {QMessageBox::Cancel, kCancelButtonText}};
    for (const auto& t : texts)
        if (QAbstractButton* b = box.button(t.button))
            b->setText(t.text);
}

// Qt's own file dialog rather than the desktop's: it takes Qt's Lithuanian texts, where the desktop's
// would speak the desktop's language. Qt's translation leaves its Cancel button in English.
QString fileName(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                 QFileDialog::AcceptMode mode)
{
    // Gives an empty string when the dialog is cancelled. Open mode accepts only an existing file,
    // while save mode accepts any name.
    QFileDialog dialog(parent, title, start, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Reject, kCancelButtonText);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing was selected.
    return dialog.selectedFiles().value(0);
}

class DialogPrompter : public Prompter {
public:
    void message(QWidget* parent, const QString& text, Kind kind) override
    {
        // Any kind other than Information or Warning is shown as Critical.
        const QMessageBox::Icon icon = kind == Kind::Information ? QMessageBox::Information
                                       : kind == Kind::Warning   ? QMessageBox::Warning
                                                                 : QMessageBox::Critical;
        QMessageBox box(icon, programCaption(), text, QMessageBox::Ok, parent);
        useProgramButtonTexts(box);
        box.exec();
    }

    bool ask(QWidget* parent, const QString& text, Buttons buttons) override
    {
        return question(parent, QMessageBox::Question, text, buttons);
    }

    bool askWarning(QWidget* parent, const QString& text, Buttons buttons) override
    {
        return question(parent, QMessageBox::Warning, text, buttons);
    }

private:
    static bool question(QWidget* parent, QMessageBox::Icon icon, const QString& text, Buttons buttons)
    {
        // No (or Cancel) is both the default and the escape button, so Enter or Esc answers no;
        // only Yes returns true.
        const auto no = buttons == Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
        QMessageBox box(icon, programCaption(), text, QMessageBox::Yes | no, parent);
        useProgramButtonTexts(box);
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        return box.exec() == QMessageBox::Yes;
    }

public:

    int choose(QWidget* parent, const QString& text, const QStringList& choices) override
    {
        // An empty list returns -1 without showing a box.
        if (choices.isEmpty())
            return -1;
        QMessageBox box(QMessageBox::Question, programCaption(), text, QMessageBox::NoButton, parent);
        QList<QAbstractButton*> buttons;
        for (qsizetype i = 0; i < choices.size(); ++i) {
            // The last choice takes the reject role and the escape key, and the first is the
            // default: for {"A","B","C"}, Enter gives 0 and Esc gives 2.
            const bool last = i + 1 == choices.size();
            QPushButton* b = box.addButton(choices[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
            b->setObjectName(QStringLiteral("Choice%1").arg(i));
            buttons << b;
        }
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
        box.setEscapeButton(buttons.back());
        box.exec();
        const qsizetype at = buttons.indexOf(box.clickedButton());
        // A close that matches no listed button counts as the last choice.
        return at < 0 ? int(choices.size()) - 1 : int(at);
    }

    std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& preset) override
    {
        QInputDialog box(parent);
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(preset);
        box.setOkButtonText(kOkButtonText);
        box.setCancelButtonText(kCancelButtonText);
        // nullopt tells a cancel apart from an accepted empty text.
        if (box.exec() != QDialog::Accepted)
            return std::nullopt;
        return box.textValue();
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override
    {
        return fileName(parent, title, QString(), filter, QFileDialog::AcceptOpen);
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& preset,
                         const QString& filter) override
    {
        // The dialog asks before an existing file is replaced: New Config would otherwise empty it.
        // A preset that is only a pattern ("*.cds") names no file to start from.
        const QString start = preset.startsWith(QLatin1Char('*')) ? QString() : preset;
        return fileName(parent, title, start, filter, QFileDialog::AcceptSave);
    }
};

DialogPrompter& dialogPrompter()
{
    // A function-local static, built on first use and shared by every call.
    static DialogPrompter p;
    return p;
}

// Not owned; only ScopedPrompter sets it, and null means the dialog prompter.
Prompter* current = nullptr;

} // namespace

std::unique_ptr<QTranslator> standardDialogTexts()
{
    auto texts = std::make_unique<QTranslator>();
    // Looks for the "qt" file with a "_" prefix before the locale's name in Qt's translations
    // directory; on failure the caller gets nullptr and installs nothing.
    if (!texts->load(programLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return texts;
}

Prompter& prompter()
{
    return current ? *current : dialogPrompter();
}

// The pointer is not owned; the previous one comes back when this scope object is destroyed.
ScopedPrompter::ScopedPrompter(Prompter* p) : previous_(current)
{
    current = p;
}

ScopedPrompter::~ScopedPrompter()
{
    current = previous_;
}

} // namespace qor
