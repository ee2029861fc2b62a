/*
 * Checks what init-db leaves in a home by opening its database directly through Database. One test
 * makes a demo home with an administrator password and checks several things: every stored Pwd
 * verifies with CheckPassword, the three nurses' hashes differ even though they share a password,
 * and no file under the home contains either password, whether plain or in the older reversible
 * forms. The other test checks the demo's 20 patients: weights and pulses must fall within a band
 * for the age unit, logged saves must be no later than now, and in-hospital patients must have
 * nothing measured in the current slot or later.
 */
#include "support/ShellFixture.h"

#include "chart/DueRules.h"
#include "chart/_temperaturedata.h"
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
        // These are the scrambled text as UTF-8, the same text in the code page, and the
        // password's hex as Latin-1; the loop below searches every file of the home for each of
        // them.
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
        // EXPECT rather than ASSERT, because this helper returns a map; on failure the map is
        // empty and the size check in the caller then fails.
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
    // The space and the non-ASCII characters make the UTF-8, code-page and hex forms differ from
    // one another.
    const QString admin = QStringLiteral("s3cret 管理");
    const Outcome made =
        Type({QStringLiteral("--home"), QStringLiteral("h"), QStringLiteral("init-db"),
              QStringLiteral("--demo"), QStringLiteral("--admin-password"), admin});
    ASSERT_EQ(made.exitCode, 0) << made;
    // The chosen admin password must not be echoed, but the demo nurses' shared password is
    // printed.
    EXPECT_FALSE(made.out.contains(admin)) << made;
    EXPECT_TRUE(made.out.contains(QStringLiteral("123456"))) << made; // the demo's own

    const std::map<QString, QString> stored = StoredPasswords();
    // Four accounts: admin plus the three demo nurses.
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(CheckPassword(stored.at(QStringLiteral("admin")), admin), PasswordCheck::Right);
    QStringList nurses;
    for (const char* nurse : {"nurse1", "nurse2", "nurse3"}) {
        nurses << stored.at(QString::fromLatin1(nurse));
        EXPECT_EQ(CheckPassword(nurses.back(), QStringLiteral("123456")), PasswordCheck::Right);
    }
    // The three nurses share the same password, so three distinct stored values after removing
    // duplicates mean each hash is different for each account.
    nurses.removeDuplicates();
    EXPECT_EQ(nurses.size(), 3);

    // No file of the home holds a password in a form that gives it back.
    QDirIterator files(Path(QStringLiteral("h")), QDir::Files, QDirIterator::Subdirectories);
    // Every file under h is searched, in subfolders too, not only the database.
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        for (const QString& password : {admin, QStringLiteral("123456")}) {
            for (const QByteArray& form : OldForms(password))
                EXPECT_FALSE(bytes.contains(form)) << file.fileName().toStdString();
        }
        // The plain UTF-8 form is checked here as well.
        EXPECT_FALSE(bytes.contains(admin.toUtf8())) << file.fileName().toStdString();
    }
}

// The demo is what a ward would have at this moment: days up to the slot
// before now (now's is the nurse's to measure), saves not later than now,
// and for each patient values usual at his age.
TEST_F(InitDbCommand, TheDemoEndsBeforeTheSlotOfNowWithValuesForEachPatientsAge)
{
    const Outcome made = Type({QStringLiteral("--home"), QStringLiteral("h"),
                               QStringLiteral("init-db"), QStringLiteral("--demo")});
    ASSERT_EQ(made.exitCode, 0) << made;
    // Now is read after init-db has finished, so every save the demo made must be at or before it.
    const QDateTime now = QDateTime::currentDateTime();
    // The slot holding now, with the chart starting at 2, marks the first slot the demo must leave
    // unmeasured.
    const ChartSlot open = SlotHolding(2, now);
    ConnectionSettings settings;
    settings.file = Path(QStringLiteral("h/QMDB.mdb"));
    Database db;
    Rows patients;
    ASSERT_TRUE(db.Open(settings) &&
                db.Select(QStringLiteral("select ContentID,Name,Age,AgeUnit,CurrentStatus from "
                                         "tblInPatientInfo"),
                          patients));
    // The demo creates exactly 20 patients.
    ASSERT_EQ(patients.size(), 20u);
    struct Usual {
        const char* unit;
        double lightest, heaviest;
        int slowestPulse, fastestPulse;
    };
    // A pulse taken in fever runs faster by up to 16.
    const Usual usual[] = {
        {"天", 2.5, 5.0, 100, 180}, {"月", 5.0, 12.0, 90, 170}, {"岁", 35.0, 100.0, 50, 125}};
    for (const Row& patient : patients) {
        const QString name = patient.text(QStringLiteral("Name"));
        SCOPED_TRACE(name.toStdString());
        const QString unit = patient.text(QStringLiteral("AgeUnit"));
        const auto band = std::find_if(std::begin(usual), std::end(usual), [&](const Usual& u) {
            return unit == QString::fromUtf8(u.unit);
        });
        ASSERT_NE(band, std::end(usual));
        _TemperatureData chart(&db);
        chart.PatientID = patient.text(QStringLiteral("ContentID"));
        ASSERT_TRUE(chart.LoadChart());
        // Only a status of "1" counts as in hospital; charts of other patients may have values in
        // later slots.
        const bool inHospital = patient.text(QStringLiteral("CurrentStatus")) == u"1";
        for (const auto& [date, day] : chart.Days()) {
            for (const OperationLogInfo& log : day.OperationLog)
                EXPECT_LE(QDateTime::fromString(log.Date, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          now)
                    << date.toStdString();
            // A day without a weight is skipped; only a recorded weight is checked against the
            // band.
            if (!day.TZ.isEmpty()) {
                EXPECT_GE(day.TZ.toDouble(), band->lightest) << day.TZ.toStdString();
                EXPECT_LE(day.TZ.toDouble(), band->heaviest) << day.TZ.toStdString();
            }
            // A slot counts as measured if any one of its four series holds a value.
            for (int slot = 0; slot < SlotCount; ++slot) {
                const bool measured = !day.YB[slot].isEmpty() || !day.KB[slot].isEmpty() ||
                                      !day.GB[slot].isEmpty() || !day.MB[slot].isEmpty();
                const QDate chartDay = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
                // For example, if the open slot is index 3 today, then slots 3 to 5 today and
                // every slot on a later day count as now or later.
                const bool nowOrLater =
                    chartDay > open.day || (chartDay == open.day && slot >= open.slot);
                EXPECT_FALSE(inHospital && nowOrLater && measured)
                    << date.toStdString() << " slot " << slot;
                if (!day.MB[slot].isEmpty()) {
                    EXPECT_GE(day.MB[slot].toInt(), band->slowestPulse) << date.toStdString();
                    EXPECT_LE(day.MB[slot].toInt(), band->fastestPulse) << date.toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace kelvaro
