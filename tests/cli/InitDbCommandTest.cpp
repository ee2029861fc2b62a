#include "support/ShellFixture.h"

#include "common/CodePage.h"
#include "common/Scramble.h"
#include "db/Database.h"
#include "db/PasswordHash.h"

#include <QDirIterator>
#include <QFile>

namespace kelvaro
{
namespace
{

using test::Outcome;

class InitDbCommand : public test::ShellTest
{
protected:
    // The forms in which older installations kept a password, each giving it back.
    static QList<QByteArray> OldForms(const QString& password)
    {
        const QString scrambled = Scramble(password);
        return {scrambled.toUtf8(), ToCodePage(scrambled), TextToHex(password).toLatin1()};
    }

    // The accounts of the home "h", by number.
    std::map<QString, QString> StoredPasswords()
    {
        ConnectionSettings settings;
        settings.file = Path(QStringLiteral("h/QMDB.mdb"));
        Database db;
        Rows rows;
        EXPECT_TRUE(db.Open(settings) &&
                    db.Select(QStringLiteral("select [Number],Pwd from tblUserInfo"), rows));
        std::map<QString, QString> passwords;
        for (const Row& row : rows)
            passwords[row.text(QStringLiteral("Number"))] = row.text(QStringLiteral("Pwd"));
        return passwords;
    }
};

TEST_F(InitDbCommand, StoresEachPasswordAsAHashOfItsOwnAndNeverWritesItBack)
{
    const QString admin = QStringLiteral("s3cret 管理");
    const Outcome made =
        Type({QStringLiteral("--home"), QStringLiteral("h"), QStringLiteral("init-db"),
              QStringLiteral("--demo"), QStringLiteral("--admin-password"), admin});
    ASSERT_EQ(made.exitCode, 0) << made;
    EXPECT_FALSE(made.out.contains(admin)) << made;
    EXPECT_TRUE(made.out.contains(QStringLiteral("123456"))) << made; // the demo's own

    const std::map<QString, QString> stored = StoredPasswords();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(CheckPassword(stored.at(QStringLiteral("admin")), admin), PasswordCheck::Right);
    QStringList nurses;
    for (const char* nurse : {"nurse1", "nurse2", "nurse3"}) {
        nurses << stored.at(QString::fromLatin1(nurse));
        EXPECT_EQ(CheckPassword(nurses.back(), QStringLiteral("123456")), PasswordCheck::Right);
    }
    nurses.removeDuplicates();
    EXPECT_EQ(nurses.size(), 3);

    // No file of the home holds a password in a form that gives it back.
    QDirIterator files(Path(QStringLiteral("h")), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        for (const QString& password : {admin, QStringLiteral("123456")}) {
            for (const QByteArray& form : OldForms(password))
                EXPECT_FALSE(bytes.contains(form)) << file.fileName().toStdString();
        }
        EXPECT_FALSE(bytes.contains(admin.toUtf8())) << file.fileName().toStdString();
    }
}

} // namespace
} // namespace kelvaro
