#pragma once
// Every message box of the windows goes through one replaceable sink, so tests can answer questions
// and record messages without a modal box ever waiting for a click.

#include <QString>

class QWidget;

namespace qor {

class MessageSink {
public:
    enum class Kind { Information, Warning, Error };
    virtual ~MessageSink() = default;

    // A message acknowledged with OK.
    virtual void show(QWidget* parent, const QString& text, Kind kind) = 0;
    // A Yes/No question; true for Yes. `warning` chooses the warning icon over the question icon.
    virtual bool ask(QWidget* parent, const QString& text, bool warning) = 0;
};

// The sink in use: QMessageBox unless replaced.
MessageSink& messageSink();
// Replaces the sink (not owned); nullptr goes back to QMessageBox.
void setMessageSink(MessageSink* sink);

// Replaces the sink for a scope and restores the previous one.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink* sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* previous_;
};

// Shorthands.
inline void showInformation(QWidget* parent, const QString& text)
{
    messageSink().show(parent, text, MessageSink::Kind::Information);
}
inline void showWarning(QWidget* parent, const QString& text)
{
    messageSink().show(parent, text, MessageSink::Kind::Warning);
}
inline bool askYesNo(QWidget* parent, const QString& text, bool warning = false)
{
    return messageSink().ask(parent, text, warning);
}

} // namespace qor
