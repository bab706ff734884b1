#pragma once
// A prompter that answers from queues and records what it was asked, so that no modal window ever
// waits for a click in a test.

#include "register/Prompter.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace qor::testing {

class FakePrompter : public Prompter {
public:
    struct Message {
        QString text;
        Kind kind;
    };
    struct Input {
        QString title, prompt, preset;
    };
    std::vector<Message> messages;
    QStringList questions;
    std::deque<bool> answers;                  // ask(): No when empty
    std::deque<std::optional<QString>> inputs; // inputText(): nullopt is a cancel
    // An input box the test did not queue an answer for is a failure, answered with this.
    std::optional<QString> unexpectedInputAnswer;
    // When set, every input box must show exactly this.
    std::optional<Input> expectedInput;
    int inputCalls = 0;
    std::deque<QString> choices; // choose(): the text of the choice to take; the last one (cancel) when empty
    QStringList offered;         // the choices of the last choose()
    std::deque<QString> fileNames; // open and save dialogs: a cancel when empty
    QStringList fileDialogTitles;

    void message(QWidget*, const QString& text, Kind kind) override { messages.push_back({text, kind}); }
    bool ask(QWidget*, const QString& text, Buttons) override
    {
        questions << text;
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> inputText(QWidget*, const QString& title, const QString& prompt,
                                     const QString& preset) override
    {
        ++inputCalls;
        if (expectedInput) {
            EXPECT_EQ(title, expectedInput->title);
            EXPECT_EQ(prompt, expectedInput->prompt);
            EXPECT_EQ(preset, expectedInput->preset);
        }
        if (inputs.empty()) {
            ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
            return unexpectedInputAnswer;
        }
        const bool given = inputs.front().has_value();
        const QString text = inputs.front().value_or(QString());
        inputs.pop_front();
        if (!given)
            return std::nullopt;
        return text;
    }
    int choose(QWidget*, const QString& text, const QStringList& offer) override
    {
        questions << text;
        offered = offer;
        if (choices.empty())
            return int(offer.size()) - 1;
        const qsizetype at = offer.indexOf(choices.front());
        EXPECT_GE(at, 0) << "not offered: " << choices.front().toStdString();
        choices.pop_front();
        return at < 0 ? int(offer.size()) - 1 : int(at);
    }
    QString openFileName(QWidget*, const QString& title, const QString&) override { return nextFile(title); }
    QString saveFileName(QWidget*, const QString& title, const QString&, const QString&) override
    {
        return nextFile(title);
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Message& m : messages)
            out << m.text;
        return out;
    }

private:
    QString nextFile(const QString& title)
    {
        fileDialogTitles << title;
        if (fileNames.empty())
            return {};
        const QString f = fileNames.front();
        fileNames.pop_front();
        return f;
    }
};

} // namespace qor::testing
