#include "StartupFixture.h"

#include "app/Session.h"
#include "app/U_IdleLock.h"
#include "app/U_Main.h"
#include "app/WindowHost.h"
#include "db/LockMinutes.h"
#include "db/Login.h"
#include "ui/IdleWatch.h"
#include "ui/TreePath.h"
#include "ui/WindowCover.h"
#include "ward/WardService.h"

#include "support/AuditLines.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace kelvaro;
using namespace kelvaro::test;
using namespace std::chrono_literals;

namespace
{

const QString WrongPassword = QStringLiteral("密码不正确，请重新输入!");

// The program's window as main() runs it, its idle lock included, on a home
// with the nurse "nurse1" of 内科 and her patient 王一 admitted today. A
// minute of the lock lasts a second and the lock comes after one.
class IdleLock : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        IdleWatch::SetMinuteLength(1s);
        ASSERT_TRUE(WriteLockMinutes(db, 1));
        ASSERT_TRUE(
            db.Exec(QStringLiteral("insert into tblSectionInfo(SectionName) values('内科')")));
        QString id;
        ASSERT_TRUE(
            WardService(db, QStringLiteral("admin"))
                .Register({QStringLiteral("A1"), QStringLiteral("王一"), QStringLiteral("男"),
                           QStringLiteral("40"), QStringLiteral("岁"), QStringLiteral("内科"),
                           QStringLiteral("1"), QDateTime::currentDateTime()},
                          id));
    }
    void TearDown() override
    {
        host.reset();
        IdleWatch::SetMinuteLength(1min);
        StartupFixture::TearDown();
    }

    // Logs in as `code` through the login window; `onModal` takes the other dialogs.
    void Open(const QString& code, const QString& password)
    {
        screen.onModal = [this](QDialog& dialog) {
            if (dialog.objectName() != QLatin1String("F_Login"))
                return onModal ? onModal(dialog) : int(QDialog::Rejected);
            logins << dialog.objectName();
            return LogIn(dialog, nextCode, nextPassword);
        };
        nextCode = code;
        nextPassword = password;
        host = std::make_unique<WindowHost>();
        host->Open();
        ASSERT_NE(host->Window(), nullptr);
        ASSERT_FALSE(host->Window()->ProgramEnding());
    }

    TF_IdleLock* Lock() const { return host->Window()->findChild<TF_IdleLock*>(); }
    bool Locked() const { return Lock() && Lock()->isVisible(); }
    bool WaitForTheLock() const
    {
        return QTest::qWaitFor([this] { return Locked(); }, 20000);
    }

    void TypePassword(const QString& password) const
    {
        auto* field = Lock()->findChild<QLineEdit*>(QStringLiteral("TxtPWD"));
        QTest::keyClicks(field, password);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void Click(const char* button) const
    {
        QTest::mouseClick(Lock()->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

    // Double-clicks the patient's leaf in the tree of the chart page.
    void OpenThePatient() const
    {
        TF_Main* window = host->Window();
        test::Find<QTabWidget>(*window, "Pager")->setCurrentIndex(1);
        auto* tree = test::Find<QTreeWidget>(*window, "PatientTreeView");
        QTreeWidgetItem* leaf = NodeAt(*tree, {QStringLiteral("在院病人"), QStringLiteral("内科"),
                                               QStringLiteral("王一[A1]")});
        ASSERT_NE(leaf, nullptr);
        tree->scrollToItem(leaf);
        const QPoint at = tree->visualItemRect(leaf).center();
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           tree->viewport()->mapTo(window, at));
        ASSERT_EQ(window->session().ChartData->SerialNumber, QStringLiteral("A1"));
    }

    // The entry dialog shown and active, 38.5 typed into TxtYB1 and left
    // unsaved until the lock comes: that field, or none when no lock came.
    QLineEdit* TypeUntilTheLock(QDialog& dialog) const
    {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* temperature = dialog.findChild<QLineEdit*>(QStringLiteral("TxtYB1"));
        temperature->setFocus();
        QTest::keyClicks(temperature, QStringLiteral("38.5"));
        if (WaitForTheLock())
            return temperature;
        ADD_FAILURE() << "no lock came";
        return nullptr;
    }

    static int Covers(const QWidget& window)
    {
        int shown = 0;
        for (const WindowCover* cover :
             window.findChildren<WindowCover*>(Qt::FindDirectChildrenOnly))
            shown += cover->isVisible();
        return shown;
    }

    std::unique_ptr<WindowHost> host;
    ModalHandler onModal;
    QStringList logins;
    QString nextCode, nextPassword;
};

// The entry dialog open with a value typed and not saved: the lock covers it
// and the window, only the nurse's own password opens it, and the value is
// still there; 切换用户 meanwhile says why it cannot.
TEST_P(IdleLock, ComesOverTheEntryDialogAndLeavesWhatWasTyped)
{
    Open(QStringLiteral("nurse1"), QStringLiteral("123456"));
    OpenThePatient();
    bool checked = false;
    onModal = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("F_EditData"));
        QLineEdit* temperature = TypeUntilTheLock(dialog);
        if (!temperature)
            return int(QDialog::Rejected);
        EXPECT_EQ(Lock()->findChild<QLabel*>(QStringLiteral("LbUser"))->text(),
                  QStringLiteral("当前用户：nurse1（内科）"));
        EXPECT_EQ(Covers(dialog), 1);
        EXPECT_EQ(Covers(*host->Window()), 1);

        MessageBox::ClearShown();
        TypePassword(QStringLiteral("654321"));
        Click("BtnUnlock"); // nothing typed
        Click("BtnSwitchUser");
        EXPECT_EQ(
            MessageBox::ShownTexts(),
            QStringList({WrongPassword, QStringLiteral("请输入用户密码!"),
                         QStringLiteral("“录入体温单数据”窗口中有未保存的输入，不能切换用户!")}));
        EXPECT_EQ(MessageBox::ShownBoxes().back().informative,
                  QStringLiteral("请nurse1解锁后保存或关闭该窗口。"));
        EXPECT_TRUE(Locked());
        EXPECT_TRUE(dialog.isVisible());

        EXPECT_TRUE(WriteLockMinutes(db, 0)); // taken at the unlock: no lock again
        TypePassword(QStringLiteral("123456"));
        EXPECT_FALSE(Locked());
        EXPECT_EQ(Covers(dialog) + Covers(*host->Window()), 0);
        EXPECT_EQ(temperature->text(), QStringLiteral("38.5"));
        // The window system gives the focus back as it activates the window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == temperature; }));
        checked = true;
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(test::Find<QToolButton>(*host->Window(), "BtnInputData"), Qt::LeftButton);
    EXPECT_TRUE(checked);
    const QStringList audited = AuditLines(db, QStringLiteral("nurse1"));
    EXPECT_EQ(audited.filter(QRegularExpression(QStringLiteral("^(空闲|登录失败)"))),
              QStringList({"空闲锁定 1分钟无键盘和鼠标操作", "登录失败 密码错误（连续第1次）",
                           "空闲解锁 "}))
        << audited.join(u'\n').toStdString();
    EXPECT_FALSE(audited.join(u' ').contains(QStringLiteral("654321")));
}

