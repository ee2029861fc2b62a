/*
 * Tests the account dialog TF_UserInfo once per database engine. SetUp seeds two sections and an
 * "admin" account, writing its password in scrambled form. Each test opens the dialog as "admin"
 * and drives its widgets by object name through Find, Click, DoubleClickRow and SelectRow. Stored
 * reads the accounts back in SerialNo order. ExpectStored swaps each stored password for the
 * expected plain one whenever CheckPassword accepts it, so scrambled and hashed rows compare
 * alike. MessageBox records the texts it shows and takes scripted answers, so tests check
 * questions and messages without a user.
 */
#include "forms/AdminDialogFixture.h"

#include "common/Scramble.h"
#include "db/Login.h"
#include "db/LoginLock.h"
#include "db/PasswordHash.h"
#include "forms/U_UserInfo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string_view>

namespace kelvaro
{
namespace
{

// One tblUserInfo row as the tests write and compare it; Password holds plain text in expected
// values but the stored form in what Stored returns.
struct Account {
    QString Number, Password, SectionName;
};

// Needed for EXPECT_EQ on vectors of accounts; std::tie compares all three fields in order.
bool operator==(const Account& a, const Account& b)
{
    return std::tie(a.Number, a.Password, a.SectionName) ==
           std::tie(b.Number, b.Password, b.SectionName);
}

// Lets gtest print a mismatching Account as Number|Password|SectionName instead of raw bytes.
void PrintTo(const Account& a, std::ostream* os)
{
    *os << QStringList{a.Number, a.Password, a.SectionName}.join('|').toStdString();
}

class UserInfoTest : public test::AdminDialogTest
{
protected:
    void SetUp() override
    {
        // When the base fixture skipped the engine or failed fatally the database may be unusable,
        // so nothing is seeded.
        AdminDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Sections go in this order, so the combo offers two entries with 内科 first, which
        // ListsAccountsByNumberWithoutAdmin expects; "admin" gets an empty section.
        for (const char* section : {"内科", "外科"})
            Exec("insert into tblSectionInfo(SectionName) values('" + QString::fromUtf8(section) +
                 "')");
        AddAccount({"admin", "admin", ""});
    }

    // As an older installation stored it: scrambled.
    void AddAccount(const Account& a)
    {
        // Quoted keeps a quote in the number or password (o'neil, p'w) from ending the SQL
        // literal; the password passes through Scramble before it is quoted.
        Exec("insert into tblUserInfo([Number],Pwd,SectionName) values('" + Quoted(a.Number) +
             "','" + Quoted(Scramble(a.Password)) + "','" + Quoted(a.SectionName) + "')");
    }

    // Wrong passwords until the account is locked.
    void LockOut(const QString& number)
    {
        // LockoutFailures wrong logins with the password "x"; ASSERT_TRUE checks only that
        // VerifyLogin itself succeeded, and the outcome is not inspected.
        for (int wrong = 0; wrong < LockoutFailures; ++wrong) {
            LoginOutcome outcome;
            ASSERT_TRUE(VerifyLogin(db(), number, QStringLiteral("x"), outcome));
        }
    }

    std::unique_ptr<TF_UserInfo> Open()
    {
        // Shown so that focus changes, key clicks and mouse clicks in the tests reach visible
        // widgets; the unique_ptr destroys the dialog when the test ends.
        auto dialog = std::make_unique<TF_UserInfo>(db(), QStringLiteral("admin"));
        dialog->show();
        return dialog;
    }

