/*
 * Tests the connection-settings dialog TF_DBConfig. It covers the required fields, checked in
 * screen order with the message and focus that follow, and the Enter key moving focus along the
 * fields. It also runs the test and save buttons against a PostgreSQL server when one is set up,
 * checks the SSL rows and checks cancel. Where the dialog must run modally, a handler installed
 * with SetModalHandler drives it and returns its result in place of exec, and the previous handler
 * is put back afterwards; SetFileDialogHandler stands in for the file chooser the same way. While
 * the fixture's ScriptedMessages lives, boxes are recorded instead of shown, so
 * MessageBox::ShownTexts lists what a nurse would have seen.
 */
#include "db/Engines.h"

#include "db/NewAppConfig.h"
#include "db/StoredConnection.h"
#include "support/ScriptedMessages.h"
#include "ui/DialogRunner.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/U_DBConfig.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvaro;

namespace
{

// A PostgreSQL address that fails at once: no server listens in a missing directory.
const QString nowhere = QStringLiteral("/nonexistent-kelvaro-socket");

// Each test owns a ScriptedMessages for its whole run, so no box blocks and every text shown can
// be compared afterwards.
class DBConfigTest : public testing::Test
{
protected:
    // Builds PostgreSQL settings with only the four fields the dialog checks; every other field
    // keeps its default, so the SSL fields start empty.
    static ConnectionSettings Values(const QString& server, const QString& user,
                                     const QString& password, const QString& name)
    {
        ConnectionSettings s;
        s.engine = Engine::PostgreSQL;
        s.ServerName = server;
        s.DBUser = user;
        s.DBPassword = password;
        s.DBName = name;
        return s;
    }

    test::ScriptedMessages messages;
};

} // namespace

TEST_F(DBConfigTest, MissingFieldsAreReportedInScreenOrder)
{
    struct Case {
        ConnectionSettings values;
        const char* message;
        const char* focus;
    };
    // Each case leaves empty the first required field in screen order, and the text is compared
    // exactly, leading tab included. In the second case the password is empty too, yet only the
    // user message appears, because checking stops at the first gap.
    const Case cases[] = {
        {Values("", "", "", ""), "\t请输入服务器名称或IP地址!", "TxtServer"},
        {Values("s", "", "", ""), "请输入用户名!", "TxtUser"},
        {Values("s", "u", "p", ""), "请输入数据库名称!", "TxtDBName"},
    };
    for (const Case& c : cases) {
        // Both buttons run the same field check, so every case is tried once per button on a new
        // dialog.
        for (const char* button : {"BtnSave", "BtnTest"}) {
            TF_DBConfig dialog(c.values);
            // Empties the record so that only this click's messages are compared.
            MessageBox::ClearShown();
            dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
            EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QString::fromUtf8(c.message)})
                << button;
            ASSERT_NE(dialog.focusWidget(), nullptr);
            EXPECT_EQ(dialog.focusWidget()->objectName(), QString::fromLatin1(c.focus)) << button;
            // The failed check leaves the result at 0, so the dialog is not accepted.
            EXPECT_EQ(dialog.result(), 0);
        }
    }
}

