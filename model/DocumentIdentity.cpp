#include "model/DocumentIdentity.h"

#include "model/DocumentRoot.h"
#include "model/_xmlutil.h"

#include <libxml/xmlerror.h>

namespace kelvaro
{

namespace
{

DocumentIdentity IdentityOf(const xmlNode* root)
{
    return {GetAttributeText(root, "PatientID"), GetAttributeText(root, "SerialNumber")};
}

} // namespace

bool ReadDocumentIdentity(const QByteArray& text, DocumentIdentity& identity)
{
    const DocumentRoot nodes(text); // the root's start tag is all that is parsed
    if (!nodes.Root())
        return false;
    identity = IdentityOf(nodes.Root());
    return true;
}

DocumentSurvey SurveyDocument(const QByteArray& text)
{
    DocumentSurvey survey;
    xmlResetLastError();
    DocumentRoot nodes(text);
    survey.typeDeclared = nodes.TypeDeclared();
    // The root's attributes are read before the rest of the text is parsed past it.
    if (const xmlNode* root = nodes.Root()) {
        survey.chartRoot = xmlStrcmp(root->name, reinterpret_cast<const xmlChar*>("Root")) == 0;
        survey.identity = IdentityOf(root);
    }
    survey.wellFormed = !survey.typeDeclared && nodes.WellFormed();
    const xmlError* error = xmlGetLastError();
    if (!survey.wellFormed && error) {
        survey.errorLine = error->line;
        survey.errorMessage = QString::fromUtf8(error->message).trimmed();
    }
    return survey;
}

} // namespace kelvaro
