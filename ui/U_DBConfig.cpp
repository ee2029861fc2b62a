/*
 * A dialog for editing the database server's connection settings. It copies the given settings,
 * shows them in named fields, and on Test or Save reads the fields back into its copy, checks that
 * the server, user and database are filled in, and opens a trial connection. Save accepts the
 * dialog only when that connection opened; the reason for a failed attempt is shown under the
 * fields. The SSL rows are visible only for PostgreSQL, and every way of ending the dialog passes
 * through done, which closes the connection.
 */
#include "ui/U_DBConfig.h"

#include "common/ProgramHome.h"
#include "db/Connection.h"
#include "ui/FieldFocus.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvaro
{

namespace
{

// Trial connections give up after this many seconds, whatever timeout the given settings held.
constexpr int testTimeoutSeconds = 10;

// The dialog speaks to a server; a caller that does not say which one means
// the installed server kind, and Microsoft SQL Server when there is none.
Engine ServerEngine(Engine given)
{
    // For example, when SQLite is given and the installed kind maps to PostgreSQL, the result is
    // PostgreSQL; when the installed kind maps to SQLite as well, the result is SQLServer.
    if (given != Engine::SQLite)
        return given;
    const Engine installed = EngineForKind(InstalledDatabaseKind());
    return installed != Engine::SQLite ? installed : Engine::SQLServer;
}

QLineEdit* NamedEdit(const char* name, QWidget* parent)
{
    return Named(new QLineEdit(parent), name);
}

} // namespace

TF_DBConfig::TF_DBConfig(const ConnectionSettings& values, QWidget* parent)
    : QDialog(parent), values_(values)
{
    // This must happen before BuildControls, because BuildSslRows reads values_.engine to decide
    // whether the SSL rows are shown.
    values_.engine = ServerEngine(values.engine);
    values_.timeoutSeconds = testTimeoutSeconds;
    setObjectName(QStringLiteral("TF_DBConfig"));
    setWindowTitle(QStringLiteral("数据库服务器设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    // The controls must exist before ShowValues fills them.
    BuildControls();
    ShowValues();
}

void TF_DBConfig::ShowValues()
{
    TxtServer->setText(values_.ServerName);
    TxtUser->setText(values_.DBUser);
    TxtPwd->setText(values_.DBPassword);
    TxtDBName->setText(values_.DBName);
    // A mode the list does not offer (written by hand) is kept as it is.
    if (CBoxSSLMode->findData(values_.sslMode) < 0)
        CBoxSSLMode->addItem(values_.sslMode, values_.sslMode);
    // findData now succeeds, because a mode the list did not hold was added just above.
    CBoxSSLMode->setCurrentIndex(CBoxSSLMode->findData(values_.sslMode));
    TxtCAFile->setText(values_.sslCaFile);
}

void TF_DBConfig::BuildControls()
{
    auto* group = new QGroupBox(QStringLiteral("数据库服务器信息配置"), this);
    TxtServer = NamedEdit("TxtServer", group);
    TxtUser = NamedEdit("TxtUser", group);
    TxtPwd = NamedEdit("TxtPwd", group);
    TxtPwd->setEchoMode(QLineEdit::Password);
    TxtDBName = NamedEdit("TxtDBName", group);
    auto* fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("服务器："), TxtServer);
    fields->addRow(QStringLiteral("用户名："), TxtUser);
    fields->addRow(QStringLiteral("密    码："), TxtPwd);
    fields->addRow(QStringLiteral("数据库："), TxtDBName);
    TxtServer->setToolTip(QStringLiteral("主机名或IP地址，可带“:端口”；主备两台服务器用逗号分开，"
                                         "如 db1:5432,db2:5432，连接可写的那一台"));
    BuildSslRows(group, fields);
    // Hidden until a trial connection fails. It is selectable with the mouse so the reason can be
    // copied.
    LbReason = new QLabel(this);
    LbReason->setObjectName(QStringLiteral("LbReason"));
    LbReason->setWordWrap(true);
    LbReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LbReason->hide();

    BtnTest = NamedButton("BtnTest", QStringLiteral("测试连接"), this);
    BtnSave = NamedButton("BtnSave", QStringLiteral("保存(&S)"), this);
    BtnCancel = NamedButton("BtnCancel", QStringLiteral("取消(&C)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnTest);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(LbReason);
    layout->addLayout(buttons);
    // With SetFixedSize, the dialog takes its layout's size hint, so it resizes as LbReason is
    // shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnSave, &QPushButton::clicked, this, &TF_DBConfig::BtnSaveClick);
    connect(BtnTest, &QPushButton::clicked, this, &TF_DBConfig::BtnTestClick);
    // reject ends in done, which closes the connection.
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The chain is parented by TxtServer (see FieldFocus.h), so nothing here owns it. Enter moves
    // from TxtServer to TxtUser, then to TxtPwd, then to BtnSave, and Enter on BtnSave saves. The
    // database name, the SSL mode and the CA file are not part of the chain.
    new EnterChain({TxtServer, TxtUser, TxtPwd, BtnSave}, [this] { BtnSaveClick(); });
    // Enter in the database name goes back to the user, not on to saving;
    // a second chain would swallow Enter in TxtUser, so this one is direct.
    connect(TxtDBName, &QLineEdit::returnPressed, TxtUser, [this] { TxtUser->setFocus(); });
}

// SSL is offered for PostgreSQL; the first mode leaves libpq's default,
// which keeps what older settings without a mode did.
void TF_DBConfig::BuildSslRows(QWidget* group, QFormLayout* fields)
{
    CBoxSSLMode = new QComboBox(group);
    CBoxSSLMode->setObjectName(QStringLiteral("CBoxSSLMode"));
    // Its data is an empty string, which CheckAndTest copies into sslMode when this item is
    // chosen.
    CBoxSSLMode->addItem(QStringLiteral("默认"), QString());
    for (const QString& mode : SslModes())
        CBoxSSLMode->addItem(mode, mode);
    TxtCAFile = NamedEdit("TxtCAFile", group);
    BtnCAFile = NamedButton("BtnCAFile", QStringLiteral("浏览..."), group);
    auto* caRow = new QHBoxLayout;
    caRow->addWidget(TxtCAFile);
    caRow->addWidget(BtnCAFile);
    fields->addRow(QStringLiteral("SSL模式："), CBoxSSLMode);
    fields->addRow(QStringLiteral("CA证书："), caRow);
    const bool postgres = values_.engine == Engine::PostgreSQL;
    // The rows are hidden, not removed, so the fields still exist and CheckAndTest still reads
    // them for every engine.
    fields->setRowVisible(CBoxSSLMode, postgres);
    fields->setRowVisible(caRow, postgres);
    connect(BtnCAFile, &QPushButton::clicked, this, &TF_DBConfig::BtnCAFileClick);
}

void TF_DBConfig::BtnCAFileClick()
{
    FileRequest request;
    request.filter = QStringLiteral("CA证书(*.crt *.pem);;所有文件(*)");
    // The dialog starts with the current entry as its file name. The request stays in Open mode,
    // so the real dialog accepts only an existing file.
    request.fileName = TxtCAFile->text();
    const QString chosen = ChooseFile(this, request);
    if (!chosen.isEmpty())
        TxtCAFile->setText(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
}

void TF_DBConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Brings the dialog to the front and makes its window active each time it is shown.
    raise();
    activateWindow();
}

void TF_DBConfig::done(int result)
{
    // accept, reject, Esc and the buttons all end here, so the connection is closed however the
    // dialog ends.
    connection_.Close();
    QDialog::done(result);
}

// Returns -1, -2 or -3 for an empty server, user or database name, checked in that order; 1 when
// the trial connection opened; and 0 when it failed. The fields are copied into values_ first,
// even when a check fails. For example, with the server and user filled in and the database empty,
// the result is -3 and no connection is tried.
int TF_DBConfig::CheckAndTest()
{
    values_.ServerName = TxtServer->text();
    values_.DBUser = TxtUser->text();
    values_.DBPassword = TxtPwd->text();
    values_.DBName = TxtDBName->text();
    values_.sslMode = CBoxSSLMode->currentData().toString();
    // Only the CA path is trimmed; the other fields are taken exactly as typed.
    values_.sslCaFile = TxtCAFile->text().trimmed();
    if (values_.ServerName.isEmpty())
        return -1;
    if (values_.DBUser.isEmpty())
        return -2;
    if (values_.DBName.isEmpty())
        return -3;
    // The connection is closed before and after the attempt, so each test starts from a closed
    // connection and leaves none open.
    connection_.Close();
    QString reason;
    const bool opened = connection_.Open(values_, &reason);
    connection_.Close();
    // A success clears and hides a reason left by an earlier attempt.
    LbReason->setText(opened ? QString() : QStringLiteral("错误原因：") + reason);
    LbReason->setVisible(!opened);
    return opened ? 1 : 0;
}

// For a missing-field code, shows that field's message, moves the focus into the field and returns
// false. The codes 0 and 1 match no entry and return true, so the callers go on to report the
// outcome of the test.
bool TF_DBConfig::ReportMissing(int result)
{
    struct Missing {
        int result;
        const char* message;
        QLineEdit* field;
    };
    const Missing missing[] = {{-1, "\t请输入服务器名称或IP地址!", TxtServer},
                               {-2, "请输入用户名!", TxtUser},
                               {-3, "请输入数据库名称!", TxtDBName}};
    for (const Missing& m : missing) {
        if (m.result == result) {
            MessageBox::Information(this, QString::fromUtf8(m.message));
            m.field->setFocus();
            return false;
        }
    }
    return true;
}

void TF_DBConfig::BtnSaveClick()
{
    const int result = CheckAndTest();
    if (!ReportMissing(result))
        return;
    // Only an opened connection accepts the dialog; with 0 the dialog stays open and shows the
    // reason under the fields.
    if (result == 1)
        accept();
    else
        MessageBox::Warning(this,
                            QStringLiteral("连接数据库失败，不能保存，请设置正确的配置信息!"));
}

void TF_DBConfig::BtnTestClick()
{
    const int result = CheckAndTest();
    if (!ReportMissing(result))
        return;
    if (result == 1)
        MessageBox::Information(this, QStringLiteral("连接数据库成功!"));
    else
        MessageBox::Warning(this, QStringLiteral("连接数据库失败，请重试!"));
}

} // namespace kelvaro
