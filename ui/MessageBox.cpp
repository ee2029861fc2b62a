/*
 * Shows every message box and save question of the program. When the script mode is on, it shows
 * nothing and instead records each box and answers it from queues. A single process-wide Script
 * holds the mode, the two answer queues, the record of shown boxes and the texts of questions that
 * found no answer, and the MessageBox statics and the save functions all read and change it. Show
 * and AskToSave check the mode before each box, so switching the mode takes effect on the next
 * one.
 */
#include "ui/MessageBox.h"
#include "ui/SaveQuestion.h"

#include <QMessageBox>

#include <utility>

namespace kelvaro
{

namespace
{

// answers serves MessageBox::Question and saveAnswers serves AskToSave. shown keeps every box in
// the order it was called, save questions included, until ClearShown.
struct Script {
    bool scripted = false;
    std::deque<bool> answers;
    std::deque<SaveAnswer> saveAnswers;
    std::deque<MessageBox::Shown> shown;
    QStringList unanswered;
};

Script& TheScript()
{
    // A function-local static, built on first use and shared by every caller.
    static Script script;
    return script;
}

QMessageBox::Icon IconOf(MessageBox::Kind kind)
{
    switch (kind) {
    case MessageBox::Kind::Information:
        return QMessageBox::Information;
    case MessageBox::Kind::Warning:
        return QMessageBox::Warning;
    case MessageBox::Kind::Critical:
        return QMessageBox::Critical;
    case MessageBox::Kind::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the four enumerators, all of which the switch returns for.
    return QMessageBox::NoIcon;
}

// Scripted: recorded; a question takes the next queued answer. One that finds
// none is answered Yes and counted as unanswered.
bool AnswerScripted(const MessageBox::Shown& box)
{
    Script& script = TheScript();
    script.shown.push_back(box);
    // Information, warning and critical boxes have a single button, so they count as acknowledged
    // and use up no queued answer.
    if (box.kind != MessageBox::Kind::Question)
        return true;
    if (script.answers.empty()) {
        script.unanswered.append(box.text);
        return true;
    }
    const bool answer = script.answers.front();
    script.answers.pop_front();
    return answer;
}

bool Show(QWidget* parent, const MessageBox::Shown& shown)
{
    if (TheScript().scripted)
        return AnswerScripted(shown);
    const bool question = shown.kind == MessageBox::Kind::Question;
    QMessageBox box(IconOf(shown.kind), QStringLiteral("提示"), shown.text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setInformativeText(shown.informative);
    box.setDefaultButton(!question                                     ? QMessageBox::Ok
                         : shown.byDefault == MessageBox::Default::Yes ? QMessageBox::Yes
                                                                       : QMessageBox::No);
    // exec returns the pressed button. Only Yes for a question, or Ok for the other kinds, gives
    // true; any other result gives false.
    return box.exec() == (question ? QMessageBox::Yes : QMessageBox::Ok);
}

SaveAnswer AnswerSaveScripted(const QString& text)
{
    Script& script = TheScript();
    // Recorded as a question whose default is Yes and which has no informative text, matching the
    // default button of the real box.
    script.shown.push_back({MessageBox::Kind::Question, text, MessageBox::Default::Yes, {}});
    if (script.saveAnswers.empty()) {
        script.unanswered.append(text);
        // An empty queue gives Cancel, which SaveBeforeLeaving turns into staying with the typed
        // values.
        return SaveAnswer::Cancel;
    }
    const SaveAnswer answer = script.saveAnswers.front();
    script.saveAnswers.pop_front();
    return answer;
}

} // namespace

SaveAnswer AskToSave(QWidget* parent, const QString& text)
{
    if (TheScript().scripted)
        return AnswerSaveScripted(text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setDefaultButton(QMessageBox::Yes);
    // Esc, and closing the window, press the escape button, so both give Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    const int pressed = box.exec();
    // Any result other than Yes or No is mapped to Cancel.
    return pressed == QMessageBox::Yes  ? SaveAnswer::Yes
           : pressed == QMessageBox::No ? SaveAnswer::No
                                        : SaveAnswer::Cancel;
}

void SetNextSaveAnswers(std::deque<SaveAnswer> answers)
{
    TheScript().saveAnswers = std::move(answers);
}

void MessageBox::Information(QWidget* parent, const QString& text, const QString& informative)
{
    Show(parent, {Kind::Information, text, Default::Yes, informative});
}

void MessageBox::Warning(QWidget* parent, const QString& text, const QString& informative)
{
    Show(parent, {Kind::Warning, text, Default::Yes, informative});
}

void MessageBox::Critical(QWidget* parent, const QString& text, const QString& informative)
{
    Show(parent, {Kind::Critical, text, Default::Yes, informative});
}

bool MessageBox::Question(QWidget* parent, const QString& text, Default byDefault,
                          const QString& informative)
{
    return Show(parent, {Kind::Question, text, byDefault, informative});
}

void MessageBox::SetScripted(bool scripted)
{
    TheScript().scripted = scripted;
    // Switching the mode either way drops pending save answers. The Question answers, the record
    // of shown boxes and the unanswered list are kept.
    TheScript().saveAnswers.clear();
}

void MessageBox::SetNextAnswers(std::deque<bool> answers)
{
    TheScript().answers = std::move(answers);
}

const std::deque<MessageBox::Shown>& MessageBox::ShownBoxes()
{
    return TheScript().shown;
}

QStringList MessageBox::ShownTexts()
{
    // A new list is built on each call, holding the texts in the order the boxes were shown.
    QStringList texts;
    for (const Shown& box : TheScript().shown)
        texts.append(box.text);
    return texts;
}

void MessageBox::ClearShown()
{
    TheScript().shown.clear();
}

QStringList MessageBox::TakeUnanswered()
{
    // Returns the list and leaves it empty, so each unanswered question is reported only once.
    return std::exchange(TheScript().unanswered, {});
}

} // namespace kelvaro