TEST_F(DBConfigTest, EmptyPasswordIsTestedNotRefused)
{
    // The server address fails at once, so both buttons reach a real connection attempt. The two
    // shown texts prove that neither button stopped at a missing-password message, and that save
    // refuses after a failed connection.
    TF_DBConfig dialog(Values(nowhere, QStringLiteral("u"), QString(), QStringLiteral("d")));
    EXPECT_EQ(dialog.CheckAndTest(), 0);
    dialog.BtnTestClick();
    dialog.BtnSaveClick();
    EXPECT_EQ(MessageBox::ShownTexts(),
              QStringList({QStringLiteral("连接数据库失败，请重试!"),
                           QStringLiteral("连接数据库失败，不能保存，请设置正确的配置信息!")}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(DBConfigTest, EnterFollowsTheFieldChain)
{
    TF_DBConfig dialog(Values("s", "u", "p", "d"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Each pair is the field that has focus and where Enter must move it: the password leads to
    // the save button, and the database name goes back to the user field.
    const std::pair<QWidget*, QWidget*> steps[] = {{dialog.TxtServer, dialog.TxtUser},
                                                   {dialog.TxtUser, dialog.TxtPwd},
                                                   {dialog.TxtPwd, dialog.BtnSave},
                                                   {dialog.TxtDBName, dialog.TxtUser}};
    for (const auto& [from, to] : steps) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(dialog.focusWidget(), to) << from->objectName().toStdString();
    }
    // Enter only moves focus here: no field's Enter tests or saves, so no message appears and the
    // dialog stays open.
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DBConfigTest, SavedSettingsAreTestedAndStoredScrambled)
{
    ConnectionSettings server;
    if (!kelvaro::test::TestServerSettings(server))
        GTEST_SKIP() << "no PostgreSQL server";
    QTemporaryDir home;
    const QString previous = QDir::currentPath();
    // The temporary directory is made current so that the AppConfig created here, and what the
    // dialog saves into it, stay inside it.
    QDir::setCurrent(home.path());
    ASSERT_TRUE(CreateAppConfig(QStringLiteral("PostgreSQL"), QString()));

    // Starting from "old" values lets the handler check that the dialog shows the caller's
    // settings before they are replaced.
    ConnectionSettings values = Values(QStringLiteral("old"), QStringLiteral("old"),
                                       QStringLiteral("old"), QStringLiteral("old"));
    int shownResult = -1;
    // Runs in place of exec: it types the real server's values, tests, then saves, and keeps the
    // result so acceptance can be checked outside.
    const ModalHandler before = SetModalHandler([&](QDialog& d) {
        auto& dialog = static_cast<TF_DBConfig&>(d);
        EXPECT_EQ(dialog.TxtServer->text(), QStringLiteral("old"));
        dialog.TxtServer->setText(server.ServerName);
        dialog.TxtUser->setText(server.DBUser);
        dialog.TxtPwd->setText(server.DBPassword);
        dialog.TxtDBName->setText(server.DBName);
        dialog.BtnTestClick();
        dialog.BtnSaveClick();
        shownResult = dialog.result();
        return dialog.result();
    });
    // Returns true only when the dialog was accepted, and the entered values reach `values`, as
    // the password check below shows.
    const bool saved = EditConnectionSettings(values);
    SetModalHandler(before);

    // Only the test button shows a box; the save that follows a good test shows none.
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("连接数据库成功!")});
    EXPECT_EQ(shownResult, QDialog::Accepted);
    EXPECT_TRUE(saved);
    EXPECT_EQ(values.DBPassword, server.DBPassword);
    // Reads back the file the save wrote; every field, the password included, compares equal to
    // what was typed, so the scrambled text is undone on loading.
    ConnectionSettings stored;
    LoadStoredConnection(stored);
    EXPECT_EQ(stored.ServerName, server.ServerName);
    EXPECT_EQ(stored.DBUser, server.DBUser);
    EXPECT_EQ(stored.DBPassword, server.DBPassword);
    EXPECT_EQ(stored.DBName, server.DBName);
    QDir::setCurrent(previous);
}

// The SSL settings are chosen in the dialog, tested with the connection and
// kept in AppConfig.xml beside the scrambled text; a file written before
// them keeps libpq's default. A failed test says the server's reason.
TEST_F(DBConfigTest, SslSettingsAreTestedAndStoredBesideTheServer)
{
    ConnectionSettings tls;
    if (!kelvaro::test::TestTlsServerSettings(tls))
        GTEST_SKIP() << "no PostgreSQL server with SSL";
    QTemporaryDir home;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(home.path());
    ASSERT_TRUE(CreateAppConfig(QStringLiteral("PostgreSQL"), QString()));
    ConnectionSettings values = Values(tls.ServerName, tls.DBUser, tls.DBPassword, tls.DBName);
    // Loading a file written without SSL entries must leave both SSL fields empty; `values` is
    // then rebuilt so the dialog starts from the four plain fields.
    LoadStoredConnection(values);
    EXPECT_TRUE(values.sslMode.isEmpty());
    EXPECT_TRUE(values.sslCaFile.isEmpty());
    values = Values(tls.ServerName, tls.DBUser, tls.DBPassword, tls.DBName);

    // The first CA chosen is not the one the server needs, so verification fails and the reason
    // label is filled. The handler then switches to the right CA before saving.
    QString chosenCa = qEnvironmentVariable("KELVARO_TEST_PG_OTHER_CA");
    // The handler returns whatever chosenCa holds at each click, so changing that variable changes
    // the next file chosen.
    const FileDialogHandler files =
        SetFileDialogHandler([&](const FileRequest&) { return chosenCa; });
    QString reasonShown;
    const ModalHandler before = SetModalHandler([&](QDialog& d) {
        auto& dialog = static_cast<TF_DBConfig&>(d);
        dialog.show();
        EXPECT_EQ(dialog.CBoxSSLMode->currentText(), QStringLiteral("默认"));
        // End selects the last mode in the list, which the stored result shows to be verify-full.
        QTest::keyClick(dialog.CBoxSSLMode, Qt::Key_End);
        QTest::mouseClick(dialog.BtnCAFile, Qt::LeftButton);
        QTest::mouseClick(dialog.BtnTest, Qt::LeftButton);
        // Read before the CA is replaced, while the label still holds the failed test's reason.
        reasonShown = dialog.LbReason->text();
        chosenCa = qEnvironmentVariable("KELVARO_TEST_PG_CA");
        QTest::mouseClick(dialog.BtnCAFile, Qt::LeftButton);
        QTest::mouseClick(dialog.BtnSave, Qt::LeftButton);
        return dialog.result();
    });
    const bool saved = EditConnectionSettings(values);
    SetModalHandler(before);
    SetFileDialogHandler(files);

    EXPECT_TRUE(reasonShown.contains(QStringLiteral("certificate verify failed")))
        << reasonShown.toStdString();
    // Only the failed test shows a box; saving with the right CA shows none.
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("连接数据库失败，请重试!")});
    ASSERT_TRUE(saved);
    EXPECT_EQ(values.sslMode, QStringLiteral("verify-full"));
    ConnectionSettings stored;
    LoadStoredConnection(stored);
    EXPECT_EQ(stored.ServerName, tls.ServerName);
    EXPECT_EQ(stored.sslMode, QStringLiteral("verify-full"));
    EXPECT_EQ(stored.sslCaFile, qEnvironmentVariable("KELVARO_TEST_PG_CA"));
    QDir::setCurrent(previous);
}

