/*
 * Exports the vital signs of the patient found by --serial to the file named by --out, with both
 * options required. The calls run in order and stop at the first failure, which is printed on
 * stderr with exit status 1.
 */
#include "cli/Commands.h"

#include "cli/CommandOptions.h"
#include "cli/CommandPatient.h"
#include "interop/FhirExport.h"

#include <QTextStream>

namespace kelvaro
{

int RunFhirCommand(const QStringList& args)
{
    std::map<QString, QString> values;
    QString error;
    CommandPatient target;
    if (!ParseOptions(args, {QStringLiteral("--serial"), QStringLiteral("--out")}, values, error) ||
        !OpenCommandPatient(values[QStringLiteral("--serial")], target, &error) ||
        !WriteVitalSignsFile(target.ward, target.patientId, values[QStringLiteral("--out")],
                             &error)) {
        QTextStream(stderr) << "kelvaro: fhir: " << error << "\n";
        return 1;
    }
    QTextStream(stdout) << "FHIR数据导出成功!\n";
    return 0;
}

} // namespace kelvaro