    // Every account, "admin" included, in the order added; the stored form
    // of the password in place of the password.
    std::vector<Account> Stored()
    {
        Rows rows;
        // EXPECT rather than ASSERT because the helper returns a value; on a failed select the
        // result is an empty vector.
        EXPECT_TRUE(db().Select(
            QStringLiteral("select [Number],Pwd,SectionName from tblUserInfo order by SerialNo"),
            rows));
        std::vector<Account> accounts;
        for (const Row& row : rows)
            accounts.push_back({row.text("Number"), row.text("Pwd"), row.text("SectionName")});
        return accounts;
    }
    // The stored accounts are `expected`, each password opening its account.
    void ExpectStored(std::vector<Account> expected)
    {
        std::vector<Account> stored = Stored();
        // Stops at the shorter list; a size difference still fails the EXPECT_EQ below. Example:
        // n1's stored hash passes CheckPassword with "秘密1", so it becomes "秘密1" and compares
        // equal; a wrong password keeps the stored form, and the failure prints it.
        for (size_t i = 0; i < std::min(stored.size(), expected.size()); ++i) {
            if (CheckPassword(stored[i].Password, expected[i].Password) != PasswordCheck::Wrong)
                stored[i].Password = expected[i].Password;
        }
        EXPECT_EQ(stored, expected);
    }
    QStringList StoredPwd()
    {
        // The raw stored column, for checks on the stored form itself: unchanged by a save, a
        // hash, or different for equal passwords.
        return Column(QStringLiteral("select Pwd from tblUserInfo order by SerialNo"));
    }

    static QTableView* Grid(const QWidget& d) { return Find<QTableView>(d, "UserList"); }
    static QLineEdit* Number(const QWidget& d) { return Find<QLineEdit>(d, "TxtNumber"); }
    static QLineEdit* Pwd(const QWidget& d) { return Find<QLineEdit>(d, "TxtPwd"); }
    static QComboBox* Section(const QWidget& d) { return Find<QComboBox>(d, "CBoxSectionList"); }