// SQL Server is reached through FreeTDS, which these settings do not reach.
TEST_F(DBConfigTest, SslRowsAreOfferedForPostgreSQLOnly)
{
    // The same values are shown under each engine, and the SSL rows must be visible only for
    // PostgreSQL.
    for (const Engine engine : {Engine::PostgreSQL, Engine::SQLServer}) {
        ConnectionSettings values = Values("s", "u", "p", "d");
        values.engine = engine;
        TF_DBConfig dialog(values);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.CBoxSSLMode->isVisible(), engine == Engine::PostgreSQL);
        EXPECT_EQ(dialog.TxtCAFile->isVisible(), engine == Engine::PostgreSQL);
    }
}

TEST_F(DBConfigTest, CancelLeavesTheCallersValues)
{
    ConnectionSettings values = Values("s", "u", "p", "d");
    // The handler edits the server field, then cancels; the caller's settings must keep "s", so
    // edits reach the caller only when the dialog is accepted.
    const ModalHandler before = SetModalHandler([](QDialog& d) {
        auto& dialog = static_cast<TF_DBConfig&>(d);
        dialog.TxtServer->setText(QStringLiteral("changed"));
        dialog.BtnCancel->click();
        return dialog.result();
    });
    EXPECT_FALSE(EditConnectionSettings(values));
    SetModalHandler(before);
    EXPECT_EQ(values.ServerName, QStringLiteral("s"));
}
