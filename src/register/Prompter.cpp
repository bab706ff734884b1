#include "register/Prompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>

namespace qor {
namespace {

class DialogPrompter : public Prompter {
public:
    void message(QWidget* parent, const QString& text, Kind kind) override
    {
        switch (kind) {
        case Kind::Information:
            QMessageBox::information(parent, programCaption(), text);
            break;
        case Kind::Warning:
            QMessageBox::warning(parent, programCaption(), text);
            break;
        case Kind::Error:
            QMessageBox::critical(parent, programCaption(), text);
            break;
        }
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
    // The program's own words on the buttons, whatever language Qt's standard ones are in.
    static bool question(QWidget* parent, QMessageBox::Icon icon, const QString& text, Buttons buttons)
    {
        const auto no = buttons == Buttons::YesNo ? QMessageBox::No : QMessageBox::Cancel;
        QMessageBox box(icon, programCaption(), text, QMessageBox::Yes | no, parent);
        box.button(QMessageBox::Yes)->setText(kYesButtonText);
        box.button(no)->setText(no == QMessageBox::No ? kNoButtonText : kCancelButtonText);
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        return box.exec() == QMessageBox::Yes;
    }

public:

    int choose(QWidget* parent, const QString& text, const QStringList& choices) override
    {
        if (choices.isEmpty())
            return -1;
        QMessageBox box(QMessageBox::Question, programCaption(), text, QMessageBox::NoButton, parent);
        QList<QAbstractButton*> buttons;
        for (qsizetype i = 0; i < choices.size(); ++i) {
            const bool last = i + 1 == choices.size();
            QPushButton* b = box.addButton(choices[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
            b->setObjectName(QStringLiteral("Choice%1").arg(i));
            buttons << b;
        }
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
        box.setEscapeButton(buttons.back());
        box.exec();
        const qsizetype at = buttons.indexOf(box.clickedButton());
        return at < 0 ? int(choices.size()) - 1 : int(at);
    }

    std::optional<QString> inputText(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& preset) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, preset, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& preset,
                         const QString& filter) override
    {
        // The dialog asks before an existing file is replaced: New Config would otherwise empty it.
        // A preset that is only a pattern ("*.cds") names no file to start from.
        const QString start = preset.startsWith(QLatin1Char('*')) ? QString() : preset;
        return QFileDialog::getSaveFileName(parent, title, start, filter);
    }
};

DialogPrompter& dialogPrompter()
{
    static DialogPrompter p;
    return p;
}

Prompter* current = nullptr;

} // namespace

std::unique_ptr<QTranslator> standardDialogTexts()
{
    auto texts = std::make_unique<QTranslator>();
    if (!texts->load(QLocale(QLocale::Lithuanian, QLocale::Lithuania), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return texts;
}

Prompter& prompter()
{
    return current ? *current : dialogPrompter();
}

ScopedPrompter::ScopedPrompter(Prompter* p) : previous_(current)
{
    current = p;
}

ScopedPrompter::~ScopedPrompter()
{
    current = previous_;
}

} // namespace qor