    static void Save(const QWidget& d, const Account& a)
    {
        Number(d)->setText(a.Number);
        Pwd(d)->setText(a.Password);
        // findText returns -1 for a section missing from the combo, which leaves no section
        // selected.
        Section(d)->setCurrentIndex(Section(d)->findText(a.SectionName));
        Click(d, "BtnSave");
    }
};

// The text shown when a typed number already belongs to an account.
const QString Exists = QStringLiteral("账号已经存在，不能重复添加，请确认!");

TEST_P(UserInfoTest, ListsAccountsByNumberWithoutAdmin)
{
    // n2 is added before n1, yet the grid lists n1 first and leaves "admin" out.
    AddAccount({"n2", "x", "外科"});
    AddAccount({"n1", "y", "内科"});
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("用户信息"));
    EXPECT_EQ(Titles(Grid(*dialog)), QStringList({"账号", "科室"}));
    EXPECT_EQ(GridColumn(Grid(*dialog), QStringLiteral("账号")), QStringList({"n1", "n2"}));
    EXPECT_EQ(GridColumn(Grid(*dialog), QStringLiteral("科室")), QStringList({"内科", "外科"}));
    EXPECT_EQ(Section(*dialog)->count(), 2);
    EXPECT_EQ(Section(*dialog)->currentText(), QStringLiteral("内科"));
    EXPECT_EQ(Pwd(*dialog)->echoMode(), QLineEdit::Password);
}

TEST_P(UserInfoTest, AddsNewNumbersOnlyAndStoresTextsAsTyped)
{
    auto dialog = Open();
    // All cases run in order on one dialog, so the second o'neil is refused because the first was
    // stored.
    const struct {
        Account typed;
        QStringList messages;
    } cases[] = {
        {{"", "pw", "内科"}, {}}, // focus to the number, nothing stored
        {{"n1", "", "内科"}, {}}, // focus to the password
        {{"admin", "pw", "内科"}, {Exists}},
        {{"ADMIN", "pw", "内科"}, {Exists}}, // numbers compare without case
        {{"o'neil", "p'w", "外科"}, {}},
        {{"o'neil", "other", "内科"}, {Exists}},
    };
    for (const auto& [typed, messages] : cases) {
        // Cleared so that each case sees only its own messages.
        MessageBox::ClearShown();
        Save(*dialog, typed);
        EXPECT_EQ(MessageBox::ShownTexts(), messages) << typed.Number.toStdString();
    }
    // Only the one accepted account was added; "admin" stays first by SerialNo.
    ExpectStored({{"admin", "admin", ""}, {"o'neil", "p'w", "外科"}});
    EXPECT_EQ(GridColumn(Grid(*dialog), QStringLiteral("账号")), QStringList{"o'neil"});
    // A refused number stays in the edits for correcting.
    EXPECT_EQ(Number(*dialog)->text(), QStringLiteral("o'neil"));
    EXPECT_EQ(Pwd(*dialog)->text(), QStringLiteral("other"));
}

// No one, the administrator included, can read a password back: the dialog
// shows none, and keeps the stored one unless a new one is typed.
TEST_P(UserInfoTest, ChangingKeepsTheNumberAndThePasswordUnlessOneIsTyped)
{
    AddAccount({"n1", "秘密1", "外科"});
    auto dialog = Open();
    // Snapshot of the stored forms, to show that saving without a new password leaves the stored
    // value unchanged rather than rehashing it.
    const QStringList before = StoredPwd();
    DoubleClickRow(Grid(*dialog), 0);
    EXPECT_EQ(Number(*dialog)->text(), QStringLiteral("n1"));
    EXPECT_TRUE(Pwd(*dialog)->text().isEmpty());
    EXPECT_EQ(Section(*dialog)->currentText(), QStringLiteral("外科"));

    // The number edit is read-only for a shown account, so these keys change nothing and the save
    // updates n1 rather than creating "renamed".
    QTest::keyClicks(Number(*dialog), QStringLiteral("renamed")); // ignored
    QTest::mouseClick(Find<QPushButton>(*dialog, "BtnSave"), Qt::LeftButton);
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_EQ(StoredPwd(), before);
    ExpectStored({{"admin", "admin", ""}, {"n1", "秘密1", "外科"}});
    // After a save the dialog is back in new-account mode with empty edits.
    EXPECT_TRUE(Number(*dialog)->text().isEmpty()); // back in new mode
    EXPECT_TRUE(Pwd(*dialog)->text().isEmpty());

    DoubleClickRow(Grid(*dialog), 0);
    QTest::keyClicks(Pwd(*dialog), QStringLiteral("new'pw"));
    Section(*dialog)->setCurrentIndex(Section(*dialog)->findText(QStringLiteral("内科")));
    QTest::mouseClick(Find<QPushButton>(*dialog, "BtnSave"), Qt::LeftButton);
    ExpectStored({{"admin", "admin", ""}, {"n1", "new'pw", "内科"}});
    // The old password no longer matches the stored value and the new one does, so the row was
    // rewritten.
    EXPECT_EQ(CheckPassword(StoredPwd().back(), QStringLiteral("秘密1")), PasswordCheck::Wrong);
    EXPECT_EQ(CheckPassword(StoredPwd().back(), QStringLiteral("new'pw")), PasswordCheck::Right);
}

TEST_P(UserInfoTest, NoPasswordReachesTheDialog)
{
    AddAccount({"n1", "秘密1", "外科"});
    auto dialog = Open();
    // The grid's model must be a QSqlQueryModel whose record has no Pwd field (indexOf gives -1),
    // so the list query never selects passwords.
    const auto* query = dynamic_cast<const QSqlQueryModel*>(Grid(*dialog)->model());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->record().indexOf(QStringLiteral("Pwd")), -1);
    DoubleClickRow(Grid(*dialog), 0);
    EXPECT_TRUE(Pwd(*dialog)->text().isEmpty());
    EXPECT_EQ(Pwd(*dialog)->echoMode(), QLineEdit::Password);
}

// Two accounts with one password: two hashes, neither telling the password.
TEST_P(UserInfoTest, NewAccountsAreStoredAsHashesEachOfItsOwn)
{
    auto dialog = Open();
    auto* save = Find<QPushButton>(*dialog, "BtnSave");
    for (const char* number : {"n1", "n2", "n3"}) {
        QTest::keyClicks(Number(*dialog), QString::fromLatin1(number));
        // Comparing with std::string_view compares characters, not pointers. n3 gets no password,
        // so it is not stored and focus goes to the password edit.
        if (number != std::string_view("n3")) // no password: the new account waits for one
            QTest::keyClicks(Pwd(*dialog), QStringLiteral("123456"));
        QTest::mouseClick(save, Qt::LeftButton);
    }
    EXPECT_EQ(dialog->focusWidget(), Pwd(*dialog));
    // New accounts take 内科, the section the combo shows first.
    ExpectStored({{"admin", "admin", ""}, {"n1", "123456", "内科"}, {"n2", "123456", "内科"}});
    // mid(1) skips "admin". Equal passwords produce different stored values, each a hash, none
    // containing the scrambled password.
    const QStringList stored = StoredPwd().mid(1);
    EXPECT_NE(stored[0], stored[1]);
    for (const QString& value : stored) {
        EXPECT_TRUE(IsPasswordHash(value)) << value.toStdString();
        EXPECT_FALSE(value.contains(Scramble(QStringLiteral("123456"))));
    }
}

