/*
 * Tests MessageBox in both of its modes, and the modal runner. While a ScriptedMessages lives,
 * every box is recorded with its kind and text, and questions take their answers in order from the
 * queue given to SetNextAnswers. Without it a real QMessageBox is shown, which the tests drive
 * from a zero-delay timer that fires once the box's modal loop is running. RunModal hands its
 * dialog to whatever handler SetModalHandler installed.
 */
#include "ui/MessageBox.h"
#include "support/ScriptedMessages.h"
#include "ui/DialogRunner.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace kelvaro
{
namespace
{

TEST(MessageBox, ScriptedModeRecordsAndAnswersFromTheQueue)
{
    const test::ScriptedMessages script;
    // One answer is queued, so only the first question is answered from the script.
    MessageBox::SetNextAnswers({false});

    MessageBox::Information(nullptr, QStringLiteral("保存成功!"));
    EXPECT_FALSE(MessageBox::Question(nullptr, QStringLiteral("确认退出程序?")));
    // The queue is empty by now, yet this question returns true, and its text is kept for
    // TakeUnanswered.
    EXPECT_TRUE(MessageBox::Question(nullptr, QStringLiteral("again")));
    MessageBox::Critical(nullptr, QStringLiteral("failed"));

    ASSERT_EQ(MessageBox::ShownBoxes().size(), 4u);
    EXPECT_EQ(MessageBox::ShownBoxes()[1].kind, MessageBox::Kind::Question);
    EXPECT_EQ(MessageBox::ShownBoxes()[3].kind, MessageBox::Kind::Critical);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({QStringLiteral("保存成功!"), QStringLiteral("确认退出程序?"),
                           QStringLiteral("again"), QStringLiteral("failed")}));
    EXPECT_EQ(MessageBox::TakeUnanswered(), QStringList{QStringLiteral("again")});
    // TakeUnanswered empties its list, so a second call returns nothing.
    EXPECT_TRUE(MessageBox::TakeUnanswered().isEmpty());
    MessageBox::ClearShown();
}

TEST(MessageBox, AQuestionTheScriptCannotAnswerFailsTheTest)
{
    // The failure raised for the second, unanswered question must name that question's text.
    EXPECT_NONFATAL_FAILURE(
        {
            const test::ScriptedMessages script;
            MessageBox::SetNextAnswers({true});
            MessageBox::Question(nullptr, QStringLiteral("确认删除?"));
            MessageBox::Question(nullptr, QStringLiteral("再次确认删除?"));
        },
        "再次确认删除?");
}

// The real box: the question above, whom it is about under it, and Enter
// presses the default button.
TEST(MessageBox, ARealQuestionShowsItsInformativeTextAndTakesEnterAsItsDefault)
{
    struct Case {
        MessageBox::Default byDefault;
        bool answer;
    };
    for (const Case& c :
         {Case{MessageBox::Default::No, false}, Case{MessageBox::Default::Yes, true}}) {
        QString text, informative;
        // Fires inside the real box's event loop, reads what it shows, then presses Return; if no
        // box is up, the ASSERT leaves only this lambda.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            text = box->text();
            informative = box->informativeText();
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(MessageBox::Question(nullptr, QStringLiteral("确认删除选中的科室?"), c.byDefault,
                                       QStringLiteral("科室：内科")),
                  c.answer);
        EXPECT_EQ(text, QStringLiteral("确认删除选中的科室?"));
        EXPECT_EQ(informative, QStringLiteral("科室：内科"));
    }
}

TEST(DialogRunner, InstalledHandlerTakesTheDialogInsteadOfExec)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TF_Test"));
    QString seen;
    const ModalHandler previous = SetModalHandler([&](QDialog& shown) {
        seen = shown.objectName();
        return 7;
    });
    EXPECT_EQ(RunModal(dialog), 7);
    EXPECT_EQ(seen, QStringLiteral("TF_Test"));
    EXPECT_TRUE(SetModalHandler(previous)); // hands back the one it replaced
}

} // namespace
} // namespace kelvaro