// Alt+S and Alt+X, pressed out of habit for the entry dialog under the lock,
// type nothing into the password; a click on 切换用户 that is refused leaves
// the focus in the password field, where the right password then opens.
TEST_P(IdleLock, AltKeysTypeNothingAndARefusedSwitchKeepsThePasswordField)
{
    Open(QStringLiteral("nurse1"), QStringLiteral("123456"));
    OpenThePatient();
    bool checked = false;
    onModal = [&](QDialog& dialog) {
        if (!TypeUntilTheLock(dialog))
            return int(QDialog::Rejected);
        auto* field = Lock()->findChild<QLineEdit*>(QStringLiteral("TxtPWD"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
        for (const Qt::Key key : {Qt::Key_S, Qt::Key_X})
            QTest::keyClick(field, key, Qt::AltModifier);
        EXPECT_EQ(field->text(), QString());

        MessageBox::ClearShown();
        Click("BtnSwitchUser");
        EXPECT_EQ(
            MessageBox::ShownTexts(),
            QStringList{QStringLiteral("“录入体温单数据”窗口中有未保存的输入，不能切换用户!")});
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_TRUE(WriteLockMinutes(db, 0));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(Locked());
        EXPECT_EQ(MessageBox::ShownTexts().size(), 1);
        checked = true;
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(test::Find<QToolButton>(*host->Window(), "BtnInputData"), Qt::LeftButton);
    EXPECT_TRUE(checked);
}

// A nurse locked out by wrong passwords at the lock cannot open it with the
// right one; 切换用户 logs her out, and the next user logs in to a window of
// his own. Closing that window logs him out.
TEST_P(IdleLock, SwitchUserLogsOutAndTheNextUserLogsIn)
{
    Open(QStringLiteral("nurse1"), QStringLiteral("123456"));
    TF_Main* first = host->Window();
    ASSERT_TRUE(WaitForTheLock());
    MessageBox::ClearShown();
    for (int attempt = 0; attempt < 5; ++attempt)
        TypePassword(QStringLiteral("wrong"));
    TypePassword(QStringLiteral("123456"));
    EXPECT_EQ(MessageBox::ShownTexts().mid(3),
              QStringList({WrongPassword, LockedLoginText(), LockedLoginText()}));
    EXPECT_TRUE(Locked());

    ASSERT_TRUE(WriteLockMinutes(db, 0)); // the next window never locks
    nextCode = QStringLiteral("admin");
    nextPassword = QStringLiteral("admin");
    Click("BtnSwitchUser");
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->Window() != first; }, 20000));
    EXPECT_EQ(logins.size(), 2);
    EXPECT_EQ(host->Window()->session().UserNumber, QStringLiteral("admin"));
    EXPECT_TRUE(test::Find<QToolButton>(*host->Window(), "BtnBaseInfo")->isVisible());
    EXPECT_EQ(AuditLines(db, QStringLiteral("nurse1")).last(), QStringLiteral("退出登录 切换用户"));

    MessageBox::SetNextAnswers({true});
    host->Window()->close();
    EXPECT_EQ(AuditLines(db, QStringLiteral("admin")).last(), QStringLiteral("退出登录 退出程序"));
}

INSTANTIATE_TEST_SUITE_P(Engines, IdleLock, AllEngines(), EngineName);

} // namespace
