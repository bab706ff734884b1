/*
 * Routes every message box and yes/no question through one sink held in `current`. When nothing
 * has been set, a function-local DialogSink shows real QMessageBox dialogs that share one title
 * and get their line breaks normalised first. setMessageSink overwrites `current` outright.
 * ScopedMessageSink saves the old value and puts it back in its destructor, so scopes that nest
 * unwind in reverse order.
 */
#include "editor/MessageSink.h"

#include "data/ProgramVersion.h"

#include <QMessageBox>

namespace qor {
namespace {

// Every box gets the same title: a fixed prefix followed by versionText().
QString boxTitle()
{
    return QStringLiteral("Qor for (NORA-SERIES)- ") + versionText();
}

// The texts carry CR LF line breaks; a message box wants plain line feeds.
QString displayed(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

class DialogSink : public MessageSink {
public:
    void show(QWidget* parent, const QString& rawText, Kind kind) override
    {
        const QString text = displayed(rawText);
        switch (kind) {
        case Kind::Information:
            QMessageBox::information(parent, boxTitle(), text);
            break;
        case Kind::Warning:
            QMessageBox::warning(parent, boxTitle(), text);
            break;
        case Kind::Error:
            QMessageBox::critical(parent, boxTitle(), text);
            break;
        }
    }
    bool ask(QWidget* parent, const QString& rawText, bool warning) override
    {
        const QString text = displayed(rawText);
        const auto buttons = QMessageBox::Yes | QMessageBox::No;
        // No is the default button, so pressing Enter without choosing answers No.
        const auto answer = warning ? QMessageBox::warning(parent, boxTitle(), text, buttons, QMessageBox::No)
                                    : QMessageBox::question(parent, boxTitle(), text, buttons, QMessageBox::No);
        return answer == QMessageBox::Yes;
    }
};

DialogSink& dialogSink()
{
    // A function-local static, built on the first call that has no sink set and never rebuilt.
    static DialogSink sink;
    return sink;
}

// Not owned; null means the dialog sink answers.
MessageSink* current = nullptr;

} // namespace

MessageSink& messageSink()
{
    return current ? *current : dialogSink();
}

void setMessageSink(MessageSink* sink)
{
    current = sink;
}

// Keeping the replaced pointer restores correctly when scopes nest: with A then B inside it, B's
// destructor puts back A and A's puts back whatever came before.
ScopedMessageSink::ScopedMessageSink(MessageSink* sink) : previous_(current)
{
    current = sink;
}

ScopedMessageSink::~ScopedMessageSink()
{
    current = previous_;
}

} // namespace qor