TEST_P(UserInfoTest, AnAccountOfADeletedSectionOpensWithoutSection)
{
    // 产科 is not in tblSectionInfo, so the combo shows no section and saving stores an empty one.
    AddAccount({"n1", "pw", "产科"});
    auto dialog = Open();
    DoubleClickRow(Grid(*dialog), 0);
    EXPECT_EQ(Section(*dialog)->currentIndex(), -1);
    EXPECT_TRUE(Section(*dialog)->currentText().isEmpty());
    Click(*dialog, "BtnSave");
    ExpectStored({{"admin", "admin", ""}, {"n1", "pw", ""}});
}

TEST_P(UserInfoTest, DeletesTheGridsCurrentRowAfterTheQuestion)
{
    auto dialog = Open();
    // With an empty grid no question is asked at all.
    Click(*dialog, "BtnDel"); // empty grid: not even a question
    EXPECT_TRUE(MessageBox::ShownBoxes().empty());

    AddAccount({"n1", "a", "内科"});
    AddAccount({"n2", "b", "外科"});
    // AddAccount writes behind the dialog's back, so the grid must be reloaded.
    dialog->RefreshUserList();
    DoubleClickRow(Grid(*dialog), 0);
    // The edits show n1 while the grid's current row is n2; deletion follows the current row and
    // leaves the edits untouched.
    SelectRow(Grid(*dialog), 1);
    // Answers are used in order: the first No keeps all three accounts, the second Yes deletes n2.
    MessageBox::SetNextAnswers({false, true});
    Click(*dialog, "BtnDel");
    EXPECT_EQ(Stored().size(), 3u);
    Click(*dialog, "BtnDel");
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({"确认删除选中的账号?", "确认删除选中的账号?", "删除账号信息成功!"}));
    ExpectStored({{"admin", "admin", ""}, {"n1", "a", "内科"}});
    EXPECT_EQ(GridColumn(Grid(*dialog), QStringLiteral("账号")), QStringList{"n1"});
    EXPECT_EQ(Number(*dialog)->text(), QStringLiteral("n1")); // the edits are untouched
}

// Enter on the question keeps the account; the question says which one.
TEST_P(UserInfoTest, TheDeletionQuestionNamesTheAccountAndDefaultsToNo)
{
    AddAccount({"n1", "a", "内科"});
    AddAccount({"n2", "b", "外科"});
    auto dialog = Open();
    // The fixture helper asks about grid row 1 (n2); the account count stays three afterwards.
    ExpectDeletionQuestion(*dialog, Grid(*dialog), 1, QStringLiteral("账号 n2"));
    EXPECT_EQ(Stored().size(), 3u);
}

// A new number is a new account: while one is shown its number cannot be
// typed over; 新建 and a save open the field again.
TEST_P(UserInfoTest, TheNumberOfAShownAccountCannotBeEdited)
{
    AddAccount({"n1", "a", "内科"});
    auto dialog = Open();
    auto* save = Find<QPushButton>(*dialog, "BtnSave");
    const struct {
        const char* opens; // how the account is left before typing; none: edited
        bool editable;
    } steps[] = {{nullptr, false}, {"BtnRegister", true}, {nullptr, false}, {"BtnSave", true}};
    for (const auto& [opens, editable] : steps) {
        if (opens)
            QTest::mouseClick(Find<QPushButton>(*dialog, opens), Qt::LeftButton);
        else
            DoubleClickRow(Grid(*dialog), 0);
        const QString before = Number(*dialog)->text();
        QTest::keyClicks(Number(*dialog), QStringLiteral("x"));
        EXPECT_EQ(Number(*dialog)->isReadOnly(), !editable) << (opens ? opens : "shown");
        // An editable field gains the typed "x"; a read-only one keeps its text.
        EXPECT_EQ(Number(*dialog)->text(), editable ? before + u'x' : before);
    }
    // The number now reads "x" and no password was typed, so nothing new is stored.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(GridColumn(Grid(*dialog), QStringLiteral("账号")), QStringList{"n1"})
        << "no password typed: the new account waits for one";
}

