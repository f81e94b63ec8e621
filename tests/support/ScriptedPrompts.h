#pragma once

#include "core/UserPrompts.h"

#include <QList>

#include <gtest/gtest.h>

namespace tw::test {

// Answers questions from a script, in order, and remembers what was asked.
// A question beyond the script fails the test.
class ScriptedPrompts : public UserPrompts {
public:
    explicit ScriptedPrompts(QList<MessageResult> answers = {})
        : m_answers(std::move(answers))
    {}

    MessageResult ask(const Message& message) override
    {
        asked << message;
        if (message.buttons == OkButton)
            return MessageResult::Ok;
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << message.text.toStdString();
            return MessageResult::No;
        }
        return m_answers.takeFirst();
    }
    bool allAnswered() const { return m_answers.isEmpty(); }

    QList<Message> asked;

private:
    QList<MessageResult> m_answers;
};

}  // namespace tw::test
