#pragma once
#include <QString>
#include <deque>
#include <functional>

class QWidget;

namespace kelvaro
{

// "数据已修改，是否保存?" and the like, from the message module (MessageBox):
// question icon with 是, 否 and 取消; Enter presses 是, Esc 取消. Scripted,
// it is recorded among MessageBox::ShownBoxes and takes the next queued save
// answer; one that finds none is answered 取消 and counted as unanswered.
enum class SaveAnswer { Yes, No, Cancel };
SaveAnswer AskToSave(QWidget* parent, const QString& text);

// Before typed values are left: "数据已修改，是否保存?" with 是 running `save`
// (true when it stored them), 否 letting them go, 取消 staying with them.
// True when the caller may go on.
bool SaveBeforeLeaving(QWidget* parent, const std::function<bool()>& save);

// Test seam; the answers are dropped whenever the script mode is switched.
void SetNextSaveAnswers(std::deque<SaveAnswer> answers);

} // namespace kelvaro