TEST_P(UserInfoTest, FailuresNameTheAction)
{
    AddAccount({"n1", "a", "内科"});
    auto dialog = Open();
    DoubleClickRow(Grid(*dialog), 0);
    // Dropping the table after n1 is shown makes every later statement fail; the save is an update
    // because an account is shown.
    Exec(QStringLiteral("drop table tblUserInfo"));
    const struct {
        const char* button;
        QStringList messages;
    } steps[] = {
        {"BtnSave", {"修改账号信息失败，请重试!"}},
        {"BtnRegister", {}},
        {"BtnDel", {"确认删除选中的账号?", "删除账号信息失败，请重试!"}},
    };
    for (const auto& [button, messages] : steps) {
        MessageBox::ClearShown();
        MessageBox::SetNextAnswers({true}); // for the deletion's question
        Click(*dialog, button);
        EXPECT_EQ(MessageBox::ShownTexts(), messages) << button;
    }
    MessageBox::ClearShown();
    // After 新建 the save is an insert; it fails, and the number stays for another try.
    Save(*dialog, {"n2", "b", "内科"});
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"添加账号信息失败，请重试!"});
    EXPECT_EQ(Number(*dialog)->text(), QStringLiteral("n2"));
    MessageBox::ClearShown();
    dialog->RefreshUserList();
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{"刷新账号列表失败，请重试!"});
}

TEST_P(UserInfoTest, EnterWalksToTheSaveButton)
{
    auto dialog = Open();
    Number(*dialog)->setText(QStringLiteral("n1"));
    Pwd(*dialog)->setText(QStringLiteral("pw"));
    Number(*dialog)->setFocus();
    // Enter moves focus from number to password to section to the save button; only Enter on the
    // button saves ("admin" alone, then two accounts).
    for (const char* next : {"TxtPwd", "CBoxSectionList", "BtnSave"}) {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog->focusWidget(), Find<QWidget>(*dialog, next)) << next;
    }
    EXPECT_EQ(Stored().size(), 1u);
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_P(UserInfoTest, EachChangeIsAuditedAndNoPasswordWithIt)
{
    auto dialog = Open();
    // Four audited actions in order: create, change section, change password with the typed "x"
    // ignored, delete. No audit text may contain a password.
    Save(*dialog, {"n1", "secret-1", "内科"});
    DoubleClickRow(Grid(*dialog), 0);
    Section(*dialog)->setCurrentIndex(Section(*dialog)->findText(QStringLiteral("外科")));
    Click(*dialog, "BtnSave");
    DoubleClickRow(Grid(*dialog), 0);
    QTest::keyClicks(Number(*dialog), QStringLiteral("x")); // the number is kept
    QTest::keyClicks(Pwd(*dialog), QStringLiteral("secret-2"));
    Click(*dialog, "BtnSave");
    MessageBox::SetNextAnswers({true});
    Click(*dialog, "BtnDel");
    const QStringList audited = Audited();
    EXPECT_EQ(audited,
              QStringList({"新建账号 账号 n1，科室 内科", "修改账号 账号 n1，科室 外科",
                           "修改账号 账号 n1，科室 外科，密码已修改", "删除账号 账号 n1"}));
    EXPECT_FALSE(audited.join(u' ').contains(QStringLiteral("secret")));
}

// An account locked by wrong passwords shows so, and 解除锁定 ends the lock
// only after a question that names the account and stands on No.
TEST_P(UserInfoTest, ALockedAccountIsUnlockedAfterAYes)
{
    AddAccount({"n1", "a", "内科"});
    AddAccount({"n2", "b", "外科"});
    // Locked before the dialog opens, so its list already carries n2's lock state.
    LockOut(QStringLiteral("n2"));
    auto dialog = Open();
    auto* unlock = Find<QPushButton>(*dialog, "BtnUnlock");
    auto* state = Find<QLabel>(*dialog, "LbLockState");
    EXPECT_EQ(unlock->text(), QStringLiteral("解除锁定"));
    // With no row selected the unlock button is disabled, the state reads normal, and a click
    // shows nothing.
    EXPECT_FALSE(unlock->isEnabled());
    EXPECT_EQ(state->text(), QStringLiteral("正常"));
    QTest::mouseClick(unlock, Qt::LeftButton);
    EXPECT_TRUE(MessageBox::ShownBoxes().empty());

    SelectRow(Grid(*dialog), 1);
    EXPECT_TRUE(unlock->isEnabled());
    EXPECT_EQ(state->text(), QStringLiteral("已锁定（连续5次密码错误）"));
    // Answering No asks exactly once, with No as the default, and n2 stays locked.
    MessageBox::SetNextAnswers({false});
    QTest::mouseClick(unlock, Qt::LeftButton);
    ASSERT_EQ(MessageBox::ShownBoxes().size(), 1u);
    EXPECT_EQ(MessageBox::ShownBoxes().front().text, QStringLiteral("确认解除账号 n2 的登录锁定?"));
    EXPECT_EQ(MessageBox::ShownBoxes().front().byDefault, MessageBox::Default::No);
    bool locked = false;
    ASSERT_TRUE(IsLoginLocked(db(), QStringLiteral("n2"), locked));
    EXPECT_TRUE(locked);

    MessageBox::ClearShown();
    // Yes unlocks n2, confirms it, disables the button again and writes one audit entry.
    MessageBox::SetNextAnswers({true});
    QTest::mouseClick(unlock, Qt::LeftButton);
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({"确认解除账号 n2 的登录锁定?", "账号 n2 已解除锁定!"}));
    ASSERT_TRUE(IsLoginLocked(db(), QStringLiteral("n2"), locked));
    EXPECT_FALSE(locked);
    EXPECT_FALSE(unlock->isEnabled());
    EXPECT_EQ(state->text(), QStringLiteral("正常"));
    EXPECT_EQ(Audited(), QStringList{"解除锁定 账号 n2"});
}

// One click on a row shows that whole row: its number, its section and its
// lock state side by side, as a double-click does. The dialog still opens
// with nothing shown for a new account.
TEST_P(UserInfoTest, OneClickShowsTheWholeRow)
{
    AddAccount({"n1", "a", "内科"});
    AddAccount({"n2", "b", "外科"});
    LockOut(QStringLiteral("n2"));
    auto dialog = Open();
    auto* state = Find<QLabel>(*dialog, "LbLockState");
    EXPECT_TRUE(Number(*dialog)->text().isEmpty());
    QTableView* grid = Grid(*dialog);
    // Clicks the centre of the cell at visual column 0; logicalIndex(0) maps that position to a
    // model column, so moved headers do not matter. It is a single click, not a double-click.
    const auto clickRow = [grid](int row) {
        const QModelIndex cell =
            grid->model()->index(row, grid->horizontalHeader()->logicalIndex(0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    };
    clickRow(1);
    EXPECT_EQ(Number(*dialog)->text(), QStringLiteral("n2"));
    EXPECT_EQ(Section(*dialog)->currentText(), QStringLiteral("外科"));
    EXPECT_EQ(state->text(), QStringLiteral("已锁定（连续5次密码错误）"));

    clickRow(0);
    EXPECT_EQ(Number(*dialog)->text(), QStringLiteral("n1"));
    EXPECT_EQ(Section(*dialog)->currentText(), QStringLiteral("内科"));
    EXPECT_EQ(state->text(), QStringLiteral("正常"));

    // The clicked row is already current, yet clicking it again shows it, and its number is
    // read-only.
    Click(*dialog, "BtnRegister"); // a new account; the row clicked again is shown again
    clickRow(0);
    EXPECT_EQ(Number(*dialog)->text(), QStringLiteral("n1"));
    EXPECT_TRUE(Number(*dialog)->isReadOnly());
}

// Every test runs once for each engine in AllEngines, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, UserInfoTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
